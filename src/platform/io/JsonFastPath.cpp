/*
 * Parses JSON in a single forward pass with one cursor that never moves back, giving up with false
 * at the first thing it does not handle. Value picks a reader by the first character; Object and
 * Array gather their parts in scratch lists, one per nesting depth, and then move them into a
 * container reserved at its final size. Those lists live as long as the reader, so a
 * WellFormedJsonReader used for many texts reuses their memory, while ReadWellFormedJson makes a
 * new reader for each call. The cursor and lists are shared state, so one reader serves one call
 * at a time.
 */
#include "platform/io/JsonFastPath.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace sawfly {

// See ReadWellFormedJson. Recursion stops at kMaxJsonDepth.
class WellFormedJsonReader::FastReader {
  public:
    bool Read(std::string_view text, Json& out, size_t depth) {
        p_ = text.data();
        end_ = text.data() + text.size();
        // The limit on values counts per call, not over the reader's life.
        values_ = 0;
        if (!Value(out, depth))
            return false;
        SkipSpace();
        // Only space may follow the value: "1 2" fails here, while ReadAt would accept the 1 and
        // leave `at` behind it.
        return p_ == end_;
    }
    bool ReadAt(std::string_view text, size_t& at, Json& out, size_t depth) {
        p_ = text.data() + at;
        end_ = text.data() + text.size();
        values_ = 0;
        if (!Value(out, depth))
            return false;
        // `at` moves only on success, so after a failure the caller still has the place where the
        // value began.
        at = static_cast<size_t>(p_ - text.data());
        return true;
    }

  private:
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }
    // `depth`: containers already open around this value.
    bool Value(Json& out, size_t depth) {
        // Containers count as well as what they hold: [1,2] is three values.
        if (++values_ > kMaxJsonValues)
            return false;
        SkipSpace();
        if (p_ == end_)
            return false;
        switch (*p_) {
        case '{':
            return Object(out, depth);
        case '[':
            return Array(out, depth);
        case '"': {
            std::string s;
            if (!String(s))
                return false;
            out = std::move(s);
            return true;
        }
        case 't':
            return Literal("true") && (out = true, true);
        case 'f':
            return Literal("false") && (out = false, true);
        case 'n':
            return Literal("null") && (out = nullptr, true);
        default:
            return Number(out);
        }
    }
    // Past the opening bracket of a container that sits inside `depth` others: false when it
    // would nest too deep; `empty` when its closing bracket follows at once (consumed).
    bool Open(size_t depth, char close, bool& empty) {
        // This also keeps members_[depth] and elements_[depth] in range, so both callers must call
        // Open before they index.
        if (depth >= kMaxJsonDepth)
            return false;
        ++p_;
        SkipSpace();
        empty = p_ < end_ && *p_ == close;
        if (empty)
            ++p_;
        return true;
    }
    // After a member or element: `more` at a comma, not at the closing bracket (consumed);
    // false at anything else.
    bool Next(char close, bool& more) {
        SkipSpace();
        if (p_ == end_ || (*p_ != ',' && *p_ != close))
            return false;
        more = *p_++ == ',';
        return true;
    }
    // Members and elements are gathered first, so that each container is made at its size
    // once: growing an object a member at a time would copy its keys at every step.
    bool Object(Json& out, size_t depth) {
        bool empty = false;
        if (!Open(depth, '}', empty))
            return false;
        out = Json::object();
        if (empty)
            return true;
        // Nested objects use the lists at depth + 1, so this one is not touched while a member's
        // value is read. The clear drops what a failed read may have left behind.
        auto& members = members_[depth];
        members.clear();
        // A comma sets `more`, and the next round then demands a quote, so {"a":1,} is refused.
        for (bool more = true; more;) {
            SkipSpace();
            if (p_ == end_ || *p_ != '"')
                return false;
            std::string key;
            if (!String(key))
                return false;
            for (const auto& m : members)
                if (m.first == key)
                    return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':')
                return false;
            ++p_;
            // The member goes in first and its value is read straight into place; the list cannot
            // grow, and so move it, during that call.
            members.emplace_back(std::move(key), nullptr);
            if (!Value(members.back().second, depth + 1) || !Next('}', more))
                return false;
        }
        auto& obj = out.get_ref<Json::object_t&>();
        obj.reserve(members.size());
        for (auto& m : members)
            obj.emplace_back(std::move(m.first), std::move(m.second));
        // Destroys the moved-from members but keeps the list's capacity for the next object at
        // this depth.
        members.clear();
        return true;
    }
    bool Array(Json& out, size_t depth) {
        bool empty = false;
        if (!Open(depth, ']', empty))
            return false;
        out = Json::array();
        if (empty)
            return true;
        auto& elements = elements_[depth];
        elements.clear();
        for (bool more = true; more;) {
            elements.emplace_back();
            // In [1,] Value meets the closing bracket, which Number refuses.
            if (!Value(elements.back(), depth + 1) || !Next(']', more))
                return false;
        }
        auto& arr = out.get_ref<Json::array_t&>();
        arr.reserve(elements.size());
        for (auto& e : elements)
            arr.push_back(std::move(e));
        elements.clear();
        return true;
    }
    bool String(std::string& s) {
        ++p_; // the opening quote
        const char* start = p_;
        while (p_ < end_) {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                // Plain stretches are copied whole: for a\tb the a is appended at the backslash,
                // then the tab, and the b here at the closing quote.
                s.append(start, p_);
                ++p_;
                return true;
            }
            // Control characters must be escaped in JSON; bytes from 0x80 up are left to the full
            // parser.
            if (c < 0x20 || c >= 0x80)
                return false;
            if (c != '\\') {
                ++p_;
                continue;
            }
            s.append(start, p_);
            if (++p_ == end_)
                return false;
            switch (*p_) {
            case '"':
                s += '"';
                break;
            case '\\':
                s += '\\';
                break;
            case '/':
                s += '/';
                break;
            case 'b':
                s += '\b';
                break;
            case 'f':
                s += '\f';
                break;
            case 'n':
                s += '\n';
                break;
            case 'r':
                s += '\r';
                break;
            case 't':
                s += '\t';
                break;
            default:
                return false; // \u and faults: the full parser
            }
            start = ++p_;
        }
        return false;
    }
    // First walks the JSON number grammar, then converts the span it covered. from_chars alone
    // would take forms that JSON forbids, such as 01 or a point with no digit after it. For 01 the
    // walk stops after the 0 and leaves the 1 unread.
    bool Number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative)
            ++p_;
        if (p_ == end_ || !Digit(*p_))
            return false;
        if (*p_ == '0')
            ++p_;
        else
            while (p_ < end_ && Digit(*p_))
                ++p_;
        bool integral = true;
        if (p_ < end_ && *p_ == '.') {
            integral = false;
            if (++p_ == end_ || !Digit(*p_))
                return false;
            while (p_ < end_ && Digit(*p_))
                ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (p_ == end_ || !Digit(*p_))
                return false;
            while (p_ < end_ && Digit(*p_))
                ++p_;
        }
        if (integral) {
            if (negative) {
                std::int64_t v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = static_cast<Json::number_integer_t>(v);
                    return true;
                }
            } else {
                // 18446744073709551615 still fits; one more makes from_chars report overflow, and
                // the number falls through to the double below.
                std::uint64_t v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = static_cast<Json::number_unsigned_t>(v);
                    return true;
                }
            }
        }
        double d = 0;
        auto r = std::from_chars(start, p_, d);
        // A double that overflows, such as 1e999, is refused rather than stored as infinity.
        if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d))
            return false;
        out = d;
        return true;
    }

    const char* p_ = nullptr;
    const char* end_ = nullptr;
    size_t values_ = 0;
    // One list per depth, reused from container to container.
    std::vector<std::vector<std::pair<std::string, Json>>> members_ =
        std::vector<std::vector<std::pair<std::string, Json>>>(kMaxJsonDepth);
    // Sized once and never resized, so references to its inner lists hold during recursion.
    std::vector<std::vector<Json>> elements_ = std::vector<std::vector<Json>>(kMaxJsonDepth);
};

WellFormedJsonReader::WellFormedJsonReader() : reader_(std::make_unique<FastReader>()) {}
// Defined here because the header only declares FastReader, and unique_ptr needs the full type to
// delete it.
WellFormedJsonReader::~WellFormedJsonReader() = default;

bool WellFormedJsonReader::Read(std::string_view text, Json& out, size_t depth) {
    return reader_->Read(text, out, depth);
}

bool WellFormedJsonReader::ReadAt(std::string_view text, size_t& at, Json& out, size_t depth) {
    // `at` may equal the size: no value is left then, and the read returns false.
    return at <= text.size() && reader_->ReadAt(text, at, out, depth);
}

bool ReadWellFormedJson(std::string_view text, Json& out) {
    return WellFormedJsonReader().Read(text, out);
}

} // namespace sawfly
