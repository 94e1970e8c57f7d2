#include "install_run.h"

#include <vector>

#include "failure.h"
#include "file_installation.h"
#include "payload_catalogue.h"

namespace {
bool CheckGameFolder(const std::wstring &gameFolder, const TInstallForm &form, TSystemServices &system,
                     TWindowServices &windows) {
  if (system.DirectoryExists(gameFolder))
    return true;
  windows.MessageDlg(form.Handle, L"Warging", L"Directory " + gameFolder + L" not exist!");
  return false;
}

// The desktop user's Documents are always written as that user; the game folder only when others than
// administrators can change it.
std::vector<TFileToInstall> FilesToInstall(const TInstallForm &form, const std::wstring &gameFolder,
                                           const std::wstring &documentsFolder,
                                           bool onlyAdministratorsCanChange) {
  const TFileActor gameFolderActor =
      onlyAdministratorsCanChange ? TFileActor::Installer : TFileActor::DesktopUser;
  std::vector<TFileToInstall> files;
  const int count = form.FilesList.Count();
  for (int i = 0; i < count; ++i) {
    const TPayloadEntry entry = PayloadEntryFor(form.FilesList.Item(i));
    // The desktop user, or any program of theirs, can change their Documents: a link planted
    // there must lead nowhere they could not write themselves.
    const TFileActor actor =
        entry.kind == TTargetKind::tkUserGameData ? TFileActor::DesktopUser : gameFolderActor;
    files.push_back({entry.fileName, entry.resourceName,
                     ResolveTarget(entry.fileName, gameFolder, documentsFolder), actor});
  }
  return files;
}
} // namespace

void RunInstall(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                const std::wstring &webPageUrl) {
  // Read once: the trust verdict below holds for this folder only.
  const std::wstring gameFolder = form.CestaEdit.Text();
  if (!CheckGameFolder(gameFolder, form, system, windows))
    return;
  // Before the first file: where others than administrators can change the tree, the script must not
  // run elevated, as what it reads and starts may not be what was written.
  const bool onlyAdministratorsCanChange = system.OnlyAdministratorsCanChange(gameFolder);
  const std::wstring documentsFolder = system.DocumentsFolder();
  if (documentsFolder.empty()) // never a path relative to the current drive's root
    throw EFailure(L"Unable to find the Documents folder");
  const std::function<void()> answerInput = [&windows] { windows.ProcessMessages(); };
  InstallFilesInOrder(FilesToInstall(form, gameFolder, documentsFolder, onlyAdministratorsCanChange), system,
                      answerInput);
  form.FilesInPlace();
  windows.ProcessMessages(); // what came during the last moves, before the folder is looked at again
  if (!CheckGameFolder(gameFolder, form, system, windows))
    return;
  system.ChangeCurrentDirectory(gameFolder);
  const std::wstring script =
      (gameFolder.ends_with(L'\\') ? gameFolder : gameFolder + L'\\') + form.StartEdit.Text();
  // Either start takes its time (tens of milliseconds, the shell's COM objects loaded first): the
  // window answers meanwhile.
  const TJob startScript = [&] {
    if (onlyAdministratorsCanChange)
      system.StartScriptElevated(gameFolder, script);
    else
      system.StartScriptAsDesktopUser(gameFolder, script);
  };
  if (const std::exception_ptr failure = RunOnWorker(system, startScript, answerInput))
    std::rethrow_exception(failure);
  windows.MessageDlg(form.Handle, L"Thank you", L"Thanks for Addons install - Zarnik Addons");
  system.OpenUrl(webPageUrl);
}
