/*
 * Puts a recorder into each of the run's three service slots and keeps references to them. Each
 * reference is taken before the pointer moves into Services, which then owns the recorder, so it
 * holds only until that slot is replaced.
 */
#include "platform/services/RecordingServices.h"

#include "platform/services/Services.h"

namespace sawfly {

namespace {

AnalyticsRecorder& InstallAnalytics() {
    auto rec = std::make_unique<AnalyticsRecorder>();
    auto& ref = *rec;
    Services::SetAnalytics(std::move(rec));
    return ref;
}
HapticsRecorder& InstallHaptics() {
    auto rec = std::make_unique<HapticsRecorder>();
    auto& ref = *rec;
    Services::SetHaptics(std::move(rec));
    return ref;
}
LinkRecorder& InstallLinks() {
    auto rec = std::make_unique<LinkRecorder>();
    auto& ref = *rec;
    Services::SetLinks(std::move(rec));
    return ref;
}
} // namespace

RecordingServices::RecordingServices()
    : analytics(InstallAnalytics()), haptics(InstallHaptics()), links(InstallLinks()) {}

// Uninstalls nothing: the recorders stay in their slots.
RecordingServices::~RecordingServices() = default;

} // namespace sawfly
