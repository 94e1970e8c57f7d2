#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "install/command_line.h"
#include "install/run_log.h"
#include "platform/seams/system_services.h"

// The name of the log's file in the temporary folder, numbered as Inno Setup numbers its own:
// "InstallZarnik 2026-12-16 #001.log", the first number from 1 to 999 whose file is not there yet.
std::wstring DefaultLogName(const TLocalTime &now, int number);

// Where a command line asks for its log.
struct TLogTarget {
  std::wstring file;    // full; "" for the default name in the temporary folder
  std::wstring refused; // a file the line named that the log is not written to, or ""
};

// The log's target for line. A relative /LOG= is made full against the current folder, so this is
// asked at start, before the run changes it. Nothing of a line that cannot be followed is followed:
// its log goes under the default name, and the file it named is refused.
TLogTarget LogTargetOf(const TCommandLine &line, TSystemServices &system);

// What a run installs or checks, where no log may go: the trees of the game folder and of
// Documents\NHL09, and the files that the run writes or reads there (the package's destinations, the
// game's nhl2009.exe), also by any other path that leads to them.
struct TLogPlaces {
  std::vector<std::wstring> trees;
  std::vector<std::wstring> files;
};

// The places of a run into gameFolder of the catalogue's files; documentsFolder ends in "\" (or is "").
TLogPlaces PlacesOfRun(const std::wstring &gameFolder, const std::wstring &documentsFolder,
                       std::span<const std::wstring_view> catalogue);

// The log's file, written line by line as the run goes, with this program's rights (those of whoever
// started it), so that a run killed at any moment leaves its log up to then. The default place is a
// new file under the default name in this program's user's temporary folder, opened at once. A file
// the line chose ("makes or overwrites the file named", as Inno Setup's /LOG=) waits, its lines held,
// until the run's places are known: the chosen file is never one the run installs or checks. A log
// that cannot be written is left out: it never fails the install.
class TLogWriter {
public:
  TLogWriter(TLogTarget target, TSystemServices &system);
  TLogWriter(const TLogWriter &) = delete;
  TLogWriter &operator=(const TLogWriter &) = delete;

  // A line, written at once where the log is open, held while the chosen file waits.
  void Add(const std::wstring &line) noexcept;

  // The places of a run about to start (or of the folder the window starts with). The chosen file,
  // waiting or open, that lies in one of them, or is one of their files by another path, is refused:
  // the log goes on in the default place, from its first line, naming the refused file. Otherwise a
  // waiting file is opened and gets the lines so far.
  void Avoid(const TLogPlaces &places) noexcept;

  // The log's end: a chosen file still waiting is written, where no place it must avoid was known.
  void Close() noexcept;

private:
  bool MustAvoid(const std::wstring &path);
  void OpenDefault() noexcept;
  void OpenChosen() noexcept;
  void Write(const std::wstring &line) noexcept;
  void WriteSoFar() noexcept;

  TSystemServices &system_;
  std::wstring chosen_;  // the file the line chose, or "": the default place from the start
  bool waiting_ = false; // the chosen file waits for the run's places
  TLogPlaces avoided_;   // every place told so far
  std::vector<std::wstring> lines_;
  std::unique_ptr<TAppendFile> file_;
};
