/*
 * Checks that pulses are recorded only while the switch is on, that the null version still
 * remembers the switch, and that the three pulse kinds map to rumbles within range that differ in
 * strength or length.
 */
#include "platform/services/HapticsRecorder.h"
#include "platform/services/NullHaptics.h"

#include <gtest/gtest.h>

namespace sawfly {
namespace {

void PulseAll(IHaptics& h) {
    h.Medium();
    h.Heavy();
    h.Failure();
}

TEST(Haptics, PulsesPlayOnlyWhileSwitchedOn) {
    HapticsRecorder rec;
    EXPECT_FALSE(rec.Enabled()); // off until the game switches it on
    PulseAll(rec);
    EXPECT_TRUE(rec.pulses.empty());

    rec.SetEnabled(true);
    EXPECT_TRUE(rec.Enabled());
    PulseAll(rec);
    EXPECT_EQ(rec.pulses, (std::vector{HapticPulse::Medium, HapticPulse::Heavy, HapticPulse::Failure}));

    rec.SetEnabled(false);
    rec.Heavy();
    // Still the three from before: switching off keeps what was recorded and drops the new pulse.
    EXPECT_EQ(rec.pulses.size(), 3u);
}

TEST(Haptics, NullHapticsKeepsTheSwitch) {
    NullHaptics h;
    h.SetEnabled(true);
    EXPECT_TRUE(h.Enabled());
    // Nothing is recorded here to compare; the calls only have to return while switched on.
    PulseAll(h);
}

TEST(Haptics, RumbleShapesAreInRangeAndDistinct) {
    const HapticPulse all[] = {HapticPulse::Medium, HapticPulse::Heavy, HapticPulse::Failure};
    for (HapticPulse p : all) {
        RumbleShape s = ShapeOf(p);
        EXPECT_GT(s.durationMs, 0u) << ToString(p);
        EXPECT_TRUE(s.lowFrequency > 0 && s.lowFrequency <= 1 && s.highFrequency >= 0 && s.highFrequency <= 1)
            << ToString(p);
    }
    EXPECT_GT(ShapeOf(HapticPulse::Heavy).lowFrequency, ShapeOf(HapticPulse::Medium).lowFrequency);
    EXPECT_GT(ShapeOf(HapticPulse::Failure).durationMs, ShapeOf(HapticPulse::Heavy).durationMs);
}

} // namespace
} // namespace sawfly
