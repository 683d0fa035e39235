#pragma once
#include "backend/sdl/GlShader.h"
#include "platform/math/Math.h"

#include <epoxy/gl.h>

#include <string>

namespace sawfly {

// An offscreen colour and depth target the scene is drawn into at a lower resolution,
// then stretched over the screen with linear filtering. Needs a current GL context.
//
//     target.Begin(scaledSize);   // bound, cleared; draw the scene here
//     target.Present(screenSize); // the default framebuffer holds it, scaled up
class GlScaledTarget {
  public:
    GlScaledTarget() = default;
    ~GlScaledTarget();
    GlScaledTarget(const GlScaledTarget&) = delete;
    GlScaledTarget& operator=(const GlScaledTarget&) = delete;

    bool Init(GlslDialect dialect, std::string& error);
    // Binds the target at `size` pixels (made or resized as needed), viewport and all,
    // cleared to black. False when the framebuffer cannot be made; the caller draws at
    // full size then.
    bool Begin(Vec2 size);
    // Draws the target over the whole default framebuffer of `screen` pixels.
    void Present(Vec2 screen);
    GLuint framebuffer() const { return fbo_; }

  private:
    void Release();

    GlShader shader_;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace sawfly
