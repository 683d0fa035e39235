/*
 * Checks how the focus moves between buttons and how the frame drawn around the focused one
 * follows. The fixture lays out four buttons on a canvas, and each test hands them to a
 * ButtonFocus as candidates, then moves the focus by direction or changes the candidates.
 * SetCandidates has to come first, since nothing has the focus until then, and it must be called
 * again after a button changes.
 */
#include "platform/ui/ButtonFocus.h"

#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace sawfly;

namespace {

struct Focus : ::testing::Test {
    World world;
    GameObject* canvas = nullptr;
    // A row of three at the top, one below the middle.
    Button *left = nullptr, *middle = nullptr, *right = nullptr, *below = nullptr;

    void SetUp() override {
        // Half of the 1080x1920 canvas reference, so button positions in canvas units come out
        // halved in pixels: y = 1500 lies at 750.
        Screen::SetSize(540, 960);
        canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        left = Make("left", {200, 1500});
        middle = Make("middle", {540, 1500});
        right = Make("right", {880, 1500});
        below = Make("below", {600, 500});
    }
    // The screen size is shared by all tests in the process, so it is put back.
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    Button* Make(const char* name, Vec2 centre) {
        GameObject* go = world.CreateGameObject(name, &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors sit in the canvas's bottom-left corner, so positions count from there.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = {200, 120};
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    // Deliberately not in layout order: a focus that simply took the first in the list would land
    // on below.
    std::vector<Button*> All() const { return {below, right, middle, left}; }
};

} // namespace

TEST_F(Focus, StartsOnTheTopLeftButtonAndMovesToTheNearestOneInEachDirection) {
    ButtonFocus f(world);
    EXPECT_EQ(f.focused(), nullptr);
    f.SetCandidates(All());
    EXPECT_EQ(f.focused(), left);
    struct Step {
        Vec2 direction;
        Button* expected;
        bool moved;
    };
    // The steps run in sequence, each from where the last one ended. Going up from below at x =
    // 600, middle at 540 is nearer than right at 880. A move with nothing in its direction returns
    // false and keeps the focus.
    const Step steps[] = {
        {{1, 0}, middle, true}, {{1, 0}, right, true},   {{1, 0}, right, false}, // nothing further right
        {{0, -1}, below, true}, {{0, -1}, below, false}, {{0, 1}, middle, true}, // up: the nearest above
        {{-1, 0}, left, true},  {{0, 1}, left, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(f.Move(s.direction), s.moved);
        EXPECT_EQ(f.focused(), s.expected) << s.direction.x << "," << s.direction.y;
    }
}

TEST_F(Focus, AButtonThatGoesHandsTheFocusToTheFirstAndTheFrameFollows) {
    ButtonFocus f(world);
    f.SetCandidates(All());
    f.Move({0, -1});
    ASSERT_EQ(f.focused(), below);
    // The button stays in the list, so SetCandidates itself has to pass over it.
    below->interactable = false;
    f.SetCandidates(All());
    EXPECT_EQ(f.focused(), left);

    f.Show();
    GameObject* frame = world.Find("ButtonFocus");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->activeInHierarchy());
    // The frame's top bar lies just above the focused button, as wide as the frame.
    const Rect button = left->GetComponent<RectTransform>()->GetScreenRect();
    const Rect top =
        frame->transform().children()[0]->gameObject().GetComponent<RectTransform>()->GetScreenRect();
    // Screen y grows upwards, so yMax is the button's top edge and the bar starts one gap above
    // it.
    EXPECT_NEAR(top.y, button.yMax() + ButtonFocus::kGapPixels, 0.01f);
    EXPECT_NEAR(top.x, button.x - ButtonFocus::kGapPixels - ButtonFocus::kFramePixels, 0.01f);
    // The gap and the frame's thickness are added on both sides.
    EXPECT_NEAR(top.width, button.width + 2 * (ButtonFocus::kGapPixels + ButtonFocus::kFramePixels), 0.01f);

    f.Hide();
    // Hiding also drops the focus, so a later Show needs candidates again.
    EXPECT_EQ(f.focused(), nullptr);
    EXPECT_FALSE(frame->activeInHierarchy());
    // No candidates: no focus to show.
    f.SetCandidates({});
    f.Show();
    EXPECT_FALSE(frame->activeInHierarchy());
}
