#include "app/common/GameSession.h"
#include "app/common/ProgramOptions.h"
#include "backend/sdl/SdlBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

using namespace sawfly;

namespace {

constexpr float kHeadlessFrame = 1.f / 60.f;

int Fail(const std::string& message) {
    std::cerr << "sawfly: " << message << "\n";
    return 1;
}

// Without a window: every frame is exactly 1/60 s. A screenshot renders offscreen.
int RunHeadless(const ProgramOptions& o) {
    SdlBackend backend;
    if (!o.screenshot.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SdlBackendOptions bo;
        bo.window.hidden = true;
        bo.window.vsync = false;
        bo.audio = false;
        if (!backend.Open(bo)) return Fail("cannot render the screenshot: " + backend.error());
    }
    GameSession session(o);
    if (!session.Start()) return Fail(session.error());
    if (backend.isOpen()) backend.Attach(session.world());
    for (int i = 0; i < o.frames; ++i) {
        if (backend.isOpen()) backend.PollEvents();
        session.Frame(kHeadlessFrame);
        if (session.Failed()) return Fail(session.error());
    }
    if (!o.screenshot.empty()) {
        if (o.frames == 0) backend.Render();
        if (!backend.SaveScreenshot(o.screenshot)) return Fail("cannot write " + o.screenshot);
    }
    std::cout << session.Summary() << "\n";
    return 0;
}

int RunWindow(const ProgramOptions& o) {
    SdlBackend backend;
    SdlBackendOptions bo;
    bo.requireDisplay = true;
    if (!backend.Open(bo)) {
        std::cerr << "sawfly: cannot open a window: " << backend.error() << "\n"
                  << "On a machine without a display, run it headless, for example:\n"
                  << "  build/sawfly --headless --frames 600\n";
        return 1;
    }
    GameSession session(o);
    if (!session.Start()) return Fail(session.error());
    backend.Attach(session.world());
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frames = 0;
    while (backend.PollEvents()) {
        auto now = Clock::now();
        // A stalled frame (a dragged window, a debugger) is not a leap in game time.
        float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.f, 0.1f);
        last = now;
        session.Frame(frames == 0 ? kHeadlessFrame : dt);
        if (session.Failed()) return Fail(session.error());
        if (o.frames >= 0 && ++frames >= o.frames) {
            if (!o.screenshot.empty() && !backend.SaveScreenshot(o.screenshot))
                return Fail("cannot write " + o.screenshot);
            break;
        }
        backend.Present();
    }
    std::cout << session.Summary() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    OptionsParse parsed = ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "sawfly: " << parsed.error << "\n" << ProgramUsage();
        return 2;
    }
    const ProgramOptions& o = parsed.options;
    if (o.help) {
        std::cout << ProgramUsage();
        return 0;
    }
    return o.headless ? RunHeadless(o) : RunWindow(o);
}
