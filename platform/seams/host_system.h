#pragma once

// The system the program runs on, told once at start and passed on, never asked again.
//
// On Windows an administrator's password may have been typed over a standard user's shoulder: the
// program then runs elevated beside a desktop user whose programs must not steer it, so what it does
// in folders that user can change, it does with that user's rights.
//
// Under Wine (Linux, macOS through CrossOver, handheld PCs) one Unix user owns the whole prefix, and
// every process in it has the same rights on every file: there is no elevation boundary to protect,
// and no shell window or restricted token to act for the desktop user with. The program then acts
// with its own rights everywhere.
enum class THostSystem {
  kWindows,
  kWine,
};

// On Windows, this program's own token, which decides what runs with an administrator's rights: the
// program runs as whoever started it, and only the part that needs those rights runs elevated.
enum class TOwnToken {
  kLimited,                 // a standard user's, or an administrator's filtered one: the player's own
  kElevatedWithLinkedToken, // "Run as administrator", or an elevated launcher: above the player's own
  kFullWithoutLinkedToken,  // UAC off, or the built-in Administrator: the player's own, unfiltered
  kSystem,                  // a service's: no player at all
};
