#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

#include <string>

namespace sawfly {

class Text;
class Button;
class Image;
class Outline;

// An upgrade card: shows the level stored under `dataTypeName`, what the next level gives
// and the price, and buys the next level with the saved total score. It follows every change
// of the total while it is shown, and buys nothing the total cannot pay or past the top level.
class CardButton : public Component {
    SAWFLY_COMPONENT(CardButton)
  public:
    int price = 0;
    std::string dataTypeName;
    Ref<Text> Level;
    Ref<Text> Price;
    Ref<Text> Next; // what the next level gives; may be absent
    Ref<Button> card;
    Ref<Image> bg;
    Ref<Outline> icon;
    // The icon's outline colour from the scene, used while the card is affordable.
    Color temp{0, 0, 0, 0.5f};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    void StatusUpdate();
    // Buys one level; the card's control is not interactive while it is unaffordable.
    void Work();

  private:
    bool Affordable() const;
    int SavedLevel() const;

    Ref<Button> bound_;
    float shownTotal_ = -1; // the total the card last showed
};

} // namespace sawfly
