#include "platform/win32/processes/win32_worker_threads.h"

#include <windows.h>

#include "platform/win32/base/win32_handles.h"
#include "platform/win32/windows/win32_message_loop.h"

namespace {
struct TBatch {
  std::span<const TJob> jobs;
  std::vector<std::exception_ptr> failures;
  LONG pending = 0;
  TUniqueKernelHandle done;
};

struct TTask {
  TBatch *batch;
  std::size_t index;
};

// No exception leaves a job: it comes back to the waiting thread as the job's failure.
void RunJob(TBatch &batch, std::size_t index) noexcept {
  try {
    batch.jobs[index]();
  } catch (...) {
    batch.failures[index] = std::current_exception();
  }
}

void CALLBACK RunTask(PTP_CALLBACK_INSTANCE instance, void *context) {
  const TTask &task = *static_cast<const TTask *>(context);
  TBatch &batch = *task.batch;
  // A job waits on the disk: the pool may give the other jobs threads of their own meanwhile.
  CallbackMayRunLong(instance);
  RunJob(batch, task.index);
  // Set only once this callback has left the batch alone: the waiting thread frees it then.
  if (InterlockedDecrement(&batch.pending) == 0)
    SetEventWhenCallbackReturns(instance, batch.done.Get());
}

// Told, as every job tells it, that it may take long: the pool keeps a spare thread for the next.
void CALLBACK PrepareThreads(PTP_CALLBACK_INSTANCE instance, void *) { CallbackMayRunLong(instance); }
} // namespace

void PrepareWorkerThreads() { TrySubmitThreadpoolCallback(PrepareThreads, nullptr, nullptr); }

std::vector<std::exception_ptr> RunOnWorkerThreads(std::span<const TJob> jobs,
                                                   const std::function<void()> &onInput) {
  TBatch batch{jobs, std::vector<std::exception_ptr>(jobs.size()), static_cast<LONG>(jobs.size()),
               TUniqueKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr))};
  if (jobs.empty())
    return {};
  std::vector<TTask> tasks(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    tasks[i] = {&batch, i};
    if (batch.done && TrySubmitThreadpoolCallback(RunTask, &tasks[i], nullptr))
      continue;
    RunJob(batch, i);
    if (InterlockedDecrement(&batch.pending) == 0 && batch.done)
      SetEvent(batch.done.Get());
  }
  if (batch.done)
    WaitAnsweringInput(batch.done.Get(), onInput);
  return std::move(batch.failures);
}
