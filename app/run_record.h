#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "install/command_line.h"
#include "install/run_log.h"
#include "install/run_log_file.h"
#include "platform/seams/host_system.h"
#include "platform/seams/system_services.h"

// What the program tells whoever started it: the log, written line by line as the run goes when the
// command line asks for it, and the exit code.
class TRunRecord {
public:
  // Starts the log with the program, the system and the command line. Made before anything changes
  // the current folder: a relative /LOG= names a file in the folder the installer was started in.
  TRunRecord(const TCommandLine &line, std::wstring_view arguments, THostSystem host,
             TSystemServices &system);
  ~TRunRecord();

  TRunLog &Log() { return log_; }

  // The game folder that a run is about to install into, or that the window starts with: a log's
  // file chosen on the line that the run installs or checks goes to the default place instead.
  void AimAt(const std::wstring &gameFolder) noexcept;

  // Logs the exit code, with why for any but 0, and closes the log; returns the exit code. Never
  // throws.
  int Finish(int exitCode) noexcept;

private:
  const TCommandLine &line_;
  THostSystem host_;
  TSystemServices &system_;
  TLogTarget logTarget_;
  std::unique_ptr<TLogWriter> writer_;
  TRunLog log_;
};
