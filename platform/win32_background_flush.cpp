#include "win32_background_flush.h"

#include "win32_handles.h"

namespace {
// How often the caller's work runs while the disk takes a file.
constexpr DWORD kWaitSliceMs = 10;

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
} // namespace

DWORD FlushWhileWaiting(HANDLE file, const std::function<void()> &whileWaiting) {
  const TUniqueKernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  TFlushJob job{file, done.Get()};
  if (!done || !QueueUserWorkItem(RunFlushJob, &job, WT_EXECUTEDEFAULT)) // no thread to be had
    return FlushFileBuffers(file) ? ERROR_SUCCESS : GetLastError();
  const TAwait await(done.Get());
  while (WaitForSingleObject(done.Get(), kWaitSliceMs) == WAIT_TIMEOUT)
    whileWaiting();
  return job.error;
}
