#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the run shows itself.
enum class TWindowMode {
  kInteractive, // the main window, for a player
  kSilent,      // /SILENT: the main window shows, nothing in it can be clicked, the run starts at once
  kVerySilent,  // /S or /VERYSILENT: no window at all
};

// What a command line asks for. It comes from whoever started the installer: a game folder given
// must hold nhl2009.exe, or the run stops before anything is written.
struct TCommandLine {
  TWindowMode mode = TWindowMode::kInteractive;
  std::optional<std::wstring> gameFolder; // /D=<folder> or /DIR="<folder>"
  bool log = false;                       // /LOG or /LOG="<file>"
  std::wstring logFile;                   // "": the default name in the desktop user's temporary folder
  bool showSwitches = false;              // /?
  std::wstring error;                     // why the line cannot be followed; "" when it can
};

// The switches and what each does, for the /? box and a line that cannot be followed.
extern const std::wstring_view kSwitchesText;

// The arguments after the program's own name on a full command line (GetCommandLineW's): that name
// ends at its closing quote when it starts with one, else at the first space or tab.
std::wstring_view ArgumentsAfterProgram(std::wstring_view commandLine);

// Reads the arguments. Switches are told apart without regard to case. Quotes group what is
// within them, spaces included, and are dropped; a backslash is only a backslash, so /DIR="C:\Games\"
// means what it says. /D=, as in NSIS, must be last: it takes the rest of the line as the folder,
// unquoted, spaces included.
TCommandLine ParseCommandLine(std::wstring_view arguments);
