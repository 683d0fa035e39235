#pragma once
#include "platform/io/Fields.h"
#include "platform/io/JsonText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sawfly {

// A stored reference as written in the file.
struct RefSpec {
    std::int64_t object = 0;    // object id; 0 when not given
    std::int64_t external = -1; // captured copies only: index into SceneData::externals
    // "Transform", a component type, or "" for the object itself; in the JSON that was read.
    std::string_view component;
};

// Turns a stored reference into a handle (or checks that it could be).
class ReferenceResolver {
  public:
    virtual ~ReferenceResolver() = default;
    // Sets `out`; returns an error message, or "" when the reference is good.
    virtual std::string Resolve(const RefSpec& wanted, const RefKind& kind, Handle& out) = 0;
};

// Reads the fields a component visits from a JSON object. A field absent from the JSON
// keeps its value; a key no field asked for is an error ("unknown field"), reported by
// Finish. The first fault stops the reading; error() then gives "path: message".
class JsonFieldReader final : public FieldVisitor {
  public:
    // `path` is the JSON pointer of `fields`, for messages; `refs` may be null (references
    // then read as empty).
    JsonFieldReader(const Json& fields, std::string path, ReferenceResolver* refs);
    bool Reading() const override { return true; }

    void Value(std::string_view name, bool& v) override;
    void Value(std::string_view name, std::int64_t& v) override;
    void Integer(std::string_view name, std::int64_t& v, const StoredRange& range) override;
    void Value(std::string_view name, double& v) override;
    void Value(std::string_view name, std::string& v) override;
    void Floats(std::string_view name, float* v, int n) override;
    void Reference(std::string_view name, Handle& h, const RefKind& kind) override;
    void Asset(std::string_view name, std::string& assetName, const AssetKind& kind) override;
    void BeginRecord(std::string_view name) override;
    void EndRecord() override;
    void BeginList(std::string_view name, size_t& count) override;
    void EndList() override;

    // Reports keys of the fields object that were not read. Call after VisitFields.
    void Finish();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    // Paths are spelled out only for a message: each frame keeps the step that reached it.
    struct Step {
        const std::string* key = nullptr; // the key in the parent object, or
        size_t index = 0;                 // the index in the parent list
    };
    struct Frame {
        const Json* node = nullptr; // null: absent (or after a fault); reads keep the values
        Step step;
        size_t next = 0; // lists: the next element; objects: where the next key is looked for
        // Objects: the positions of the keys asked for, in a mask up to 64 keys.
        std::uint64_t readMask = 0;
        std::vector<size_t> read; // past 64 keys
    };
    // The JSON value of the next field, or null when absent; notes the field's step.
    const Json* Next(std::string_view name);
    // The path of the frames up to `depth`, then of `last` when given.
    std::string PathTo(size_t depth, const Step* last) const;
    std::string FieldPath() const { return PathTo(stack_.size(), &field_); }
    void Fail(std::string_view message);
    void FailAt(const std::string& path, std::string_view message);
    // Checks the top frame.
    void CheckUnread();

    std::vector<Frame> stack_;
    std::string basePath_;
    Step field_;
    std::string error_;
    ReferenceResolver* refs_;
};

} // namespace sawfly
