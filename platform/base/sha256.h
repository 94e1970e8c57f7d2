#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// A SHA-256 digest.
using TDigest = std::array<std::byte, 32>;

// How the blocks are hashed: the processor's SHA instructions where it has them, plain C++ otherwise.
enum class TSha256Engine { kFastest, kPortable };

// SHA-256 (FIPS 180-4) of the bytes added, in order. The program's own rather than the system's:
// under Wine, bcrypt.dll starts a whole crypto library when loaded and hashes in plain C.
class TSha256 {
public:
  explicit TSha256(TSha256Engine engine = TSha256Engine::kFastest);
  void Add(std::span<const std::byte> bytes);
  // The digest of the bytes added since the last digest; the next bytes start a new one.
  TDigest Finish();

  // Whether kFastest uses the processor's SHA instructions here.
  static bool HasShaInstructions();

private:
  using TCompress = void (*)(std::uint32_t *state, const std::byte *blocks, std::size_t count);
  void Restart();

  TCompress compress_;
  std::array<std::uint32_t, 8> state_{};
  std::array<std::byte, 64> pending_{};
  std::size_t pendingBytes_ = 0;
  std::uint64_t totalBytes_ = 0;
};
