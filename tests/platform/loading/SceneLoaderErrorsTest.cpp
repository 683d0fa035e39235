/*
 * Feeds the loader and the JSON reader faulty or oversized texts and checks the exact message, the
 * place it names and that the world is left as it was. Most cases are rows in a table: Scene wraps
 * the faulty objects behind a good one, so a loader that made objects before it had checked the
 * whole file would leave that one behind. The later tests go below the loader to ParseJson,
 * comparing its values with the JSON library's own parser and probing its limits on depth and
 * number of values. Nested and Repeat build those large texts and the paths expected for them.
 */
#include "support/IoTestComponents.h"

#include "platform/io/JsonText.h"
#include "platform/loading/SceneLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sawfly {
namespace {

using namespace iotest;

// A good first object (it would be made first), then the case's own objects.
std::string Scene(const std::string& rest) {
    // The good object takes index 0 and id 1, so a case's first object is found at /objects/1 and
    // cases use ids from 2 up, unless they want a clash or a reference to the good one.
    return R"({"objects": [
  {"id": 1, "name": "Good", "components": [{"type": "IoMover", "fields": {"Speed": 3}}, {"type": "IoHealth"}]},
  )" + rest +
           "]}";
}

// One faulty text with the start of the message it must give.
struct ErrorCase {
    const char* name;
    std::string text;
    std::string expected; // what follows "file: "
};

TEST(SceneLoaderErrorsTest, EachFaultNamesFileAndJsonPathAndLeavesNothing) {
    // These tests have no fixture, so the types are registered here; otherwise the cases would
    // stop at an unknown component type before reaching their own fault.
    RegisterIoTestComponents();
    // Paths count from 0, lines and columns from 1. The first text has 22 characters and ends too
    // early, so its fault is at column 23, just past the end. In the duplicate id case the second
    // added object, /objects/2, repeats the id of the good object at /objects/0. In the parent
    // cycle case the chain starts at the first object in it and is written until it comes back to
    // that one.
    const ErrorCase cases[] = {
        {"not JSON", R"({"objects": [{"id": 1,)", "line 1, column 23: not JSON"},
        {"not JSON at all", "scene", "line 1, column 1: not JSON"},
        {"duplicate key", Scene(R"({"id": 2, "name": "a", "name": "b"})"), "/objects/1/name: duplicate key"},
        {"no objects list", R"({"things": []})", "/things: unknown key"},
        {"unknown component type", Scene(R"({"id": 2, "components": [{"type": "Nope"}]})"),
         "/objects/1/components/0/type: unknown component type \"Nope\""},
        {"unknown field", Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Sped": 1}}]})"),
         "/objects/1/components/0/fields/Sped: unknown field"},
        {"unknown field in a record",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Info": {"Tim": 1}}}]})"),
         "/objects/1/components/0/fields/Info/Tim: unknown field"},
        {"unknown field in a listed record",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Infos": [{}, {"X": 1}]}}]})"),
         "/objects/1/components/0/fields/Infos/1/X: unknown field"},
        {"string for a number",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Speed": "fast"}}]})"),
         "/objects/1/components/0/fields/Speed: expected a number"},
        {"fraction for an integer",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Count": 1.5}}]})"),
         "/objects/1/components/0/fields/Count: expected an integer"},
        {"enumeration out of its range",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Mode": 3}}]})"),
         "/objects/1/components/0/fields/Mode: 3 is out of range (0 to 2)"},
        {"enumeration below its range",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Mode": -1}}]})"),
         "/objects/1/components/0/fields/Mode: -1 is out of range (0 to 2)"},
        {"number for a bool",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Flag": 1}}]})"),
         "/objects/1/components/0/fields/Flag: expected true or false"},
        {"short vector",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Offset": [1, 2]}}]})"),
         "/objects/1/components/0/fields/Offset: expected a list of 3 numbers"},
        {"object for a list",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Levels": {}}}]})"),
         "/objects/1/components/0/fields/Levels: expected a list"},
        {"wrong list element",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Levels": [null, 1]}}]})"),
         "/objects/1/components/0/fields/Levels/1: expected a reference ({\"object\": id} or null)"},
        {"dangling reference",
         Scene(R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Target": {"object": 9}}}]})"),
         "/objects/1/components/0/fields/Target: no object with id 9"},
        {"reference to an object lacking the component",
         Scene(
             R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Health": {"object": 2, "component": "IoHealth"}}}]})"),
         "/objects/1/components/0/fields/Health: object 2 has no IoHealth component"},
        {"reference to a component of another type",
         Scene(
             R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Health": {"object": 1, "component": "IoMover"}}}]})"),
         "/objects/1/components/0/fields/Health: a IoMover does not fit a reference to IoHealth"},
        {"interface reference to an object without an implementer",
         Scene(
             R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Killable": {"object": 2, "component": "IoMover"}}}]})"),
         "/objects/1/components/0/fields/Killable: a IoMover does not fit a reference to Component"},
        {"component reference for an object field",
         Scene(
             R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Target": {"object": 1, "component": "IoHealth"}}}]})"),
         "/objects/1/components/0/fields/Target: expected a reference to an object, not to its IoHealth"},
        {"asset of another kind",
         Scene(
             R"({"id": 2, "components": [{"type": "IoMover", "fields": {"Mesh": {"asset": "x", "type": "Texture"}}}]})"),
         "/objects/1/components/0/fields/Mesh/type: expected a Mesh asset, not a Texture"},
        {"parent cycle", Scene(R"({"id": 2, "parent": 3}, {"id": 3, "parent": 4}, {"id": 4, "parent": 2})"),
         "/objects/1/parent: parent cycle (2 -> 3 -> 4 -> 2)"},
        {"own parent", Scene(R"({"id": 2, "parent": 2})"), "/objects/1/parent: parent cycle (2 -> 2)"},
        {"missing parent", Scene(R"({"id": 2, "parent": 8})"), "/objects/1/parent: no object with id 8"},
        {"duplicate id", Scene(R"({"id": 2}, {"id": 1})"),
         "/objects/2/id: duplicate id 1 (also at /objects/0)"},
        {"missing id", Scene(R"({"name": "x"})"), "/objects/1: missing \"id\""},
        {"unknown object key", Scene(R"({"id": 2, "colour": 1})"), "/objects/1/colour: unknown key"},
        {"layer out of range", Scene(R"({"id": 2, "layer": 32})"),
         "/objects/1/layer: expected a layer from 0 to 31"},
        {"bad transform", Scene(R"({"id": 2, "transform": {"rotation": [0, 0, 0]}})"),
         "/objects/1/transform/rotation: expected a list of 4 numbers"},
        {"component without a type", Scene(R"({"id": 2, "components": [{"fields": {}}]})"),
         "/objects/1/components/0: missing \"type\""},
    };
    // Each case also as a big file, which is read in parts side by side: space after the
    // list's bracket makes it big without moving any JSON path.
    const std::string space(600 << 10, ' ');
    // The padding is 600 KiB of spaces. Both sizes must give the same message, so reading in parts
    // may not change which fault is found or how its path is counted.
    for (bool big : {false, true}) {
        for (const ErrorCase& c : cases) {
            if (big && c.expected.rfind("line ", 0) == 0)
                continue; // the space would move the column
            std::string text = c.text;
            // The first bracket is the one that opens the list of objects; spaces there are plain
            // JSON whitespace and change no value or index.
            if (big && text.find('[') != std::string::npos)
                text.insert(text.find('[') + 1, space);
            World w;
            // Counted on the fresh world and compared after the load, so the check does not depend
            // on a new world being empty.
            size_t before = CountObjects(w);
            LoadResult r = SceneLoader::LoadText(w, text, "content/scenes/bad.json");
            EXPECT_FALSE(r.ok()) << c.name << (big ? " (big)" : "");
            std::string want = "content/scenes/bad.json: " + c.expected;
            // Only the start is compared, which lets a message go on with more detail after the
            // expected words.
            EXPECT_EQ(r.error.substr(0, want.size()), want)
                << c.name << (big ? " (big)" : "") << "\n  got: " << r.error;
            EXPECT_TRUE(r.roots.empty()) << c.name;
            EXPECT_EQ(CountObjects(w), before) << c.name;
        }
    }
}

// Wraps inner in depth pairs of open and close: Nested(2, "[", "1", "]") gives "[[1]]". The length
// is reserved up front because the tests ask for up to a million levels.
std::string Nested(size_t depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (size_t i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Joins n copies of step, used for paths: Repeat("/0", 3) gives "/0/0/0".
std::string Repeat(const std::string& step, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += step;
    return out;
}

// The quick reader and the library's parser give the same values, number kinds included,
// and texts the quick reader does not take still come back whole.
TEST(SceneLoaderErrorsTest, ParsedValuesMatchTheLibraryParser) {
    // The second row sits on the edges of the integer kinds: 18446744073709551615 is the largest
    // unsigned 64-bit value and one more must become a double; -9223372036854775808 is the
    // smallest signed one and one less must become a double. The third row holds a number too
    // small for a double, the smallest and largest doubles and an integer of 30 digits. The others
    // cover escapes, surrogate pairs, empty containers, a byte order mark and a bare value with no
    // container.
    const char* texts[] = {
        R"({"a": 1, "b": -1, "c": 0, "d": -0, "e": 1.5, "f": -2.5e-3, "g": 1E+2, "h": 0.1})",
        R"([18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])",
        R"([1e-400, 4.9e-324, 1.7976931348623157e308, 123456789012345678901234567890])",
        R"({"s": "a\"b\\c\/d\b\f\n\r\t", "u": "\u00e9\ud83d\ude00", "raw": "é", "": ""})",
        R"(  {"z": [true, false, null, {}, [], [[{}]]], "y": {"x": {"w": []}}}  )",
        "\xEF\xBB\xBF{\"bom\": 1}",
        "7",
        R"("text")",
    };
    for (const char* t : texts) {
        JsonParseResult r = ParseJson(t);
        ASSERT_TRUE(r.ok()) << t << ": " << r.error;
        Json expected = Json::parse(t);
        EXPECT_EQ(r.value, expected) << t;
        // The dump shows differences that equality forgives: the library counts 1 and 1.0 as
        // equal, but they print differently.
        EXPECT_EQ(r.value.dump(), expected.dump()) << t;
        // Walks both trees in step with a list of pairs still to visit, comparing the kind of each
        // value. This catches what the dump cannot, such as a signed 1 where the library makes an
        // unsigned one.
        std::vector<std::pair<const Json*, const Json*>> walk{{&r.value, &expected}};
        while (!walk.empty()) {
            auto [a, b] = walk.back();
            walk.pop_back();
            ASSERT_EQ(a->type(), b->type()) << t << ": " << b->dump();
            // Stops at the end of the shorter container, because the equality check above lets the
            // test go on after a mismatch and the sizes may then differ.
            if (a->is_structured())
                for (auto ia = a->begin(), ib = b->begin(); ia != a->end() && ib != b->end(); ++ia, ++ib)
                    walk.push_back({&*ia, &*ib});
        }
    }
    // The column is that of the first character that cannot continue the text. In "[01]" the 0 at
    // column 2 is a whole number, so the 1 at column 3 is the fault; in "[tru]" it is the bracket
    // at column 5. The number too large for a double is the exception, reported at the start of
    // the text.
    const struct {
        const char* text;
        const char* where;
    } bad[] = {
        {"{\"a\": 1e999}", "line 1, column 1"}, {"[01]", "line 1, column 3"},
        {"[1.]", "line 1, column 4"},           {"[\"\x01\"]", "line 1, column 3"},
        {"[\"\xff\"]", "line 1, column 3"},     {"[1,]", "line 1, column 4"},
        {"{\"a\" 1}", "line 1, column 6"},      {"[tru]", "line 1, column 5"},
        {"[1] x", "line 1, column 5"},          {"", "line 1, column 1"},
    };
    for (const auto& b : bad) {
        JsonParseResult r = ParseJson(b.text);
        EXPECT_FALSE(r.ok()) << b.text;
        EXPECT_EQ(r.where, b.where) << b.text << ": " << r.error;
    }
}

// Nesting is refused at a fixed depth while the text is read, before anything walks the tree.
TEST(SceneLoaderErrorsTest, DeepNestingIsRefusedWithItsPath) {
    // A value inside the deepest allowed list is still accepted, so the limit counts containers,
    // not the plain value within them.
    EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth, "[", "1", "]")).ok());
    const struct {
        const char* name;
        std::string text, where;
    } cases[] = {
        {"one level too deep", Nested(kMaxJsonDepth + 1, "[", "", "]"), Repeat("/0", kMaxJsonDepth)},
        {"a million arrays, then a key", "{\"a\": " + Nested(1000000, "[", "", "]") + ", \"b\": 1}",
         "/a" + Repeat("/0", kMaxJsonDepth - 1)},
        {"objects", Nested(100000, "{\"k\": ", "1", "}"), Repeat("/k", kMaxJsonDepth)},
    };
    for (const auto& c : cases) {
        JsonParseResult r = ParseJson(c.text);
        EXPECT_EQ(r.error, "nested deeper than 256 levels") << c.name;
        EXPECT_EQ(r.where, c.where) << c.name;
    }
    World w;
    // The loader must pass the reader's message on, with the file name in front and the path
    // between.
    LoadResult r = SceneLoader::LoadText(w, cases[1].text, "content/scenes/deep.json");
    EXPECT_EQ(r.error, "content/scenes/deep.json: " + cases[1].where + ": nested deeper than 256 levels");
}

// A file too big for a scene is refused before it is read; a text of too many values while
// it is read, before the values take their memory.
TEST(SceneLoaderErrorsTest, ScenesPastTheSizeAndValueLimitsAreRefused) {
    TempFolder dir;
    const std::string big = dir.path() + "/big.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the file is resized.
    std::ofstream(big) << "{\"objects\": []}";
    // One byte past the limit is the smallest size that must be refused.
    std::filesystem::resize_file(big, kMaxSceneFileBytes + 1); // sparse: nothing to write
    World w;
    LoadResult r = SceneLoader::LoadFile(w, big);
    // 33554432 bytes are 32 MiB. The message is about size although the padded file is not valid
    // JSON either, which shows that the check comes before the reading.
    EXPECT_EQ(r.error, big + ": larger than the limit of 33554432 bytes");

    // At the limit and one value past it (the list counts too); the second text has an
    // escape that the quick reader leaves to the full parser.
    std::string values;
    values.reserve(2 * kMaxJsonValues + 16);
    // Adds two zeros fewer than the limit. The accepted text has the list, one leading zero and
    // these, exactly 4000000 values; the refused ones add a last zero and reach 4000001.
    for (size_t i = 2; i < kMaxJsonValues; ++i)
        values += "0,";
    JsonParseResult fits = ParseJson("[0," + values.substr(0, values.size() - 1) + "]");
    EXPECT_TRUE(fits.ok()) << fits.error;
    // Lets go of the four million values before the next texts are read, so that the trees are not
    // held in memory together.
    fits = {};
    // The same limit must hold on both ways through the reader, so the text is tried once plain
    // and once with the escape in front.
    for (const std::string& first : {std::string("0"), std::string("\"\\u0041\"")}) {
        JsonParseResult over = ParseJson("[" + first + "," + values + "0]");
        EXPECT_EQ(over.where, "/") << first;
        EXPECT_EQ(over.error, "more than 4000000 values, the most a file may hold") << first;
    }
}

TEST(SceneLoaderErrorsTest, MissingFileIsNamed) {
    World w;
    LoadResult r = SceneLoader::LoadFile(w, "/nonexistent/level9.json");
    // The reason after the path is the system's own text for a file that does not exist.
    EXPECT_EQ(r.error, "/nonexistent/level9.json: cannot read the file: No such file or directory");
}

} // namespace
} // namespace sawfly
