// Reading and checking the largest level scene as the author tool writes it (indented) and
// as the page ships it (the whitespace between tokens dropped, as scripts/web-pack.mjs does).
#include "content/Content.h"
#include "game/GameComponents.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/io/FieldSchema.h"
#include "platform/io/SceneParser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace sawfly;

namespace {

std::string Read(const std::string& path) {
    // A file that can't be opened raises no error here: nothing is streamed and the result is an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whitespace between JSON tokens dropped; strings untouched.
std::string Compact(const std::string& text) {
    std::string out;
    // Compacting only drops characters, so the input's length is an upper bound and the string
    // never grows while it is filled.
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // An escaped character is copied together with its backslash. In "a\" b" the middle
            // quote therefore doesn't end the string, and the space after it is kept.
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            out += c;
        }
    }
    return out;
}

void BM_ParseLevel12(benchmark::State& state) {
    RegisterPlatformComponents();
    RegisterGameComponents();
    RegisterContent();
    const std::string pretty = Read(std::string(SAWFLY_SOURCE_DIR) + "/content/scenes/level12.json");
    // Argument 0 times the file as written, 1 the compacted text. Reading and compacting stay
    // outside the timed loop.
    const std::string text = state.range(0) ? Compact(pretty) : pretty;
    auto schemas = FieldSchemas::Snapshot();
    for (auto _ : state) {
        ParseResult r = SceneParser::Parse(text, "level12.json", *schemas);
        if (!r.ok())
            state.SkipWithError(r.error.c_str());
        // Keeps the optimizer from dropping a parse whose result is otherwise unused.
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(state.range(0) ? "compact" : "indented");
    // Counted in millions of bytes: 2,500,000 bytes show as 2.5.
    state.counters["MB"] = benchmark::Counter(double(text.size()) / 1e6);
}
BENCHMARK(BM_ParseLevel12)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
