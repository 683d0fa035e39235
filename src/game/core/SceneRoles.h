#pragma once
#include "game/core/LevelInfo.h"
#include "platform/math/Math.h"

#include <vector>

namespace sawfly {

// Roles that pieces of a level play for one another, so that a piece reaches the one above
// it without knowing its type. A reference to a role is stored in scene files under the
// type name of the component that plays it (kTypeName), as a reference to that component.

// The description of the level being played.
class ILevelDescription {
  public:
    static constexpr const char* kTypeName = "LevelGenerator";
    virtual ~ILevelDescription() = default;
    virtual const LevelInfo& DescribedLevel() const = 0;
};

// The waypoints an object walks along.
class IWaypointPath {
  public:
    virtual ~IWaypointPath() = default;
    virtual std::vector<Vec3>& ReturnWaypoints() = 0;
};

// The boss fight of an ending.
class IBossFight {
  public:
    static constexpr const char* kTypeName = "EnemyBoss";
    virtual ~IBossFight() = default;
    virtual bool IsBossDefeated() const = 0;
};

// The cake that shows the player's energy as it is eaten.
class IEnergyCake {
  public:
    static constexpr const char* kTypeName = "VariousStates";
    virtual ~IEnergyCake() = default;
    virtual void EatTheCake(float newVal) = 0;
    virtual float FinalReset() = 0;
};

// The spinning deck of the last level.
class IDeckRotation {
  public:
    static constexpr const char* kTypeName = "LastLevelController";
    virtual ~IDeckRotation() = default;
    virtual void DisableTheDeckRotation() = 0;
};

// The tube that an ending's race leads into.
class IEndGameTube {
  public:
    static constexpr const char* kTypeName = "TubeContainerScript";
    virtual ~IEndGameTube() = default;
    virtual void InitiateTheTube() = 0;
};

// Carried by the follower that rides into the end-game tube.
class ITubeRider {
  public:
    virtual ~ITubeRider() = default;
};

} // namespace sawfly
