#include "checks/runner/installer_scenes.h"

#include <windows.h>

#include <shlobj.h>

#include <functional>
#include <optional>
#include <vector>

#include "checks/runner/child_process.h"
#include "checks/runner/driver_session.h"
#include "checks/runner/file_tree.h"
#include "checks/runner/install_log.h"
#include "checks/runner/program_files_tree.h"
#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"

namespace {
constexpr wchar_t kWaitMs[] = L"30000";
constexpr DWORD kExitTimeoutMs = 120000;
// The main window's controls, and the notes window's.
constexpr wchar_t kBanner[] = L"id=102", kFolderField[] = L"id=104", kFolderButton[] = L"id=105",
                  kOkButton[] = L"id=106", kCloseButton[] = L"id=107", kNotesText[] = L"id=201",
                  kNotesClose[] = L"id=202";

// What one scene saw go wrong, made into its check.
class TScene {
public:
  explicit TScene(std::wstring name) { result_.name = std::move(name); }

  bool Expect(bool holds, const std::wstring &what) {
    if (!holds)
      faults_.push_back(what);
    return holds;
  }
  void Note(const std::wstring &text) { result_.output += text + L"\n"; }

  TCheckResult Result() const {
    TCheckResult result = result_;
    if (!faults_.empty()) {
      result.outcome = TOutcome::kFailed;
      result.why = faults_.front();
      std::wstring all;
      for (const auto &fault : faults_)
        all += fault + L"\n";
      result.output = all + result.output;
    }
    return result;
  }
  TCheckResult &Marked() { return result_; }

private:
  TCheckResult result_;
  std::vector<std::wstring> faults_;
};

std::wstring Trimmed(std::wstring text) {
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
    text.pop_back();
  return text;
}

// A window the driver waited for: its handle, or none, noted as the scene's fault.
std::optional<std::wstring> AwaitWindow(TDriverSession &driver, TScene &scene, std::wstring_view className,
                                        std::wstring_view caption, const std::wstring &what) {
  const auto answer = driver.Ask({L"wait-window", className, caption, kWaitMs});
  if (!scene.Expect(answer.code == 0, L"no " + what + L" within " + kWaitMs + L" ms"))
    return std::nullopt;
  return Trimmed(answer.output);
}

void ExpectExitCode(HANDLE installer, TScene &scene, const std::wstring &after) {
  const std::optional<DWORD> code = ExitCodeWithin(installer, kExitTimeoutMs);
  if (!code) {
    TerminateProcess(installer, 1);
    scene.Expect(false,
                 L"the installer still ran " + std::to_wstring(kExitTimeoutMs / 1000) + L" s " + after);
    return;
  }
  scene.Expect(*code == 0, L"exit code " + std::to_wstring(*code) + L" " + after);
}

void MakeGameFolder(const std::wstring &folder) {
  MakeFolders(folder + L"\\db");
  MakeEmptyFile(folder + L"\\nhl2009.exe");
}

// The import script runs in its console, which waits for a key at its end and holds the game folder
// until then.
void AnswerImportScript(TDriverSession &driver, TScene &scene) {
  if (const auto console =
          AwaitWindow(driver, scene, L"*Console*", L"*.bat*", L"console of the import script")) {
    driver.Ask({L"key", *console, L".", L"space"});
    scene.Expect(driver.Ask({L"wait-gone", *console, kWaitMs}).code == 0,
                 L"the import script's console stayed after a key at its end");
  }
}

// Closes the main window as the player does and expects exit code 0.
void CloseInstaller(TDriverSession &driver, HANDLE installer, const std::wstring &main, TScene &scene) {
  scene.Expect(driver.Ask({L"click", main, kCloseButton}).code == 0, L"no Close button");
  ExpectExitCode(installer, scene, L"after Close");
}

// The player types a folder of theirs and presses OK; the thank-you box comes, and the import script
// runs in its console, which waits for a key at its end.
TCheckResult InstallIntoPlayersFolder(const TKit &kit, TDriverSession &driver) {
  TScene scene(L"scene: an install into a folder of the player's, with the window");
  const std::wstring game = kit.work + L"\\games\\NHL 09";
  MakeGameFolder(game);
  const TUniqueKernelHandle installer = StartThroughShell(kit.installer, L"");
  const auto main = AwaitWindow(driver, scene, L"TForm1", L"*", L"main window");
  if (!main)
    return TerminateProcess(installer.Get(), 1), scene.Result();
  driver.Ask({L"set-text", *main, kFolderField, game});
  driver.Ask({L"click", *main, kOkButton});
  const auto box = driver.Ask({L"message-box", L"Thank you", L"OK", L"60000"});
  scene.Expect(box.code == 0 && box.output.find(L"text=Thanks for Addons install") != std::wstring::npos,
               L"no thank-you box after OK: " + box.output);
  AnswerImportScript(driver, scene);
  scene.Expect(Exists(game + L"\\db"), L"the game folder is gone");
  CloseInstaller(driver, installer.Get(), *main, scene);
  return scene.Result();
}

// The banner opens the notes, the main window locked meanwhile; the picker's Cancel keeps the field.
std::vector<TCheckResult> NotesAndPicker(const TKit &kit, TDriverSession &driver) {
  TScene notes(L"scene: the notes window"), picker(L"scene: the folder picker's Cancel");
  const TUniqueKernelHandle installer = StartThroughShell(kit.installer, L"");
  const auto main = AwaitWindow(driver, notes, L"TForm1", L"*", L"main window");
  if (!main) {
    TerminateProcess(installer.Get(), 1);
    return {notes.Result(), picker.Result()};
  }
  driver.Ask({L"click", *main, kBanner});
  if (const auto info = AwaitWindow(driver, notes, L"TOAddonechForm", L"*", L"notes window")) {
    notes.Expect(Trimmed(driver.Ask({L"is-enabled", *main}).output) == L"false",
                 L"the main window was enabled while the notes were open");
    notes.Expect(!Trimmed(driver.Ask({L"text", *info, kNotesText}).output).empty(),
                 L"the notes show no text");
    driver.Ask({L"click", *info, kNotesClose});
    notes.Expect(driver.Ask({L"wait-gone", *info, kWaitMs}).code == 0, L"the notes stayed after Close");
    notes.Expect(Trimmed(driver.Ask({L"is-enabled", *main}).output) == L"true",
                 L"the main window stayed locked after the notes closed");
  }
  const std::wstring before = driver.Ask({L"text", *main, kFolderField}).output;
  driver.Ask({L"click", *main, kFolderButton});
  if (const auto dialog = AwaitWindow(driver, picker, L"#32770", L"*", L"folder picker")) {
    driver.Ask({L"click", *dialog, L"id=2"});
    picker.Expect(driver.Ask({L"wait-gone", *dialog, kWaitMs}).code == 0, L"the picker stayed after Cancel");
    const std::wstring after = driver.Ask({L"text", *main, kFolderField}).output;
    picker.Expect(after == before,
                  L"the folder field changed from \"" + before + L"\" to \"" + after + L"\"");
  }
  CloseInstaller(driver, installer.Get(), *main, picker);
  return {notes.Result(), picker.Result()};
}

// A launcher's silent install into folder: its exit code once its import has ended, with no console of
// the script's, and its log's account of every file and of the script's end.
void SilentInstall(const TKit &kit, TDriverSession &driver, const std::wstring &folder,
                   const std::wstring &logName, TScene &scene, std::wstring &logText) {
  const std::wstring log = kit.work + L"\\" + logName;
  // NSIS's /D= comes last and unquoted, its spaces kept.
  const TUniqueKernelHandle installer =
      StartThroughShell(kit.installer, L"/S \"/LOG=" + log + L"\" /D=" + folder);
  ExpectExitCode(installer.Get(), scene, L"of the silent install");
  scene.Expect(driver.Ask({L"wait-window", L"*Console*", L"*.bat*", L"0"}).code != 0,
               L"a console of the import script showed after a silent install");
  for (const auto &fault : InstallLogFaults(log, logText))
    scene.Expect(false, fault);
  scene.Expect(logText.find(L"The import script ended") != std::wstring::npos,
               L"the log does not say that the import script ended before the installer");
}

TCheckResult SilentInstallIntoPlayersFolder(const TKit &kit, TDriverSession &driver) {
  TScene scene(L"scene: a silent install, its exit code and log");
  const std::wstring game = kit.work + L"\\games\\Silent NHL 09";
  MakeGameFolder(game);
  std::wstring log;
  SilentInstall(kit, driver, game, L"silent.log", scene, log);
  return scene.Result();
}

// The system's DLLs that the installer loads, planted beside it: none may load from there.
TCheckResult PlantedDlls(const TKit &kit, TDriverSession &driver) {
  TScene scene(L"scene: DLLs planted beside the installer");
  const std::wstring folder = kit.work + L"\\planted";
  MakeFolders(folder);
  const std::wstring installer = folder + L"\\" + kit.installer.substr(kit.installer.rfind(L'\\') + 1);
  CopyOneFile(kit.installer, installer);
  WIN32_FIND_DATAW found{};
  using TFindHandle = TUniqueHandle<HANDLE, FindClose, -1>;
  std::vector<std::wstring> planted;
  if (const TFindHandle find(FindFirstFileW((kit.plantedFolder + L"\\*.dll").c_str(), &found)); find)
    do
      planted.emplace_back(found.cFileName);
    while (FindNextFileW(find.Get(), &found));
  for (const auto &name : planted)
    CopyOneFile(kit.plantedFolder + L"\\" + name, folder + L"\\" + name);
  scene.Note(L"planted: " + std::to_wstring(planted.size()) + L" DLLs");

  const TUniqueKernelHandle app = StartThroughShell(installer, L"");
  if (const auto main = AwaitWindow(driver, scene, L"TForm1", L"*", L"main window")) {
    driver.Ask({L"click", *main, kBanner});
    if (const auto info = AwaitWindow(driver, scene, L"TOAddonechForm", L"*", L"notes window")) {
      driver.Ask({L"click", *info, kNotesClose});
      driver.Ask({L"wait-gone", *info, kWaitMs});
    }
    CloseInstaller(driver, app.Get(), *main, scene);
  } else {
    TerminateProcess(app.Get(), 1);
  }
  for (const auto &name : planted)
    scene.Expect(!Exists(folder + L"\\" + name + L".loaded"),
                 name + L" was loaded from the installer's folder");
  return scene.Result();
}

// The tree is made and removed by the elevated helper; the install itself runs as a player's does.
std::vector<TCheckResult> InstallIntoProgramFiles(const TKit &kit, TDriverSession &driver) {
  TScene install(L"scene: a silent install into a tree under Program Files"),
      trusted(L"scene: that tree is judged one only administrators can change");
  trusted.Marked().knownToDifferUnderWine = true;
  try {
    AskForProgramFilesTree(kit.runner, L"make");
    std::wstring log;
    SilentInstall(kit, driver, ProgramFilesGameFolder(), L"program-files.log", install, log);
    if (kit.host == THostSystem::kWine)
      trusted.Marked().why = L"known to differ under Wine: the game tree's trust is not asked there";
    else
      trusted.Expect(log.find(L"Only administrators can change the game's tree: yes") != std::wstring::npos,
                     L"the log does not say only administrators can change the tree");
  } catch (const EFailure &failure) {
    install.Expect(false, failure.Message());
  }
  try {
    AskForProgramFilesTree(kit.runner, L"remove");
  } catch (const EFailure &failure) {
    install.Expect(false, failure.Message());
  }
  install.Expect(!Exists(ProgramFilesGameFolder()), L"the tree under Program Files is still there");
  if (kit.host == THostSystem::kWine)
    trusted.Marked().outcome = TOutcome::kSkipped;
  return {install.Result(), trusted.Result()};
}

// The player's own Documents\NHL09, put aside while the scenes install into an empty one.
class TDocumentsSetAside {
public:
  TDocumentsSetAside() {
    wchar_t documents[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents) != S_OK)
      throw EFailure(L"The Documents folder is not known");
    folder_ = std::wstring(documents) + L"\\NHL09";
    aside_ = folder_ + L" as before the checks";
    if (Exists(aside_))
      throw EFailure(L"An earlier run left the player's folder at " + aside_ + L": move it back to " +
                     folder_);
    if (Exists(folder_) && !MoveFileW(folder_.c_str(), aside_.c_str()))
      throw EFailure(L"Could not put " + folder_ + L" aside: " + SystemErrorText(GetLastError()));
    MakeFolders(folder_);
  }
  ~TDocumentsSetAside() {
    RemoveTree(folder_);
    if (Exists(aside_))
      MoveFileW(aside_.c_str(), folder_.c_str());
  }
  TDocumentsSetAside(const TDocumentsSetAside &) = delete;
  TDocumentsSetAside &operator=(const TDocumentsSetAside &) = delete;

private:
  std::wstring folder_, aside_;
};

TCheckResult Failed(const std::wstring &name, const EFailure &failure) {
  return {name, TOutcome::kFailed, failure.Message(), L""};
}
} // namespace

void RunInstallerScenes(const TKit &kit, TCheckReport &report) {
  try {
    const TDocumentsSetAside documents;
    TDriverSession driver(kit.driver);
    const std::vector<std::pair<std::wstring, std::function<std::vector<TCheckResult>()>>> scenes = {
        {L"scene: an install into a folder of the player's",
         [&] { return std::vector{InstallIntoPlayersFolder(kit, driver)}; }},
        {L"scene: the notes window and the picker", [&] { return NotesAndPicker(kit, driver); }},
        {L"scene: a silent install",
         [&] { return std::vector{SilentInstallIntoPlayersFolder(kit, driver)}; }},
        {L"scene: DLLs planted beside the installer", [&] { return std::vector{PlantedDlls(kit, driver)}; }},
        {L"scene: an install into Program Files", [&] { return InstallIntoProgramFiles(kit, driver); }},
    };
    for (const auto &[name, run] : scenes) {
      try {
        for (auto &result : run())
          report.Add(std::move(result));
      } catch (const EFailure &failure) {
        report.Add(Failed(name, failure));
      }
    }
  } catch (const EFailure &failure) {
    report.Add(Failed(L"scenes: their start", failure));
  }
}
