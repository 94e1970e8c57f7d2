#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The conversation between the installer and its elevated worker: messages of a kind and a UTF-16
// text, each after its length. Any program of the player's can start a worker through the prompt and
// speak to it, so the worker takes only a folder to judge and the order to go, and anything that is
// not a message of this form ends the conversation.
//
//   program                       worker
//   kInstall <final game folder>  ->
//                                 <- kLog <line>, any number
//                                 <- kReady (files written and checked) or kStopped <report>
//   kGo ["unattended"]            ->
//                                 <- kLog <line>, any number
//                                 <- kDone (in place, script started, or unattended: ended) or
//                                    kFailed <report>
//
// kGo's text asks for the script's unattended run, "unattended" (no console, its output as kLog
// lines, kDone once it has ended), or its own console (""); either runs the same script, so a hostile
// program gains nothing by choosing.
enum class TWorkerMessageKind : std::uint8_t {
  kInstall = 'I',
  kGo = 'G',
  kLog = 'L',
  kReady = 'R',
  kStopped = 'S', // before anything was put in place
  kFailed = 'F',  // while files were put in place or the script started
  kDone = 'D',
};

// kGo's text for the unattended run of the script.
inline constexpr wchar_t kWorkerUnattended[] = L"unattended";

struct TWorkerMessage {
  TWorkerMessageKind kind;
  std::wstring text;

  bool operator==(const TWorkerMessage &) const = default;
};

// The most a message may hold after its length: a kind and a long path's worth of text.
inline constexpr std::uint32_t kMaxWorkerMessageBytes = 1 + 2 * 32768;

// The length (4 bytes, little-endian, of what follows), the kind, then the text in UTF-16LE.
std::vector<std::byte> EncodeWorkerMessage(const TWorkerMessage &message);

// The length a message's first 4 bytes give; nothing when it is 0 or past kMaxWorkerMessageBytes.
std::optional<std::uint32_t> WorkerMessageLength(std::span<const std::byte, 4> header);

// The message of what follows the length; nothing for an unknown kind or a text of an odd length.
std::optional<TWorkerMessage> DecodeWorkerMessage(std::span<const std::byte> body);

// One end of the conversation. Both ends may block; neither is called from two threads at once.
class TWorkerChannel {
public:
  virtual ~TWorkerChannel() = default;
  // Throws EFailure when the other end has gone.
  virtual void Send(const TWorkerMessage &message) = 0;
  // The next message; nothing when the other end has gone, sent what is not a message, or sent
  // nothing for too long. After nothing, the conversation is over.
  virtual std::optional<TWorkerMessage> Receive() = 0;
};
