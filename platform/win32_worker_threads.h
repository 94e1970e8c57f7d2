#pragma once

#include <exception>
#include <functional>
#include <span>
#include <vector>

#include "system_services.h"

// Runs each job on a thread of its own and waits for them all while this thread's windows keep
// answering (onInput is called whenever input arrives). Returns what each job threw, in order;
// null for a job that succeeded. A job for which no thread can be had runs on this thread.
std::vector<std::exception_ptr> RunOnWorkerThreads(std::span<const TJob> jobs,
                                                   const std::function<void()> &onInput);
