/*
 * Checks how object trees are copied, from live objects and from JSON templates. A copy is a new
 * tree: references that point inside the source tree lead to the matching parts of the copy, and
 * references that point outside it are kept. The test components report their Awake and Enable
 * calls to HookLog, which is cleared after the setup steps so that the calls caused by copying can
 * be compared as text. Faulty templates are refused with a message that names the file and the
 * reason, and leave no objects behind.
 */
#include "support/IoTestComponents.h"

#include "platform/loading/Instantiate.h"
#include "platform/loading/SceneWriter.h"
#include "platform/loading/Templates.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sawfly {
namespace {

using namespace iotest;

class CopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterIoTestComponents();
        // The log is shared between tests, so calls left from an earlier one would show up in this
        // one.
        HookLog().clear();
    }
    World w;
};

TEST_F(CopyTest, CopyOfALiveTreeRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* manager = w.CreateGameObject("Manager");
    GameObject* enemy = w.CreateGameObject("Enemy");
    enemy->transform().SetLocalPosition({3, 0, 1});
    GameObject* crystal = w.CreateGameObject("Crystal", &enemy->transform());
    auto* health = crystal->AddComponent<IoHealth>();
    health->Lifes = 9;
    auto* mover = enemy->AddComponent<IoMover>();
    mover->Speed = 4.25f;
    // Target leads out of the tree being copied, while Health and Anchor lead to the child inside
    // it: the two cases that the copy has to tell apart.
    mover->Target = manager;
    mover->Health = health;
    mover->Anchor = &crystal->transform();
    mover->Infos = {{0.5f, {7}}};
    mover->SetEnabled(false);

    GameObject* spawn = w.CreateGameObject("Spawn");
    spawn->transform().SetLocalPosition({0, 10, 0});
    // Drops what building the originals logged, so that only the copy's calls are compared below.
    HookLog().clear();
    GameObject* copy = Instantiate(*enemy, &spawn->transform());
    ASSERT_NE(copy, nullptr);
    // Hooks of the copy ran before the call returned (the disabled mover only wakes).
    EXPECT_EQ(Joined(HookLog()),
              "Awake:Enemy(Clone)(target=Manager,speed=4.250000) Awake:Crystal Enable:Crystal");

    EXPECT_EQ(copy->name, "Enemy(Clone)");
    EXPECT_EQ(copy->transform().parent(), &spawn->transform());
    // The local position is carried over and not the world one: under Spawn, which is at height
    // 10, the copy stands at (3, 10, 1).
    EXPECT_EQ(copy->transform().localPosition(), Vec3(3, 0, 1));
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject& copiedCrystal = copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copiedCrystal.name, "Crystal");
    auto* m = copy->GetComponent<IoMover>();
    EXPECT_FALSE(m->enabled());
    EXPECT_EQ(m->Speed, 4.25f);
    EXPECT_EQ(m->Target.Get(), manager);
    EXPECT_EQ(m->Health.Get(), copiedCrystal.GetComponent<IoHealth>());
    EXPECT_EQ(m->Anchor.Get(), &copiedCrystal.transform());
    EXPECT_EQ(m->Infos, mover->Infos);
    EXPECT_EQ(copiedCrystal.GetComponent<IoHealth>()->Lifes, 9);
    // The original is untouched.
    EXPECT_EQ(mover->Health.Get(), health);
}

TEST_F(CopyTest, CopyKeepsTheActiveStateAndPlacement) {
    GameObject* tmpl = w.CreateGameObject("Tile");
    tmpl->AddComponent<IoMarker>();
    tmpl->transform().SetLocalPosition({1, 2, 3});
    tmpl->SetActive(false);
    HookLog().clear();

    GameObject* atRoot = Instantiate(*tmpl);
    EXPECT_FALSE(atRoot->activeSelf());
    EXPECT_EQ(atRoot->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(atRoot->scene(), w.GetActiveScene());

    GameObject* placed = Instantiate(*tmpl, Vec3(0, 0, 12), Quat(1, 0, 0, 0));
    EXPECT_EQ(placed->transform().position(), Vec3(0, 0, 12));
    EXPECT_TRUE(HookLog().empty()); // inactive copies wait for activation
    // Only `placed` is activated; `atRoot` stays inactive and adds nothing to the log.
    placed->SetActive(true);
    EXPECT_EQ(Joined(HookLog()), "Awake:Tile(Clone) Enable:Tile(Clone)");
}

TEST_F(CopyTest, ComponentCopyReturnsTheMatchingComponentOfTheCopy) {
    GameObject* go = w.CreateGameObject("Two");
    go->AddComponent<IoHealth>()->Lifes = 1;
    auto* second = go->AddComponent<IoHealth>();
    second->Lifes = 2;
    // Copying a component copies its whole object and returns the counterpart of the one passed
    // in. The object has two IoHealth components, so Lifes of 2 shows that the second was matched
    // and not simply the first of its type.
    IoHealth* copy = Instantiate(*second);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, second);
    EXPECT_EQ(copy->Lifes, 2);
    EXPECT_EQ(copy->gameObject().name, "Two(Clone)");
}

// Enemy's Target names object 2, its own child, which comes later in the list, so the reference
// can only be resolved once both objects exist.
constexpr const char* kEnemyTemplate = R"({"objects": [
  {"id": 1, "name": "Enemy", "transform": {"position": [0, 1, 0]}, "components": [
      {"type": "IoMover", "fields": {"Speed": 6, "Target": {"object": 2}}}]},
  {"id": 2, "name": "Eye", "parent": 1, "components": [{"type": "IoMarker"}]}]})";

TEST_F(CopyTest, TemplatesLoadOnceByNameAndEachCopyGetsItsOwnInnerReferences) {
    TempFolder dir;
    dir.Write("Enemy.json", kEnemyTemplate);
    Templates templates(dir.path());
    std::string error;
    auto tmpl = templates.Get("Enemy", &error);
    ASSERT_TRUE(tmpl) << error;
    // With the file deleted, a second read would fail, so the next Get has to answer from memory.
    std::filesystem::remove(dir.path() + "/Enemy.json");
    EXPECT_EQ(templates.Get("Enemy"), tmpl); // cached

    GameObject* parent = w.CreateGameObject("Segment");
    parent->transform().SetLocalPosition({0, 0, 5});
    GameObject* a = templates.Instantiate("Enemy", &parent->transform());
    GameObject* b = templates.Instantiate("Enemy", nullptr, Vec3(4, 0, 0), math::FromEuler({0, 90, 0}));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "Enemy(Clone)");
    EXPECT_EQ(a->transform().position(), Vec3(0, 1, 5)); // local pose kept under the parent
    // A position given in the call replaces the template's own (0, 1, 0) instead of being added to
    // it.
    EXPECT_EQ(b->transform().position(), Vec3(4, 0, 0));
    EXPECT_NEAR(b->transform().eulerAngles().y, 90, 1e-3);
    // Each copy's Target is its own Eye; a reference shared between copies would fail one of these
    // two checks.
    EXPECT_EQ(a->GetComponent<IoMover>()->Target.Get(), &a->transform().GetChild(0)->gameObject());
    EXPECT_EQ(b->GetComponent<IoMover>()->Target.Get(), &b->transform().GetChild(0)->gameObject());
    EXPECT_EQ(a->GetComponent<IoMover>()->Speed, 6);
}

TEST_F(CopyTest, TemplateFaultsAreReported) {
    TempFolder dir;
    // Neither object names a parent, so both are roots.
    dir.Write("Two.json", R"({"objects": [{"id": 1}, {"id": 2}]})");
    dir.Write("Bad.json",
              R"({"objects": [{"id": 1, "components": [{"type": "IoMover", "fields": {"Speed": []}}]}]})");
    Templates templates(dir.path());
    std::string error;
    EXPECT_FALSE(templates.Get("Two", &error));
    // Messages give the file, then the path of the fault inside the JSON, then the reason.
    EXPECT_EQ(error, dir.path() + "/Two.json: /objects: a template has one root object, this has 2");
    EXPECT_FALSE(templates.Get("Bad", &error));
    EXPECT_EQ(error, dir.path() + "/Bad.json: /objects/0/components/0/fields/Speed: expected a number");
    EXPECT_FALSE(templates.Get("Missing", &error));
    EXPECT_EQ(error, dir.path() + "/Missing.json: cannot read the file: No such file or directory");
    // The third name goes one folder down and two up, so it leaves as well. The message is about
    // the name, not about a file that could not be read.
    for (const char* name : {"../../../../etc/passwd", "/etc/passwd", "sub/../../Two"}) {
        EXPECT_FALSE(templates.Get(name, &error)) << name;
        EXPECT_EQ(error, dir.path() + "/" + name + ".json: the template name \"" + name +
                             "\" leaves the template folder");
    }

    LogCapture log;
    // Counted before the failing call: Instantiate returns null and logs the reason, and a
    // half-built tree left in the world would raise the count.
    size_t before = CountObjects(w);
    EXPECT_EQ(templates.Instantiate("Bad"), nullptr);
    EXPECT_TRUE(log.Contains("Bad.json: /objects/0/components/0/fields/Speed: expected a number"));
    EXPECT_EQ(CountObjects(w), before);
}

TEST_F(CopyTest, SavedTemplateOfACopyMatchesTheOriginal) {
    GameObject* go = w.CreateGameObject("Pickup");
    go->AddComponent<IoMover>()->Label = "yum";
    GameObject* copy = Instantiate(*go);
    // The copy is named "Pickup(Clone)", which would make the two texts differ.
    copy->name = "Pickup";
    EXPECT_EQ(SceneWriter::Write({copy}), SceneWriter::Write({go}));
}

} // namespace
} // namespace sawfly
