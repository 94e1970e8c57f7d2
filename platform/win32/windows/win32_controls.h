#pragma once

#include <windows.h>

#include "platform/seams/window_services.h"

// The text of an edit control, for the program's logic.
class TWin32TextField final : public TTextField {
public:
  explicit TWin32TextField(HWND edit) : edit_(edit) {}
  std::wstring Text() const override;
  void SetText(const std::wstring &text) override;

private:
  HWND edit_;
};

// The items of a list box, for the program's logic.
class TWin32ListItems final : public TItemList {
public:
  explicit TWin32ListItems(HWND listBox) : listBox_(listBox) {}
  int Count() const override;
  std::wstring Item(int index) const override;

private:
  HWND listBox_;
};
