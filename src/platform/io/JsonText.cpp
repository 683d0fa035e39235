/*
 * Turns JSON text into a value tree and back. ParseJson tries the fast reader and, when that
 * declines, hands the text to ParseJsonChecked, where SceneSax builds the tree from parser events
 * and records why it stopped; those records then become one position and message. WriteJson goes
 * the other way: Pretty recurses through the tree and lets Compact put small containers on one
 * line. FormatNumber and ReadNumber agree on three strings for the values JSON numbers cannot
 * express.
 */
#include "platform/io/JsonText.h"

#include "platform/io/JsonFastPath.h"

#include <charconv>
#include <cmath>
#include <limits>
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

namespace {

// Builds the value in one pass, refusing nesting past kMaxJsonDepth before it goes deeper
// and noting the first key repeated within one object (the parse goes on, so that a later
// syntax fault still wins, as it would for any reader).
class SceneSax {
  public:
    Json root;
    std::string duplicate; // path of the first repeated key
    std::string tooDeep;   // path of the container refused for depth
    bool tooMany = false;  // more than kMaxJsonValues values
    std::string syntax;    // the parser's message, "" when the text is good

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(Json(v)); }
    bool string(Json::string_t& v) { return Put(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return false; } // not in JSON text
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        // Points f.key and slot_ at the entry, so the value event that follows lands there through
        // Slot.
        Frame& f = stack_.back();
        auto& obj = f.node->get_ref<Json::object_t&>();
        for (auto& entry : obj)
            if (entry.first == k) { // the repeat replaces the first, as a plain reader would
                // Set before Path is called, which ends with this key: in {"a":{"b":1,"b":2}} the
                // duplicate is "/a/b".
                f.key = &entry.first;
                entry.second = nullptr;
                slot_ = &entry.second;
                if (duplicate.empty())
                    duplicate = Path();
                return true;
            }
        obj.emplace_back(std::move(k), nullptr);
        // The addresses are taken after emplace_back, because growing the object may move its
        // entries. They then hold until the next key, as an object grows only here.
        f.key = &obj.back().first;
        slot_ = &obj.back().second;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        syntax = e.what();
        return false;
    }

  private:
    // `node` points into the tree under `root`. It stays valid while the frame is open, because a
    // parent gains no entry until its child has closed.
    struct Frame {
        Json* node;
        const std::string* key; // objects: the key being read
    };

    // The slot the next value goes to.
    Json* Slot() {
        if (stack_.empty())
            return &root;
        Frame& f = stack_.back();
        if (f.node->is_array()) {
            auto& arr = f.node->get_ref<Json::array_t&>();
            arr.emplace_back();
            return &arr.back();
        }
        // One slot_ serves all depths: once a nested container closes, the enclosing object gets a
        // new key before its next value.
        return slot_;
    }
    bool Counted() {
        // Counted before the value is stored; containers count too. Returning false from an event
        // stops the parse.
        if (++values_ <= kMaxJsonValues)
            return true;
        tooMany = true;
        return false;
    }
    bool Put(Json&& v) {
        if (!Counted())
            return false;
        *Slot() = std::move(v);
        return true;
    }
    bool Open(Json::value_t type) {
        if (!Counted())
            return false;
        // The root container arrives with an empty stack, so 256 open containers are accepted and
        // the 257th is refused. Path runs before Slot here, while the refused element is not yet
        // in its list.
        if (stack_.size() >= kMaxJsonDepth) {
            tooDeep = Path();
            if (tooDeep.empty())
                tooDeep = "/";
            return false;
        }
        Json* node = Slot();
        *node = Json(type);
        stack_.push_back(Frame{node, nullptr});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    // The JSON path of the value being read: array steps are the element being filled (or,
    // at the top, the one about to be added).
    std::string Path() const {
        std::string p;
        for (size_t i = 0; i < stack_.size(); ++i) {
            const Frame& f = stack_[i];
            if (f.node->is_array()) {
                size_t n = f.node->size();
                // Below the top, the open child is already the last element, hence n - 1. In
                // [[1],[2,[ with the top list holding one value, the outer list has size 2 and
                // gives "/1", and the top gives "/1" for the element to come.
                p += "/" + std::to_string(i + 1 < stack_.size() ? n - 1 : n);
            } else if (f.key) {
                p += JsonPointerStep(*f.key);
            }
        }
        return p;
    }

    std::vector<Frame> stack_;
    Json* slot_ = nullptr;
    size_t values_ = 0;
};

} // namespace

JsonParseResult ParseJson(std::string_view text) {
    JsonParseResult r;
    // When the fast reader declines, its result is dropped and the text is read again from the
    // start, this time with a verdict and message.
    if (ReadWellFormedJson(text, r.value))
        return r;
    return ParseJsonChecked(text);
}

JsonParseResult ParseJsonChecked(std::string_view text) {
    JsonParseResult r;
    SceneSax sax;
    bool good = false;
    try {
        good = Json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const Json::exception& e) {
        sax.syntax = e.what();
    }
    // The two limits are tested first, because they stop the parse without a syntax message and
    // would otherwise be reported as "not JSON". A repeated key comes last, since the parse goes
    // on after it and may still meet one of the other faults.
    if (sax.tooMany) {
        r.where = "/";
        r.error = "more than " + std::to_string(kMaxJsonValues) + " values, the most a file may hold";
        r.value = nullptr;
        return r;
    }
    if (!sax.tooDeep.empty()) {
        r.where = sax.tooDeep;
        r.error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        r.value = nullptr;
        return r;
    }
    if (!good || !sax.syntax.empty()) {
        std::string what = sax.syntax;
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
            // Some parser messages carry no position, such as the one for a number too large for a
            // double.
            r.where = "line 1, column 1";
        }
        r.error = what.empty() ? "not JSON" : what;
        r.value = nullptr;
        return r;
    }
    if (!sax.duplicate.empty()) {
        r.where = sax.duplicate;
        r.error = "duplicate key";
        r.value = nullptr;
        return r;
    }
    r.value = std::move(sax.root);
    return r;
}

std::string FormatNumber(double v) {
    if (std::isnan(v))
        return "\"NaN\"";
    if (std::isinf(v))
        return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buf[64];
    // Below 2^53 in size, a whole double converts to long long exactly, so 5.0 is written as "5".
    if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) {
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, r.ptr);
    }
    float f = static_cast<float>(v);
    // A float 0.1 widened to double is 0.10000000149011612, and this branch writes it as "0.1".
    // The double 0.1 equals no float and falls through to the shortest double form.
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

// On false, `out` is left as it was. Other strings are refused, even ones that spell a number,
// such as "1.5".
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

// Floats avoid dump, which would write NaN and infinities as null. The replace handler makes
// invalid UTF-8 come out as replacement characters instead of throwing.
std::string Scalar(const Json& j) {
    if (j.is_number_float())
        return FormatNumber(j.get<double>());
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Levels of containers: 0 for a scalar, 1 for [] or [1, 2], 2 for {"a": [1]}.
int Depth(const Json& j) {
    if (!j.is_structured())
        return 0;
    int d = 0;
    for (const auto& child : j)
        d = std::max(d, Depth(child));
    return d + 1;
}

// Writes the whole value on one line whatever its length; Pretty measures the result and decides
// whether to keep it.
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
    // One line is tried only for containers whose children hold nothing but scalars or empty
    // containers. At column 10, 90 characters still fit and 91 do not; the comma a parent may add
    // is not counted.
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
            // The value starts after the padding, the quoted key and ": ". For the key "name" at
            // indent 0 that is 2 + 6 + 2 = column 10.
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
