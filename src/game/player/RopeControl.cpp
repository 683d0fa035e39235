/*
 * Simulates a hanging rope as a chain of points and carries an object at its end. Start lays out
 * the chain, each fixed step moves the points and then restores their spacing, and each frame
 * draws the line and places the object. These steps share allRopeSections, and while it is empty
 * nothing is simulated or placed.
 */
#include "game/player/RopeControl.h"

#include "platform/io/Fields.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/World.h"

#include <cmath>

namespace sawfly {

void RopeControl::Start() {
    lineRenderer = GetComponent<LineRenderer>();
    allRopeSections.clear();
    const Transform* anchor = whatTheRopeIsConnectedTo.Get();
    Vec3 p = anchor ? anchor->position() : transform().position();
    // Sections start at their rest distance: from a height of 10 with a length of 0.5 they lie at
    // 10, 9.5, 9 and so on.
    for (int i = 0; i < ropeSegmentsCount; ++i) {
        allRopeSections.emplace_back(p);
        p.y -= ropeSectionLength;
    }
}

void RopeControl::FixedUpdate() {
    UpdateRopeSimulation(world().time().fixedDeltaTime);
}

void RopeControl::UpdateRopeSimulation(float dt) {
    if (allRopeSections.empty())
        return;
    if (const Transform* anchor = whatTheRopeIsConnectedTo.Get())
        allRopeSections[0].pos = anchor->position();
    const Vec3 gravity(0, -kGravity * dt, 0);
    for (size_t i = 1; i < allRopeSections.size(); ++i) {
        RopeSection& s = allRopeSections[i];
        // Velocity is the distance covered since the last step, so oldPos must be read before it
        // is overwritten. The stretch passes change pos alone, which carries their corrections
        // into the next step's velocity.
        const Vec3 velocity = s.pos - s.oldPos;
        s.oldPos = s.pos;
        s.pos += velocity + gravity;
    }
    // Correcting one pair disturbs its neighbour, so repeated passes let the whole chain settle.
    for (int pass = 0; pass < kConstraintPasses; ++pass)
        ImplementMaximumStretch();
}

void RopeControl::ImplementMaximumStretch() {
    const float rest = ropeSectionLength;
    for (size_t i = 0; i + 1 < allRopeSections.size(); ++i) {
        RopeSection& top = allRopeSections[i];
        RopeSection& bottom = allRopeSections[i + 1];
        const Vec3 d = top.pos - bottom.pos;
        const float dist = glm::length(d);
        if (dist == rest)
            continue;
        Vec3 dir(0);
        if (dist > 0)
            dir = dist > rest ? d / dist : -d / dist;
        const Vec3 change = dir * std::abs(dist - rest);
        // The first pair moves only its lower point, as the top one is pinned to the anchor. Other
        // pairs share the error: 0.7 apart with a rest length of 0.5, each point moves 0.1 toward
        // the other.
        if (i > 0) {
            bottom.pos += change * 0.5f;
            top.pos -= change * 0.5f;
        } else {
            bottom.pos += change;
        }
    }
}

void RopeControl::DisplayRope() {
    LineRenderer* line = lineRenderer.Get();
    if (!line)
        return;
    line->startWidth = kLineWidth;
    line->endWidth = kLineWidth;
    std::vector<Vec3> points;
    points.reserve(allRopeSections.size());
    for (const RopeSection& s : allRopeSections)
        points.push_back(s.pos);
    line->SetPositions(points);
}

void RopeControl::Update() {
    if (allRopeSections.empty())
        return;
    DisplayRope();
    if (Transform* saw = whatIsHangingFromTheRope.Get()) {
        saw->SetPosition(allRopeSections.back().pos);
        if (const Transform* look = whatToLookAt.Get())
            saw->LookAt(look->position());
    }
}

void RopeControl::VisitFields(FieldVisitor& v) {
    Field(v, "whatTheRopeIsConnectedTo", whatTheRopeIsConnectedTo);
    Field(v, "whatIsHangingFromTheRope", whatIsHangingFromTheRope);
    Field(v, "whatToLookAt", whatToLookAt);
    Field(v, "ropeSectionLength", ropeSectionLength);
    Field(v, "ropeSegmentsCount", ropeSegmentsCount);
}

} // namespace sawfly
