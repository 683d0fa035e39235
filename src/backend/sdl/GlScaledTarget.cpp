/*
 * Holds a colour texture and a depth buffer behind one framebuffer. Init comes first, then Begin
 * and Present in turn for a frame; Begin rebuilds the attachments when the size changes, and
 * Present samples the colour texture with a single triangle.
 */
#include "backend/sdl/GlScaledTarget.h"

#include "backend/sdl/GlShaderSources.h"
#include "backend/sdl/GlTargets.h"

#include <cmath>

namespace sawfly {

GlScaledTarget::~GlScaledTarget() {
    Release();
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

void GlScaledTarget::Release() {
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (color_)
        glDeleteTextures(1, &color_);
    if (depth_)
        glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    // A size of 0 matches no request, since Begin asks for at least 1 x 1, so the next Begin
    // builds the target again.
    width_ = height_ = 0;
}

bool GlScaledTarget::Init(GlslDialect dialect, std::string& error) {
    if (!shader_.Build("scaled scene", shaders::kScaledSceneVertex, shaders::kScaledSceneFragment, dialect)) {
        error = shader_.error();
        return false;
    }
    shader_.Use();
    glUniform1i(shader_.Uniform("uScene"), 0);
    // It has no attributes, but a core profile does not draw without a bound vertex array.
    glGenVertexArrays(1, &vao_);
    return true;
}

bool GlScaledTarget::Begin(Vec2 size) {
    const int w = std::max(1, static_cast<int>(std::lround(size.x)));
    const int h = std::max(1, static_cast<int>(std::lround(size.y)));
    if (w != width_ || h != height_) {
        Release();
        color_ = MakeLinearTexture(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (!EndFramebufferSetup()) {
            // Drops the half-built objects; the next Begin then tries afresh.
            Release();
            return false;
        }
        width_ = w;
        height_ = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, w, h);
    // glClear obeys the scissor box and the depth mask, so both are set before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void GlScaledTarget::Present(Vec2 screen) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, GLsizei(screen.x), GLsizei(screen.y));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    shader_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    // No vertex buffer feeds this draw, so the vertex shader has to make the three positions
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Blending and culling stay off for whatever is drawn next.
    glEnable(GL_DEPTH_TEST);
}

} // namespace sawfly
