#pragma once
#include "platform/services/Analytics.h"

namespace sawfly {

// Drops every event; the default until the program installs a real client.
class NullAnalytics final : public IAnalytics {
  public:
    void Initialize() override {}
    void ProgressionEvent(ProgressionStatus, std::string, std::optional<int>) override {}
    void DesignEvent(std::string, float) override {}
};

} // namespace sawfly
