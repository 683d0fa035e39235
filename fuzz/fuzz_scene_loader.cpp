// Scene files from arbitrary bytes: parse and check; when valid, make the objects in a
// fresh world, run a frame, save them and check that the saved text loads back to the
// same text; then tear the world down. The components are the scene file tests' own, with a
// field of each stored kind.
#include "platform/loading/SceneInstantiator.h"
#include "platform/loading/SceneParser.h"
#include "platform/loading/SceneWriter.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

#include "support/IoTestComponents.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace sawfly {
namespace {

using iotest::IoHealth;
using iotest::IoMover;

// Touches what the references hold, so a bad handle shows.
void TouchReferences(World& world) {
    for (IoMover* m : world.FindObjectsOfType<IoMover>(true)) {
        if (GameObject* g = m->Target.Get())
            m->Label += g->name.substr(0, 1);
        if (Transform* t = m->Anchor.Get())
            m->Offset += t->localPosition() * 0.f;
        if (IoHealth* h = m->Health.Get())
            m->Count += h->Lifes;
        if (iotest::IoKillable* k = m->Killable.Get())
            m->Count += k->Lives();
        for (const Ref<GameObject>& l : m->Levels)
            if (GameObject* g = l.Get())
                m->Label += g->name.substr(0, 1);
    }
}

} // namespace
} // namespace sawfly

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace sawfly;
    static const bool ready = [] {
        Log::SetQuiet(true);
        iotest::RegisterIoTestComponents();
        return true;
    }();
    (void)ready;
    static auto schemas = FieldSchemas::Snapshot();
    iotest::HookLog().clear(); // the components log their hooks; only this input's are kept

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
    TouchReferences(world);

    // What was loaded saves to text that loads back to the same text.
    std::string first = SceneWriter::Write(made.roots);
    ParseResult again = SceneParser::Parse(first, "saved.json", *schemas);
    if (!again.ok())
        std::abort();
    World other;
    InstantiateResult copy = SceneInstantiator::Instantiate(other, *again.data);
    if (!copy.ok() || SceneWriter::Write(copy.roots) != first)
        std::abort();
    return 0;
}
