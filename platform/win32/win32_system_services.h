#pragma once

#include <windows.h>

#include "platform/seams/system_services.h"
#include "platform/win32/trust/win32_own_token.h"

// The system services over Win32.
class TWin32SystemServices final : public TSystemServices {
public:
  std::unique_ptr<TRegistryKey> OpenLocalMachineKey(const std::wstring &path) override;
  std::wstring DocumentsFolder() override;
  bool DirectoryExists(const std::wstring &path) override;
  std::unique_ptr<TPayload> OpenPayload(const std::wstring &resourceName) override;
  std::optional<TDigest> RecordedDigest(const std::wstring &resourceName) override;
  std::unique_ptr<THasher> StartHashing() override;
  std::unique_ptr<TOutputFile> CreateOutputFile(const std::wstring &path, TFileActor actor) override;
  void PrepareRun() override;
  std::vector<std::exception_ptr> RunOnWorkers(std::span<const TJob> jobs,
                                               const std::function<void()> &onInput) override;
  bool FileExists(const std::wstring &path) override;
  std::wstring TemporaryFolder() override;
  TLocalTime LocalTime() override;
  void ChangeCurrentDirectory(const std::wstring &path) override;
  std::wstring FullPath(const std::wstring &path) override;
  std::unique_ptr<TGameTree> HoldGameTree(const std::wstring &gameFolder) override;
  TOwnToken OwnToken() override;
  TAccess AccessTo(const std::wstring &path) override;
  std::wstring LocalAppData() override;
  std::optional<TFreeSpace> FreeSpaceFor(const std::wstring &folder) override;
  void StartScript(const std::wstring &folder, const std::wstring &script,
                   const TScriptRun &run = {}) override;
  std::unique_ptr<TFolderLock> LockGameFolder(const std::wstring &folder) override;
  std::unique_ptr<TAppendFile> OpenLogFile(const std::wstring &path, bool onlyNew) override;
  std::optional<TFileIdentity> FileIdentity(const std::wstring &path) override;
  void OpenUrl(const std::wstring &url) override;
  std::unique_ptr<TWorkerChannel> StartElevatedWorker(TWindowHandle owner) override;

private:
  TOwnToken ownToken_ = DetectOwnToken(); // told once, at start
};
