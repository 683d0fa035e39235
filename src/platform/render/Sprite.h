#pragma once
#include "platform/math/Math.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace sawfly {

// A rectangle of a texture drawn as a picture (UI images, sprite renderers).
struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect rect;              // in texture pixels, from the bottom-left
    Vec2 pivot{0.5f, 0.5f}; // 0..1 within the rect
    float pixelsPerUnit = 100;
    Vec4 border{0}; // nine-slice insets in pixels: left, bottom, right, top

    // The whole texture, or a rect of it.
    static std::shared_ptr<Sprite> Create(std::string name, TexturePtr texture);
    static std::shared_ptr<Sprite> Create(std::string name, TexturePtr texture, const Rect& rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // The rect in 0..1 texture coordinates.
    Rect uvRect() const;
    // Size in world units.
    Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace sawfly
