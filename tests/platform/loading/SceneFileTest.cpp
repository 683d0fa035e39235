/*
 * Saves object trees with SceneWriter, reads the text back with SceneLoader and compares bytes,
 * fields, references and hook order, then checks the number text both rely on. BuildLevel supplies
 * a tree that uses all field kinds, and the fixture registers the test components and empties the
 * hook log they write to. The layout and default tests pin the file format from both sides: what
 * the writer puts out, and what the loader fills in when a key is absent. The number tests need no
 * world and go straight to FormatNumber and ParseJson.
 */
#include "support/IoTestComponents.h"

#include "platform/io/JsonText.h"
#include "platform/loading/SceneLoader.h"
#include "platform/loading/SceneWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <random>

namespace sawfly {
namespace {

using namespace iotest;

// The hook log is shared by all tests in the program, so it is emptied before each one; without
// that, the exact log comparisons would see hooks from earlier tests. Registration comes first
// because the loader finds components by their type name.
class SceneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterIoTestComponents();
        HookLog().clear();
    }
};

// Root "Level" with a mover that uses every field kind; children A (health, marker, an
// inactive grandchild) and B (a mover pointing back at the root).
GameObject* BuildLevel(World& w) {
    // The tree is made first and the root's mover last, since its references need B, A's transform
    // and A's health to exist already.
    GameObject* root = w.CreateGameObject("Level");
    root->tag = "Respawn";
    root->layer = 3;
    root->transform().SetLocalPosition({1, 2.5f, 0});
    root->transform().SetLocalRotation(math::FromEuler({0, 90, 0}));
    GameObject* a = w.CreateGameObject("A", &root->transform());
    a->transform().SetLocalScale({2, 2, 0.5f});
    auto* health = a->AddComponent<IoHealth>();
    health->Lifes = 5;
    // Disabled here because enabled is the default; a save that dropped the flag would otherwise
    // go unnoticed. The inactive A1 below serves the same end for objects.
    health->SetEnabled(false);
    a->AddComponent<IoMarker>();
    GameObject* a1 = w.CreateGameObject("A1", &a->transform());
    a1->AddComponent<IoMarker>();
    a1->SetActive(false);
    GameObject* b = w.CreateGameObject("B", &root->transform());
    // Together with the root's own Target this makes a cycle, root to B and B to root, so
    // references cannot be resolved by simply making the referred object first.
    b->AddComponent<IoMover>()->Target = root;

    auto* m = root->AddComponent<IoMover>();
    m->Speed = 0.1f;
    m->Count = -7;
    m->Flag = true;
    // Holds quotes, which JSON must escape, and a two-byte UTF-8 character, which must come back
    // as the same bytes.
    m->Label = "a \"quoted\" label \xc3\xbc";
    // A third has no exact binary form and needs the full precision of a double, so passing
    // through float on the way would show.
    m->Precise = 1.0 / 3.0;
    m->Mode = IoMode::Fly;
    m->Offset = {1e-7f, -3.25f, 123456.78f};
    m->Turn = math::FromEuler({10, 20, 30});
    m->Tint = {0.2f, 0.4f, 0.6f, 0.8f};
    m->Tint32 = {255, 0, 128, 64};
    m->Target = b;
    m->Anchor = &a->transform();
    m->Health = health;
    // The interface is a base of its own, so the pointer stored here may differ in address from
    // the component's pointer; the cast gives the right one.
    m->Killable = static_cast<IoKillable*>(health);
    // The null sits in the middle so that a loader which skipped empty entries would shift B from
    // index 2 to index 1.
    m->Levels = {a, nullptr, b};
    m->Info = {2.75f, {3}};
    // The first record has an empty list and the second has three entries, so that lengths are
    // seen to be kept for each record.
    m->Infos = {{0.5f, {}}, {1.25f, {1, 2, 3}}};
    m->Range = {0.1f, 0.2f};
    m->Mesh = "DroneBody";
    return root;
}

// Equal bytes alone would not prove the load right, since a field lost by both writer and loader
// would match too. The test therefore also compares the loaded fields with the original ones.
TEST_F(SceneFileTest, SaveLoadSaveGivesTheSameBytesFieldsAndReferences) {
    World w1;
    GameObject* original = BuildLevel(w1);
    std::vector<std::string> warnings;
    // Everything BuildLevel refers to lies under the root, so no reference is dropped and no
    // warning is due.
    std::string first = SceneWriter::Write({original}, &warnings);
    EXPECT_TRUE(warnings.empty());

    World w2;
    LoadResult loaded = SceneLoader::LoadText(w2, first, "level.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    ASSERT_EQ(loaded.roots.size(), 1u);
    // Saving the loaded copy must give the first text again: ids, key order and number text may
    // depend only on the objects.
    EXPECT_EQ(SceneWriter::Write(loaded.roots), first);

    GameObject* root = loaded.roots[0];
    EXPECT_EQ(root->name, "Level");
    EXPECT_EQ(root->tag, "Respawn");
    EXPECT_EQ(root->layer, 3);
    EXPECT_EQ(root->transform().localPosition(), Vec3(1, 2.5f, 0));
    // Compared with the original's stored value and not with fresh Euler angles, because the
    // quaternion must survive exactly, to the last bit of each part.
    EXPECT_EQ(root->transform().localRotation(), original->transform().localRotation());
    ASSERT_EQ(root->transform().childCount(), 2);
    GameObject& a = root->transform().GetChild(0)->gameObject();
    GameObject& b = root->transform().GetChild(1)->gameObject();
    ASSERT_EQ(a.name, "A");
    ASSERT_EQ(b.name, "B");
    EXPECT_EQ(a.transform().localScale(), Vec3(2, 2, 0.5f));
    GameObject& a1 = a.transform().GetChild(0)->gameObject();
    EXPECT_FALSE(a1.activeSelf());
    EXPECT_FALSE(a.GetComponent<IoHealth>()->enabled());

    const IoMover& src = *original->GetComponent<IoMover>();
    const IoMover& m = *root->GetComponent<IoMover>();
    EXPECT_EQ(m.Speed, src.Speed);
    EXPECT_EQ(m.Count, -7);
    EXPECT_TRUE(m.Flag);
    EXPECT_EQ(m.Label, src.Label);
    EXPECT_EQ(m.Precise, src.Precise);
    EXPECT_EQ(m.Mode, IoMode::Fly);
    EXPECT_EQ(m.Offset, src.Offset);
    EXPECT_EQ(m.Turn, src.Turn);
    EXPECT_EQ(m.Tint, src.Tint);
    EXPECT_EQ(m.Tint32, src.Tint32);
    EXPECT_EQ(m.Info, src.Info);
    EXPECT_EQ(m.Infos, src.Infos);
    EXPECT_EQ(m.Range, src.Range);
    EXPECT_EQ(m.Mesh, "DroneBody");
    // References point into the loaded copy.
    EXPECT_EQ(m.Target.Get(), &b);
    EXPECT_EQ(m.Anchor.Get(), &a.transform());
    EXPECT_EQ(m.Health.Get(), a.GetComponent<IoHealth>());
    // Both sides go through the interface cast, so this compares the interface part of the loaded
    // health and not merely some pointer into it.
    EXPECT_EQ(m.Killable.Get(), static_cast<IoKillable*>(a.GetComponent<IoHealth>()));
    ASSERT_EQ(m.Levels.size(), 3u);
    EXPECT_EQ(m.Levels[0].Get(), &a);
    EXPECT_FALSE(m.Levels[1]);
    EXPECT_EQ(m.Levels[2].Get(), &b);
    EXPECT_EQ(b.GetComponent<IoMover>()->Target.Get(), root);
}

// Ids in the file must come from the position in the saved tree. The two worlds make their other
// objects at different times, after the level in one and before it in the other, so any counter or
// address from the world that leaked into the file would change the bytes.
TEST_F(SceneFileTest, SameObjectsGiveTheSameBytesInAnyWorld) {
    World w1;
    GameObject* x = BuildLevel(w1);
    w1.CreateGameObject("Unrelated");
    World w2;
    w2.CreateGameObject("Other first");
    GameObject* y = BuildLevel(w2);
    EXPECT_EQ(SceneWriter::Write({x}), SceneWriter::Write({y}));
}

TEST_F(SceneFileTest, FileLayoutIsReadable) {
    World w;
    GameObject* box = w.CreateGameObject("Box");
    box->transform().SetLocalPosition({1, 2.5f, 0});
    box->AddComponent<IoHealth>();
    GameObject* lid = w.CreateGameObject("Lid", &box->transform());
    lid->AddComponent<IoMover>()->Anchor = &box->transform();
    std::string text = SceneWriter::Write({box});
    // The expected text stops inside the second object, so it fixes the whole of Box and the start
    // of Lid; the rest is checked by searching for single pieces. Ids count from 1, which leaves 0
    // free to mean no parent.
    const char* head = R"({
  "objects": [
    {
      "id": 1,
      "name": "Box",
      "tag": "Untagged",
      "layer": 0,
      "active": true,
      "parent": 0,
      "transform": {"position": [1, 2.5, 0], "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]},
      "components": [
        {"type": "IoHealth", "enabled": true, "fields": {"Lifes": 3}}
      ]
    },
    {
      "id": 2,
      "name": "Lid",
)";
    EXPECT_EQ(text.substr(0, std::string(head).size()), head);
    EXPECT_NE(text.find(R"("parent": 1,)"), std::string::npos);
    // A reference to a component names the object's id and the component type. Box is object 1, so
    // Lid's Anchor points at that object's Transform.
    EXPECT_NE(text.find(R"("Anchor": {"object": 1, "component": "Transform"})"), std::string::npos);
    EXPECT_NE(text.find(R"("Target": null)"), std::string::npos);
    EXPECT_NE(text.find(R"("Mesh": null)"), std::string::npos);
    EXPECT_NE(text.find(R"("Speed": 2,)"), std::string::npos);
    EXPECT_NE(text.find(R"("Tint32": [10, 20, 30, 255])"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(SceneFileTest, ReferenceOutsideTheSavedObjectsIsSavedAsNullWithAWarning) {
    World w;
    GameObject* manager = w.CreateGameObject("Manager");
    GameObject* level = w.CreateGameObject("Level");
    // Manager is not among the roots handed to the writer, so it has no id in the file that a
    // reference could name.
    level->AddComponent<IoMover>()->Target = manager;
    std::vector<std::string> warnings;
    std::string text = SceneWriter::Write({level}, &warnings);
    EXPECT_NE(text.find(R"("Target": null)"), std::string::npos);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning uses the same kind of path as load errors: Level is the only object, hence
    // /objects/0, and its mover the only component, hence /components/0.
    EXPECT_EQ(warnings[0],
              "/objects/0/components/0/fields/Target: refers to \"Manager\" outside the saved objects; "
              "saved as null");
}

TEST_F(SceneFileTest, FieldsMissingFromTheFileKeepTheirDefaults) {
    World w;
    // The file gives only an id, one component, Speed and half of the Info record. The id 4 also
    // shows that ids need not start at 1 or be dense.
    LoadResult r = SceneLoader::LoadText(w, R"({"objects": [
        {"id": 4, "components": [{"type": "IoMover", "fields": {"Speed": 9, "Info": {"Time": 4}}}]}]})",
                                         "old.json");
    ASSERT_TRUE(r.ok()) << r.error;
    GameObject* go = r.roots.at(0);
    EXPECT_EQ(go->name, "");
    EXPECT_EQ(go->tag, "Untagged");
    EXPECT_TRUE(go->activeSelf());
    const IoMover& m = *go->GetComponent<IoMover>();
    EXPECT_TRUE(m.enabled());
    EXPECT_EQ(m.Speed, 9);
    EXPECT_EQ(m.Info.Time, 4);
    // Info was given with Time alone, so Stars must keep the values the component was constructed
    // with; a record is filled in place, not replaced by an empty one.
    EXPECT_EQ(m.Info.Stars, (std::vector<int>{1, 2}));
    EXPECT_EQ(m.Count, 5);
    EXPECT_EQ(m.Label, "mover");
    EXPECT_EQ(m.Tint32, Color32(10, 20, 30, 255));
    EXPECT_EQ(m.Range, (std::array<float, 2>{0.5f, 1.5f}));
}

TEST_F(SceneFileTest, ObjectsMayComeBeforeTheirParentsAndLoadInHierarchyOrder) {
    World w;
    // Siblings keep the order of the file: id 3 comes before id 5 and so becomes child 0, whatever
    // the ids are. The grandchild names parent 5, which only appears two entries later.
    LoadResult r = SceneLoader::LoadText(w, R"({"objects": [
        {"id": 3, "name": "second child", "parent": 1},
        {"id": 2, "name": "grandchild", "parent": 5},
        {"id": 1, "name": "root"},
        {"id": 5, "name": "first child", "parent": 1}]})",
                                         "order.json");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.roots.size(), 1u);
    Transform& root = r.roots[0]->transform();
    ASSERT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.GetChild(0)->gameObject().name, "second child");
    EXPECT_EQ(root.GetChild(1)->gameObject().name, "first child");
    EXPECT_EQ(root.GetChild(1)->GetChild(0)->gameObject().name, "grandchild");
}

TEST_F(SceneFileTest, CreationHooksRunAfterAllObjectsAndFieldsExistAndStartBeforeTheFirstUpdate) {
    World w;
    // First refers to Last, which comes later in the file, and Sleeper is inactive, so one load
    // shows both late references and hooks held back.
    const char* text = R"({"objects": [
        {"id": 1, "name": "First", "components": [
            {"type": "IoMover", "fields": {"Speed": 7, "Target": {"object": 3}}}]},
        {"id": 2, "name": "Sleeper", "active": false, "components": [{"type": "IoMarker"}]},
        {"id": 3, "name": "Last", "components": [{"type": "IoHealth"}]}]})";
    LoadResult r = SceneLoader::LoadText(w, text, "hooks.json");
    ASSERT_TRUE(r.ok()) << r.error;
    // Awake on First already prints Last as its target and 7 as its speed, which is only possible
    // if all objects and fields are set before the first hook runs. Each object gets Awake and
    // Enable together before the next one's turn.
    EXPECT_EQ(Joined(HookLog()),
              "Awake:First(target=Last,speed=7.000000) Enable:First Awake:Last Enable:Last");
    HookLog().clear();
    w.Step(1.f / 60);
    EXPECT_EQ(Joined(HookLog()), "Start:First Start:Last Update:First Update:Last");
    HookLog().clear();
    // Sleeper is the second root. Its Awake was put off until it first became active; Start is not
    // in the log yet, since no step has followed.
    r.roots[1]->SetActive(true);
    EXPECT_EQ(Joined(HookLog()), "Awake:Sleeper Enable:Sleeper");
}

TEST_F(SceneFileTest, LoadsIntoTheGivenScene) {
    World w;
    Scene* s = w.CreateScene("extra", 4);
    LoadResult r = SceneLoader::LoadText(
        w, R"({"objects": [{"id": 1, "name": "x"}, {"id": 2, "parent": 1}]})", "x.json", s);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.roots[0]->scene(), s);
    // The child has no scene of its own in the file and must end up in its parent's.
    EXPECT_EQ(r.roots[0]->transform().GetChild(0)->gameObject().scene(), s);
    EXPECT_EQ(s->GetRootGameObjects().size(), 1u);
}

TEST(JsonNumberTest, NumbersAreWrittenShortAndReadBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.1f widened to double is 0.10000000149011612, yet the text is "0.1": a value that is
    // exactly a float gets the shortest text that reads back as that float. The plain doubles 0.1
    // and 1.0 / 3.0 get the shortest text for a double instead. Negative zero loses its sign.
    const Case cases[] = {
        {0.1f, "0.1"},    {1.0, "1"},
        {-3.0, "-3"},     {2.5, "2.5"},
        {1e-7f, "1e-07"}, {123456.78f, "123456.78"},
        {0.1, "0.1"},     {1.0 / 3.0, "0.3333333333333333"},
        {1e20f, "1e+20"}, {-0.0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
    // JSON has no number for these values, so they are written as quoted strings.
    EXPECT_EQ(FormatNumber(std::nan("")), "\"NaN\"");
    EXPECT_EQ(FormatNumber(-INFINITY), "\"-Infinity\"");

    // Every float comes back as itself through text -> double -> float.
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) {
        // Random bits, unlike random values, reach all magnitudes, tiny subnormal numbers
        // included. The fixed seed repeats the same values on each run.
        std::uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f))
            continue;
        std::string text = FormatNumber(f);
        JsonParseResult back = ParseJson(text);
        ASSERT_TRUE(back.ok()) << text;
        // The text is read as a double and narrowed, the path a float field takes, so this also
        // covers the second rounding.
        ASSERT_EQ(static_cast<float>(back.value.get<double>()), f) << text;
    }
}

TEST(JsonNumberTest, TextIsTheSameWhateverTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string it returned.
    std::string saved = previous ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        // A locale that is not installed is skipped; "C" is there on all systems, so at least one
        // pass runs. The German and French ones use a decimal comma, which would break JSON.
        if (!std::setlocale(LC_NUMERIC, name))
            continue;
        EXPECT_EQ(FormatNumber(2.5), "2.5") << name;
        EXPECT_EQ(ParseJson("[2.5]").value[0].get<double>(), 2.5) << name;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
} // namespace sawfly
