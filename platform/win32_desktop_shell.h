#pragma once

#include <windows.h>

#include <shldisp.h>

#include <functional>
#include <string>

#include "win32_handles.h"

// The desktop's shell (the user's explorer) as a scripting object, or nothing when there is no
// desktop shell to ask. Needs COM on the calling thread.
TComPtr<IShellDispatch2> FindDesktopShell();

// Opens url with the default verb as the desktop's shell does, so that the browser starts with the
// user's ordinary rights and not the program's elevated ones. Without a desktop shell the program
// opens it itself (ShellExecuteW). Returns at once; the result is not examined.
void OpenAsDesktopShell(const std::wstring &url,
                        const std::function<TComPtr<IShellDispatch2>()> &findShell = FindDesktopShell);
