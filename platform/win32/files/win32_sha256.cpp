#include "platform/win32/files/win32_sha256.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/base/failure.h"
#include "platform/base/sha256.h"
#include "platform/win32/base/win32_error_text.h"
#include "platform/win32/base/win32_exclusive_lock.h"
#include "platform/win32/base/win32_handles.h"

namespace {
// Enough to keep the hashing thread busy while the caller writes, small beside a large payload.
constexpr std::size_t kSlotBytes = 256 << 10;
constexpr int kSlots = 2;

class TBackgroundSha256 final : public THasher {
public:
  TBackgroundSha256() {
    for (TSlot &slot : slots_)
      free_[freeCount_++] = &slot;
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

  void HashQueue() noexcept {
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
    sha256_.Add(slot);
    TExclusiveLock guard(lock_);
    free_[freeCount_++] = &slot;
  }

  void FinishDigest() {
    const TDigest digest = sha256_.Finish();
    TExclusiveLock guard(lock_);
    digest_ = digest;
    finished_ = true;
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
  TSha256 sha256_;             // the hashing thread's own
  TUniqueKernelHandle thread_; // last: it is waited for before the rest goes
};
} // namespace

std::unique_ptr<THasher> StartBackgroundSha256() { return std::make_unique<TBackgroundSha256>(); }
