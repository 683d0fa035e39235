/*
 * Checks how a RectTransform's anchors, pivot, position and size become a rectangle on the screen.
 * The canvas turns the screen size into a scale factor, a rect is laid out in canvas units inside
 * its parent's rect, and the factor converts the result to pixels. Screen sizes are passed in as
 * arguments, so the tests need no global screen state. Rectangles have their origin at the bottom
 * left, with y growing upwards.
 */
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sawfly;

namespace {

struct Layout : ::testing::Test {
    World world;
    // The members are initialised in this order, and each one needs the one before it.
    GameObject* canvasObject = world.CreateGameObject("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();

    // Inside the fixture and its tests this name hides the type of the same name, which is why
    // they write sawfly::Rect for the type.
    RectTransform* Rect(GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        GameObject* go = world.CreateGameObject("rect", &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
};

void ExpectRect(const sawfly::Rect& r, const sawfly::Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(r.x, want.x, tol);
    EXPECT_NEAR(r.y, want.y, tol);
    EXPECT_NEAR(r.width, want.width, tol);
    EXPECT_NEAR(r.height, want.height, tol);
}

} // namespace

TEST_F(Layout, ScaleFactorFollowsTheScreenAgainstThePortraitReference) {
    // Match 0 follows the width and 1 the height. For 1080x960 those ratios are 1 and 0.5, and a
    // match of 0.5 gives their geometric mean, sqrt(1 * 0.5).
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    } cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{540, 960}, 1, 0.5f},
        {{1080, 960}, 0, 1},
        {{1080, 960}, 1, 0.5f},
        {{1080, 960}, 0.5f, std::sqrt(0.5f)},
        {{2160, 1920}, 0.5f, std::sqrt(2.f)},
    };
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->GetScaleFactor(c.screen), c.factor, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
    // In this mode the screen size has no effect and the canvas's own factor is returned.
    canvas->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2;
    EXPECT_EQ(canvas->GetScaleFactor({540, 960}), 2);
}

TEST_F(Layout, AnchorsPivotAndSizePlaceTheRectOnTheScreen) {
    // Rects in canvas units at 1080x1920; on a 540x960 screen the same rects at half size.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        // Take the off-centre pivot: the anchor is at x = 540 and the position moves the pivot to
        // 640. A quarter of the width, 100, lies left of it, so the rect starts at 540. Where the
        // anchors are apart, the size is added to the distance between them: 1080 - 40 = 1040.
        sawfly::Rect canvasUnits;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"bottom left, pivot at the corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        {"top right, pivot at the corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 100},
         {970, 1810, 100, 100}},
        {"top bar stretched in x", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 200}, {0, 1670, 1080, 200}},
        {"pivot off centre, moved",
         {0.5f, 0},
         {0.5f, 0},
         {0.25f, 0},
         {100, 30},
         {400, 80},
         {540, 30, 400, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Rect(canvasObject, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        ExpectRect(rt->GetScreenRect({1080, 1920}), c.canvasUnits);
        const sawfly::Rect& u = c.canvasUnits;
        ExpectRect(rt->GetScreenRect({540, 960}), {u.x / 2, u.y / 2, u.width / 2, u.height / 2});
        // GetSize answers in canvas units, so the width is not halved on the smaller screen.
        EXPECT_NEAR(rt->GetSize({540, 960}).x, u.width, 1e-3f);
    }
}

TEST_F(Layout, ChildrenLayOutInsideTheirParentsRect) {
    // A panel inset by 40 on every side, a square in its top-left corner, a bar across its bottom.
    RectTransform* panel = Rect(canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
    // The panel covers (40, 40) to (1040, 1880), so a square hanging from its top-left corner
    // starts at y = 1880 - 100 = 1780.
    RectTransform* corner = Rect(&panel->gameObject(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100});
    // Stretched over the panel's 1000 units less 20, the bar is 980 wide and starts at (50, 50),
    // which halves to (25, 25) and 490 on the small screen.
    RectTransform* bar = Rect(&panel->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 60});
    // A plain object between two rects passes the parent's rect on.
    GameObject* group = world.CreateGameObject("group", &panel->transform());
    // The panel's centre is (540, 960), so this rect starts 5 units left of it and below it.
    RectTransform* inner = Rect(group, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});

    ExpectRect(corner->GetScreenRect({1080, 1920}), {40, 1780, 100, 100});
    ExpectRect(corner->GetScreenRect({540, 960}), {20, 890, 50, 50});
    ExpectRect(bar->GetScreenRect({540, 960}), {25, 25, 490, 30});
    ExpectRect(inner->GetScreenRect({1080, 1920}), {535, 955, 10, 10});
}

TEST_F(Layout, LocalScaleScalesAboutThePivot) {
    RectTransform* rt = Rect(canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The pivot is the centre at (540, 960) and stays put while the size becomes 200x50, so the
    // rect starts at (440, 935).
    rt->transform().SetLocalScale({2, 0.5f, 1});
    ExpectRect(rt->GetScreenRect({1080, 1920}), {440, 935, 200, 50});
    RectTransform* child = Rect(&rt->gameObject(), {1, 1}, {1, 1}, {0, 0}, {0, 0}, {10, 10});
    // The child's corner sits at the parent's scaled top-right corner and is scaled too.
    ExpectRect(child->GetScreenRect({1080, 1920}), {640, 985, 20, 5});
}

TEST_F(Layout, TheCanvasCoversTheScreenWhateverItsOwnRect) {
    auto* own = canvasObject->AddComponent<RectTransform>();
    // A size that would show up in the result if the canvas used its own rect.
    own->sizeDelta = {5, 5};
    canvas->matchWidthOrHeight = 1;
    ExpectRect(own->GetScreenRect({720, 1280}), {0, 0, 720, 1280});
    RectTransform* full = Rect(canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(full->GetScreenRect({720, 1280}), {0, 0, 720, 1280});
    // The factor is 1280 / 1920, so in canvas units the height is the reference's 1920 again.
    EXPECT_NEAR(full->GetSize({720, 1280}).y, 1920, 1e-3f);
}
