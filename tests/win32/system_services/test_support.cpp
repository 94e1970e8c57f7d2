#include <windows.h>

#include "tests/win32/system_services/test_support.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/base/failure.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/trust/win32_tokens.h"

namespace fs = std::filesystem;

namespace {
std::wstring NewFolderIn(const fs::path &parent) {
  static std::atomic<unsigned> counter;
  const fs::path folder =
      parent / (L"iz-sys-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++));
  fs::create_directories(folder);
  return folder.wstring();
}
} // namespace

TScratchFolder::TScratchFolder(const std::wstring &parent)
    : path_(NewFolderIn(parent.empty() ? fs::temp_directory_path() : fs::path(parent))) {}

TScratchFolder::~TScratchFolder() {
  std::error_code error;
  // Read-only entries would refuse to go.
  for (const auto &entry : fs::recursive_directory_iterator(path_, error))
    SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove_all(path_, error);
}

std::set<std::wstring> TScratchFolder::Names() const {
  std::set<std::wstring> names;
  for (const auto &entry : fs::directory_iterator(path_))
    names.insert(entry.path().filename().wstring());
  return names;
}

std::wstring CurrentDirectory() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
  return std::wstring(buffer, length < MAX_PATH ? length : 0);
}

TCurrentDirectoryKeeper::TCurrentDirectoryKeeper() : start_(CurrentDirectory()) {}

TCurrentDirectoryKeeper::~TCurrentDirectoryKeeper() { SetCurrentDirectoryW(start_.c_str()); }

void WriteBytes(const std::wstring &path, const std::string &bytes) {
  std::ofstream file(fs::path(path), std::ios::binary);
  file << bytes;
  ASSERT_TRUE(file.good()) << "cannot write the test file";
}

std::string ReadBytes(const std::wstring &path) {
  std::ifstream file(fs::path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::wstring FailureMessageOf(const std::function<void()> &action) {
  try {
    action();
  } catch (const EFailure &failure) {
    return failure.Message();
  }
  ADD_FAILURE() << "no failure";
  return L"";
}

std::wstring SmallVolume() {
  const wchar_t *folder = _wgetenv(L"INSTALLZARNIK_SMALL_VOLUME");
  if (!folder || !*folder)
    return L"";
  std::wstring path = folder;
  for (wchar_t &c : path)
    if (c == L'/')
      c = L'\\';
  ULARGE_INTEGER total{};
  if (!GetDiskFreeSpaceExW(path.c_str(), nullptr, &total, nullptr) || total.QuadPart > (8u << 20))
    return L"";
  return path;
}

bool WaitForFile(const std::wstring &path, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  // Opening with no sharing succeeds once the writer has closed the file.
  while (!TUniqueFile(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))) {
    if (GetTickCount64() > deadline)
      return false;
    Sleep(50);
  }
  return true;
}

TUniqueKernelHandle StartThisProgramWith(const wchar_t *variable, const wchar_t *value) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
  SetEnvironmentVariableW(variable, value);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                      &startup, &process);
  SetEnvironmentVariableW(variable, nullptr);
  if (!started)
    return TUniqueKernelHandle();
  CloseHandle(process.hThread);
  return TUniqueKernelHandle(process.hProcess);
}
