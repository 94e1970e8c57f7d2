#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/base/worker_protocol.h"

// The installer's end: a pipe of a random name that only administrators may open, made before the
// worker starts and allowing one instance, refusing remote clients; the worker is this program
// started again through the prompt with the pipe's name, and the one process that connects must be
// it. Destroying the channel closes the pipe, which tells the worker to stop, and waits for the worker
// to end. Throws EWorkerNotStarted when the prompt is declined, EFailure otherwise. Blocks: call it on
// a worker thread.
std::unique_ptr<TWorkerChannel> StartElevatedWorker(HWND owner);

// The switch that names the pipe on the worker's command line.
inline constexpr std::wstring_view kWorkerSwitch = L"/WORKER=";

// The worker's end: connects to the pipe named, only as identification (the installer may not act as
// the worker), and only when the pipe's server is the process that started this one. Throws EFailure.
std::unique_ptr<TWorkerChannel> ConnectToInstaller(const std::wstring &pipeName);
