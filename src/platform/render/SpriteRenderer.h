#pragma once
#include "platform/render/Renderer.h"

namespace sawfly {

// Draws a sprite as a quad in the object's XY plane, tinted by `color`.
class SpriteRenderer : public Renderer {
    SAWFLY_COMPONENT(SpriteRenderer)
  public:
    SpritePtr sprite() const { return sprite_.Get(); }
    void SetSprite(SpritePtr s) { sprite_.Set(std::move(s)); }
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    bool GetWorldBounds(Bounds& out) const override;
    void VisitFields(FieldVisitor& v) override;

  private:
    AssetRef<Sprite> sprite_;
};

} // namespace sawfly
