/*
 * Gives each tween test its own world with a tween manager among its systems, so tweens advance
 * only as Frames steps that world. Tests place objects with Make and compare positions within a
 * tolerance.
 */
#pragma once
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

namespace sawfly::testing {

// A world with its tween manager; frames of exactly 1/60 s.
struct TweenTest : ::testing::Test {
    World world;
    // Must stay below world, which its initialiser uses.
    TweenManager& tweens = world.systems().Create<TweenManager>(world);

    Transform& Make(const char* name = "obj", Vec3 localPosition = Vec3(0)) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetLocalPosition(localPosition);
        return go->transform();
    }
    void Frames(int n) { world.StepFrames(n); }
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace sawfly::testing
