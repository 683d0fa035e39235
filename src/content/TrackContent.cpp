/*
 * Builds the meshes and materials of the track pieces and registers them in Assets under fixed
 * names. The tile sizes come from TrackSizes, so pieces laid out with the same constants meet edge
 * to edge.
 */
#include "content/TrackContent.h"
#include "content/Content.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/render/Assets.h"

#include <memory>

namespace sawfly {

namespace {

MaterialPtr MakeMaterial(const char* name, Color c, const char* shader = "Standard") {
    auto m = std::make_shared<Material>(name, shader);
    m->SetColor(c);
    return m;
}

// Takes the mesh by value and moves it into shared ownership, so a freshly built mesh is not
// copied.
MeshPtr Named(Mesh mesh, const char* name) {
    auto m = std::make_shared<Mesh>(std::move(mesh));
    m->name = name;
    return m;
}

} // namespace

void RegisterTrackContent() {
    using S = TrackSizes;
    Assets::Register("TileGround",
                     Named(MakeBox({S::kTileWidth, S::kTileThickness, S::kTileLength}), "TileGround"));
    Assets::Register("TileRail", Named(MakeBox({0.3f, S::kWallHeight, S::kTileLength}), "TileRail"));
    // Twice the length of a normal tile, 24 units, so it fills two tile places.
    Assets::Register("FinishGround",
                     Named(MakeBox({S::kTileWidth, S::kTileThickness, S::kTileLength * 2}), "FinishGround"));
    Assets::Register("Marker", Named(MakeSphere(0.15f, 8, 6), "Marker"));
    Assets::Register("Cube", Named(MakeBox({1, 1, 1}), "Cube"));
    Assets::Register("Field", Named(MakePlane(240, 600, 1), "Field"));

    // The land; the colour theme paints it, as it does the track and rails (the palette).
    Assets::Register("FieldMaterial", MakeMaterial("FieldMaterial", {0.41f, 0.66f, 0.44f}));
    Assets::Register("FinishLine", MakeMaterial("FinishLine", {0.96f, 0.96f, 0.98f}));
    Assets::Register("MarkerMaterial", MakeMaterial("MarkerMaterial", {1.f, 0.6f, 0.2f}));

    // Walls between the camera and the drone fade out around the cut-out.
    auto wall = std::make_shared<Material>("Wall", "Cutout");
    wall->SetColor({0.85f, 0.55f, 0.45f});
    wall->SetVector("_CutoutPos", {0, 0, 0, 0});
    wall->SetFloat("_CutoutSize", 0);
    wall->SetFloat("_FalloffSize", 0.15f);
    // "Wall" and "FieldMaterial" are the names SetUpColorManager gives to the colour manager, so
    // renaming either here means changing ThemeNames too.
    Assets::Register("Wall", wall);
}

} // namespace sawfly
