#include "platform/io/JsonText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

namespace sawfly {

std::string JsonPointerStep(std::string_view key) {
    std::string out;
    out.reserve(key.size() + 1);
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

JsonParseResult ParseJson(std::string_view text) {
    struct Frame {
        bool array = false;
        size_t index = 0;
        std::string key;
        std::unordered_set<std::string> keys;
    };
    std::vector<Frame> stack;
    std::string duplicate; // path of the first repeated key
    auto path = [&] {
        std::string p;
        for (const Frame& f : stack)
            p += f.array ? "/" + std::to_string(f.index) : JsonPointerStep(f.key);
        return p;
    };
    auto elementDone = [&] {
        if (!stack.empty() && stack.back().array)
            ++stack.back().index;
    };
    // Thrown from the callback: the parse stops before the tree gets any deeper, so nothing
    // that walks it later (copies, checks, destruction) can run out of stack.
    struct TooDeep {
        std::string where;
    };
    auto open = [&](bool array) {
        if (stack.size() >= kMaxJsonDepth)
            throw TooDeep{path().empty() ? std::string("/") : path()};
        stack.push_back(Frame{array, 0, {}, {}});
    };
    Json::parser_callback_t callback = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            open(false);
            break;
        case Json::parse_event_t::array_start:
            open(true);
            break;
        case Json::parse_event_t::key:
            if (!stack.empty()) {
                Frame& f = stack.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second && duplicate.empty())
                    duplicate = path();
            }
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            if (!stack.empty())
                stack.pop_back();
            elementDone();
            break;
        case Json::parse_event_t::value:
            elementDone();
            break;
        }
        return true;
    };

    JsonParseResult r;
    try {
        r.value = Json::parse(text.begin(), text.end(), callback);
    } catch (const TooDeep& deep) {
        r.where = deep.where;
        r.error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        r.value = nullptr;
        return r;
    } catch (const Json::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
        if (auto close = what.find("] "); close != std::string::npos)
            what = what.substr(close + 2);
        if (what.rfind("parse error at ", 0) == 0)
            what = what.substr(15);
        size_t colon = what.find(": ");
        if (what.rfind("line ", 0) == 0 && colon != std::string::npos) {
            r.where = what.substr(0, colon);
            what = what.substr(colon + 2);
        } else {
            r.where = "line 1, column 1";
        }
        r.error = what.empty() ? "not JSON" : what;
        r.value = nullptr;
        return r;
    }
    if (!duplicate.empty()) {
        r.where = duplicate;
        r.error = "duplicate key";
        r.value = nullptr;
    }
    return r;
}

std::string FormatNumber(double v) {
    if (std::isnan(v))
        return "\"NaN\"";
    if (std::isinf(v))
        return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buf[64];
    if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) {
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, r.ptr);
    }
    float f = static_cast<float>(v);
    if (static_cast<double>(f) == v) {
        auto r = std::to_chars(buf, buf + sizeof buf, f);
        // Readers go text -> double -> float; keep the short form only when that gives f back.
        double back = 0;
        std::from_chars(buf, r.ptr, back);
        if (static_cast<float>(back) == f)
            return std::string(buf, r.ptr);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool ReadNumber(const Json& j, double& out) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "NaN") {
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        if (s == "Infinity" || s == "-Infinity") {
            out = s[0] == '-' ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
            return true;
        }
    }
    return false;
}

namespace {

std::string Scalar(const Json& j) {
    if (j.is_number_float())
        return FormatNumber(j.get<double>());
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int Depth(const Json& j) {
    if (!j.is_structured())
        return 0;
    int d = 0;
    for (const auto& child : j)
        d = std::max(d, Depth(child));
    return d + 1;
}

void Compact(const Json& j, std::string& out) {
    if (!j.is_structured()) {
        out += Scalar(j);
        return;
    }
    bool first = true;
    if (j.is_object()) {
        out += '{';
        for (const auto& [k, v] : j.items()) {
            if (!first)
                out += ", ";
            first = false;
            out += Json(k).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ": ";
            Compact(v, out);
        }
        out += '}';
    } else {
        out += '[';
        for (const auto& v : j) {
            if (!first)
                out += ", ";
            first = false;
            Compact(v, out);
        }
        out += ']';
    }
}

constexpr size_t kLineWidth = 100;

// `column` is where the value starts on its line.
void Pretty(const Json& j, int indent, size_t column, std::string& out) {
    if (!j.is_structured() || j.empty()) {
        if (j.is_object() && j.empty())
            out += "{}";
        else if (j.is_array() && j.empty())
            out += "[]";
        else
            out += Scalar(j);
        return;
    }
    if (Depth(j) <= 2) {
        std::string line;
        Compact(j, line);
        if (column + line.size() <= kLineWidth) {
            out += line;
            return;
        }
    }
    std::string pad(static_cast<size_t>(indent + 2), ' ');
    bool first = true;
    if (j.is_object()) {
        out += "{\n";
        for (const auto& [k, v] : j.items()) {
            if (!first)
                out += ",\n";
            first = false;
            std::string key = Json(k).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += pad;
            out += key;
            out += ": ";
            Pretty(v, indent + 2, pad.size() + key.size() + 2, out);
        }
        out += '\n';
        out.append(static_cast<size_t>(indent), ' ');
        out += '}';
    } else {
        out += "[\n";
        for (const auto& v : j) {
            if (!first)
                out += ",\n";
            first = false;
            out += pad;
            Pretty(v, indent + 2, pad.size(), out);
        }
        out += '\n';
        out.append(static_cast<size_t>(indent), ' ');
        out += ']';
    }
}

} // namespace

std::string WriteJson(const Json& value) {
    std::string out;
    Pretty(value, 0, 0, out);
    out += '\n';
    return out;
}

} // namespace sawfly
