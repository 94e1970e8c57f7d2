#pragma once

// A Windows desktop has its shell, and on Windows the installer takes the desktop user's identity
// from the process that owns the shell window. Wine keeps no shell window, and a player's Wine has
// none: only a test of the Windows path asks for this. The driver, a program of the same user, then
// makes a window of its own the shell window for as long as it runs, on a thread that answers its
// messages. Nothing happens when the desktop has a shell already. Returns once the shell window is
// set: false when it could not be.
bool StandInForTheShell();
