/*
 * Checks the widgets through their public calls: which button a screen point hits, how a press
 * reaches listeners, how sliders and images limit their values, and when a graphic counts as
 * visible. The fixture gives its tests a fresh World and a fixed screen size, and its helpers hang
 * canvases and buttons in that world. The last test stands outside the fixture: it registers the
 * platform components, builds a small overlay, copies it with Instantiate and compares the stored
 * settings. It also puts a sprite in the shared Assets table, so it takes it out again at the end.
 */
#include "platform/io/ComponentRegistry.h"
#include "platform/loading/Instantiate.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/render/Assets.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace sawfly;

namespace {

struct Widgets : ::testing::Test {
    World world;
    const Vec2 screen{540, 960};

    GameObject* MakeCanvas(int sortingOrder) {
        GameObject* go = world.CreateGameObject("Canvas");
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // A button of `size` canvas units centred at `centre` (canvas units from the bottom left).
    Button* MakeButton(GameObject* parent, Vec2 centre, Vec2 size, const char* name = "button") {
        GameObject* go = world.CreateGameObject(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors on the parent's bottom-left corner nothing stretches: anchoredPosition
        // is an offset from that corner and sizeDelta is the whole size.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
};

} // namespace

TEST_F(Widgets, HitTestFindsTheTopmostInteractableButton) {
    GameObject* low = MakeCanvas(0);
    GameObject* high = MakeCanvas(5);
    Button* back = MakeButton(low, {540, 960}, {400, 400}, "back");
    Button* front = MakeButton(low, {540, 960}, {200, 200}, "front"); // later sibling: drawn over `back`
    Button* overlay = MakeButton(high, {200, 200}, {200, 200}, "overlay");
    Button* under = MakeButton(low, {200, 200}, {200, 200}, "under"); // later, but on the lower canvas

    // Points in screen pixels at 540x960: canvas units halved.
    EXPECT_EQ(UiHitTest(world, {270, 480}, screen), front);
    // 75 pixels are 150 canvas units: outside the 100 that `front` reaches from its centre, inside
    // the 200 of `back`.
    EXPECT_EQ(UiHitTest(world, {270 + 75, 480}, screen), back);
    // This pixel is {200, 200} in canvas units, where `overlay` and `under` coincide; sorting
    // order 5 beats 0 although `under` was made later.
    EXPECT_EQ(UiHitTest(world, {100, 100}, screen), overlay);
    EXPECT_EQ(UiHitTest(world, {10, 900}, screen), nullptr);

    // A button that is not interactable does not block the point; the search goes on to the one
    // beneath it.
    front->interactable = false;
    EXPECT_EQ(UiHitTest(world, {270, 480}, screen), back);
    back->SetEnabled(false);
    EXPECT_EQ(UiHitTest(world, {270, 480}, screen), nullptr);
    // Enabled again first, so that the next null result can come only from the inactive object.
    back->SetEnabled(true);
    back->gameObject().SetActive(false);
    EXPECT_EQ(UiHitTest(world, {270, 480}, screen), nullptr);

    // A disabled canvas and an inactive canvas object are tried in turn; either one takes
    // `overlay` out of the search and uncovers `under`.
    high->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(UiHitTest(world, {100, 100}, screen), under);
    high->GetComponent<Canvas>()->SetEnabled(true);
    high->SetActive(false);
    EXPECT_EQ(UiHitTest(world, {100, 100}, screen), under);
}

TEST_F(Widgets, HitTestUsesHierarchyOrderInsideACanvas) {
    GameObject* c = MakeCanvas(0);
    GameObject* panel = world.CreateGameObject("panel", &c->transform());
    // `inPanel` and `later` cover the same pixels, so only their place in the hierarchy decides
    // between them.
    Button* inPanel = MakeButton(panel, {300, 300}, {100, 100});
    Button* later = MakeButton(c, {300, 300}, {100, 100});
    Button* child = MakeButton(&later->gameObject(), {0, 0}, {20, 20}); // a child is drawn over its parent
    // `later` spans pixels 125 to 175 on both axes, and `child` only 120 to 130, so the centre
    // misses the child.
    EXPECT_EQ(UiHitTest(world, {150, 150}, screen), later);
    // `child` sits at the bottom-left corner of `later`'s rect.
    EXPECT_EQ(UiHitTest(world, {125 + 1, 125 + 1}, screen), child);
    // Deactivating `later` also takes its child out, which leaves `inPanel` as the only candidate.
    later->gameObject().SetActive(false);
    EXPECT_EQ(UiHitTest(world, {150, 150}, screen), inPanel);
}

TEST_F(Widgets, ButtonPressCallsListenersInOrderWhileInteractable) {
    GameObject* go = world.CreateGameObject("b");
    auto* b = go->AddComponent<Button>();
    std::vector<int> calls;
    // Only the addresses matter: they are the keys by which RemoveListener finds a listener.
    int ownerA = 0, ownerB = 0;
    b->onClick.AddListener(&ownerA, [&] { calls.push_back(1); });
    b->onClick.AddListener(&ownerB, [&] {
        calls.push_back(2);
        b->onClick.RemoveListener(&ownerA); // removing during the call is safe
    });
    b->onClick.AddListener([&] { calls.push_back(3); });
    EXPECT_TRUE(b->Press());
    EXPECT_TRUE(b->Press());
    // The first press runs all three, because listener 1 had already run when listener 2 removed
    // it. The second press runs 2 and 3, and removing the absent owner again changes nothing.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 2, 3}));
    b->interactable = false;
    EXPECT_FALSE(b->Press());
    b->interactable = true;
    b->onClick.RemoveAllListeners();
    // Press answers whether the button took the press, not whether anyone listened: it is true
    // with no listeners, and the count stays at 5.
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(Widgets, SliderClampsRoundsAndReportsChanges) {
    GameObject* c = MakeCanvas(0);
    GameObject* go = world.CreateGameObject("slider", &c->transform());
    auto* fill = world.CreateGameObject("fill", &go->transform())->AddComponent<RectTransform>();
    auto* s = go->AddComponent<Slider>();
    s->fillRect = fill;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    struct Step {
        float set;
        float value;
    } steps[] = {{0.4f, 0.4f}, {1.7f, 1}, {1.2f, 1}, {-3, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    // The slider starts with the range 0 to 1, so 1.7 is held as 1 and -3 as 0. NaN compares false
    // with both limits, so it needs handling beyond a plain comparison; it is expected to end as
    // 0.
    for (const Step& st : steps) {
        s->SetValue(st.set);
        EXPECT_EQ(s->value(), st.value) << st.set;
    }
    // Five calls give three reports: 1.2 clamps to the 1 already held and NaN to the 0 already
    // held, and an unchanged value is not reported.
    EXPECT_EQ(seen, (std::vector<float>{0.4f, 1, 0}));

    s->SetValue(0.25f);
    EXPECT_EQ(fill->anchorMin.x, 0);
    EXPECT_EQ(fill->anchorMax.x, 0.25f);
    // Moves the fill like SetValue but stays silent, so `seen` holds the three earlier reports
    // plus the one for 0.25.
    s->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(fill->anchorMax.x, 0.5f);
    EXPECT_EQ(seen.size(), 4u);

    s->SetMaxValue(10);
    s->SetWholeNumbers(true);
    // With whole numbers on a range of 0 to 10, 6.6 rounds to 7, and 7 / 10 puts the fill's right
    // anchor at 0.7.
    s->SetValue(6.6f);
    EXPECT_EQ(s->value(), 7);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.7f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.7f);
}

TEST_F(Widgets, ImageFillAmountStaysWithinZeroAndOne) {
    auto* img = world.CreateGameObject("i")->AddComponent<Image>();
    struct Case {
        float set, stored;
    } cases[] = {{0.3f, 0.3f}, {1.5f, 1}, {-0.2f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        img->SetFillAmount(c.set);
        EXPECT_EQ(img->fillAmount(), c.stored);
    }
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = static_cast<int>(OriginHorizontal::Right);
    img->SetFillAmount(0.25f);
    // A quarter of the width 40 is 10, kept against the right edge: x = 100 + 40 - 10 = 130.
    sawfly::Rect r = img->FilledRect({100, 0, 40, 10});
    EXPECT_EQ(r, sawfly::Rect(130, 0, 10, 10));
    img->fillMethod = FillMethod::Vertical;
    img->fillOrigin = static_cast<int>(OriginVertical::Bottom);
    // The amount is still 0.25, so 10 of the 40 units of height remain. Filling from the bottom
    // keeps y at 0, as y grows upwards.
    EXPECT_EQ(img->FilledRect({0, 0, 40, 40}), sawfly::Rect(0, 0, 40, 10));
}

TEST_F(Widgets, GraphicsAreVisibleOnlyWhenActiveEnabledAndUnderAnEnabledCanvas) {
    GameObject* c = MakeCanvas(0);
    GameObject* panel = world.CreateGameObject("panel", &c->transform());
    auto* text = world.CreateGameObject("label", &panel->transform())->AddComponent<Text>();
    auto* loose = world.CreateGameObject("loose")->AddComponent<Image>();
    EXPECT_TRUE(text->IsVisible());
    // Active and enabled, but with no canvas above it, so it is not visible.
    EXPECT_FALSE(loose->IsVisible());
    // Each switch is turned back on before the next is tried, so each false result has a single
    // cause.
    panel->SetActive(false);
    EXPECT_FALSE(text->IsVisible());
    panel->SetActive(true);
    text->SetEnabled(false);
    EXPECT_FALSE(text->IsVisible());
    text->SetEnabled(true);
    c->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(text->IsVisible());
    c->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_TRUE(text->IsVisible());
    // The canvas is found through `panel`, not only on the direct parent.
    EXPECT_EQ(text->canvas(), c->GetComponent<Canvas>());
}

TEST(UiFields, EveryWidgetIsRegisteredAndACopyKeepsItsStoredSettings) {
    RegisterPlatformComponents();
    for (const char* name : {"Canvas", "RectTransform", "Image", "Text", "Slider", "Button", "Outline"})
        EXPECT_TRUE(ComponentRegistry::Get().Has(name)) << name;

    World world;
    auto crack = Sprite::Create("Crack", nullptr);
    Assets::Register("Crack", crack);
    GameObject* root = world.CreateGameObject("HUD");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = 3;
    GameObject* bar = world.CreateGameObject("bar", &root->transform());
    auto* barRect = bar->AddComponent<RectTransform>();
    barRect->anchorMin = {0, 1};
    barRect->sizeDelta = {300, 40};
    GameObject* fill = world.CreateGameObject("fill", &bar->transform());
    auto* fillRect = fill->AddComponent<RectTransform>();
    auto* img = fill->AddComponent<Image>();
    img->SetSprite(crack);
    img->color = Color(1, 0, 0, 0.5f);
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->SetFillAmount(0.3f);
    img->raycastTarget = false;
    auto* outline = fill->AddComponent<Outline>();
    outline->effectColor = Color(0, 0, 0, 1);
    auto* slider = bar->AddComponent<Slider>();
    // This reference points inside the tree being copied, which is what the check on the copy's
    // fillRect relies on.
    slider->fillRect = fillRect;
    // The maximum goes up before the value is set; under the starting maximum of 1 the value 2
    // would be clamped to 1.
    slider->SetMaxValue(4);
    slider->SetValue(2);
    auto* text = bar->AddComponent<Text>();
    text->text = "x1.5";
    text->fontSize = 48;
    text->alignment = TextAlignment::LowerRight;
    bar->AddComponent<Button>()->interactable = false;

    GameObject* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    auto* c2 = copy->GetComponent<Canvas>();
    EXPECT_EQ(c2->matchWidthOrHeight, 0.5f);
    EXPECT_EQ(c2->sortingOrder, 3);
    Transform* bar2 = copy->transform().Find("bar");
    Transform* fill2 = copy->transform().Find("bar/fill");
    // The lines below dereference both transforms, so a missing child has to end the test here.
    ASSERT_TRUE(bar2 && fill2);
    EXPECT_EQ(bar2->gameObject().GetComponent<RectTransform>()->sizeDelta, Vec2(300, 40));
    auto* img2 = fill2->gameObject().GetComponent<Image>();
    // The copy shares the same sprite rather than getting a duplicate.
    EXPECT_EQ(img2->sprite(), crack);
    EXPECT_EQ(img2->color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(img2->type, ImageType::Filled);
    EXPECT_EQ(img2->fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(img2->fillAmount(), 0.3f);
    EXPECT_FALSE(img2->raycastTarget);
    EXPECT_EQ(fill2->gameObject().GetComponent<Outline>()->effectColor, Color(0, 0, 0, 1));
    auto* s2 = bar2->gameObject().GetComponent<Slider>();
    EXPECT_EQ(s2->maxValue(), 4);
    EXPECT_EQ(s2->value(), 2);
    // The copied slider must drive the fill of its own tree; still pointing at the original's fill
    // would fail here.
    EXPECT_EQ(s2->fillRect.Get(), fill2->gameObject().GetComponent<RectTransform>());
    auto* t2 = bar2->gameObject().GetComponent<Text>();
    EXPECT_EQ(t2->text, "x1.5");
    EXPECT_EQ(t2->fontSize, 48);
    EXPECT_EQ(t2->alignment, TextAlignment::LowerRight);
    EXPECT_FALSE(bar2->gameObject().GetComponent<Button>()->interactable);
    // The asset table outlives this test's world, so the entry would otherwise be visible to later
    // tests.
    Assets::Remove<Sprite>("Crack");
}
