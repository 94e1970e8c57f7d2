#pragma once

#include "app/run_record.h"
#include "install/command_line.h"

// What a player's start gives the main window: no switches, so no log is written and the exit code
// is 0.
struct TPlayersRecord {
  explicit TPlayersRecord(TSystemServices &system) : record(line, L"", THostSystem::kWindows, system) {}
  TCommandLine line;
  TRunRecord record;
};
