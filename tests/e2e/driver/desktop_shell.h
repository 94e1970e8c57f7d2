#pragma once

// A Windows desktop has its shell, and the installer takes the desktop user's identity from the
// process that owns the shell window. Wine keeps no shell window: the driver, a program of the
// same user, makes a window of its own the shell window for as long as it runs, on a thread that
// answers its messages. Nothing happens when the desktop has a shell already. Returns once the
// shell window is set (or could not be).
void StandInForTheShell();
