/*
 * Turns live game objects into SceneData, then JSON text, then a file on disk. Capture works in
 * two passes: the first walks the hierarchy and numbers the objects, the second visits component
 * fields, so a reference to an object that comes later in the order still finds its id. Write
 * chains Capture and ToText, and Save hands the result to SaveText. Nothing is kept between calls.
 */
#include "platform/loading/SceneWriter.h"

#include "platform/io/JsonFieldWriter.h"
#include "platform/scene/GameObject.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_map>

namespace sawfly {

namespace {

// Holds references to locals of Capture, so it must not outlive that call. The id table has to be
// complete before the first Write, or a forward reference would count as outside.
class IdReferences final : public ReferenceWriter {
  public:
    IdReferences(const std::unordered_map<const GameObject*, std::int64_t>& ids, SceneData& data,
                 bool keepExternal, std::vector<std::string>* warnings)
        : ids_(ids), data_(data), keepExternal_(keepExternal), warnings_(warnings) {}

    std::string where; // object and component being written, for warnings

    Json Write(Handle target, const RefKind& kind, const std::string& fieldPath) override {
        Object* o = HandleTable::Get().Resolve(target);
        GameObject* owner = o ? kind.ownerOf(o) : nullptr;
        if (!owner)
            return nullptr;
        // Only game objects have ids, so a component is looked up through its owner. A reference
        // to the Transform of object 3 becomes {"object": 3, "component": "Transform"}.
        auto it = ids_.find(owner);
        if (it == ids_.end()) {
            if (keepExternal_) {
                Json ref = Json::object();
                // The index is the list's size before the push, so the first kept handle is 0. A
                // target referenced twice gets two entries.
                ref["external"] = data_.externals.size();
                data_.externals.push_back(target);
                return ref;
            }
            if (warnings_)
                warnings_->push_back(where + fieldPath + ": refers to \"" + owner->name +
                                     "\" outside the saved objects; saved as null");
            return nullptr;
        }
        Json ref = Json::object();
        ref["object"] = it->second;
        if (dynamic_cast<Transform*>(o))
            ref["component"] = "Transform";
        else if (auto* c = dynamic_cast<Component*>(o))
            ref["component"] = c->TypeName();
        return ref;
    }

  private:
    const std::unordered_map<const GameObject*, std::int64_t>& ids_;
    SceneData& data_;
    bool keepExternal_;
    std::vector<std::string>* warnings_;
};

Json Floats(const float* v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i)
        a.push_back(static_cast<double>(v[i]));
    return a;
}

} // namespace

SceneData SceneWriter::Capture(const std::vector<GameObject*>& roots, const CaptureOptions& options,
                               std::vector<std::string>* warnings) {
    SceneData data;
    std::vector<GameObject*> order;
    std::unordered_map<const GameObject*, std::int64_t> ids;
    // Hierarchy order: each object, then its children in order.
    for (GameObject* root : roots) {
        // Skips a root that is listed twice or was already reached below an earlier root.
        if (!root || root->destroyed() || ids.count(root))
            continue;
        std::vector<std::pair<GameObject*, int>> stack{{root, -1}};
        while (!stack.empty()) {
            auto [go, parent] = stack.back();
            stack.pop_back();
            int index = static_cast<int>(order.size());
            order.push_back(go);
            ids[go] = index + 1;
            ObjectData od;
            od.id = index + 1;
            od.parent = parent;
            od.name = go->name;
            od.tag = go->tag;
            od.layer = go->layer;
            od.active = go->activeSelf();
            const Transform& t = go->transform();
            od.position = t.localPosition();
            od.rotation = t.localRotation();
            od.scale = t.localScale();
            data.objects.push_back(std::move(od));
            auto& children = go->transform().children();
            // Pushed last to first because the stack pops the newest. With children B and C under
            // A, B and everything below it are numbered before C. A destroyed child is left out
            // with its whole subtree.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if (!(*it)->gameObject().destroyed())
                    stack.emplace_back(&(*it)->gameObject(), index);
        }
    }
    IdReferences refs(ids, data, options.keepExternal, warnings);
    for (size_t i = 0; i < order.size(); ++i) {
        auto components = order[i]->GetComponents<Component>();
        for (size_t k = 0; k < components.size(); ++k) {
            Component* c = components[k];
            ComponentData cd;
            cd.type = c->TypeName();
            cd.enabled = c->enabled();
            refs.where = "/objects/" + std::to_string(i) + "/components/" + std::to_string(k) + "/fields";
            JsonFieldWriter writer(cd.fields, &refs);
            c->VisitFields(writer);
            data.objects[i].components.push_back(std::move(cd));
        }
    }
    return data;
}

Json SceneWriter::ToJson(const SceneData& data) {
    Json objects = Json::array();
    for (const ObjectData& o : data.objects) {
        Json j = Json::object();
        j["id"] = o.id;
        j["name"] = o.name;
        j["tag"] = o.tag;
        j["layer"] = o.layer;
        j["active"] = o.active;
        // Parents are indexes in SceneData but ids in the file. Index 0 is written as id 1, and a
        // root's -1 as 0, which no captured object has as its id.
        j["parent"] = o.parent < 0 ? 0 : data.objects[static_cast<size_t>(o.parent)].id;
        Json t = Json::object();
        t["position"] = Floats(&o.position.x, 3);
        // Copied member by member so the file order is x, y, z, w whatever the order in memory.
        float q[4] = {o.rotation.x, o.rotation.y, o.rotation.z, o.rotation.w};
        t["rotation"] = Floats(q, 4);
        t["scale"] = Floats(&o.scale.x, 3);
        j["transform"] = std::move(t);
        Json comps = Json::array();
        for (const ComponentData& c : o.components) {
            Json cj = Json::object();
            cj["type"] = c.type;
            cj["enabled"] = c.enabled;
            cj["fields"] = c.fields;
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        objects.push_back(std::move(j));
    }
    Json doc = Json::object();
    doc["objects"] = std::move(objects);
    return doc;
}

std::string SceneWriter::Write(const std::vector<GameObject*>& roots, std::vector<std::string>* warnings) {
    return ToText(Capture(roots, {}, warnings));
}

SaveResult SceneWriter::Save(const std::string& path, const std::vector<GameObject*>& roots) {
    SaveResult r;
    std::string text = Write(roots, &r.warnings);
    r.error = SaveText(path, text);
    return r;
}

std::string SceneWriter::SaveText(const std::string& path, std::string_view text) {
    // Same folder as the target, because rename cannot cross file systems. mkstemp fills in the X
    // characters inside tmp, so tmp then holds the real name.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0)
        return path + ": cannot make a temporary file beside it: " + std::strerror(errno);
    bool ok = true;
    // write may take only part of the bytes, so done counts what has gone out and the next call
    // starts there. Empty text skips the loop and gives an empty file.
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    std::string why = ok ? "" : std::strerror(errno);
    // Readable like any file the user writes; mkstemp makes it private.
    ok = ok && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    // Runs after a failed write too, so the descriptor is not leaked; an error from close also
    // fails the save.
    if (close(fd) != 0)
        ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        return path + ": write failed" + (why.empty() ? "" : ": " + why);
    }
    // Swaps the file in one step, so path names either the old content or the new. The data must
    // be complete and flushed before this.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return path + ": cannot replace the file: " + std::strerror(errno);
    }
    return {};
}

} // namespace sawfly
