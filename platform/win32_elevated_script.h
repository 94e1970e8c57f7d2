#pragma once

#include <string>

// Starts the script (a full path) with the system folder's cmd.exe, with this program's rights, in a
// console of its own titled with the script's path, with the folder as its current directory and the
// system's environment variables only: nothing of the user's (AutoRun, PATH, PATHEXT, file
// associations) takes part. Returns once it has started; throws EFailure.
void StartScriptElevated(const std::wstring &folder, const std::wstring &script);
