#include "win32_user_folders.h"

#include <windows.h>

#include <shlobj.h>

#include "win32_tokens.h"

namespace {
// The token of the process that owns the shell window.
TUniqueKernelHandle OpenShellOwnerToken() {
  const HWND shell = GetShellWindow();
  DWORD processId = 0;
  if (!shell || !GetWindowThreadProcessId(shell, &processId) || processId == 0)
    return {};
  return OpenProcessTokenOf(processId);
}
} // namespace

std::optional<TShellTokenFacts> TWin32UserFolders::ShellToken() {
  if (!shellAsked_) {
    shellAsked_ = true;
    if (const TUniqueKernelHandle shell = OpenShellOwnerToken()) {
      shellUserToken_ = ImpersonationCopy(shell.Get());
      shellFacts_ = shellUserToken_ ? FactsOf(shellUserToken_.Get()) : TShellTokenFacts{};
    }
  }
  return shellFacts_;
}

TUserToken TWin32UserFolders::ShellUserToken() { return shellUserToken_.Get(); }

bool TWin32UserFolders::InstallerIsDesktopUser() { return SignedInUserIsOwnUser(); }

TUserToken TWin32UserFolders::RestrictedInstallerToken() {
  if (!restrictedInstallerToken_)
    restrictedInstallerToken_ = RestrictedOwnToken();
  return restrictedInstallerToken_.Get();
}

std::wstring TWin32UserFolders::DocumentsFolder(TUserToken token) {
  // shell32 is a known DLL: the loader takes it from the system folder only.
  wchar_t folder[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, static_cast<HANDLE>(token),
                       SHGFP_TYPE_CURRENT, folder) != S_OK ||
      folder[0] == L'\0')
    return L"";
  std::wstring path = folder;
  if (path.back() != L'\\')
    path += L'\\';
  return path;
}
