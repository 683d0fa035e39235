#pragma once
#include <filesystem>
#include <functional>

namespace sawfly {

// The data folder of the browser build: a folder of the in-memory file system backed by
// the page's IndexedDB. Mount reads what earlier visits saved, then calls `ready` (false
// when IndexedDB cannot be used: the game then plays with a store that lasts one visit).
// Changes go back to IndexedDB soon after a file in the folder changes (FlushIfChanged,
// once a frame) and when the page is hidden (Flush); `Module.sawflySaved` is a promise of
// the last of those writes. One folder per page.
class WebStorage {
  public:
    static void Mount(const std::filesystem::path& folder, std::function<void(bool)> ready);
    static void FlushIfChanged();
    static void Flush();
};

} // namespace sawfly
