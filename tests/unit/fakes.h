#pragma once

// Stand-alone seams: an in-memory system and a scripted window toolkit that record what the
// logic asked of them.

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/failure.h"
#include "platform/seams/system_services.h"
#include "platform/seams/tree_facts.h"
#include "platform/seams/window_services.h"

using TBytes = std::vector<std::byte>;

inline TBytes BytesOf(const std::string &text) {
  TBytes bytes;
  for (char c : text)
    bytes.push_back(static_cast<std::byte>(c));
  return bytes;
}

// A stand-in for SHA-256: order-sensitive, so a changed, missing or moved byte shows.
inline TDigest FakeDigestOf(std::span<const std::byte> bytes) {
  TDigest digest{};
  std::uint32_t state = 2166136261u;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    state = (state ^ static_cast<std::uint32_t>(bytes[i])) * 16777619u;
    digest[i % digest.size()] ^= static_cast<std::byte>(state >> 24);
  }
  digest[0] ^= static_cast<std::byte>(bytes.size());
  return digest;
}

class TFakeTextField : public TTextField {
public:
  explicit TFakeTextField(std::wstring text = L"") : text_(std::move(text)) {}
  std::wstring Text() const override { return text_; }
  void SetText(const std::wstring &text) override { text_ = text; }

private:
  std::wstring text_;
};

class TFakeItemList : public TItemList {
public:
  explicit TFakeItemList(std::vector<std::wstring> items) : items_(std::move(items)) {}
  int Count() const override { return static_cast<int>(items_.size()); }
  std::wstring Item(int index) const override { return items_.at(index); }

private:
  std::vector<std::wstring> items_;
};

struct TRegistryValue {
  bool isString = true;
  std::optional<std::wstring> defaultValue; // nothing: no default value
};

// The elevated worker as the installer meets it through its channel: what it was told and what it
// answers, as the worker's own run (worker_run.h, tested apart) would.
struct TFakeWorker {
  bool declined = false;            // the prompt is declined
  std::wstring stops;               // its report when it stops before it is ready; "": ready
  std::wstring fails;               // its report when it fails after the order to go; "": done
  bool goesSilent = false;          // it ends without a word after the folder
  std::vector<TWorkerMessage> told; // what the installer sent, in order
  std::size_t placedAtGo = 0;       // the installer's own files in place when it said go
  int channelsOpen = 0;
};

// Messages of a channel waiting to be received, first in first out; nothing once all are taken, as
// from a peer that has gone.
class TQueuedMessages {
public:
  TQueuedMessages() = default;
  explicit TQueuedMessages(std::vector<TWorkerMessage> messages)
      : messages_(messages.begin(), messages.end()) {}
  void Push(TWorkerMessage message) { messages_.push_back(std::move(message)); }
  std::optional<TWorkerMessage> Next() {
    if (messages_.empty())
      return std::nullopt;
    TWorkerMessage next = std::move(messages_.front());
    messages_.pop_front();
    return next;
  }

private:
  std::deque<TWorkerMessage> messages_;
};

class TFakeSystem : public TSystemServices {
public:
  std::set<std::wstring> directories;
  std::map<std::wstring, TBytes> files;
  std::map<std::wstring, TBytes> payloads; // by upper-case resource name
  std::map<std::wstring, TRegistryValue> registry;
  std::wstring documents = L"C:\\Users\\u\\Documents\\"; // this program's user's
  std::wstring currentDirectory = L"C:\\start";
  std::vector<std::wstring> calls;  // the observable steps, in order
  std::vector<std::wstring> placed; // the files put in place, in order
  // Destinations whose file fails at that step.
  std::set<std::wstring> failCreate, failWrite, failFlush, failPlace;
  // Destinations that another program holds open without sharing: the file cannot be started, or,
  // when held only once it was written, cannot be put in place.
  std::set<std::wstring> inUse, inUseWhenPlaced;
  // Resources whose recorded digest is not that of their bytes, as in a damaged installer.
  std::set<std::wstring> damaged;
  // Resources that the installer's file cannot give: on opening (its path re-pointed), or on reading
  // (its drive gone).
  std::set<std::wstring> unopenable, unreadable;
  int digestsChecked = 0;
  bool committing = false; // a file is going to the disk
  int openKeys = 0;
  int openFiles = 0;       // output files alive: each one a temporary file on a real disk
  int stepsOffWorker = 0;  // steps with a file that ran on the window's thread
  int placedUnflushed = 0; // files put in place before their bytes were on the disk
  int workerRuns = 0;
  std::wstring scriptStartFailure;           // what starting the script throws, if anything
  std::map<std::wstring, TFileActor> actors; // whose rights each file was started with
  // This program's own token: elevated without a linked one writes every file itself.
  TOwnToken ownToken = TOwnToken::kFullWithoutLinkedToken;
  TFakeWorker worker;
  // What each folder's security descriptor says, by path; a folder not here cannot be read.
  std::map<std::wstring, TFolderSecurity> folderSecurity;
  // What the descriptor of each file that the script names says; a file not here is not there.
  std::map<std::wstring, TFolderSecurity> fileSecurity;
  // The game folder's final path by the path given; "\\?\" and the path given when not here.
  std::map<std::wstring, std::wstring> finalPaths;
  // The game folder's drive: an internal SATA disk with NTFS.
  std::optional<TDriveFacts> drive = TDriveFacts{.fixed = true, .persistentAcls = true, .busType = 0xB};
  int treesHeld = 0;                                             // game trees held now
  int treesHeldAtScriptStart = 0;                                // and when the script started
  std::wstring localAppData = L"C:\\Users\\u\\AppData\\Local\\"; // this program's user's
  int virtualStoreLooks = 0;
  // Folders this program may not create files in, and files it may not delete or write.
  std::set<std::wstring> closedFolders, closedFiles;
  // Free bytes by volume root ("D:\\"), as this program sees them; a volume not here has room to spare.
  std::map<std::wstring, std::uint64_t> freeOnVolume;
  // Bytes per cluster by volume root; a volume not here counts in bytes.
  std::map<std::wstring, std::uint64_t> clusterOnVolume;
  std::vector<std::wstring> spaceAsked;                             // the folders, in order
  std::wstring temporary = L"C:\\Users\\u\\AppData\\Local\\Temp\\"; // this program's user's
  // Game folders that another run holds; the locks held by this one now.
  std::set<std::wstring> busyFolders;
  int locksHeld = 0;
  struct TScriptStart {
    bool unattended = false;
    bool locked = false; // the folder's lock went to the script
  };
  std::vector<TScriptStart> scriptRuns;
  std::vector<std::wstring> scriptOutput; // the unattended script's lines
  // Other paths to a file (short names, links): the path, and the file it leads to.
  std::map<std::wstring, std::wstring> aliases;
  std::vector<std::wstring> logOpens; // the log files opened, in order

  std::unique_ptr<TRegistryKey> OpenLocalMachineKey(const std::wstring &path) override {
    calls.push_back(L"open key " + path);
    const auto found = registry.find(path);
    if (found == registry.end())
      return nullptr;
    return std::make_unique<TKey>(*this, found->second);
  }
  std::wstring DocumentsFolder() override {
    calls.push_back(L"documents");
    return documents;
  }
  bool DirectoryExists(const std::wstring &path) override { return directories.contains(path); }
  std::unique_ptr<TPayload> OpenPayload(const std::wstring &resourceName) override {
    std::wstring upper = resourceName;
    for (wchar_t &c : upper)
      c = static_cast<wchar_t>(std::towupper(c));
    stepsOffWorker += answerInput_ == nullptr;
    const auto found = payloads.find(upper);
    if (found == payloads.end())
      throw EFailure(L"Resource \"" + resourceName + L"\" not found");
    if (unopenable.contains(upper))
      throw EPayloadUnreadable(L"Unable to read resource \"" + upper + L"\": re-pointed");
    return std::make_unique<TResource>(found->second, unreadable.contains(upper) ? upper : L"");
  }
  std::optional<TDigest> RecordedDigest(const std::wstring &resourceName) override {
    ++digestsChecked;
    const auto found = payloads.find(resourceName);
    if (found == payloads.end())
      return std::nullopt;
    TDigest digest = FakeDigestOf(found->second);
    if (damaged.contains(resourceName))
      digest[5] ^= std::byte{1};
    return digest;
  }
  std::unique_ptr<THasher> StartHashing() override { return std::make_unique<THashing>(); }
  void PrepareRun() override {}
  std::unique_ptr<TOutputFile> CreateOutputFile(const std::wstring &path, TFileActor actor) override {
    stepsOffWorker += answerInput_ == nullptr;
    const std::wstring folder = path.substr(0, path.rfind(L'\\'));
    if (!directories.contains(folder))
      throw EFileFailure(L"Unable to create file \"" + path +
                             L"\": The system cannot find the path specified.",
                         TFileProblem::kFolderMissing);
    if (inUse.contains(path))
      throw EFileFailure(L"Unable to create file \"" + path + L"\": Sharing violation.",
                         TFileProblem::kInUse);
    if (failCreate.contains(path))
      throw EFileFailure(L"Unable to create file \"" + path + L"\": create failed", TFileProblem::kOther);
    calls.push_back(L"write " + path);
    actors[path] = actor;
    return std::make_unique<TFile>(*this, path);
  }
  bool FileExists(const std::wstring &path) override { return files.contains(path); }
  std::wstring TemporaryFolder() override { return temporary; }
  TLocalTime LocalTime() override { return {2026, 12, 6, 9, 5, 7}; }
  // The jobs run one after the other; the window's input is answered during each write and flush.
  std::vector<std::exception_ptr> RunOnWorkers(std::span<const TJob> jobs,
                                               const std::function<void()> &onInput) override {
    ++workerRuns;
    answerInput_ = &onInput;
    std::vector<std::exception_ptr> failures;
    for (const TJob &job : jobs) {
      failures.emplace_back();
      try {
        job();
      } catch (...) {
        failures.back() = std::current_exception();
      }
    }
    answerInput_ = nullptr;
    return failures;
  }
  void ChangeCurrentDirectory(const std::wstring &path) override {
    if (!directories.contains(path))
      throw EFailure(L"I/O error: " + path);
    currentDirectory = path;
    calls.push_back(L"cd " + path);
  }
  // A relative path, as the system resolves one without a drive: in the current folder.
  std::wstring FullPath(const std::wstring &path) override {
    return path.size() > 1 && path[1] == L':' ? path : currentDirectory + L'\\' + path;
  }
  // The descriptors, final paths, drive and files here, for the program's own rules to judge.
  std::unique_ptr<TGameTree> HoldGameTree(const std::wstring &gameFolder) override {
    calls.push_back(L"check who can change " + gameFolder);
    return std::make_unique<THeldTree>(*this, gameFolder);
  }
  TOwnToken OwnToken() override { return ownToken; }
  TAccess AccessTo(const std::wstring &path) override {
    calls.push_back(L"access " + path);
    stepsOffWorker += answerInput_ == nullptr;
    if (closedFolders.contains(path.substr(0, path.rfind(L'\\'))))
      return TAccess::kFolderRefused;
    return closedFiles.contains(path) ? TAccess::kFileRefused : TAccess::kGranted;
  }
  std::optional<TFreeSpace> FreeSpaceFor(const std::wstring &folder) override {
    spaceAsked.push_back(folder);
    stepsOffWorker += answerInput_ == nullptr;
    if (!folder.ends_with(L'\\') || !directories.contains(folder.substr(0, folder.size() - 1)))
      return std::nullopt;
    const std::wstring volume = folder.substr(0, 3);
    const std::uint64_t free = freeOnVolume.contains(volume) ? freeOnVolume.at(volume) : UINT64_MAX / 2;
    return TFreeSpace{volume, free, clusterOnVolume.contains(volume) ? clusterOnVolume.at(volume) : 1};
  }
  std::wstring LocalAppData() override {
    ++virtualStoreLooks;
    return localAppData;
  }
  void StartScript(const std::wstring &folder, const std::wstring &script,
                   const TScriptRun &run = {}) override {
    treesHeldAtScriptStart = treesHeld;
    scriptRuns.push_back({static_cast<bool>(run.output), run.lock != nullptr && locksHeld > 0});
    calls.push_back(L"start " + script + L" in " + folder + L" from " + currentDirectory +
                    (answerInput_ ? L" on a worker" : L" on the window's thread"));
    if (answerInput_)
      (*answerInput_)();
    if (!scriptStartFailure.empty())
      throw EFailure(scriptStartFailure);
    if (run.started)
      run.started();
    if (run.output)
      for (const std::wstring &line : scriptOutput)
        run.output(line);
  }
  std::unique_ptr<TFolderLock> LockGameFolder(const std::wstring &folder) override {
    calls.push_back(L"lock " + folder);
    if (busyFolders.contains(folder))
      throw EFolderBusy(L"Unable to install into \"" + folder + L"\": another installer is running there.");
    return std::make_unique<TLock>(*this);
  }
  std::unique_ptr<TAppendFile> OpenLogFile(const std::wstring &path, bool onlyNew) override {
    if (!directories.contains(path.substr(0, path.rfind(L'\\'))))
      throw EFailure(L"no folder for " + path);
    if (onlyNew && (files.contains(path) || aliases.contains(path)))
      throw EFailure(L"there already: " + path);
    const std::wstring real = aliases.contains(path) ? aliases.at(path) : path;
    files[real] = {};
    actors[real] = TFileActor::Installer;
    logOpens.push_back(path);
    return std::make_unique<TAppender>(*this, real);
  }
  std::optional<TFileIdentity> FileIdentity(const std::wstring &path) override {
    const std::wstring real = aliases.contains(path) ? aliases.at(path) : path;
    if (!files.contains(real))
      return std::nullopt;
    return TFileIdentity{7, std::hash<std::wstring>{}(real)};
  }
  void OpenUrl(const std::wstring &url) override { calls.push_back(L"open url " + url); }
  std::unique_ptr<TWorkerChannel> StartElevatedWorker(TWindowHandle) override {
    calls.push_back(L"start the worker");
    stepsOffWorker += answerInput_ == nullptr;
    if (worker.declined)
      throw EWorkerNotStarted(L"The operation was canceled by the user.");
    return std::make_unique<TWorkerEnd>(*this);
  }

private:
  // Answers as the worker's run would, and puts the game folder's files in place at the order to go.
  class TWorkerEnd : public TWorkerChannel {
  public:
    explicit TWorkerEnd(TFakeSystem &system) : system_(system) { ++system_.worker.channelsOpen; }
    ~TWorkerEnd() override { --system_.worker.channelsOpen; }
    void Send(const TWorkerMessage &message) override {
      const TFakeWorker &worker = system_.worker;
      system_.worker.told.push_back(message);
      system_.calls.push_back(message.kind == TWorkerMessageKind::kInstall
                                  ? L"worker: install in " + message.text
                                  : L"worker: go");
      if (worker.goesSilent)
        return;
      if (message.kind == TWorkerMessageKind::kInstall) {
        replies_.Push({TWorkerMessageKind::kLog, L"judged " + message.text});
        replies_.Push(worker.stops.empty() ? TWorkerMessage{TWorkerMessageKind::kReady, L""}
                                           : TWorkerMessage{TWorkerMessageKind::kStopped, worker.stops});
      } else if (message.kind == TWorkerMessageKind::kGo) {
        system_.worker.placedAtGo = system_.placed.size();
        replies_.Push(worker.fails.empty() ? TWorkerMessage{TWorkerMessageKind::kDone, L""}
                                           : TWorkerMessage{TWorkerMessageKind::kFailed, worker.fails});
      }
    }
    std::optional<TWorkerMessage> Receive() override { return replies_.Next(); }

  private:
    TFakeSystem &system_;
    TQueuedMessages replies_;
  };

  // The tree as the descriptors, final paths, drive and files here tell it.
  class TTreeReader : public TGameTreeReader {
  public:
    TTreeReader(TFakeSystem &system, const std::wstring &gameFolder) : system_(system), given_(gameFolder) {}
    std::optional<std::wstring> FinalPath() override {
      const auto found = system_.finalPaths.find(given_);
      return found == system_.finalPaths.end() ? L"\\\\?\\" + given_ : found->second;
    }
    std::optional<TDriveFacts> Drive(const std::wstring &) override { return system_.drive; }
    std::optional<std::vector<std::wstring>> GameFolderNames() override {
      const std::wstring folder = FinalPath()->substr(std::wstring_view(L"\\\\?\\").size()) + L"\\";
      std::vector<std::wstring> names;
      for (const auto &[path, bytes] : system_.files)
        if (path.starts_with(folder) && path.find(L'\\', folder.size()) == std::wstring::npos)
          names.push_back(path.substr(folder.size()));
      return names;
    }
    std::optional<TFolderSecurity> Folder(const std::wstring &path) override {
      const auto found = system_.folderSecurity.find(path);
      return found == system_.folderSecurity.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::vector<std::wstring>> SubFolderNames(const std::wstring &path) override {
      std::vector<std::wstring> names;
      for (const auto &[folder, security] : system_.folderSecurity)
        if (!security.missing && folder.starts_with(path + L"\\") &&
            folder.find(L'\\', path.size() + 1) == std::wstring::npos)
          names.push_back(folder.substr(path.size() + 1));
      return names;
    }
    std::optional<TFolderSecurity> File(const std::wstring &path) override {
      const auto found = system_.fileSecurity.find(path);
      return found == system_.fileSecurity.end() ? TFolderSecurity{.missing = true} : found->second;
    }

  private:
    TFakeSystem &system_;
    std::wstring given_;
  };

  class THeldTree : public TGameTree {
  public:
    THeldTree(TFakeSystem &system, const std::wstring &gameFolder)
        : system_(system), facts_(system, gameFolder) {
      ++system_.treesHeld;
    }
    ~THeldTree() override { --system_.treesHeld; }
    TGameTreeReader *Facts() override { return &facts_; }
    bool StillAtItsFinalPath() const override { return true; } // nothing here renames a held folder

  private:
    TFakeSystem &system_;
    TTreeReader facts_;
  };

  class TLock : public TFolderLock {
  public:
    explicit TLock(TFakeSystem &system) : system_(system) { ++system_.locksHeld; }
    ~TLock() override { --system_.locksHeld; }
    void *Inheritable() const override { return nullptr; }

  private:
    TFakeSystem &system_;
  };

  class TAppender : public TAppendFile {
  public:
    TAppender(TFakeSystem &system, std::wstring path) : system_(system), path_(std::move(path)) {}
    void Append(std::span<const std::byte> bytes) override {
      TBytes &file = system_.files[path_];
      file.insert(file.end(), bytes.begin(), bytes.end());
    }

  private:
    TFakeSystem &system_;
    std::wstring path_;
  };

  class TKey : public TRegistryKey {
  public:
    TKey(TFakeSystem &system, const TRegistryValue &value) : system_(system), value_(value) {
      ++system_.openKeys;
    }
    ~TKey() override { --system_.openKeys; }
    std::wstring ReadDefaultValue() override {
      if (!value_.isString)
        throw EFailure(L"Invalid registry data type: \"\"");
      return value_.defaultValue.value_or(L"");
    }

  private:
    TFakeSystem &system_;
    TRegistryValue value_;
  };

  class TResource : public TPayload {
  public:
    // failingName: the resource's name when its reads fail, else "".
    TResource(const TBytes &bytes, std::wstring failingName)
        : bytes_(bytes), failingName_(std::move(failingName)) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    void Read(std::uint64_t offset, std::span<std::byte> buffer) const override {
      if (!failingName_.empty())
        throw EPayloadUnreadable(L"Unable to read resource \"" + failingName_ + L"\": drive gone");
      std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
    }

  private:
    const TBytes &bytes_;
    std::wstring failingName_;
  };

  // Keeps what it is given, so the digest is of exactly the bytes added.
  class THashing : public THasher {
  public:
    void Add(std::span<const std::byte> bytes) override {
      bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    TDigest Digest() override { return FakeDigestOf(std::exchange(bytes_, {})); }

  private:
    TBytes bytes_;
  };

  class TFile : public TOutputFile {
  public:
    TFile(TFakeSystem &system, std::wstring path) : system_(system), path_(std::move(path)) {
      ++system_.openFiles;
    }
    ~TFile() override { --system_.openFiles; }
    void Write(std::span<const std::byte> bytes) override {
      OnWorker();
      FailIfIn(system_.failWrite, L"write failed");
      written_.insert(written_.end(), bytes.begin(), bytes.end());
      flushed_ = false;
    }
    void Flush() override {
      system_.committing = true;
      OnWorker();
      system_.committing = false;
      FailIfIn(system_.failFlush, L"flush failed");
      flushed_ = true;
    }
    void PutInPlace() override {
      OnWorker();
      FailIfIn(system_.failPlace, L"rename failed");
      if (system_.inUseWhenPlaced.contains(path_))
        throw EFileFailure(L"Unable to create file \"" + path_ + L"\": Sharing violation.",
                           TFileProblem::kInUse);
      system_.placedUnflushed += !flushed_;
      system_.files[path_] = written_;
      system_.placed.push_back(path_);
    }

  private:
    void OnWorker() {
      if (system_.answerInput_)
        (*system_.answerInput_)();
      else
        ++system_.stepsOffWorker;
    }
    void FailIfIn(const std::set<std::wstring> &failing, const std::wstring &reason) {
      if (failing.contains(path_))
        throw EFileFailure(L"Unable to create file \"" + path_ + L"\": " + reason, TFileProblem::kOther);
    }

    TFakeSystem &system_;
    std::wstring path_;
    TBytes written_;
    bool flushed_ = true; // nothing written yet
  };

  const std::function<void()> *answerInput_ = nullptr; // set while jobs run
};

struct TMessage {
  std::wstring caption;
  std::wstring text;
  bool operator==(const TMessage &) const = default;
};

class TFakeWindows : public TWindowServices {
public:
  std::vector<TMessage> messages;
  std::function<void()> onProcessMessages = [] {};
  std::function<void(const TMessage &)> onMessage = [](const TMessage &) {}; // while the box is shown
  std::optional<std::wstring> pickedFolder;
  std::vector<TWindowHandle> owners; // of every box and picker shown, in order
  int processMessagesCalls = 0;
  int pickerCalls = 0;

  void MessageDlg(TWindowHandle owner, const std::wstring &caption, const std::wstring &text) override {
    owners.push_back(owner);
    messages.push_back({caption, text});
    onMessage(messages.back());
  }
  void ProcessMessages() override {
    ++processMessagesCalls;
    onProcessMessages();
  }
  std::optional<std::wstring> SelectDirectory(TWindowHandle owner) override {
    owners.push_back(owner);
    ++pickerCalls;
    return pickedFolder;
  }
};
