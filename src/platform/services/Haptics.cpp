#include "platform/services/Haptics.h"

namespace sawfly {

std::string_view ToString(HapticPulse pulse) {
    switch (pulse) {
    case HapticPulse::Medium:
        return "Medium";
    case HapticPulse::Heavy:
        return "Heavy";
    case HapticPulse::Failure:
        return "Failure";
    }
    return "Unknown";
}

RumbleShape ShapeOf(HapticPulse pulse) {
    switch (pulse) {
    case HapticPulse::Medium:
        return {0.45f, 0.45f, 40};
    case HapticPulse::Heavy:
        return {0.9f, 0.9f, 70};
    case HapticPulse::Failure:
        return {0.6f, 0.25f, 110}; // longer and lower than the knocks; every cut plays it, so brief
    }
    return {0, 0, 0};
}

} // namespace sawfly
