#include "install/run_log_file.h"

#include <cstddef>

#include "install/payload_catalogue.h"
#include "platform/base/decimal_text.h"
#include "platform/base/path_text.h"

namespace {
std::span<const std::byte> BytesOf(const std::string &text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

// Paths as Windows compares them for these checks: ASCII letters without regard to case, either
// separator, a doubled separator as one (but for a network path's two at its start). Other ways to one file
// (short names, links, streams) are caught by its identity.
std::wstring Folded(std::wstring_view path) {
  std::wstring folded;
  for (wchar_t c : path) {
    c = AsciiUpper(c);
    if (c == L'/')
      c = L'\\';
    if (c == L'\\' && folded.size() > 1 && folded.back() == L'\\')
      continue;
    folded += c;
  }
  return folded;
}

constexpr int kMostDefaultNames = 999;
} // namespace

std::wstring DefaultLogName(const TLocalTime &now, int number) {
  std::wstring digits = DecimalText(number);
  while (digits.size() < 3)
    digits.insert(0, 1, L'0');
  return L"InstallZarnik " + TimeText(now).substr(0, 10) + L" #" + digits + L".log";
}

TLogTarget LogTargetOf(const TCommandLine &line, TSystemServices &system) {
  const std::wstring file = line.logFile.empty() ? L"" : system.FullPath(line.logFile);
  if (!line.error.empty())
    return {L"", file};
  return {file, L""};
}

TLogPlaces PlacesOfRun(const std::wstring &gameFolder, const std::wstring &documentsFolder,
                       std::span<const std::wstring_view> catalogue) {
  TLogPlaces places;
  if (!gameFolder.empty()) {
    places.trees.push_back(gameFolder);
    places.files.push_back(WithBackslash(gameFolder) + L"nhl2009.exe");
  }
  if (!documentsFolder.empty())
    places.trees.push_back(documentsFolder + L"NHL09");
  for (const std::wstring_view name : catalogue) {
    const TPayloadEntry entry = PayloadEntryFor(std::wstring(name));
    if (entry.kind == TTargetKind::tkUserGameData ? !documentsFolder.empty() : !gameFolder.empty())
      places.files.push_back(ResolveTarget(entry.fileName, gameFolder, documentsFolder));
  }
  return places;
}

TLogWriter::TLogWriter(TLogTarget target, TSystemServices &system)
    : system_(system), chosen_(std::move(target.file)), waiting_(!chosen_.empty()) {
  if (!waiting_)
    OpenDefault();
}

void TLogWriter::Add(const std::wstring &line) noexcept {
  try {
    lines_.push_back(line);
  } catch (...) { // the line is lost, the run goes on
    return;
  }
  if (!waiting_)
    Write(line);
}

bool TLogWriter::MustAvoid(const std::wstring &path) {
  const std::wstring folded = Folded(path);
  for (const std::wstring &tree : avoided_.trees)
    if (folded.starts_with(Folded(WithBackslash(tree))) || folded == Folded(tree))
      return true;
  for (const std::wstring &file : avoided_.files)
    if (folded == Folded(file))
      return true;
  const std::optional<TFileIdentity> identity = system_.FileIdentity(path);
  if (!identity)
    return false;
  for (const std::wstring &file : avoided_.files)
    if (system_.FileIdentity(file) == identity)
      return true;
  return false;
}

void TLogWriter::Avoid(const TLogPlaces &places) noexcept {
  if (chosen_.empty())
    return;
  try {
    avoided_.trees.insert(avoided_.trees.end(), places.trees.begin(), places.trees.end());
    avoided_.files.insert(avoided_.files.end(), places.files.begin(), places.files.end());
    if (MustAvoid(chosen_)) {
      file_.reset();
      const std::wstring refused = chosen_;
      chosen_.clear();
      waiting_ = false;
      lines_.push_back(L"The log's file on the command line was refused, as the run installs or checks it: " +
                       refused);
      OpenDefault();
    } else if (waiting_) {
      OpenChosen();
    }
  } catch (...) { // the log stays where it was
  }
}

void TLogWriter::Close() noexcept {
  if (waiting_)
    Avoid({});
  file_.reset();
}

void TLogWriter::OpenDefault() noexcept {
  try {
    const std::wstring folder = system_.TemporaryFolder();
    if (folder.empty())
      return;
    const TLocalTime now = system_.LocalTime();
    for (int number = 1; number <= kMostDefaultNames && !file_; ++number) {
      try {
        file_ = system_.OpenLogFile(folder + DefaultLogName(now, number), true);
      } catch (const EFailure &) { // taken by another run's log, or not to be made at all
      }
    }
  } catch (...) {
  }
  waiting_ = false;
  WriteSoFar();
}

void TLogWriter::OpenChosen() noexcept {
  waiting_ = false;
  try {
    file_ = system_.OpenLogFile(chosen_, false);
  } catch (...) { // left out
    return;
  }
  WriteSoFar();
}

// A new file's start: the byte order mark and the lines so far, as in a file open from the first line.
void TLogWriter::WriteSoFar() noexcept {
  if (!file_)
    return;
  try {
    file_->Append(BytesOf("\xEF\xBB\xBF"));
  } catch (...) {
  }
  for (const std::wstring &line : lines_)
    Write(line);
}

void TLogWriter::Write(const std::wstring &line) noexcept {
  if (!file_)
    return;
  try {
    file_->Append(BytesOf(TRunLog::FileLine(line)));
  } catch (...) { // the next line may still go
  }
}
