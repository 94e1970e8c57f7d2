#include "file_installation.h"

#include <exception>
#include <memory>
#include <vector>

#include "decimal_text.h"
#include "failure.h"
#include "payload_copy.h"

namespace {
// The first copied file whose bytes are not the ones the build recorded, or null.
const TFileToInstall *FirstDamaged(std::span<const TFileToInstall> files, std::span<const TDigest> digests,
                                   TSystemServices &system) {
  for (std::size_t i = 0; i < digests.size(); ++i)
    if (system.RecordedDigest(files[i].resourceName) != digests[i])
      return &files[i];
  return nullptr;
}

bool IsPayloadUnreadable(const std::exception_ptr &failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EPayloadUnreadable &) {
    return true;
  } catch (...) {
    return false;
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
                         std::unique_ptr<THasher> hasher, const std::function<void()> &onInput,
                         TRunLog &log) {
  std::exception_ptr failure; // of the first file that cannot get as far as the disk
  std::vector<std::unique_ptr<TPayload>> payloads;
  std::vector<TDigest> digests; // of what each copied file's temporary file holds
  std::size_t placed = 0;
  const TFileLines lines(files, payloads, digests, placed, log);
  std::vector<std::unique_ptr<TOutputFile>> outputs;
  // One worker makes every temporary file, then copies and flushes the files one after the other
  // (the disk gains nothing from more), while the window's thread only answers.
  const TJob copyAll = [&] {
    try {
      for (const TFileToInstall &file : files) {
        payloads.push_back(system.OpenPayload(file.resourceName));
        outputs.push_back(system.CreateOutputFile(file.destination, file.actor));
      }
    } catch (const EPayloadUnreadable &) {
      throw;
    } catch (...) {
      failure = std::current_exception(); // the files before it still go
    }
    while (digests.size() < outputs.size())
      digests.push_back(CopyPayload(*payloads[digests.size()], *outputs[digests.size()], *hasher));
  };
  if (const std::exception_ptr copyFailure = RunOnWorker(system, copyAll, onInput)) {
    // Bytes the installer could not read may be anything, in the files before it too.
    if (IsPayloadUnreadable(copyFailure)) {
      outputs.clear(); // and with them every temporary file
      std::rethrow_exception(copyFailure);
    }
    failure = copyFailure;
    outputs.resize(digests.size()); // the failed file and those after it go with their temporary files
  }
  hasher.reset();

  // Every file that may be put in place is checked before the first one replaces anything.
  if (const TFileToInstall *damaged = FirstDamaged(files, digests, system)) {
    outputs.clear(); // and with them every temporary file
    throw DamagedInstaller(*damaged);
  }

  // A rename waits on the disk too (a journal commit, a network share): on a worker as well.
  const TJob placeAll = [&] {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      outputs[i]->PutInPlace();
      ++placed;
    }
  };
  if (const std::exception_ptr placeFailure = RunOnWorker(system, placeAll, onInput))
    std::rethrow_exception(placeFailure);
  if (failure)
    std::rethrow_exception(failure);
}
