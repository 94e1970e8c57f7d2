#pragma once

#include <windows.h>

#include <functional>

// Flushes the file to disk on a thread of the process's pool, calling whileWaiting every few
// milliseconds until it is done: a slow drive can take seconds for a large file. Returns the
// flush's error code (ERROR_SUCCESS when it reached the disk).
DWORD FlushWhileWaiting(HANDLE file, const std::function<void()> &whileWaiting);
