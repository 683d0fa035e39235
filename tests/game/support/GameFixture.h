#pragma once
#include "game/GameComponents.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/World.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

#include <gtest/gtest.h>

#include <memory>

namespace sawfly::testing {

// A fresh world with an in-memory preference store and recording services, and the game's
// components registered and its layers linked as the game does at start-up.
struct GameFixture : ::testing::Test {
    World world;
    LogCapture log;
    AnalyticsRecorder* analytics = nullptr;
    HapticsRecorder* haptics = nullptr;

    GameFixture() {
        RegisterGameComponents();
        Preferences::SetCurrent(PreferenceStore::OpenInMemory());
        auto a = std::make_unique<AnalyticsRecorder>();
        analytics = a.get();
        Services::SetAnalytics(std::move(a));
        auto h = std::make_unique<HapticsRecorder>();
        haptics = h.get();
        Services::SetHaptics(std::move(h));
    }
    void Frame(int n = 1) { world.StepFrames(n); }
};

} // namespace sawfly::testing
