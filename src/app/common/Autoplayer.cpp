#include "app/common/Autoplayer.h"

#include "game/actors/BadCollectables.h"
#include "game/actors/EnemyScript.h"
#include "game/actors/FinalBlock.h"
#include "game/actors/GoodCollectables.h"
#include "game/actors/ScoreMultiplier.h"
#include "game/core/GameController.h"
#include "game/player/MovementScript.h"
#include "game/player/PlayerScript.h"
#include "game/presentation/PauseScreen.h"
#include "game/presentation/hudManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

namespace sawfly {

namespace {

constexpr std::int64_t kSwipeFinger = 7001;
constexpr std::int64_t kSteerFinger = 7002;
constexpr std::int64_t kTapFinger = 7003;
constexpr int kSettleFrames = 20; // lets a screen show before touching it
constexpr int kPanelFrames = 45;  // a panel is read before its controls are pressed
constexpr int kEndGameSwipeEvery = 20;
constexpr int kScoutEvery = 30;       // frames between two looks over the whole scene
constexpr float kHorizon = 30;        // world units ahead that the planner looks at
constexpr float kSteerHeight = 0.25f; // share of the screen's height where the finger rests
constexpr int kSweepFrames = 45;      // one stroke of the sweeping finger across the screen

// The first button named `name` under `root`.
Button* ButtonNamed(GameObject& root, std::string_view name) {
    if (root.name == name)
        if (auto* b = root.GetComponent<Button>())
            return b;
    for (Transform* c : root.transform().children())
        if (Button* b = ButtonNamed(c->gameObject(), name))
            return b;
    return nullptr;
}

} // namespace

Autoplayer::Autoplayer(int levels, PlayerSkill skill)
    : model_(PlayerModel::For(skill)), steering_(kSteerFinger), levels_(levels) {}

float Autoplayer::FingerShareFor(float localX, float range) {
    if (range <= 0)
        return 0.5f;
    return std::clamp((localX / range + 1.f) * 0.5f, 0.02f, 0.98f);
}

void Autoplayer::Seed(std::uint32_t seed) {
    // Apart from the game's own random source, so that the game draws what it always draws.
    rng_.seed(seed * 2654435761u + 97u * static_cast<std::uint32_t>(model_.skill) + 1u);
}

float Autoplayer::Uniform() {
    return static_cast<float>(rng_() >> 8) * (1.f / 16777216.f);
}

float Autoplayer::Normal() {
    const float u = std::max(Uniform(), 1e-7f), v = Uniform();
    return std::sqrt(-2.f * std::log(u)) * std::cos(6.2831853f * v);
}

float Autoplayer::PlanLane(const std::vector<LaneObject>& ahead, float range, float current) {
    if (range <= 0)
        return 0;
    constexpr int kLanes = 41;
    float best = std::clamp(current, -range, range), bestScore = -1e30f;
    for (int i = 0; i < kLanes; ++i) {
        float x = -range + 2.f * range * static_cast<float>(i) / (kLanes - 1);
        float score = -0.02f * std::abs(x - current);
        for (const LaneObject& o : ahead) {
            float d = x - o.x;
            // Hazards reach wider: the saw swings on its rope.
            float width = o.weight < 0 ? 1.1f : 0.7f;
            score += o.weight * std::exp(-d * d / (width * width)) / (1.f + std::max(o.z, 0.f) / 8.f);
        }
        if (score > bestScore + 1e-6f) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

void Autoplayer::Play(std::int64_t finger, std::vector<Vec2> path) {
    gesture_.Start(finger, std::move(path));
    StepGesture();
}

bool Autoplayer::StepGesture() {
    if (!gesture_.Step())
        return false;
    if (!gesture_.active() && leaving_) {
        leaving_ = nullptr;
        ++levelsLeft_;
    }
    return true;
}

void Autoplayer::Tap(Button& button) {
    const Vec2 at = ButtonCentre(button);
    Play(kTapFinger, {at, at});
}

void Autoplayer::BeforeFrame(World& world) {
    ++frame_;
    if (StepGesture())
        return;
    auto* gc = GameController::Peek();
    auto* hud = hudManager::Peek();
    if (!gc || !hud)
        return;
    if (Shown(hud->LastLevelPlayedContainer)) {
        steering_.Lift();
        noMoreLevels_ = true;
        return;
    }
    Mode mode = Shown(hud->LoadingScreen)                     ? Mode::Loading
                : gc->currentGameState == GameState::PAUSE    ? Mode::Title
                : gc->currentGameState == GameState::GAMEOVER ? Mode::Panels
                : gc->_GamePhase == GamePhase::END_GAME       ? Mode::EndGame
                                                              : Mode::Run;
    // Each screen is given its own time before it is touched.
    if (mode != mode_)
        waitFrames_ = 0;
    mode_ = mode;
    switch (mode) {
    case Mode::Loading:
        break;
    case Mode::Title:
        steering_.Lift();
        Title(world, *hud);
        break;
    case Mode::Run:
        Run(world);
        break;
    case Mode::EndGame:
        EndGame(world);
        break;
    case Mode::Panels:
        steering_.Lift();
        Panels(world, *hud);
        break;
    }
}

void Autoplayer::Title(World& world, hudManager& hud) {
    if (!Shown(hud.StartTheGameButton)) {
        // Paused in play (the window lost focus, say): resume as a player would.
        if (!leavesPanels || ++waitFrames_ < kPanelFrames)
            return;
        waitFrames_ = 0;
        if (auto* pause = world.FindObjectOfType<PauseScreen>(); pause && Shown(pause->Panel))
            if (Button* resume = ButtonNamed(*pause->Panel, "ResumeButton");
                resume && resume->IsInteractable())
                Tap(*resume);
        return;
    }
    if (++waitFrames_ < kSettleFrames)
        return;
    waitFrames_ = 0;
    Play(kSwipeFinger, TitleSwipePath(Screen::size(), kSwipeFrames));
    rewardTaken_ = false;
    ++levelsStarted_;
    noticed_.clear();
    fingerShare_ = 0.5f;
    swipeIn_ = 0;
}

void Autoplayer::Scout(World& world) {
    Scene* level = world.GetActiveScene();
    if (scoutIn_ > 0 && scoutedLevel_ == level && player_) {
        --scoutIn_;
        return;
    }
    // A fresh look now and then: the level's things stay put in the scene's lists between.
    scoutIn_ = kScoutEvery;
    scoutedLevel_ = level;
    player_ = world.FindObjectOfType<PlayerScript>();
    // One pass over the scene, each class asked once what it is; the sightings come out
    // kind by kind, each kind in scene order.
    thread_local std::unordered_map<const std::type_info*, unsigned> kindsOf;
    std::array<std::vector<Component*>, 5> found;
    for (Component* c : world.FindObjectsOfType<Component>()) {
        auto [it, fresh] = kindsOf.try_emplace(&typeid(*c), 0u);
        if (fresh)
            it->second = (dynamic_cast<EnemyScript*>(c) ? 1u << Sighting::Figure : 0u) |
                         (dynamic_cast<ScoreMultiplier*>(c) ? 1u << Sighting::Gate : 0u) |
                         (dynamic_cast<GoodCollectables*>(c) ? 1u << Sighting::Health : 0u) |
                         (dynamic_cast<BadCollectables*>(c) ? 1u << Sighting::Hazard : 0u) |
                         (dynamic_cast<FinalBlock*>(c) ? 1u << Sighting::Door : 0u);
        for (unsigned k = 0; k < found.size(); ++k)
            if (it->second & (1u << k))
                found[k].push_back(c);
    }
    sightings_.clear();
    for (unsigned k = 0; k < found.size(); ++k)
        for (Component* c : found[k])
            sightings_.push_back({c, static_cast<Sighting::Kind>(k)});
}

bool Autoplayer::Perceive(World& world, const Sighting& s, Vec3& local) {
    if (!model_.seesOnlyScreen)
        return true;
    Component* c = s.what.Get();
    const Handle h = c->GetHandle();
    const std::uint64_t key = (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
    auto it = noticed_.find(key);
    if (it == noticed_.end()) {
        // Not yet seen: only what the camera shows can be.
        const Camera* cam = Camera::main(world);
        const Vec2 screen = Screen::size();
        if (!cam)
            return false;
        const Vec3 p = cam->WorldToScreenPoint(c->transform().position(), screen);
        if (!(p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y))
            return false;
        Noticed n;
        n.seenAt = frame_;
        n.reactAt = frame_ + model_.reactionFrames +
                    static_cast<int>(Uniform() * static_cast<float>(model_.reactionJitterFrames + 1));
        if (s.kind == Sighting::Hazard) {
            if (Uniform() < model_.lateHazardShare)
                n.reactAt += model_.lateHazardFrames;
        } else {
            n.missed = Uniform() < model_.missShare;
        }
        n.offset = Normal() * model_.aimSpread;
        it = noticed_.emplace(key, n).first;
    }
    const Noticed& n = it->second;
    if (n.missed || frame_ < n.reactAt)
        return false;
    local.x += n.offset;
    return true;
}

void Autoplayer::Sweep() {
    // Strokes from side to side at the steering height, one after another; each is a swipe too.
    const Vec2 screen = Screen::size();
    const float from = sweepSide_ > 0 ? 0.1f : 0.9f, to = 1.f - from;
    sweepSide_ = -sweepSide_;
    std::vector<Vec2> path;
    for (int i = 0; i <= kSweepFrames; ++i) {
        const float t = static_cast<float>(i) / kSweepFrames;
        path.push_back(Vec2(screen.x * (from + (to - from) * t), screen.y * kSteerHeight));
    }
    Play(kSwipeFinger, std::move(path));
}

void Autoplayer::Run(World& world) {
    if (model_.skill == PlayerSkill::idle)
        return; // no touch after the title swipe
    if (model_.skill == PlayerSkill::sweep) {
        Sweep();
        return;
    }
    Vec2 screen = Screen::size();
    float share = 0.5f;
    Scout(world);
    PlayerScript* player = player_.Get();
    auto* move = player ? player->GetComponent<MovementScript>() : nullptr;
    Transform* rig = player ? player->transform().parent() : nullptr;
    if (move && rig) {
        std::vector<LaneObject> ahead;
        // Figures: score, energy and the crystal they carry; gates raise the multiplier;
        // health is worth most while a propeller is missing. Hazards that have not yet
        // acted are kept away from the drone and the saw.
        float health = player->Lives < player->LIFE_LEVEL_CAP ? 2.f : 0.3f;
        // Figures refill the energy: the emptier the meter, the more they are worth.
        const float empty = player->ENERGY_MAXIMUM > 0
                                ? std::clamp(1.f - player->Energy / player->ENERGY_MAXIMUM, 0.f, 1.f)
                                : 0.f;
        const float figure = 1.f + 2.f * empty * empty;
        for (const Sighting& s : sightings_) {
            Component* c = s.what.Get();
            if (!c || !c->gameObject().activeInHierarchy())
                continue;
            float weight = 1.f;
            switch (s.kind) {
            case Sighting::Figure:
                weight = figure;
                break;
            case Sighting::Gate:
                weight = 1.6f;
                break;
            case Sighting::Health:
                weight = health;
                break;
            case Sighting::Door:
                weight = 1.5f; // the deck's doors give propellers back
                break;
            case Sighting::Hazard: {
                auto* b = static_cast<BadCollectables*>(c);
                if (b->VisualRepresentation && !b->VisualRepresentation->activeInHierarchy())
                    continue; // spent
                weight = -3.f;
                break;
            }
            }
            Vec3 p = rig->InverseTransformPoint(c->transform().position());
            if (p.z > 0.5f && p.z < kHorizon && Perceive(world, s, p))
                ahead.push_back({p.x, p.z, weight});
        }
        float lane = PlanLane(ahead, move->HorizontalDragRange, player->transform().localPosition().x);
        share = FingerShareFor(lane, move->HorizontalDragRange);
    }
    if (model_.fingerSpeed > 0) {
        // A finger crosses the screen at a human speed.
        const float step = model_.fingerSpeed / 60.f;
        fingerShare_ += std::clamp(share - fingerShare_, -step, step);
        share = fingerShare_;
    }
    steering_.MoveTo(Vec2(screen.x * share, screen.y * kSteerHeight));
}

void Autoplayer::EndGame(World& world) {
    steering_.Lift();
    if (model_.skill == PlayerSkill::idle)
        return;
    if (model_.skill == PlayerSkill::sweep) {
        Sweep();
        return;
    }
    if (swipeIn_ == 0)
        swipeIn_ = model_.skill == PlayerSkill::expert
                       ? kEndGameSwipeEvery
                       : model_.swipeEvery +
                             static_cast<int>(Uniform() * static_cast<float>(model_.swipeJitter + 1));
    if (++waitFrames_ < swipeIn_)
        return;
    waitFrames_ = 0;
    swipeIn_ = 0;
    // Across the saw where the camera shows it.
    const Vec2 screen = Screen::size();
    const float reach = screen.x * 0.3f * static_cast<float>(swipeSide_);
    swipeSide_ = -swipeSide_;
    const int frames = model_.skill == PlayerSkill::expert ? kSwipeFrames : std::max(1, model_.swipeFrames);
    Play(kSwipeFinger, SlashPath(SlashCentre(world, screen), reach, frames));
}

void Autoplayer::Panels(World&, hudManager& hud) {
    if (done() || !leavesPanels)
        return;
    if (++waitFrames_ < kPanelFrames)
        return;
    waitFrames_ = 0;
    if (Shown(hud.HUD_LevelStats)) {
        if (!rewardTaken_ && hud.TakeRewardButton && hud.TakeRewardButton->IsInteractable()) {
            rewardTaken_ = true;
            Tap(*hud.TakeRewardButton);
        } else if (hud.ContinueButton && hud.ContinueButton->IsInteractable()) {
            leaving_ = hud.ContinueButton.Get();
            Tap(*hud.ContinueButton);
        }
    } else if (Shown(hud.GameOverContainer)) {
        if (Button* retry = ButtonNamed(*hud.GameOverContainer, "RetryButton")) {
            leaving_ = retry;
            Tap(*retry);
        }
    }
}

} // namespace sawfly
