/*
 * Builds the whole overlay in code: title screen, in-game read-outs, result and pause panels,
 * loading cover and the small 3D stage behind the game-over panel. BuildHudLayout registers the
 * assets, holds back the hooks of new objects, lets one function per panel create its nodes
 * through Builder, and then releases the hooks. The shared state is hudManager, whose fields are
 * filled with pointers to the parts it will switch and write to. Most controls carry the name of
 * an operation in a HudControlBinding instead of calling anything here. Panels are siblings under
 * one canvas, so the order of the calls decides which covers which.
 */
#include "content/HudLayout.h"

#include "content/FigureContent.h"
#include "content/HudSprites.h"
#include "content/ThemeContent.h"
#include "game/presentation/CameraShake.h"
#include "game/presentation/CardButton.h"
#include "game/presentation/HudControlBinding.h"
#include "game/presentation/PauseScreen.h"
#include "game/presentation/PopIn.h"
#include "game/presentation/StartTheGame.h"
#include "game/presentation/SteerHint.h"
#include "game/presentation/ViewportBetween.h"
#include "game/presentation/hudManager.h"
#include "game/progress/DataManager.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace sawfly {

namespace {

// The palette of the overlay.
constexpr Color Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.f, g / 255.f, b / 255.f, a};
}
const Color kNavy = Rgb(27, 42, 65);
const Color kNavyLight = Rgb(44, 64, 94);
const Color kPanel = Rgb(27, 42, 65, 0.94f);
const Color kChip = Rgb(27, 42, 65, 0.82f);
const Color kEdge = Rgb(12, 20, 33, 0.9f);
const Color kOrange = Rgb(255, 138, 61);
const Color kTeal = Rgb(46, 196, 182);
const Color kYellow = Rgb(255, 210, 63);
const Color kRed = Rgb(232, 72, 85);
const Color kWhite = Rgb(247, 249, 251);
const Color kMuted = Rgb(169, 180, 194);
const Color kDim = Rgb(8, 12, 20, 0.62f);
const Color kShadow = Rgb(12, 20, 33, 0.6f); // behind labels that sit on the sky

constexpr int kStageLayer = 30; // the game-over drone and its camera, away from the track

const char* kHelpMessage = "DRAG TO STEER THE DRONE\nTHE SAW CUTS WHAT PASSES THROUGH IT\n"
                           "SWIPE TO SLASH THE BOSS";
// Big labels over the world carry a dark edge so they read on every theme's sky and track.
const Color kTextEdge = Rgb(12, 20, 33, 0.75f);
constexpr float kHelpSeconds = 4;
// On a landscape screen the layout asks only for the height its tallest panel needs.
const Vec2 kLandscapeReference(1080, 1320);

// Helpers that create a node and return it, so that calls can be nested. Anchors are fractions of
// the parent, with (0, 0) at the bottom left and (1, 1) at the top right; positions and sizes are
// in canvas units with y pointing up, so moving down from a top anchor takes a negative y.
struct Builder {
    World& world;

    // A UI node: anchors (a box within the parent), pivot, position from the anchors and size.
    GameObject* Node(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos = {0, 0},
                     Vec2 size = {0, 0}, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject* g = world.CreateGameObject(name, parent);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        // The size is added to the box the anchors span. When both anchors are the same point that
        // box is empty and this is the full size; when they span the parent it is only the
        // difference from it.
        rt->sizeDelta = size;
        return g;
    }
    // A fixed-size node placed at one anchor point.
    GameObject* At(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   Vec2 pivot = {0.5f, 0.5f}) {
        // Anchors that coincide keep the node's size fixed whatever the parent's size is.
        return Node(name, parent, anchor, anchor, pos, size, pivot);
    }
    // A node filling its parent, grown (or shrunk, when negative) by `margin` on each side.
    GameObject* Fill(const char* name, Transform* parent, float margin = 0) {
        // The size difference counts both sides, hence the doubling: a margin of 10 makes the node
        // 20 wider and 20 taller, and -6 makes it 12 smaller each way.
        return Node(name, parent, {0, 0}, {1, 1}, {0, 0}, {2 * margin, 2 * margin});
    }

    // Without a sprite the image is a plain coloured box that stretches with its node; with one it
    // keeps the sprite's proportions. Sprites are looked up here, at build time, so they must be
    // registered before the layout is built.
    static Image* Paint(GameObject* g, Color c, const char* sprite = nullptr) {
        auto* img = g->AddComponent<Image>();
        img->color = c;
        if (sprite)
            img->SetSprite(Assets::FindSprite(sprite));
        img->preserveAspect = sprite != nullptr;
        return img;
    }
    // Every label shrinks to fit its box, to two thirds of its size at most.
    static Text* Write(GameObject* g, const std::string& text, float size, Color c, bool bold = false,
                       TextAlignment align = TextAlignment::MiddleCenter) {
        auto* t = g->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->resizeTextForBestFit = true;
        // For example, a label of size 190 may shrink to 125, and one of 34 to 22.
        t->resizeTextMinSize = std::floor(size * 0.66f);
        t->color = c;
        t->bold = bold;
        t->alignment = align;
        // Labels often lie on top of buttons, and a label that caught the touch would keep it from
        // the button underneath.
        t->raycastTarget = false;
        return t;
    }
    static Outline* Edge(GameObject* g, Color c, float width) {
        auto* o = g->AddComponent<Outline>();
        o->effectColor = c;
        o->effectDistance = {width, -width};
        return o;
    }
    // A label on its own node.
    Text* Label(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                const std::string& text, float fontSize, Color c, bool bold = false,
                TextAlignment align = TextAlignment::MiddleCenter) {
        // The node keeps the default centre pivot, so `pos` is the middle of the box even when the
        // text is aligned left or right.
        return Write(At(name, parent, anchor, pos, size), text, fontSize, c, bold, align);
    }
    // A control: the button, then its operation.
    Button* Bind(GameObject* g, const char* operation, std::vector<Ref<GameObject>> hide = {},
                 const std::string& argument = {}) {
        // The operation is a plain string, so the compiler won't notice a misspelt one. Objects in
        // `hide` are the ones the click switches off.
        auto* b = g->AddComponent<Button>();
        auto* binding = g->AddComponent<HudControlBinding>();
        binding->operation = operation;
        binding->argument = argument;
        binding->hideOnClick = std::move(hide);
        return b;
    }
    // A wide button: a coloured face with a dark edge and a caption.
    GameObject* WideButton(const char* name, Transform* parent, Vec2 pos, const char* caption, Color face,
                           const char* operation, std::vector<Ref<GameObject>> hide = {}) {
        GameObject* g = At(name, parent, {0.5f, 0.5f}, pos, {700, 140});
        Paint(g, face);
        Edge(g, kEdge, 6);
        Bind(g, operation, std::move(hide));
        // The caption's box leaves 10 units free on each side of the 700 by 140 face. The button
        // itself is returned so that callers can fetch its Button or its binding.
        Label("Caption", &g->transform(), {0.5f, 0.5f}, {0, 0}, {680, 120}, caption, 50, kNavy, true);
        return g;
    }
    // A square icon button of the settings column.
    GameObject* IconButton(const char* name, Transform* parent, Vec2 pos, const char* operation) {
        // Hangs from the top centre of the column, so `pos.y` is the distance down to the button's
        // upper edge. Steps of 144 leave 20 between buttons of 124.
        GameObject* g = At(name, parent, {0.5f, 1}, pos, {124, 124}, {0.5f, 1});
        Paint(g, kChip, HudSpriteNames::kRound);
        Bind(g, operation);
        return g;
    }
    // A round chip of the title screen's top-left corner with a word or sign on it.
    GameObject* WordButton(const char* name, Transform* parent, Vec2 pos, const char* word, float size,
                           const char* operation, const std::string& argument = {}) {
        // Anchor and pivot are both the top left corner, so {30, -30} puts the button 30 units in
        // from each edge.
        GameObject* g = At(name, parent, {0, 1}, pos, {124, 124}, {0, 1});
        Paint(g, kChip, HudSpriteNames::kRound);
        Bind(g, operation, {}, argument);
        Label("Caption", &g->transform(), {0.5f, 0.5f}, {0, 0}, {120, 110}, word, size, kWhite, true);
        return g;
    }
    Image* Icon(const char* name, Transform* parent, const char* sprite, Color c = kWhite, float size = 84) {
        // At the usual 84 the icon leaves a rim of 20 inside a button of 124.
        return Paint(At(name, parent, {0.5f, 0.5f}, {0, 0}, {size, size}), c, sprite);
    }
    // A full-screen panel (optionally dimming what is under it) with a card in the middle.
    GameObject* Modal(const char* name, Transform* parent, Vec2 cardSize, Color edge, GameObject** card,
                      bool dim = true) {
        // Two objects come out: the returned panel is the one to show and hide, and `card` is the
        // parent for the contents. The caller must pass a valid address for `card`, since it is
        // written without a check.
        GameObject* g = Fill(name, parent);
        if (dim)
            Paint(g, kDim);
        *card = At("Card", &g->transform(), {0.5f, 0.5f}, {0, 0}, cardSize);
        (*card)->AddComponent<PopIn>();
        Paint(*card, kPanel);
        Edge(*card, edge, 6);
        return g;
    }
};

// Creates one piece of the game-over model. Mesh and material are looked up by name, so both must
// be registered by now.
MeshRenderer* Part(World& world, Transform* parent, const std::string& name, const char* mesh,
                   const std::string& material, Vec3 pos, Vec3 euler = Vec3(0)) {
    GameObject* g = world.CreateGameObject(name, parent);
    // Set on each piece, because the stage camera draws only what is on this layer. The parents
    // that only group pieces have nothing to draw and do without it.
    g->layer = kStageLayer;
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalEulerAngles(euler);
    g->AddComponent<MeshFilter>()->SetSharedMesh(Assets::FindMesh(mesh));
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Assets::FindMaterial(material));
    return r;
}

// The game-over panel and its lower card, where the retry button goes once the stage is built.
struct GameOverPanel {
    GameObject* panel = nullptr;
    GameObject* top = nullptr; // the card the drone's viewport hangs under
    GameObject* bottom = nullptr;
};

// The title screen: the logo, the swipe hint, the upgrade cards and the settings.
GameObject* TitleScreen(Builder& b, Transform* canvas, hudManager* hud) {
    // Fills the whole canvas. The component that starts the game is added to it at the end of
    // BuildHudLayout, because it also needs the in-game panel, which does not exist yet.
    GameObject* title = b.Fill("StartTheGameButton", canvas);
    Transform* t = &title->transform();
    hud->StartTheGameButton = title;
    // Between the corner columns of controls (30 + 130 wide on each side).
    // The logo, with its tagline and the total at fixed steps below it.
    Transform* logoBlock = t;
    // The three lines share this anchor and differ only by offsets of 0, -135 and -200 units, so
    // their spacing does not stretch with the height of the screen.
    const Vec2 logoAt(0.5f, 0.8f);
    Text* logo = b.Label("Title", logoBlock, logoAt, {0, 0}, {700, 240}, "sawfly", 190, kWhite, true);
    b.Edge(&logo->gameObject(), kTextEdge, 8);
    b.Edge(&b.Label("Tagline", logoBlock, logoAt, {0, -135}, {700, 56},
                    "slice everything in your flight path", 42, kWhite, true)
                ->gameObject(),
           kTextEdge, 3);
    hud->HUD_TitleTotal =
        b.Label("TitleTotal", logoBlock, logoAt, {0, -200}, {600, 64}, "TOTAL 0", 48, kYellow, true);
    b.Edge(&hud->HUD_TitleTotal->gameObject(), kTextEdge, 4);
    GameObject* hint = b.At("StartHint", t, {0.5f, 0.17f}, {0, 0}, {900, 320});
    b.Paint(b.At("SwipeIcon", &hint->transform(), {0.5f, 0.5f}, {0, 100}, {110, 110}), kOrange,
            HudSpriteNames::kSwipe);
    b.Edge(&b.Label("Text", &hint->transform(), {0.5f, 0.5f}, {0, -10}, {900, 90}, "SWIPE TO FLY", 68, kWhite,
                    true)
                ->gameObject(),
           kTextEdge, 5);
    b.Edge(&b.Label("Sub", &hint->transform(), {0.5f, 0.5f}, {0, -80}, {900, 60},
                    "drag to steer, the saw does the rest", 34, kWhite, true)
                ->gameObject(),
           kTextEdge, 3);

    GameObject* levelUp = b.At("LevelUP", t, {0.5f, 0.455f}, {0, 0}, {980, 440});
    levelUp->SetActive(false); // shown at start-up while there are points to spend
    hud->LevelUP = levelUp;
    b.Paint(levelUp, kPanel);
    b.Edge(levelUp, kEdge, 6);
    b.Label("Header", &levelUp->transform(), {0.5f, 1}, {0, -46}, {900, 60}, "UPGRADES", 40, kMuted, true);
    // A small table, so that both cards are built by the same code and differ only in their texts,
    // key, sprite, price and side.
    struct CardSpec {
        const char* name;
        const char* caption;
        const char* key;
        const char* sprite;
        int price;
        float x;
    };
    for (const CardSpec& c :
         {CardSpec{"BatteryCard", "BATTERY", DataManager::kBattaryLevelKey, HudSpriteNames::kBattery, 100,
                   -235},
          CardSpec{"StrengthCard", "SAW", DataManager::kStrengthLevelKey, HudSpriteNames::kSaw, 150, 235}}) {
        // Cards 430 wide with centres at -235 and 235 leave 40 between them and 40 to each side of
        // the 980 wide panel.
        GameObject* cardObject = b.At(c.name, &levelUp->transform(), {0.5f, 0.5f}, {c.x, -30}, {430, 340});
        Transform* ct = &cardObject->transform();
        auto* button = cardObject->AddComponent<Button>();
        // An upgrade card does not go through Bind: CardButton gets the Button and the labels
        // directly, with the key of the level it belongs to.
        auto* card = cardObject->AddComponent<CardButton>();
        card->price = c.price;
        card->dataTypeName = c.key;
        card->card = button;
        // Ten units larger than the card on each side and created before the face, so only a teal
        // rim of it remains visible.
        card->bg = b.Paint(b.Fill("bg", ct, 10), kTeal);
        b.Paint(b.Fill("Face", ct), kNavyLight);
        GameObject* icon = b.At("Icon", ct, {0.5f, 0.5f}, {0, 80}, {150, 150});
        b.Paint(icon, kWhite, c.sprite);
        // This field holds the outline around the icon, not the icon's image.
        card->icon = b.Edge(icon, kOrange, 4);
        b.Label("Name", ct, {0.5f, 0.5f}, {0, -30}, {400, 56}, c.caption, 42, kWhite, true);
        card->Level = b.Label("Level", ct, {0.5f, 0.5f}, {0, -72}, {400, 42}, "Level 1", 34, kMuted);
        card->Next = b.Label("Next", ct, {0.5f, 0.5f}, {0, -108}, {400, 34}, "", 26, kMuted);
        // The first text is made from the same number as `card->price`, so the label and the
        // charge start out equal.
        card->Price = b.Label("Price", ct, {0.5f, 0.5f}, {0, -148}, {400, 52}, std::to_string(c.price), 46,
                              kWhite, true);
    }

    // The height is that of five buttons at the step of 144; a sixth button needs a taller column.
    GameObject* settings = b.At("Settings", t, {1, 1}, {-30, -30}, {130, 5 * 144}, {1, 1});
    Transform* st = &settings->transform();
    GameObject* sound = b.IconButton("Sound", st, {0, 0}, "ChangeSound");
    // The sound control has a single icon image, and the manager gets the names of both sprites
    // for it. The vibration control below works differently: it has two icon objects, of which one
    // is hidden.
    hud->SoundON = HudSpriteNames::kSoundOn;
    hud->SoundOFF = HudSpriteNames::kSoundOff;
    hud->SoundHUD = b.Icon("Icon", &sound->transform(), HudSpriteNames::kSoundOn);
    GameObject* vibration = b.IconButton("Vibration", st, {0, -144}, "SetVibration");
    hud->VibrationON =
        &b.Icon("VibrationON", &vibration->transform(), HudSpriteNames::kVibrationOn)->gameObject();
    GameObject* vibrationOff =
        &b.Icon("VibrationOFF", &vibration->transform(), HudSpriteNames::kVibrationOff, kMuted)->gameObject();
    // Starts hidden so that the two vibration icons, which lie on the same spot, do not show
    // together.
    vibrationOff->SetActive(false);
    hud->VibrationOFF = vibrationOff;
    b.Icon("Icon", &b.IconButton("Camera", st, {0, -288}, "ChangeCameraMode")->transform(),
           HudSpriteNames::kCamera);
    // Pure white instead of the slightly grey kWhite, so the sprite's own colours are not tinted.
    b.Icon("Icon", &b.IconButton("Theme", st, {0, -432}, "ChangeGameSkin")->transform(),
           HudSpriteNames::kTheme, {1, 1, 1, 1});
    b.Icon("Icon", &b.IconButton("DroneSkin", st, {0, -576}, "ChangeDroneSkin")->transform(),
           HudSpriteNames::kDrone);
    // Help and the game's page, top left.
    GameObject* help = b.WordButton("Help", t, {30, -30}, "?", 76, "ShowPopUPMessage", kHelpMessage);
    // Set after the call because Bind takes no duration.
    help->GetComponent<HudControlBinding>()->duration = kHelpSeconds;
    // The game's page comes from the tuning; without one the control stays hidden.
    hud->WebsiteButton = b.WordButton("Website", t, {30, -174}, "www", 38, "OpenWebsite");
    return title;
}

// In-game read-outs.
GameObject* InGameReadouts(Builder& b, Transform* canvas, hudManager* hud) {
    GameObject* inGame = b.Fill("InGameHUD", canvas);
    // Hidden until play starts. Its children can still be created and wired, since the manager
    // holds direct pointers to them.
    inGame->SetActive(false);
    hud->InGameHUD = inGame;
    Transform* g = &inGame->transform();

    GameObject* score = b.At("ScoreHUD", g, {0, 1}, {30, -30}, {300, 124}, {0, 1});
    hud->ScoreHUD = score;
    b.Paint(score, kChip);
    b.Edge(score, kEdge, 4);
    b.Paint(b.At("Icon", &score->transform(), {0, 0.5f}, {62, 0}, {70, 70}), kYellow, HudSpriteNames::kStar);
    // Label centres its box on x = 112, which would cover 22 to 202 and run into the star at 27 to
    // 97. With the pivot moved to the left edge below, the box covers 112 to 292 inside the 300
    // wide chip.
    hud->HUD_Score = b.Label("HUD_Score", &score->transform(), {0, 0.5f}, {112, 0}, {180, 90}, "0", 64,
                             kWhite, true, TextAlignment::MiddleLeft);
    // The label's pivot is its left edge.
    hud->HUD_Score->gameObject().GetComponent<RectTransform>()->pivot = {0, 0.5f};

    GameObject* multiplier = b.At("ScoreMultiplierHUD", g, {0, 1}, {30, -170}, {200, 84}, {0, 1});
    hud->ScoreMultiplierHUD = multiplier;
    b.Paint(multiplier, kOrange);
    b.Edge(multiplier, kEdge, 4);
    hud->HUD_Score_Multiplier = b.Label("HUD_Score_Multiplier", &multiplier->transform(), {0.5f, 0.5f},
                                        {0, 0}, {190, 70}, "x0", 46, kNavy, true);

    GameObject* pause = b.At("PauseButton", g, {1, 1}, {-30, -30}, {124, 124}, {1, 1});
    hud->PauseButton = pause;
    b.Paint(pause, kChip, HudSpriteNames::kRound);
    b.Bind(pause, "TogglePause");
    b.Icon("Icon", &pause->transform(), HudSpriteNames::kPause, kWhite, 64);

    GameObject* progress = b.At("ProgressBarHUD", g, {0.5f, 1}, {0, -40}, {380, 120}, {0.5f, 1});
    hud->ProgressBarHUD = progress;
    Transform* pt = &progress->transform();
    // The caption is aligned right and ends at x = 35, and the number is aligned left and starts
    // at 45. The two therefore read as one phrase with a gap of 10, however many digits the number
    // has.
    Text* levelCaption = b.Label("Caption", pt, {0.5f, 1}, {-45, -28}, {160, 50}, "LEVEL", 32, kWhite, true,
                                 TextAlignment::MiddleRight);
    hud->HUD_SceneID = b.Label("HUD_SceneID", pt, {0.5f, 1}, {95, -28}, {100, 50}, "1", 40, kYellow, true,
                               TextAlignment::MiddleLeft);
    b.Edge(&levelCaption->gameObject(), kShadow, 2);
    b.Edge(&hud->HUD_SceneID->gameObject(), kShadow, 2);
    GameObject* bar = b.At("progressBar", pt, {0.5f, 0}, {0, 30}, {380, 30});
    b.Paint(b.Fill("Background", &bar->transform()), kChip);
    // Anchored to the left edge with no width, so the bar is empty until the slider below
    // stretches it.
    GameObject* fill = b.Node("Fill", &bar->transform(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
    b.Paint(fill, kOrange);
    auto* slider = bar->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    // The bar only shows progress; the player must not be able to drag it.
    slider->interactable = false;
    hud->progressBar = slider;

    // Shifted 20 to the right to make some room for the battery, which hangs outside the bar: its
    // centre is 60 left of the edge, which leaves a gap of 15.
    GameObject* energy = b.At("EnergyHUD", g, {0.5f, 0}, {20, 70}, {700, 84}, {0.5f, 0});
    Transform* et = &energy->transform();
    // White with a dark edge, so that it reads over the palest track.
    GameObject* battery = b.At("Icon", et, {0, 0.5f}, {-60, 0}, {90, 90});
    b.Paint(battery, kWhite, HudSpriteNames::kBattery);
    b.Edge(battery, kTextEdge, 5);
    b.Paint(energy, kChip);
    b.Edge(energy, kEdge, 4);
    Image* energyFill = b.Paint(b.Fill("Fill", et, -10), kWhite);
    // A filled image shows only a part of itself, here counted from the left, so the level can
    // change without resizing the node.
    energyFill->type = ImageType::Filled;
    energyFill->fillMethod = FillMethod::Horizontal;
    energyFill->fillOrigin = static_cast<int>(OriginHorizontal::Left);
    hud->consumptionProgressBarFillImage = energyFill;
    b.Edge(&b.Label("Caption", et, {0.5f, 1}, {0, 26}, {400, 40}, "ENERGY", 28, kWhite, true)->gameObject(),
           kShadow, 2);

    // The first level's hint: a hand dragging side to side above the drone.
    GameObject* steer = b.At("SteerHint", g, {0.5f, 0.36f}, {0, 0}, {700, 260});
    GameObject* hand = b.At("Hand", &steer->transform(), {0.5f, 0.5f}, {0, 40}, {150, 150});
    b.Paint(hand, kWhite, HudSpriteNames::kHand);
    b.Edge(hand, kTextEdge, 4);
    b.Edge(&b.Label("Text", &steer->transform(), {0.5f, 0.5f}, {0, -90}, {700, 70}, "DRAG TO STEER", 52,
                    kWhite, true)
                ->gameObject(),
           kTextEdge, 4);
    // The hint gets the hand's transform because the hand alone moves; the text beside it stays in
    // place.
    steer->AddComponent<SteerHint>()->Hand = &hand->transform();

    // Cuts' floating scores rise in the in-game panel, under its read-outs.
    hud->FloatingScoreParent = &b.Fill("FloatingScores", g)->transform();

    GameObject* boss = b.At("BossHUD", g, {0.5f, 1}, {30, -300}, {640, 120}, {0.5f, 1});
    // Stays hidden within the in-game panel until there is a boss to show.
    boss->SetActive(false);
    hud->BossHUD = boss;
    Transform* bt = &boss->transform();
    b.Label("Caption", bt, {0.5f, 1}, {0, -22}, {400, 44}, "BOSS", 34, kRed, true);
    GameObject* bossBar = b.At("Bar", bt, {0.5f, 0}, {0, 30}, {560, 44});
    b.Paint(bossBar, kChip);
    b.Edge(bossBar, kEdge, 4);
    Image* bossFill = b.Paint(b.Fill("BossHealthBar", &bossBar->transform(), -6), kRed);
    bossFill->type = ImageType::Filled;
    bossFill->fillMethod = FillMethod::Horizontal;
    bossFill->fillOrigin = static_cast<int>(OriginHorizontal::Left);
    hud->BossHealthBar = bossFill;
    hud->BossIcon =
        b.Paint(b.At("BossIcon", bt, {1, 0}, {20, 52}, {120, 120}), kWhite, HudSpriteNames::kBoss);
    // Belongs to the in-game panel, not to BossHUD, so it has to be switched separately. It ends
    // at x = -260, just before the health bar, which runs from -250 to 310, where the boss icon
    // begins.
    GameObject* player = b.At("PlayerIcon", g, {0.5f, 1}, {-320, -362}, {120, 120});
    player->SetActive(false);
    b.Paint(player, kTeal, HudSpriteNames::kDrone);
    hud->PlayerIcon = player;
    return inGame;
}

// Level won: stars panel.
void StarsPanel(Builder& b, Transform* canvas, hudManager* hud) {
    GameObject* card = nullptr;
    GameObject* stats = b.Modal("HUD_LevelStats", canvas, {900, 1180}, kTeal, &card);
    stats->SetActive(false);
    hud->HUD_LevelStats = stats;
    Transform* ct = &card->transform();
    b.Label("Header", ct, {0.5f, 0.5f}, {0, 500}, {860, 90}, "LEVEL COMPLETE", 66, kWhite, true);
    b.Label("Caption", ct, {0.5f, 0.5f}, {-30, 420}, {200, 50}, "LEVEL", 36, kMuted, true,
            TextAlignment::MiddleRight);
    hud->HUD_levelinfo = b.Label("HUD_levelinfo", ct, {0.5f, 0.5f}, {180, 420}, {200, 50}, "1", 40, kYellow,
                                 true, TextAlignment::MiddleLeft);
    // The manager may have been filled by an earlier layout, and leftover entries would come
    // before the three new stars.
    hud->Stars.clear();
    hud->StarInterval = 0.4f;
    hud->ScoreCountUpTime = 0.8f;
    // The middle star is larger and sits 30 higher than its neighbours.
    const float starX[3] = {-240, 0, 240}, starY[3] = {230, 260, 230}, starSize[3] = {190, 230, 190};
    for (int i = 0; i < 3; ++i) {
        GameObject* slot =
            b.At("StarSlot", ct, {0.5f, 0.5f}, {starX[i], starY[i]}, {starSize[i], starSize[i]});
        b.Paint(slot, Rgb(8, 12, 20, 0.45f), HudSpriteNames::kStar);
        // The yellow star lies over a dark one of the same shape and starts hidden, so a star that
        // is not earned still shows as an empty place. The list runs from left to right.
        GameObject* star = b.Fill("Star", &slot->transform());
        b.Paint(star, kYellow, HudSpriteNames::kStar);
        b.Edge(star, Rgb(190, 120, 20), 3);
        star->SetActive(false);
        hud->Stars.push_back(star);
    }
    hud->HUD_level_Score =
        b.Label("HUD_level_Score", ct, {0.5f, 0.5f}, {0, 50}, {860, 70}, "Score: 0", 52, kWhite, true);
    hud->HUD_level_Multiplier =
        b.Label("HUD_level_Multiplier", ct, {0.5f, 0.5f}, {0, -20}, {860, 60}, "x: 0", 46, kOrange, true);
    hud->HUD_level_FinalScore =
        b.Label("HUD_level_FinalScore", ct, {0.5f, 0.5f}, {0, -90}, {860, 56}, "New Score: 0", 40, kMuted);
    // The manager gets the Button component here, not the object that carries it.
    hud->TakeRewardButton =
        b.WideButton("TakeRewardButton", ct, {0, -260}, "CLAIM MULTIPLIER", kOrange, "ApplyGameMultiplier")
            ->GetComponent<Button>();
    hud->ContinueButton = b.WideButton("ContinueButton", ct, {0, -440}, "NEXT LEVEL", kTeal, "LoadNextLevel")
                              ->GetComponent<Button>();
}

// Level lost: game-over panel, with the drone shown between its two cards.
GameOverPanel GameOverCards(Builder& b, Transform* canvas, hudManager* hud) {
    // Made without Modal, as it must not dim the screen: the drone is seen through the free space
    // between the two cards.
    GameObject* over = b.Fill("GameOverContainer", canvas);
    over->SetActive(false);
    hud->GameOverContainer = over;
    GameObject* top = b.At("Top", &over->transform(), {0.5f, 0.78f}, {0, 0}, {900, 300});
    b.Paint(top, kPanel);
    b.Edge(top, kRed, 6);
    top->AddComponent<PopIn>();
    b.Label("Header", &top->transform(), {0.5f, 0.5f}, {0, 40}, {860, 110}, "GAME OVER", 88, kRed, true);
    hud->HUD_GameOverReason =
        b.Label("HUD_GameOverReason", &top->transform(), {0.5f, 0.5f}, {0, -70}, {860, 60}, "", 40, kWhite);
    // The two labels sit in the upper part of this card and end at y = 75. The space below is for
    // the retry button, which later covers -130 to 10.
    GameObject* bottom = b.At("Bottom", &over->transform(), {0.5f, 0.3f}, {0, 0}, {900, 360});
    b.Paint(bottom, kPanel);
    b.Edge(bottom, kEdge, 6);
    hud->HUD_GameOverLevel = b.Label("HUD_GameOverLevel", &bottom->transform(), {0.5f, 0.5f}, {-210, 110},
                                     {400, 70}, "LEVEL 1", 46, kYellow, true);
    hud->HUD_GameOverScore = b.Label("HUD_GameOverScore", &bottom->transform(), {0.5f, 0.5f}, {210, 110},
                                     {400, 70}, "SCORE 0", 46, kWhite, true);
    return {over, top, bottom};
}

// No level left.
void LastLevelPanel(Builder& b, Transform* canvas, hudManager* hud) {
    GameObject* lastCard = nullptr;
    GameObject* last = b.Modal("LastLevelPlayedContainer", canvas, {900, 560}, kYellow, &lastCard);
    last->SetActive(false);
    hud->LastLevelPlayedContainer = last;
    b.Label("Header", &lastCard->transform(), {0.5f, 0.5f}, {0, 145}, {860, 90}, "ALL LEVELS FLOWN", 64,
            kYellow, true);
    b.Label("Sub", &lastCard->transform(), {0.5f, 0.5f}, {0, 45}, {860, 60},
            "you cut your way through every level", 40, kMuted);
    // The click also hides this panel, through the list at the end.
    b.WideButton("RestartButton", &lastCard->transform(), {0, -130}, "PLAY AGAIN", kTeal, "ResetAndRestart",
                 {last});
}

// Paused.
void PausePanel(Builder& b, Transform* canvas, GameObject* inGame, Canvas* mainCanvas, hudManager* hud) {
    GameObject* pauseCard = nullptr;
    GameObject* paused = b.Modal("PausePanel", canvas, {800, 1000}, kTeal, &pauseCard);
    paused->SetActive(false);
    b.Label("Header", &pauseCard->transform(), {0.5f, 0.5f}, {0, 380}, {760, 120}, "PAUSED", 96, kWhite,
            true);
    // How this level ends, as a small tag under the header.
    b.Label("EndingCaption", &pauseCard->transform(), {0.5f, 0.5f}, {0, 290}, {700, 44}, "THIS LEVEL ENDS IN",
            30, kMuted, true);
    hud->HUD_CameraType = b.Label("HUD_CameraType", &pauseCard->transform(), {0.5f, 0.5f}, {0, 244},
                                  {700, 44}, "", 32, kYellow, true);
    // Uses the same operation as the pause button in the read-outs, so one toggle serves both
    // ways.
    b.WideButton("ResumeButton", &pauseCard->transform(), {0, 100}, "RESUME", kTeal, "TogglePause");
    // Back to this level's title screen: the level starts over behind a short cover, with the
    // title music.
    GameObject* menu = b.WideButton("MenuButton", &pauseCard->transform(), {0, -70}, "MENU", kYellow,
                                    "ResetThisLevel", {paused, inGame});
    // Names the operation that follows the button's own.
    menu->GetComponent<HudControlBinding>()->then = {"ShowFakeLoad"};
    b.WideButton("QuitButton", &pauseCard->transform(), {0, -240}, "QUIT", kRed, "ExitTheGame");
    b.Label("Hint", &pauseCard->transform(), {0.5f, 0.5f}, {0, -400}, {760, 50}, "Esc resumes", 32, kMuted);
    // The component goes on the canvas object because the panel it controls starts switched off.
    mainCanvas->gameObject().AddComponent<PauseScreen>()->Panel = paused;
}

// Pop-up message.
void PopUp(Builder& b, Transform* canvas, hudManager* hud) {
    GameObject* pop = b.At("HUD_popUP", canvas, {0.5f, 0.6f}, {0, 0}, {900, 300});
    pop->SetActive(false);
    hud->HUD_popUP = pop;
    b.Paint(pop, kPanel);
    b.Edge(pop, kOrange, 4);
    // Starts empty. A long message may shrink from 44 down to 29 to fit the box.
    hud->HUD_popMessage =
        b.Label("HUD_popMessage", &pop->transform(), {0.5f, 0.5f}, {0, 0}, {840, 250}, "", 44, kWhite, true);
}

// A hit: red edges that flash and fade, over the game, under the panels; and the camera's shake.
void HitFeedback(Builder& b, Transform* canvas, hudManager* hud) {
    GameObject* flash = b.Fill("DamageFlash", canvas);
    // Cleared for the same reason as the stars: the list must hold the strips of this layout only.
    hud->DamageFlash.clear();
    struct EdgeSpec {
        Vec2 min, max, size;
    };
    // Left, right, top and bottom. Each strip is stretched along one side by its anchors and is 70
    // thick; with the pivot in the middle, half of that lies outside the canvas, so 35 units are
    // seen.
    for (const EdgeSpec& e : {EdgeSpec{{0, 0}, {0, 1}, {70, 0}}, EdgeSpec{{1, 0}, {1, 1}, {70, 0}},
                              EdgeSpec{{0, 1}, {1, 1}, {0, 70}}, EdgeSpec{{0, 0}, {1, 0}, {0, 70}}}) {
        GameObject* edge = b.Node("Edge", &flash->transform(), e.min, e.max, {0, 0}, e.size);
        // Alpha 0 keeps the strips invisible until a hit raises it.
        Image* img = b.Paint(edge, Rgb(232, 40, 52, 0));
        // The strips lie over the controls near the edges and would take their touches even while
        // invisible.
        img->raycastTarget = false;
        hud->DamageFlash.push_back(img);
    }
    hud->Shaker = canvas->gameObject().AddComponent<CameraShake>();
}

// Loading cover, on top of everything in the overlay.
void LoadingCover(Builder& b, Transform* canvas, hudManager* hud) {
    // Unlike the panels before it, the cover is left active, so it hides the scene as soon as the
    // layout exists.
    GameObject* loading = b.Fill("LoadingScreen", canvas);
    hud->LoadingScreen = loading;
    b.Paint(loading, kNavy);
    b.Label("Title", &loading->transform(), {0.5f, 0.55f}, {0, 0}, {900, 170}, "sawfly", 130, kWhite, true);
    b.Label("Sub", &loading->transform(), {0.5f, 0.47f}, {0, 0}, {900, 60}, "loading...", 40, kMuted);
}

// The canvas control stays reachable while the overlay is off.
Canvas* ControlsCanvas(Builder& b, Transform* root) {
    // A sibling of the main canvas and not its child, so that switching the main canvas off does
    // not take this button with it.
    GameObject* controlsObject = b.Fill("ControlsCanvas", root);
    auto* controls = controlsObject->AddComponent<Canvas>();
    controls->matchWidthOrHeight = 0.5f;
    controls->screenMatchMode = ScreenMatchMode::Expand;
    controls->landscapeReferenceResolution = kLandscapeReference;
    // Puts the button above the main canvas, whose order is left at its default.
    controls->sortingOrder = 10;
    GameObject* eye = b.At("CanvasMode", &controlsObject->transform(), {1, 0}, {-24, 24}, {96, 96}, {1, 0});
    b.Paint(eye, Rgb(27, 42, 65, 0.6f), HudSpriteNames::kRound);
    b.Bind(eye, "ChangeCanvasMode");
    b.Icon("Icon", &eye->transform(), HudSpriteNames::kEye, kWhite, 64);
    return controls;
}

// The game-over stage: the drone in the skin of the level, seen by its own camera in the gap
// between the panel's two cards.
GameObject* GameOverStage(World& world, Transform* root, hudManager* hud, const GameOverPanel& cards) {
    GameObject* stage = world.CreateGameObject("GameOverStage", root);
    stage->transform().SetLocalPosition({0, -500, 0});
    // The player's drone model, in the first skin until the panel dresses it in the player's.
    using N = FigureNames;
    using Z = FigureSizes;
    // The list must not be empty, and it has to live as long as `look`, which refers to its first
    // entry.
    const std::vector<DroneSkin> skins = MakeDroneSkins();
    const DroneSkin& look = skins.front();
    GameObject* model = world.CreateGameObject("GameOverModel", &stage->transform());
    model->transform().SetLocalEulerAngles({-22, 24, 0});
    Transform* mt = &model->transform();
    MeshRenderer* body = Part(world, mt, "GameOverDroid", N::kDroneBody, look.DroneBody.name(), {0, 0, 0});
    hud->GameOverDroid = body;
    Part(world, mt, "Trim", N::kDroneTrim, N::kSawHubMaterial, {0, 0, 0});
    for (float x : {-0.14f, 0.14f})
        Part(world, mt, "Eye", N::kDroneEye, N::kDroneEye, {x, 0.06f, 0.6f});
    // Emptied first, so that the manager does not keep rotors of an earlier model.
    hud->GameOverRotors.clear();
    for (int i = 0; i < Z::kPropellers; ++i) {
        // Rotors stand at 30, 90 and so on up to 330 degrees. The step of 60 fits kPropellers = 6
        // and has to change with it.
        const float a = math::kDeg2Rad * (30.f + 60.f * static_cast<float>(i));
        const Vec3 at(Z::kPropellerArm * 1.25f * std::cos(a), 0.12f, Z::kPropellerArm * 1.25f * std::sin(a));
        // Swapping the usual arguments measures the angle from +Z, the direction in which the arm
        // mesh runs. The rotor at 30 degrees has x = 0.67 and z = 0.39, which gives a yaw of 60.
        const float yaw = math::kRad2Deg * std::atan2(at.x, at.z);
        // The arm mesh is centred on its middle, so it goes halfway to the rotor.
        Part(world, mt, "Arm", N::kDroneArm, N::kSawHubMaterial, at * 0.5f, {0, yaw, 0});
        MeshRenderer* rotor = Part(world, mt, "Rotor" + std::to_string(i), N::kRotor, look.rotors.name(),
                                   at + Vec3(0, 0.06f, 0));
        // A child of the rotor, so it needs no position of its own and follows when the rotor
        // moves.
        Part(world, &rotor->transform(), "Guard", N::kRotorGuard, N::kSawHubMaterial, Vec3(0));
        hud->GameOverRotors.emplace_back(rotor);
    }
    // The yaw of 90 is the one the saw's spin clip also uses, which sets the blade across the
    // model. The hub is its child and turns with it.
    hud->GameOverSaw = Part(world, mt, "Saw", N::kSawDisc, look.Saw.name(), {0, -0.75f, 0.2f}, {0, 90, 0});
    Part(world, &hud->GameOverSaw->transform(), "Hub", N::kSawHub, N::kSawHubMaterial, Vec3(0));
    GameObject* cam = world.CreateGameObject("GameOver_Camera", &stage->transform());
    cam->layer = kStageLayer;
    cam->transform().SetLocalPosition({0, -0.25f, -3.1f});
    auto* camera = cam->AddComponent<Camera>();
    // Reaches from 0.44 to 0.67 of the screen's height, between the card centres at 0.3 and 0.78.
    // ViewportBetween below is given both cards to fit the view to the gap.
    camera->rect = {0.1f, 0.44f, 0.8f, 0.23f};
    // A high depth draws this camera after those with a lower one, so its picture lands on top of
    // theirs.
    camera->depth = 50;
    camera->fieldOfView = 40;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Rgb(104, 138, 178); // light enough for the darkest skin
    // A mask with the single bit of the stage layer, so nothing of the track appears behind the
    // drone.
    camera->cullingMask = 1 << kStageLayer;
    auto* fit = cam->AddComponent<ViewportBetween>();
    fit->Above = cards.top->GetComponent<RectTransform>();
    fit->Below = cards.bottom->GetComponent<RectTransform>();
    // The camera is not a child of the panel, so it starts hidden on its own account and has to be
    // switched along with the panel.
    cam->SetActive(false);
    hud->GameOver_Camera = cam;
    return cam;
}

} // namespace

// Has to run before any panel is built, because sprites, meshes and materials are looked up by
// name while the nodes are created.
void RegisterHudContent() {
    RegisterHudSprites();
    RegisterThemeContent();
    RegisterFigureContent(); // the game-over drone is the player's own model
}

HudLayout BuildHudLayout(World& world, Transform* parent, hudManager* hud) {
    RegisterHudContent();
    // A caller may pass null to use the existing manager. One must exist by then, since the
    // pointer is used below without another check.
    if (!hud)
        hud = hudManager::Instance();
    Builder b{world};
    HudLayout out;
    // Every reference is set before any hook of the new objects runs.
    world.BeginDeferredHooks();

    // Both canvases and the game-over stage hang under this one object.
    out.root = world.CreateGameObject("HUD Layout", parent);
    Transform* root = &out.root->transform();

    GameObject* canvasObject = b.Fill("MainCanvas", root);
    out.mainCanvas = canvasObject->AddComponent<Canvas>();
    out.mainCanvas->matchWidthOrHeight = 0.5f;
    out.mainCanvas->screenMatchMode = ScreenMatchMode::Expand; // the whole layout on every screen
    out.mainCanvas->landscapeReferenceResolution = kLandscapeReference;
    Transform* canvas = &canvasObject->transform();
    hud->mainCanvas = out.mainCanvas;

    // The panels in the order they are drawn, the later over the earlier.
    GameObject* title = TitleScreen(b, canvas, hud);
    GameObject* inGame = InGameReadouts(b, canvas, hud);
    // The panels from here to the loading cover start hidden or transparent, so their order
    // matters only once they are shown.
    StarsPanel(b, canvas, hud);
    const GameOverPanel over = GameOverCards(b, canvas, hud);
    LastLevelPanel(b, canvas, hud);
    PausePanel(b, canvas, inGame, out.mainCanvas, hud);
    PopUp(b, canvas, hud);
    HitFeedback(b, canvas, hud);
    LoadingCover(b, canvas, hud);
    // Created under the root and not under `canvas`, so the order above does not apply to it.
    out.controlsCanvas = ControlsCanvas(b, root);
    // Comes after the cards because the camera's view is fitted between them.
    GameObject* cam = GameOverStage(world, root, hud, over);
    // Built last because its click must hide the stage camera as well as the panel; otherwise the
    // drone would stay on the screen after the retry.
    b.WideButton("RetryButton", &over.bottom->transform(), {0, -60}, "TRY AGAIN", kTeal, "ResetThisLevel",
                 {over.panel, cam});

    // The title swipe.
    out.start = title->AddComponent<StartTheGame>();
    out.start->TitleMenu = title;
    out.start->InGame = inGame;

    // Ends the hold started above, so there must be no early return in between. From here on the
    // hooks of the new objects find all the manager's references in place.
    world.EndDeferredHooks();
    return out;
}

} // namespace sawfly
