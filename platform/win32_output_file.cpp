#include "win32_output_file.h"

#include <algorithm>
#include <atomic>

#include "decimal_text.h"
#include "failure.h"
#include "win32_error_text.h"
#include "win32_handles.h"

namespace {
// WriteFile counts in DWORDs.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;
// How often the caller's work runs while the disk takes a file.
constexpr DWORD kWaitSliceMs = 10;
// Leftovers of earlier runs may hold the first names tried.
constexpr int kMaxNameAttempts = 100;

[[noreturn]] void FailCreate(const std::wstring &destination, DWORD error) {
  throw EFailure(L"Unable to create file \"" + destination + L"\": " + SystemErrorText(error));
}

// Opening a read-only file or a folder for writing is refused, but MoveFileEx may replace a
// read-only file on some systems: refuse it here the same way.
DWORD ReplaceError(const std::wstring &destination) {
  const DWORD attributes = GetFileAttributesW(destination.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
    return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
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

struct TFlushJob {
  HANDLE file;
  HANDLE done; // set when the job no longer touches this
  DWORD error = ERROR_SUCCESS;
};

DWORD WINAPI RunFlushJob(void *parameter) {
  auto &job = *static_cast<TFlushJob *>(parameter);
  if (!FlushFileBuffers(job.file))
    job.error = GetLastError();
  SetEvent(job.done);
  return 0;
}

// Waits for an event when leaving a scope, also by an exception.
class TAwait {
public:
  explicit TAwait(HANDLE event) : event_(event) {}
  TAwait(const TAwait &) = delete;
  TAwait &operator=(const TAwait &) = delete;
  ~TAwait() { WaitForSingleObject(event_, INFINITE); }

private:
  HANDLE event_;
};

// Flushes the file to disk on a thread of the process's pool, calling whileWaiting until it is
// done: a slow drive can take seconds for a large file. Returns the flush's error code.
DWORD FlushWhile(HANDLE file, const std::function<void()> &whileWaiting) {
  const TUniqueHandle<HANDLE, handle_detail::CloseFile> done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  TFlushJob job{file, done.Get()};
  if (!done || !QueueUserWorkItem(RunFlushJob, &job, WT_EXECUTEDEFAULT)) // no thread to be had
    return FlushFileBuffers(file) ? ERROR_SUCCESS : GetLastError();
  const TAwait await(done.Get());
  while (WaitForSingleObject(done.Get(), kWaitSliceMs) == WAIT_TIMEOUT)
    whileWaiting();
  return job.error;
}

class TWin32OutputFile final : public TOutputFile {
public:
  TWin32OutputFile(std::wstring destination, std::wstring temporary, TUniqueFile file)
      : destination_(std::move(destination)), temporary_(std::move(temporary)), file_(std::move(file)) {}
  TWin32OutputFile(const TWin32OutputFile &) = delete;
  TWin32OutputFile &operator=(const TWin32OutputFile &) = delete;
  ~TWin32OutputFile() override { Discard(); }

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

  void Commit(const std::function<void()> &whileWaiting) override {
    if (!file_)
      Fail(ERROR_INVALID_HANDLE);
    if (const DWORD error = FlushWhile(file_.Get(), whileWaiting))
      Fail(error);
    if (!CloseHandle(file_.Release()))
      Fail(GetLastError());
    if (!MoveFileExW(temporary_.c_str(), destination_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      Fail(GetLastError());
    temporary_.clear();
  }

private:
  [[noreturn]] void Fail(DWORD error) {
    Discard();
    FailCreate(destination_, error);
  }

  void Discard() noexcept {
    file_.Reset();
    if (!temporary_.empty())
      DeleteFileW(temporary_.c_str());
    temporary_.clear();
  }

  std::wstring destination_;
  std::wstring temporary_; // empty once moved or deleted
  TUniqueFile file_;
};
} // namespace

std::unique_ptr<TOutputFile> CreateWin32OutputFile(const std::wstring &path) {
  if (const DWORD error = ReplaceError(path))
    FailCreate(path, error);
  const std::wstring folder = FolderPrefix(path);
  for (int attempt = 1;; ++attempt) {
    std::wstring temporary = folder + TemporaryName();
    TUniqueFile file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file)
      return std::make_unique<TWin32OutputFile>(path, std::move(temporary), std::move(file));
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS || attempt == kMaxNameAttempts)
      FailCreate(path, error);
  }
}
