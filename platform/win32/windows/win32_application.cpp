#include "platform/win32/windows/win32_application.h"

#include <windows.h>

#include <objbase.h>

#include "platform/win32/base/win32_late_bound.h"
#include "platform/win32/base/win32_system_library.h"

namespace {
std::wstring &Title() {
  static std::wstring title;
  return title;
}

using TSetDefaultDllDirectories = BOOL(WINAPI *)(DWORD);
} // namespace

void SetApplicationTitle(std::wstring title) { Title() = std::move(title); }

const std::wstring &ApplicationTitle() { return Title(); }

void RestrictDllSearchToSystemFolder() {
  // Looked up, not imported: Windows 7 has it only with its loader update.
  const auto setDefaultDllDirectories =
      LoadedFunction<TSetDefaultDllDirectories>(L"kernel32.dll", "SetDefaultDllDirectories");
  if (setDefaultDllDirectories)
    setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L""); // drops the current folder from the classic search order
}

namespace {
// The elevated program talks COM to whichever process owns the desktop's shell: that process may
// only identify this one, never act as it, and no object of its may bring its own marshalling code
// in here. Set once for the process, by the first thread to enter an apartment, before any call.
void SetComSecurityOnce() {
  // A static's initialisation runs once, and other threads wait for it.
  [[maybe_unused]] static const HRESULT set =
      late::CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                 RPC_C_IMP_LEVEL_IDENTIFY, nullptr, EOAC_NO_CUSTOM_MARSHAL, nullptr);
}
} // namespace

TComApartment::TComApartment()
    : initialised_(
          SUCCEEDED(late::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
  if (initialised_)
    SetComSecurityOnce();
}

TComApartment::~TComApartment() {
  if (initialised_)
    late::CoUninitialize();
}

void EnsureComApartment() { static const TComApartment apartment; }
