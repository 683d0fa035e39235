/*
 * Draws small hand-built scenes through the real backend and checks them by reading pixels back.
 * Most tests place a camera and objects, call Frame, and compare chosen pixels with colours worked
 * out from the material or with projected points; others read the counters in the backend's stats.
 * Pixel rows count from the bottom, and the drawable is 540x960, so pixel (270, 480) is the centre
 * of the view. The stats describe the frame just drawn, so they have to be read before the next
 * one.
 */
#include "BackendFixture.h"

#include "platform/render/Assets.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

namespace sawfly::test {
namespace {

// The sum of the red, green and blue distances, from 0 to 765, with alpha left out. A limit of 6
// therefore allows 2 steps in each channel.
int Diff(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
// Expected colours take the same conversion as other Color32 values here, so tests need not round
// by hand.
Color32 Byte(Color c) {
    return Color32::FromColor(c);
}

class OffscreenRenderTest : public BackendFixture {
  protected:
    // A widget at a pixel rect of the 540x960 screen (the canvas scales 1080x1920 by 0.5).
    template <class W> W* Widget(GameObject* canvas, const char* name, Rect canvasRect) {
        GameObject* go = world->CreateGameObject(name, &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With anchors and pivot at the lower-left corner, the position is the widget's own
        // lower-left corner and sizeDelta its full size. {100, 200, 300, 200} on the canvas
        // becomes pixels 50 to 200 across and 100 to 200 up.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {canvasRect.x, canvasRect.y};
        rt->sizeDelta = {canvasRect.width, canvasRect.height};
        return go->AddComponent<W>();
    }
    // The canvas keeps its default settings, and the scale that Widget counts on comes from them.
    GameObject* MakeCanvas() {
        GameObject* go = world->CreateGameObject("Canvas");
        go->AddComponent<Canvas>();
        return go;
    }
};

TEST_F(OffscreenRenderTest, ContextIsRealAndTheDrawableIsPortrait) {
    EXPECT_EQ(backend->drawableSize(), Vec2(540, 960));
    EXPECT_EQ(Screen::size(), Vec2(540, 960));
    EXPECT_FALSE(backend->window().glDescription().empty());
}

TEST_F(OffscreenRenderTest, SkyBoxAndUiLandWhereTheyShould) {
    const Color top(0.9f, 0.3f, 0.1f), bottom(0.1f, 0.2f, 0.8f), green(0.1f, 0.9f, 0.2f), yellow(1, 0.85f, 0);
    auto sky = std::make_shared<Material>("Sky", "Skybox");
    sky->SetColor("_Top", top);
    sky->SetColor("_Bottom", bottom);
    RenderSettings::Get().skybox = sky;
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    MakeLight({30, 0, 0}, true);
    MakeMesh("Box", std::make_shared<Mesh>(MakeBox({2, 2, 2})), Colored("Green", green), {0, 0, 0});
    GameObject* canvas = MakeCanvas();
    Image* img = Widget<Image>(canvas, "Panel", {100, 200, 300, 200}); // pixels 50,100 .. 200,200
    img->color = yellow;
    Text* text = Widget<Text>(canvas, "Title", {100, 1600, 880, 200});
    text->text = "SAWFLY 123";
    text->fontSize = 120;
    text->color = Color(1, 1, 1);
    // At full resolution, and with the scene drawn at half of it: the HUD stays exact.
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        backend->SetRenderScale(scale);
        Frame();
        // The scene is 540x960 in the first round and 270x480 in the second, while the picture
        // read back keeps its full size.
        EXPECT_EQ(backend->stats().sceneSize, Vec2(540, 960) * scale);
        std::vector<Color32> px = backend->ReadPixels();
        // PixelAt needs a full picture, so a wrong size ends the test here.
        ASSERT_EQ(px.size(), 540u * 960u);

        std::set<std::uint32_t> colours;
        for (const Color32& c : px)
            colours.insert(c.r | c.g << 8 | c.b << 16);
        EXPECT_GT(colours.size(), 20u) << "the picture is flat";

        // The sky: _Top at the top row, _Bottom at the bottom row, blending in between.
        EXPECT_LE(Diff(PixelAt(px, 520, 959), Byte(top)), 6);
        EXPECT_LE(Diff(PixelAt(px, 520, 0), Byte(bottom)), 6);
        Color32 mid = PixelAt(px, 520, 480);
        EXPECT_LE(Diff(mid, Byte(Color::Lerp(bottom, top, 0.5f))), 8);
        // Red rises from 0.1 in _Bottom to 0.9 in _Top, so it must not fall from one sample to the
        // next going up.
        for (int y = 40; y < 960; y += 40)
            EXPECT_GE(PixelAt(px, 520, y).r, PixelAt(px, 520, y - 40).r);

        // The box where it projects: lit green at its centre, sky beyond its edge.
        Vec3 c = cam->WorldToScreenPoint({0, 0, -1});
        // The box reaches from -1 to 1 and the camera stands at z -10, so the projected point is
        // the middle of the face toward it. Light changes how bright the green is, hence ratios
        // instead of an exact colour.
        Color32 box = PixelAt(px, int(c.x), int(c.y));
        EXPECT_GT(box.g, 100);
        EXPECT_GT(box.g, box.r * 2);
        EXPECT_GT(box.g, box.b * 2);
        Vec3 edge = cam->WorldToScreenPoint({1.3f, 0, -1});
        // x 1.3 is just past the box's side at 1. The sky changes from row to row, so the
        // comparison is with the same row in the clear column.
        EXPECT_LE(Diff(PixelAt(px, int(edge.x), int(edge.y)), PixelAt(px, 520, int(edge.y))), 6);

        // The image fills its rect exactly, in its own colour.
        Rect r = img->gameObject().GetComponent<RectTransform>()->GetScreenRect(Screen::size());
        EXPECT_EQ(r, Rect(50, 100, 150, 100));
        // Three points inside the 50,100 to 200,200 rect: the middle and a spot close to each of
        // two opposite corners. The next two lie 2 pixels past its left and upper edges.
        EXPECT_LE(Diff(PixelAt(px, 125, 150), Byte(yellow)), 3);
        EXPECT_LE(Diff(PixelAt(px, 51, 101), Byte(yellow)), 3);
        EXPECT_LE(Diff(PixelAt(px, 198, 198), Byte(yellow)), 3);
        EXPECT_GT(Diff(PixelAt(px, 48, 150), Byte(yellow)), 100);
        EXPECT_GT(Diff(PixelAt(px, 125, 202), Byte(yellow)), 100);

        // The text leaves white strokes in its rect, and only there.
        int white = 0;
        // The title's canvas rect {100, 1600, 880, 200} covers exactly these pixels: 50 to 490
        // across and 800 to 900 up.
        for (int y = 800; y < 900; ++y)
            for (int x = 50; x < 490; ++x)
                white += Diff(PixelAt(px, x, y), Color32(255, 255, 255)) < 30;
        EXPECT_GT(white, 500);
        int stray = 0;
        // A band across the full width, well below the title and above the panel, where no white
        // may appear.
        for (int y = 300; y < 400; ++y)
            for (int x = 0; x < 540; ++x)
                stray += Diff(PixelAt(px, x, y), Color32(255, 255, 255)) < 30;
        EXPECT_EQ(stray, 0);
    }
}

TEST_F(OffscreenRenderTest, FrontFacesAreDrawnAndBackFacesCulled) {
    auto plane = std::make_shared<Mesh>(MakePlane(20, 20, 1)); // faces +Y
    auto red = Colored("Red", Color(1, 0, 0));
    auto* r = MakeMesh("Floor", plane, red, {0, 0, 0})->GetComponent<MeshRenderer>();
    // The small z offset keeps the view from being exactly vertical, where a look-at has no clear
    // up direction.
    Camera* cam = MakeCamera({0, 5, 0.01f}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0);
    MakeLight({90, 0, 0}, false);
    Frame();
    EXPECT_GT(PixelAt(backend->ReadPixels(), 270, 480).r, 150) << "seen from above";

    // The camera moves under the floor and has to be aimed again, since moving it does not turn
    // it.
    cam->transform().SetPosition({0, -5, 0.01f});
    cam->transform().LookAt({0, 0, 0});
    Frame();
    // The back face is dropped, leaving the black background, whose red is 0.
    EXPECT_EQ(PixelAt(backend->ReadPixels(), 270, 480).r, 0) << "seen from below";

    red->SetFloat("_Cull", 0); // two-sided
    Frame();
    EXPECT_GT(PixelAt(backend->ReadPixels(), 270, 480).r, 0);
    (void)r;
}

TEST_F(OffscreenRenderTest, ShadowDarkensTheFloorBehindACaster) {
    auto grey = Colored("Grey", Color(0.8f, 0.8f, 0.8f));
    MakeMesh("Floor", std::make_shared<Mesh>(MakePlane(40, 40, 1)), grey, {0, 0, 0});
    MakeMesh("Block", std::make_shared<Mesh>(MakeBox({2, 2, 2})), grey, {0, 1.5f, 0});
    Camera* cam = MakeCamera({0, 14, -0.01f}, {0, 0, 0}); // looking down
    cam->clearFlags = CameraClearFlags::SolidColor;
    Light* sun = MakeLight({45, 0, 0}, true); // down and toward +Z: the shadow falls on the +Z side
    Frame();
    std::vector<Color32> px = backend->ReadPixels();
    // The block spans heights 0.5 to 2.5 and the sun falls at 45 degrees, so each point's shadow
    // moves toward +Z by its height. On the floor the shadow runs from z -0.5 to 3.5: 2.5 lies in
    // it, -2.5 does not.
    Vec3 shaded = cam->WorldToScreenPoint({0, 0, 2.5f});
    Vec3 lit = cam->WorldToScreenPoint({0, 0, -2.5f});
    int inShadow = PixelAt(px, int(shaded.x), int(shaded.y)).r;
    int inLight = PixelAt(px, int(lit.x), int(lit.y)).r;
    EXPECT_LT(inShadow + 60, inLight);

    // With shadows off the same spot must match the lit one, which shows that the shadow alone
    // made it darker.
    sun->shadows = LightShadows::None;
    Frame();
    px = backend->ReadPixels();
    EXPECT_NEAR(PixelAt(px, int(shaded.x), int(shaded.y)).r, inLight, 2);
}

TEST_F(OffscreenRenderTest, RenderersSharingMeshAndMaterialAreOneDrawCall) {
    auto mesh = std::make_shared<Mesh>(MakeBox({1, 1, 1}));
    MaterialPtr mats[] = {Colored("A", Color(1, 0, 0)), Colored("B", Color(0, 1, 0)),
                          Colored("C", Color(0, 0, 1))};
    // Lays out 15 columns and 20 rows, from x -10.5 to 10.5 and y -14 to 14.5. i % 3 deals the
    // materials in turn, 100 boxes to each, so neighbours differ and batches cannot come from
    // drawing order alone.
    for (int i = 0; i < 300; ++i)
        MakeMesh("Box", mesh, mats[i % 3], {float(i % 15) * 1.5f - 10.5f, float(i / 15) * 1.5f - 14.f, 20});
    Camera* cam = MakeCamera({0, 0, -20}, {0, 0, 20});
    cam->clearFlags = CameraClearFlags::SolidColor;
    MakeLight({40, 30, 0}, true);
    Frame();
    const RenderStats& s = backend->stats();
    EXPECT_EQ(s.instances, 300);
    // drawCalls is the total over all passes, so the shadow and UI calls are taken off to leave
    // the scene's own.
    EXPECT_EQ(s.drawCalls - s.shadowDrawCalls - s.uiDrawCalls, 3); // one per material
    EXPECT_EQ(s.shadowDrawCalls, 1);                               // casters share the mesh
}

TEST_F(OffscreenRenderTest, OnlySubMeshesThatAreDrawnCastShadows) {
    // A box in two halves; draw and shadow calls count the halves each pass takes.
    auto mesh = std::make_shared<Mesh>(MakeBox({1, 1, 1}));
    std::vector<std::uint32_t> all = mesh->subMeshes[0];
    // Rounds down to whole triangles so that neither half splits one: 36 indices give 18 and 18,
    // while 33 would give 15 and 18.
    size_t half = all.size() / 2 / 3 * 3;
    mesh->subMeshes = {{all.begin(), all.begin() + static_cast<long>(half)},
                       {all.begin() + static_cast<long>(half), all.end()}};
    // The renderer goes by the version to notice a changed mesh, so each edit has to raise it.
    ++mesh->version;
    auto glass = Colored("Glass", Color(1, 1, 1, 0.5f));
    // The queue marks the material as transparent; in the third case its half is drawn but casts
    // no shadow, hence 2 and 1.
    glass->renderQueue = Material::kTransparentQueue;
    // A half beyond the end of a non-empty material list is skipped in both passes, while an empty
    // list draws both halves in the default material.
    struct Case {
        const char* name;
        std::vector<MaterialPtr> materials;
        int drawn, shadows;
    } cases[] = {
        {"one material: the second half is not drawn", {Colored("A", Color(1, 0, 0))}, 1, 1},
        {"two materials", {Colored("A", Color(1, 0, 0)), Colored("B", Color(0, 1, 0))}, 2, 2},
        {"second half transparent", {Colored("A", Color(1, 0, 0)), glass}, 2, 1},
        {"no materials: both halves in the default", {}, 2, 2},
    };
    Camera* cam = MakeCamera({0, 3, -6}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    MakeLight({50, 30, 0}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = MakeMesh("Box", mesh, nullptr, {0, 0, 0});
        // The list replaces the null material the box was made with.
        box->GetComponent<MeshRenderer>()->SetSharedMaterials(c.materials);
        Frame();
        const RenderStats& s = backend->stats();
        EXPECT_EQ(s.drawCalls - s.shadowDrawCalls - s.uiDrawCalls, c.drawn);
        EXPECT_EQ(s.shadowDrawCalls, c.shadows);
        // The box goes at once, so the next case counts just its own.
        world->DestroyImmediate(box);
    }
}

TEST_F(OffscreenRenderTest, MeshIsUploadedAgainOnlyWhenItsVersionChanges) {
    auto mesh = std::make_shared<Mesh>(MakeBox({2, 2, 2}));
    MakeMesh("Box", mesh, Colored("White", Color(1, 1, 1)), {0, 0, 0});
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0);
    Frame();
    // The first frame uploads the mesh; the second finds the version unchanged and uploads
    // nothing.
    EXPECT_EQ(backend->stats().meshUploads, 1);
    Frame();
    EXPECT_EQ(backend->stats().meshUploads, 0);
    // Moved right by 1.5 without telling: the old copy still draws.
    for (Vec3& p : mesh->positions)
        p.x += 1.5f;
    Frame();
    // The old box covers x -1 to 1 and the moved one 0.5 to 2.5. So -0.7 is covered by the old
    // shape alone, and 2, checked below, by the new one alone.
    Vec3 old = cam->WorldToScreenPoint({-0.7f, 0, -1});
    EXPECT_GT(PixelAt(backend->ReadPixels(), int(old.x), int(old.y)).r, 0);
    ++mesh->version;
    Frame();
    EXPECT_EQ(backend->stats().meshUploads, 1);
    std::vector<Color32> px = backend->ReadPixels();
    // The old spot shows the black background once the new positions are in use.
    EXPECT_EQ(PixelAt(px, int(old.x), int(old.y)).r, 0);
    Vec3 moved = cam->WorldToScreenPoint({2, 0, -1});
    EXPECT_GT(PixelAt(px, int(moved.x), int(moved.y)).r, 0);
}

TEST_F(OffscreenRenderTest, FilledImagesShowTheirFillAmount) {
    GameObject* canvas = MakeCanvas();
    struct Case {
        FillMethod method;
        int origin;
        // Pixels (in the 200x200 rect at 100,100) expected filled and empty at fill 0.25.
        Vec2 filled, empty;
    };
    // The image covers pixels 100 to 300 both ways. A quarter filled from the left reaches x 150,
    // so 110 is filled and 200 is not; from the right it starts at x 250. The radial quarter is
    // the upper-right one around the centre (200, 200), so 215 is filled and 185 is not.
    const Case cases[] = {
        {FillMethod::Horizontal, int(OriginHorizontal::Left), {110, 200}, {200, 200}},
        {FillMethod::Horizontal, int(OriginHorizontal::Right), {290, 200}, {200, 200}},
        {FillMethod::Vertical, int(OriginVertical::Bottom), {200, 110}, {200, 200}},
        {FillMethod::Radial360, int(Origin360::Top), {215, 290}, {185, 290}}, // clockwise from the top
    };
    Image* img = Widget<Image>(canvas, "Fill", {200, 200, 400, 400});
    img->type = ImageType::Filled;
    img->SetFillAmount(0.25f);
    img->color = Color(1, 1, 1);
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0);
    for (const Case& c : cases) {
        // One image serves all the cases: method and origin change, the amount stays at 0.25.
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        Frame();
        std::vector<Color32> px = backend->ReadPixels();
        EXPECT_EQ(PixelAt(px, int(c.filled.x), int(c.filled.y)).r, 255) << int(c.method) << "/" << c.origin;
        EXPECT_EQ(PixelAt(px, int(c.empty.x), int(c.empty.y)).r, 0) << int(c.method) << "/" << c.origin;
    }
}

TEST_F(OffscreenRenderTest, WallCutoutOpensASoftHoleAroundItsPosition) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 1);
    // Unlit keeps the wall's colour free of light, so exact values can be expected.
    auto wall = std::make_shared<Material>("Wall", "Unlit");
    wall->SetColor(Color(1, 0, 0));
    // Twenty units wide and high, the wall fills the view at this distance, so blue can appear
    // just through a hole.
    MakeMesh("Wall", std::make_shared<Mesh>(MakeBox({20, 20, 1})), wall, {0, 0, 0});
    Frame();
    EXPECT_EQ(PixelAt(backend->ReadPixels(), 270, 480), Color32(255, 0, 0, 255));

    // Centred in the view, in viewport widths: x 0.5, y 0.5 * 960 / 540.
    wall->SetVector("_CutoutPos", Vec4(0.5f, 0.5f * 960.f / 540.f, 0, 0));
    // Sizes are shares of the view's width of 540 pixels: the hole is open to 54 pixels from its
    // centre and the soft edge ends at 81. The samples below lie at 67, inside the soft edge, and
    // at 108, beyond it.
    wall->SetFloat("_CutoutSize", 0.1f);
    wall->SetFloat("_FalloffSize", 0.05f);
    Frame();
    std::vector<Color32> px = backend->ReadPixels();
    EXPECT_EQ(PixelAt(px, 270, 480).b, 255) << "the hole shows what is behind";
    EXPECT_EQ(PixelAt(px, 270, 480).r, 0);
    Color32 edge = PixelAt(px, 270 + int(0.125f * 540), 480); // halfway through the soft edge
    // Some of both colours shows that the edge blends the wall with what is behind it instead of
    // cutting hard.
    EXPECT_GT(edge.r, 40);
    EXPECT_GT(edge.b, 40);
    EXPECT_EQ(PixelAt(px, 270 + int(0.2f * 540), 480), Color32(255, 0, 0, 255)) << "beyond the edge";
}

TEST_F(OffscreenRenderTest, ParticlesAndLinesDrawWhereTheyAre) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0);
    GameObject* fx = world->CreateGameObject("Sparks");
    fx->transform().SetPosition({-1.5f, 2, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With playing on awake off, the 20 emitted particles are the ones on screen.
    ps->playOnAwake = false;
    // Zero speed and a tiny shape keep the particles at the emitter, so its projected position is
    // sure to hit them.
    ps->startSpeed = MinMaxFloat(0);
    ps->startSize = MinMaxFloat(0.5f);
    ps->startColor = MinMaxColor(Color(1, 1, 0));
    ps->shape.radius = 0.01f;
    fx->AddComponent<ParticleSystemRenderer>();
    ps->Emit(20);
    GameObject* rope = world->CreateGameObject("Rope");
    auto* line = rope->AddComponent<LineRenderer>();
    line->SetPositions({{1, -3, 0}, {1, 3, 0}});
    line->startWidth = line->endWidth = 0.3f;
    line->startColor = line->endColor = Color(0, 1, 1);
    Frame();
    std::vector<Color32> px = backend->ReadPixels();
    Vec3 p = cam->WorldToScreenPoint({-1.5f, 2, 0});
    Color32 spark = PixelAt(px, int(p.x), int(p.y));
    EXPECT_GT(spark.r, 200);
    EXPECT_GT(spark.g, 200);
    // The line runs straight up at x 1 from y -3 to 3, so (1, 0) is its middle.
    Vec3 l = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_EQ(PixelAt(px, int(l.x), int(l.y)), Color32(0, 255, 255, 255));
    // A spot away from both, to show that nothing else was painted.
    EXPECT_EQ(PixelAt(px, 270, 900), Color32(0, 0, 0, 255));
    EXPECT_EQ(backend->stats().drawCalls, 2); // one per system, one per line
}

TEST_F(OffscreenRenderTest, EachSpriteImageShowsItsOwnTextureAndTexturesReuploadOnApply) {
    auto red = textures::Solid("red", 4, 4, Color(1, 0, 0));
    auto green = textures::Solid("green", 4, 4, Color(0, 1, 0));
    Assets::Register("", Sprite::Create("RedSprite", red));
    Assets::Register("", Sprite::Create("GreenSprite", green));
    GameObject* canvas = MakeCanvas();
    // In pixels the images cover x 50 to 150 and 250 to 350, both from y 50 to 150, so the samples
    // at (100, 100) and (300, 100) are their middles.
    Widget<Image>(canvas, "A", {100, 100, 200, 200})->SetSprite(Assets::FindSprite("RedSprite"));
    Widget<Image>(canvas, "B", {500, 100, 200, 200})->SetSprite(Assets::FindSprite("GreenSprite"));
    Frame();
    std::vector<Color32> px = backend->ReadPixels();
    EXPECT_EQ(PixelAt(px, 100, 100), Color32(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(px, 300, 100), Color32(0, 255, 0, 255));
    EXPECT_EQ(backend->stats().textureUploads, 2);

    // This changes the pixels in memory but not the copy used for drawing; until Apply the old red
    // stays on screen.
    for (Color32& c : red->pixels)
        c = Color32(0, 0, 255);
    Frame();
    EXPECT_EQ(PixelAt(backend->ReadPixels(), 100, 100), Color32(255, 0, 0, 255)) << "not applied yet";
    red->Apply();
    Frame();
    EXPECT_EQ(PixelAt(backend->ReadPixels(), 100, 100), Color32(0, 0, 255, 255));
    // One upload, not two: the green texture was not touched and keeps its copy.
    EXPECT_EQ(backend->stats().textureUploads, 1);
    // The asset registry is shared, so the sprites are taken out again before other tests run.
    Assets::Remove<Sprite>("RedSprite");
    Assets::Remove<Sprite>("GreenSprite");
}

TEST_F(OffscreenRenderTest, ScreenshotIsThePictureAsAPng) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.2f, 0.4f, 0.6f);
    GameObject* canvas = MakeCanvas();
    // Canvas y 1720 to 1920 is the top of the screen, so the square covers the upper-left 100x100
    // pixels.
    Widget<Image>(canvas, "Corner", {0, 1720, 200, 200})->color = Color(1, 0, 0); // top-left
    Frame();
    const std::string path = (std::filesystem::temp_directory_path() / "sawfly_backend_shot.png").string();
    ASSERT_TRUE(backend->SaveScreenshot(path)) << backend->error();
    int w = 0, h = 0, n = 0;
    // The final 3 asks for RGB whatever the file holds, so a pixel is three bytes in the reads
    // below; n receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // PNG rows run from the top: the red corner is at the start.
    EXPECT_EQ(data[0], 255);
    EXPECT_EQ(data[1], 0);
    // The last pixel starts at byte (540 * 960 - 1) * 3 = 1555197. It is the lower-right one,
    // where the background shows, and its blue is 0.6 * 255 = 153.
    const unsigned char* last = data + (static_cast<size_t>(w) * h - 1) * 3;
    EXPECT_NEAR(last[2], 153, 1);
    stbi_image_free(data);
    std::filesystem::remove(path);
}

} // namespace
} // namespace sawfly::test
