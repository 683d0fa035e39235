#pragma once
#include "platform/prefs/PreferenceStore.h"

#include <memory>

namespace sawfly {

// The preference store of the run (see RunState) that the game reads and writes.
class Preferences {
  public:
    // The store set last; an in-memory one (opened on first use) when none was set.
    static PreferenceStore& Current();
    // Replaces the current store; nullptr drops it, so the next Current() starts an empty
    // in-memory one.
    static void SetCurrent(std::unique_ptr<PreferenceStore> store);
};

} // namespace sawfly
