/*
 * Builds a JSON tree from visited fields: each one ends in Put, which adds to the container on top
 * of stack_. Open and Close move that top into a record or list and back out, while names_ keeps
 * the steps below the root for Path.
 */
#include "platform/io/JsonFieldWriter.h"

namespace sawfly {

JsonFieldWriter::JsonFieldWriter(Json& out, ReferenceWriter* refs) : refs_(refs) {
    out = Json::object();
    stack_.push_back(&out);
}

Json& JsonFieldWriter::Put(std::string_view name, Json value) {
    Json& top = *stack_.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
        return top.back();
    }
    Json& slot = top[std::string(name)];
    slot = std::move(value);
    return slot;
}

void JsonFieldWriter::Open(std::string_view name, Json empty) {
    // Taken before Put, because the list's size is the new element's index only until that element
    // is added: with two elements present the step is "2".
    std::string step = stack_.back()->is_array() ? std::to_string(stack_.back()->size()) : std::string(name);
    // This pointer into the parent holds while the child is open, since new values go only to the
    // top container.
    stack_.push_back(&Put(name, std::move(empty)));
    names_.push_back(std::move(step));
}

void JsonFieldWriter::Close() {
    // The root frame stays, so stack_.back() is valid even after an unmatched close.
    if (stack_.size() > 1) {
        stack_.pop_back();
        names_.pop_back();
    }
}

std::string JsonFieldWriter::Path(std::string_view name) const {
    std::string p;
    for (const std::string& n : names_)
        p += JsonPointerStep(n);
    if (stack_.back()->is_array())
        p += "/" + std::to_string(stack_.back()->size());
    else
        p += JsonPointerStep(name);
    return p;
}

void JsonFieldWriter::Floats(std::string_view name, float* v, int n) {
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back(static_cast<double>(v[i]));
    Put(name, std::move(list));
}

void JsonFieldWriter::Reference(std::string_view name, Handle& h, const RefKind& kind) {
    Put(name, refs_ && h ? refs_->Write(h, kind, Path(name)) : Json(nullptr));
}

void JsonFieldWriter::Asset(std::string_view name, std::string& assetName, const AssetKind& kind) {
    if (assetName.empty()) {
        Put(name, nullptr);
        return;
    }
    Json a = Json::object();
    a["asset"] = assetName;
    a["type"] = kind.typeName;
    Put(name, std::move(a));
}

} // namespace sawfly
