/*
 * Turns the text of a scene file into checked SceneData in passes that lean on each other. Each
 * object is read into a Parsed record, ids are mapped to file positions, parents are linked and
 * tested for cycles, fields are replayed against the schemas, and only then are the objects put in
 * hierarchy order. Positions in file order are the common key between the passes until that last
 * step assigns new ones. The first fault ends the parse, and its message carries the source name
 * and a JSON path.
 */
#include "platform/io/SceneParser.h"

#include "platform/io/JsonFieldReader.h"
#include "platform/io/RegularFile.h"

#include <cmath>
#include <initializer_list>
#include <unordered_map>

namespace sawfly {

namespace {

struct Fault {
    std::string path, message;
};

// Checks references against the parsed objects; makes no handle.
class TableReferences final : public ReferenceResolver {
  public:
    TableReferences(const std::unordered_map<std::int64_t, size_t>& byId,
                    const std::vector<ObjectData>& objects, const SchemaSet& schemas)
        : byId_(byId), objects_(objects), schemas_(schemas) {}

    // An empty string means the reference fits; the Handle is left untouched, since no live object
    // exists yet.
    std::string Resolve(const RefSpec& wanted, const RefKind& kind, Handle&) override {
        // An outside reference is an index into SceneData::externals, which belongs to captured
        // copies, so a scene file may not hold one.
        if (wanted.external >= 0)
            return "expected a reference ({\"object\": id} or null)";
        auto it = byId_.find(wanted.object);
        if (it == byId_.end())
            return "no object with id " + std::to_string(wanted.object);
        const ObjectData& target = objects_[it->second];
        std::string want = kind.typeName;
        if (want == "GameObject") {
            if (!wanted.component.empty())
                return "expected a reference to an object, not to its " + wanted.component;
            return {};
        }
        if (want == "Transform") {
            if (!wanted.component.empty() && wanted.component != "Transform")
                return "expected a reference to a Transform, not to a " + wanted.component;
            return {};
        }
        if (wanted.component == "Transform")
            return "expected a reference to a " + want + ", not to a Transform";
        // With a component name, the first component of that type decides. Without one, the search
        // goes on until some component fits: for a wanted type that accepts only the second of two
        // components, the first is passed over and the second returns success.
        for (const ComponentData& c : target.components) {
            if (!wanted.component.empty() && c.type != wanted.component)
                continue;
            if (schemas_.Accepts(kind, c.type))
                return {};
            if (!wanted.component.empty())
                return "a " + c.type + " does not fit a reference to " + want;
        }
        return "object " + std::to_string(wanted.object) + " has no " +
               (wanted.component.empty() ? want : wanted.component) + " component";
    }

  private:
    const std::unordered_map<std::int64_t, size_t>& byId_;
    const std::vector<ObjectData>& objects_;
    const SchemaSet& schemas_;
};

class Checker {
  public:
    std::vector<Fault> faults; // only the first is reported

    bool Failed() const { return !faults.empty(); }
    // Keeps the first fault and drops later ones, so callers may read faults[0] after a failure.
    // The document root has an empty path, which is shown as "/".
    void Fail(std::string path, std::string message) {
        if (faults.empty())
            faults.push_back({path.empty() ? "/" : std::move(path), std::move(message)});
    }

    // Only the listed keys may appear.
    bool Keys(const Json& obj, const std::string& path, std::initializer_list<std::string_view> allowed) {
        for (const auto& [key, _] : obj.items()) {
            bool ok = false;
            for (std::string_view a : allowed)
                ok = ok || key == a;
            if (!ok) {
                Fail(path + JsonPointerStep(key), "unknown key");
                return false;
            }
        }
        return true;
    }
    // Null means the key is absent. A key present with a JSON null still gives a pointer, so the
    // typed readers below refuse "name": null instead of using the default.
    const Json* Get(const Json& obj, std::string_view key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    // An absent key counts as success and leaves `out` at the caller's default, as in String, Bool
    // and Numbers. A required key therefore needs its own Get test first.
    bool Int(const Json& obj, const std::string& path, const char* key, std::int64_t& out) {
        const Json* j = Get(obj, key);
        if (!j)
            return true;
        // The JSON library holds non-negative integers as unsigned, and one above the signed range
        // would turn negative in the conversion: 9223372036854775808 would become the lowest
        // int64. The limit of 2^62 stops that. A value written 3.0 is a float and is refused too.
        if (!j->is_number_integer() || (j->is_number_unsigned() && j->get<std::uint64_t>() > (1ull << 62))) {
            Fail(path + "/" + key, "expected an integer");
            return false;
        }
        out = j->get<std::int64_t>();
        return true;
    }
    bool String(const Json& obj, const std::string& path, const char* key, std::string& out) {
        const Json* j = Get(obj, key);
        if (!j)
            return true;
        if (!j->is_string()) {
            Fail(path + "/" + key, "expected a string");
            return false;
        }
        out = j->get<std::string>();
        return true;
    }
    bool Bool(const Json& obj, const std::string& path, const char* key, bool& out) {
        const Json* j = Get(obj, key);
        if (!j)
            return true;
        if (!j->is_boolean()) {
            Fail(path + "/" + key, "expected true or false");
            return false;
        }
        out = j->get<bool>();
        return true;
    }
    bool Numbers(const Json& obj, const std::string& path, const char* key, float* out, int n) {
        const Json* j = Get(obj, key);
        if (!j)
            return true;
        // The length is tested first, so the indexing below stays in range. `out` may be partly
        // written when a later element fails.
        bool ok = j->is_array() && j->size() == static_cast<size_t>(n);
        for (int i = 0; ok && i < n; ++i) {
            const Json& e = (*j)[static_cast<size_t>(i)];
            double d = 0;
            ok = ReadNumber(e, d);
            if (ok)
                out[i] = static_cast<float>(d);
        }
        if (!ok)
            Fail(path + "/" + key, "expected a list of " + std::to_string(n) + " numbers");
        return ok;
    }
};

Json* Find(Json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// One object as read, with its parent still a file id: the parent may stand later in the list, so
// Parse turns the id into an index afterwards. 0 means none, which is free because ids must be
// positive.
struct Parsed {
    ObjectData data;
    std::int64_t parentId = 0;
    const Json* components = nullptr;
};

// Every false return has recorded a fault in `ck`, which Parse relies on when it reads faults[0].
// Component fields are moved out of `j`, so the tree can't be read a second time.
bool ReadObject(Checker& ck, Json& j, const std::string& path, const SchemaSet& schemas, Parsed& out) {
    if (!j.is_object()) {
        ck.Fail(path, "expected an object");
        return false;
    }
    if (!ck.Keys(j, path, {"id", "name", "tag", "layer", "active", "parent", "transform", "components"}))
        return false;
    ObjectData& o = out.data;
    if (!ck.Get(j, "id")) {
        ck.Fail(path, "missing \"id\"");
        return false;
    }
    if (!ck.Int(j, path, "id", o.id))
        return false;
    if (o.id <= 0) {
        ck.Fail(path + "/id", "expected a positive integer");
        return false;
    }
    std::int64_t layer = 0;
    if (!ck.String(j, path, "name", o.name) || !ck.String(j, path, "tag", o.tag) ||
        !ck.Int(j, path, "layer", layer) || !ck.Bool(j, path, "active", o.active) ||
        !ck.Int(j, path, "parent", out.parentId))
        return false;
    // Tested while still 64 bits wide: cast first, 4294967296 would wrap to 0 and pass.
    if (layer < 0 || layer > 31) {
        ck.Fail(path + "/layer", "expected a layer from 0 to 31");
        return false;
    }
    o.layer = static_cast<int>(layer);
    if (out.parentId < 0) {
        ck.Fail(path + "/parent", "expected an object id, or 0 for none");
        return false;
    }
    if (const Json* t = ck.Get(j, "transform")) {
        std::string tp = path + "/transform";
        if (!t->is_object()) {
            ck.Fail(tp, "expected an object");
            return false;
        }
        // The file stores x, y, z, w, while Quat takes w first: [0, 0, 0, 1] becomes Quat(1, 0, 0,
        // 0), the identity, which is also what a missing rotation gives.
        float q[4] = {0, 0, 0, 1};
        if (!ck.Keys(*t, tp, {"position", "rotation", "scale"}) ||
            !ck.Numbers(*t, tp, "position", &o.position.x, 3) || !ck.Numbers(*t, tp, "rotation", q, 4) ||
            !ck.Numbers(*t, tp, "scale", &o.scale.x, 3))
            return false;
        o.rotation = Quat(q[3], q[0], q[1], q[2]);
    }
    if (Json* cs = Find(j, "components")) {
        std::string cp = path + "/components";
        if (!cs->is_array()) {
            ck.Fail(cp, "expected a list");
            return false;
        }
        for (size_t k = 0; k < cs->size(); ++k) {
            Json& c = (*cs)[k];
            std::string p = cp + "/" + std::to_string(k);
            if (!c.is_object()) {
                ck.Fail(p, "expected an object");
                return false;
            }
            if (!ck.Keys(c, p, {"type", "enabled", "fields"}))
                return false;
            ComponentData cd;
            if (!ck.Get(c, "type")) {
                ck.Fail(p, "missing \"type\"");
                return false;
            }
            if (!ck.String(c, p, "type", cd.type) || !ck.Bool(c, p, "enabled", cd.enabled))
                return false;
            // Parse dereferences schemas.Find for every component without a test, so an unknown
            // type has to be stopped here.
            if (!schemas.Has(cd.type)) {
                ck.Fail(p + "/type", "unknown component type \"" + cd.type + "\"");
                return false;
            }
            if (Json* f = Find(c, "fields")) {
                if (!f->is_object()) {
                    ck.Fail(p + "/fields", "expected an object");
                    return false;
                }
                cd.fields = std::move(*f); // moved, not copied: copies recurse into deep nesting
            }
            o.components.push_back(std::move(cd));
        }
    }
    return true;
}

} // namespace

ParseResult SceneParser::Parse(std::string_view text, const std::string& source, const SchemaSet& schemas) {
    ParseResult result;
    // `data` and `document` are set only at the very end, so a failed result has both null.
    auto fail = [&](const std::string& where, const std::string& message) {
        result.error = source + ": " + where + ": " + message;
        return result;
    };
    JsonParseResult json = ParseJson(text);
    if (!json.ok())
        return fail(json.where, json.where.rfind("line ", 0) == 0 ? "not JSON: " + json.error : json.error);
    Json& doc = json.value;
    Checker ck;
    if (!doc.is_object())
        return fail("/", "expected an object with \"objects\"");
    if (!ck.Keys(doc, "", {"objects"}))
        return fail(ck.faults[0].path, ck.faults[0].message);
    Json* list = Find(doc, "objects");
    if (!list)
        return fail("/", "missing \"objects\"");
    if (!list->is_array())
        return fail("/objects", "expected a list");

    // Objects one by one, in file order.
    std::vector<Parsed> parsed(list->size());
    std::unordered_map<std::int64_t, size_t> byId;
    byId.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        std::string path = "/objects/" + std::to_string(i);
        if (!ReadObject(ck, (*list)[i], path, schemas, parsed[i]))
            return fail(ck.faults[0].path, ck.faults[0].message);
        parsed[i].data.sourceIndex = static_cast<int>(i);
        // emplace leaves the earlier entry alone when the id exists, so `it` names the first
        // holder: id 7 at positions 0 and 2 is reported at /objects/2/id, also at /objects/0.
        auto [it, fresh] = byId.emplace(parsed[i].data.id, i);
        if (!fresh)
            return fail(path + "/id", "duplicate id " + std::to_string(parsed[i].data.id) +
                                          " (also at /objects/" + std::to_string(it->second) + ")");
    }

    // Parents: existing ids, no cycles.
    std::vector<int> parentOf(parsed.size(), -1);
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (parsed[i].parentId == 0)
            continue;
        auto it = byId.find(parsed[i].parentId);
        if (it == byId.end())
            return fail("/objects/" + std::to_string(i) + "/parent",
                        "no object with id " + std::to_string(parsed[i].parentId));
        parentOf[i] = static_cast<int>(it->second);
    }
    {
        // States persist across walks, so each object is stepped on once and the whole test takes
        // linear time. An object that names itself as parent is caught as a cycle of one.
        std::vector<int> state(parsed.size(), 0); // 0 unseen, 1 on the current walk, 2 reaches a root
        for (size_t i = 0; i < parsed.size(); ++i) {
            std::vector<int> walk;
            int at = static_cast<int>(i);
            while (at >= 0 && state[static_cast<size_t>(at)] == 0) {
                state[static_cast<size_t>(at)] = 1;
                walk.push_back(at);
                at = parentOf[static_cast<size_t>(at)];
            }
            // State 1 can only belong to the present walk, as finished walks are set to 2. Ids
            // ahead of the loop are left out: with parents 10 to 20, 20 to 30 and 30 to 20, the
            // walk from 10 reports "20 -> 30 -> 20" at the object with id 20.
            if (at >= 0 && state[static_cast<size_t>(at)] == 1) {
                std::string ids;
                size_t from = 0;
                while (walk[from] != at)
                    ++from;
                for (size_t k = from; k < walk.size(); ++k)
                    ids += std::to_string(parsed[static_cast<size_t>(walk[k])].data.id) + " -> ";
                ids += std::to_string(parsed[static_cast<size_t>(at)].data.id);
                return fail("/objects/" + std::to_string(at) + "/parent", "parent cycle (" + ids + ")");
            }
            for (int w : walk)
                state[static_cast<size_t>(w)] = 2;
        }
    }

    // Fields, now that every id and component type is known.
    std::vector<ObjectData> table;
    table.reserve(parsed.size());
    for (Parsed& p : parsed)
        table.push_back(std::move(p.data));
    TableReferences refs(byId, table, schemas);
    for (size_t i = 0; i < table.size(); ++i) {
        for (size_t k = 0; k < table[i].components.size(); ++k) {
            const ComponentData& c = table[i].components[k];
            std::string path =
                "/objects/" + std::to_string(i) + "/components/" + std::to_string(k) + "/fields";
            // The reader gets the full path, so only the source name is put in front of its error.
            // Finish comes after the replay, when the schema's fields have been asked for, and
            // failed() is read last to cover both.
            JsonFieldReader reader(c.fields, path, &refs);
            ReplayFields(reader, *schemas.Find(c.type));
            reader.Finish();
            if (reader.failed()) {
                result.error = source + ": " + reader.error();
                return result;
            }
        }
    }

    // Hierarchy order: each root in file order, then its children in file order.
    std::vector<std::vector<int>> children(table.size());
    std::vector<int> roots;
    for (size_t i = 0; i < table.size(); ++i)
        (parentOf[i] < 0 ? roots : children[static_cast<size_t>(parentOf[i])]).push_back(static_cast<int>(i));
    auto data = std::make_shared<SceneData>();
    data->source = source;
    data->objects.reserve(table.size());
    std::vector<int> newIndex(table.size(), -1);
    // Depth first with an explicit stack, so a deep hierarchy uses no call stack. Lists go on in
    // reverse to come off in file order: roots A and B with C and D under A give A, C, D, B.
    std::vector<int> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        int at = stack.back();
        stack.pop_back();
        // Written before the children are pushed, so each child finds its parent's new index. The
        // cycle test guarantees that every object is reached from a root; one in a cycle would be
        // silently left out.
        newIndex[static_cast<size_t>(at)] = static_cast<int>(data->objects.size());
        ObjectData o = std::move(table[static_cast<size_t>(at)]);
        int p = parentOf[static_cast<size_t>(at)];
        o.parent = p < 0 ? -1 : newIndex[static_cast<size_t>(p)];
        data->objects.push_back(std::move(o));
        auto& ch = children[static_cast<size_t>(at)];
        stack.insert(stack.end(), ch.rbegin(), ch.rend());
    }
    result.data = std::move(data);
    result.document = std::make_shared<const Json>(std::move(json.value));
    return result;
}

ParseResult SceneParser::ParseFile(const std::string& path, const SchemaSet& schemas) {
    std::string text;
    // On a read failure the path stands in for the source name, matching the messages from Parse.
    if (std::string why = ReadRegularFile(path, text, kMaxSceneFileBytes); !why.empty()) {
        ParseResult r;
        r.error = path + ": " + why;
        return r;
    }
    return Parse(text, path, schemas);
}

} // namespace sawfly
