/*
 * Builds sprites from a texture and a pixel rect, and turns that rect into texture coordinates.
 */
#include "platform/render/Sprite.h"

namespace sawfly {

std::shared_ptr<Sprite> Sprite::Create(std::string name, TexturePtr texture) {
    // The size is read before the texture is moved into the other overload.
    Rect r = texture ? Rect(0, 0, float(texture->width), float(texture->height)) : Rect();
    return Create(std::move(name), std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, TexturePtr texture, const Rect& rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // Zero or negative values fall back to 100, since worldSize() divides by this.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

Rect Sprite::uvRect() const {
    if (!texture || texture->width == 0 || texture->height == 0)
        return {0, 0, 1, 1};
    float w = float(texture->width), h = float(texture->height);
    // A rect at x 32, 16 wide, in a 64-wide texture gives x 0.5 and width 0.25.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

} // namespace sawfly
