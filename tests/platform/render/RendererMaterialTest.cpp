/*
 * Checks how a renderer swaps a shared material for a private copy, and how references by name
 * resolve through the asset registry. The fixture registers one red material and gives that same
 * pointer to the renderers it builds. The tests then ask for a copy, change one side and read the
 * other, or save the renderer's fields to see which asset name is written.
 */
#include "RenderTestSupport.h"
#include "platform/render/Assets.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace sawfly;

namespace {

struct RendererMaterial : ::testing::Test {
    World world;
    MaterialPtr red = std::make_shared<Material>("Red");
    RendererMaterial() {
        red->SetColor(Color(1, 0, 0, 1));
        red->SetFloat("_CutoutSize", 0.1f);
        Assets::Register("Red", red);
    }
    // "Blue" and "Sky" are registered in one test body only, so after the other test Remove is
    // also called for names that were never added.
    ~RendererMaterial() override {
        for (const char* n : {"Red", "Blue", "Sky"})
            Assets::Remove<Material>(n);
    }
    // The renderers built here share the one red pointer, so a change to red shows in those that
    // have not taken a copy.
    MeshRenderer* Make(const std::string& name) {
        GameObject* go = world.CreateGameObject(name);
        go->AddComponent<MeshFilter>()->SetSharedMesh(test::UnitCube());
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(red);
        return r;
    }
};

TEST_F(RendererMaterial, OwnMaterialIsAPrivateCopyThatLeavesTheSharedOneAlone) {
    MeshRenderer* a = Make("a");
    MeshRenderer* b = Make("b");
    MaterialPtr own = a->material();
    ASSERT_NE(own, red);
    EXPECT_EQ(a->material(), own); // made once
    // Asking for the copy also replaces what the renderer holds, so sharedMaterial() stops
    // returning red from here on.
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(own->color(), Color(1, 0, 0, 1)); // starts as a copy
    EXPECT_FLOAT_EQ(own->GetFloat("_CutoutSize"), 0.1f);

    own->SetColor(Color(0, 1, 0, 1));
    EXPECT_EQ(red->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(b->sharedMaterial(), red);
    EXPECT_EQ(b->sharedMaterial()->color(), Color(1, 0, 0, 1));

    // Changing the shared one reaches b, not a's copy.
    red->SetColor(Color(0, 0, 1, 1));
    EXPECT_EQ(own->color(), Color(0, 1, 0, 1));

    // A new material assigned afterwards is copied again on the next call.
    a->SetMaterial(red);
    // SetMaterial put red itself back, so the renderer must make a fresh copy instead of handing
    // out the first one again.
    MaterialPtr second = a->material();
    EXPECT_NE(second, red);
    EXPECT_NE(second, own);
}

TEST_F(RendererMaterial, StoredNamesResolveLazilyAndSurviveAnOwnCopy) {
    AssetRef<Material> ref;
    ref.SetName("Blue");
    EXPECT_EQ(ref.Get(), nullptr); // not registered yet
    auto blue = std::make_shared<Material>("Blue");
    Assets::Register("Blue", blue);
    // The earlier null result did not stick: the same reference finds the material once its name
    // is registered.
    EXPECT_EQ(ref.Get(), blue);
    EXPECT_EQ(Assets::FindMaterial("missing"), nullptr);
    EXPECT_TRUE(Assets::Has("Material", "Blue"));
    // Names are kept per kind of asset, so a material does not answer for a mesh of the same name.
    EXPECT_FALSE(Assets::Has("Mesh", "Blue"));

    // Registered under another name: stored under that one.
    auto sky = std::make_shared<Material>("sky material");
    Assets::Register("Sky", sky);
    AssetRef<Material> skyRef(sky);
    EXPECT_EQ(skyRef.StoredName(), "Sky");

    MeshRenderer* r = Make("r");
    MaterialPtr own = r->material();
    EXPECT_EQ(own->name, "Red (Instance)");
    // A saved scene still names the shared asset.
    struct Names : FieldVisitor {
        std::vector<std::string> assets;
        // Answers that this visitor collects values for saving and does not load them.
        bool Reading() const override { return false; }
        void Value(std::string_view, bool&) override {}
        void Value(std::string_view, std::int64_t&) override {}
        void Value(std::string_view, double&) override {}
        void Value(std::string_view, std::string&) override {}
        void Floats(std::string_view, float*, int) override {}
        void Reference(std::string_view, Handle&, const RefKind&) override {}
        void Asset(std::string_view, std::string& n, const AssetKind&) override { assets.push_back(n); }
        void BeginRecord(std::string_view) override {}
        void EndRecord() override {}
        void BeginList(std::string_view, size_t&) override {}
        void EndList() override {}
    } names;
    r->VisitFields(names);
    // The copy is called "Red (Instance)", a name not registered here, so saving that one would
    // leave nothing to resolve on loading.
    EXPECT_EQ(names.assets, std::vector<std::string>{"Red"});
}

} // namespace
