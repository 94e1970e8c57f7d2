#include <array>
#include <cstddef>
#include <span>

#include <gtest/gtest.h>

#include "platform/base/worker_protocol.h"

namespace {
std::array<std::byte, 4> Header(std::uint32_t length) {
  return {std::byte(length & 0xFF), std::byte(length >> 8 & 0xFF), std::byte(length >> 16 & 0xFF),
          std::byte(length >> 24)};
}

TEST(WorkerProtocol, AMessageComesBackAsItWasSent) {
  const TWorkerMessage sent{TWorkerMessageKind::kInstall, L"C:\\Spiele\\NHL 09 \u00e9t\u00e9 \u20ac"};
  const std::vector<std::byte> bytes = EncodeWorkerMessage(sent);
  const std::optional<std::uint32_t> length = WorkerMessageLength(std::span(bytes).first<4>());
  ASSERT_EQ(length, bytes.size() - 4);
  EXPECT_EQ(DecodeWorkerMessage(std::span(bytes).subspan(4)), sent);
  const std::vector<std::byte> go = EncodeWorkerMessage({TWorkerMessageKind::kGo, L""});
  EXPECT_EQ(go.size(), 5u);
  EXPECT_EQ(DecodeWorkerMessage(std::span(go).subspan(4)), (TWorkerMessage{TWorkerMessageKind::kGo, L""}));
}

// Whatever a program of the player's sends that is not a message ends the conversation.
TEST(WorkerProtocol, WhatIsNotAMessageIsRefused) {
  EXPECT_EQ(WorkerMessageLength(Header(0)), std::nullopt);
  EXPECT_EQ(WorkerMessageLength(Header(kMaxWorkerMessageBytes + 1)), std::nullopt);
  EXPECT_EQ(WorkerMessageLength(Header(0xFFFFFFFF)), std::nullopt);
  EXPECT_EQ(WorkerMessageLength(Header(kMaxWorkerMessageBytes)), kMaxWorkerMessageBytes);
  const std::byte unknownKind[] = {std::byte('Z'), std::byte('a'), std::byte(0)};
  EXPECT_EQ(DecodeWorkerMessage(unknownKind), std::nullopt);
  const std::byte halfAUnit[] = {std::byte('I'), std::byte('a')};
  EXPECT_EQ(DecodeWorkerMessage(halfAUnit), std::nullopt);
  EXPECT_EQ(DecodeWorkerMessage({}), std::nullopt);
}
} // namespace
