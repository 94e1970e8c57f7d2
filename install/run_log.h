#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seams/system_services.h"

// What a run did, step by step, for a player to send to the package's maker: what it found, whose
// rights wrote where, each file and its outcome, every report. It holds no secret.
class TRunLog {
public:
  // Each line is also handed to the sink, when one is set, as it is added.
  void Add(std::wstring line) {
    lines_.push_back(std::move(line));
    if (sink_)
      sink_(lines_.back());
  }
  void SetSink(std::function<void(const std::wstring &)> sink) { sink_ = std::move(sink); }
  // Why the run ended short of installing, which the log's last line gives.
  void SetReason(std::wstring reason) { reason_ = std::move(reason); }
  const std::vector<std::wstring> &Lines() const { return lines_; }
  const std::wstring &Reason() const { return reason_; } // "" while none was given

  // The lines as the file holds them: UTF-8 with a byte order mark, each ended by CRLF.
  std::string FileText() const;
  // One line as the file holds it, ended by CRLF.
  static std::string FileLine(const std::wstring &line);

private:
  std::vector<std::wstring> lines_;
  std::wstring reason_;
  std::function<void(const std::wstring &)> sink_;
};

// "Installer" and the like: whose rights an actor stands for, as the log names them.
std::wstring_view ActorName(TFileActor actor);

// "2026-12-16 19:05:09", with timeSeparator between the hours, minutes and seconds.
std::wstring TimeText(const TLocalTime &time, wchar_t timeSeparator = L':');

// The digest in lower-case hexadecimal.
std::wstring HexText(const TDigest &digest);

// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf8Of(std::wstring_view text);
