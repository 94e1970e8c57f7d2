#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/seams/system_services.h"

// What the new file's descriptor holds. With kAdministratorsOnly the temporary file, and so the file
// put in place, carries one of its own rather than the folder's inheritable entries: owned by
// Administrators, full control for SYSTEM and Administrators, reading and running for Users, and
// protected from inheriting.
enum class TNewFileSecurity { kInherited, kAdministratorsOnly };

// Writes to a new temporary file beside path and moves it over path on PutInPlace, so that a failed
// or abandoned write leaves the destination as it was. The temporary file is marked for deletion
// from the start, so that it goes with its handle also when the process is killed. Every step runs
// with this process's own token.
std::unique_ptr<TOutputFile> CreateWin32OutputFile(const std::wstring &path,
                                                   TNewFileSecurity security = TNewFileSecurity::kInherited);
