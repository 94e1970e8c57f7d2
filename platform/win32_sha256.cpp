#include "win32_sha256.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "decimal_text.h"
#include "failure.h"
#include "win32_error_text.h"
#include "win32_handles.h"
#include "win32_system_library.h"

namespace {
// Enough to keep the hashing thread busy while the caller writes, small beside a large payload.
constexpr std::size_t kSlotBytes = 256 << 10;
constexpr int kSlots = 2;

// bcrypt.dll's calls, bound at the first use and kept for the program's life.
struct TBcrypt {
  TUniqueModule library = LoadSystemLibrary(L"bcrypt.dll");
  decltype(&BCryptOpenAlgorithmProvider) OpenAlgorithmProvider =
      Bind<decltype(OpenAlgorithmProvider)>("BCryptOpenAlgorithmProvider");
  decltype(&BCryptCloseAlgorithmProvider) CloseAlgorithmProvider =
      Bind<decltype(CloseAlgorithmProvider)>("BCryptCloseAlgorithmProvider");
  decltype(&BCryptCreateHash) CreateHash = Bind<decltype(CreateHash)>("BCryptCreateHash");
  decltype(&BCryptHashData) HashData = Bind<decltype(HashData)>("BCryptHashData");
  decltype(&BCryptFinishHash) FinishHash = Bind<decltype(FinishHash)>("BCryptFinishHash");
  decltype(&BCryptDestroyHash) DestroyHash = Bind<decltype(DestroyHash)>("BCryptDestroyHash");

private:
  template <typename TFunction> TFunction Bind(const char *name) const {
    const FARPROC function = GetProcAddress(library.Get(), name);
    if (!function)
      throw EFailure(L"Unable to load bcrypt.dll: " + SystemErrorText(GetLastError()));
    return reinterpret_cast<TFunction>(reinterpret_cast<void *>(function));
  }
};

const TBcrypt &Bcrypt() {
  static const TBcrypt bcrypt;
  return bcrypt;
}

void CloseAlgorithm(BCRYPT_ALG_HANDLE algorithm) { Bcrypt().CloseAlgorithmProvider(algorithm, 0); }
void DestroyHash(BCRYPT_HASH_HANDLE hash) { Bcrypt().DestroyHash(hash); }
using TUniqueAlgorithm = TUniqueHandle<BCRYPT_ALG_HANDLE, CloseAlgorithm>;
using TUniqueHash = TUniqueHandle<BCRYPT_HASH_HANDLE, DestroyHash>;

class TExclusiveLock {
public:
  explicit TExclusiveLock(SRWLOCK &lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  TExclusiveLock(const TExclusiveLock &) = delete;
  TExclusiveLock &operator=(const TExclusiveLock &) = delete;
  ~TExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }

private:
  SRWLOCK &lock_;
};

class TBackgroundSha256 final : public THasher {
public:
  TBackgroundSha256() {
    for (TSlot &slot : slots_)
      free_.push_back(&slot);
    // The default stack: bcrypt.dll's own code runs on it.
    thread_.Reset(CreateThread(nullptr, 0, HashingThread, this, 0, nullptr));
    if (!thread_)
      throw EFailure(L"Unable to compute a digest: " + SystemErrorText(GetLastError()));
  }
  TBackgroundSha256(const TBackgroundSha256 &) = delete;
  TBackgroundSha256 &operator=(const TBackgroundSha256 &) = delete;

  ~TBackgroundSha256() override {
    {
      TExclusiveLock guard(lock_);
      stopping_ = true;
    }
    WakeAllConditionVariable(&changed_);
    WaitForSingleObject(thread_.Get(), INFINITE);
  }

  void Add(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      TSlot *slot = nullptr;
      {
        TExclusiveLock guard(lock_);
        while (free_.empty())
          SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        slot = free_.back();
        free_.pop_back();
      }
      const auto piece = bytes.first(std::min(kSlotBytes, bytes.size()));
      slot->assign(piece.begin(), piece.end());
      Post(slot);
      bytes = bytes.subspan(piece.size());
    }
  }

  TDigest Digest() override {
    Post(nullptr);
    TExclusiveLock guard(lock_);
    while (!finished_)
      SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    finished_ = false;
    if (!failure_.empty())
      throw EFailure(failure_);
    return digest_;
  }

private:
  using TSlot = std::vector<std::byte>;

  // A slot of bytes to hash, or null for the end of a digest.
  void Post(TSlot *slot) {
    {
      TExclusiveLock guard(lock_);
      queue_.push_back(slot);
    }
    WakeAllConditionVariable(&changed_);
  }

  static DWORD WINAPI HashingThread(void *self) {
    static_cast<TBackgroundSha256 *>(self)->HashQueue();
    return 0;
  }

  // No exception leaves this thread: a failure is kept for the next Digest.
  void HashQueue() {
    try {
      algorithm_ = OpenSha256();
      hash_ = NewHash();
    } catch (const EFailure &failure) {
      failure_ = failure.Message();
    }
    for (;;) {
      TSlot *slot = nullptr;
      {
        TExclusiveLock guard(lock_);
        while (queue_.empty() && !stopping_)
          SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        if (queue_.empty())
          return;
        slot = queue_.front();
        queue_.pop_front();
      }
      if (slot)
        HashSlot(*slot);
      else
        FinishDigest();
      WakeAllConditionVariable(&changed_);
    }
  }

  void HashSlot(TSlot &slot) {
    if (failure_.empty())
      Check(Bcrypt().HashData(hash_.Get(), reinterpret_cast<PUCHAR>(slot.data()),
                              static_cast<ULONG>(slot.size()), 0));
    TExclusiveLock guard(lock_);
    free_.push_back(&slot);
  }

  void FinishDigest() {
    TDigest digest{};
    if (failure_.empty())
      Check(Bcrypt().FinishHash(hash_.Get(), reinterpret_cast<PUCHAR>(digest.data()), digest.size(), 0));
    if (failure_.empty()) {
      try {
        hash_ = NewHash();
      } catch (const EFailure &failure) {
        failure_ = failure.Message();
      }
    }
    TExclusiveLock guard(lock_);
    digest_ = digest;
    finished_ = true;
  }

  void Check(NTSTATUS status) {
    if (!BCRYPT_SUCCESS(status))
      failure_ = StatusFailure(status);
  }

  static std::wstring StatusFailure(NTSTATUS status) {
    return L"Unable to compute a digest: status " + DecimalText(static_cast<ULONG>(status));
  }

  static TUniqueAlgorithm OpenSha256() {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (const NTSTATUS status =
            Bcrypt().OpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        !BCRYPT_SUCCESS(status))
      throw EFailure(StatusFailure(status));
    return TUniqueAlgorithm(algorithm);
  }

  TUniqueHash NewHash() const {
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (const NTSTATUS status = Bcrypt().CreateHash(algorithm_.Get(), &hash, nullptr, 0, nullptr, 0, 0);
        !BCRYPT_SUCCESS(status))
      throw EFailure(StatusFailure(status));
    return TUniqueHash(hash);
  }

  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
  TSlot slots_[kSlots];
  std::vector<TSlot *> free_; // under lock_
  std::deque<TSlot *> queue_; // under lock_
  bool stopping_ = false;     // under lock_
  bool finished_ = false;     // under lock_, with digest_
  TDigest digest_{};
  // The hashing thread's own; the others read it only once it has finished a digest.
  std::wstring failure_;
  TUniqueAlgorithm algorithm_;
  TUniqueHash hash_;
  TUniqueKernelHandle thread_; // last: it is waited for before the rest goes
};
} // namespace

std::unique_ptr<THasher> StartSystemSha256() { return std::make_unique<TBackgroundSha256>(); }
