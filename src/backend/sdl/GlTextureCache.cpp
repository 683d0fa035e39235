/*
 * Maps each Texture's address to a GL texture and refreshes that copy when the version differs.
 * Get does the checking and calls Upload if needed; Collect drops entries whose Texture has died,
 * and until it runs their GL textures stay allocated. Everything here, the destructor included,
 * needs the GL context to be current.
 */
#include "backend/sdl/GlTextureCache.h"

namespace sawfly {

GlTextureCache::~GlTextureCache() {
    for (auto& [t, e] : textures_)
        glDeleteTextures(1, &e.id);
    if (white_)
        glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::White() {
    if (!white_) {
        const unsigned char px[4] = {255, 255, 255, 255};
        GLint bound = 0;
        // The caller's binding is put back below, so a first request for white can come in the
        // middle of other texture work.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
    return white_;
}

GLuint GlTextureCache::Get(const TexturePtr& t) {
    // Comes before the checks, so that whatever it changes in size, pixels or version is seen by
    // them.
    if (t)
        t->Paint();
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height))
        return White();
    Entry& e = textures_[t.get()];
    if (e.source.lock() != t) { // new, or another texture at a reused address
        e.source = t;
        // A version that cannot match forces the upload: at texture version 3 this stores 4, and
        // Upload then sets it to 3. The GL name of the address's former owner is reused.
        e.version = t->version + 1;
    }
    if (!e.id || e.version != t->version)
        Upload(e, *t);
    return e.id;
}

void GlTextureCache::Upload(Entry& e, const Texture& t) {
    ++uploads_;
    // Put back what was bound: a caller may be batching quads for the bound texture.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (!e.id)
        glGenTextures(1, &e.id);
    // The image is specified anew under the same name, so the size may change between versions.
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 is the bottom row, as GL expects.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels.data());
    const bool point = t.filterMode == FilterMode::Point;
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    e.version = t.version;
}

void GlTextureCache::Collect() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The key may dangle by now; it is not dereferenced, and the weak pointer alone decides.
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace sawfly
