#pragma once

// How a silent run ended, as its exit code tells a launcher. The codes follow Inno Setup's meanings
// where they fit; an interactive run keeps exiting with 0.
enum class TRunOutcome {
  kInstalled,     // every file in place and the script started
  kNothingDone,   // no folder, a warning's case, no nhl2009.exe, or a line that cannot be followed
  kFailed,        // failed during the install: the log names the files already replaced
  kEnded,         // ended by the user or by log-off
  kNoDesktopUser, // Windows has no user at the desktop to install for
};

// The process's exit code for the outcome: 0, 2, 4, 5 and, of its own, 10.
int ExitCodeOf(TRunOutcome outcome);
