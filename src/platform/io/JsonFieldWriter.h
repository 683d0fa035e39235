#pragma once
#include "platform/io/Fields.h"
#include "platform/io/JsonText.h"

#include <vector>

namespace sawfly {

// Turns a stored reference into its JSON form ({"object": 7, ...} or null).
class ReferenceWriter {
  public:
    virtual ~ReferenceWriter() = default;
    virtual Json Write(Handle target, const RefKind& kind, const std::string& fieldPath) = 0;
};

// Writes the fields a component visits into a JSON object, in visiting order.
class JsonFieldWriter final : public FieldVisitor {
  public:
    // `out` becomes an object; references go through `refs` (null ones are written as null).
    JsonFieldWriter(Json& out, ReferenceWriter* refs);
    bool Reading() const override { return false; }

    void Value(std::string_view name, bool& v) override { Put(name, v); }
    void Value(std::string_view name, std::int64_t& v) override { Put(name, v); }
    void Value(std::string_view name, double& v) override { Put(name, v); }
    void Value(std::string_view name, std::string& v) override { Put(name, v); }
    void Floats(std::string_view name, float* v, int n) override;
    void Reference(std::string_view name, Handle& h, const RefKind& kind) override;
    void Asset(std::string_view name, std::string& assetName, const AssetKind& kind) override;
    void BeginRecord(std::string_view name) override { Open(name, Json::object()); }
    void EndRecord() override { Close(); }
    void BeginList(std::string_view name, size_t&) override { Open(name, Json::array()); }
    void EndList() override { Close(); }

  private:
    Json& Put(std::string_view name, Json value);
    void Open(std::string_view name, Json empty);
    void Close();
    std::string Path(std::string_view name) const;

    std::vector<Json*> stack_;
    std::vector<std::string> names_;
    ReferenceWriter* refs_;
};

} // namespace sawfly
