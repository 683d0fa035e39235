/*
 * Turns VisitFields into data: a recording visitor runs over a new component of each type the
 * registry can make and notes the calls as a FieldNode tree. Snapshot builds these trees, together
 * with the types each reference kind accepts, and hands the set out as a shared pointer to const.
 * The set is cached under a mutex and reused while the registered names stay the same.
 * ReplayFields goes the other way and makes the visitor calls from a tree, with no component
 * involved.
 */
#include "platform/io/FieldSchema.h"

#include "platform/io/ComponentRegistry.h"

#include <mutex>

namespace sawfly {

namespace {

// Records the visitor calls of one VisitFields; lists report one element so that the
// element's own fields are seen.
class SchemaRecorder final : public FieldVisitor {
  public:
    explicit SchemaRecorder(std::vector<FieldNode>& out) { stack_.push_back(&out); }
    // True makes the vector overload of Field resize its list to the count from BeginList, so even
    // an empty list has an element to record.
    bool Reading() const override { return true; }

    void Value(std::string_view name, bool&) override { Add(FieldNode::Kind::Bool, name); }
    void Value(std::string_view name, std::int64_t&) override { Add(FieldNode::Kind::Int, name); }
    void Integer(std::string_view name, std::int64_t&, const StoredRange& range) override {
        Add(FieldNode::Kind::Int, name).range = range;
    }
    void Value(std::string_view name, double&) override { Add(FieldNode::Kind::Double, name); }
    void Value(std::string_view name, std::string&) override { Add(FieldNode::Kind::String, name); }
    void Floats(std::string_view name, float*, int n) override {
        Add(FieldNode::Kind::Floats, name).count = n;
    }
    void Reference(std::string_view name, Handle&, const RefKind& kind) override {
        Add(FieldNode::Kind::Reference, name).ref = &kind;
    }
    void Asset(std::string_view name, std::string&, const AssetKind& kind) override {
        Add(FieldNode::Kind::Asset, name).asset = &kind;
    }
    void BeginRecord(std::string_view name) override {
        // Calls up to the matching EndRecord go into this node's children. The pointer stays good
        // because the list holding the node gets no further nodes until then.
        stack_.push_back(&Add(FieldNode::Kind::Record, name).children);
    }
    void EndRecord() override { Pop(); }
    void BeginList(std::string_view name, size_t& count) override {
        // A std::array stops after this one element too, so an array of four is recorded like a
        // list of one.
        count = 1;
        stack_.push_back(&Add(FieldNode::Kind::List, name).children);
    }
    void EndList() override { Pop(); }

  private:
    FieldNode& Add(FieldNode::Kind kind, std::string_view name) {
        auto& list = *stack_.back();
        list.push_back(FieldNode{kind, std::string(name), 0, nullptr, nullptr, {}, {}});
        return list.back();
    }
    void Pop() {
        if (stack_.size() > 1)
            stack_.pop_back();
    }
    std::vector<std::vector<FieldNode>*> stack_;
};

void CollectKinds(const std::vector<FieldNode>& nodes, std::set<const RefKind*>& out) {
    for (const FieldNode& n : nodes) {
        if (n.ref)
            out.insert(n.ref);
        CollectKinds(n.children, out);
    }
}

struct Cache {
    std::mutex mutex; // worlds on several threads load scenes at once
    // The registry's names when `set` was made, including names whose factory gave no component.
    std::vector<std::string> names;
    std::shared_ptr<const SchemaSet> set;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

} // namespace

const std::vector<FieldNode>* SchemaSet::Find(const std::string& typeName) const {
    auto it = fields_.find(typeName);
    return it == fields_.end() ? nullptr : &it->second;
}

// Kinds are looked up by address, so `kind` must be the object RefKindOf returned, not a copy; a
// kind that no recorded field uses accepts nothing.
bool SchemaSet::Accepts(const RefKind& kind, const std::string& typeName) const {
    auto it = accepted_.find(&kind);
    return it != accepted_.end() && it->second.count(typeName) != 0;
}

std::shared_ptr<const SchemaSet> FieldSchemas::Snapshot() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    std::vector<std::string> names = ComponentRegistry::Get().TypeNames();
    // Both lists come from a sorted map, so the order of registration does not matter. A type
    // registered again under its old name goes unnoticed here; Clear covers that.
    if (cache.set && names == cache.names)
        return cache.set;

    auto set = std::make_shared<SchemaSet>();
    std::vector<std::pair<std::string, std::unique_ptr<Component>>> probes;
    for (const std::string& name : names) {
        auto probe = ComponentRegistry::Get().Create(name);
        if (!probe)
            continue;
        std::vector<FieldNode> fields;
        SchemaRecorder recorder(fields);
        probe->VisitFields(recorder);
        set->fields_[name] = std::move(fields);
        // Kept alive because accepts tests real instances, and the kinds are complete only after
        // all fields are recorded.
        probes.emplace_back(name, std::move(probe));
    }
    std::set<const RefKind*> kinds;
    for (auto& [_, fields] : set->fields_)
        CollectKinds(fields, kinds);
    for (const RefKind* kind : kinds) {
        auto& accepted = set->accepted_[kind];
        for (auto& [name, probe] : probes)
            if (kind->accepts(probe.get()))
                accepted.insert(name);
    }
    cache.names = std::move(names);
    cache.set = std::move(set);
    return cache.set;
}

// Drops only the cache's own hold on the set: snapshots already handed out stay valid through
// their shared pointers.
void FieldSchemas::Clear() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.names.clear();
    cache.set.reset();
}

void ReplayFields(FieldVisitor& v, const std::vector<FieldNode>& nodes) {
    for (const FieldNode& n : nodes) {
        switch (n.kind) {
        case FieldNode::Kind::Bool: {
            bool b = false;
            v.Value(n.name, b);
            break;
        }
        case FieldNode::Kind::Int: {
            std::int64_t i = 0;
            v.Integer(n.name, i, n.range);
            break;
        }
        case FieldNode::Kind::Double: {
            double d = 0;
            v.Value(n.name, d);
            break;
        }
        case FieldNode::Kind::String: {
            std::string s;
            v.Value(n.name, s);
            break;
        }
        case FieldNode::Kind::Floats: {
            std::vector<float> f(static_cast<size_t>(n.count));
            v.Floats(n.name, f.data(), n.count);
            break;
        }
        case FieldNode::Kind::Reference: {
            Handle h;
            v.Reference(n.name, h, *n.ref);
            break;
        }
        case FieldNode::Kind::Asset: {
            std::string a;
            v.Asset(n.name, a, *n.asset);
            break;
        }
        case FieldNode::Kind::Record:
            v.BeginRecord(n.name);
            ReplayFields(v, n.children);
            v.EndRecord();
            break;
        case FieldNode::Kind::List: {
            // Stays 0 unless the visitor sets it, so an absent list replays nothing; a count of 3
            // replays the element's calls three times.
            size_t count = 0;
            v.BeginList(n.name, count);
            for (size_t i = 0; i < count; ++i)
                ReplayFields(v, n.children);
            v.EndList();
            break;
        }
        }
    }
}

} // namespace sawfly
