#include "win32_worker_threads.h"

#include <windows.h>

#include "win32_handles.h"
#include "win32_message_loop.h"

namespace {
// A job copies through a buffer on the heap and calls the system: a small stack is plenty, and
// each thread's stack counts in the working set.
constexpr SIZE_T kWorkerStack = 64 << 10;

struct TWorker {
  const TJob *job = nullptr;
  std::exception_ptr failure;
};

// No exception leaves a thread: it comes back to the waiting thread as the job's failure.
DWORD WINAPI RunWorker(void *parameter) {
  auto &worker = *static_cast<TWorker *>(parameter);
  try {
    (*worker.job)();
  } catch (...) {
    worker.failure = std::current_exception();
  }
  return 0;
}

// The started threads; waited for when leaving a scope, also by an exception, as they use its data.
class TStartedThreads {
public:
  TStartedThreads() = default;
  TStartedThreads(const TStartedThreads &) = delete;
  TStartedThreads &operator=(const TStartedThreads &) = delete;
  ~TStartedThreads() {
    for (const TUniqueKernelHandle &thread : threads_)
      WaitForSingleObject(thread.Get(), INFINITE);
  }

  // False when the system has no thread to give.
  bool Start(TWorker &worker) {
    TUniqueKernelHandle thread(
        CreateThread(nullptr, kWorkerStack, RunWorker, &worker, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread)
      return false;
    threads_.push_back(std::move(thread));
    return true;
  }

  void WaitAll(const std::function<void()> &onInput) const {
    for (const TUniqueKernelHandle &thread : threads_)
      WaitAnsweringInput(thread.Get(), onInput);
  }

private:
  std::vector<TUniqueKernelHandle> threads_;
};
} // namespace

std::vector<std::exception_ptr> RunOnWorkerThreads(std::span<const TJob> jobs,
                                                   const std::function<void()> &onInput) {
  std::vector<TWorker> workers(jobs.size());
  {
    TStartedThreads threads;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      workers[i].job = &jobs[i];
      if (!threads.Start(workers[i]))
        RunWorker(&workers[i]);
    }
    threads.WaitAll(onInput);
  }
  std::vector<std::exception_ptr> failures;
  for (TWorker &worker : workers)
    failures.push_back(std::move(worker.failure));
  return failures;
}
