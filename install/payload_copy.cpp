#include "install/payload_copy.h"

#include <algorithm>
#include <vector>

namespace {
// Large enough that the system's per-call cost disappears, small beside any payload worth copying.
constexpr std::uint64_t kCopyBuffer = std::uint64_t{1} << 20;
} // namespace

TDigest CopyPayload(const TPayload &payload, TOutputFile &file, THasher &hasher) {
  const std::uint64_t size = payload.Size();
  std::vector<std::byte> buffer(static_cast<std::size_t>(std::min(kCopyBuffer, size)));
  for (std::uint64_t offset = 0; offset < size; offset += buffer.size()) {
    const auto chunk =
        std::span(buffer).first(static_cast<std::size_t>(std::min(kCopyBuffer, size - offset)));
    payload.Read(offset, chunk);
    hasher.Add(chunk); // first: the hasher may work on these bytes while they are written
    file.Write(chunk);
  }
  file.Flush(); // while the hasher finishes the last bytes
  return hasher.Digest();
}
