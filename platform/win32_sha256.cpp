#include "win32_sha256.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <vector>

#include "decimal_text.h"
#include "failure.h"
#include "win32_error_text.h"
#include "win32_exclusive_lock.h"
#include "win32_handles.h"
#include "win32_system_library.h"

namespace {
// Enough to keep the hashing thread busy while the caller writes, small beside a large payload.
constexpr std::size_t kSlotBytes = 256 << 10;
constexpr int kSlots = 2;
// STATUS_DLL_NOT_FOUND: bcrypt.dll or one of its calls could not be had.
constexpr NTSTATUS kNoBcrypt = static_cast<NTSTATUS>(0xC0000135);

// bcrypt.dll's calls, bound at the first use and kept for the program's life.
struct TBcrypt {
  TUniqueModule library = LoadSystemLibrary(L"bcrypt.dll");
  decltype(&BCryptOpenAlgorithmProvider) OpenAlgorithmProvider =
      Bind(OpenAlgorithmProvider, "BCryptOpenAlgorithmProvider");
  decltype(&BCryptCloseAlgorithmProvider) CloseAlgorithmProvider =
      Bind(CloseAlgorithmProvider, "BCryptCloseAlgorithmProvider");
  decltype(&BCryptCreateHash) CreateHash = Bind(CreateHash, "BCryptCreateHash");
  decltype(&BCryptHashData) HashData = Bind(HashData, "BCryptHashData");
  decltype(&BCryptFinishHash) FinishHash = Bind(FinishHash, "BCryptFinishHash");
  decltype(&BCryptDestroyHash) DestroyHash = Bind(DestroyHash, "BCryptDestroyHash");

private:
  template <typename TFunction> TFunction Bind(TFunction, const char *name) const {
    return reinterpret_cast<TFunction>(Address(name));
  }
  void *Address(const char *name) const {
    if (const FARPROC function = GetProcAddress(library.Get(), name))
      return reinterpret_cast<void *>(function);
    throw EFailure(L"Unable to load bcrypt.dll: " + SystemErrorText(GetLastError()));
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

class TBackgroundSha256 final : public THasher {
public:
  TBackgroundSha256() {
    for (TSlot &slot : slots_)
      free_[freeCount_++] = &slot;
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
        while (freeCount_ == 0)
          SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        slot = free_[--freeCount_];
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
    if (!BCRYPT_SUCCESS(status_))
      throw EFailure(L"Unable to compute a digest: status " + DecimalText(static_cast<ULONG>(status_)));
    return digest_;
  }

private:
  using TSlot = std::vector<std::byte>;

  // A slot of bytes to hash, or null for the end of a digest.
  void Post(TSlot *slot) {
    {
      TExclusiveLock guard(lock_);
      queue_[(queueHead_ + queueCount_++) % kQueue] = slot;
    }
    WakeAllConditionVariable(&changed_);
  }

  static DWORD WINAPI HashingThread(void *self) {
    static_cast<TBackgroundSha256 *>(self)->HashQueue();
    return 0;
  }

  // No exception leaves this thread: a failure is kept for the next Digest.
  void HashQueue() {
    status_ = OpenSha256();
    for (;;) {
      TSlot *slot = nullptr;
      {
        TExclusiveLock guard(lock_);
        while (queueCount_ == 0 && !stopping_)
          SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        if (queueCount_ == 0)
          return;
        slot = queue_[queueHead_];
        queueHead_ = (queueHead_ + 1) % kQueue;
        --queueCount_;
      }
      if (slot)
        HashSlot(*slot);
      else
        FinishDigest();
      WakeAllConditionVariable(&changed_);
    }
  }

  void HashSlot(TSlot &slot) {
    if (BCRYPT_SUCCESS(status_))
      status_ = Bcrypt().HashData(hash_.Get(), reinterpret_cast<PUCHAR>(slot.data()),
                                  static_cast<ULONG>(slot.size()), 0);
    TExclusiveLock guard(lock_);
    free_[freeCount_++] = &slot;
  }

  void FinishDigest() {
    TDigest digest{};
    if (BCRYPT_SUCCESS(status_))
      status_ = Bcrypt().FinishHash(hash_.Get(), reinterpret_cast<PUCHAR>(digest.data()), digest.size(), 0);
    if (BCRYPT_SUCCESS(status_))
      status_ = NewHash();
    TExclusiveLock guard(lock_);
    digest_ = digest;
    finished_ = true;
  }

  NTSTATUS OpenSha256() noexcept {
    try {
      BCRYPT_ALG_HANDLE algorithm = nullptr;
      const NTSTATUS status = Bcrypt().OpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
      if (!BCRYPT_SUCCESS(status))
        return status;
      algorithm_.Reset(algorithm);
      return NewHash();
    } catch (...) {
      return kNoBcrypt;
    }
  }

  NTSTATUS NewHash() {
    BCRYPT_HASH_HANDLE hash = nullptr;
    const NTSTATUS status = Bcrypt().CreateHash(algorithm_.Get(), &hash, nullptr, 0, nullptr, 0, 0);
    hash_.Reset(BCRYPT_SUCCESS(status) ? hash : nullptr);
    return status;
  }

  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
  // Every slot, and the end of a digest, may wait in the queue at once.
  static constexpr int kQueue = kSlots + 1;
  TSlot slots_[kSlots];
  TSlot *free_[kSlots];   // under lock_, freeCount_ of them
  int freeCount_ = 0;     // under lock_
  TSlot *queue_[kQueue];  // under lock_: queueCount_ from queueHead_ on, a ring
  int queueHead_ = 0;     // under lock_
  int queueCount_ = 0;    // under lock_
  bool stopping_ = false; // under lock_
  bool finished_ = false; // under lock_, with digest_
  TDigest digest_{};
  // The hashing thread's own; the others read it only once it has finished a digest.
  NTSTATUS status_ = 0;
  TUniqueAlgorithm algorithm_;
  TUniqueHash hash_;
  TUniqueKernelHandle thread_; // last: it is waited for before the rest goes
};
} // namespace

std::unique_ptr<THasher> StartSystemSha256() { return std::make_unique<TBackgroundSha256>(); }

void PrepareSystemSha256() {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCRYPT_SUCCESS(Bcrypt().OpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
    CloseAlgorithm(algorithm);
}
