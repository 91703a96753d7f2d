#pragma once
// When the next frame is due: frames follow the display's refresh (60 Hz when it is unknown) on a
// steady cadence. A frame that starts a little late keeps the cadence; one that starts more than a
// frame late starts it afresh, so a stall never brings a burst of catch-up frames. A frame started
// early (input woke an idle loop) leaves the cadence as it was. Back-ends do the waiting.

namespace tav {

class FramePacer {
 public:
  static constexpr double kFallbackHz = 60;

  explicit FramePacer(double hz = kFallbackHz) { SetRefreshRate(hz); }
  // The display's refresh in Hz; zero or less when it is not known.
  void SetRefreshRate(double hz) { period_ = 1.0 / (hz > 0 ? hz : kFallbackHz); }
  double period() const { return period_; }

  // A frame starts at `now` (seconds on any steady clock).
  void FrameStarted(double now) {
    if (!started_) {
      started_ = true;
      due_ = now + period_;
    } else if (now < due_) {
      // Early: the next frame is still due when it was.
    } else if (now - due_ < period_) {
      due_ += period_;
    } else {
      due_ = now + period_;
    }
  }
  // Seconds from `now` until the next frame is due (0 when it is due already).
  double WaitFrom(double now) const { return started_ && due_ > now ? due_ - now : 0.0; }
  double due() const { return due_; }

 private:
  double period_ = 1.0 / kFallbackHz;
  double due_ = 0;
  bool started_ = false;
};

}  // namespace tav
