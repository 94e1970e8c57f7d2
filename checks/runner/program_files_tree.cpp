#include "checks/runner/program_files_tree.h"

#include <windows.h>

#include <shlobj.h>

#include "checks/runner/child_process.h"
#include "checks/runner/console_text.h"
#include "checks/runner/file_tree.h"
#include "platform/base/decimal_text.h"
#include "platform/base/failure.h"

namespace {
constexpr DWORD kHelperTimeoutMs = 120000;

std::wstring ChecksTree() {
  wchar_t programFiles[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles) != S_OK)
    throw EFailure(L"The Program Files folder is not known");
  return std::wstring(programFiles) + L"\\InstallZarnik checks";
}
} // namespace

std::wstring ProgramFilesGameFolder() { return ChecksTree() + L"\\NHL 09"; }

int ServeProgramFilesTree(std::wstring_view what) {
  try {
    if (!RemoveTree(ChecksTree()))
      throw EFailure(L"Could not remove " + ChecksTree());
    if (what == L"make") {
      MakeFolders(ProgramFilesGameFolder() + L"\\db");
      MakeEmptyFile(ProgramFilesGameFolder() + L"\\nhl2009.exe");
    }
    return 0;
  } catch (const EFailure &failure) {
    PrintLine(failure.Message());
    return 1;
  }
}

void AskForProgramFilesTree(const std::wstring &runner, std::wstring_view what) {
  const TUniqueKernelHandle helper =
      StartThroughShell(runner, L"program-files-tree " + std::wstring(what), L"runas");
  const std::optional<DWORD> code = ExitCodeWithin(helper.Get(), kHelperTimeoutMs);
  if (code != 0u)
    throw EFailure(L"The elevated helper did not " + std::wstring(what) + L" the tree under Program Files (" +
                   (code ? L"exit code " + DecimalText(*code) : std::wstring(L"still running")) + L")");
}
