/*
 * Holds a quick JSON reader to the results of the full parser. ReadWellFormedJson either takes a
 * text or refuses it; ParseJsonChecked is the reference, and ParseJson has to agree with it in
 * value, error and place whether the text was taken or not. One test goes through a table of edge
 * cases that also fixes which texts are taken, the other through the content folder, where a
 * refusal is a failure. Both compare values with Same(), as plain equality would let a changed
 * number kind pass.
 */
#include "platform/io/JsonFastPath.h"
#include "platform/io/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sawfly {
namespace {

// Equal values of equal kinds all the way down (nlohmann's == takes 1 and 1.0 as equal).
::testing::AssertionResult Same(const Json& a, const Json& b, const std::string& at = "") {
    // Signed, unsigned and floating-point numbers are separate kinds to nlohmann, so an integer
    // read as the wrong one of these fails here even if its value is right.
    if (a.type() != b.type())
        return ::testing::AssertionFailure()
               << "kinds differ at '" << at << "': " << a.type_name() << " and " << b.type_name();
    if (a.is_object()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << "sizes differ at '" << at << "'";
        // The sizes are equal at this point, so one end check serves both iterators. Keys that
        // come in a different order fail as differing keys.
        auto ib = b.begin();
        for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key())
                return ::testing::AssertionFailure()
                       << "keys differ at '" << at << "': " << ia.key() << " and " << ib.key();
            // `at` grows by one step per level, so a failure deep inside names its full path.
            if (auto r = Same(*ia, *ib, at + JsonPointerStep(ia.key())); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << "sizes differ at '" << at << "'";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = Same(a[i], b[i], at + "/" + std::to_string(i)); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    // 0.0 == -0.0 is true, so the signs of floats are compared separately; a reader that drops the
    // minus would otherwise pass.
    if (a.is_number_float() ? a.get<double>() != b.get<double>() ||
                                  std::signbit(a.get<double>()) != std::signbit(b.get<double>())
                            : a != b)
        return ::testing::AssertionFailure()
               << "values differ at '" << at << "': " << a.dump() << " and " << b.dump();
    return ::testing::AssertionSuccess();
}

// Whatever text the fast path takes, it reads as the full parser does; what it refuses, the
// full parser judges.
TEST(JsonFastPathTest, ReadsWhatItTakesAsTheFullParserDoes) {
    // A refusal does not mean bad JSON: the two texts with an accented letter are valid and merely
    // left to the full parser, while "[1, 2" and "01" are malformed. The long integers sit at the
    // edges of 64 bits: 18446744073709551615 is the largest unsigned value, and the next one up no
    // longer fits an integer kind.
    const struct {
        const char* text;
        bool taken; // by the fast path
    } cases[] = {
        {R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}})", true},
        {"[0, -0, 1, -1, 18446744073709551615, -9223372036854775808]", true},
        {"[0.0, -0.0, 0.1, 1e5, 1E-5, 2.5e+3, 5e-324, 1.7976931348623157e308, 3.4028235e38]", true},
        {"[18446744073709551616, -9223372036854775809, 123456789012345678901234567890]", true},
        {R"(["", "a\"b", "back\\slash", "\/", "\b\f\n\r\t"])", true},
        {"  \n\t{ }  ", true},
        {"[[], {}, [[[]]]]", true},
        {R"("\u00e9")", false},
        {"\"\xc3\xa9\"", false},
        {R"({"a": 1, "a": 2})", false},
        {"[1, 2", false},
        {"[1e400]", false},
        {"01", false},
        {"", false},
    };
    for (const auto& c : cases) {
        Json fast;
        const bool taken = ReadWellFormedJson(c.text, fast);
        EXPECT_EQ(taken, c.taken) << c.text;
        const JsonParseResult full = ParseJsonChecked(c.text);
        const JsonParseResult both = ParseJson(c.text);
        // Compared for refused texts as well, so a caller gets the same error and place as from
        // the full parser alone.
        EXPECT_EQ(both.ok(), full.ok()) << c.text;
        EXPECT_EQ(both.error, full.error) << c.text;
        EXPECT_EQ(both.where, full.where) << c.text;
        EXPECT_TRUE(Same(both.value, full.value)) << c.text;
        if (taken) {
            // Taking a text that the full parser rejects would hide its error from the caller.
            ASSERT_TRUE(full.ok()) << c.text << ": " << full.error;
            EXPECT_TRUE(Same(fast, full.value)) << c.text;
        }
    }
}

// The committed content is what the fast path is for: it takes every file, to the same values.
TEST(JsonFastPathTest, TakesEveryContentFileToTheSameValues) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(SAWFLY_SOURCE_DIR) + "/content")) {
        if (entry.path().extension() != ".json")
            continue;
        // Binary, so that both readers get the file's bytes without any newline translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Json fast;
        ASSERT_TRUE(ReadWellFormedJson(text.str(), fast)) << entry.path();
        const JsonParseResult full = ParseJsonChecked(text.str());
        ASSERT_TRUE(full.ok()) << entry.path() << ": " << full.where << ": " << full.error;
        EXPECT_TRUE(Same(fast, full.value)) << entry.path();
        ++files;
    }
    // Without this the test would pass on a folder with no JSON files, having compared nothing.
    EXPECT_GT(files, 10);
}

} // namespace
} // namespace sawfly
