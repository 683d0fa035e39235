/*
 * Keeps one set of service objects for each run and hands out references to those installed. A
 * slot is not left empty: it starts with a null object, and its setter puts a new one in place of
 * nullptr, so the getters dereference without a check.
 */
#include "platform/services/Services.h"

#include "platform/run/RunState.h"
#include "platform/services/NullAnalytics.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/NullLinkOpener.h"

namespace sawfly {

namespace {
struct Current {
    std::unique_ptr<IAnalytics> analytics = std::make_unique<NullAnalytics>();
    std::unique_ptr<IHaptics> haptics = std::make_unique<NullHaptics>();
    std::unique_ptr<ILinkOpener> links = std::make_unique<NullLinkOpener>();
};
// The run's services.
Current& Slots() {
    return RunLocal<Current>();
}
} // namespace

IAnalytics& Services::Analytics() {
    return *Slots().analytics;
}
IHaptics& Services::Haptics() {
    return *Slots().haptics;
}
ILinkOpener& Services::Links() {
    return *Slots().links;
}

void Services::SetAnalytics(std::unique_ptr<IAnalytics> analytics) {
    // The assignment destroys the previous client, so a reference taken earlier from Analytics()
    // must not be used afterwards. The other two setters work alike.
    Slots().analytics = analytics ? std::move(analytics) : std::make_unique<NullAnalytics>();
}

void Services::SetHaptics(std::unique_ptr<IHaptics> haptics) {
    Slots().haptics = haptics ? std::move(haptics) : std::make_unique<NullHaptics>();
}

void Services::SetLinks(std::unique_ptr<ILinkOpener> links) {
    Slots().links = links ? std::move(links) : std::make_unique<NullLinkOpener>();
}

} // namespace sawfly
