#include "platform/win32/win32_system_services.h"

#include <windows.h>

#include <shlobj.h>

#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/base/win32_late_bound.h"
#include "platform/win32/base/win32_registry_key.h"
#include "platform/win32/files/win32_folder_lock.h"
#include "platform/win32/files/win32_free_space.h"
#include "platform/win32/files/win32_full_path.h"
#include "platform/win32/files/win32_log_file.h"
#include "platform/win32/files/win32_output_file.h"
#include "platform/win32/files/win32_payload_resource.h"
#include "platform/win32/files/win32_sha256.h"
#include "platform/win32/files/win32_temporary_folder.h"
#include "platform/win32/processes/win32_elevated_script.h"
#include "platform/win32/processes/win32_worker_pipe.h"
#include "platform/win32/processes/win32_worker_threads.h"
#include "platform/win32/trust/win32_folder_security.h"
#include "platform/win32/trust/win32_game_tree.h"
#include "platform/win32/trust/win32_own_token.h"
#include "platform/win32/trust/win32_user_access.h"
#include "platform/win32/trust/win32_user_folders.h"
#include "platform/win32/windows/win32_application.h"

namespace {
// RegOpenKeyEx refuses a sub-key that starts with a separator.
std::wstring SubKeyOf(const std::wstring &path) { return path.starts_with(L'\\') ? path.substr(1) : path; }
} // namespace

std::unique_ptr<TRegistryKey> TWin32SystemServices::OpenLocalMachineKey(const std::wstring &path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SubKeyOf(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return nullptr;
  return std::make_unique<TWin32RegistryKey>(TUniqueKey(key));
}

// Made when missing: the game's own first start makes NHL09 in it.
std::wstring TWin32SystemServices::DocumentsFolder() {
  return UserFolder(CSIDL_PERSONAL | CSIDL_FLAG_CREATE);
}

bool TWin32SystemServices::DirectoryExists(const std::wstring &path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return false;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // A link: what it leads to counts, and a dangling one leads nowhere.
  const TUniqueFile target(CreateFileW(path.c_str(), 0,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  return target && GetFileInformationByHandle(target.Get(), &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::unique_ptr<TPayload> TWin32SystemServices::OpenPayload(const std::wstring &resourceName) {
  return OpenPayloadResource(resourceName);
}

#ifndef BENCH_WITHOUT_DIGEST_CHECK
std::optional<TDigest> TWin32SystemServices::RecordedDigest(const std::wstring &resourceName) {
  return RecordedPayloadDigest(resourceName);
}

std::unique_ptr<THasher> TWin32SystemServices::StartHashing() { return StartBackgroundSha256(); }
#else
// Every file passes, and no byte is hashed: what the install costs without its check.
namespace {
class TNoHashing final : public THasher {
public:
  void Add(std::span<const std::byte>) override {}
  TDigest Digest() override { return {}; }
};
} // namespace

std::optional<TDigest> TWin32SystemServices::RecordedDigest(const std::wstring &) { return TDigest{}; }

std::unique_ptr<THasher> TWin32SystemServices::StartHashing() { return std::make_unique<TNoHashing>(); }
#endif

void TWin32SystemServices::PrepareRun() { PrepareWorkerThreads(); }

std::unique_ptr<TOutputFile> TWin32SystemServices::CreateOutputFile(const std::wstring &path,
                                                                    TFileActor actor) {
  return CreateWin32OutputFile(path, actor == TFileActor::InstallerForAdministrators
                                         ? TNewFileSecurity::kAdministratorsOnly
                                         : TNewFileSecurity::kInherited);
}

bool TWin32SystemServices::FileExists(const std::wstring &path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring TWin32SystemServices::TemporaryFolder() { return ::TemporaryFolder(); }

TLocalTime TWin32SystemServices::LocalTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::vector<std::exception_ptr> TWin32SystemServices::RunOnWorkers(std::span<const TJob> jobs,
                                                                   const std::function<void()> &onInput) {
  return RunOnWorkerThreads(jobs, onInput);
}

void TWin32SystemServices::ChangeCurrentDirectory(const std::wstring &path) {
  if (SetCurrentDirectoryW(path.c_str()))
    return;
  const DWORD error = GetLastError();
  throw EFailure(L"Unable to change directory to \"" + path + L"\": " + SystemErrorText(error, path));
}

std::wstring TWin32SystemServices::FullPath(const std::wstring &path) {
  std::wstring full;
  return FullPathName(path, full) == ERROR_SUCCESS ? full : path;
}

std::unique_ptr<TGameTree> TWin32SystemServices::HoldGameTree(const std::wstring &gameFolder) {
  return HoldWin32GameTree(gameFolder);
}

TOwnToken TWin32SystemServices::OwnToken() { return ownToken_; }

TAccess TWin32SystemServices::AccessTo(const std::wstring &path) { return ::AccessTo(path); }

std::optional<TFreeSpace> TWin32SystemServices::FreeSpaceFor(const std::wstring &folder) {
  return FreeSpaceOf(folder);
}

std::wstring TWin32SystemServices::LocalAppData() { return UserFolder(CSIDL_LOCAL_APPDATA); }

void TWin32SystemServices::StartScript(const std::wstring &folder, const std::wstring &script,
                                       const TScriptRun &run) {
  ::StartScriptElevated(folder, script, run);
}

std::unique_ptr<TFolderLock> TWin32SystemServices::LockGameFolder(const std::wstring &folder) {
  return LockWin32GameFolder(folder);
}

std::unique_ptr<TAppendFile> TWin32SystemServices::OpenLogFile(const std::wstring &path, bool onlyNew) {
  return OpenWin32LogFile(path, onlyNew);
}

std::optional<TFileIdentity> TWin32SystemServices::FileIdentity(const std::wstring &path) {
  return Win32FileIdentity(path);
}

void TWin32SystemServices::OpenUrl(const std::wstring &url) {
  EnsureComApartment(); // the shell may hand the request to COM objects of its own
  late::ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::unique_ptr<TWorkerChannel> TWin32SystemServices::StartElevatedWorker(TWindowHandle owner) {
  return ::StartElevatedWorker(static_cast<HWND>(owner));
}
