// The game in a web page: the page's canvas, its events and sound, saves in IndexedDB.
// The page passes its query string as the command line (?autoplay&seed=3 gives
// --autoplay --seed 3); only the options that make sense in a page are taken.
#include "app/common/GameSession.h"
#include "app/common/ProgramOptions.h"
#include "backend/web/WebBackend.h"
#include "backend/web/WebContent.h"
#include "backend/web/WebStorage.h"
#include "game/core/GameController.h"
#include "game/player/MovementScript.h"
#include "game/presentation/PauseScreen.h"
#include "game/presentation/hudManager.h"
#include "platform/io/SceneManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using namespace sawfly;

namespace {

constexpr const char* kDataDir = "/sawfly-data";

struct Page {
    ProgramOptions options;
    WebBackend backend;
    std::unique_ptr<GameSession> session;
    double last = 0;
    long long frames = 0;
    std::string state;
    std::string layout;
    bool titleTold = false;
};

Page* g_page = nullptr;

void Fail(const std::string& message) {
    std::cerr << "sawfly: " << message << "\n";
    // clang-format off
    EM_ASM({ if (Module.sawflyFailed) Module.sawflyFailed(UTF8ToString($0)); }, message.c_str());
    // clang-format on
}

void Frame() {
    Page& p = *g_page;
    p.backend.BeginFrame();
    const double now = emscripten_get_now() / 1000.0;
    // A stalled page (a hidden tab, a debugger) is no leap in game time.
    const float dt = p.frames == 0 ? 1.f / 60.f : static_cast<float>(std::clamp(now - p.last, 0.0, 0.1));
    p.last = now;
    if (p.backend.hidden())
        return;
    p.session->Frame(dt);
    ++p.frames;
    if (p.session->Failed()) {
        emscripten_cancel_main_loop();
        Fail(p.session->error());
        return;
    }
    WebStorage::FlushIfChanged();
    // clang-format off
    EM_ASM({ if (Module.sawflyFrame) Module.sawflyFrame($0); }, double(p.frames));
    // clang-format on
    // The page is told once the title screen shows with its level behind it.
    if (!p.titleTold) {
        hudManager* hud = hudManager::Peek();
        GameObject* title = hud ? hud->StartTheGameButton.Get() : nullptr;
        GameObject* loading = hud ? hud->LoadingScreen.Get() : nullptr;
        if (title && title->activeInHierarchy() && !(loading && loading->activeInHierarchy())) {
            p.titleTold = true;
            // clang-format off
            EM_ASM({ if (Module.sawflyTitle) Module.sawflyTitle(); });
            // clang-format on
        }
    }
}

GameObject* ChildNamed(GameObject* g, std::string_view name) {
    if (!g)
        return nullptr;
    for (Transform* c : g->transform().children())
        if (c->gameObject().name == name)
            return &c->gameObject();
    return nullptr;
}

bool TouchScreen() {
    // clang-format off
    return EM_ASM_INT({
        return (navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches) ? 1 : 0;
    }) != 0;
    // clang-format on
}

// A page cannot close itself, and a phone has no Esc key: the pause panel's QUIT goes, and
// so does its keyboard hint on a touch screen; the card closes up over what went, keeping
// its margin under what is left and its place in the middle of the screen.
void FitPausePanel(World& w, bool touchScreen) {
    auto* pause = w.FindObjectOfType<PauseScreen>(true);
    GameObject* panel = pause ? pause->Panel.Get() : nullptr;
    GameObject* card = ChildNamed(panel, "Card");
    RectTransform* cardRect = card ? card->GetComponent<RectTransform>() : nullptr;
    if (!cardRect)
        return;
    auto bottomOf = [](RectTransform* r) { return r->anchoredPosition.y - r->sizeDelta.y * r->pivot.y; };
    auto lowest = [&](bool shownOnly) {
        float low = cardRect->sizeDelta.y * 0.5f;
        for (Transform* c : card->transform().children())
            if (auto* r = c->gameObject().GetComponent<RectTransform>();
                r && (!shownOnly || c->gameObject().activeSelf()))
                low = std::min(low, bottomOf(r));
        return low;
    };
    const float margin = lowest(false) + cardRect->sizeDelta.y * 0.5f;
    for (const char* name : {"QuitButton", touchScreen ? "Hint" : ""})
        if (GameObject* g = ChildNamed(card, name))
            g->SetActive(false);
    const float shrink = lowest(true) - margin + cardRect->sizeDelta.y * 0.5f;
    if (shrink <= 0)
        return;
    cardRect->sizeDelta.y -= shrink;
    for (Transform* c : card->transform().children())
        if (auto* r = c->gameObject().GetComponent<RectTransform>())
            r->anchoredPosition.y -= shrink * 0.5f;
}

void StartGame(bool) {
    Page& p = *g_page;
    p.session = std::make_unique<GameSession>(p.options);
    if (!p.session->Start()) {
        Fail(p.session->error());
        return;
    }
    p.backend.InstallServices();
    FitPausePanel(p.session->world(), TouchScreen());
    // Without threads a scene is read in the frame after its file is there; the levels are
    // fetched as the game asks for them.
    if (auto* scenes = p.session->world().GetSystem<SceneManager>()) {
        scenes->lockstep = true;
        scenes->fileReady = WebContent::Ready;
    }
    p.backend.Attach(p.session->world());
    emscripten_set_main_loop(Frame, 0, 0);
}

// The page's arguments, less those that name files or change how time runs.
std::string RefusedOption(const std::vector<std::string>& args) {
    static const std::set<std::string> allowed = {"--autoplay", "--seed", "--levels"};
    for (const std::string& a : args)
        if (a.starts_with("--") && !allowed.contains(a))
            return a;
    return {};
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* sawfly_state_json() {
    if (!g_page || !g_page->session)
        return "null";
    g_page->state = g_page->session->StateJson();
    return g_page->state.c_str();
}

namespace {

nlohmann::json RectJson(GameObject* g) {
    RectTransform* r = g ? g->GetComponent<RectTransform>() : nullptr;
    if (!r)
        return nullptr;
    Rect s = r->GetScreenRect();
    return {s.x, s.y, s.width, s.height};
}

} // namespace

// What the page shows, for its tests: the sky's colours, where the title screen's parts
// are (pixels, bottom-left origin), every button a finger can press and every text on the
// screen with their rects, the drone's sideways place in its rig and the saved settings.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sawfly_layout_json() {
    if (!g_page || !g_page->session)
        return "null";
    World& w = g_page->session->world();
    nlohmann::json j;
    j["screen"] = {g_page->backend.drawableSize().x, g_page->backend.drawableSize().y};
    if (MaterialPtr sky = RenderSettings::Get().skybox) {
        Color top = sky->GetColor("_Top"), bottom = sky->GetColor("_Bottom");
        j["skyTop"] = {top.r, top.g, top.b};
        j["skyBottom"] = {bottom.r, bottom.g, bottom.b};
    }
    if (hudManager* hud = hudManager::Peek()) {
        GameObject* title = hud->StartTheGameButton.Get();
        j["titleShown"] = title && title->activeInHierarchy();
        j["title"] = RectJson(ChildNamed(title, "Title"));
        j["hudShown"] = hud->InGameHUD && hud->InGameHUD->activeInHierarchy();
        j["loadingShown"] = hud->LoadingScreen && hud->LoadingScreen->activeInHierarchy();
    }
    if (GameController* gc = GameController::Peek())
        j["rumble"] = gc->RUMBLE_ENABLED;
    GameObject* paused = w.Find("PausePanel");
    j["pauseShown"] = paused && paused->activeInHierarchy();
    j["buttons"] = nlohmann::json::array();
    for (Button* b : w.FindObjectsOfType<Button>())
        if (b->IsInteractable())
            j["buttons"].push_back({{"name", b->gameObject().name}, {"rect", RectJson(&b->gameObject())}});
    j["texts"] = nlohmann::json::array();
    for (Text* t : w.FindObjectsOfType<Text>())
        if (t->isActiveAndEnabled() && !t->text.empty())
            j["texts"].push_back({{"text", t->text}, {"rect", RectJson(&t->gameObject())}});
    j["theme"] = RectJson(w.Find("Theme"));
    if (auto* move = w.FindObjectOfType<MovementScript>())
        j["droneX"] = move->transform().localPosition().x;
    PreferenceStore& prefs = Preferences::Current();
    j["prefs"] = {{"ThemeColor", prefs.GetInt("ThemeColor")},
                  {"SkinColor", prefs.GetInt("SkinColor")},
                  {"CameraType", prefs.GetString("CameraType")},
                  {"CurrentLevel", prefs.GetInt("CurrentLevel")},
                  {"CurrentScore", prefs.GetFloat("CurrentScore")}};
    g_page->layout = j.dump();
    return g_page->layout.c_str();
}

// The autoplayer plays but leaves the panels (pause, reward, next level, retry) to the
// page's touches: the page's test taps them as a player would.
extern "C" EMSCRIPTEN_KEEPALIVE void sawfly_autoplay_leaves_panels(int leaves) {
    if (g_page && g_page->session)
        g_page->session->autoplayer().leavesPanels = leaves != 0;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (std::string bad = RefusedOption(args); !bad.empty()) {
        Fail("the page takes only autoplay, seed and levels, not " + bad.substr(2));
        return 2;
    }
    OptionsParse parsed = ParseProgramOptions(args);
    if (!parsed.error.empty()) {
        Fail(parsed.error);
        return 2;
    }
    static Page page;
    g_page = &page;
    page.options = parsed.options;
    page.options.dataDir = kDataDir;
    if (!page.backend.Open("#canvas")) {
        Fail(page.backend.error());
        return 1;
    }
    WebStorage::Mount(kDataDir, StartGame);
    return 0;
}
