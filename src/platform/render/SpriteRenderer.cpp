/*
 * Gives a sprite's quad a world box and visits its fields after the base renderer's.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/scene/GameObject.h"

namespace sawfly {

bool SpriteRenderer::GetWorldBounds(Bounds& out) const {
    const SpritePtr& s = sprite_.Get();
    if (!s)
        return false;
    Vec2 size = s->worldSize();
    // Puts the pivot at the object's origin: a 2 by 1 sprite with a centred pivot spans (-1, -0.5)
    // to (1, 0.5).
    Vec2 mn = -s->pivot * size;
    Bounds local = Bounds::FromMinMax(Vec3(mn, 0), Vec3(mn + size, 0));
    out = TransformBounds(local, transform().localToWorldMatrix());
    return true;
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    Field(v, "sprite", sprite_);
    Field(v, "color", color);
    Field(v, "flipX", flipX);
    Field(v, "flipY", flipY);
}

} // namespace sawfly
