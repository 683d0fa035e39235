#pragma once
#include "backend/sdl/GlShader.h"
#include "platform/math/Math.h"

#include <string>

struct SDL_Window;

namespace sawfly {

struct WindowOptions {
    std::string title = "sawfly";
    int width = 540; // window size in screen points; portrait by default
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
};

// The window and its GL context: OpenGL 3.3 core, or OpenGL ES 3.0 where that is all
// there is. Resizable and high-DPI aware: the drawable (pixels) may be larger than the
// window (points). Works with SDL_VIDEODRIVER=offscreen (EGL, no display).
class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // SDL's video must be initialised. False with `error` set.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }

    Vec2 windowSize() const;   // points
    Vec2 drawableSize() const; // pixels
    GlslDialect dialect() const { return dialect_; }
    // "4.5 (Core Profile) Mesa ... | llvmpipe ..."
    const std::string& glDescription() const { return description_; }
    void Swap();
    SDL_Window* handle() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    GlslDialect dialect_ = GlslDialect::Core330;
    std::string description_;
};

} // namespace sawfly
