/*
 * Builds live objects from SceneData in stages: all objects, then all components, then all fields,
 * so a reference can point at an object or component however late it stands in the data.
 * SceneBuild keeps the stage and the next index between calls, and Continue moves on until the
 * work is done, the time runs out or something fails. An unspread build holds hooks back from its
 * constructor until it ends; a spread one keeps its roots switched off instead. SceneInstantiator
 * runs an unspread build to the end in one call.
 */
#include "platform/loading/SceneInstantiator.h"

#include "platform/io/ComponentRegistry.h"
#include "platform/io/JsonFieldReader.h"
#include "platform/scene/World.h"

#include <chrono>
#include <limits>

namespace sawfly {

namespace {

class LiveReferences final : public ReferenceResolver {
  public:
    // Both are held by reference. SceneBuild creates this while byId_ is still empty; the map is
    // complete by the time the fields are read.
    LiveReferences(const std::unordered_map<std::int64_t, GameObject*>& byId,
                   const std::vector<Handle>& externals)
        : byId_(byId), externals_(externals) {}

    std::string Resolve(const RefSpec& wanted, const RefKind& kind, Handle& out) override {
        if (wanted.external >= 0) {
            if (static_cast<size_t>(wanted.external) >= externals_.size())
                return "no such outside reference";
            out = externals_[static_cast<size_t>(wanted.external)];
            return {};
        }
        auto it = byId_.find(wanted.object);
        if (it == byId_.end())
            return "no object with id " + std::to_string(wanted.object);
        GameObject* go = it->second;
        const std::string_view want = kind.typeName;
        if (want == "GameObject") {
            out = go->GetHandle();
            return {};
        }
        if (want == "Transform") {
            out = go->transform().GetHandle();
            return {};
        }
        // The first live component that fits wins, so an object with two of the wanted type gives
        // the one listed first.
        for (const auto& c : go->components()) {
            if (c->destroyed() || (!wanted.component.empty() && wanted.component != c->TypeName()))
                continue;
            if (kind.accepts(c.get())) {
                out = c->GetHandle();
                return {};
            }
        }
        return "object " + std::to_string(wanted.object) + " has no component that fits a reference to " +
               std::string(want);
    }

  private:
    const std::unordered_map<std::int64_t, GameObject*>& byId_;
    const std::vector<Handle>& externals_;
};

} // namespace

// Takes a share of the data, so that a build spread over frames can't outlive it. The other
// constructor keeps only a reference, and its caller has to hold the data until the build is done.
SceneBuild::SceneBuild(World& world, std::shared_ptr<const SceneData> data, const InstantiateOptions& options,
                       bool spread)
    : SceneBuild(world, *data, options, spread) {
    keep_ = std::move(data);
}

SceneBuild::SceneBuild(World& world, const SceneData& data, const InstantiateOptions& options, bool spread)
    : world_(world), data_(data), options_(options), spread_(spread), made_(data.objects.size(), nullptr),
      components_(data.objects.size()) {
    scene_ = options_.scene ? options_.scene : world_.GetActiveScene();
    // The id is kept beside the pointer because the scene can go between two calls of Continue,
    // which looks it up by id.
    sceneId_ = scene_ ? scene_->id() : -1;
    byId_.reserve(data.objects.size());
    refs_ = std::make_unique<LiveReferences>(byId_, data_.externals);
    if (!spread_)
        world_.BeginDeferredHooks();
}

// Dropped half way (its world ending, say), a spread build leaves what it made, all switched
// off, to its scene; one not spread never stops half way.
SceneBuild::~SceneBuild() = default;

// The parser reorders objects, so the index here may differ from the file's. An object at index 1
// with sourceIndex 3 is named /objects/3; one without a sourceIndex uses its own index.
std::string SceneBuild::ObjectPath(size_t i) const {
    int src = data_.objects[i].sourceIndex >= 0 ? data_.objects[i].sourceIndex : static_cast<int>(i);
    return "/objects/" + std::to_string(src);
}

// Roots are destroyed while an unspread build's hooks are still deferred, and EndDeferredHooks
// then closes the pair opened in the constructor. Callers stop right after Fail, since the stage
// is now Done.
void SceneBuild::Fail(const std::string& message) {
    result_.error = (data_.source.empty() ? std::string() : data_.source + ": ") + message;
    for (auto it = result_.roots.rbegin(); it != result_.roots.rend(); ++it)
        world_.DestroyImmediate(*it);
    result_.roots.clear();
    if (!spread_)
        world_.EndDeferredHooks();
    stage_ = Stage::Done;
}

// Objects, parents before children.
void SceneBuild::MakeObject(size_t i) {
    const ObjectData& o = data_.objects[i];
    Transform* parent = o.parent >= 0 ? &made_[static_cast<size_t>(o.parent)]->transform() : options_.parent;
    bool root = o.parent < 0;
    GameObject* go =
        world_.CreateGameObject(root && options_.cloneNames ? o.name + "(Clone)" : o.name, parent);
    if (root) {
        // Spread over frames, a root stays off until the last share: nothing of it wakes early.
        if (spread_)
            go->SetActive(false);
        result_.roots.push_back(go);
        if (!parent && scene_ && go->scene() != scene_)
            world_.MoveGameObjectToScene(go, scene_);
    }
    made_[i] = go;
    byId_[o.id] = go;
    go->tag = o.tag;
    go->layer = o.layer;
    Transform& t = go->transform();
    t.SetLocalPosition(o.position);
    t.SetLocalRotation(o.rotation);
    t.SetLocalScale(o.scale);
    // Comes after the local pose, so the world pose replaces position and rotation while the
    // stored local scale stays.
    if (root && options_.setWorldPose)
        t.SetPositionAndRotation(options_.position, options_.rotation);
    if (!o.active && !(root && spread_))
        go->SetActive(false);
}

// Components, all of them before any field is read: references may point at any.
bool SceneBuild::MakeComponents(size_t i) {
    auto& registry = ComponentRegistry::Get();
    for (size_t k = 0; k < data_.objects[i].components.size(); ++k) {
        const ComponentData& cd = data_.objects[i].components[k];
        auto c = registry.Create(cd.type);
        if (!c) {
            Fail(ObjectPath(i) + "/components/" + std::to_string(k) + "/type: unknown component type \"" +
                 cd.type + "\"");
            return false;
        }
        // Set before Attach, so a component stored as disabled isn't attached enabled.
        c->SetEnabled(cd.enabled);
        // Kept in stored order, because ReadFields pairs components_[i][k] with the k-th stored
        // component.
        components_[i].push_back(made_[i]->Attach(std::move(c)));
    }
    return true;
}

bool SceneBuild::ReadFields(size_t i) {
    for (size_t k = 0; k < components_[i].size(); ++k) {
        JsonFieldReader reader(data_.objects[i].components[k].fields,
                               ObjectPath(i) + "/components/" + std::to_string(k) + "/fields", refs_.get());
        components_[i][k]->VisitFields(reader);
        reader.Finish();
        if (reader.failed()) {
            Fail(reader.error());
            return false;
        }
    }
    return true;
}

void SceneBuild::SwitchOn() {
    if (!spread_) {
        world_.EndDeferredHooks();
        return;
    }
    // The stored active roots together: their hooks run in creation order, after every
    // root is on, as a scene made at once has them.
    world_.BeginDeferredHooks();
    // `r` counts roots alone and matches result_.roots, which MakeObject filled in this same
    // order.
    for (size_t i = 0, r = 0; i < data_.objects.size(); ++i)
        if (data_.objects[i].parent < 0) {
            if (data_.objects[i].active)
                result_.roots[r]->SetActive(true);
            ++r;
        }
    world_.EndDeferredHooks();
}

// True means finished, whether made or failed, so the caller must look at the result; false means
// call again.
bool SceneBuild::Continue(double seconds) {
    using Clock = std::chrono::steady_clock;
    // The largest double means no limit; converted to clock ticks it would overflow.
    const auto until = seconds >= std::numeric_limits<double>::max()
                           ? Clock::time_point::max()
                           : Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(seconds));
    const size_t n = data_.objects.size();
    for (int steps = 0; stage_ != Stage::Done; ++steps) {
        // The clock is read every 32 steps only. A call with a budget of 0 can thus still run
        // steps 0 to 31 before it returns.
        if (steps > 0 && steps % 32 == 0 && Clock::now() >= until)
            return false;
        if (spread_ && (sceneId_ < 0 || !world_.SceneById(sceneId_))) {
            // Its scene went meanwhile, and its roots with it.
            result_.roots.clear();
            // The roots are cleared first because Fail would otherwise destroy objects that are
            // already gone.
            Fail("the scene was unloaded while it was being made");
            break;
        }
        switch (stage_) {
        case Stage::Objects:
            if (next_ < n)
                MakeObject(next_++);
            else
                stage_ = Stage::Components, next_ = 0;
            break;
        case Stage::Components:
            if (next_ < n) {
                if (!MakeComponents(next_++))
                    return true;
            } else {
                stage_ = Stage::Fields, next_ = 0;
            }
            break;
        case Stage::Fields:
            if (next_ < n) {
                if (!ReadFields(next_++))
                    return true;
            } else if (spread_ && steps > 0) {
                // next_ stays at n, so the next call arrives here with steps at 0 and switches on.
                return false; // switched on in a frame of its own: the hooks are work enough
            } else {
                SwitchOn();
                stage_ = Stage::Done;
            }
            break;
        case Stage::Done:
            break;
        }
    }
    return true;
}

InstantiateResult SceneInstantiator::Instantiate(World& world, const SceneData& data,
                                                 const InstantiateOptions& options) {
    SceneBuild build(world, data, options, false);
    build.Continue(std::numeric_limits<double>::max());
    return build.result();
}

} // namespace sawfly
