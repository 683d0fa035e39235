#pragma once
#include <cstdint>
#include <string_view>

namespace sawfly {

enum class HapticPulse { Medium, Heavy, Failure };

std::string_view ToString(HapticPulse pulse);

// A pulse as a rumble motor plays it: strengths 0..1 of the low- and high-frequency
// motors for a duration.
struct RumbleShape {
    float lowFrequency;
    float highFrequency;
    std::uint32_t durationMs;
};
RumbleShape ShapeOf(HapticPulse pulse);

// Haptic feedback with a global on switch; pulses do nothing while it is off.
class IHaptics {
  public:
    virtual ~IHaptics() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() = 0;
    virtual void Medium() = 0;
    virtual void Heavy() = 0;
    virtual void Failure() = 0;
};

// The switch, written once: an implementation (the controller rumble, a recorder) only
// plays the pulses that pass it. Starts switched off.
class SwitchedHaptics : public IHaptics {
  public:
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() override { return enabled_; }
    void Medium() final { Pass(HapticPulse::Medium); }
    void Heavy() final { Pass(HapticPulse::Heavy); }
    void Failure() final { Pass(HapticPulse::Failure); }

  protected:
    virtual void Play(HapticPulse pulse) = 0;

  private:
    void Pass(HapticPulse pulse) {
        if (enabled_)
            Play(pulse);
    }
    bool enabled_ = false;
};

} // namespace sawfly
