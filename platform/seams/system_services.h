#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/failure.h"
#include "platform/base/sha256.h"
#include "platform/base/worker_protocol.h"
#include "platform/seams/host_system.h"
#include "platform/seams/tree_facts.h"
#include "platform/seams/window_services.h"

// An open registry key; closed when destroyed.
class TRegistryKey {
public:
  virtual ~TRegistryKey() = default;

  // The default (unnamed) value: a string value as stored (not expanded), "" when missing.
  // Throws EFailure "Invalid registry data type: """ for a value of any other type.
  virtual std::wstring ReadDefaultValue() = 0;
};

// The installer's own file cannot give a payload's bytes: the drive or share it runs from is gone, or
// its path no longer leads to the file that runs. What was read so far may be anything, so nothing
// may be replaced.
class EPayloadUnreadable : public EFailure {
public:
  using EFailure::EFailure;
};

// A payload resource, read-only; released when destroyed. Read may run on any thread.
class TPayload {
public:
  virtual ~TPayload() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills buffer with the bytes from offset on; the range lies within Size(). Throws
  // EPayloadUnreadable.
  virtual void Read(std::uint64_t offset, std::span<std::byte> buffer) const = 0;
};

// What kept a file from its destination, where the player can do something about it.
enum class TFileProblem {
  kOther,
  kFolderMissing, // the destination's folder is not there
  kInUse,         // another program holds the file open
};

// A file that could not be written or put in place; the message names it and gives the system's
// reason.
class EFileFailure : public EFailure {
public:
  EFileFailure(std::wstring message, TFileProblem problem)
      : EFailure(std::move(message)), problem_(problem) {}
  TFileProblem Problem() const noexcept { return problem_; }

private:
  TFileProblem problem_;
};

// A file being written to a temporary file beside its destination. The destination changes only
// on PutInPlace; destroying a file not put in place removes the temporary file and leaves the
// destination as it was. Write, Flush and PutInPlace may run on a worker thread, one call at a
// time. Failures end the file and throw EFileFailure "Unable to create file "<destination>": <reason>".
class TOutputFile {
public:
  virtual ~TOutputFile() = default;
  virtual void Write(std::span<const std::byte> bytes) = 0;
  // Puts the written bytes on the disk: it may take seconds for a large file.
  virtual void Flush() = 0;
  // Moves the file over its destination. Flush first: a crash must never leave a file in place
  // whose bytes are not on the disk yet.
  virtual void PutInPlace() = 0;
};

// SHA-256 of the bytes added, in order. It may hash on a thread of its own while the caller goes on
// with the next bytes; Add and Digest are called from one thread at a time.
class THasher {
public:
  virtual ~THasher() = default;
  virtual void Add(std::span<const std::byte> bytes) = 0;
  // The digest of the bytes added since the last digest; the next bytes start a new one. Throws
  // EFailure.
  virtual TDigest Digest() = 0;
};

// How a new file is made: every by-path step runs with this program's own rights either way.
enum class TFileActor {
  Installer, // its descriptor from the folder's inheritable entries
  // In a tree only administrators can change, by an elevated program: the new file is theirs alone.
  InstallerForAdministrators,
};

// What keeps this program, as the player runs it, from replacing a file.
enum class TAccess {
  kGranted,
  kFolderRefused, // it may not create a file in its folder
  kFileRefused,   // it may not delete or write the file that is there
};

// The free space on a folder's volume, as one writer sees it.
struct TFreeSpace {
  std::wstring volume;            // the volume's root: "D:\\", or the folder it is mounted at
  std::uint64_t freeBytes = 0;    // what that writer may still fill there, disk quotas counted
  std::uint64_t clusterBytes = 1; // the unit the volume gives space in: a file takes whole clusters
};

// The game's tree as the system opened it, held as it was: until this is destroyed, no folder of it or
// of the path to it can be renamed, moved or replaced. Read on the thread that held it.
class TGameTree {
public:
  virtual ~TGameTree() = default;
  // The facts that the package's rules judge (install/judged_game_tree.h); null when the game folder
  // could not be opened.
  virtual TGameTreeReader *Facts() = 0;
  // Once every folder judged is held: true when the folders above the game folder are still the ones
  // its final path names.
  virtual bool StillAtItsFinalPath() const = 0;
};

// A file as the system knows it, whatever path leads to it: its volume and its number there.
struct TFileIdentity {
  std::uint32_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const TFileIdentity &) const = default;
};

// A log's file, open for appending: each Append reaches the system at once, so that a program killed
// afterwards leaves it. Throws EFailure.
class TAppendFile {
public:
  virtual ~TAppendFile() = default;
  virtual void Append(std::span<const std::byte> bytes) = 0;
};

// A game folder held for one install: while it lives (and the script that inherited it runs), no other
// run can take the same folder. Made by LockGameFolder.
class TFolderLock {
public:
  virtual ~TFolderLock() = default;
  // The system's handle that the script's cmd inherits; null for a lock without one.
  virtual void *Inheritable() const = 0;
};

// Another run holds the game folder: its files, or its import script, are being put in place there.
class EFolderBusy : public EFailure {
public:
  using EFailure::EFailure;
};

// How the import script runs.
struct TScriptRun {
  const TFolderLock *lock = nullptr; // inherited by the script's cmd, so the folder stays held until it ends
  // Null: in a console of its own, which waits for a key at its end, and StartScript returns once the
  // script has started. Otherwise unattended: no console window, its input at its end (its closing
  // "pause" returns at once), each line of its output given here converted from the console's code
  // page, and StartScript returns once the script has ended.
  std::function<void(const std::wstring &line)> output;
  std::function<void()> started = [] {}; // told once it runs, before its first line
};

// The local date and time.
struct TLocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// A piece of work for a worker thread.
using TJob = std::function<void()>;

// What the program's logic needs from the operating system. Paths use "\" and reach the
// system unchanged. Failures are EFailure exceptions carrying the message to show.
class TSystemServices {
public:
  virtual ~TSystemServices() = default;

  // Opens a key under HKEY_LOCAL_MACHINE read-only; nullptr when it does not open.
  virtual std::unique_ptr<TRegistryKey> OpenLocalMachineKey(const std::wstring &path) = 0;

  // The Documents folder of this program's user, created when missing, ending in "\"; "" when
  // unresolved.
  virtual std::wstring DocumentsFolder() = 0;

  // True only for an existing directory; "" gives false.
  virtual bool DirectoryExists(const std::wstring &path) = 0;

  // The raw-data resource of the given name, compared without regard to case, read from the file that
  // this process runs from. Throws EFailure "Resource "<name>" not found", or EPayloadUnreadable.
  virtual std::unique_ptr<TPayload> OpenPayload(const std::wstring &resourceName) = 0;

  // The SHA-256 that the build recorded for the resource, read from the running image, which no
  // one can change while it runs; nothing when the image records none.
  virtual std::optional<TDigest> RecordedDigest(const std::wstring &resourceName) = 0;

  // A SHA-256 hasher. Throws EFailure.
  virtual std::unique_ptr<THasher> StartHashing() = 0;

  // Starts writing the file at path, replacing an existing one; creates no folder. Throws
  // EFileFailure.
  virtual std::unique_ptr<TOutputFile> CreateOutputFile(const std::wstring &path, TFileActor actor) = 0;

  // Readies, while the window waits for the player, what a run would otherwise wait for at its
  // start (the worker threads); returns at once.
  virtual void PrepareRun() = 0;

  // Runs the jobs at once, each on a worker thread, and returns when all have ended: what each
  // threw, in the jobs' order (null for a job that succeeded). Meanwhile this thread waits for
  // its windows' input, sent messages included, and calls onInput whenever some arrives.
  virtual std::vector<std::exception_ptr> RunOnWorkers(std::span<const TJob> jobs,
                                                       const std::function<void()> &onInput) = 0;

  // True only for an existing file, not a folder, as this program sees it.
  virtual bool FileExists(const std::wstring &path) = 0;

  // This program's user's temporary folder, ending in "\\" (neither created nor checked); "" when
  // unresolved.
  virtual std::wstring TemporaryFolder() = 0;

  // The local date and time now.
  virtual TLocalTime LocalTime() = 0;

  // Makes the folder the process's current directory; throws EFailure with the system's reason.
  virtual void ChangeCurrentDirectory(const std::wstring &path) = 0;

  // The path made full against the process's current directory as the system makes it; the path
  // unchanged when the system cannot.
  virtual std::wstring FullPath(const std::wstring &path) = 0;

  // Opens the game folder and the folders of its tree and path, holds them, and judges them.
  virtual std::unique_ptr<TGameTree> HoldGameTree(const std::wstring &gameFolder) = 0;

  // This program's own token, told once at start and never asked of the system again.
  virtual TOwnToken OwnToken() = 0;

  // What stops this program from putting a file at path as the install does: creating a file in its
  // folder and, where path exists, opening it for DELETE and writing. A missing folder or file, or a
  // file in use, is left to the write to report. May run on a worker thread.
  virtual TAccess AccessTo(const std::wstring &path) = 0;

  // This program's user's local application data folder, ending in "\\" (neither created nor
  // checked); "" when unresolved.
  virtual std::wstring LocalAppData() = 0;

  // The free space this program sees on the volume of folder (an existing folder, ending in "\\"),
  // quotas counted; nothing when the system cannot tell (a missing folder: the write reports it). May
  // run on a worker thread.
  virtual std::optional<TFreeSpace> FreeSpaceFor(const std::wstring &folder) = 0;

  // Starts the script (a full path) with the system's cmd, with this program's rights, in folder, with
  // none of the user's settings taking part, as run says: in a console of its own, returning once it has
  // started, or unattended, returning once it has ended. Throws EFailure. May run on a worker thread.
  virtual void StartScript(const std::wstring &folder, const std::wstring &script,
                           const TScriptRun &run = {}) = 0;

  // Holds the game folder for one install: a lock file in it, open without sharing, that the script's
  // cmd inherits. Throws EFolderBusy when another run holds it, EFailure otherwise.
  virtual std::unique_ptr<TFolderLock> LockGameFolder(const std::wstring &folder) = 0;

  // Opens the log's file with this program's rights: onlyNew makes a new file and fails when anything
  // is at the path (a link there is not followed); otherwise the file is made, or emptied when it is
  // there. Throws EFailure.
  virtual std::unique_ptr<TAppendFile> OpenLogFile(const std::wstring &path, bool onlyNew) = 0;

  // The file at path as the system knows it; nothing when there is none or it cannot be opened.
  virtual std::optional<TFileIdentity> FileIdentity(const std::wstring &path) = 0;

  // Opens the address in the default browser with this program's rights. Returns at once; the
  // browser's result is not examined.
  virtual void OpenUrl(const std::wstring &url) = 0;

  // Starts this program again as its elevated worker, through the elevation prompt owned by owner, and
  // connects to it (worker_protocol.h). Blocks until the prompt is answered: run it on a worker
  // thread. Throws EWorkerNotStarted when the prompt is declined or no administrator is at hand,
  // EFailure otherwise. The worker ends, and the channel's destruction waits for that, once the
  // channel is destroyed.
  virtual std::unique_ptr<TWorkerChannel> StartElevatedWorker(TWindowHandle owner) = 0;
};

// Runs one job on a worker thread as RunOnWorkers does: what it threw, or null.
inline std::exception_ptr RunOnWorker(TSystemServices &system, const TJob &job,
                                      const std::function<void()> &onInput) {
  return system.RunOnWorkers(std::span(&job, 1), onInput)[0];
}
