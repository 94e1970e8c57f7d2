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
// user's ordinary rights and not the program's elevated ones. False, and nothing opened, without a
// desktop shell. Returns at once; the browser's result is not examined.
bool OpenAsDesktopShell(const std::wstring &url,
                        const std::function<TComPtr<IShellDispatch2>()> &findShell = FindDesktopShell);

// Opens url with the default verb with this program's own rights. Returns at once.
void OpenAsThisProgram(const std::wstring &url);

// Has the desktop's shell open the script (a full path) with its default verb in the folder, so that
// it runs with the desktop user's rights. There is no other way: without a desktop shell, or when it
// refuses, throws EFailure and starts nothing; the report tells the player to start the script
// themselves. Returns once the shell has the request.
void StartAsDesktopShell(const std::wstring &folder, const std::wstring &script,
                         const std::function<TComPtr<IShellDispatch2>()> &findShell = FindDesktopShell);
