#pragma once

#include <string>

#include "platform/seams/system_services.h"

// Starts the script (a full path, in folder) with the system folder's cmd.exe, with this program's
// rights, in a console of its own titled with the script's path, by its name in the folder as cmd's
// current directory, and with the system's environment variables only, PATH cut to the system's own
// folders: nothing of the user's (AutoRun, delayed expansion, PATH, PATHEXT, file associations) takes
// part. The lock's handle, and for an unattended run its input and output, are the only handles it
// inherits. In a console of its own, it returns once the script has started. Unattended (run.output
// set), cmd has no console window (CREATE_NO_WINDOW), its input is the NUL device, so that its
// closing "pause" returns at once, and its output and errors go through a pipe, line by line,
// converted from the console's code page (the OEM code page that a new console takes) to run.output;
// it returns once the pipe has closed and cmd has ended. Throws EFailure.
void StartScriptElevated(const std::wstring &folder, const std::wstring &script, const TScriptRun &run = {});
