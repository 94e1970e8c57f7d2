#include "win32_temporary_folder.h"

#include <userenv.h>

#include "failure.h"
#include "win32_system_library.h"

namespace {
std::wstring WithBackslash(std::wstring folder) {
  if (!folder.empty() && !folder.ends_with(L'\\'))
    folder += L'\\';
  return folder;
}

std::wstring OwnTemporaryFolder() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  return length == 0 || length > MAX_PATH ? L"" : WithBackslash(std::wstring(path, length));
}

// userenv.dll is not among the DLLs that Windows always takes from the system folder.
std::wstring ExpandedForUser(HANDLE token, const wchar_t *text) {
  TUniqueModule userenv;
  try {
    userenv = LoadSystemLibrary(L"userenv.dll");
  } catch (const EFailure &) {
    return L"";
  }
  const auto expand = reinterpret_cast<decltype(&ExpandEnvironmentStringsForUserW)>(
      reinterpret_cast<void *>(GetProcAddress(userenv.Get(), "ExpandEnvironmentStringsForUserW")));
  wchar_t expanded[MAX_PATH + 1];
  if (!expand || !expand(token, text, expanded, MAX_PATH + 1))
    return L"";
  const std::wstring result = expanded;
  return result == text ? L"" : result; // a variable the user's environment does not have
}
} // namespace

std::wstring TemporaryFolderOf(HANDLE token) {
  if (!token)
    return OwnTemporaryFolder();
  return WithBackslash(ExpandedForUser(token, L"%TEMP%"));
}
