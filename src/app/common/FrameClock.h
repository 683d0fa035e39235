#pragma once

namespace sawfly {

// Where the program loop reads the time and waits. Tests drive the loop with a fake one.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    // Seconds on a clock that never goes back; only differences count.
    virtual double Seconds() = 0;
    virtual void SleepFor(double seconds) = 0;
};

// The machine's steady clock.
class SteadyFrameClock final : public FrameClock {
  public:
    double Seconds() override;
    void SleepFor(double seconds) override;
};

} // namespace sawfly
