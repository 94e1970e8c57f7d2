#include "install/install_run.h"

#include <vector>

#include "install/file_installation.h"
#include "install/free_space_check.h"
#include "install/install_rights.h"
#include "install/payload_catalogue.h"
#include "install/run_folder_check.h"
#include "install/virtual_store.h"
#include "platform/base/failure.h"
#include "platform/base/path_text.h"

namespace {
const std::wstring kGameExecutable = L"nhl2009.exe";
const std::wstring kNothingInstalled = L"Nothing was installed.";

// A stop's report ends by saying that the game is as it was.
std::wstring NothingInstalled(const std::wstring &report) {
  return report.ends_with(kNothingInstalled) ? report : report + L" " + kNothingInstalled;
}

// A warning that stops the run before anything is written.
TRunOutcome StopWith(const std::wstring &text, const TInstallForm &form, TWindowServices &windows,
                     TRunLog &log) {
  windows.MessageDlg(form.Handle, L"Warging", text);
  if (!text.ends_with(kNothingInstalled))
    log.Add(kNothingInstalled);
  log.SetReason(NothingInstalled(text));
  return TRunOutcome::kStopped;
}

// Documents\NHL09's files: this program's own when the worker writes the rest.
std::vector<TFileToInstall> DocumentsFiles(std::span<const TFileToInstall> files) {
  std::vector<TFileToInstall> documents;
  for (const TFileToInstall &file : files)
    if (file.kind == TTargetKind::tkUserGameData)
      documents.push_back(file);
  return documents;
}

std::wstring MissingFolderText(const std::wstring &gameFolder) {
  return L"Directory " + gameFolder + L" not exist!";
}

// The catalogue's files, each with whose rights it is written.
struct TRunFiles {
  std::vector<TFileToInstall> all;       // in the catalogue's order
  std::vector<TFileToInstall> gameFiles; // those in the game folder and its db folder
};

TRunFiles FilesToInstall(const TInstallForm &form, const std::wstring &gameFolder,
                         const std::wstring &documentsFolder, const TInstallRights &rights) {
  TRunFiles files;
  const int count = form.FilesList.Count();
  for (int i = 0; i < count; ++i) {
    const TPayloadEntry entry = PayloadEntryFor(form.FilesList.Item(i));
    const bool inDocuments = entry.kind == TTargetKind::tkUserGameData;
    files.all.push_back({entry.fileName, entry.resourceName,
                         ResolveTarget(entry.fileName, gameFolder, documentsFolder),
                         inDocuments ? TFileActor::Installer : rights.gameFiles, entry.kind});
    if (!inDocuments)
      files.gameFiles.push_back(files.all.back());
  }
  return files;
}

void LogRights(const TInstallRights &rights, THostSystem host, TRunLog &log) {
  if (host == THostSystem::kWine) {
    log.Add(L"Under Wine: the installer's own rights for every step; the game tree's trust is not asked");
    return;
  }
  log.Add(std::wstring(L"Only administrators can change the game's tree: ") +
          (rights.tree && rights.tree->OnlyAdministratorsCanChange() ? L"yes" : L"no"));
  log.Add(rights.worker
              ? L"The game folder's files are written, and the script started, by the installer's "
                L"elevated part; the Documents files by the installer"
              : L"The game folder's files are written as " + std::wstring(ActorName(rights.gameFiles)) +
                    L"; the Documents files as the installer");
}

// A line of the script's output, without the blanks at its end; its blank lines are left out.
void LogScriptLine(const std::wstring &line, TRunLog &log) {
  const std::size_t end = line.find_last_not_of(L" \t");
  if (end != std::wstring::npos)
    log.Add(L"Script: " + line.substr(0, end + 1));
}

// The worker's next word, its log lines taken into log on the way, checked to be `expected`; a
// report of its throws, as a failure before anything it writes is in place when it stopped.
void AwaitWorker(TWorkerChannel &worker, TWorkerMessageKind expected, TRunLog &log) {
  for (;;) {
    const std::optional<TWorkerMessage> message = worker.Receive();
    if (!message)
      throw EFailure(L"The installer's elevated part ended before it had finished.");
    if (message->kind == TWorkerMessageKind::kLog) {
      log.Add(L"Elevated: " + message->text);
      continue;
    }
    if (message->kind == expected)
      return;
    if (message->kind == TWorkerMessageKind::kStopped || message->kind == TWorkerMessageKind::kFailed)
      throw EFailure(message->text);
    throw EFailure(L"The installer's elevated part said what it may not.");
  }
}

// The worker's step on a worker thread, the window answering meanwhile.
void WithWorker(TSystemServices &system, const std::function<void()> &onInput, const TJob &step) {
  if (const std::exception_ptr failure = RunOnWorker(system, step, onInput))
    std::rethrow_exception(failure);
}

std::wstring NeedsAdministrators(const std::wstring &gameFolder, const std::wstring &why) {
  return L"Unable to install into \"" + gameFolder +
         L"\": only administrators can change this "
         L"folder, so the installer needs an administrator's rights to write into it, and they "
         L"were not given (" +
         why + L").";
}

// The prompt comes now, before anything is written; a declined one writes nothing.
std::unique_ptr<TWorkerChannel> StartWorker(const std::wstring &gameFolder, const TInstallForm &form,
                                            TSystemServices &system, const std::function<void()> &onInput) {
  if (form.neverElevate)
    throw EFailure(NeedsAdministrators(gameFolder, L"/CURRENTUSER asks the installer never to ask for them"));
  std::unique_ptr<TWorkerChannel> worker;
  try {
    WithWorker(system, onInput, [&] { worker = system.StartElevatedWorker(form.Handle); });
  } catch (const EWorkerNotStarted &declined) {
    std::wstring why = declined.Message(); // the system's sentence, its full stop dropped within ours
    while (!why.empty() && (why.back() == L'.' || why.back() == L' '))
      why.pop_back();
    throw EFailure(NeedsAdministrators(gameFolder, why));
  }
  return worker;
}

TRunOutcome RunSteps(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                     const std::wstring &webPageUrl, THostSystem host, TRunLog &log, std::size_t &placed) {
  // Read once: the rights decided below hold for this folder only.
  const std::wstring chosenFolder = form.CestaEdit.Text();
  if (!system.DirectoryExists(chosenFolder))
    return StopWith(MissingFolderText(chosenFolder), form, windows, log);
  CheckRunFolder(chosenFolder); // before the tree is opened by a path relative to who knows what
  TInstallRights rights = DecideInstallRights(host, chosenFolder, system);
  const std::wstring gameFolder = rights.gameFolder; // as checked: past links and substituted drives
  log.Add(L"The game folder as checked: " + gameFolder);
  CheckRunFolder(gameFolder); // the script's current folder
  // Checked in the folder as held, so that it stays the game's until the script has started.
  if (form.folderMustHoldGame && !system.FileExists(WithBackslash(gameFolder) + kGameExecutable))
    return StopWith(L"Directory " + gameFolder + L" does not hold the game (" + kGameExecutable + L"). " +
                        kNothingInstalled,
                    form, windows, log);
  LogRights(rights, host, log);
  const std::wstring documentsFolder = system.DocumentsFolder();
  if (documentsFolder.empty()) // never a path relative to the current drive's root
    throw EFailure(L"Unable to find the Documents folder");
  const TRunFiles files = FilesToInstall(form, gameFolder, documentsFolder, rights);
  const std::function<void()> answerInput = [&windows] { windows.ProcessMessages(); };
  // Its thread starts while the checks run.
  std::unique_ptr<THasher> hasher = system.StartHashing();
  std::unique_ptr<TFolderLock> lock; // this program's, when it writes the game folder's files itself
  if (!rights.worker) {
    if (host == THostSystem::kWindows && rights.gameFiles == TFileActor::Installer)
      CheckPlayerCanInstall(files.gameFiles, system, answerInput);
    // One install at a time into a folder: another run's files or script keep this one out.
    lock = system.LockGameFolder(gameFolder);
    CheckFreeSpace(files.all, system, answerInput);
    InstallFilesInOrder(files.all, system, std::move(hasher), answerInput, log, placed);
  } else {
    // The worker writes and checks its files while this program's wait; each side's are put in place
    // only once both are ready.
    std::unique_ptr<TWorkerChannel> worker = StartWorker(gameFolder, form, system, answerInput);
    const std::vector<TFileToInstall> ownFiles = DocumentsFiles(files.all);
    CheckFreeSpace(ownFiles, system, answerInput);
    InstallFilesInOrder(ownFiles, system, std::move(hasher), answerInput, log, placed, [&] {
      WithWorker(system, answerInput, [&] {
        worker->Send({TWorkerMessageKind::kInstall, gameFolder});
        AwaitWorker(*worker, TWorkerMessageKind::kReady, log);
      });
    });
    // Unattended, the worker's script runs without a console and its output comes as log lines,
    // until the worker says it has ended.
    WithWorker(system, answerInput, [&] {
      worker->Send({TWorkerMessageKind::kGo, form.unattended ? std::wstring(kWorkerUnattended) : L""});
      AwaitWorker(*worker, TWorkerMessageKind::kDone, log);
      worker.reset(); // waits for the worker to end, while the window answers
    });
    placed = files.all.size();
  }
  form.FilesInPlace();
  windows.ProcessMessages(); // what came during the last moves, before the folder is looked at again
  if (!system.DirectoryExists(gameFolder)) {
    windows.MessageDlg(form.Handle, L"Warging", MissingFolderText(gameFolder));
    log.SetReason(MissingFolderText(gameFolder));
    return TRunOutcome::kFailed;
  }
  const std::wstring script = WithBackslash(gameFolder) + form.StartEdit.Text();
  if (!rights.worker) {
    system.ChangeCurrentDirectory(gameFolder);
    // The start takes its time (tens of milliseconds), an unattended script its whole run: the
    // window answers meanwhile.
    TScriptRun run{lock.get(), nullptr,
                   [&] { log.Add(L"Started " + script + L" with the installer's rights, by cmd"); }};
    if (form.unattended)
      run.output = [&](const std::wstring &line) { LogScriptLine(line, log); };
    WithWorker(system, answerInput, [&] { system.StartScript(gameFolder, script, run); });
    if (form.unattended)
      log.Add(L"The import script ended");
  } else {
    log.Add(L"Started " + script + L" with an administrator's rights, by cmd, from the elevated part" +
            (form.unattended ? L", which says it has ended" : L""));
  }
  lock.reset();        // a script in its console holds the folder on its own
  rights.tree.reset(); // the player may rename the game's folders again
  if (form.unattended)
    return TRunOutcome::kInstalled;
  windows.MessageDlg(form.Handle, L"Thank you", L"Thanks for Addons install - Zarnik Addons");
  if (host == THostSystem::kWindows) // Wine virtualizes no program
    ReportVirtualStoreCopies(files.gameFiles, system, windows, form.Handle);
  system.OpenUrl(webPageUrl);
  return TRunOutcome::kInstalled;
}
} // namespace

TRunOutcome RunInstall(const TInstallForm &form, TSystemServices &system, TWindowServices &windows,
                       const std::wstring &webPageUrl, THostSystem host, TRunLog &log) {
  std::size_t placed = 0; // files put in place
  try {
    return RunSteps(form, system, windows, webPageUrl, host, log, placed);
  } catch (const EFailure &failure) {
    if (placed > 0) {
      log.Add(L"Failed: " + failure.Message());
      log.SetReason(failure.Message());
      throw;
    }
    ENothingInstalled stopped(NothingInstalled(failure.Message()));
    log.Add(L"Failed: " + stopped.Message());
    log.SetReason(stopped.Message());
    throw stopped;
  }
}
