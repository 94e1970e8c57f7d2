#include "win32_user_folders.h"

#include <windows.h>

#include <shlobj.h>

namespace {
// The token of the process that owns the shell window, opened as the folder calls need it.
TUniqueKernelHandle OpenShellOwnerToken() {
  const HWND shell = GetShellWindow();
  DWORD processId = 0;
  if (!shell || !GetWindowThreadProcessId(shell, &processId) || processId == 0)
    return {};
  const TUniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  HANDLE token = nullptr;
  if (!process || !OpenProcessToken(process.Get(), TOKEN_QUERY | TOKEN_IMPERSONATE | TOKEN_DUPLICATE, &token))
    return {};
  return TUniqueKernelHandle(token);
}
} // namespace

TUserToken TWin32UserFolders::DesktopUserToken() {
  if (!desktopUserToken_)
    desktopUserToken_ = OpenShellOwnerToken();
  return desktopUserToken_.Get();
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
