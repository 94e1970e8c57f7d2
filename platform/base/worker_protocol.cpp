#include "platform/base/worker_protocol.h"

#include <algorithm>

namespace {
bool KnownKind(std::byte kind) {
  using enum TWorkerMessageKind;
  constexpr TWorkerMessageKind kinds[] = {kInstall, kGo, kLog, kReady, kStopped, kFailed, kDone};
  return std::ranges::any_of(kinds, [&](TWorkerMessageKind known) { return std::byte(known) == kind; });
}
} // namespace

std::vector<std::byte> EncodeWorkerMessage(const TWorkerMessage &message) {
  const std::uint32_t length = static_cast<std::uint32_t>(1 + 2 * message.text.size());
  std::vector<std::byte> bytes;
  bytes.reserve(4 + length);
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(std::byte((length >> shift) & 0xFF));
  bytes.push_back(std::byte(message.kind));
  for (const wchar_t c : message.text) { // UTF-16 code units, as Windows keeps them
    const auto unit = static_cast<std::uint16_t>(c);
    bytes.push_back(std::byte(unit & 0xFF));
    bytes.push_back(std::byte(unit >> 8));
  }
  return bytes;
}

std::optional<std::uint32_t> WorkerMessageLength(std::span<const std::byte, 4> header) {
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i)
    length = (length << 8) | std::to_integer<std::uint32_t>(header[i]);
  if (length == 0 || length > kMaxWorkerMessageBytes)
    return std::nullopt;
  return length;
}

std::optional<TWorkerMessage> DecodeWorkerMessage(std::span<const std::byte> body) {
  if (body.empty() || body.size() % 2 == 0 || !KnownKind(body[0]))
    return std::nullopt;
  TWorkerMessage message{static_cast<TWorkerMessageKind>(body[0]), {}};
  for (std::size_t i = 1; i + 1 < body.size(); i += 2)
    message.text += static_cast<wchar_t>(std::to_integer<std::uint16_t>(body[i]) |
                                         std::to_integer<std::uint16_t>(body[i + 1]) << 8);
  return message;
}
