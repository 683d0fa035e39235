#pragma once
#include "backend/sdl/RenderStats.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/math/Math.h"
#include "platform/render/RenderScaleGovernor.h"

#include <memory>
#include <string>
#include <vector>

namespace sawfly {

class GlRenderer;
class InputSystem;
class World;

// The browser shell: a WebGL 2 context on the page's canvas, the page's touch, mouse and
// key events into Input, OpenAL (Web Audio) sound as the audio device, vibration as the
// haptics service, new tabs as the link opener, and the GL renderer the desktop uses.
//
//     WebBackend backend;
//     if (!backend.Open("#canvas")) fail(backend.error());
//     backend.Attach(world);
//     each animation frame: backend.BeginFrame(); if (!backend.hidden()) world.Step(dt);
//
// The canvas keeps the size the page's layout gives it; its drawing buffer follows that
// size times the device pixel ratio, at most 2, and Screen::size() follows the drawing
// buffer. The drawing buffer is not kept once shown: read it in the frame that drew it.
// Touches and the mouse arrive in those pixels, bottom-left origin. While the page is
// hidden the game loses focus (it pauses a level in play) and sound is paused.
// The scene's resolution adapts: it is lowered while frames miss 60 a second and raised
// again when they hold it; the HUD is always drawn at the drawing buffer's resolution.
class WebBackend {
  public:
    WebBackend();
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // False with `error()` set when there is no WebGL 2 or the shaders do not build.
    bool Open(const std::string& canvasSelector = "#canvas", bool audio = true);
    void Close();
    bool isOpen() const { return context_ != 0; }
    const std::string& error() const { return error_; }

    // Vibration as the haptics service and new tabs as the link opener; again after
    // anything else installed its own.
    void InstallServices();

    // Renders `world` in its Render phase, and gives it an input system if it has none.
    void Attach(World& world);
    void Detach();

    // Follows the canvas size and pixel ratio; call before each frame.
    void BeginFrame();
    // Draws the attached world now (the Render phase does this each frame).
    void Render();
    bool hidden() const { return hidden_; }

    std::vector<Color32> ReadPixels() const;
    const RenderStats& stats() const;
    // The scene's share of the drawing buffer: adaptive (the default), or fixed.
    void SetRenderScale(float scale, bool adaptive);
    float renderScale() const;
    Vec2 drawableSize() const { return drawable_; }
    Vec2 cssSize() const { return css_; }

    // Page events, called from the browser's callbacks.
    void OnVisibility(bool hidden);
    Vec2 ToPixels(double cssX, double cssY) const;

  private:
    class RenderPhase;

    std::string selector_;
    int context_ = 0;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<RenderPhase> phase_;
    std::unique_ptr<InputSystem> ownInput_;
    World* world_ = nullptr;
    Vec2 css_{1, 1};
    Vec2 drawable_{1, 1};
    std::unique_ptr<IAudioDevice> audio_; // opened with the page, the attached world's then
    bool audible_ = false;
    bool services_ = false;
    bool hidden_ = false;
    RenderScaleGovernor scaler_{60};
    double lastRender_ = 0; // ms, at the last frame drawn
    std::string error_;
};

} // namespace sawfly
