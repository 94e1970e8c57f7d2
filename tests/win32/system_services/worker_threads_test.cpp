// Jobs on worker threads, while the waiting thread's windows keep answering.
#include <windows.h>

#include <tlhelp32.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/failure.h"
#include "platform/win32/base/win32_handles.h"
#include "platform/win32/processes/win32_worker_threads.h"
#include "platform/win32/win32_system_services.h"
#include "platform/win32/windows/win32_message_loop.h"
#include "tests/win32/system_services/test_support.h"

namespace {
constexpr DWORD kPatienceMs = 5000;

TUniqueKernelHandle NewEvent() { return TUniqueKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

std::wstring MessageOf(const std::exception_ptr &failure) {
  if (!failure)
    return L"(none)";
  try {
    std::rethrow_exception(failure);
  } catch (const EFailure &e) {
    return e.Message();
  } catch (...) {
    return L"(not an EFailure)";
  }
}

TEST(TWorkerThreadsTest, TheWindowAnswersASentMessageWhileASlowWriteRuns) {
  const HWND window =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  const TUniqueKernelHandle answered = NewEvent();
  bool sendAnswered = false;
  ULONGLONG answerMs = 0;
  // Another program asks the window something while the disk is busy.
  std::thread asker([&] {
    const ULONGLONG sent = GetTickCount64();
    DWORD_PTR result = 0;
    sendAnswered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &result) != 0;
    answerMs = GetTickCount64() - sent;
    SetEvent(answered.Get());
  });
  TScratchFolder folder;
  TWin32SystemServices system;
  const std::wstring path = folder / L"db.viv";
  // A disk that takes its time: the write is not done until the window has answered.
  const TJob slowWrite = [&] {
    const auto file = system.CreateOutputFile(path, TFileActor::Installer);
    file->Write(std::as_bytes(std::span("bytes", 5)));
    if (WaitForSingleObject(answered.Get(), 2 * kPatienceMs) != WAIT_OBJECT_0)
      throw EFailure(L"the window never answered");
    file->Flush();
    file->PutInPlace();
  };
  const auto failures = system.RunOnWorkers(std::span(&slowWrite, 1), [] { ProcessPendingMessages(); });
  asker.join();
  DestroyWindow(window);
  EXPECT_EQ(MessageOf(failures.at(0)), L"(none)");
  EXPECT_TRUE(sendAnswered);
  EXPECT_LT(answerMs, 1000u);
  EXPECT_EQ(ReadBytes(path), "bytes");
}

TEST(TWorkerThreadsTest, AQuitLeftForTheOuterLoopNeitherSpinsTheWaitNorSilencesTheWindow) {
  const HWND window =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  PostQuitMessage(3); // from outside, during the run
  const TUniqueKernelHandle answered = NewEvent();
  bool sendAnswered = false;
  std::thread asker([&] {
    Sleep(200);
    DWORD_PTR result = 0;
    sendAnswered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &result) != 0;
    SetEvent(answered.Get());
  });
  const TJob untilAnswered = [&] { WaitForSingleObject(answered.Get(), 2 * kPatienceMs); };
  int wakes = 0;
  TWin32SystemServices().RunOnWorkers(std::span(&untilAnswered, 1), [&] {
    ++wakes;
    ProcessPendingMessages();
  });
  asker.join();
  DestroyWindow(window);
  MSG quit{};
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
      << "the quit is left for the outer loop";
  EXPECT_EQ(quit.wParam, 3u);
  EXPECT_TRUE(sendAnswered);
  EXPECT_LT(wakes, 20) << "the wait woke for the same quit again and again";
}

TEST(TWorkerThreadsTest, JobsRunAtOnce) {
  // Each job waits for the other: one after the other, neither would end.
  const TUniqueKernelHandle started[2] = {NewEvent(), NewEvent()};
  auto meetTheOther = [&](int self) {
    SetEvent(started[self].Get());
    if (WaitForSingleObject(started[1 - self].Get(), kPatienceMs) != WAIT_OBJECT_0)
      throw EFailure(L"alone");
  };
  const TJob jobs[] = {[&] { meetTheOther(0); }, [&] { meetTheOther(1); }};
  const auto failures = TWin32SystemServices().RunOnWorkers(jobs, [] { ProcessPendingMessages(); });
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(MessageOf(failures[0]), L"(none)");
  EXPECT_EQ(MessageOf(failures[1]), L"(none)");
}

TEST(TWorkerThreadsTest, EachJobsFailureComesBackInItsPlace) {
  const TJob jobs[] = {[] {}, [] { throw EFailure(L"second"); }, [] {}, [] { throw EFailure(L"fourth"); }};
  const auto failures = TWin32SystemServices().RunOnWorkers(jobs, [] { ProcessPendingMessages(); });
  ASSERT_EQ(failures.size(), 4u);
  EXPECT_EQ(MessageOf(failures[0]), L"(none)");
  EXPECT_EQ(MessageOf(failures[1]), L"second");
  EXPECT_EQ(MessageOf(failures[2]), L"(none)");
  EXPECT_EQ(MessageOf(failures[3]), L"fourth");
  EXPECT_TRUE(TWin32SystemServices().RunOnWorkers({}, [] {}).empty());
}
// This process's threads.
int ThreadCount() {
  const TUniqueKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry))
    count += entry.th32OwnerProcessID == GetCurrentProcessId();
  return count;
}

// The window prepares the pool while the player reads it: the install's first job then starts no thread.
TEST(TWorkerThreadsTest, APreparedPoolRunsTheFirstJobOnAThreadItAlreadyHas) {
  const int before = ThreadCount();
  PrepareWorkerThreads();
  // Settled once the count has held for a while above where it was.
  int prepared = before;
  for (const ULONGLONG start = GetTickCount64(); GetTickCount64() - start < kPatienceMs;) {
    Sleep(100);
    const int now = ThreadCount();
    if (now == prepared && now > before)
      break;
    prepared = now;
  }
  ASSERT_GT(prepared, before) << "no thread was started";
  const TJob job = [] {};
  const auto failures =
      TWin32SystemServices().RunOnWorkers(std::span(&job, 1), [] { ProcessPendingMessages(); });
  EXPECT_EQ(MessageOf(failures[0]), L"(none)");
  EXPECT_EQ(ThreadCount(), prepared) << "the job waited for a thread of its own";
}

// The stack this thread has reserved: the whole allocation that holds its local variables.
SIZE_T ReservedStack() {
  const int local = 0;
  MEMORY_BASIC_INFORMATION region{};
  VirtualQuery(&local, &region, sizeof region);
  const void *const allocation = region.AllocationBase;
  SIZE_T reserved = 0;
  for (auto *at = static_cast<const char *>(allocation);
       VirtualQuery(at, &region, sizeof region) && region.AllocationBase == allocation;
       at += region.RegionSize)
    reserved += region.RegionSize;
  return reserved;
}

// Code that is not ours runs on the workers too: DLLs' thread-attach code, antivirus hooks,
// shell extensions. They get the stack every thread of the program gets; a reserve that is never
// touched costs no memory on Windows.
TEST(TWorkerThreadsTest, AJobHasTheProgramsDefaultStack) {
  const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(GetModuleHandleW(nullptr));
  const auto *headers =
      reinterpret_cast<const IMAGE_NT_HEADERS *>(reinterpret_cast<const char *>(dos) + dos->e_lfanew);
  SIZE_T reserved = 0;
  const TJob jobs[] = {[&] { reserved = ReservedStack(); }};
  TWin32SystemServices().RunOnWorkers(jobs, [] { ProcessPendingMessages(); });
  EXPECT_GE(reserved, headers->OptionalHeader.SizeOfStackReserve);
}
} // namespace
