// The game in a web page: the page's canvas, its events and sound, saves in IndexedDB.
// The page passes its query string as the command line (?autoplay&seed=3 gives
// --autoplay --seed 3); only the options that make sense in a page are taken.
#include "app/common/GameSession.h"
#include "app/common/ProgramOptions.h"
#include "app/web/PageLayout.h"
#include "app/web/PhonePausePanel.h"
#include "backend/web/WebBackend.h"
#include "backend/web/WebContent.h"
#include "backend/web/WebStorage.h"
#include "game/presentation/hudManager.h"
#include "platform/loading/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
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
    p.session->SetKeyboard(true);
    emscripten_set_main_loop(Frame, 0, 0);
}

// The page's arguments, less those that name files or change how time runs.
std::string RefusedOption(const std::vector<std::string>& args) {
    static const std::set<std::string> allowed = {"--autoplay", "--seed", "--levels", "--verbose"};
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

// What the page shows, for its tests (PageLayout).
extern "C" EMSCRIPTEN_KEEPALIVE const char* sawfly_layout_json() {
    if (!g_page || !g_page->session)
        return "null";
    g_page->layout = PageLayoutJson(g_page->session->world(), g_page->backend.drawableSize());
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
        Fail("the page takes only autoplay, seed, levels and verbose, not " + bad.substr(2));
        return 2;
    }
    OptionsParse parsed = ParseProgramOptions(args);
    if (!parsed.error.empty()) {
        Fail(parsed.error);
        return 2;
    }
    Log::SetDebug(parsed.options.verbose);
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
