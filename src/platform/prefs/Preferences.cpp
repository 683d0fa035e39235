#include "platform/prefs/Preferences.h"

namespace sawfly {

namespace {
std::unique_ptr<PreferenceStore>& Slot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
} // namespace

PreferenceStore& Preferences::Current() {
    auto& store = Slot();
    if (!store)
        store = PreferenceStore::OpenInMemory();
    return *store;
}

void Preferences::SetCurrent(std::unique_ptr<PreferenceStore> store) {
    Slot() = std::move(store);
}

} // namespace sawfly
