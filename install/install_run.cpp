#include "install_run.h"

#include <vector>

#include "failure.h"
#include "file_installation.h"
#include "payload_catalogue.h"

namespace {
bool CheckGameFolder(const TInstallForm &form, TSystemServices &system, TWindowServices &windows) {
  const std::wstring gameFolder = form.CestaEdit.Text();
  if (system.DirectoryExists(gameFolder))
    return true;
  windows.MessageDlg(form.Handle, L"Warging", L"Directory " + gameFolder + L" not exist!");
  return false;
}

std::vector<TFileToInstall> FilesToInstall(const TInstallForm &form, const std::wstring &documentsFolder) {
  std::vector<TFileToInstall> files;
  const int count = form.FilesList.Count();
  for (int i = 0; i < count; ++i) {
    const TPayloadEntry entry = PayloadEntryFor(form.FilesList.Item(i));
    // The desktop user, or any program of theirs, can change their Documents: a link planted
    // there must lead nowhere they could not write themselves.
    const TFileActor actor =
        entry.kind == TTargetKind::tkUserGameData ? TFileActor::DesktopUser : TFileActor::Installer;
    files.push_back({entry.fileName, entry.resourceName,
                     ResolveTarget(entry.fileName, form.CestaEdit.Text(), documentsFolder), actor});
  }
  return files;
}
} // namespace

void RunInstall(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                const std::wstring &webPageUrl) {
  if (!CheckGameFolder(form, system, windows))
    return;
  const std::wstring documentsFolder = system.DocumentsFolder();
  if (documentsFolder.empty()) // never a path relative to the current drive's root
    throw EFailure(L"Unable to find the Documents folder");
  const std::function<void()> answerInput = [&windows] { windows.ProcessMessages(); };
  InstallFilesInOrder(FilesToInstall(form, documentsFolder), system, answerInput);
  form.FilesInPlace();
  windows.ProcessMessages(); // what came during the last moves, before the folder is looked at again
  if (!CheckGameFolder(form, system, windows))
    return;
  system.ChangeCurrentDirectory(form.CestaEdit.Text());
  // The shell takes its time to start the script (tens of milliseconds, its COM objects loaded
  // first): the window answers meanwhile.
  const TJob startScript = [&] { system.ShellOpen(form.Handle, form.StartEdit.Text()); };
  if (const std::exception_ptr failure = RunOnWorker(system, startScript, answerInput))
    std::rethrow_exception(failure);
  windows.MessageDlg(form.Handle, L"Thank you", L"Thanks for Addons install - Zarnik Addons");
  system.OpenUrl(webPageUrl);
}
