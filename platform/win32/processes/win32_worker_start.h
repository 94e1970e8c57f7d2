#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/base/win32_handles.h"

// Starts this program's own exe again with arguments, through the elevation prompt ("runas"), and
// returns its process. The prompt is owned by owner (may be null). Throws EWorkerNotStarted when the prompt
// is declined or the start fails otherwise, with the system's reason. Tests link a definition of their own in
// its place.
TUniqueKernelHandle StartElevatedCopy(const std::wstring &arguments, HWND owner);
