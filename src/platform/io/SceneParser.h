#pragma once
#include "platform/io/FieldSchema.h"
#include "platform/io/SceneData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sawfly {

struct ParseResult {
    std::shared_ptr<const SceneData> data;
    // "file: /objects/3/components/0/fields/Speed: expected a number"
    std::string error;
    // What is left of the file's JSON tree once `data` has taken the fields: kept so that the
    // holder chooses where it is freed (a big level's tree takes milliseconds to free).
    std::shared_ptr<const Json> document;
    bool ok() const { return error.empty(); }
};

// Reads and checks a scene file into its intermediate form. Touches no world, so it runs on
// any thread; `schemas` comes from FieldSchemas::Snapshot() on the main thread.
//
// Checked: JSON syntax, the shape of every object and component, known component types,
// known field names and value types (through each type's VisitFields), references to
// existing ids whose objects carry the referenced component, parents that exist and form
// no cycle, unique ids. The message names the file and the JSON path of the first fault.
// Scene, template and build list files larger than this are refused before they are read
// (the largest level is under 3 MiB).
inline constexpr std::uint64_t kMaxSceneFileBytes = 32 << 20;

class SceneParser {
  public:
    static ParseResult Parse(std::string_view text, const std::string& source, const SchemaSet& schemas);
    // Only a regular file of at most kMaxSceneFileBytes is read.
    static ParseResult ParseFile(const std::string& path, const SchemaSet& schemas);
};

} // namespace sawfly
