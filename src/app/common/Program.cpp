/*
 * Plays the game once and reports how it went, either as the whole program with an optional window
 * or as a quiet run that only hands back the final state. Both paths build a GameSession, start
 * it, and let a GameLoop drive it through the LoopSteps callbacks until the session fails,
 * finishes, an exit is requested or the frame limit is reached. The session's error is looked at
 * after the start and again after the loop, and the recording is closed before any result is read.
 * In RunSawfly the backend is opened before the session starts, so that the world can be attached
 * during the start.
 */
#include "app/common/Program.h"

#include "platform/services/ProgramExit.h"

#include "app/common/FrameClock.h"
#include "app/common/GameLoop.h"
#include "app/common/GameSession.h"
#include "app/common/RunStats.h"
#include "backend/sdl/SdlBackend.h"
#include "platform/scene/World.h"

#include <cstdlib>
#include <iostream>

namespace sawfly {

namespace {

int Fail(const std::string& message) {
    std::cerr << "sawfly: " << message << "\n";
    return 1;
}

// A bounded run: --frames, or a guard for --levels without it, so a stuck level cannot
// keep a headless job alive for ever.
int FrameLimit(const ProgramOptions& o) {
    // Only a negative count means "not given", so --frames 0 is a real limit of zero frames.
    if (o.frames >= 0)
        return o.frames;
    // Ten minutes of game time for each level: --levels 3 gives 108000 frames. The parser's cap of
    // 10000 levels gives 360,000,000, which still fits an int.
    if (o.headless && o.levels > 0)
        return o.levels * 60 * 60 * 10;
    return -1;
}

} // namespace

int RunSawfly(const ProgramOptions& o, FrameClock& clock) {
    // The recording is read before the session or a window exists, so an unreadable file ends the
    // run early with status 2.
    Recording recording;
    if (!o.replay.empty()) {
        std::string error;
        if (!ReadRecording(o.replay, recording, error)) {
            std::cerr << "sawfly: " << error << "\n";
            return 2;
        }
    }
    // The session outlives the backend: the backend leaves the world before it goes.
    GameSession session(o);
    if (!o.replay.empty())
        session.SetReplay(std::move(recording));
    SdlBackend backend;
    bool window = !o.headless;
    if (window) {
        SdlBackendOptions bo;
        bo.requireDisplay = true;
        // Testing the width is enough, because the option parser accepts --screen only with both
        // numbers.
        if (o.screenWidth > 0) {
            bo.window.width = o.screenWidth;
            bo.window.height = o.screenHeight;
        }
        bo.renderScale = o.renderScale;
        bo.adaptiveScale = o.adaptiveScale;
        if (!backend.Open(bo)) {
            std::cerr << "sawfly: cannot open a window: " << backend.error() << "\n"
                      << "On a machine without a display, run it headless, for example:\n"
                      << "  build/sawfly --headless --frames 600\n";
            return 1;
        }
    } else if (!o.screenshot.empty()) {
        // Must be set before the backend opens, since SDL reads the driver when video starts. The
        // last argument 0 keeps a driver the caller has already chosen.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SdlBackendOptions bo;
        bo.window.hidden = true;
        bo.window.vsync = false;
        bo.audio = false;
        if (o.screenWidth > 0) {
            bo.window.width = o.screenWidth;
            bo.window.height = o.screenHeight;
        }
        bo.renderScale = o.renderScale; // a fixed scale shows in the picture; auto has no frames to judge
        if (!backend.Open(bo))
            return Fail("cannot render the screenshot: " + backend.error());
    }
    // A plain headless run never opens the backend, so its world starts with nothing attached.
    if (!session.Start([&](World& world) {
            if (backend.isOpen())
                backend.Attach(world);
        })) {
        if (session.usageError()) {
            std::cerr << "sawfly: " << session.error() << "\n";
            return 2;
        }
        return Fail(session.error());
    }
    if (window) {
        session.SetGamepad(&backend.gamepad());
        session.SetKeyboard(true);
    }

    GameLoop loop(clock, window);
    LoopSteps steps;
    // The result of PollEvents counts only with a visible window; the hidden one for a screenshot
    // is polled but cannot make this step false.
    steps.poll = [&] { return backend.isOpen() ? backend.PollEvents() || !window : true; };
    steps.frame = [&](float dt) { session.Frame(dt); };
    // The pause panel's QUIT asks the program to end.
    steps.done = [&] { return session.Failed() || session.Finished() || ProgramExit::Requested(); };
    steps.present = [&] {
        if (window)
            backend.Present();
    };
    steps.targetFrameRate = [&] { return session.world().targetFrameRate; };
    int frames = loop.Run(steps, FrameLimit(o));
    if (session.Failed())
        return Fail(session.error());

    if (!o.screenshot.empty()) {
        // With no frame run there is no picture yet, so one is rendered here, while the world is
        // still attached.
        if (frames == 0)
            backend.Render();
        if (!backend.SaveScreenshot(o.screenshot))
            return Fail("cannot write " + o.screenshot);
    }
    backend.Detach();
    session.CloseRecording();
    if (o.autoplay && session.autoplayer().noMoreLevels())
        std::cerr << "sawfly: level " << CurrentLevel(session.world())
                  << " was the last level; there are no more levels to play\n";
    std::cout << session.Summary() << "\n";
    // If the state dump fails, the UI dump is not tried.
    if (!session.WriteDump() || !session.WriteUiDump())
        return Fail(session.error());
    return 0;
}

bool PlayHeadless(const ProgramOptions& options, std::string& stateJson, std::string& error) {
    ProgramOptions o = options;
    // Forced on the copy, so that FrameLimit's guard for --levels also holds for callers who did
    // not set it.
    o.headless = true;
    GameSession session(o);
    if (!session.Start()) {
        error = session.error();
        return false;
    }
    // Declared after the session, so the scope ends before the session and its world are
    // destroyed.
    World::Scope scope(session.world());
    SteadyFrameClock clock;
    GameLoop loop(clock, false);
    LoopSteps steps;
    steps.frame = [&](float dt) { session.Frame(dt); };
    steps.done = [&] { return session.Failed() || session.Finished() || ProgramExit::Requested(); };
    loop.Run(steps, FrameLimit(o));
    if (session.Failed()) {
        error = session.error();
        return false;
    }
    session.CloseRecording();
    // Filled only on success; the failing returns set the error and leave this string as the
    // caller passed it.
    stateJson = session.StateJson();
    return true;
}

} // namespace sawfly
