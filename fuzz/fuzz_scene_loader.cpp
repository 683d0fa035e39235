// Scene files from arbitrary bytes: parse and check; when valid, make the objects in a
// fresh world, run a frame, save them and check that the saved text loads back to the
// same text; then tear the world down.
#include "platform/io/ComponentRegistry.h"
#include "platform/io/Fields.h"
#include "platform/loading/SceneInstantiator.h"
#include "platform/loading/SceneParser.h"
#include "platform/loading/SceneWriter.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace sawfly {
namespace {

struct FuzzRecord {
    float Time = 0;
    std::vector<int> Counts;
    void VisitFields(FieldVisitor& v) {
        Field(v, "Time", Time);
        Field(v, "Counts", Counts);
    }
};

const AssetKind kFuzzMesh{"Mesh"};

class FuzzTarget : public Component {
    SAWFLY_COMPONENT(FuzzTarget)
  public:
    int Lifes = 3;
    void VisitFields(FieldVisitor& v) override { Field(v, "Lifes", Lifes); }
};

class FuzzMover : public Component {
    SAWFLY_COMPONENT(FuzzMover)
  public:
    float Speed = 1;
    int Count = 0;
    bool Flag = false;
    std::string Label;
    double Precise = 0;
    Vec3 Offset{0};
    Quat Turn{1, 0, 0, 0};
    Color32 Tint{255, 255, 255, 255};
    Ref<GameObject> Object;
    Ref<Transform> Anchor;
    Ref<FuzzTarget> Target;
    std::vector<Ref<GameObject>> Objects;
    FuzzRecord Info;
    std::vector<FuzzRecord> Infos;
    std::array<float, 2> Range{0, 1};
    std::string Mesh;

    void VisitFields(FieldVisitor& v) override {
        Field(v, "Speed", Speed);
        Field(v, "Count", Count);
        Field(v, "Flag", Flag);
        Field(v, "Label", Label);
        Field(v, "Precise", Precise);
        Field(v, "Offset", Offset);
        Field(v, "Turn", Turn);
        Field(v, "Tint", Tint);
        Field(v, "Object", Object);
        Field(v, "Anchor", Anchor);
        Field(v, "Target", Target);
        Field(v, "Objects", Objects);
        Field(v, "Info", Info);
        Field(v, "Infos", Infos);
        Field(v, "Range", Range);
        v.Asset("Mesh", Mesh, kFuzzMesh);
    }
    // Touches what the references hold, so a bad handle shows.
    void Start() override {
        if (GameObject* g = Object.Get())
            Label += g->name.substr(0, 1);
        if (Transform* t = Anchor.Get())
            Offset += t->localPosition() * 0.f;
        if (FuzzTarget* t = Target.Get())
            Count += t->Lifes;
    }
};

std::string Save(const std::vector<GameObject*>& roots) {
    return SceneWriter::Write(roots);
}

} // namespace
} // namespace sawfly

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace sawfly;
    static const bool ready = [] {
        Log::SetQuiet(true);
        ComponentRegistry::Get().Register<FuzzMover>();
        ComponentRegistry::Get().Register<FuzzTarget>();
        return true;
    }();
    (void)ready;
    static auto schemas = FieldSchemas::Snapshot();

    std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseResult parsed = SceneParser::Parse(text, "fuzz.json", *schemas);
    if (!parsed.ok()) {
        if (parsed.error.rfind("fuzz.json: ", 0) != 0)
            std::abort(); // every message names the file
        return 0;
    }
    World world;
    InstantiateResult made = SceneInstantiator::Instantiate(world, *parsed.data);
    if (!made.ok())
        std::abort(); // checked scenes always instantiate
    world.Step(1.f / 60);

    // What was loaded saves to text that loads back to the same text.
    std::string first = Save(made.roots);
    ParseResult again = SceneParser::Parse(first, "saved.json", *schemas);
    if (!again.ok())
        std::abort();
    World other;
    InstantiateResult copy = SceneInstantiator::Instantiate(other, *again.data);
    if (!copy.ok() || Save(copy.roots) != first)
        std::abort();
    return 0;
}
