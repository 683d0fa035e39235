/*
 * Keeps a folder of the in-memory file system backed by IndexedDB. Mount must come first: it loads
 * the stored files, reports through sawfly_storage_ready, and makes the promise that Flush chains
 * its writes on. FlushIfChanged compares the folder's fingerprint with the one last recorded in
 * Synced, to write only after a change.
 */
#include "backend/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <string>
#include <system_error>

namespace sawfly {

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

std::function<void(bool)>& Ready() {
    static std::function<void(bool)> ready;
    return ready;
}

// Newest change of a file in the folder, in the file system's ticks; 0 when empty.
long long Newest(const std::filesystem::path& folder) {
    // The result is a fingerprint to compare for equality, not a time: one file changed at tick
    // 1000 with 20 bytes gives 1020, and 1025 if it grows to 25 within that tick.
    std::error_code ec;
    long long newest = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        auto t = it->last_write_time(ec);
        if (!ec)
            newest = std::max<long long>(newest, t.time_since_epoch().count());
        newest += static_cast<long long>(it->file_size(ec) & 0xFFFF); // a write within the same tick
    }
    return newest;
}

long long& Synced() {
    static long long synced = 0;
    return synced;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sawfly_storage_ready(int ok) {
    // What was just loaded counts as synced, so loading alone causes no write.
    Synced() = Newest(Folder());
    // Moved to a local first, so a callback that calls Mount does not overwrite itself while
    // running.
    if (auto ready = std::move(Ready()))
        ready(ok != 0);
}

void WebStorage::Mount(const std::filesystem::path& folder, std::function<void(bool)> ready) {
    Folder() = folder;
    Ready() = std::move(ready);
    // clang-format off
    EM_ASM({
        var dir = UTF8ToString($0);
        Module.sawflySaved = Promise.resolve();
        try {
            FS.mkdirTree(dir);
            FS.mount(IDBFS, {}, dir);
        } catch (e) {
            console.warn("saves: no IndexedDB (" + e + "); progress lasts this visit only");
            // Deferred, so the callback does not run before Mount has returned.
            setTimeout(function() { Module.ccall("sawfly_storage_ready", null, ["number"], [0]); }, 0);
            return;
        }
        FS.syncfs(true, function(err) {
            if (err) console.warn("saves: cannot read IndexedDB (" + err + "); starting afresh");
            Module.ccall("sawfly_storage_ready", null, ["number"], [err ? 0 : 1]);
        });
    }, folder.c_str());
    // clang-format on
}

void WebStorage::Flush() {
    Synced() = Newest(Folder());
    // Writes are chained: one at a time, in the order asked.
    // clang-format off
    EM_ASM({
        Module.sawflySaved = Module.sawflySaved.then(function() {
            return new Promise(function(done) {
                FS.syncfs(false, function(err) {
                    if (err) console.warn("saves: cannot write IndexedDB (" + err + "); trying again later");
                    // Called after an error too, or the later writes in the chain would wait
                    // forever.
                    done();
                });
            });
        });
    });
    // clang-format on
}

void WebStorage::FlushIfChanged() {
    if (Folder().empty() || Newest(Folder()) == Synced())
        return;
    Flush();
}

} // namespace sawfly
