#pragma once
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace sawfly {

class Button;

// Wires the Button on its object to one HUD operation, named in the scene, so the wiring
// survives saving and loading. `argument` carries the operation's parameter where it has
// one (the link of "OpenURL"; "true" or "false" for "Pause"; the message of
// "ShowPopUPMessage", shown for `duration` seconds). The operations named in `then` run
// next, without argument. After them the objects in `hideOnClick` are hidden (a panel
// closing itself).
//
// Operations: Play, Pause, TogglePause, ResetThisLevel, LoadNextLevel, ExitTheGame,
// ApplyGameMultiplier, ResetAndRestart, ChangeSound, SetVibration, ChangeCanvasMode,
// ChangeCameraMode, ChangeGameSkin, ChangeDroneSkin, OpenURL, ShowFakeLoad,
// ShowPopUPMessage.
class HudControlBinding : public Component {
    SAWFLY_COMPONENT(HudControlBinding)
  public:
    std::string operation;
    std::string argument;
    std::vector<Ref<GameObject>> hideOnClick;
    float duration = 3;
    std::vector<std::string> then;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    // Runs the operation as a click of the control does.
    void Run();
    static bool IsOperation(const std::string& name);

  private:
    void Bind();
    Ref<Button> button_;
};

} // namespace sawfly
