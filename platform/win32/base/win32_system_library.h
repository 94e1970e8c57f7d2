#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/win32/base/win32_handles.h"

// The loader's LoadLibraryExW; tests put a system of their own making in its place.
using TLibraryLoader = std::function<HMODULE(const wchar_t *name, HANDLE reserved, DWORD flags)>;

// Loads a DLL from the system folder only, never one planted beside the program or in the
// current folder (the program runs elevated). Windows 7 without its loader update does not know
// the search flag: there the DLL is named by its full path in the system folder. Throws EFailure
// "Unable to load <name>: <reason>".
TUniqueModule LoadSystemLibrary(const std::wstring &name, const TLibraryLoader &load = LoadLibraryExW);

// The function `name` of the system DLL `library`, which LoadSystemLibrary loads at the first call
// and which stays loaded until the program ends: a DLL that the window does not need to show costs
// the start nothing. Throws EFailure when the DLL or the function is missing.
FARPROC SystemFunction(const wchar_t *library, const char *name);

// An exported function as the type it has: the one cast from what GetProcAddress gives.
template <typename TPointer> TPointer FunctionPointer(FARPROC function) {
  return reinterpret_cast<TPointer>(reinterpret_cast<void *>(function));
}

template <typename TFunction> TFunction *SystemFunction(const wchar_t *library, const char *name) {
  return FunctionPointer<TFunction *>(SystemFunction(library, name));
}

// The function `name` of a module already loaded (ntdll, kernel32, user32, one that was loaded from
// the system folder), or null when the module or the function is missing: for a function that older
// systems lack. TPointer is its pointer type. Loads nothing; throws nothing.
template <typename TPointer> TPointer LoadedFunction(HMODULE module, const char *name) {
  return module ? FunctionPointer<TPointer>(GetProcAddress(module, name)) : nullptr;
}
template <typename TPointer> TPointer LoadedFunction(const wchar_t *module, const char *name) {
  return LoadedFunction<TPointer>(GetModuleHandleW(module), name);
}
