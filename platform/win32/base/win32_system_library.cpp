#include "platform/win32/base/win32_system_library.h"

#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"

namespace {
[[noreturn]] void FailLoad(const std::wstring &name, DWORD error) {
  throw EFailure(L"Unable to load " + name + L": " + SystemErrorText(error));
}
} // namespace

TUniqueModule LoadSystemLibrary(const std::wstring &name, const TLibraryLoader &load) {
  TUniqueModule library(load(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (library)
    return library;
  if (const DWORD error = GetLastError(); error != ERROR_INVALID_PARAMETER)
    FailLoad(name, error);
  // The flag is not understood.
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    FailLoad(name, length == 0 ? GetLastError() : ERROR_BUFFER_OVERFLOW);
  const std::wstring path = std::wstring(folder, length) + L'\\' + name;
  library.Reset(load(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library)
    FailLoad(name, GetLastError());
  return library;
}

FARPROC SystemFunction(const wchar_t *library, const char *name) {
  // Kept loaded: the functions handed out stay valid.
  const HMODULE module = LoadSystemLibrary(library).Release();
  if (const FARPROC function = GetProcAddress(module, name))
    return function;
  const DWORD error = GetLastError();
  std::wstring text;
  for (const char *c = name; *c; ++c) // export names are ASCII
    text += static_cast<wchar_t>(*c);
  throw EFailure(L"Unable to find " + text + L" in " + library + L": " + SystemErrorText(error));
}
