#pragma once
// JSON text for scene files: parsing that reports where it fails, and deterministic
// output (keys in the order written, floats in the fewest digits that read back the same,
// "." as decimal point whatever the locale).
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace sawfly {

using Json = nlohmann::ordered_json;

// A JSON pointer step: "~" and "/" escaped.
std::string JsonPointerStep(std::string_view key);

struct JsonParseResult {
    Json value;
    std::string where; // "line 3, column 7", or the JSON path of a repeated key
    std::string error; // "" when the text is good
    bool ok() const { return error.empty(); }
};

// Objects and lists nested deeper than this are refused.
inline constexpr size_t kMaxJsonDepth = 256;
// Texts of more values than this (objects, lists, keys' values and elements all count) are
// refused while they are read, before they take much memory: the largest level holds about
// 170,000.
inline constexpr size_t kMaxJsonValues = 4'000'000;

// Parses JSON text; rejects a key repeated within one object, nesting deeper than
// kMaxJsonDepth (where: the JSON path of the container that would go too deep) and more
// than kMaxJsonValues values (where: "/"). Never throws.
JsonParseResult ParseJson(std::string_view text);
// The same reading without ParseJson's fast path (JsonFastPath.h), which reads well-formed
// text to the same values quicker: every verdict and message comes from here.
JsonParseResult ParseJsonChecked(std::string_view text);

// Indented, one key per line; small objects and lists on one line. Ends with a newline.
std::string WriteJson(const Json& value);

// A number as it is written: integral values without a fraction, values that are exactly a
// float in the fewest digits that give back that float, others in the fewest digits that
// give back the double. Infinite and NaN values are written as the strings "Infinity",
// "-Infinity" and "NaN", which number fields accept.
std::string FormatNumber(double v);
// Reads a number as FormatNumber writes it (a JSON number or one of those three strings).
bool ReadNumber(const Json& j, double& out);

} // namespace sawfly
