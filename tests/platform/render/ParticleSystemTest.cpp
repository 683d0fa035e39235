/*
 * Steps particle systems through a World in frames of 1/60 s and counts the live particles. Make()
 * returns a system that stays quiet until it is played and then emits one burst of 12, and the
 * tests change its settings to suit. They cover emission and expiry, looping, the two ways of
 * stopping, how play and stop pass down to child systems, and the start and motion of a single
 * particle.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace sawfly;

namespace {

struct Particles : ::testing::Test {
    World world;
    ParticleSystem* Make(const std::string& name, Transform* parent = nullptr) {
        auto* ps = world.CreateGameObject(name, parent)->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 1;
        // With no steady emission, the counts come from the bursts alone unless a test sets a
        // rate.
        ps->rateOverTime = 0;
        ps->startLifetime = 0.5f;
        ps->bursts = {{0, 12}};
        return ps;
    }
};

TEST_F(Particles, BurstEmitsItsCountAndParticlesExpireAfterTheirLifetime) {
    ParticleSystem* ps = Make("fx");
    world.StepFrames(3);
    EXPECT_FALSE(ps->isPlaying()); // playOnAwake off
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    world.Step(1.f / 60);
    EXPECT_EQ(ps->particleCount(), 12);
    world.StepFrames(23); // 0.4 s in
    EXPECT_EQ(ps->particleCount(), 12);
    world.StepFrames(12); // 0.6 s in
    EXPECT_EQ(ps->particleCount(), 0);
    // Not looping: still playing until its duration is over, then it stops by itself.
    EXPECT_TRUE(ps->isPlaying());
    // 66 frames in all are 1.1 s, past the duration of 1 s.
    world.StepFrames(30);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, LoopingBurstsFireOncePerCycleAndRateAddsUp) {
    ParticleSystem* ps = Make("fx");
    ps->looping = true;
    ps->duration = 0.5f;
    // Longer than the test runs, so no particle expires and the count equals everything emitted.
    ps->startLifetime = 10;
    ps->bursts = {{0, 5}, {0.25f, 2}};
    ps->rateOverTime = 20;
    ps->Play();
    // One frame short of 1 s, where a third cycle would add its burst of 5. The rate gives 20 x
    // 59/60, about 19.7, hence the tolerance of 1.
    world.StepFrames(59); // two cycles: 2 x (5 + 2) from bursts, 20/s for 59/60 s
    EXPECT_NEAR(ps->particleCount(), 2 * 7 + 19, 1);
    ps->Stop(); // stops emitting; live particles stay
    EXPECT_FALSE(ps->isPlaying());
    int n = ps->particleCount();
    world.StepFrames(10);
    EXPECT_EQ(ps->particleCount(), n);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, ChildSystemsPlayAndStopWithTheirParent) {
    ParticleSystem* parent = Make("emitter");
    ParticleSystem* child = Make("companion", &parent->transform());
    ParticleSystem* grandchild = Make("sparks", &child->transform());
    child->startColor = Color(1, 0, 0, 1);
    parent->looping = child->looping = true;

    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    world.Step(1.f / 60);
    EXPECT_EQ(child->particleCount(), 12);
    EXPECT_EQ(child->particles()[0].color, Color(1, 0, 0, 1));

    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
    EXPECT_TRUE(parent->IsAlive()); // particles still flying
    // Passing false starts this system alone, leaving its own child stopped.
    child->Play(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(grandchild->isPlaying());
}

TEST_F(Particles, NewParticlesScaleWithTheTransformAndFallUnderGravity) {
    ParticleSystem* ps = Make("fx");
    ps->shape.enabled = false; // straight along +Z
    ps->startSpeed = 2;
    ps->startSize = 1;
    ps->gravityModifier = 1;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->transform().SetPosition({10, 0, 0});
    ps->transform().SetLocalScale(Vec3(0.5f));
    // Emits directly, without the system being played.
    ps->Emit(1);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    // The scale of 0.5 halves both the start size of 1 and the start speed of 2.
    EXPECT_FLOAT_EQ(p.size, 0.5f);
    EXPECT_FLOAT_EQ(p.velocity.z, 1.f);
    EXPECT_EQ(p.position, Vec3(10, 0, 0));
    ps->Advance(0.1f);
    // The particle is fetched again after the step; 9.81 x 0.1 s gives the fall speed, and z moves
    // 1 x 0.1.
    EXPECT_NEAR(ps->particles()[0].velocity.y, -0.981f, 1e-4f);
    EXPECT_NEAR(ps->particles()[0].position.z, 0.1f, 1e-5f);
}

} // namespace
