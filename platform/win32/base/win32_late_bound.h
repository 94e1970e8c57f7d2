#pragma once

#include <windows.h>

#include <oleauto.h>
#include <shellapi.h>
#include <shlobj.h>

// The shell's and COM's functions that the program calls, bound at their first call through
// SystemFunction: shell32, ole32 and oleaut32 then load when the player picks a folder or the
// install runs, not before the window shows. Same names and arguments as the system's.
namespace late {
HRESULT CoCreateInstance(REFCLSID type, IUnknown *outer, DWORD context, REFIID id, void **object);
HRESULT CoInitializeEx(void *reserved, DWORD model);
HRESULT CoInitializeSecurity(PSECURITY_DESCRIPTOR descriptor, LONG services,
                             SOLE_AUTHENTICATION_SERVICE *list, void *reserved, DWORD authentication,
                             DWORD impersonation, void *info, DWORD capabilities, void *reserved3);
void CoTaskMemFree(void *memory);
void CoUninitialize();

BSTR SysAllocStringLen(const OLECHAR *text, UINT length);
void SysFreeString(BSTR text);
HRESULT VariantClear(VARIANT *value);

PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW *browse);
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE items, wchar_t *path);
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, wchar_t *path);
BOOL ShellExecuteExW(SHELLEXECUTEINFOW *execute);
HINSTANCE ShellExecuteW(HWND owner, const wchar_t *verb, const wchar_t *file, const wchar_t *parameters,
                        const wchar_t *directory, int show);
} // namespace late
