#pragma once
#include <epoxy/gl.h>

namespace sawfly {

// A 2D texture of `width` x `height` texels (from `pixels`, or undefined when null), filtered
// linearly and clamped at its edges, as render targets and small lookup textures want it.
// It is left bound to GL_TEXTURE_2D.
GLuint MakeLinearTexture(GLint internalFormat, int width, int height, GLenum format, GLenum type,
                         const void* pixels = nullptr);

// Whether the bound framebuffer is complete; the default framebuffer is bound after.
bool EndFramebufferSetup();

} // namespace sawfly
