#include "app/common/GameSession.h"

#include "content/Content.h"
#include "game/GameComponents.h"
#include "game/core/GameController.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/input/InputSystem.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/io/SceneManager.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/World.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/Random.h"
#include "platform/services/Services.h"
#include "platform/services/XdgLinkOpener.h"
#include "platform/tween/TweenManager.h"

#include <chrono>
#include <sstream>

namespace sawfly {

GameSession::GameSession(const ProgramOptions& options) : options_(options) {}

GameSession::~GameSession() {
    world_.reset();
    Services::Reset();
    Preferences::SetCurrent(nullptr);
}

bool GameSession::Start() {
    RegisterPlatformComponents();
    RegisterGameComponents();
    Random::InitState(options_.seed ? *options_.seed
                                    : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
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
    world_ = std::make_unique<World>();
    world_->EmplaceSystem<TweenManager>(*world_);
    world_->EmplaceSystem<InputSystem>(*world_);
    std::string content = options_.contentDir.empty() ? std::string(SAWFLY_CONTENT_DIR) : options_.contentDir;
    auto& scenes = world_->EmplaceSystem<SceneManager>(*world_, content);
    // Headless runs are repeatable: each load lands in the frame after it was asked for.
    scenes.lockstep = options_.headless;
    scenes.onError = [this](const std::string& e) {
        if (error_.empty()) error_ = e;
    };
    if (!scenes.ReadBuildSettings() || !error_.empty()) {
        if (error_.empty()) error_ = scenes.lastError();
        return false;
    }
    if (scenes.sceneCountInBuildSettings() < 2) {
        error_ = content + "/build.json: needs the main scene and at least one level";
        return false;
    }
    auto op = scenes.LoadScene(0, LoadSceneMode::Additive);
    if (op->failed()) {
        error_ = op->error;
        return false;
    }
    world_->SetActiveScene(op->scene);
    return true;
}

bool GameSession::Failed() const {
    auto* scenes = world_ ? world_->GetSystem<SceneManager>() : nullptr;
    return !error_.empty() || (scenes && scenes->errorCount() > 0);
}

void GameSession::Frame(float dt) {
    if (options_.autoplay) autoplayer_.BeforeFrame(*world_);
    world_->Step(dt);
}

std::string GameSession::Summary() const {
    const World& w = *world_;
    std::ostringstream s;
    s.precision(2);
    s << std::fixed;
    s << "sawfly: " << w.time().frameCount << " frames, " << w.time().time << " s";
    if (auto* gc = GameController::Peek())
        s << ", state " << GameStateName(gc->currentGameState) << ", score " << gc->GAME_SCORE << ", total "
          << gc->TOTAL_SCORE;
    if (auto* loader = w.FindObjectOfType<SceneLoadingController>()) {
        s << ", level " << loader->CurrentActiveLevel;
        if (Scene* level = w.SceneByBuildIndex(loader->CurrentActiveLevel)) s << " (" << level->name() << ")";
        s << ", " << loader->Levels.size() << " queued";
    }
    return s.str();
}

} // namespace sawfly
