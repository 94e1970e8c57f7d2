#pragma once

#include <string>

// Starts the script (a full path, in folder) with the system folder's cmd.exe, with this program's
// rights, in a console of its own titled with the script's path, by its name in the folder as cmd's
// current directory, and with the system's environment variables only, PATH cut to the system's own
// folders: nothing of the user's (AutoRun, delayed expansion, PATH, PATHEXT, file associations) takes
// part. Returns once it has started; throws EFailure.
void StartScriptElevated(const std::wstring &folder, const std::wstring &script);
