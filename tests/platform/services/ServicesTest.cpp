#include "platform/services/Services.h"
#include "platform/services/RecordingServices.h"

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

TEST(Services, DefaultsAreQuietNullObjects) {
    Services::Reset();
    LogCapture log;
    UseEveryService();
    EXPECT_TRUE(Services::Haptics().Enabled());
    EXPECT_EQ(log.Count("not opening https://example.com"), 1u);
    EXPECT_FALSE(Services::Links().OpenURL("file:///x"));
    Services::Reset();
    EXPECT_FALSE(Services::Haptics().Enabled());
}

TEST(Services, RecordingServicesCaptureThenRestoreDefaults) {
    {
        RecordingServices rec;
        UseEveryService();
        EXPECT_EQ(rec.analytics.initializeCount, 1);
        EXPECT_EQ(rec.analytics.events.size(), 2u);
        EXPECT_EQ(rec.haptics.pulses, std::vector{HapticPulse::Heavy});
        EXPECT_EQ(rec.links.opened, std::vector<std::string>{"https://example.com"});
        EXPECT_EQ(&Services::Analytics(), &rec.analytics);
    }
    EXPECT_EQ(dynamic_cast<AnalyticsRecorder*>(&Services::Analytics()), nullptr);
}

TEST(Services, InstallingNullPutsTheNullObjectBack) {
    Services::SetAnalytics(std::make_unique<AnalyticsRecorder>());
    Services::SetHaptics(std::make_unique<HapticsRecorder>());
    Services::SetLinks(std::make_unique<LinkRecorder>());
    Services::SetAnalytics(nullptr);
    Services::SetHaptics(nullptr);
    Services::SetLinks(nullptr);
    EXPECT_EQ(dynamic_cast<AnalyticsRecorder*>(&Services::Analytics()), nullptr);
    EXPECT_EQ(dynamic_cast<HapticsRecorder*>(&Services::Haptics()), nullptr);
    EXPECT_EQ(dynamic_cast<LinkRecorder*>(&Services::Links()), nullptr);
    UseEveryService();
    Services::Reset();
}

} // namespace
} // namespace sawfly
