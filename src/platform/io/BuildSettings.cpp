/*
 * Reads the list of scene file paths from a JSON document and checks its shape strictly. Read
 * loads the file and Parse checks the text; both report a failure through the error field of the
 * result, with the source and the place in the document.
 */
#include "platform/io/BuildSettings.h"

#include "platform/io/ContentPath.h"
#include "platform/io/JsonText.h"
#include "platform/io/RegularFile.h"
#include "platform/io/SceneParser.h"

namespace sawfly {

BuildSettings BuildSettings::Parse(std::string_view text, const std::string& source) {
    BuildSettings b;
    auto fail = [&](const std::string& where, const std::string& message) {
        // Paths accepted before the failure are dropped, so a failed result never carries a
        // partial list.
        b.scenes.clear();
        b.error = source + ": " + where + ": " + message;
        return b;
    };
    JsonParseResult json = ParseJson(text);
    // A place that starts with "line " marks a syntax error, which gets the "not JSON" prefix;
    // other errors are passed on as they are.
    if (!json.ok())
        return fail(json.where, json.where.rfind("line ", 0) == 0 ? "not JSON: " + json.error : json.error);
    const Json& doc = json.value;
    if (!doc.is_object())
        return fail("/", "expected an object with \"scenes\"");
    // Checked before the lookup, so a misspelt "scene" is reported as an unknown key rather than
    // as missing "scenes".
    for (const auto& [key, _] : doc.items())
        if (key != "scenes")
            return fail(JsonPointerStep(key), "unknown key");
    auto it = doc.find("scenes");
    if (it == doc.end())
        return fail("/", "missing \"scenes\"");
    if (!it->is_array())
        return fail("/scenes", "expected a list");
    // An empty list passes and gives no scenes.
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& s = (*it)[i];
        if (!s.is_string() || s.get_ref<const std::string&>().empty())
            return fail("/scenes/" + std::to_string(i), "expected a scene file path");
        if (!StaysInContentFolder(s.get_ref<const std::string&>()))
            return fail("/scenes/" + std::to_string(i), "the scene file path leaves the content folder");
        b.scenes.push_back(s.get<std::string>());
    }
    return b;
}

BuildSettings BuildSettings::Read(const std::string& path) {
    std::string text;
    if (std::string why = ReadRegularFile(path, text, kMaxSceneFileBytes); !why.empty()) {
        BuildSettings b;
        b.error = path + ": " + why;
        return b;
    }
    return Parse(text, path);
}

} // namespace sawfly
