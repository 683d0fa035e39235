/*
 * Turns the JSON text of a scene into checked SceneData, or into the first fault found with its
 * source and place. ReadObject checks the shape of one object at a time; Link then checks what
 * needs the whole set (ids, parents, references, component fields) and puts the objects in
 * hierarchy order. A big text is first tried in parts on several threads, and if a part is refused
 * that attempt is dropped and the text is read again from the start in one run. Component fields
 * are moved out of the JSON tree into the objects, and what remains of the tree is handed back for
 * the caller to free.
 */
#include "platform/loading/SceneParser.h"

#include "platform/io/JsonFastPath.h"
#include "platform/io/JsonFieldReader.h"
#include "platform/io/RegularFile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>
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

    // Returns an empty string when the reference fits, else the message to show. The handle is
    // left untouched, as no object exists yet.
    std::string Resolve(const RefSpec& wanted, const RefKind& kind, Handle&) override {
        if (wanted.external >= 0)
            return "expected a reference ({\"object\": id} or null)";
        auto it = byId_.find(wanted.object);
        if (it == byId_.end())
            return "no object with id " + std::to_string(wanted.object);
        const ObjectData& target = objects_[it->second];
        std::string want = kind.typeName;
        // Any object of the file fits a GameObject or a Transform reference, because the transform
        // is part of the object's own data and not an entry in its component list. Only a
        // component named in the reference can spoil it.
        if (want == "GameObject") {
            if (!wanted.component.empty())
                return "expected a reference to an object, not to its " + std::string(wanted.component);
            return {};
        }
        if (want == "Transform") {
            if (!wanted.component.empty() && wanted.component != "Transform")
                return "expected a reference to a Transform, not to a " + std::string(wanted.component);
            return {};
        }
        if (wanted.component == "Transform")
            return "expected a reference to a " + want + ", not to a Transform";
        // With a component named, the others are skipped and the first of that type decides: for
        // "Light" on an object holding Mesh and Light, Mesh is passed over. With none named, the
        // first component the schema accepts will do.
        for (const ComponentData& c : target.components) {
            if (!wanted.component.empty() && c.type != wanted.component)
                continue;
            if (schemas_.Accepts(kind, c.type))
                return {};
            if (!wanted.component.empty())
                return "a " + c.type + " does not fit a reference to " + want;
        }
        return "object " + std::to_string(wanted.object) + " has no " +
               (wanted.component.empty() ? want : std::string(wanted.component)) + " component";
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
    void Fail(std::string path, std::string message) {
        // Later faults are dropped, so callers may go on after one without hiding the cause. An
        // empty path stands for the document itself and is shown as "/".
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
    const Json* Get(const Json& obj, std::string_view key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    // A missing key is no fault: the result is true and `out` keeps the default it came with.
    // String, Bool and Numbers do the same, so a required key has to be tested with Get
    // beforehand.
    bool Int(const Json& obj, const std::string& path, const char* key, std::int64_t& out) {
        const Json* j = Get(obj, key);
        if (!j)
            return true;
        // Parsed non-negative integers are held unsigned; the limit of 2^62 keeps the conversion
        // below from wrapping. Without it 18446744073709551615 would arrive as -1. Fractions such
        // as 3.0 are refused as well.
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
    // Writes `n` floats in a row from `out`, so a caller passing the address of x relies on y and
    // z lying right behind it. On a fault the entries before the bad one are already written;
    // callers then give up the object.
    bool Numbers(const Json& obj, const std::string& path, const char* key, float* out, int n) {
        const Json* j = Get(obj, key);
        if (!j)
            return true;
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

// An object as read, with its parent still named by file id; Link turns that id into an index.
struct Parsed {
    ObjectData data;
    // 0 means no parent, which is free for this because ids must be positive.
    std::int64_t parentId = 0;
    const Json* components = nullptr;
};

// Reads one object of the list and stops at its first fault, which is then in `ck`; `out` may be
// half filled in that case. The order of the tests, not the order of keys in the file, decides
// which of several faults is named. `j` is changed on the way, as component fields are moved out
// of it.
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
    // Read at full width and tested before it is narrowed: 4294967296 cast to a 32-bit int would
    // be 0 and pass for a valid layer.
    std::int64_t layer = 0;
    if (!ck.String(j, path, "name", o.name) || !ck.String(j, path, "tag", o.tag) ||
        !ck.Int(j, path, "layer", layer) || !ck.Bool(j, path, "active", o.active) ||
        !ck.Int(j, path, "parent", out.parentId))
        return false;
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
        // The file lists a rotation as x, y, z, w while Quat takes w first: [0, 0.7071, 0, 0.7071]
        // becomes Quat(0.7071, 0, 0.7071, 0). The starting value is the identity, used when a
        // transform has no rotation.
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
            // Link looks the schema up by this name and uses it without a test, so no unknown type
            // may get past here.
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

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
// Texts from this size on are read in parts side by side.
constexpr size_t kPartsFrom = 256 << 10;
// Counts the calling thread, so Side starts at most three more for one file.
constexpr size_t kMaxParts = 4;

// Runs `work(part)` for parts 0 .. n-1, the first on this thread and the others on their own.
template <class Work> void Side(size_t n, const Work& work) {
    // `n` must be at least 1, since part 0 runs in any case. The function returns only once all
    // parts have ended, which lets `work` refer to the caller's locals.
    std::vector<std::future<void>> others;
    for (size_t k = 1; k < n; ++k) {
        try {
            others.push_back(std::async(std::launch::async, work, k));
        } catch (const std::system_error&) {
            // With no thread to be had the part runs here: slower, with the same result.
            work(k);
        }
    }
    work(0);
    // get() also passes on an exception thrown in a part.
    for (auto& f : others)
        f.get();
}

using Fail = std::function<ParseResult(const std::string& where, const std::string& message)>;

// What follows the objects' own reading, for the whole file or its parts alike: unique ids,
// parents, references and fields, then the hierarchy order. `parts` splits the objects into
// runs whose fields are checked side by side (one run: on this thread).
ParseResult Link(std::vector<Parsed>& parsed, const std::vector<size_t>& parts, const std::string& source,
                 const SchemaSet& schemas, const Fail& fail) {
    ParseResult result;
    std::unordered_map<std::int64_t, size_t> byId;
    byId.reserve(parsed.size());
    for (size_t i = 0; i < parsed.size(); ++i) {
        // The place in the file is noted now, because the objects are reordered below.
        parsed[i].data.sourceIndex = static_cast<int>(i);
        // If objects 2 and 5 both have id 7, the fault is placed at /objects/5/id and names
        // /objects/2 as the other. The map then serves the parent and reference lookups, from id
        // to place in the list.
        auto [it, fresh] = byId.emplace(parsed[i].data.id, i);
        if (!fresh)
            return fail("/objects/" + std::to_string(i) + "/id",
                        "duplicate id " + std::to_string(parsed[i].data.id) + " (also at /objects/" +
                            std::to_string(it->second) + ")");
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
        // Every earlier walk has ended with its objects at 2, so meeting a 1 means the walk has
        // run into itself. Objects at 2 are not walked again, which keeps the work linear even for
        // deep hierarchies.
        std::vector<int> state(parsed.size(), 0); // 0 unseen, 1 on the current walk, 2 reaches a root
        for (size_t i = 0; i < parsed.size(); ++i) {
            std::vector<int> walk;
            int at = static_cast<int>(i);
            while (at >= 0 && state[static_cast<size_t>(at)] == 0) {
                state[static_cast<size_t>(at)] = 1;
                walk.push_back(at);
                at = parentOf[static_cast<size_t>(at)];
            }
            if (at >= 0 && state[static_cast<size_t>(at)] == 1) {
                std::string ids;
                // The walk may enter the cycle from outside, and that lead-in is left out. With 4
                // under 9, 9 under 6 and 6 under 9, the walk is 4, 9, 6 and stops at 9; `from`
                // becomes 1 and the message reads "9 -> 6 -> 9".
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

    // Fields, now that every id and component type is known; the first fault in file order.
    std::vector<ObjectData> table;
    // Same order as `parsed`, so the places stored in `byId` and `parentOf` hold for the table
    // too. The table must not change while the parts below read it through `refs`.
    table.reserve(parsed.size());
    for (Parsed& p : parsed)
        table.push_back(std::move(p.data));
    TableReferences refs(byId, table, schemas);
    // One slot for each part, so no two threads write to the same string. Parts are runs in file
    // order and each stops at its first fault, so the first filled slot is the first fault of the
    // file: with parts {0, 100, 200} and faults in objects 40 and 150, the one in 40 is returned.
    std::vector<std::string> errors(parts.size() - 1);
    Side(parts.size() - 1, [&](size_t part) {
        for (size_t i = parts[part]; i < parts[part + 1]; ++i) {
            for (size_t k = 0; k < table[i].components.size(); ++k) {
                const ComponentData& c = table[i].components[k];
                std::string path =
                    "/objects/" + std::to_string(i) + "/components/" + std::to_string(k) + "/fields";
                JsonFieldReader reader(c.fields, path, &refs);
                // Dereferenced without a test, as ReadObject has refused every type the schemas
                // lack.
                ReplayFields(reader, *schemas.Find(c.type));
                reader.Finish();
                if (reader.failed()) {
                    errors[part] = source + ": " + reader.error();
                    return;
                }
            }
        }
    });
    for (std::string& e : errors)
        if (!e.empty()) {
            result.error = std::move(e);
            return result;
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
    // Filled back to front because the last entry is taken first. For roots A and B, where A has
    // children C and D, the stack goes from B, A to B, D, C, and the objects come out as A, C, D,
    // B.
    std::vector<int> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        int at = stack.back();
        stack.pop_back();
        // Children go on the stack only after their parent was taken off, so the parent's new
        // index is always set when a child asks for it, and it is lower than the child's own.
        newIndex[static_cast<size_t>(at)] = static_cast<int>(data->objects.size());
        ObjectData o = std::move(table[static_cast<size_t>(at)]);
        int p = parentOf[static_cast<size_t>(at)];
        o.parent = p < 0 ? -1 : newIndex[static_cast<size_t>(p)];
        data->objects.push_back(std::move(o));
        auto& ch = children[static_cast<size_t>(at)];
        stack.insert(stack.end(), ch.rbegin(), ch.rend());
    }
    result.data = std::move(data);
    return result;
}

bool Space(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Where the parts of a text {"objects": [{...}, ...]} begin: the first object, then objects
// found near even shares of the text, each a '{' whose first key is "id". A guess that lands
// inside an object makes the part before it fail, so the whole reading then judges the file.
std::vector<size_t> PartStarts(std::string_view text, size_t count) {
    // `take` skips white space and then wants the exact word, moving `at` past it only when it
    // matches.
    size_t at = 0;
    auto take = [&](std::string_view word) {
        while (at < text.size() && Space(text[at]))
            ++at;
        if (text.substr(at, word.size()) != word)
            return false;
        at += word.size();
        return true;
    };
    // Another key first, or an empty list, gives no starts, and the text is then read whole.
    if (!take("{") || !take("\"objects\"") || !take(":") || !take("[") || !take("{"))
        return {};
    // `at` stands just behind the brace, and a part must start on it.
    std::vector<size_t> starts{at - 1};
    for (size_t k = 1; k < count; ++k) {
        // For 400000 characters and four parts the searches begin at 100000, 200000 and 300000.
        // Beginning past the last start keeps the starts rising when one long object covers
        // several shares.
        size_t key = text.find("\"id\"", std::max(text.size() / count * k, starts.back() + 1));
        while (key != std::string_view::npos) {
            size_t open = key;
            while (open > 0 && Space(text[open - 1]))
                --open;
            // A hit counts only when nothing but white space lies between it and a brace: in
            // {"name": "x", "id": 3} the key is passed over and the search goes on.
            if (open > 0 && text[open - 1] == '{') {
                starts.push_back(open - 1);
                break;
            }
            key = text.find("\"id\"", key + 1);
        }
        // No further object was found, so there are simply fewer parts than asked for.
        if (key == std::string_view::npos)
            break;
    }
    return starts;
}

// The objects of one part: from its start to the next part's, each followed by a comma, or
// for the last part by the end of the list and of the file.
bool ReadPart(std::string_view text, size_t from, size_t to, bool last, const SchemaSet& schemas,
              std::vector<Parsed>& parsed, std::vector<Json>& rest) {
    // Cut at the end but not at the front, so `at` stays a position in the whole text. An object
    // reaching over the border is cut short and makes the part fail.
    std::string_view mine = text.substr(0, to);
    WellFormedJsonReader reader;
    Checker ck;
    size_t at = from;
    auto space = [&] {
        while (at < mine.size() && Space(mine[at]))
            ++at;
    };
    for (;;) {
        Json& j = rest.emplace_back();
        // Inside the file's object and its "objects" list.
        if (!reader.ReadAt(mine, at, j, 2) || !ReadObject(ck, j, {}, schemas, parsed.emplace_back()))
            return false;
        space();
        if (at < mine.size() && mine[at] == ',') {
            ++at;
            space();
            // A part other than the last is complete only when it ends right behind a comma,
            // exactly where the next part begins.
            if (!last && at == mine.size())
                return true;
            continue;
        }
        // Before the last part, anything but a comma means the border was guessed wrongly. In the
        // last part the list's end must follow.
        if (!last || at == mine.size() || mine[at] != ']')
            return false;
        ++at;
        space();
        if (at == mine.size() || mine[at] != '}')
            return false;
        ++at;
        space();
        // Only white space may come after the closing brace, so trailing text sends the file to
        // the whole reading.
        return at == mine.size();
    }
}

// A big file read in parts side by side: the objects' JSON and shape per part, then Link.
// Null when the whole reading must judge the file (anything it refuses, it refuses there).
std::optional<ParseResult> ReadInParts(std::string_view text, const std::string& source,
                                       const SchemaSet& schemas, const Fail& fail) {
    // Each value takes at least one character, so such a text stays under the value limit.
    if (!kThreads || text.size() < kPartsFrom || text.size() >= kMaxJsonValues)
        return std::nullopt;
    // hardware_concurrency may answer 0 when the number is unknown; that counts as one core.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<size_t> starts = PartStarts(text, std::min(kMaxParts, cores));
    if (starts.empty())
        return std::nullopt;
    const size_t count = starts.size();
    std::vector<std::vector<Parsed>> parsed(count);
    std::vector<std::vector<Json>> rest(count);
    // Not vector<bool>, which packs its entries into shared bytes: parts on different threads
    // write their entries at the same time.
    std::vector<char> good(count, 0);
    Side(count, [&](size_t part) {
        const bool last = part + 1 == count;
        good[part] = ReadPart(text, starts[part], last ? text.size() : starts[part + 1], last, schemas,
                              parsed[part], rest[part]);
    });
    // One refused part is enough to drop everything read so far, since its fault may come from a
    // badly guessed border and not from the file.
    if (std::find(good.begin(), good.end(), 0) != good.end())
        return std::nullopt;
    std::vector<Parsed> all;
    // Borders in object counts: parts of 50, 60 and 40 objects give {0, 50, 110, 150}, the runs
    // whose fields Link checks side by side.
    std::vector<size_t> parts{0};
    for (auto& p : parsed) {
        std::move(p.begin(), p.end(), std::back_inserter(all));
        parts.push_back(all.size());
    }
    ParseResult result = Link(all, parts, source, schemas, fail);
    if (result.ok()) {
        // What is left of the objects is moved into one list, so the caller can decide where that
        // memory is freed. Unlike the whole reading's document it has no "objects" key around it.
        Json left = Json::array();
        auto& list = left.get_ref<Json::array_t&>();
        for (auto& r : rest)
            std::move(r.begin(), r.end(), std::back_inserter(list));
        result.document = std::make_shared<const Json>(std::move(left));
    }
    return result;
}

} // namespace

ParseResult SceneParser::Parse(std::string_view text, const std::string& source, const SchemaSet& schemas) {
    const Fail fail = [&](const std::string& where, const std::string& message) {
        ParseResult result;
        result.error = source + ": " + where + ": " + message;
        return result;
    };
    // A result from the parts is final even when it holds an error: it then comes from Link, which
    // judges ids, parents and fields just as it does for the whole reading.
    if (std::optional<ParseResult> parts = ReadInParts(text, source, schemas, fail))
        return std::move(*parts);

    JsonParseResult json = ParseJson(text);
    // rfind with position 0 tests for a prefix. A place given as a line means the text itself is
    // not JSON; for any other place the message stands alone.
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

    // Objects one by one, in file order: the first fault of an object comes before a
    // duplicate id of a later one.
    std::vector<Parsed> parsed(list->size());
    std::unordered_map<std::int64_t, size_t> byId;
    byId.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        std::string path = "/objects/" + std::to_string(i);
        if (!ReadObject(ck, (*list)[i], path, schemas, parsed[i]))
            return fail(ck.faults[0].path, ck.faults[0].message);
        // Link makes this test again. Here it lets a duplicate id in object 3 be reported ahead of
        // a shape fault in object 8.
        auto [it, fresh] = byId.emplace(parsed[i].data.id, i);
        if (!fresh)
            return fail(path + "/id", "duplicate id " + std::to_string(parsed[i].data.id) +
                                          " (also at /objects/" + std::to_string(it->second) + ")");
    }
    // One run over all objects, so the fields are checked on this thread. An empty list gives {0,
    // 0}, and the result is a scene without objects, not an error.
    ParseResult result = Link(parsed, {0, parsed.size()}, source, schemas, fail);
    if (result.ok())
        result.document = std::make_shared<const Json>(std::move(json.value));
    return result;
}

ParseResult SceneParser::ParseFile(const std::string& path, const SchemaSet& schemas) {
    std::string text;
    if (std::string why = ReadRegularFile(path, text, kMaxSceneFileBytes); !why.empty()) {
        ParseResult r;
        // There is no JSON place to name when the file could not be read, so the path and the
        // reason make up the message.
        r.error = path + ": " + why;
        return r;
    }
    return Parse(text, path, schemas);
}

} // namespace sawfly
