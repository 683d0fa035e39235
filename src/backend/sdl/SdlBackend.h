#pragma once
#include "backend/sdl/RenderStats.h"
#include "backend/sdl/SdlWindow.h"
#include "platform/input/Gamepad.h"
#include "platform/math/Math.h"
#include "platform/render/RenderScaleGovernor.h"

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

namespace sawfly {

class IAudioDevice;
class IHaptics;

class GlRenderer;
class SdlControllers;
class SdlInputFeed;
class World;

struct SdlBackendOptions {
    WindowOptions window;
    bool audio = true;   // open the sound device (silent, with one log line, when there is none)
    bool haptics = true; // install controller rumble as the haptics service
    // Fail when SDL falls back to a driver without a display (offscreen, dummy) that the
    // environment did not ask for: a window nobody can see is no window.
    bool requireDisplay = false;
    // The scene's resolution as a share of the drawable's (the HUD is always sharp): fixed,
    // or, with `adaptiveScale`, lowered while frames miss the world's frame rate and raised
    // again when they hold it.
    float renderScale = 1;
    bool adaptiveScale = false;
};

// The desktop shell: a window with a GL context, SDL input into Input, the game
// controllers into gamepad(), SDL_mixer sound as the audio device, controller rumble as
// the haptics service, and the renderer.
//
//     SdlBackend backend;
//     if (!backend.Open()) fail(backend.error());
//     backend.Attach(world);           // draws in the world's Render phase from now on
//     while (backend.PollEvents()) {   // input of this frame; false once asked to close
//         world.Step(dt);              // ... renders the frame
//         backend.Present();           // shows it
//     }
//     backend.SaveScreenshot("shot.png");  // the frame drawn last, before Present
//
// Screen::size() follows the drawable (pixels); touches and the mouse are in those pixels,
// bottom-left origin. F11 toggles fullscreen. Main thread only; one backend at a time.
class SdlBackend {
  public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False with `error()` set when SDL, the window, the GL context or the renderer fails.
    bool Open(const SdlBackendOptions& options = {});
    void Close();
    bool isOpen() const;
    const std::string& error() const { return error_; }

    // Renders `world` in its Render phase, and gives it an input system if it has none.
    // The world owns both; the backend stops drawing it when either of them ends.
    void Attach(World& world);
    void Detach();
    World* attachedWorld() const { return world_; }

    // Hands the pending SDL events to Input; false once the window was asked to close.
    bool PollEvents();
    // Draws the attached world now (the Render phase does this each frame).
    void Render();
    // Shows the frame drawn last.
    void Present();
    // Waits until the GPU has finished everything asked of it (benchmarks).
    void Finish();

    // The frame drawn last (before Present): rows from the bottom, RGBA.
    std::vector<Color32> ReadPixels() const;
    bool SaveScreenshot(const std::string& path);

    const RenderStats& stats() const;
    // The scene's share of the drawable from the next frame on: fixed at `scale`.
    void SetRenderScale(float scale);
    // The scene's share of the drawable in the last frame.
    float renderScale() const;
    Vec2 drawableSize() const;
    SdlWindow& window() { return window_; }
    // The attached game controllers' buttons and sticks, as of the last PollEvents.
    GamepadState& gamepad() { return gamepad_; }
    bool audible() const { return audible_; }

  private:
    class RenderPhase;
    void UpdateScreenSize();
    void Forget(RenderPhase* phase);

    SdlWindow window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlInputFeed> feed_;
    std::shared_ptr<SdlControllers> controllers_;
    GamepadState gamepad_;
    RenderPhase* phase_ = nullptr; // owned by the attached world
    World* world_ = nullptr;
    bool sdl_ = false;
    // Opened with the window, handed to the world that attaches (the devices of its run).
    std::unique_ptr<IAudioDevice> audio_;
    std::unique_ptr<IHaptics> haptics_;
    bool audible_ = false;
    bool hapticsInstalled_ = false;
    bool quit_ = false;
    RenderScaleGovernor scaler_;
    std::uint64_t lastRender_ = 0; // performance counter at the last frame drawn
    std::string error_;
};

} // namespace sawfly
