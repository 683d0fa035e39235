#pragma once
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/services/LinkRecorder.h"

namespace sawfly {

// For tests: installs a recorder for each service of the current run (make the world first);
// the recorders belong to the run and go with it.
//   RecordingServices rec;
//   controller.LevelComplete();
//   EXPECT_EQ(rec.analytics.events.size(), 2u);
class RecordingServices {
  public:
    RecordingServices();
    ~RecordingServices();
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    AnalyticsRecorder& analytics;
    HapticsRecorder& haptics;
    LinkRecorder& links;
};

} // namespace sawfly
