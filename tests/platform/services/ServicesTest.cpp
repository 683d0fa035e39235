/*
 * Tests that the service getters return the objects of the current run. A run starts with null
 * objects that do nothing much, and recorders or other services can be installed in their place.
 * RunState::Scope makes a run current while it lives; some tests open a second one inside the
 * first to show that neither run sees the other's services.
 */
#include "platform/services/Services.h"
#include "platform/services/RecordingServices.h"

#include "platform/run/RunState.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

namespace sawfly {
namespace {

void UseEveryService() {
    Services::Analytics().Initialize();
    Services::Analytics().ProgressionEvent(ProgressionStatus::Start, "1", std::nullopt);
    Services::Analytics().DesignEvent("Level1:Win:Stars", 3);
    Services::Haptics().SetEnabled(true);
    Services::Haptics().Heavy();
    Services::Links().OpenURL("https://example.com");
}

// Each test is a run of its own, with services of its own.
struct ServicesTest : ::testing::Test {
    // Declared before the scope, which refers to it: the scope is then built after the run and
    // ends before it.
    RunState run;
    RunState::Scope scope{run};
};

TEST_F(ServicesTest, DefaultsAreQuietNullObjects) {
    LogCapture log;
    UseEveryService();
    EXPECT_TRUE(Services::Haptics().Enabled());
    EXPECT_EQ(log.Count("not opening https://example.com"), 1u);
    EXPECT_FALSE(Services::Links().OpenURL("file:///x"));
    // Another run starts with its own, switched off.
    RunState other;
    RunState::Scope inOther(other);
    EXPECT_FALSE(Services::Haptics().Enabled());
}

TEST_F(ServicesTest, RecordingServicesCaptureTheirRunOnly) {
    // Creating this is enough: its recorders are installed in the current run, as the address
    // check below confirms.
    RecordingServices rec;
    UseEveryService();
    EXPECT_EQ(rec.analytics.initializeCount, 1);
    EXPECT_EQ(rec.analytics.events.size(), 2u);
    EXPECT_EQ(rec.haptics.pulses, std::vector{HapticPulse::Heavy});
    EXPECT_EQ(rec.links.opened, std::vector<std::string>{"https://example.com"});
    EXPECT_EQ(&Services::Analytics(), &rec.analytics);
    {
        RunState other;
        RunState::Scope inOther(other);
        EXPECT_EQ(dynamic_cast<AnalyticsRecorder*>(&Services::Analytics()), nullptr);
        UseEveryService();
    }
    // Still two, because the events of the inner run went to that run's own service.
    EXPECT_EQ(rec.analytics.events.size(), 2u);
    EXPECT_EQ(&Services::Analytics(), &rec.analytics);
}

TEST_F(ServicesTest, InstallingNullPutsTheNullObjectBack) {
    // Recorders go in first, so that null has something to replace and the checks cannot pass on
    // untouched defaults.
    Services::SetAnalytics(std::make_unique<AnalyticsRecorder>());
    Services::SetHaptics(std::make_unique<HapticsRecorder>());
    Services::SetLinks(std::make_unique<LinkRecorder>());
    Services::SetAnalytics(nullptr);
    Services::SetHaptics(nullptr);
    Services::SetLinks(nullptr);
    EXPECT_EQ(dynamic_cast<AnalyticsRecorder*>(&Services::Analytics()), nullptr);
    EXPECT_EQ(dynamic_cast<HapticsRecorder*>(&Services::Haptics()), nullptr);
    EXPECT_EQ(dynamic_cast<LinkRecorder*>(&Services::Links()), nullptr);
    // The getters return references, so each must have a real object behind it even after null was
    // installed.
    UseEveryService();
}

} // namespace
} // namespace sawfly
