#include "platform/win32/files/win32_output_file.h"

#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/base/busy_retry.h"
#include "platform/base/decimal_text.h"
#include "platform/base/failure.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/files/win32_full_path.h"

namespace {
// WriteFile counts in DWORDs.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;
// Leftovers of earlier runs may hold the first names tried.
constexpr int kMaxNameAttempts = 100;
// A scanner or indexer that opens the destination holds it for a moment: about a second in all.
constexpr int kRenameAttempts = 10;
constexpr DWORD kRenamePauseMs = 100;

TFileProblem ProblemOf(DWORD error) {
  switch (error) {
  case ERROR_PATH_NOT_FOUND:
    return TFileProblem::kFolderMissing;
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION:
  case ERROR_USER_MAPPED_FILE:
    return TFileProblem::kInUse;
  default:
    return TFileProblem::kOther;
  }
}

[[noreturn]] void FailCreate(const std::wstring &destination, DWORD error) {
  throw EFileFailure(L"Unable to create file \"" + destination + L"\": " +
                         SystemErrorText(error, destination),
                     ProblemOf(error));
}

// The game holds its files open while it runs. Opening the destination for writing, as a plain
// create would, then fails with the sharing violation, whose text tells the player to close the
// program; the rename at the end would only say that access is denied. The file is not changed.
// A read-only file or a folder is refused before a rename could replace it, by its attributes
// too: an administrator's open of a read-only file succeeds on some systems.
DWORD ErrorBeforeReplace(const std::wstring &destination) {
  const DWORD attributes = GetFileAttributesW(destination.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
    return ERROR_ACCESS_DENIED;
  const TUniqueFile existing(CreateFileW(destination.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (existing)
    return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

// The folder part of path with its separator, so the temporary file lands on the same volume.
std::wstring FolderPrefix(const std::wstring &path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator != std::wstring::npos)
    return path.substr(0, separator + 1);
  if (path.size() >= 2 && path[1] == L':')
    return path.substr(0, 2); // "C:name": the current folder of drive C
  return L"";
}

std::wstring TemporaryName() {
  static std::atomic<unsigned> counter;
  return L"~iz" + DecimalText(GetCurrentProcessId()) + L"-" + DecimalText(counter++) + L".tmp";
}

// The system deletes a file so marked when its last handle closes, however the process ends.
bool MarkForDeletion(HANDLE file, bool deleteIt) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleteIt;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// Renames the open file to destination, replacing a file there.
DWORD RenameOver(HANDLE file, const std::wstring &destination) {
  // A rename by handle takes a full path or one relative to the current folder, never a name
  // relative to the file's own folder: the full path is the one form every system reads alike.
  std::wstring target;
  if (const DWORD error = FullPathName(destination, target))
    return error;
  const DWORD nameBytes = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes); // room for the NUL too
  auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = nameBytes;
  std::copy(target.begin(), target.end(), rename->FileName);
  if (!SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())))
    return GetLastError();
  return ERROR_SUCCESS;
}

class TWin32OutputFile final : public TOutputFile {
public:
  TWin32OutputFile(std::wstring destination, TUniqueFile file)
      : destination_(std::move(destination)), file_(std::move(file)) {}

  void Write(std::span<const std::byte> bytes) override {
    if (!file_)
      Fail(ERROR_INVALID_HANDLE);
    while (!bytes.empty()) {
      DWORD written = 0;
      if (!WriteFile(file_.Get(), bytes.data(), static_cast<DWORD>(std::min(bytes.size(), kMaxWrite)),
                     &written, nullptr))
        Fail(GetLastError());
      if (written == 0)
        Fail(ERROR_WRITE_FAULT); // a disk file never takes nothing; do not spin
      bytes = bytes.subspan(written);
    }
  }

  void Flush() override {
    if (!file_)
      Fail(ERROR_INVALID_HANDLE);
    if (!FlushFileBuffers(file_.Get()))
      Fail(GetLastError());
  }

  void PutInPlace() override {
    if (!file_)
      Fail(ERROR_INVALID_HANDLE);
    if (!MarkForDeletion(file_.Get(), false))
      Fail(GetLastError());
    const auto rename = [this] { return RenameOver(file_.Get(), destination_); };
    const auto held = [](unsigned long error) {
      return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
    };
    if (const DWORD error = RetryWhileBusy(kRenameAttempts, rename, held, [] { Sleep(kRenamePauseMs); })) {
      MarkForDeletion(file_.Get(), true); // it goes when Fail closes it
      Fail(error);
    }
    if (!CloseHandle(file_.Release()))
      Fail(GetLastError());
  }

private:
  // Closing the handle deletes the temporary file.
  [[noreturn]] void Fail(DWORD error) {
    file_.Reset();
    FailCreate(destination_, error);
  }

  std::wstring destination_;
  TUniqueFile file_; // empty once in place or failed
};

// The new file's own descriptor, or none for the folder's inheritable entries. The token's default
// owner could be the administrator's own account, whose unelevated programs could then rewrite the
// DACL; and no entry of the folder's reaches a protected one.
TUniqueLocalMemory<void> DescriptorFor(TNewFileSecurity security) {
  if (security == TNewFileSecurity::kInherited)
    return {};
  PSECURITY_DESCRIPTOR made = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1200a9;;;BU)", SDDL_REVISION_1, &made, nullptr))
    return {};
  return TUniqueLocalMemory<void>(made);
}

// Creates the temporary file, marked for deletion from the start.
DWORD CreateTemporaryFile(const std::wstring &temporary, PSECURITY_DESCRIPTOR descriptor, TUniqueFile &file) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  // DELETE access: the mark for deletion and the rename both need it.
  file.Reset(CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, &attributes, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file)
    return GetLastError();
  if (MarkForDeletion(file.Get(), true))
    return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  file.Reset();
  DeleteFileW(temporary.c_str());
  return error;
}
} // namespace

std::unique_ptr<TOutputFile> CreateWin32OutputFile(const std::wstring &path, TNewFileSecurity security) {
  const TUniqueLocalMemory<void> descriptor = DescriptorFor(security);
  if (security != TNewFileSecurity::kInherited && !descriptor)
    FailCreate(path, GetLastError());
  if (const DWORD error = ErrorBeforeReplace(path))
    FailCreate(path, error);
  const std::wstring folder = FolderPrefix(path);
  for (int attempt = 1;; ++attempt) {
    TUniqueFile file;
    const DWORD error = CreateTemporaryFile(folder + TemporaryName(), descriptor.Get(), file);
    if (error == ERROR_SUCCESS)
      return std::make_unique<TWin32OutputFile>(path, std::move(file));
    if (error != ERROR_FILE_EXISTS || attempt == kMaxNameAttempts)
      FailCreate(path, error);
  }
}
