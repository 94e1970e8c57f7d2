#pragma once

#include <windows.h>

#include <objbase.h>

#include <cstdint>
#include <utility>

#include "platform/win32/base/win32_late_bound.h"

// Sole owner of one Win32 handle; Close is the handle kind's release call. InvalidValue is the
// kind's "no handle" value as a number: a pointer such as INVALID_HANDLE_VALUE cannot be a
// template argument.
template <typename THandle, auto Close, std::intptr_t InvalidValue = 0> class TUniqueHandle {
  static THandle Invalid() { return reinterpret_cast<THandle>(InvalidValue); }

public:
  TUniqueHandle() = default;
  explicit TUniqueHandle(THandle handle) : handle_(handle) {}
  TUniqueHandle(TUniqueHandle &&other) noexcept : handle_(std::exchange(other.handle_, Invalid())) {}
  TUniqueHandle &operator=(TUniqueHandle &&other) noexcept {
    if (this != &other)
      Reset(std::exchange(other.handle_, Invalid()));
    return *this;
  }
  TUniqueHandle(const TUniqueHandle &) = delete;
  TUniqueHandle &operator=(const TUniqueHandle &) = delete;
  ~TUniqueHandle() { Reset(); }

  THandle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Invalid(); }
  THandle Release() { return std::exchange(handle_, Invalid()); }
  void Reset(THandle handle = Invalid()) {
    if (handle_ != Invalid())
      Close(handle_);
    handle_ = handle;
  }

private:
  THandle handle_ = Invalid();
};

namespace handle_detail {
inline void CloseKey(HKEY key) { RegCloseKey(key); }
// Files, events, processes: any handle that CloseHandle releases.
inline void CloseKernelHandle(HANDLE handle) { CloseHandle(handle); }
// FreeModule is a macro of windows.h.
inline void UnloadModule(HMODULE module) { FreeLibrary(module); }
inline void DeleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void DeleteMemoryDc(HDC dc) { DeleteDC(dc); }
inline void DestroyIconHandle(HICON icon) { DestroyIcon(icon); }
inline void RemoveHook(HHOOK hook) { UnhookWindowsHookEx(hook); }
template <typename T> void FreeTaskMemory(T *memory) { late::CoTaskMemFree(memory); }
template <typename T> void FreeLocalMemory(T *memory) { LocalFree(memory); }
inline void UnmapView(void *view) { UnmapViewOfFile(view); }
} // namespace handle_detail

using TUniqueKey = TUniqueHandle<HKEY, handle_detail::CloseKey>;
// CreateFileW reports failure as INVALID_HANDLE_VALUE (-1), not null.
using TUniqueFile = TUniqueHandle<HANDLE, handle_detail::CloseKernelHandle, -1>;
// Events, processes and the other kernel objects whose failure value is null.
using TUniqueKernelHandle = TUniqueHandle<HANDLE, handle_detail::CloseKernelHandle>;
using TUniqueModule = TUniqueHandle<HMODULE, handle_detail::UnloadModule>;
using TUniqueGdiObject = TUniqueHandle<HGDIOBJ, handle_detail::DeleteGdiObject>;
using TUniqueMemoryDc = TUniqueHandle<HDC, handle_detail::DeleteMemoryDc>;
using TUniqueIcon = TUniqueHandle<HICON, handle_detail::DestroyIconHandle>;
using TUniqueHook = TUniqueHandle<HHOOK, handle_detail::RemoveHook>;
// Memory that COM or the shell hands over (a path string, an item id list).
template <typename T> using TUniqueTaskMemory = TUniqueHandle<T *, handle_detail::FreeTaskMemory<T>>;
// Memory that the security functions hand over (a descriptor, a SID string).
template <typename T> using TUniqueLocalMemory = TUniqueHandle<T *, handle_detail::FreeLocalMemory<T>>;
// A view of a file mapping.
using TUniqueView = TUniqueHandle<void *, handle_detail::UnmapView>;

// Releases a COM interface pointer.
template <typename TInterface> class TComPtr {
public:
  TComPtr() = default;
  TComPtr(TComPtr &&other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  TComPtr &operator=(TComPtr &&other) noexcept {
    if (this != &other) {
      Reset();
      ptr_ = std::exchange(other.ptr_, nullptr);
    }
    return *this;
  }
  TComPtr(const TComPtr &) = delete;
  TComPtr &operator=(const TComPtr &) = delete;
  ~TComPtr() { Reset(); }

  TInterface *Get() const { return ptr_; }
  TInterface *operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // For functions that return a new reference through an out parameter.
  TInterface **Put() {
    Reset();
    return &ptr_;
  }
  void Reset() {
    if (ptr_)
      std::exchange(ptr_, nullptr)->Release();
  }

private:
  TInterface *ptr_ = nullptr;
};
