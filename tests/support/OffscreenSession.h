#pragma once
// An offscreen window (EGL, no display) that draws a game session played headless from the
// committed content, with a data folder of its own. For the tests and benchmarks that look
// at the game as drawn. The session's world is a run of its own: its screen is the
// window's from the start, whether or not the window draws it yet.
#include "app/common/GameSession.h"
#include "backend/sdl/SdlBackend.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace sawfly::test {

class OffscreenSession {
  public:
    // `name` names the data folder under the temporary directory (made unique per process).
    explicit OffscreenSession(const std::string& name)
        : data(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::filesystem::remove_all(data);
    }
    OffscreenSession(const OffscreenSession&) = delete;
    OffscreenSession& operator=(const OffscreenSession&) = delete;
    ~OffscreenSession() { Close(); }

    // Opens the hidden window (`width` x `height` pixels) without vsync, audio or haptics;
    // false (see `error`) when no GL context can be made.
    bool Open(int width = 540, int height = 960) {
        backend = std::make_unique<SdlBackend>();
        SdlBackendOptions o;
        o.window.width = width;
        o.window.height = height;
        o.window.hidden = true;
        o.window.vsync = false;
        o.audio = false;
        o.haptics = false;
        if (backend->Open(o))
            return true;
        error = backend->error();
        return false;
    }
    // A headless run (fixed steps: the same run every time) on this data folder.
    ProgramOptions Options(std::uint32_t seed, bool autoplay = false) const {
        ProgramOptions o;
        o.headless = true;
        o.autoplay = autoplay;
        o.seed = seed;
        o.dataDir = data.string();
        o.contentDir = std::string(SAWFLY_SOURCE_DIR) + "/content";
        return o;
    }
    // Starts a session on `o`, on the window's screen; false (see `error`) when it does not
    // start.
    bool Start(const ProgramOptions& o) {
        session = std::make_unique<GameSession>(o);
        const Vec2 screen = backend->drawableSize();
        if (session->Start([screen](World&) { Screen::SetSize(int(screen.x), int(screen.y)); }))
            return true;
        error = session->error();
        return false;
    }
    // Draws the session's world in the window from the next frame on.
    void Attach() { backend->Attach(session->world()); }
    // `n` frames of 1/60 s, each after the window's events.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            backend->PollEvents();
            session->Frame(1.f / 60.f);
        }
    }
    void Close() {
        if (backend)
            backend->Detach();
        session.reset();
        backend.reset();
        std::filesystem::remove_all(data);
    }

    std::filesystem::path data;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<GameSession> session;
    std::string error;
};

} // namespace sawfly::test
