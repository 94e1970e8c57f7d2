#include "win32_worker_threads.h"

#include <windows.h>

#include "win32_handles.h"
#include "win32_message_loop.h"

namespace {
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

  // False when the system has no thread to give. The program's default stack: code that is not
  // ours runs on the thread too (DLLs' thread-attach code, antivirus hooks, shell extensions), and
  // a reserve that is never touched costs no memory.
  bool Start(TWorker &worker) {
    TUniqueKernelHandle thread(CreateThread(nullptr, 0, RunWorker, &worker, 0, nullptr));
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
