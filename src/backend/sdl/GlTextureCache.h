#pragma once
#include "platform/render/Texture.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

namespace sawfly {

// Uploads textures once and again when their version changes; forgets the ones whose
// texture is gone. Also holds a plain white texture for "no texture".
class GlTextureCache {
  public:
    ~GlTextureCache();
    // The GL texture, or the white one for null or an empty texture.
    GLuint Get(const TexturePtr& texture);
    GLuint White();
    void Collect();
    size_t uploads() const { return uploads_; }

  private:
    struct Entry {
        GLuint id = 0;
        std::uint64_t version = 0;
        std::weak_ptr<Texture> source;
    };
    void Upload(Entry& e, const Texture& t);
    std::unordered_map<const Texture*, Entry> textures_;
    GLuint white_ = 0;
    size_t uploads_ = 0;
};

} // namespace sawfly
