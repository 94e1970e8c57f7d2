#pragma once

#include <optional>
#include <utility>

// One install run at a time. The run lets window messages through, so the user can press OK
// or Close again before it has returned: a second start is refused, and a request to close
// is held until the run is over.
class TRunGate {
public:
  // The run in progress; it ends when this is destroyed, on every path.
  class TRun {
  public:
    explicit TRun(TRunGate &gate) : gate_(&gate) { gate_->running_ = true; }
    TRun(TRun &&other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
    TRun(const TRun &) = delete;
    TRun &operator=(const TRun &) = delete;
    TRun &operator=(TRun &&) = delete;
    ~TRun() {
      if (gate_)
        gate_->running_ = false;
    }

  private:
    TRunGate *gate_;
  };

  bool Running() const { return running_; }

  // Starts a run; nothing while one is in progress.
  std::optional<TRun> Start() {
    std::optional<TRun> run;
    if (!running_)
      run.emplace(*this);
    return run;
  }

  // A request to close the window: true when it may close now; during a run it is held.
  bool RequestClose() {
    closeHeld_ = running_;
    return !running_;
  }

  // True once, after a run is over, when a close was requested during it.
  bool TakeHeldClose() { return !running_ && std::exchange(closeHeld_, false); }

private:
  bool running_ = false;
  bool closeHeld_ = false;
};
