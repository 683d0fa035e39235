/*
 * Moves a target along a chain of waypoints at a pace that fits the level's duration. Start
 * measures the chain and derives the cruising speed; Update then advances the target and reports
 * the share covered, but only while the main game is being played. IncreaseSpeed adds a burst that
 * FollowSpline wears off again.
 */
#include "game/player/CustomCarrotMovement.h"

#include "game/core/GameController.h"
#include "game/core/GameTypes.h"
#include "platform/io/Fields.h"
#include "platform/math/Math.h"
#include "platform/services/Log.h"

#include <algorithm>

namespace sawfly {

void CustomCarrotMovement::GetTransforms() {
    mTransforms.clear();
    GameObject* root = WaypointRoot.Get();
    if (!root)
        return;
    const Transform& r = root->transform();
    const int n = r.childCount();
    for (int i = 0; i < n; ++i) {
        mTransforms.emplace_back(r.GetChild(i));
        // The last waypoint has no successor to measure to: n children give n - 1 distances.
        if (i < n - 1)
            LevelLength += glm::distance(r.GetChild(i)->position(), r.GetChild(i + 1)->position());
    }
}

void CustomCarrotMovement::Start() {
    GetTransforms();
    Target = mTransforms.empty() ? nullptr : mTransforms.front().Get();
    if (const ILevelDescription* lg = LG.Get())
        Duration = lg->DescribedLevel().LevelDuration;
    // A length of 600 over 60 seconds gives a speed of 10, and a maximum of 130 with the increase
    // of 120. Without a duration the speed is 0 instead of a division by zero.
    Speed = OriginalSpeed = Duration > 0 ? LevelLength / Duration : 0;
    MaximumSpeed = OriginalSpeed + DeltaIncreaseSpeed;
    Log::Debug("Original Speed - " + FormatReal(OriginalSpeed) + " and MaximumSpeed - " +
               FormatReal(MaximumSpeed));
    GC = GameController::Instance();
    if (GameController* gc = GC.Get())
        gc->LevelLengthInSeconds = Duration;
}

void CustomCarrotMovement::Update() {
    GameController* gc = GC.Get();
    if (!gc || gc->currentGameState != GameState::PLAYING || gc->_GamePhase != GamePhase::MAIN_GAME)
        return;
    FollowSpline();
    gc->UpdateHuDProgress(LevelLength > 0 ? TravelledDistance / LevelLength : 0);
}

void CustomCarrotMovement::FollowSpline() {
    // Each call takes off 8 until the cruising speed is reached, so a burst from 10 to 130 is gone
    // after 15 calls.
    Speed -= DeltaDecreaseSpeed;
    if (Speed <= OriginalSpeed)
        Speed = OriginalSpeed;
    const float step = Speed * world().time().deltaTime;
    Transform* target = Target.Get();
    if (!target)
        return;
    transform().SetPosition(math::MoveTowards(transform().position(), target->position(), step));
    TravelledDistance += step;
    // The index stops at the last waypoint, which then stays the target. At most one waypoint is
    // passed per call.
    if (glm::distance(transform().position(), target->position()) < kArriveDistance &&
        Wp_Index < static_cast<int>(mTransforms.size()) - 1) {
        ++Wp_Index;
        Target = mTransforms[static_cast<size_t>(Wp_Index)];
    }
}

void CustomCarrotMovement::IncreaseSpeed() {
    Speed = std::min(Speed + DeltaIncreaseSpeed, MaximumSpeed);
}

void CustomCarrotMovement::VisitFields(FieldVisitor& v) {
    Field(v, "LG", LG);
    Field(v, "Speed", Speed);
    Field(v, "OriginalSpeed", OriginalSpeed);
    Field(v, "MaximumSpeed", MaximumSpeed);
    Field(v, "Duration", Duration);
    Field(v, "LevelLength", LevelLength);
    Field(v, "TravelledDistance", TravelledDistance);
    Field(v, "WaypointRoot", WaypointRoot);
    Field(v, "Wp_Index", Wp_Index);
}

} // namespace sawfly
