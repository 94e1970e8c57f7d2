#pragma once

#include <exception>
#include <functional>
#include <span>
#include <vector>

#include "platform/seams/system_services.h"

// Runs the jobs at once on the system's thread pool and waits for them all while this thread's
// windows keep answering (onInput is called whenever input arrives). The pool's threads outlive a
// run, so a run starts no thread of its own once the pool has them. Returns what each job threw, in
// order; null for a job that succeeded. A job that the pool does not take runs on this thread.
std::vector<std::exception_ptr> RunOnWorkerThreads(std::span<const TJob> jobs,
                                                   const std::function<void()> &onInput);

// Has the pool start its threads now, while nothing waits for them. The first job would otherwise
// wait for its thread to start, and start a spare one itself (milliseconds each under Wine).
void PrepareWorkerThreads();
