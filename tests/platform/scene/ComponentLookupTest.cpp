/*
 * Checks that component lookups by class, base class or interface give the same answers as a cast.
 * One object holds an unrelated component and a derived lamp, the other a plain lamp, so the same
 * questions meet matches and misses.
 */
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace sawfly;

namespace {

struct IGlows {
    virtual ~IGlows() = default;
    virtual int Glow() const = 0;
};

class Plain : public Component {
    SAWFLY_COMPONENT(Plain)
};

// With two bases, the IGlows part lies at another address than the Component part. A lookup by
// interface must therefore adjust the pointer and not just reinterpret it.
class Lamp : public Component, public IGlows {
    SAWFLY_COMPONENT(Lamp)
  public:
    int Glow() const override { return 1; }
};

class BrightLamp : public Lamp {
    SAWFLY_COMPONENT(BrightLamp)
  public:
    int Glow() const override { return 2; }
};

} // namespace

// Lookups remember per class whether it converts; the answers must stay those of a cast,
// for base classes, interfaces beside the base and classes met in either order.
TEST(ComponentLookup, FindsBasesAndInterfacesWhateverWasAskedBefore) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    Plain* plain = a->AddComponent<Plain>();
    BrightLamp* bright = a->AddComponent<BrightLamp>();
    GameObject* b = world.CreateGameObject("b");
    Lamp* lamp = b->AddComponent<Lamp>();

    // The second round repeats the questions after the first has filled in what is remembered, so
    // both ways of answering are checked.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a->GetComponent<Plain>(), plain);
        EXPECT_EQ(a->GetComponent<Lamp>(), bright);
        ASSERT_NE(a->GetComponent<IGlows>(), nullptr);
        EXPECT_EQ(a->GetComponent<IGlows>()->Glow(), 2);
        EXPECT_EQ(a->GetComponent<IGlows>(), static_cast<IGlows*>(bright));
        // Conversion goes toward the base only: a Lamp is no BrightLamp, though a BrightLamp is
        // found as a Lamp.
        EXPECT_EQ(b->GetComponent<BrightLamp>(), nullptr);
        EXPECT_EQ(b->GetComponent<Plain>(), nullptr);
        EXPECT_EQ(b->GetComponent<IGlows>(), static_cast<IGlows*>(lamp));
        EXPECT_EQ(world.FindObjectsOfType<IGlows>().size(), 2u);
        EXPECT_EQ(world.FindObjectsOfType<Lamp>().size(), 2u);
        EXPECT_EQ(world.FindObjectsOfType<BrightLamp>().size(), 1u);
        EXPECT_EQ(world.FindObjectOfType<Plain>(), plain);
    }
}
