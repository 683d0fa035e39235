#pragma once
#include "game/presentation/ISwipeEvents.h"
#include "platform/scene/Component.h"

namespace sawfly {

// The title screen's swipe: any swipe hides the title menu, shows the in-game overlay and
// starts play. Listens only while enabled, so hiding the title menu stops it.
class StartTheGame : public Component, public ISwipeEvents {
    SAWFLY_COMPONENT(StartTheGame)
  public:
    Ref<GameObject> TitleMenu;
    Ref<GameObject> InGame;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    void ExecuteSwipe(SwipeData _swipeData) override;
    void ExecuteClick() override {}

  private:
    void Listen(bool on);
    bool listening_ = false;
};

} // namespace sawfly
