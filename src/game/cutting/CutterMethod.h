#pragma once
#include "platform/mesh/Plane.h"
#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"

#include <vector>

namespace sawfly {

class PlayerScript;
class SawEffects;

// Turns the saw's passage through an object into a cut: the blade's sweep between the
// object's entry and exit gives the cutting plane; the kill, energy and pickup are credited,
// the effect plays, and the object is sliced into two thrown halves.
class CutterMethod : public Component {
    SAWFLY_COMPONENT(CutterMethod)
  public:
    // Raised once for each object that leaves the saw, before it is credited and sliced.
    static StaticEvent<GameObject&>& OBJECT_CUT();

    Ref<PlayerScript> PS; // not stored
    Ref<GameObject> _tip;
    Ref<GameObject> _base;
    Ref<SawEffects> ParticleController;
    float _forceAppliedToCut = 1;
    Vec3 _triggerEnterTipPosition{0};
    Vec3 _triggerEnterBasePosition{0};

    // A half that falls this far below where it was cut has left the track for good: it goes,
    // rather than fall for the rest of the level.
    static constexpr float kFallenPieceDepth = 20;
    // A half that has lain still for this long after its cut keeps its place and its collider
    // but leaves the simulation: resting halves would otherwise jitter, awake, to the end.
    static constexpr float kSettleTime = 3;
    static constexpr float kStillSpeed = 0.25f;  // units per second
    static constexpr float kStillTurning = 1.0f; // radians per second

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void VisitFields(FieldVisitor& v) override;

    // The cut of `target`, as when it leaves the saw's volume.
    void Cut(GameObject& target);

    // The blade's sweep as a plane in `target`'s local frame: through the tip at entry, normal
    // across the tip's path and the blade at entry, flipped to face up. `localNormal` gets the
    // unflipped normal.
    static Plane CuttingPlane(const Transform& target, const Vec3& tipNow, const Vec3& tipAtEntry,
                              const Vec3& baseAtEntry, Vec3& localNormal);
    // The plane as it is when it crosses `target`'s mesh; otherwise moved, with its normal kept,
    // to the middle of the mesh, so that whatever passed through the saw is cut.
    static Plane MeetTheMesh(const GameObject& target, const Plane& plane);
    // Neither credits, a pickup, a model to swap nor a mesh the slicer would take: leaving the
    // saw does nothing.
    static bool NothingToCut(const GameObject& target);

  private:
    struct Piece {
        Ref<GameObject> object;
        float lowest = 0;   // world height below which it goes
        double settles = 0; // game time from which it may rest for good
    };
    std::vector<Piece> pieces_;
};

} // namespace sawfly
