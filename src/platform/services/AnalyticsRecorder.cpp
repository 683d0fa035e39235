/*
 * Builds analytics events through two factories, which the recorder's methods use to append to one
 * in-memory list, and prints events in the form of the factory calls.
 */
#include "platform/services/AnalyticsRecorder.h"

#include <ostream>

namespace sawfly {

AnalyticsEvent AnalyticsEvent::Progression(ProgressionStatus status, std::string name,
                                           std::optional<int> score) {
    // Fields that a kind does not use keep their defaults, so the defaulted equality never differs
    // over them.
    AnalyticsEvent e;
    e.kind = Kind::Progression;
    e.status = status;
    e.name = std::move(name);
    e.score = score;
    return e;
}

AnalyticsEvent AnalyticsEvent::Design(std::string name, float value) {
    AnalyticsEvent e;
    e.kind = Kind::Design;
    e.name = std::move(name);
    e.value = value;
    return e;
}

std::ostream& operator<<(std::ostream& os, const AnalyticsEvent& e) {
    if (e.kind == AnalyticsEvent::Kind::Design)
        return os << "Design(\"" << e.name << "\", " << e.value << ")";
    os << "Progression(" << ToString(e.status) << ", \"" << e.name << "\"";
    // Tests presence, not value: a score of 0 is printed, while a missing one leaves just the
    // status and name.
    if (e.score)
        os << ", " << *e.score;
    return os << ")";
}

void AnalyticsRecorder::ProgressionEvent(ProgressionStatus status, std::string name,
                                         std::optional<int> score) {
    events.push_back(AnalyticsEvent::Progression(status, std::move(name), score));
}

void AnalyticsRecorder::DesignEvent(std::string name, float value) {
    events.push_back(AnalyticsEvent::Design(std::move(name), value));
}

void AnalyticsRecorder::Clear() {
    initializeCount = 0;
    events.clear();
}

} // namespace sawfly
