// bench/run.sh's measuring arm, run under Wine beside the program it measures. One verb per run;
// results are printed as name=value words, one line per measurement.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/probe/process_windows.h"
#include "platform/win32/base/win32_handles.h"

namespace {
constexpr int kDone = 0, kFailed = 1, kBadUse = 2;
constexpr DWORD kStartTimeoutMs = 60000;

struct TFailure {
  std::wstring message;
};

double NowMs() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency);
}

unsigned long long PeakWorkingSet(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
    throw TFailure{L"GetProcessMemoryInfo failed: error " + std::to_wstring(GetLastError())};
  return counters.PeakWorkingSetSize;
}

// Waits up to timeoutMs for a shown window; fails early when the process ends first.
HWND WaitForWindow(HANDLE process, DWORD processId, const std::wstring &caption,
                   const std::wstring &className, double timeoutMs) {
  const double start = NowMs();
  for (;;) {
    if (const HWND window = FindShownWindow(processId, caption, className))
      return window;
    if (WaitForSingleObject(process, 1) == WAIT_OBJECT_0)
      throw TFailure{L"the program ended before it showed \"" + caption + L"\""};
    if (NowMs() - start > timeoutMs)
      throw TFailure{L"no window \"" + caption + L"\" within " + std::to_wstring(timeoutMs / 1000) + L" s"};
  }
}

// Blocks until the window's thread handles a message; false when that takes longer than timeoutMs.
bool Ping(HWND window, DWORD timeoutMs) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

void EndProgram(HANDLE process, HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0)
    TerminateProcess(process, 1);
}

// A program started by the probe, with the times of its start-up from CreateProcess on.
struct TLaunched {
  TUniqueKernelHandle process, thread;
  DWORD processId = 0;
  HWND window = nullptr;
  double startMs = 0, shownMs = 0, answeringMs = 0;
};

// Starts program and waits until its window caption shows and answers a message (its message loop runs).
TLaunched Launch(const std::wstring &program, const std::wstring &caption) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::wstring commandLine = L"\"" + program + L"\"";
  TLaunched launched;
  launched.startMs = NowMs();
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started))
    throw TFailure{L"cannot start " + program + L": error " + std::to_wstring(GetLastError())};
  launched.process.Reset(started.hProcess);
  launched.thread.Reset(started.hThread);
  launched.processId = started.dwProcessId;
  launched.window = WaitForWindow(launched.process.Get(), started.dwProcessId, caption, L"", kStartTimeoutMs);
  launched.shownMs = NowMs() - launched.startMs;
  if (!Ping(launched.window, kStartTimeoutMs))
    throw TFailure{L"the window did not answer"};
  launched.answeringMs = NowMs() - launched.startMs;
  return launched;
}

// start PROGRAM CAPTION RUNS: from CreateProcess until the window shows, and until it answers a
// message; then the peak working set so far. The window is then closed.
int Start(const std::vector<std::wstring> &args) {
  const std::wstring &program = args[0], &caption = args[1];
  const int runs = std::max(1, _wtoi(args[2].c_str()));
  for (int run = 0; run < runs; ++run) {
    const TLaunched launched = Launch(program, caption);
    const unsigned long long peak = PeakWorkingSet(launched.process.Get());
    EndProgram(launched.process.Get(), launched.window);
    std::printf("shown_ms=%.1f answering_ms=%.1f peak_working_set=%llu\n", launched.shownMs,
                launched.answeringMs, peak);
    std::fflush(stdout);
  }
  return kDone;
}

// The file's size, or -1 while it is not there.
long long FileBytes(const std::wstring &path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    return -1;
  return static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) |
                                data.nFileSizeLow);
}

// The control id of the program's own window, waiting a while: a page's buttons come with the page.
HWND WaitForControl(HWND window, int controlId) {
  const double start = NowMs();
  for (;;) {
    if (const HWND control = FindControl(window, controlId); control && IsWindowEnabled(control))
      return control;
    if (NowMs() - start > kStartTimeoutMs)
      throw TFailure{L"no enabled control " + std::to_wstring(controlId)};
    Sleep(1);
  }
}

// end-to-end PROGRAM CAPTION BUTTON_ID LAST_FILE LAST_FILE_BYTES TIMEOUT_S PING_MS CLOSE_ID [STOP_CAPTION]:
// starts the program, waits until its window CAPTION shows and answers (start-up), presses the button
// BUTTON_ID at once, then pings the window every PING_MS until LAST_FILE has LAST_FILE_BYTES and the
// window answers again: the whole install from launch, as a user sees it. A window STOP_CAPTION of the
// program (its report) ends the run there instead, with stopped=1. Prints the times, the longest wait
// for an answer before LAST_FILE was complete, and the peak working set then. Then it presses the button
// CLOSE_ID (0: none, whoever runs the probe ends the program) and waits until the program ends with 0.
int EndToEnd(const std::vector<std::wstring> &args) {
  const std::wstring &program = args[0], &caption = args[1], &lastFile = args[3];
  const long long lastFileBytes = _wtoi64(args[4].c_str());
  const double timeoutMs = 1000.0 * _wtoi(args[5].c_str());
  const DWORD pingMs = static_cast<DWORD>(std::max(1, _wtoi(args[6].c_str())));
  const int closeId = _wtoi(args[7].c_str());
  const std::wstring stopCaption = args.size() > 8 ? args[8] : L"";
  if (FileBytes(lastFile) >= 0)
    throw TFailure{lastFile + L" is there before the run"};

  TLaunched launched = Launch(program, caption);
  const HWND button = WaitForControl(launched.window, _wtoi(args[2].c_str()));
  const double pressed = NowMs() - launched.startMs;
  PostMessageW(button, BM_CLICK, 0, 0);
  double written = -1, longestWriting = 0, longestWritingAt = 0, endToEnd = 0;
  long pings = 0;
  bool stopped = false;
  for (;;) {
    const double sent = NowMs();
    if (!Ping(launched.window, static_cast<DWORD>(timeoutMs)))
      throw TFailure{L"the window answered nothing for " + std::to_wstring(timeoutMs / 1000) + L" s"};
    const double answered = NowMs();
    ++pings;
    // The first answer to a ping sent once every file was written ends the run.
    if (written >= 0) {
      endToEnd = answered - launched.startMs;
      break;
    }
    if (!stopCaption.empty() && FindShownWindow(launched.processId, stopCaption, L"")) {
      stopped = true;
      endToEnd = answered - launched.startMs;
      break;
    }
    if (answered - sent > longestWriting) {
      longestWriting = answered - sent;
      longestWritingAt = sent - launched.startMs;
    }
    if (FileBytes(lastFile) == lastFileBytes) {
      written = NowMs() - launched.startMs;
      continue;
    }
    if (WaitForSingleObject(launched.process.Get(), pingMs) == WAIT_OBJECT_0)
      throw TFailure{L"the program ended during the run"};
    if (NowMs() - launched.startMs > timeoutMs)
      throw TFailure{lastFile + L" was not complete within " + std::to_wstring(timeoutMs / 1000) + L" s"};
  }
  std::printf(
      "shown_ms=%.1f answering_ms=%.1f pressed_ms=%.1f written_ms=%.1f end_to_end_ms=%.1f "
      "longest_writing_ms=%.1f longest_writing_at_ms=%.1f pings=%ld peak_working_set=%llu stopped=%d\n",
      launched.shownMs, launched.answeringMs, pressed, written, endToEnd, longestWriting, longestWritingAt,
      pings, PeakWorkingSet(launched.process.Get()), stopped ? 1 : 0);
  std::fflush(stdout);
  if (closeId != 0)
    PostMessageW(WaitForControl(launched.window, closeId), BM_CLICK, 0, 0);
  if (WaitForSingleObject(launched.process.Get(), static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
    throw TFailure{L"the program did not end"};
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(launched.process.Get(), &exitCode) || exitCode != 0)
    throw TFailure{L"the program ended with " + std::to_wstring(exitCode)};
  return kDone;
}

// The copy of source in folder, under the same name.
std::wstring CopyTarget(const std::wstring &folder, const std::wstring &source) {
  return folder + L"\\" + source.substr(source.find_last_of(L"\\/") + 1);
}

void FlushToDisk(const std::wstring &path) {
  const TUniqueFile file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || !FlushFileBuffers(file.Get()))
    throw TFailure{L"cannot flush " + path + L": error " + std::to_wstring(GetLastError())};
}

// copy FOLDER FILE...: the system's own copy (CopyFileW, what the command interpreter's copy does) of
// each file into FOLDER, timed as a whole; then the same into FOLDER\flushed with each copy flushed to
// disk (FlushFileBuffers) before the next, which is as durable as the installer's writing.
int Copy(const std::vector<std::wstring> &args) {
  const std::vector<std::wstring> sources(args.begin() + 1, args.end());
  const auto copyAll = [&sources](const std::wstring &folder, bool flush) {
    unsigned long long bytes = 0;
    for (const std::wstring &source : sources) {
      const std::wstring target = CopyTarget(folder, source);
      if (!CopyFileW(source.c_str(), target.c_str(), FALSE))
        throw TFailure{L"cannot copy " + source + L": error " + std::to_wstring(GetLastError())};
      if (flush)
        FlushToDisk(target);
      WIN32_FILE_ATTRIBUTE_DATA data{};
      GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data);
      bytes += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    return bytes;
  };
  const std::wstring &folder = args[0];
  double start = NowMs();
  const unsigned long long bytes = copyAll(folder, false);
  const double copied = NowMs() - start;
  // The plain copies go to disk untimed, so that the flushed copy pays only for its own data.
  for (const std::wstring &source : sources)
    FlushToDisk(CopyTarget(folder, source));
  const std::wstring flushedFolder = folder + L"\\flushed";
  if (!CreateDirectoryW(flushedFolder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    throw TFailure{L"cannot create " + flushedFolder + L": error " + std::to_wstring(GetLastError())};
  start = NowMs();
  copyAll(flushedFolder, true);
  std::printf("copy_ms=%.1f flushed_copy_ms=%.1f bytes=%llu\n", copied, NowMs() - start, bytes);
  return kDone;
}

struct TVerb {
  const wchar_t *name;
  std::size_t minArgs, maxArgs;
  int (*run)(const std::vector<std::wstring> &);
};

constexpr TVerb kVerbs[] = {
    {L"start", 3, 3, Start},
    {L"end-to-end", 8, 9, EndToEnd},
    {L"copy", 2, SIZE_MAX, Copy},
};

int Usage() {
  std::fputws(
      L"usage: probe start PROGRAM CAPTION RUNS\n"
      L"       probe end-to-end PROGRAM CAPTION BUTTON_ID LAST_FILE LAST_FILE_BYTES TIMEOUT_S PING_MS "
      L"CLOSE_ID [STOP_CAPTION]\n"
      L"       probe copy FOLDER FILE...\n",
      stderr);
  return kBadUse;
}
} // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc < 2)
    return Usage();
  const std::vector<std::wstring> args(argv + 2, argv + argc);
  for (const TVerb &verb : kVerbs) {
    if (std::wstring(verb.name) != argv[1])
      continue;
    if (args.size() < verb.minArgs || args.size() > verb.maxArgs)
      return Usage();
    try {
      return verb.run(args);
    } catch (const TFailure &failure) {
      std::fwprintf(stderr, L"probe %ls: %ls\n", verb.name, failure.message.c_str());
      return kFailed;
    }
  }
  return Usage();
}
