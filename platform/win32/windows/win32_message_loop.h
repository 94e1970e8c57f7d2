#pragma once

#include <windows.h>

#include <functional>

// Hands a message to its window, with the keyboard handling of a dialog box in its top-level
// window: Tab and Shift+Tab move the focus, Enter presses the default button, Escape is
// IDCANCEL, Alt+letter presses the control with that mnemonic. A held Enter presses once: its
// repeats go to a control that takes Enter itself (a multi-line text), and nowhere else.
void DispatchWithDialogKeys(MSG &message);

// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop();

// Handles every pending message, then returns without waiting. A WM_QUIT met on the way is
// left for the outer loop.
void ProcessPendingMessages();

// Waits until the object is signalled. Whenever input for this thread's windows arrives, sent
// messages included, calls onInput, which should handle it: the windows keep answering however
// long the wait.
void WaitAnsweringInput(HANDLE object, const std::function<void()> &onInput);
