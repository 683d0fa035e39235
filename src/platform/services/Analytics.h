#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sawfly {

enum class ProgressionStatus { Start, Complete, Fail };

// "Start", "Complete" or "Fail".
std::string_view ToString(ProgressionStatus status);

// Where the game's analytics events go.
class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, std::string name, std::optional<int> score) = 0;
    virtual void DesignEvent(std::string name, float value) = 0;
};

} // namespace sawfly
