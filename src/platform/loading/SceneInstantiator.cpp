#include "platform/loading/SceneInstantiator.h"

#include "platform/io/ComponentRegistry.h"
#include "platform/io/JsonFieldReader.h"
#include "platform/scene/World.h"

#include <unordered_map>

namespace sawfly {

namespace {

class LiveReferences final : public ReferenceResolver {
  public:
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
        std::string want = kind.typeName;
        if (want == "GameObject") {
            out = go->GetHandle();
            return {};
        }
        if (want == "Transform") {
            out = go->transform().GetHandle();
            return {};
        }
        for (Component* c : go->GetComponents<Component>()) {
            if (!wanted.component.empty() && wanted.component != c->TypeName())
                continue;
            if (kind.accepts(c)) {
                out = c->GetHandle();
                return {};
            }
        }
        return "object " + std::to_string(wanted.object) + " has no component that fits a reference to " +
               want;
    }

  private:
    const std::unordered_map<std::int64_t, GameObject*>& byId_;
    const std::vector<Handle>& externals_;
};

} // namespace

InstantiateResult SceneInstantiator::Instantiate(World& world, const SceneData& data,
                                                 const InstantiateOptions& options) {
    InstantiateResult result;
    std::vector<GameObject*> made(data.objects.size(), nullptr);
    std::unordered_map<std::int64_t, GameObject*> byId;
    std::vector<std::vector<Component*>> components(data.objects.size());
    Scene* scene = options.scene ? options.scene : world.GetActiveScene();
    auto objectPath = [&](size_t i) {
        int src = data.objects[i].sourceIndex >= 0 ? data.objects[i].sourceIndex : static_cast<int>(i);
        return "/objects/" + std::to_string(src);
    };

    world.BeginDeferredHooks();
    auto fail = [&](const std::string& message) {
        result.error = (data.source.empty() ? std::string() : data.source + ": ") + message;
        for (auto it = result.roots.rbegin(); it != result.roots.rend(); ++it)
            world.DestroyImmediate(*it);
        result.roots.clear();
        world.EndDeferredHooks();
        return result;
    };

    // Objects, parents before children.
    for (size_t i = 0; i < data.objects.size(); ++i) {
        const ObjectData& o = data.objects[i];
        Transform* parent =
            o.parent >= 0 ? &made[static_cast<size_t>(o.parent)]->transform() : options.parent;
        bool root = o.parent < 0;
        GameObject* go =
            world.CreateGameObject(root && options.cloneNames ? o.name + "(Clone)" : o.name, parent);
        if (root) {
            result.roots.push_back(go);
            if (!parent && scene && go->scene() != scene)
                world.MoveGameObjectToScene(go, scene);
        }
        made[i] = go;
        byId[o.id] = go;
        go->tag = o.tag;
        go->layer = o.layer;
        Transform& t = go->transform();
        t.SetLocalPosition(o.position);
        t.SetLocalRotation(o.rotation);
        t.SetLocalScale(o.scale);
        if (root && options.setWorldPose)
            t.SetPositionAndRotation(options.position, options.rotation);
        if (!o.active)
            go->SetActive(false);
    }

    // Components, all of them before any field is read: references may point at any.
    auto& registry = ComponentRegistry::Get();
    for (size_t i = 0; i < data.objects.size(); ++i) {
        for (size_t k = 0; k < data.objects[i].components.size(); ++k) {
            const ComponentData& cd = data.objects[i].components[k];
            auto c = registry.Create(cd.type);
            if (!c)
                return fail(objectPath(i) + "/components/" + std::to_string(k) +
                            "/type: unknown component type \"" + cd.type + "\"");
            c->SetEnabled(cd.enabled);
            components[i].push_back(made[i]->Attach(std::move(c)));
        }
    }

    // Fields.
    LiveReferences refs(byId, data.externals);
    for (size_t i = 0; i < data.objects.size(); ++i) {
        for (size_t k = 0; k < components[i].size(); ++k) {
            JsonFieldReader reader(data.objects[i].components[k].fields,
                                   objectPath(i) + "/components/" + std::to_string(k) + "/fields", &refs);
            components[i][k]->VisitFields(reader);
            reader.Finish();
            if (reader.failed())
                return fail(reader.error());
        }
    }

    world.EndDeferredHooks();
    return result;
}

} // namespace sawfly
