#include "install/file_installation.h"

#include <exception>
#include <memory>
#include <vector>

#include "install/payload_copy.h"
#include "platform/base/decimal_text.h"
#include "platform/base/failure.h"

namespace {
// The first copied file whose bytes are not the ones the build recorded, or null.
const TFileToInstall *FirstDamaged(std::span<const TFileToInstall> files, std::span<const TDigest> digests,
                                   TSystemServices &system) {
  for (std::size_t i = 0; i < digests.size(); ++i)
    if (system.RecordedDigest(files[i].resourceName) != digests[i])
      return &files[i];
  return nullptr;
}

// What the player can do about a file's failure: "" when there is nothing more to say.
std::wstring AdviceFor(const TFileToInstall &file, TFileProblem problem) {
  switch (problem) {
  case TFileProblem::kInUse:
    return L"The game or another program is using this file: please close the game, then start the "
           L"installer again.";
  case TFileProblem::kFolderMissing:
    if (file.kind == TTargetKind::tkGameDbFolder)
      return L"The folder chosen has no db folder: is it the game's folder?";
    if (file.kind == TTargetKind::tkUserGameData)
      return L"The game makes its NHL09 folder in Documents when it first starts: please start the "
             L"game once, then start the installer again.";
    return L"";
  case TFileProblem::kOther:
    return L"";
  }
  return L"";
}

// Runs one of the file's steps; a failure of the file's own gets the player's sentence.
template <typename TStep> auto Advised(const TFileToInstall &file, TStep step) {
  try {
    return step();
  } catch (const EFileFailure &failure) {
    const std::wstring advice = AdviceFor(file, failure.Problem());
    if (advice.empty())
      throw;
    throw EFileFailure(failure.Message() + L" " + advice, failure.Problem());
  }
}

// Each file's line in the log, written however the run ends: a failure's log must name the files
// already replaced.
class TFileLines {
public:
  TFileLines(std::span<const TFileToInstall> files, const std::vector<std::unique_ptr<TPayload>> &payloads,
             const std::vector<TDigest> &digests, const std::size_t &placed, TRunLog &log)
      : files_(files), payloads_(payloads), digests_(digests), placed_(placed), log_(log) {}
  TFileLines(const TFileLines &) = delete;
  TFileLines &operator=(const TFileLines &) = delete;
  ~TFileLines() {
    try {
      for (std::size_t i = 0; i < files_.size(); ++i)
        log_.Add(Line(i));
    } catch (...) { // a log short of memory loses lines, never the run
    }
  }

private:
  std::wstring Line(std::size_t i) const {
    const TFileToInstall &file = files_[i];
    std::wstring line = L"File " + file.fileName + L": ";
    if (i < payloads_.size())
      line += DecimalText(payloads_[i]->Size()) + L" bytes, ";
    if (i < digests_.size())
      line += L"SHA-256 " + HexText(digests_[i]) + L", ";
    line += L"to " + file.destination + L" as " + std::wstring(ActorName(file.actor)) + L": ";
    if (i < placed_)
      return line + L"replaced";
    return line + (i < digests_.size() ? L"written, not put in place" : L"not written");
  }

  std::span<const TFileToInstall> files_;
  const std::vector<std::unique_ptr<TPayload>> &payloads_;
  const std::vector<TDigest> &digests_;
  const std::size_t &placed_;
  TRunLog &log_;
};

EFailure DamagedInstaller(const TFileToInstall &file) {
  return EFailure(L"The installer is damaged: its copy of \"" + file.fileName +
                  L"\" is not the package's file. Please download the installer again.");
}
} // namespace

void InstallFilesInOrder(std::span<const TFileToInstall> files, TSystemServices &system,
                         std::unique_ptr<THasher> hasher, const std::function<void()> &onInput, TRunLog &log,
                         std::size_t &placed, const std::function<void()> &beforeFirstMove) {
  std::vector<std::unique_ptr<TPayload>> payloads;
  std::vector<TDigest> digests; // of what each copied file's temporary file holds
  placed = 0;
  const TFileLines lines(files, payloads, digests, placed, log);
  std::vector<std::unique_ptr<TOutputFile>> outputs;
  // One worker makes every temporary file, then copies and flushes the files one after the other
  // (the disk gains nothing from more), while the window's thread only answers.
  // The files before one that cannot be started are copied still: the first file to fail in the
  // catalogue's order is the one reported.
  std::exception_ptr failure;
  const TJob copyAll = [&] {
    try {
      for (const TFileToInstall &file : files) {
        payloads.push_back(system.OpenPayload(file.resourceName));
        outputs.push_back(
            Advised(file, [&] { return system.CreateOutputFile(file.destination, file.actor); }));
      }
    } catch (const EPayloadUnreadable &) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    for (std::size_t i = 0; i < outputs.size(); ++i)
      digests.push_back(Advised(files[i], [&] { return CopyPayload(*payloads[i], *outputs[i], *hasher); }));
  };
  if (const std::exception_ptr copyFailure = RunOnWorker(system, copyAll, onInput))
    failure = copyFailure;
  if (failure) {
    outputs.clear(); // and with them every temporary file: a run that cannot finish replaces nothing
    std::rethrow_exception(failure);
  }
  hasher.reset();

  // Every file is checked before the first one replaces anything.
  if (const TFileToInstall *damaged = FirstDamaged(files, digests, system)) {
    outputs.clear();
    throw DamagedInstaller(*damaged);
  }
  try {
    beforeFirstMove();
  } catch (...) {
    outputs.clear();
    throw;
  }

  // A rename waits on the disk too (a journal commit, a network share): on a worker as well. Each
  // is atomic; one that fails (the game started meanwhile) leaves the ones before it in place, and
  // the log names them.
  const TJob placeAll = [&] {
    for (; placed < outputs.size(); ++placed)
      Advised(files[placed], [&] { outputs[placed]->PutInPlace(); });
  };
  if (const std::exception_ptr placeFailure = RunOnWorker(system, placeAll, onInput))
    std::rethrow_exception(placeFailure);
}
