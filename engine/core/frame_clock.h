#pragma once
// Where the frame loop gets each frame's duration. A fixed clock makes every run with the same
// seed and input identical (tests, bots, benchmarks); the real clock follows the wall.
#include <chrono>
#include <memory>

namespace engine {

class IFrameClock {
 public:
  virtual ~IFrameClock() = default;
  // Seconds since the previous call (the first call answers the first frame's duration).
  virtual double NextFrameSeconds() = 0;
  // Seconds since the clock started, for realtimeSinceStartup. Under a fixed clock this is
  // simulated time too, so real-time waits stay deterministic.
  virtual double RealtimeSeconds() const = 0;
  // True when RealtimeSeconds moves on by itself between two frames (the wall), so that
  // realtimeSinceStartup is read live instead of from the frame's start.
  virtual bool FollowsWall() const { return false; }
};

class FixedFrameClock final : public IFrameClock {
 public:
  explicit FixedFrameClock(double frameSeconds) : frameSeconds_(frameSeconds) {}
  double NextFrameSeconds() override {
    elapsed_ += frameSeconds_;
    return frameSeconds_;
  }
  double RealtimeSeconds() const override { return elapsed_; }
  double frameSeconds() const { return frameSeconds_; }
  void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

 private:
  double frameSeconds_ = 1.0 / 60.0;
  double elapsed_ = 0.0;
};

class RealFrameClock final : public IFrameClock {
 public:
  RealFrameClock() : start_(Clock::now()), last_(start_) {}
  double NextFrameSeconds() override {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
  }
  double RealtimeSeconds() const override { return std::chrono::duration<double>(Clock::now() - start_).count(); }
  bool FollowsWall() const override { return true; }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_;
  Clock::time_point last_;
};

}  // namespace engine
