#include "platform/win32/base/win32_late_bound.h"

#include <shellapi.h>

#include <atomic>

#include "platform/win32/base/win32_system_library.h"

namespace {
const wchar_t kOle32[] = L"ole32.dll";
const wchar_t kOleAut32[] = L"oleaut32.dll";
const wchar_t kShell32[] = L"shell32.dll";

// The function's address, bound at the first call. Two threads that bind it at once get the same.
FARPROC BoundAddress(std::atomic<FARPROC> &slot, const wchar_t *library, const char *name) {
  FARPROC function = slot.load(std::memory_order_acquire);
  if (!function) {
    function = SystemFunction(library, name);
    slot.store(function, std::memory_order_release);
  }
  return function;
}

// `TFunction` is the system's declaration: it gives the type only, and brings in no import.
template <typename TFunction>
TFunction *Bound(std::atomic<FARPROC> &slot, const wchar_t *library, const char *name) {
  return reinterpret_cast<TFunction *>(reinterpret_cast<void *>(BoundAddress(slot, library, name)));
}
} // namespace

namespace late {
HRESULT CoCreateInstance(REFCLSID type, IUnknown *outer, DWORD context, REFIID id, void **object) {
  static std::atomic<FARPROC> slot;
  return Bound<decltype(::CoCreateInstance)>(slot, kOle32, "CoCreateInstance")(type, outer, context, id,
                                                                               object);
}
HRESULT CoInitializeEx(void *reserved, DWORD model) {
  static std::atomic<FARPROC> slot;
  return Bound<decltype(::CoInitializeEx)>(slot, kOle32, "CoInitializeEx")(reserved, model);
}
HRESULT CoInitializeSecurity(PSECURITY_DESCRIPTOR descriptor, LONG services,
                             SOLE_AUTHENTICATION_SERVICE *list, void *reserved, DWORD authentication,
                             DWORD impersonation, void *info, DWORD capabilities, void *reserved3) {
  static std::atomic<FARPROC> slot;
  return Bound<decltype(::CoInitializeSecurity)>(slot, kOle32, "CoInitializeSecurity")(
      descriptor, services, list, reserved, authentication, impersonation, info, capabilities, reserved3);
}
void CoTaskMemFree(void *memory) {
  static std::atomic<FARPROC> slot;
  Bound<decltype(::CoTaskMemFree)>(slot, kOle32, "CoTaskMemFree")(memory);
}
void CoUninitialize() {
  static std::atomic<FARPROC> slot;
  Bound<decltype(::CoUninitialize)>(slot, kOle32, "CoUninitialize")();
}

BSTR SysAllocStringLen(const OLECHAR *text, UINT length) {
  static std::atomic<FARPROC> slot;
  return Bound<decltype(::SysAllocStringLen)>(slot, kOleAut32, "SysAllocStringLen")(text, length);
}
void SysFreeString(BSTR text) {
  static std::atomic<FARPROC> slot;
  Bound<decltype(::SysFreeString)>(slot, kOleAut32, "SysFreeString")(text);
}
HRESULT VariantClear(VARIANT *value) {
  static std::atomic<FARPROC> slot;
  return Bound<decltype(::VariantClear)>(slot, kOleAut32, "VariantClear")(value);
}

PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW *browse) {
  static std::atomic<FARPROC> slot;
  return Bound<decltype(::SHBrowseForFolderW)>(slot, kShell32, "SHBrowseForFolderW")(browse);
}
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE items, wchar_t *path) {
  static std::atomic<FARPROC> slot;
  return Bound<decltype(::SHGetPathFromIDListW)>(slot, kShell32, "SHGetPathFromIDListW")(items, path);
}
namespace {
std::atomic<FARPROC> shGetFolderPathSlot;
} // namespace
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, wchar_t *path) {
  return Bound<decltype(::SHGetFolderPathW)>(shGetFolderPathSlot, kShell32,
                                             "SHGetFolderPathW")(owner, folder, token, flags, path);
}
BOOL ShellExecuteExW(SHELLEXECUTEINFOW *execute) {
  static std::atomic<FARPROC> slot;
  return Bound<decltype(::ShellExecuteExW)>(slot, kShell32, "ShellExecuteExW")(execute);
}
HINSTANCE ShellExecuteW(HWND owner, const wchar_t *verb, const wchar_t *file, const wchar_t *parameters,
                        const wchar_t *directory, int show) {
  static std::atomic<FARPROC> slot;
  return Bound<decltype(::ShellExecuteW)>(slot, kShell32, "ShellExecuteW")(owner, verb, file, parameters,
                                                                           directory, show);
}
} // namespace late
