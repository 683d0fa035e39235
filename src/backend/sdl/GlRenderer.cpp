#include "backend/sdl/GlRenderer.h"

#include "platform/scene/World.h"

namespace sawfly {

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(GlslDialect dialect) {
    res_.dialect = dialect;
    error_.clear();
    if (!scene_.Init(error_) || !ui_.Init(error_))
        return false;
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    return true;
}

void GlRenderer::RenderFrame(World& world, Vec2 screen) {
    const size_t meshUploads = res_.meshes.uploads(), textureUploads = res_.textures.uploads();
    res_.stats = RenderStats{};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, GLsizei(screen.x), GLsizei(screen.y));
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_.Render(world, screen);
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
