#include "game/cutting/CutterMethod.h"
#include "game/presentation/hudManager.h"

#include "game/actors/Collectables.h"
#include "game/core/CharacterInterfaces.h"
#include "game/core/GameController.h"
#include "game/cutting/MeshInformation.h"
#include "game/cutting/SawEffects.h"
#include "game/player/PlayerScript.h"
#include "platform/io/Fields.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/World.h"
#include "platform/slicing/ObjectSlicer.h"

#include <algorithm>

namespace sawfly {

namespace {
constexpr float kDegenerate = 1e-12f;
const Vec3 kUp(0, 1, 0);
const Vec3 kForward(0, 0, 1);
} // namespace

StaticEvent<GameObject&>& CutterMethod::OBJECT_CUT() {
    return RunEvent<CutterMethod, GameObject&>();
}

void CutterMethod::Awake() {
    PS = GetComponent<PlayerScript>();
}

void CutterMethod::Start() {
    _forceAppliedToCut = 1;
}

void CutterMethod::OnTriggerEnter(Collider& other) {
    // What leaves the saw uncut (a falling half, the rope's gate) does not move the blade's
    // entry of what is being cut.
    if (NothingToCut(other.gameObject()))
        return;
    if (const GameObject* tip = _tip.Get())
        _triggerEnterTipPosition = tip->transform().position();
    if (const GameObject* base = _base.Get())
        _triggerEnterBasePosition = base->transform().position();
}

void CutterMethod::OnTriggerExit(Collider& other) {
    // An object switched off (or a collider turned off) inside the saw did not pass through it;
    // this also keeps a cut object from being cut again when it is hidden.
    GameObject& target = other.gameObject();
    if (!other.enabled() || !target.activeInHierarchy() || target.destroyPending())
        return;
    if (NothingToCut(target))
        return;
    Cut(target);
}

bool CutterMethod::NothingToCut(const GameObject& target) {
    // Falling halves and the like: no credit, no pickup, no model, and the slicer would refuse.
    return !target.GetComponent<Sliceable>() && !target.GetComponent<IKillable>() &&
           !target.GetComponent<IContainEnergy>() && !target.GetComponent<Collectables>() &&
           !target.GetComponent<MeshInformation>();
}

Plane CutterMethod::CuttingPlane(const Transform& target, const Vec3& tipNow, const Vec3& tipAtEntry,
                                 const Vec3& baseAtEntry, Vec3& localNormal) {
    Vec3 n = glm::cross(tipNow - tipAtEntry, tipNow - baseAtEntry);
    if (glm::dot(n, n) < kDegenerate) {
        // The tip did not sweep across the blade: cut upright, across the blade.
        n = glm::cross(tipAtEntry - baseAtEntry, kUp);
        if (glm::dot(n, n) < kDegenerate)
            n = Vec3(1, 0, 0);
    }
    n = glm::normalize(n);
    const Mat4& m = target.localToWorldMatrix();
    Vec3 nl = Vec3(glm::transpose(m) * Vec4(n, 0));
    nl = glm::dot(nl, nl) < kDegenerate ? Vec3(1, 0, 0) : glm::normalize(nl);
    localNormal = nl;
    const Vec3 pl = target.InverseTransformPoint(tipAtEntry);
    Plane plane(nl, -glm::dot(nl, pl));
    if (glm::dot(nl, kUp) < 0)
        plane.Flip();
    return plane;
}

Plane CutterMethod::MeetTheMesh(const GameObject& target, const Plane& plane) {
    const MeshFilter* filter = target.GetComponent<MeshFilter>();
    const MeshPtr mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh || mesh->positions.empty())
        return plane;
    float lowest = plane.SignedDistance(mesh->positions.front()), highest = lowest;
    for (const Vec3& p : mesh->positions) {
        const float d = plane.SignedDistance(p);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    if (lowest < 0 && highest > 0)
        return plane;
    // The blade entered beside the mesh: the same cut, moved to the mesh's middle.
    return Plane(plane.normal, mesh->bounds().center);
}

void CutterMethod::Cut(GameObject& target) {
    OBJECT_CUT().Invoke(target);

    const Vec3 tipNow = _tip ? _tip->transform().position() : _triggerEnterTipPosition;
    Vec3 nl;
    const Plane plane =
        CuttingPlane(target.transform(), tipNow, _triggerEnterTipPosition, _triggerEnterBasePosition, nl);

    // A level that has ended keeps the score, energy and multiplier it ended with: its panel
    // shows them and its reward is taken from them. Jellies still falling are only sliced.
    const GameController* gc = GameController::Peek();
    if (!gc || gc->currentGameState != GameState::GAMEOVER) {
        if (auto* killable = target.GetComponent<IKillable>()) {
            int score = killable->GetKillingPoints();
            if (auto* crystal = target.GetComponent<IContainCrystal>()) {
                score += crystal->GetCrystalScore();
                crystal->PlayCrystalCollectAnimation();
            }
            if (auto* killer = GetComponent<ICanKill>())
                killer->Kill(score);
            if (hudManager* hud = hudManager::Peek())
                hud->ShowFloatingScore(score, target.transform().position());
        }
        if (auto* energy = target.GetComponent<IContainEnergy>())
            if (auto* mine = GetComponent<IHasEnergy>())
                mine->ReplenishEnergy(energy->GetEnergyAmount());
        if (auto* pickup = target.GetComponent<Collectables>())
            pickup->ExecuteCollectable(gameObject());
    }
    if (auto* info = target.GetComponent<MeshInformation>()) {
        const Color colour = info->Switch(false);
        if (SawEffects* effects = ParticleController.Get())
            effects->PlayCuttingEffect(colour);
    }

    const std::optional<SlicedPieces> pieces = SliceObject(target, MeetTheMesh(target, plane));
    if (!pieces)
        return;
    target.SetActive(false);
    if (!PS)
        PS = GetComponent<PlayerScript>();
    const float forward = PS ? PS->ForwardImpulseForce : 0.f;
    const Vec3 impulse = nl + kUp * _forceAppliedToCut + kForward * forward;
    auto push = [&](GameObject* piece) {
        if (!piece)
            return;
        if (Rigidbody* body = piece->GetComponent<Rigidbody>())
            body->AddForce(impulse, ForceMode::Impulse);
    };
    push(pieces->negative);
    if (forward != 0)
        push(pieces->positive);
    const float lowest = target.transform().position().y - kFallenPieceDepth;
    const double settles = world().time().time + kSettleTime;
    for (GameObject* piece : {pieces->negative, pieces->positive})
        if (piece)
            pieces_.push_back({piece, lowest, settles});
}

void CutterMethod::Update() {
    const double now = world().time().time;
    std::erase_if(pieces_, [&](const Piece& p) {
        GameObject* g = p.object.Get();
        if (!g)
            return true;
        if (g->transform().position().y < p.lowest) {
            world().Destroy(g);
            return true;
        }
        if (now < p.settles)
            return false;
        Rigidbody* body = g->GetComponent<Rigidbody>();
        if (!body)
            return true;
        if (glm::length(body->velocity()) > kStillSpeed ||
            glm::length(body->angularVelocity()) > kStillTurning)
            return false;
        body->SetEnabled(false); // out of the simulation at once; gone at the end of the frame
        world().Destroy(body);
        return true;
    });
}

void CutterMethod::VisitFields(FieldVisitor& v) {
    Field(v, "_tip", _tip);
    Field(v, "_base", _base);
    Field(v, "ParticleController", ParticleController);
    Field(v, "_forceAppliedToCut", _forceAppliedToCut);
    Field(v, "_triggerEnterTipPosition", _triggerEnterTipPosition);
    Field(v, "_triggerEnterBasePosition", _triggerEnterBasePosition);
}

} // namespace sawfly
