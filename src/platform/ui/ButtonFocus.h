#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

#include <array>
#include <vector>

namespace sawfly {

class Button;
class GameObject;
class World;

// A focus for the keys of a gamepad or keyboard over a set of buttons on screen: it moves
// to the nearest button that lies in the direction asked, and shows a frame around the
// focused one, on a canvas of its own drawn over every other (it takes no touches).
//
// The owner says which buttons may be focused each frame (SetCandidates); a focus whose
// button is no longer among them moves to the first of them (the top one, then the left
// one). Hide() takes the frame away and forgets the focus. The frame's objects are made in
// `world` when first shown, and belong to it: made again if they are gone (their scene
// unloaded, say), left to the world when the focus ends.
class ButtonFocus {
  public:
    explicit ButtonFocus(World& world) : world_(world) {}
    ButtonFocus(const ButtonFocus&) = delete;
    ButtonFocus& operator=(const ButtonFocus&) = delete;

    void SetCandidates(const std::vector<Button*>& buttons);
    // Moves along `direction` (screen pixels' axes, y up) to the nearest candidate that lies
    // within 60 degrees of it; stays when there is none. False when it stayed.
    bool Move(Vec2 direction);
    Button* focused() const { return focused_.Get(); }
    // Places the frame over the focused button (or hides it without one). Once a frame,
    // after the layout has settled.
    void Show();
    void Hide();

    static constexpr float kFramePixels = 5;
    static constexpr float kGapPixels = 6;
    static constexpr Color kFrameColor{1.f, 1.f, 1.f, 1};

  private:
    static Vec2 CentreOf(const Button& b);
    void MakeFrame();

    World& world_;
    std::vector<Ref<Button>> candidates_;
    Ref<Button> focused_;
    Ref<GameObject> root_;
    std::array<Ref<GameObject>, 4> bars_;
};

} // namespace sawfly
