/*
 * Maps each progression status to its fixed word, with "Unknown" for a value outside the three
 * enumerators.
 */
#include "platform/services/Analytics.h"

namespace sawfly {

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    return "Unknown";
}

} // namespace sawfly
