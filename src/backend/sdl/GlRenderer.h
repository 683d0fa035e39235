#pragma once
#include "backend/sdl/GlResources.h"
#include "backend/sdl/GlScaledTarget.h"
#include "backend/sdl/GlSceneRenderer.h"
#include "backend/sdl/GlUiRenderer.h"
#include "platform/math/Math.h"

#include <memory>
#include <string>

namespace sawfly {

class World;

// One frame on the GPU: the framebuffer cleared to black, every camera of the world, then
// the UI on top. With a render scale under 1 the cameras draw into a smaller target that
// is stretched over the screen, and the UI stays at full resolution on top. Needs a
// current GL 3.3 core (or ES 3.0) context.
class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    // Builds the shaders (as `dialect`) and GPU objects; false with `error()` set.
    bool Init(GlslDialect dialect);
    const std::string& error() const { return error_; }

    // Draws the world into the current framebuffer, `screen` pixels in size.
    void RenderFrame(World& world, Vec2 screen);
    // The share of the screen's width and height the scene is drawn at, 0.25 to 1.
    void SetRenderScale(float scale);
    float renderScale() const { return scale_; }
    const RenderStats& stats() const { return res_.stats; }
    const FontAtlas& font() const { return ui_.font(); }

  private:
    GlResources res_;
    GlSceneRenderer scene_{res_};
    GlUiRenderer ui_{res_};
    GlScaledTarget scaled_;
    float scale_ = 1;
    std::string error_;
    std::uint64_t frames_ = 0;
};

// Reads the current framebuffer: rows from the bottom, RGBA.
std::vector<Color32> ReadFramebuffer(int width, int height);
// Writes pixels (rows from the bottom) as an opaque PNG; false with `error` set.
bool WritePng(const std::string& path, int width, int height, const std::vector<Color32>& pixels,
              std::string& error);

} // namespace sawfly
