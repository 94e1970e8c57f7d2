#pragma once

#include <exception>
#include <string>
#include <utility>

// A failure of an operation; its message is what the generic failure report shows.
class EFailure : public std::exception {
public:
  explicit EFailure(std::wstring message) : message_(std::move(message)) {}

  const std::wstring &Message() const noexcept { return message_; }
  const char *what() const noexcept override { return "EFailure"; }

private:
  std::wstring message_;
};

// The elevated worker did not start: the prompt was declined, or no administrator was at hand.
class EWorkerNotStarted : public EFailure {
public:
  using EFailure::EFailure;
};
