#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

// What a message box or task dialog shows.
struct TMessageBoxView {
  std::wstring caption;
  std::wstring icon;                 // see IconKindOf
  std::vector<std::wstring> buttons; // captions without '&' marks
  std::wstring text;
};

TMessageBoxView ReadMessageBox(HWND dialog);

// Presses the button of that caption ("OK", "Abort"...). Message boxes, and task dialogs under
// Wine, have button children; a task dialog on Windows has none and takes TDM_CLICK_BUTTON.
bool PressDialogButton(HWND dialog, std::wstring_view name);
