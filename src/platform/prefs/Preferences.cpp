#include "platform/prefs/Preferences.h"

#include "platform/run/RunState.h"

namespace sawfly {

namespace {
// The run's store; an empty one in memory until the run opens its own.
struct Store {
    std::unique_ptr<PreferenceStore> store;
};
} // namespace

PreferenceStore& Preferences::Current() {
    auto& store = RunLocal<Store>().store;
    if (!store)
        store = PreferenceStore::OpenInMemory();
    return *store;
}

void Preferences::SetCurrent(std::unique_ptr<PreferenceStore> store) {
    RunLocal<Store>().store = std::move(store);
}

} // namespace sawfly
