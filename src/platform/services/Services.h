#pragma once
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/LinkOpener.h"

#include <memory>

namespace sawfly {

// Where the game reaches the analytics client, haptics and link opener of its run (see
// RunState).
// Until the program installs real ones, each is a null object (events dropped, haptics
// switch kept but silent, links logged and not opened). Installing nullptr puts the
// null object back. A replacement starts in its own state (haptics switched off).
class Services {
  public:
    static IAnalytics& Analytics();
    static IHaptics& Haptics();
    static ILinkOpener& Links();

    static void SetAnalytics(std::unique_ptr<IAnalytics> analytics);
    static void SetHaptics(std::unique_ptr<IHaptics> haptics);
    static void SetLinks(std::unique_ptr<ILinkOpener> links);
};

} // namespace sawfly
