/*
 * Runs one frame: the scene goes straight to the screen or through the smaller target, then the UI
 * is drawn at full size. The scene and UI renderers share res_, which holds the caches and the
 * counters that are reset at the start of a frame.
 */
#include "backend/sdl/GlRenderer.h"

#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(GlslDialect dialect) {
    // Stored first, because the scene renderer builds its shaders from it.
    res_.dialect = dialect;
    error_.clear();
    if (!scene_.Init(error_) || !ui_.Init(error_) || !scaled_.Init(dialect, error_))
        return false;
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    return true;
}

void GlRenderer::SetRenderScale(float scale) {
    scale_ = std::clamp(scale, 0.25f, 1.f);
}

void GlRenderer::RenderFrame(World& world, Vec2 screen) {
    // The caches count uploads since they were made, so the frame's share is the difference.
    const size_t meshUploads = res_.meshes.uploads(), textureUploads = res_.textures.uploads();
    res_.stats = RenderStats{};
    Vec2 scene = screen;
    if (scale_ < 1) {
        // 1920 x 1080 at 0.5 gives 960 x 540.
        scene = glm::max(Vec2(1), glm::round(screen * scale_));
        if (!scaled_.Begin(scene))
            scene = screen;
    }
    // Also holds when a scale just under 1 rounds back to full size, as 99.6 does to 100.
    if (scene == screen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, GLsizei(screen.x), GLsizei(screen.y));
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene_.Render(world, screen);
    } else {
        scene_.Render(world, scene, scaled_.framebuffer());
        scaled_.Present(screen);
    }
    res_.stats.sceneSize = scene;
    ui_.Render(world, screen);
    res_.stats.meshUploads = static_cast<int>(res_.meshes.uploads() - meshUploads);
    res_.stats.textureUploads = static_cast<int>(res_.textures.uploads() - textureUploads);
    // Now and then, free what belongs to meshes and textures that are gone.
    if (++frames_ % 120 == 0) {
        res_.meshes.Collect();
        res_.textures.Collect();
    }
}

} // namespace sawfly
