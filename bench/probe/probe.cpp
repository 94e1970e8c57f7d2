// bench/run.sh's measuring arm, run under Wine beside the program it measures. One verb per run;
// results are printed as name=value words, one line per measurement.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "process_windows.h"
#include "win32_handles.h"

namespace {
constexpr int kDone = 0, kFailed = 1, kBadUse = 2;
// Looking for the box walks every window, which costs the installer's wineserver time: not often.
// The box's time is then late by up to this much; the files' time by up to kFilePollMs.
constexpr double kBoxCheckMs = 20;
constexpr DWORD kFilePollMs = 1;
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

// start PROGRAM CAPTION RUNS: from CreateProcess until the window shows, and until it answers a
// message (its message loop runs); then the peak working set so far. The window is then closed.
int Start(const std::vector<std::wstring> &args) {
  const std::wstring &program = args[0], &caption = args[1];
  const int runs = std::max(1, _wtoi(args[2].c_str()));
  for (int run = 0; run < runs; ++run) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::wstring commandLine = L"\"" + program + L"\"";
    const double start = NowMs();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
      throw TFailure{L"cannot start " + program + L": error " + std::to_wstring(GetLastError())};
    const TUniqueKernelHandle process(started.hProcess), thread(started.hThread);
    const HWND window = WaitForWindow(process.Get(), started.dwProcessId, caption, L"", kStartTimeoutMs);
    const double shown = NowMs() - start;
    if (!Ping(window, kStartTimeoutMs))
      throw TFailure{L"the window did not answer"};
    const double answering = NowMs() - start;
    const unsigned long long peak = PeakWorkingSet(process.Get());
    EndProgram(process.Get(), window);
    std::printf("shown_ms=%.1f answering_ms=%.1f peak_working_set=%llu\n", shown, answering, peak);
    std::fflush(stdout);
  }
  return kDone;
}

// install CAPTION OK_ID BOX_CAPTION LAST_FILE TIMEOUT_S PING_MS: presses the button OK_ID of the shown
// window CAPTION and waits until a box BOX_CAPTION of its process shows, pinging the window every
// PING_MS (0: no pings, so that they cost the run nothing). Prints when LAST_FILE appeared and when the
// box showed; with pings, the longest wait for an answer until LAST_FILE appeared (and when it began)
// and until the box; then the process's peak working set.
int Install(const std::vector<std::wstring> &args) {
  const std::wstring &caption = args[0], &boxCaption = args[2], &lastFile = args[3];
  const double timeoutMs = 1000.0 * _wtoi(args[4].c_str());
  const DWORD pingMs = static_cast<DWORD>(_wtoi(args[5].c_str()));
  const HWND window = FindShownWindow(0, caption);
  if (!window)
    throw TFailure{L"no window \"" + caption + L"\""};
  const HWND button = FindControl(window, _wtoi(args[1].c_str()));
  if (!button)
    throw TFailure{L"no control " + args[1] + L" in \"" + caption + L"\""};
  if (GetFileAttributesW(lastFile.c_str()) != INVALID_FILE_ATTRIBUTES)
    throw TFailure{lastFile + L" is there before the run"};
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  const TUniqueKernelHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, processId));
  if (!process)
    throw TFailure{L"cannot open the window's process: error " + std::to_wstring(GetLastError())};

  const double start = NowMs();
  PostMessageW(button, BM_CLICK, 0, 0);
  double written = -1, longestWriting = 0, longestWritingAt = 0, longest = 0, boxChecked = start;
  long pings = 0;
  for (;;) {
    if (pingMs > 0) {
      const double sent = NowMs();
      if (!Ping(window, static_cast<DWORD>(timeoutMs)))
        throw TFailure{L"the window answered nothing for " + std::to_wstring(timeoutMs / 1000) + L" s"};
      const double waited = NowMs() - sent;
      longest = std::max(longest, waited);
      if (written < 0 && waited > longestWriting) {
        longestWriting = waited;
        longestWritingAt = sent - start;
      }
      ++pings;
    }
    const double now = NowMs();
    if (written < 0 && GetFileAttributesW(lastFile.c_str()) != INVALID_FILE_ATTRIBUTES)
      written = now - start;
    if (now - boxChecked >= kBoxCheckMs) {
      boxChecked = now;
      if (FindShownWindow(processId, boxCaption, L"#32770"))
        break;
    }
    if (WaitForSingleObject(process.Get(), pingMs > 0 ? pingMs : kFilePollMs) == WAIT_OBJECT_0)
      throw TFailure{L"the program ended during the run"};
    if (NowMs() - start > timeoutMs)
      throw TFailure{L"no box \"" + boxCaption + L"\" within " + std::to_wstring(timeoutMs / 1000) + L" s"};
  }
  const double box = NowMs() - start;
  if (written < 0)
    throw TFailure{lastFile + L" was not written before the box showed"};
  std::printf("written_ms=%.1f box_ms=%.1f ", written, box);
  if (pingMs > 0)
    std::printf("longest_writing_ms=%.1f longest_writing_at_ms=%.1f longest_unanswered_ms=%.1f pings=%ld ",
                longestWriting, longestWritingAt, longest, pings);
  std::printf("peak_working_set=%llu\n", PeakWorkingSet(process.Get()));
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
    {L"install", 6, 6, Install},
    {L"copy", 2, SIZE_MAX, Copy},
};

int Usage() {
  std::fputws(L"usage: probe start PROGRAM CAPTION RUNS\n"
              L"       probe install CAPTION OK_ID BOX_CAPTION LAST_FILE TIMEOUT_S PING_MS\n"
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
