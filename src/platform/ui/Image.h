#pragma once
#include "platform/math/Math.h"
#include "platform/render/Assets.h"
#include "platform/ui/Graphic.h"

namespace sawfly {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Values of Image::fillOrigin for each fill method.
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };
enum class Origin360 { Bottom, Right, Top, Left };

// A UI picture: a sprite (or a plain colour when it has none), tinted by `color`. A filled
// image shows only `fillAmount` of itself.
class Image : public Graphic {
    SAWFLY_COMPONENT(Image)
  public:
    // The picture; none draws the colour alone.
    SpritePtr sprite() const { return sprite_.Get(); }
    void SetSprite(SpritePtr s) { sprite_.Set(std::move(s)); }
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Stored within 0..1.
    void SetFillAmount(float amount);

    // The part of `full` that a filled image shows with a horizontal or vertical fill;
    // `full` itself otherwise.
    Rect FilledRect(const Rect& full) const;

    void VisitFields(FieldVisitor& v) override;

  private:
    AssetRef<Sprite> sprite_;
    float fillAmount_ = 1;
};

} // namespace sawfly
