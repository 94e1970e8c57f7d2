#include "install/worker_run.h"

#include <vector>

#include "install/exit_code.h"
#include "install/file_installation.h"
#include "install/free_space_check.h"
#include "install/judged_game_tree.h"
#include "install/payload_catalogue.h"
#include "install/run_folder_check.h"
#include "install/run_log.h"
#include "platform/base/failure.h"

namespace {
// The installer went, or said what it may not: nothing more is done.
class EInstallerGone : public EFailure {
public:
  EInstallerGone() : EFailure(L"The installer went before the files were put in place") {}
};

// Sends the log's lines that the installer has not had yet.
class TLogRelay {
public:
  TLogRelay(TWorkerChannel &installer, const TRunLog &log) : installer_(installer), log_(log) {}
  void Flush() {
    for (; sent_ < log_.Lines().size(); ++sent_)
      installer_.Send({TWorkerMessageKind::kLog, log_.Lines()[sent_]});
  }

private:
  TWorkerChannel &installer_;
  const TRunLog &log_;
  std::size_t sent_ = 0;
};

std::vector<TFileToInstall> GameFiles(std::span<const std::wstring_view> catalogue,
                                      const std::wstring &folder) {
  std::vector<TFileToInstall> files;
  for (const std::wstring_view name : catalogue) {
    const TPayloadEntry entry = PayloadEntryFor(std::wstring(name));
    if (entry.kind != TTargetKind::tkUserGameData)
      files.push_back({entry.fileName, entry.resourceName, ResolveTarget(entry.fileName, folder, L""),
                       TFileActor::InstallerForAdministrators, entry.kind});
  }
  return files;
}

void Check(bool holds, const std::wstring &folder, const std::wstring &why) {
  if (!holds)
    throw EFailure(L"Unable to install into \"" + folder + L"\": the installer's elevated part found " + why +
                   L", so it writes nothing there.");
}
} // namespace

int RunWorker(TWorkerChannel &installer, TSystemServices &system,
              std::span<const std::wstring_view> catalogue, std::wstring_view launchTarget) {
  const std::optional<TWorkerMessage> request = installer.Receive();
  if (!request || request->kind != TWorkerMessageKind::kInstall || request->text.empty())
    return ExitCodeOf(TRunOutcome::kCouldNotStart);
  const std::wstring folder = request->text;
  TRunLog log;
  TLogRelay relay(installer, log);
  std::size_t placed = 0;
  const std::function<void()> noWindow = [] {};
  try {
    CheckRunFolder(folder);
    // Held until the script has started, as the installer's own run holds it.
    const TJudgedGameTree tree(system.HoldGameTree(folder), folder);
    Check(tree.Folder() == folder, folder, L"that the folder is not the one its path names");
    Check(tree.OnlyAdministratorsCanChange(), folder, L"that users other than administrators can change it");
    Check(system.FileExists(folder + L"\\nhl2009.exe"), folder, L"no game (nhl2009.exe) in it");
    // One install at a time into the folder, held until the script has ended.
    const std::unique_ptr<TFolderLock> lock = system.LockGameFolder(folder);
    const std::vector<TFileToInstall> files = GameFiles(catalogue, folder);
    CheckFreeSpace(files, system, noWindow);
    bool unattended = false;
    InstallFilesInOrder(files, system, system.StartHashing(), noWindow, log, placed, [&] {
      relay.Flush();
      installer.Send({TWorkerMessageKind::kReady, L""});
      const std::optional<TWorkerMessage> go = installer.Receive();
      if (!go || go->kind != TWorkerMessageKind::kGo)
        throw EInstallerGone();
      unattended = go->text == kWorkerUnattended; // anything else: the script's own console
    });
    const std::wstring script = folder + L"\\" + std::wstring(launchTarget);
    TScriptRun run{lock.get(), nullptr, [&] {
                     log.Add(L"Started " + script + L" with an administrator's rights, by cmd");
                     relay.Flush();
                   }};
    if (unattended)
      run.output = [&](const std::wstring &line) {
        const std::size_t end = line.find_last_not_of(L" \t");
        if (end == std::wstring::npos)
          return;
        log.Add(L"Script: " + line.substr(0, end + 1));
        try {
          relay.Flush();
        } catch (const EFailure &) { // the installer has gone: the script still runs to its end
        }
      };
    system.StartScript(folder, script, run);
    if (unattended)
      log.Add(L"The import script ended");
    relay.Flush();
    installer.Send({TWorkerMessageKind::kDone, L""});
    return ExitCodeOf(TRunOutcome::kInstalled);
  } catch (const EInstallerGone &) {
    return ExitCodeOf(TRunOutcome::kCancelled);
  } catch (const EFailure &failure) {
    try {
      relay.Flush();
      installer.Send(
          {placed == 0 ? TWorkerMessageKind::kStopped : TWorkerMessageKind::kFailed, failure.Message()});
    } catch (const EFailure &) { // the installer has gone: no one to tell
    }
    return ExitCodeOf(placed == 0 ? TRunOutcome::kStopped : TRunOutcome::kFailed);
  }
}
