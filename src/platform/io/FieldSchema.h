#pragma once
// The stored fields of each component type, recorded once from a fresh instance, so that a
// scene file can be checked on any thread without making components.
#include "platform/io/Fields.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sawfly {

struct FieldNode {
    enum class Kind { Bool, Int, Double, String, Floats, Reference, Asset, Record, List };
    Kind kind = Kind::Bool;
    std::string name;
    int count = 0;                    // Floats: how many
    const RefKind* ref = nullptr;     // Reference
    const AssetKind* asset = nullptr; // Asset
    std::vector<FieldNode> children;  // Record: its fields; List: the calls of one element
    StoredRange range;                // Int: the values it may take
};

// The field lists of every registered component type, and which reference kinds accept
// which types. Immutable once made: safe to share with worker threads.
class SchemaSet {
  public:
    const std::vector<FieldNode>* Find(const std::string& typeName) const;
    bool Has(const std::string& typeName) const { return fields_.count(typeName) != 0; }
    // Whether a component of `typeName` fits a reference of `kind`.
    bool Accepts(const RefKind& kind, const std::string& typeName) const;
    size_t size() const { return fields_.size(); }

  private:
    friend class FieldSchemas;
    std::map<std::string, std::vector<FieldNode>> fields_;
    std::map<const RefKind*, std::set<std::string>> accepted_;
};

class FieldSchemas {
  public:
    // The schemas of all types registered so far (made again when the registry has gained
    // types since the last call). Any thread, once the types are registered.
    static std::shared_ptr<const SchemaSet> Snapshot();
    // Forgets the cached schemas (after a type was registered again under an old name).
    static void Clear();
};

// Calls the visitor as the fields recorded in `nodes` would, with throwaway values.
// Reading visitors use it to check stored fields without a component instance.
void ReplayFields(FieldVisitor& v, const std::vector<FieldNode>& nodes);

} // namespace sawfly
