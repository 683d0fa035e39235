/*
 * Holds one run of the game in a world of its own. Start builds that world with its seed, screen,
 * preferences, services and scene manager and asks for the main scene; Frame then feeds input from
 * at most one source and steps the world; the dump and summary functions read what came of it. A
 * recording has to be set before Start, which takes the seed from it. Failures are kept as text in
 * error_, which Failed reports together with the scene manager's error count.
 */
#include "app/common/GameSession.h"

#include "app/common/ContentLocation.h"

#include "content/Content.h"
#include "game/GameComponents.h"
#include "game/core/GameController.h"
#include "game/progress/DataManager.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/io/FieldSchema.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/loading/SceneManager.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/Random.h"
#include "platform/services/Services.h"
#include "platform/services/XdgLinkOpener.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/UiDump.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>

namespace sawfly {

namespace {
constexpr int kExitSaveWaitMs = 1000;
} // namespace

// Only the first skill listed is used here; an empty list means the expert.
GameSession::GameSession(const ProgramOptions& options)
    : options_(options),
      autoplayer_(options.levels, options.skills.empty() ? PlayerSkill::expert : options.skills.front()) {}

GameSession::~GameSession() {
    recorder_.Close();
    if (world_) {
        World::Scope scope(*world_);
        // Saves kept while the store was locked get a last, short chance, while the world
        // that merges them into the stored progress is still there.
        Preferences::Current().Close(kExitSaveWaitMs);
        // Made inside the world's scope in Start, the statistics are released inside it too,
        // before the world goes.
        stats_.reset();
    }
    // The world takes its input, saves and services with it.
    world_.reset();
}

void RegisterSessionComponents() {
    // The type tables are the process's; sessions on several threads fill them once.
    static std::once_flag once;
    // A second thread arriving here waits until the first has filled the tables, so no session
    // goes on with half of them.
    std::call_once(once, [] {
        RegisterPlatformComponents();
        RegisterGameComponents();
        FieldSchemas::Snapshot();
    });
}

bool GameSession::Start(const std::function<void(World&)>& attach) {
    RegisterSessionComponents();
    // Everything below belongs to this run: it is set up inside its world.
    world_ = std::make_unique<World>();
    World::Scope scope(*world_);
    stats_ = std::make_unique<RunStats>();
    if (attach)
        attach(*world_);
    // A recording's seed wins over the option, and the clock is the last resort. The chosen value
    // also goes to the autoplayer and into a new recording, so even a run seeded by the clock can
    // be repeated.
    seed_ = replay_ ? replay_->seed
            : options_.seed
                ? *options_.seed
                : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed_);
    if (options_.screenWidth > 0 && options_.headless && options_.screenshot.empty())
        Screen::SetSize(options_.screenWidth, options_.screenHeight);
    autoplayer_.Seed(seed_);
    // Comes after the size from the options, so the recorded size wins, and before the recorder
    // opens, which is given the final size.
    if (replay_ && SetsScreen())
        Screen::SetSize(static_cast<int>(replay_->screen.x), static_cast<int>(replay_->screen.y));
    if (!options_.record.empty() && !recorder_.Open(options_.record, seed_, Screen::size(), error_))
        return false;
    // A run that neither replays nor records feeds Input without this filter.
    if (replay_ || recorder_.isOpen())
        Input::SetFeedFilter([this](const InputEvent& e) { return FeedFilter(e); });
    dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options_.dataDir);
    try {
        Preferences::SetCurrent(PreferenceStore::Open(dataDir_ / kPrefsFileName));
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
    Services::SetAnalytics(std::make_unique<JsonLinesAnalytics>(dataDir_ / kAnalyticsFileName));
    Services::SetLinks(std::make_unique<XdgLinkOpener>());
    RegisterContent();
    world_->EmplaceSystem<TweenManager>(*world_);
    world_->EmplaceSystem<InputSystem>(*world_);
    std::string content = options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir;
    // Errors come here, not to the log: the program says the first one when it stops.
    auto& scenes = world_->EmplaceSystem<SceneManager>(*world_, content, [this](const std::string& e) {
        if (error_.empty())
            error_ = e;
    });
    // Headless runs are repeatable: each load lands in the frame after it was asked for.
    scenes.lockstep = options_.headless;
    // Catches an error reported through the callback while the manager was being built, before the
    // scene count check could replace its message.
    if (!error_.empty())
        return false;
    if (scenes.sceneCountInBuildSettings() < 2) {
        error_ = content + "/build.json: needs the main scene and at least one level";
        return false;
    }
    // Scene 0 is the main scene, so a list of 11 scenes has 10 levels. The preference store must
    // already be current, because SeedProgress writes to it.
    if ((options_.startLevel > 0 || options_.battery > 0) &&
        !SeedProgress(scenes.sceneCountInBuildSettings() - 1))
        return false;
    auto op = scenes.LoadScene(0, LoadSceneMode::Additive);
    if (op->failed()) {
        error_ = op->error;
        return false;
    }
    world_->SetActiveScene(op->scene);
    return true;
}

bool GameSession::SeedProgress(int levelCount) {
    // Checked before the transaction begins, so a level that is too high leaves the saved progress
    // untouched.
    if (options_.startLevel > levelCount) {
        error_ = "--level " + std::to_string(options_.startLevel) + ": the content has " +
                 std::to_string(levelCount) + " level" + (levelCount == 1 ? "" : "s");
        usageError_ = true;
        return false;
    }
    // The saved progress names the level to start at and the upgrades bought; the game reads
    // them as it would any other. A fresh folder gets the first run's record around them.
    PreferenceStore& store = Preferences::Current();
    auto tx = store.BeginTransaction();
    if (!store.HasKey("CurrentScore")) {
        const PlayerData first;
        store.SetFloat("CurrentScore", first.TotalScore);
        store.SetInt("CurrentLevel", first.CurrentLevel);
        store.SetString("CameraType", first.CameraName);
        store.SetInt(DataManager::kBattaryLevelKey, first.BattaryLevel);
        store.SetInt(DataManager::kStrengthLevelKey, first.StrengthLevel);
    }
    // Written after the first run's record, so the requested level replaces the default one.
    // Without a requested level the saved one stays.
    if (options_.startLevel > 0)
        store.SetInt("CurrentLevel", options_.startLevel);
    // The strength option counts only when a battery level is given as well.
    if (options_.battery > 0) {
        store.SetInt(DataManager::kBattaryLevelKey, options_.battery);
        store.SetInt(DataManager::kStrengthLevelKey, options_.strength);
    }
    tx.Commit();
    return true;
}

// Can be asked before Start: with no world, only error_ counts.
bool GameSession::Failed() const {
    auto* scenes = world_ ? world_->GetSystem<SceneManager>() : nullptr;
    return !error_.empty() || (scenes && scenes->errorCount() > 0);
}

void GameSession::SetReplay(Recording recording) {
    replay_ = std::move(recording);
}

bool GameSession::FeedFilter(const InputEvent& e) {
    // While a recording plays, live input (the window's mouse, say) is dropped.
    if (replay_ && !feedingReplay_)
        return false;
    // Only events that passed the check above are kept, so recording during a replay stores the
    // replayed touches and not the live ones.
    if (recorder_.isOpen())
        recorder_.Keep(e);
    return true;
}

void GameSession::FeedReplayFrame(const RecordedFrame& f) {
    Vec2 scale(1);
    if (SetsScreen()) {
        if (f.screen != Screen::size())
            Screen::SetSize(static_cast<int>(f.screen.x), static_cast<int>(f.screen.y));
    } else {
        // A window (or an offscreen picture) of another size: the same share of the screen.
        scale = Screen::size() / f.screen;
    }
    // Lets FeedFilter tell these events from live ones; it is lowered again as soon as the frame's
    // events are fed.
    feedingReplay_ = true;
    for (InputEvent e : f.events) {
        // Recorded at 1000 by 500 and played at 1500 by 1000, a touch at (200, 100) lands at (300,
        // 200). `e` is a copy, so the recording itself keeps its positions.
        e.position *= scale;
        Input::Feed(e);
    }
    feedingReplay_ = false;
}

void GameSession::Frame(float dt) {
    World::Scope scope(*world_);
    if (replay_) {
        // Past the last recorded frame nothing is fed, stepped or counted.
        if (replayFrame_ >= replay_->frames.size())
            return;
        const RecordedFrame& f = replay_->frames[replayFrame_++];
        FeedReplayFrame(f);
        // The recorded step replaces the caller's, so game time advances as it did in the
        // recording.
        dt = f.dt;
    } else if (options_.autoplay) {
        autoplayer_.BeforeFrame(*world_);
    } else if (pad_ || keyboard_) {
        // Pad and keyboard are merged into one set of controls, so both can be used in the same
        // frame.
        GamepadState controls;
        if (pad_)
            controls.Add(*pad_);
        if (keyboard_) {
            keyboardPad_.Read(keys_);
            controls.Add(keys_);
        }
        gamepadPlayer_.BeforeFrame(*world_, controls, dt);
    }
    // Comes after this frame's input is fed and before the step that uses it, with the same dt
    // that step gets.
    recorder_.WriteFrame(dt, Screen::size());
    world_->Step(dt);
    stats_->AfterFrame(*world_);
}

// A replay ends with its frames, whatever the autoplay option says.
bool GameSession::Finished() const {
    if (replay_)
        return replayFrame_ >= replay_->frames.size();
    return options_.autoplay && autoplayer_.done();
}

std::string GameSession::StateJson() const {
    World::Scope scope(*world_);
    // The qualifier is needed because the member function hides the free one of the same name.
    return sawfly::StateJson(*world_, *stats_, options_.levels > 0);
}

bool GameSession::WriteDump() {
    if (options_.dumpState.empty())
        return true;
    std::ofstream out(options_.dumpState, std::ios::binary | std::ios::trunc);
    out << StateJson() << "\n";
    out.close();
    // Checked after close, which flushes the buffer, so a write that fails only then is reported
    // too.
    if (!out) {
        error_ = "cannot write " + options_.dumpState;
        return false;
    }
    return true;
}

bool GameSession::WriteUiDump() {
    if (options_.dumpUi.empty())
        return true;
    FontAtlas font;
    // The font is loaded before the output is opened, so a font that fails to load leaves an
    // earlier dump as it was.
    if (!font.Load(FontAtlas::kRegularPath, FontAtlas::kBoldPath, false)) {
        error_ = "--dump-ui: " + font.error();
        return false;
    }
    std::ofstream out(options_.dumpUi, std::ios::binary | std::ios::trunc);
    out << UiItemsJson(CollectUiItems(*world_, Screen::size(), font), Screen::size()) << "\n";
    out.close();
    if (!out) {
        error_ = "cannot write " + options_.dumpUi;
        return false;
    }
    return true;
}

std::string GameSession::Summary() const {
    const World& w = *world_;
    World::Scope scope(*world_);
    std::ostringstream s;
    // Two fixed decimals for floating-point values: 12.5 seconds is written as 12.50.
    s.precision(2);
    s << std::fixed;
    s << "sawfly: " << w.time().frameCount << " frames, " << w.time().time << " s";
    if (auto* gc = GameController::Peek())
        s << ", state " << GameStateName(gc->currentGameState) << ", score " << gc->GAME_SCORE << ", total "
          << gc->TOTAL_SCORE;
    if (auto* loader = w.FindObjectOfType<SceneLoadingController>()) {
        s << ", level " << loader->CurrentActiveLevel;
        // The level number doubles as the build index; the name is left out when no such scene is
        // found.
        if (Scene* level = w.SceneByBuildIndex(loader->CurrentActiveLevel))
            s << " (" << level->name() << ")";
        s << ", " << loader->Levels.size() << " queued";
    }
    if (options_.levels > 0) {
        s << ", results [";
        // Empty before the first result and "; " from then on, so two results get one separator
        // between them and none at the ends.
        const char* sep = "";
        for (const LevelResult& r : stats_->results()) {
            s << sep << r.level << " " << EndingTypeName(r.ending) << " " << (r.won ? "won" : "lost") << " "
              << r.stars << " stars " << r.score;
            sep = "; ";
        }
        s << "]";
    }
    return s.str();
}

} // namespace sawfly
