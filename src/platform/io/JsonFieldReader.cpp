/*
 * Loads stored fields from a JSON object, as the visitor that the Field overloads call. Each call
 * asks Next for its member, checks the JSON type and only then assigns, so an absent or faulty
 * field keeps its old value. Nested records and lists push a frame with their JSON node and a note
 * of the members read; the frames also give the path for error messages. The first error is kept
 * and makes Next return null from then on, so later fields are left as they are. Finish comes last
 * and checks the outermost object for unknown fields.
 */
#include "platform/io/JsonFieldReader.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace sawfly {

JsonFieldReader::JsonFieldReader(const Json& fields, std::string path, ReferenceResolver* refs)
    : basePath_(std::move(path)), refs_(refs) {
    stack_.reserve(4);
    Frame root{&fields, {}, 0, 0, {}};
    if (!fields.is_object()) {
        FailAt(basePath_, "expected an object");
        // With no node, Next finds nothing, while the root frame is still there for the calls that
        // use stack_.back().
        root.node = nullptr;
    }
    stack_.push_back(std::move(root));
}

std::string JsonFieldReader::PathTo(size_t depth, const Step* last) const {
    std::string p = basePath_;
    auto add = [&](const Step& s) {
        if (s.key)
            p += JsonPointerStep(*s.key);
        else
            p += "/" + std::to_string(s.index);
    };
    // Frame 0 is the root, whose place is basePath_; each frame above it adds the step that led
    // into it, such as /2 for the third element of a list.
    for (size_t i = 1; i < depth && i < stack_.size(); ++i)
        add(stack_[i].step);
    if (last)
        add(*last);
    return p;
}

const Json* JsonFieldReader::Next(std::string_view name) {
    Frame& f = stack_.back();
    if (!f.node || failed())
        return nullptr;
    if (f.node->is_array()) {
        if (f.next >= f.node->size())
            return nullptr;
        // Elements go by position; `name` plays no part.
        field_ = Step{nullptr, f.next};
        return &(*f.node)[f.next++];
    }
    // Keys are mostly stored in the order they are asked for: the search starts after the
    // last one found.
    const auto& obj = f.node->get_ref<const Json::object_t&>();
    // The search wraps round: with 4 members and next 3 it tries 3, 0, 1, 2, and with next 4 it
    // starts at 0. A name that is not there leaves the frame as it was.
    const size_t n = obj.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t at = f.next + k < n ? f.next + k : f.next + k - n;
        const auto& member = *(obj.begin() + static_cast<std::ptrdiff_t>(at));
        if (member.first != name)
            continue;
        // One bit for each of the first 64 members; later ones go in a list, as a shift by 64 or
        // more is undefined.
        if (at < 64)
            f.readMask |= std::uint64_t(1) << at;
        else
            f.read.push_back(at);
        f.next = at + 1;
        field_ = Step{&member.first, 0};
        return &member.second;
    }
    return nullptr;
}

void JsonFieldReader::Fail(std::string_view message) {
    FailAt(FieldPath(), message);
}

void JsonFieldReader::FailAt(const std::string& path, std::string_view message) {
    if (failed())
        return;
    error_ = (path.empty() ? std::string("/") : path) + ": " + std::string(message);
}

void JsonFieldReader::Value(std::string_view name, bool& v) {
    const Json* j = Next(name);
    if (!j)
        return;
    if (!j->is_boolean())
        return Fail("expected true or false");
    v = j->get<bool>();
}

void JsonFieldReader::Value(std::string_view name, std::int64_t& v) {
    Integer(name, v, StoredRange{});
}

void JsonFieldReader::Integer(std::string_view name, std::int64_t& v, const StoredRange& range) {
    const Json* j = Next(name);
    if (!j)
        return;
    if (!j->is_number_integer())
        return Fail("expected an integer");
    // Must come before the signed read: 9223372036854775808 would turn into a negative number and
    // could then pass the range check.
    if (j->is_number_unsigned() &&
        j->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Fail("integer out of range");
    std::int64_t x = j->get<std::int64_t>();
    if (x < range.min || x > range.max)
        return Fail(std::to_string(x) + " is out of range (" + std::to_string(range.min) + " to " +
                    std::to_string(range.max) + ")");
    v = x;
}

void JsonFieldReader::Value(std::string_view name, double& v) {
    const Json* j = Next(name);
    if (!j)
        return;
    double d = 0;
    if (!ReadNumber(*j, d))
        return Fail("expected a number");
    v = d;
}

void JsonFieldReader::Value(std::string_view name, std::string& v) {
    const Json* j = Next(name);
    if (!j)
        return;
    if (!j->is_string())
        return Fail("expected a string");
    v = j->get<std::string>();
}

void JsonFieldReader::Floats(std::string_view name, float* v, int n) {
    const Json* j = Next(name);
    if (!j)
        return;
    auto expected = [n] { return "expected a list of " + std::to_string(n) + " numbers"; };
    if (!j->is_array() || j->size() != static_cast<size_t>(n))
        return Fail(expected());
    // All numbers are read here first, so a bad entry leaves `v` untouched; up to 16 need no heap
    // memory.
    double tmp[16];
    std::vector<double> big;
    double* out = tmp;
    if (n > 16) {
        big.resize(static_cast<size_t>(n));
        out = big.data();
    }
    for (int i = 0; i < n; ++i)
        if (!ReadNumber((*j)[static_cast<size_t>(i)], out[i]))
            return Fail(expected());
    for (int i = 0; i < n; ++i)
        v[i] = static_cast<float>(out[i]);
}

void JsonFieldReader::Reference(std::string_view name, Handle& h, const RefKind& kind) {
    const Json* j = Next(name);
    if (!j)
        return;
    if (j->is_null()) {
        h = {};
        return;
    }
    const char* expected = "expected a reference ({\"object\": id} or null)";
    if (!j->is_object())
        return Fail(expected);
    RefSpec wanted;
    // An object or external id is required; {"component": "X"} alone is refused.
    bool hasTarget = false;
    for (const auto& [key, value] : j->items()) {
        if (key == "object" && value.is_number_integer()) {
            wanted.object = value.get<std::int64_t>();
            hasTarget = true;
        } else if (key == "external" && value.is_number_integer()) {
            wanted.external = value.get<std::int64_t>();
            hasTarget = true;
        } else if (key == "component" && value.is_string()) {
            wanted.component = value.get_ref<const std::string&>();
        } else if (key == "object" || key == "external" || key == "component") {
            // The right-typed cases were taken above, so a known key that gets here has a value of
            // the wrong type, as in {"object": "5"}.
            return FailAt(FieldPath() + JsonPointerStep(key),
                          key == "component" ? "expected a string" : "expected an integer");
        } else {
            return FailAt(FieldPath() + JsonPointerStep(key), "unknown key");
        }
    }
    if (!hasTarget)
        return Fail(expected);
    Handle out;
    // Without a resolver the stored form is still checked, but `h` ends up empty.
    if (refs_) {
        std::string err = refs_->Resolve(wanted, kind, out);
        if (!err.empty())
            return Fail(err);
    }
    h = out;
}

void JsonFieldReader::Asset(std::string_view name, std::string& assetName, const AssetKind& kind) {
    const Json* j = Next(name);
    if (!j)
        return;
    if (j->is_null()) {
        assetName.clear();
        return;
    }
    auto expected = [&kind] {
        return std::string("expected a ") + kind.typeName + " asset ({\"asset\": name} or null)";
    };
    if (!j->is_object())
        return Fail(expected());
    std::string value;
    bool has = false;
    for (const auto& [key, v] : j->items()) {
        if (key == "asset" && v.is_string()) {
            value = v.get<std::string>();
            has = true;
        } else if (key == "type" && v.is_string()) {
            // The type is optional, but when given it must match, wherever it stands among the
            // keys.
            if (v.get_ref<const std::string&>() != kind.typeName)
                return FailAt(FieldPath() + "/type", "expected a " + std::string(kind.typeName) +
                                                         " asset, not a " + v.get<std::string>());
        } else {
            return FailAt(FieldPath() + JsonPointerStep(key),
                          key == "asset" || key == "type" ? "expected a string" : "unknown key");
        }
    }
    if (!has)
        return Fail(expected());
    assetName = std::move(value);
}

void JsonFieldReader::BeginRecord(std::string_view name) {
    const Json* j = Next(name);
    if (j && !j->is_object()) {
        Fail("expected an object");
        j = nullptr;
    }
    // Pushed even when the record is missing or faulty, so that EndRecord has a frame to pop; with
    // a null node the fields inside find nothing.
    stack_.push_back(Frame{j, field_, 0, 0, {}});
}

void JsonFieldReader::EndRecord() {
    if (stack_.size() <= 1)
        return;
    // Before the pop, since the check needs this record's frame for its members and its path.
    CheckUnread();
    stack_.pop_back();
}

void JsonFieldReader::BeginList(std::string_view name, size_t& count) {
    const Json* j = Next(name);
    if (j && !j->is_array()) {
        Fail("expected a list");
        j = nullptr;
    }
    // Left alone when the list is missing, so the caller keeps the size it had and its elements
    // stay as they are.
    if (j)
        count = j->size();
    stack_.push_back(Frame{j, field_, 0, 0, {}});
}

void JsonFieldReader::EndList() {
    if (stack_.size() > 1)
        stack_.pop_back();
}

void JsonFieldReader::CheckUnread() {
    const Frame& f = stack_.back();
    if (!f.node || failed() || !f.node->is_object())
        return;
    const auto& obj = f.node->get_ref<const Json::object_t&>();
    for (size_t at = 0; at < obj.size(); ++at) {
        // With three members and a readMask of 101 in binary, position 1 was never asked for and
        // is reported.
        const bool read =
            at < 64 ? (f.readMask >> at) & 1 : std::find(f.read.begin(), f.read.end(), at) != f.read.end();
        if (!read)
            return FailAt(PathTo(stack_.size(), nullptr) +
                              JsonPointerStep((obj.begin() + static_cast<std::ptrdiff_t>(at))->first),
                          "unknown field");
    }
}

void JsonFieldReader::Finish() {
    if (stack_.size() == 1)
        CheckUnread();
    else if (!stack_.empty()) {
        // Frames still open are dropped unchecked; only the root's members are examined, which
        // EndRecord never does since it does not pop the root.
        stack_.resize(1);
        CheckUnread();
    }
}

} // namespace sawfly
