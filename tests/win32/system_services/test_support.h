#pragma once

#include <windows.h>

#include <functional>
#include <set>
#include <string>

#include "platform/win32/base/win32_handles.h"

// A new empty folder, removed with everything in it when the test ends.
class TScratchFolder {
public:
  // In parent, or in the system's temporary folder when parent is "".
  explicit TScratchFolder(const std::wstring &parent = L"");
  TScratchFolder(const TScratchFolder &) = delete;
  TScratchFolder &operator=(const TScratchFolder &) = delete;
  ~TScratchFolder();

  // The folder, without a trailing separator.
  const std::wstring &Path() const { return path_; }
  std::wstring operator/(const std::wstring &name) const { return path_ + L"\\" + name; }
  // The names of the folder's entries.
  std::set<std::wstring> Names() const;

private:
  std::wstring path_;
};

// Puts the process's current directory back when the test ends; declare it after any scratch
// folder it may point into.
class TCurrentDirectoryKeeper {
public:
  TCurrentDirectoryKeeper();
  TCurrentDirectoryKeeper(const TCurrentDirectoryKeeper &) = delete;
  TCurrentDirectoryKeeper &operator=(const TCurrentDirectoryKeeper &) = delete;
  ~TCurrentDirectoryKeeper();

private:
  std::wstring start_;
};

std::wstring CurrentDirectory();

void WriteBytes(const std::wstring &path, const std::string &bytes);
std::string ReadBytes(const std::wstring &path);

// The message of the EFailure that action throws ("" and a test failure when it throws none).
std::wstring FailureMessageOf(const std::function<void()> &action);

// Starts this test program again with variable set to value in its environment (the parent's own
// stays as it was); its process handle, or none when it could not start.
TUniqueKernelHandle StartThisProgramWith(const wchar_t *variable, const wchar_t *value);

// The folder of a volume of 1 MiB that the test run mounts (see small-volume.sh), or "".
std::wstring SmallVolume();

// Waits up to timeoutMs for another process to have written path and closed it.
bool WaitForFile(const std::wstring &path, DWORD timeoutMs);
