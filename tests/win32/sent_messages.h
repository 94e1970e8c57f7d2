#pragma once

#include <windows.h>

#include <functional>
#include <utility>

// Shows every message sent to a window of this thread (a WH_CALLWNDPROC hook) to the watcher,
// while it lives. One at a time.
class TSentMessageWatch {
public:
  explicit TSentMessageWatch(std::function<void(const CWPSTRUCT &)> watcher) : watcher_(std::move(watcher)) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
  }
  TSentMessageWatch(const TSentMessageWatch &) = delete;
  TSentMessageWatch &operator=(const TSentMessageWatch &) = delete;
  ~TSentMessageWatch() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }

private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && current_)
      current_->watcher_(*reinterpret_cast<const CWPSTRUCT *>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline TSentMessageWatch *current_ = nullptr;
  std::function<void(const CWPSTRUCT &)> watcher_;
  HHOOK hook_ = nullptr;
};

// How many times the window is sent the message while the action runs.
template <typename TAction> int CountSent(HWND window, UINT message, TAction action) {
  int count = 0;
  const TSentMessageWatch watch(
      [&](const CWPSTRUCT &sent) { count += sent.hwnd == window && sent.message == message; });
  action();
  return count;
}
