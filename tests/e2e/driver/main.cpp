// A stand-in for the person at the screen: finds windows and controls of other programs,
// reads their texts, clicks, types and answers message boxes. One verb per run, or many through
// "serve"; see Usage.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/base/win32_handles.h"
#include "tests/e2e/driver/message_box.h"
#include "tests/e2e/driver/standard_streams.h"
#include "tests/e2e/driver/user_input.h"
#include "tests/e2e/driver/window_query.h"

namespace {
using TArgs = std::vector<std::wstring_view>;

constexpr int kDone = 0, kNotFound = 1, kBadUse = 2;
constexpr DWORD kDefaultTimeoutMs = 10000, kPollMs = 50;

struct TVerb {
  std::wstring_view name;
  size_t minArgs, maxArgs;
  std::wstring_view usage;
  int (*run)(const TArgs &);
};

std::wstring Hex(HWND window) {
  wchar_t text[32];
  swprintf(text, ARRAYSIZE(text), L"0x%llx",
           static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)));
  return text;
}

std::wstring Bool(BOOL value) { return value ? L"true\n" : L"false\n"; }

DWORD TimeoutArg(const TArgs &args, size_t index) {
  return index < args.size() ? wcstoul(std::wstring(args[index]).c_str(), nullptr, 10) : kDefaultTimeoutMs;
}

// Polls until found() gives a window, or the time is up.
template <typename TFind> HWND WaitFor(DWORD timeoutMs, TFind found) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (const HWND window = found())
      return window;
    if (GetTickCount64() >= end)
      return nullptr;
    Sleep(kPollMs);
  }
}

HWND VisibleTopLevel(std::wstring_view classPattern, std::wstring_view caption) {
  const auto found = FindTopLevel(classPattern, caption);
  return !found.empty() && IsWindowVisible(found.front()) ? found.front() : nullptr;
}

int NotFound(std::wstring_view what, std::wstring_view selector) {
  PrintError(L"driver: no " + std::wstring(what) + L" \"" + std::wstring(selector) + L"\"\n");
  return kNotFound;
}

// Runs use(control) on the control named by args[0] (window) and args[index] ("." when absent).
template <typename TUse> int WithControl(const TArgs &args, size_t index, TUse use) {
  const HWND window = ResolveWindow(args[0]);
  if (!window)
    return NotFound(L"window", args[0]);
  const std::wstring_view selector = index < args.size() ? args[index] : L".";
  const HWND control = ResolveControl(window, selector);
  if (!control)
    return NotFound(L"control", selector);
  return use(control);
}

std::wstring Escaped(std::wstring_view text) {
  std::wstring escaped;
  for (const wchar_t c : text)
    escaped += c == L'\r' ? L"\\r" : c == L'\n' ? L"\\n" : c == L'\t' ? L"\\t" : std::wstring(1, c);
  return escaped;
}

RECT RectInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  if (const HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow())
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&rect), 2);
  return rect;
}

std::wstring RectText(const RECT &rect) {
  return std::to_wstring(rect.left) + L" " + std::to_wstring(rect.top) + L" " +
         std::to_wstring(rect.right - rect.left) + L" " + std::to_wstring(rect.bottom - rect.top);
}

int ListWindows(const TArgs &) {
  for (HWND window : FindTopLevel(L"*", L"*")) {
    // One after the other: reading the caption waits for the window's thread, which may change the
    // rest meanwhile, and the operands of + have no order of their own.
    const std::wstring caption = Escaped(TextOf(window));
    const bool visible = IsWindowVisible(window) != FALSE;
    const bool enabled = IsWindowEnabled(window) != FALSE;
    Print(Hex(window) + L"\t" + ClassOf(window) + L"\t" + (visible ? L"visible" : L"hidden") + L"\t" +
          caption + L"\t" + (enabled ? L"enabled" : L"disabled") + L"\n");
  }
  return kDone;
}

int ListControls(const TArgs &args) {
  const HWND window = ResolveWindow(args[0]);
  if (!window)
    return NotFound(L"window", args[0]);
  for (HWND child : ChildrenOf(window))
    Print(Hex(child) + L"\tid=" + std::to_wstring(GetDlgCtrlID(child)) + L"\t" + ClassOf(child) + L"\t" +
          (IsWindowVisible(child) ? L"visible" : L"hidden") + L"\t" +
          (IsWindowEnabled(child) ? L"enabled" : L"disabled") + L"\t" + RectText(RectInParent(child)) +
          L"\t" + Escaped(TextOf(child)) + L"\n");
  return kDone;
}

int WaitWindow(const TArgs &args) {
  const HWND window = WaitFor(TimeoutArg(args, 2), [&] { return VisibleTopLevel(args[0], args[1]); });
  if (!window)
    return NotFound(L"visible window", args[1]);
  Print(Hex(window) + L"\n");
  return kDone;
}

int WaitGone(const TArgs &args) {
  const HWND stillThere = WaitFor(TimeoutArg(args, 1), [&]() -> HWND {
    const HWND window = ResolveWindow(args[0]);
    return window && IsWindowVisible(window) ? nullptr : GetDesktopWindow();
  });
  if (!stillThere) {
    PrintError(L"driver: window still shown: \"" + std::wstring(args[0]) + L"\"\n");
    return kNotFound;
  }
  return kDone;
}

int ReadText(const TArgs &args) {
  return WithControl(args, 1, [](HWND control) {
    Print(TextOf(control));
    return kDone;
  });
}

int ListItems(const TArgs &args) {
  return WithControl(args, 1, [](HWND control) {
    const auto count = SendMessageW(control, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::wstring item(SendMessageW(control, LB_GETTEXTLEN, i, 0) + 1, L'\0');
      item.resize(SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data())));
      Print(item + L"\n");
    }
    return kDone;
  });
}

int SetText(const TArgs &args) {
  return WithControl(args, 1, [&](HWND control) {
    const std::wstring text(args[2]);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                        5000, &result);
    return kDone;
  });
}

int TypeText(const TArgs &args) {
  return WithControl(args, 1, [&](HWND control) {
    Type(control, args[2]);
    return kDone;
  });
}

int Key(const TArgs &args) {
  return WithControl(args, 1, [&](HWND control) {
    if (PressKey(control, args[2]))
      return kDone;
    PrintError(L"driver: unknown key \"" + std::wstring(args[2]) + L"\"\n");
    return kBadUse;
  });
}

// Keys with pauses between them, timed here rather than across the pipe and the shell.
int KeyboardKeys(const TArgs &args) {
  if (args.size() % 2 == 0) {
    PrintError(L"driver: keyboard takes a pause in ms between each two keys\n");
    return kBadUse;
  }
  for (size_t i = 0; i < args.size(); i += 2) {
    if (i > 0)
      Sleep(TimeoutArg(args, i - 1));
    if (!PressKeyOnKeyboard(args[i])) {
      PrintError(L"driver: unknown key \"" + std::wstring(args[i]) + L"\"\n");
      return kBadUse;
    }
  }
  return kDone;
}

// Where the keyboard goes: the foreground window, its class, and its thread's active window and
// focus (live or gone), on one line.
std::wstring KeyboardState() {
  const HWND window = GetForegroundWindow();
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  GetGUIThreadInfo(window ? GetWindowThreadProcessId(window, nullptr) : 0, &thread);
  return Hex(window) + L"\t" + (window ? ClassOf(window) : L"") + L"\t" + Hex(thread.hwndActive) + L"\t" +
         Hex(thread.hwndFocus) + L"\t" + (IsWindow(thread.hwndFocus) ? L"live" : L"gone") + L"\n";
}

int Foreground(const TArgs &) {
  Print(KeyboardState());
  return kDone;
}

// The keyboard's way from the moment a window goes: the samples are taken in this process and
// printed only at the end, so that neither a Wine start nor the pipe delays one.
int KeyboardAfterGone(const TArgs &args) {
  constexpr DWORD kGonePollMs = 2;
  const DWORD forMs = args.size() > 2 ? TimeoutArg(args, 2) : 1000;
  const DWORD everyMs = std::max<DWORD>(args.size() > 3 ? TimeoutArg(args, 3) : 50, 1);
  const ULONGLONG waitEnd = GetTickCount64() + TimeoutArg(args, 1);
  for (;;) {
    const HWND window = ResolveWindow(args[0]);
    if (!window || !IsWindowVisible(window))
      break;
    if (GetTickCount64() >= waitEnd) {
      PrintError(L"driver: window still shown: \"" + std::wstring(args[0]) + L"\"\n");
      return kNotFound;
    }
    Sleep(kGonePollMs);
  }
  const ULONGLONG gone = GetTickCount64();
  std::wstring timeline;
  for (DWORD due = 0; due <= forMs; due += everyMs) {
    const ULONGLONG now = GetTickCount64();
    if (now < gone + due)
      Sleep(static_cast<DWORD>(gone + due - now));
    const std::wstring state = KeyboardState();
    timeline += std::to_wstring(GetTickCount64() - gone) + L"\t" + state;
  }
  Print(timeline);
  return kDone;
}

int ClickControl(const TArgs &args) {
  return WithControl(args, 1, [&](HWND control) {
    if (args.size() == 4)
      Click(control, _wtoi(std::wstring(args[2]).c_str()), _wtoi(std::wstring(args[3]).c_str()));
    else
      Click(control);
    return kDone;
  });
}

int ClickWithTheMouse(const TArgs &args) {
  return WithControl(args, 1, [](HWND control) { return ClickWithMouse(control) ? kDone : kNotFound; });
}

int AskToClose(const TArgs &args) {
  return WithControl(args, 1, [](HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return kDone;
  });
}

int IsEnabled(const TArgs &args) {
  return WithControl(args, 1, [](HWND control) {
    Print(Bool(IsWindowEnabled(control)));
    return kDone;
  });
}

int IsVisible(const TArgs &args) {
  return WithControl(args, 1, [](HWND control) {
    Print(Bool(IsWindowVisible(control)));
    return kDone;
  });
}

int ClientSize(const TArgs &args) {
  return WithControl(args, 1, [](HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    Print(std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom) + L"\n");
    return kDone;
  });
}

int Rect(const TArgs &args) {
  return WithControl(args, 1, [](HWND control) {
    Print(RectText(RectInParent(control)) + L"\n");
    return kDone;
  });
}

int Style(const TArgs &args) {
  return WithControl(args, 1, [](HWND control) {
    wchar_t text[64];
    swprintf(text, ARRAYSIZE(text), L"0x%08lx 0x%08lx\n",
             static_cast<unsigned long>(GetWindowLongW(control, GWL_STYLE)),
             static_cast<unsigned long>(GetWindowLongW(control, GWL_EXSTYLE)));
    Print(text);
    return kDone;
  });
}

int Move(const TArgs &args) {
  const HWND window = ResolveWindow(args[0]);
  if (!window)
    return NotFound(L"window", args[0]);
  if (args.size() == 4) {
    PrintError(L"driver: move takes a width and a height, or neither\n");
    return kBadUse;
  }
  int numbers[4] = {};
  for (size_t i = 1; i < args.size(); ++i)
    numbers[i - 1] = _wtoi(std::wstring(args[i]).c_str());
  const UINT keepSize = args.size() == 3 ? SWP_NOSIZE : 0;
  return SetWindowPos(window, nullptr, numbers[0], numbers[1], numbers[2], numbers[3],
                      keepSize | SWP_NOZORDER | SWP_NOACTIVATE)
             ? kDone
             : kNotFound;
}

int AnswerMessageBox(const TArgs &args) {
  const HWND dialog = WaitFor(TimeoutArg(args, 2), [&] { return VisibleTopLevel(L"#32770", args[0]); });
  if (!dialog)
    return NotFound(L"message box", args[0]);
  const TMessageBoxView view = ReadMessageBox(dialog);
  std::wstring buttons;
  for (const auto &button : view.buttons)
    buttons += (buttons.empty() ? L"" : L",") + button;
  Print(L"caption=" + view.caption + L"\nicon=" + view.icon + L"\nbuttons=" + buttons + L"\ntext=" +
        view.text);
  if (args.size() < 2 || args[1].empty())
    return kDone;
  if (!PressDialogButton(dialog, args[1]))
    return NotFound(L"button", args[1]);
  if (WaitFor(TimeoutArg(args, 2), [&] { return IsWindow(dialog) ? nullptr : dialog; }))
    return kDone;
  PrintError(L"driver: the box stayed after pressing " + std::wstring(args[1]) + L"\n");
  return kNotFound;
}

// Holds the file open for reading, others allowed to read it only, as the game holds its files while it
// runs, until the driver ends; the system closes the handle then.
int HoldFile(const TArgs &args) {
  const std::wstring path(args[0]);
  if (CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                  nullptr) != INVALID_HANDLE_VALUE)
    return kDone;
  return NotFound(L"file", args[0]);
}

constexpr std::array kVerbs = {
    TVerb{L"hold-file", 1, 1, L"<path>: holds the file open, sharing only reading, until the driver ends",
          HoldFile},
    TVerb{L"windows", 0, 0, L"lists the top-level windows: handle, class, shown, caption, enabled",
          ListWindows},
    TVerb{L"wait-window", 2, 3, L"<class|*> <caption> [ms]: waits for a shown window; prints its handle",
          WaitWindow},
    TVerb{L"wait-gone", 1, 2, L"<window> [ms]: waits until the window is hidden or destroyed", WaitGone},
    TVerb{L"controls", 1, 1, L"<window>: lists the controls: handle, id, class, shown, enabled, rect, text",
          ListControls},
    TVerb{L"text", 1, 2, L"<window> [control]: prints the text, unchanged", ReadText},
    TVerb{L"items", 2, 2, L"<window> <control>: prints a list box's items, one a line", ListItems},
    TVerb{L"set-text", 3, 3, L"<window> <control> <text>: replaces the text", SetText},
    TVerb{L"type", 3, 3, L"<window> <control> <text>: types the text", TypeText},
    TVerb{L"key", 3, 3, L"<window> <control> <enter|escape|space|tab|backspace|char>: presses a key", Key},
    TVerb{L"keyboard", 1, 9,
          L"<enter|escape|space|tab|backspace> [ms key]...: presses the key on the keyboard, for the focused "
          L"window; then each further key ms after the one before",
          KeyboardKeys},
    TVerb{L"foreground", 0, 0,
          L"prints the foreground window, its class, and its thread's active window and focus (live or gone)",
          Foreground},
    TVerb{L"keyboard-after-gone", 1, 4,
          L"<window> [wait ms] [for ms] [every ms]: waits until the window is hidden or destroyed, then "
          L"samples as foreground does at once and every N ms (50) for M ms (1000); prints one line a "
          L"sample, led by the ms since the window went",
          KeyboardAfterGone},
    TVerb{L"click", 2, 4, L"<window> <control> [x y]: clicks (buttons: BM_CLICK; else the mouse)",
          ClickControl},
    TVerb{L"mouse-click", 2, 2,
          L"<window> <control>: moves the mouse itself to the control's centre and clicks there",
          ClickWithTheMouse},
    TVerb{L"close", 1, 1, L"<window>: asks the window to close", AskToClose},
    TVerb{L"is-enabled", 1, 2, L"<window> [control]: prints true or false", IsEnabled},
    TVerb{L"is-visible", 1, 2, L"<window> [control]: prints true or false", IsVisible},
    TVerb{L"client-size", 1, 2, L"<window> [control]: prints WIDTHxHEIGHT", ClientSize},
    TVerb{
        L"rect", 1, 2,
        L"<window> [control]: prints LEFT TOP WIDTH HEIGHT (screen; a control's in its parent's client area)",
        Rect},
    TVerb{L"style", 1, 2, L"<window> [control]: prints the window style and extended style, in hex", Style},
    TVerb{L"move", 3, 5, L"<window> <left> <top> [<width> <height>]: moves (and sizes) the window", Move},
    TVerb{L"message-box", 1, 3,
          L"<caption> [button] [ms]: waits for the box, prints caption=, icon=, buttons=, text= (last, "
          L"unchanged), then presses the button and waits until the box is gone",
          AnswerMessageBox},
};

int Usage() {
  std::wstring usage = L"usage: driver <verb> <arguments>, or driver serve\n"
                       L"  <window>: a handle (0x...) or a caption pattern ('*' and '?' wildcards)\n"
                       L"  [control]: '.' (the window), id=N, class=PATTERN[:N] or [text=]PATTERN\n";
  for (const auto &verb : kVerbs)
    usage += L"  " + std::wstring(verb.name) + L" " + std::wstring(verb.usage) + L"\n";
  usage += L"  serve: runs the verbs of standard input, one a line, its arguments separated by tabs; after\n"
           L"         each verb's output comes the character 0x1E and the verb's exit code on its own line\n"
           L"  serve <pipe>: the same over a named pipe, which the driver opens\n";
  PrintError(usage);
  return kBadUse;
}

int Run(const std::vector<std::wstring> &words) {
  if (words.empty())
    return Usage();
  const TArgs args(words.begin() + 1, words.end());
  for (const auto &verb : kVerbs)
    if (verb.name == words.front())
      return args.size() < verb.minArgs || args.size() > verb.maxArgs ? Usage() : verb.run(args);
  return Usage();
}

// A test runs many verbs against one program; one driver process saves a Wine start for each.
int Serve() {
  std::wstring line;
  while (ReadLine(line)) {
    std::vector<std::wstring> words;
    for (size_t start = 0;;) {
      const size_t tab = line.find(L'\t', start);
      words.push_back(line.substr(start, tab - start));
      if (tab == std::wstring::npos)
        break;
      start = tab + 1;
    }
    const int code = Run(words);
    Print(L"\x1e" + std::to_wstring(code) + L"\n");
  }
  return kDone;
}

// An elevated driver started through the prompt inherits no pipes: it serves over the named pipe that
// the program which asked for it made.
int ServeOverPipe(const wchar_t *pipeName) {
  const TUniqueFile pipe(
      CreateFileW(pipeName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!pipe) {
    PrintError(L"driver: the pipe " + std::wstring(pipeName) + L" does not open\n");
    return kNotFound;
  }
  SetStdHandle(STD_INPUT_HANDLE, pipe.Get());
  SetStdHandle(STD_OUTPUT_HANDLE, pipe.Get());
  return Serve();
}
} // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc == 2 && std::wstring_view(argv[1]) == L"serve")
    return Serve();
  if (argc == 3 && std::wstring_view(argv[1]) == L"serve")
    return ServeOverPipe(argv[2]);
  return Run(std::vector<std::wstring>(argv + 1, argv + argc));
}
