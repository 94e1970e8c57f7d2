#include "win32_application.h"

#include <windows.h>

#include <objbase.h>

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
  const auto setDefaultDllDirectories = reinterpret_cast<TSetDefaultDllDirectories>(reinterpret_cast<void *>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (setDefaultDllDirectories)
    setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L""); // drops the current folder from the classic search order
}

TComApartment::TComApartment()
    : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

TComApartment::~TComApartment() {
  if (initialised_)
    CoUninitialize();
}

void EnsureComApartment() { static const TComApartment apartment; }
