#include "file_installation.h"

#include <exception>
#include <memory>
#include <vector>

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

EFailure DamagedInstaller(const TFileToInstall &file) {
  return EFailure(L"The installer is damaged: its copy of \"" + file.fileName +
                  L"\" is not the package's file. Please download the installer again.");
}
} // namespace

void InstallFilesInOrder(std::span<const TFileToInstall> files, TSystemServices &system,
                         const std::function<void()> &onInput) {
  std::exception_ptr failure; // of the first file that cannot get as far as its flush
  std::vector<std::unique_ptr<TPayload>> payloads;
  std::vector<std::unique_ptr<TOutputFile>> outputs;
  std::unique_ptr<THasher> hasher;
  std::vector<TDigest> digests; // of what each copied file's temporary file holds
  // One worker makes every temporary file, then copies the files one after the other (the disk
  // gains nothing from more), while the window's thread only answers.
  const TJob copyAll = [&] {
    try {
      hasher = system.StartHashing();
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

  std::vector<TJob> flushes;
  for (const auto &output : outputs)
    flushes.push_back([&output] { output->Flush(); });
  const std::vector<std::exception_ptr> flushFailures = system.RunOnWorkers(flushes, onInput);

  // A rename waits on the disk too (a journal commit, a network share): on a worker as well.
  const TJob placeAll = [&] {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      if (flushFailures[i])
        std::rethrow_exception(flushFailures[i]);
      outputs[i]->PutInPlace();
    }
  };
  if (const std::exception_ptr placeFailure = RunOnWorker(system, placeAll, onInput))
    std::rethrow_exception(placeFailure);
  if (failure)
    std::rethrow_exception(failure);
}
