#include "platform/win32/files/win32_log_file.h"

#include <windows.h>

#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_handles.h"

namespace {
class TWin32AppendFile final : public TAppendFile {
public:
  TWin32AppendFile(TUniqueFile file, std::wstring path) : file_(std::move(file)), path_(std::move(path)) {}
  void Append(std::span<const std::byte> bytes) override {
    DWORD written = 0;
    if (!WriteFile(file_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
      const DWORD error = GetLastError();
      throw EFailure(L"Unable to write the log \"" + path_ + L"\": " + SystemErrorText(error, path_));
    }
  }

private:
  TUniqueFile file_;
  std::wstring path_;
};
} // namespace

std::unique_ptr<TAppendFile> OpenWin32LogFile(const std::wstring &path, bool onlyNew) {
  TUniqueFile file(
      CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, onlyNew ? CREATE_NEW : CREATE_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | (onlyNew ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    throw EFailure(L"Unable to create the log \"" + path + L"\": " + SystemErrorText(error, path));
  }
  return std::make_unique<TWin32AppendFile>(std::move(file), path);
}

std::optional<TFileIdentity> Win32FileIdentity(const std::wstring &path) {
  const TUniqueFile file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!file || !GetFileInformationByHandle(file.Get(), &information))
    return std::nullopt;
  return TFileIdentity{information.dwVolumeSerialNumber,
                       (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                           information.nFileIndexLow};
}
