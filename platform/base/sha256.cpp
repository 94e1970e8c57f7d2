#include "platform/base/sha256.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define SHA256_HAS_SHA_INSTRUCTIONS 1
#endif

namespace {
constexpr std::array<std::uint32_t, 8> kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::size_t kBlockBytes = 64;

std::uint32_t BigEndianWord(const std::byte *bytes) {
  return std::to_integer<std::uint32_t>(bytes[0]) << 24 | std::to_integer<std::uint32_t>(bytes[1]) << 16 |
         std::to_integer<std::uint32_t>(bytes[2]) << 8 | std::to_integer<std::uint32_t>(bytes[3]);
}

void CompressPortable(std::uint32_t *state, const std::byte *blocks, std::size_t count) {
  for (; count > 0; --count, blocks += kBlockBytes) {
    std::uint32_t schedule[64];
    for (int t = 0; t < 16; ++t)
      schedule[t] = BigEndianWord(blocks + 4 * t);
    for (int t = 16; t < 64; ++t) {
      const std::uint32_t w15 = schedule[t - 15], w2 = schedule[t - 2];
      schedule[t] = schedule[t - 16] + (std::rotr(w15, 7) ^ std::rotr(w15, 18) ^ (w15 >> 3)) +
                    schedule[t - 7] + (std::rotr(w2, 17) ^ std::rotr(w2, 19) ^ (w2 >> 10));
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5],
                  g = state[6], h = state[7];
    for (int t = 0; t < 64; ++t) {
      const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                               ((e & f) ^ (~e & g)) + kRoundConstants[t] + schedule[t];
      const std::uint32_t t2 =
          (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

#ifdef SHA256_HAS_SHA_INSTRUCTIONS
// The SHA extensions keep the state as ABEF and CDGH, and do two rounds an instruction.
__attribute__((target("sha,ssse3,sse4.1"))) void
CompressWithShaInstructions(std::uint32_t *state, const std::byte *blocks, std::size_t count) {
  const __m128i wordByteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(state)), 0xB1);
  const __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(state + 4)), 0x1B);
  __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
  __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);
  for (; count > 0; --count, blocks += kBlockBytes) {
    const __m128i abefBefore = abef, cdghBefore = cdgh;
    __m128i words[4]; // the schedule's last 16 words, four to an element
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
      __m128i &next = words[i % 4];
      if (i < 4)
        next = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(blocks + 16 * i)),
                                wordByteSwap);
      else
        next = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(next, words[(i + 1) % 4]),
                                                  _mm_alignr_epi8(words[(i + 3) % 4], words[(i + 2) % 4], 4)),
                                    words[(i + 3) % 4]);
      const __m128i message =
          _mm_add_epi32(next, _mm_loadu_si128(reinterpret_cast<const __m128i *>(kRoundConstants + 4 * i)));
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i *>(state), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}
#endif
} // namespace

bool TSha256::HasShaInstructions() {
#ifdef SHA256_HAS_SHA_INSTRUCTIONS
  static const bool has = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
      return false;
    const bool ssse3 = c & bit_SSSE3, sse41 = c & bit_SSE4_1;
    return ssse3 && sse41 && __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
  }();
  return has;
#else
  return false;
#endif
}

TSha256::TSha256(TSha256Engine engine) : compress_(CompressPortable) {
#ifdef SHA256_HAS_SHA_INSTRUCTIONS
  if (engine == TSha256Engine::kFastest && HasShaInstructions())
    compress_ = CompressWithShaInstructions;
#else
  (void)engine;
#endif
  Restart();
}

void TSha256::Restart() {
  state_ = kInitialState;
  pendingBytes_ = 0;
  totalBytes_ = 0;
}

void TSha256::Add(std::span<const std::byte> bytes) {
  totalBytes_ += bytes.size();
  if (pendingBytes_ > 0) {
    const std::size_t taken = std::min(kBlockBytes - pendingBytes_, bytes.size());
    std::copy_n(bytes.begin(), taken, pending_.begin() + pendingBytes_);
    pendingBytes_ += taken;
    bytes = bytes.subspan(taken);
    if (pendingBytes_ < kBlockBytes)
      return;
    compress_(state_.data(), pending_.data(), 1);
    pendingBytes_ = 0;
  }
  const std::size_t wholeBlocks = bytes.size() / kBlockBytes;
  if (wholeBlocks > 0)
    compress_(state_.data(), bytes.data(), wholeBlocks);
  bytes = bytes.subspan(wholeBlocks * kBlockBytes);
  std::copy(bytes.begin(), bytes.end(), pending_.begin());
  pendingBytes_ = bytes.size();
}

TDigest TSha256::Finish() {
  // 0x80, zeros up to 8 bytes short of a block's end, then the message's length in bits.
  const std::uint64_t bits = totalBytes_ * 8;
  const std::size_t zerosAndMark = (pendingBytes_ < 56 ? 56 : 120) - pendingBytes_;
  std::array<std::byte, 128> tail{};
  tail[0] = std::byte{0x80};
  for (int i = 0; i < 8; ++i)
    tail[zerosAndMark + i] = static_cast<std::byte>(bits >> (56 - 8 * i));
  Add(std::span(tail).first(zerosAndMark + 8));
  TDigest digest;
  for (std::size_t i = 0; i < state_.size(); ++i)
    for (int j = 0; j < 4; ++j)
      digest[4 * i + j] = static_cast<std::byte>(state_[i] >> (24 - 8 * j));
  Restart();
  return digest;
}
