#pragma once

#include <optional>
#include <string>

// An opaque native window handle (an HWND on Windows).
using TWindowHandle = void *;

// A control holding one line of text, such as a single-line text field.
class TTextField {
public:
  virtual ~TTextField() = default;
  virtual std::wstring Text() const = 0;
  virtual void SetText(const std::wstring &text) = 0;
};

// The items of a list control.
class TItemList {
public:
  virtual ~TItemList() = default;
  virtual int Count() const = 0;
  virtual std::wstring Item(int index) const = 0;
};

// What the program's logic needs from the windowing toolkit.
class TWindowServices {
public:
  virtual ~TWindowServices() = default;

  // A modal message box with a warning icon and a single OK button, owned by owner: it stays
  // above the owner, which takes no input until the box is dismissed.
  virtual void MessageDlg(TWindowHandle owner, const std::wstring &caption, const std::wstring &text) = 0;

  // Handles every pending window message, then returns without waiting.
  virtual void ProcessMessages() = 0;

  // The folder picker, owned by owner: the full path of the folder the user confirmed, or
  // nothing on cancel.
  virtual std::optional<std::wstring> SelectDirectory(TWindowHandle owner) = 0;
};
