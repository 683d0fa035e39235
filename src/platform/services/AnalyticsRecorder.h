#pragma once
#include "platform/services/Analytics.h"

#include <iosfwd>
#include <vector>

namespace sawfly {

// One recorded analytics event; compare whole events in tests:
//   EXPECT_EQ(rec.events.back(), AnalyticsEvent::Design("Level4:Win:Stars", 2));
struct AnalyticsEvent {
    enum class Kind { Progression, Design };
    Kind kind = Kind::Progression;
    ProgressionStatus status = ProgressionStatus::Start; // progression only
    std::string name;
    std::optional<int> score; // progression only
    float value = 0;          // design only

    static AnalyticsEvent Progression(ProgressionStatus status, std::string name,
                                      std::optional<int> score = {});
    static AnalyticsEvent Design(std::string name, float value);
    bool operator==(const AnalyticsEvent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const AnalyticsEvent& e);

// Keeps the events in memory, in the order they were sent; for tests.
class AnalyticsRecorder final : public IAnalytics {
  public:
    void Initialize() override { ++initializeCount; }
    void ProgressionEvent(ProgressionStatus status, std::string name, std::optional<int> score) override;
    void DesignEvent(std::string name, float value) override;
    void Clear();

    int initializeCount = 0;
    std::vector<AnalyticsEvent> events;
};

} // namespace sawfly
