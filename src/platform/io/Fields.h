#pragma once
// Stored fields of components and records. Each component lists its fields once:
//
//   void VisitFields(FieldVisitor& v) override {
//       Field(v, "scenesLimitInMemeory", scenesLimitInMemeory);
//       Field(v, "Levels", Levels);             // std::vector<Ref<GameObject>>
//       Field(v, "data", data);                 // a record with its own VisitFields
//   }
//
// The same list serves loading and saving scene files, copying templates and copying
// components. Supported: bool, int, float, double, std::string, Vec2/3/4, Quat, Color,
// Color32, enums (stored as int), Ref<T>, records, std::vector and std::array of those.
#include "platform/io/StoredRange.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Watched.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sawfly {

class GameObject;
class Object;

// What a reference field points at: a scene object, a transform, or the first component
// of a type (or interface) on the referenced object.
struct RefKind {
    const char* typeName;                     // "GameObject", "Transform" or a component type
    Object* (*resolve)(GameObject* target);   // from the referenced object to the target
    GameObject* (*ownerOf)(Object* target);   // from the target back to its object
    bool (*accepts)(const Object* candidate); // whether a reference of this kind may hold it
};

// Shared assets (meshes, materials, textures, sprites, clips ...) are stored by name.
struct AssetKind {
    const char* typeName;
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    // True while reading values into the fields (loading, copying into).
    virtual bool Reading() const = 0;

    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, std::int64_t& v) = 0;
    // An integer that must lie in `range`; readers that check values refuse others.
    virtual void Integer(std::string_view name, std::int64_t& v, const StoredRange& range) {
        (void)range;
        Value(name, v);
    }
    virtual void Value(std::string_view name, double& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    // Fixed-size float tuples (vectors, quaternions, colours); `n` floats at `v`.
    virtual void Floats(std::string_view name, float* v, int n) = 0;
    virtual void Reference(std::string_view name, Handle& h, const RefKind& kind) = 0;
    // A named shared asset; `name` is its registry name ("" for none).
    virtual void Asset(std::string_view field, std::string& assetName, const AssetKind& kind) = 0;

    virtual void BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    // Writing: `count` is the list's size. Reading: the visitor sets it.
    virtual void BeginList(std::string_view name, size_t& count) = 0;
    virtual void EndList() = 0;
};

// ---- dispatch by field type

inline void Field(FieldVisitor& v, std::string_view name, bool& f) {
    v.Value(name, f);
}
inline void Field(FieldVisitor& v, std::string_view name, std::string& f) {
    v.Value(name, f);
}
inline void Field(FieldVisitor& v, std::string_view name, double& f) {
    v.Value(name, f);
}
inline void Field(FieldVisitor& v, std::string_view name, float& f) {
    double d = f;
    v.Value(name, d);
    f = static_cast<float>(d);
}
template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) void Field(FieldVisitor& v, std::string_view name,
                                                                       I& f) {
    std::int64_t x = static_cast<std::int64_t>(f);
    v.Value(name, x);
    f = static_cast<I>(x);
}
template <class E>
requires std::is_enum_v<E>
void Field(FieldVisitor& v, std::string_view name, E& f) {
    std::int64_t x = static_cast<std::int64_t>(f);
    v.Integer(name, x, kStoredRange<E>);
    f = static_cast<E>(x);
}
inline void Field(FieldVisitor& v, std::string_view name, Vec2& f) {
    v.Floats(name, &f.x, 2);
}
inline void Field(FieldVisitor& v, std::string_view name, Vec3& f) {
    v.Floats(name, &f.x, 3);
}
inline void Field(FieldVisitor& v, std::string_view name, Vec4& f) {
    v.Floats(name, &f.x, 4);
}
inline void Field(FieldVisitor& v, std::string_view name, Color& f) {
    v.Floats(name, &f.r, 4);
}
void Field(FieldVisitor& v, std::string_view name, Quat& f);    // stored as x, y, z, w
void Field(FieldVisitor& v, std::string_view name, Color32& f); // stored as four 0..255 numbers

// Reference kinds.
template <class T> const RefKind& RefKindOf();
// A watched setting is read and written through a copy; only reading assigns it.
template <class T> void Field(FieldVisitor& v, std::string_view name, Watched<T>& f) {
    T value = f;
    Field(v, name, value);
    if (v.Reading())
        f = value;
}
template <class T> void Field(FieldVisitor& v, std::string_view name, Ref<T>& f) {
    Handle h = f.GetHandle();
    v.Reference(name, h, RefKindOf<T>());
    f.SetHandle(h);
}

// Records: any type with `void VisitFields(FieldVisitor&)` that is not a component.
template <class R>
concept StoredRecord = requires(R r, FieldVisitor& v) {
    r.VisitFields(v);
};

template <StoredRecord R>
requires(!std::is_base_of_v<Object, R>) void Field(FieldVisitor& v, std::string_view name, R& f) {
    v.BeginRecord(name);
    f.VisitFields(v);
    v.EndRecord();
}

template <class T> void Field(FieldVisitor& v, std::string_view name, std::vector<T>& list) {
    size_t n = list.size();
    v.BeginList(name, n);
    if (v.Reading())
        list.resize(n);
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = list[i];
            Field(v, {}, b);
            list[i] = b;
        } else {
            Field(v, {}, list[i]);
        }
    }
    v.EndList();
}

template <class T, size_t N> void Field(FieldVisitor& v, std::string_view name, std::array<T, N>& arr) {
    size_t n = N;
    v.BeginList(name, n);
    for (size_t i = 0; i < N && i < n; ++i)
        Field(v, {}, arr[i]);
    v.EndList();
}

// Shared lists (copied records share them): stored inline as lists.
template <class T> void Field(FieldVisitor& v, std::string_view name, std::shared_ptr<std::vector<T>>& list) {
    if (!list)
        list = std::make_shared<std::vector<T>>();
    Field(v, name, *list);
}

} // namespace sawfly

// Reference kinds need the scene-object types.
#include "platform/scene/GameObject.h"

namespace sawfly {

template <class T> const RefKind& RefKindOf() {
    static const RefKind kind{[] {
                                  if constexpr (std::is_same_v<T, GameObject>)
                                      return "GameObject";
                                  else if constexpr (std::is_same_v<T, Transform>)
                                      return "Transform";
                                  else if constexpr (requires { T::kTypeName; })
                                      return T::kTypeName;
                                  else
                                      return "Component";
                              }(),
                              [](GameObject* go) -> Object* {
                                  if (!go)
                                      return nullptr;
                                  if constexpr (std::is_same_v<T, GameObject>)
                                      return go;
                                  else if constexpr (std::is_same_v<T, Transform>)
                                      return &go->transform();
                                  else {
                                      T* t = go->GetComponent<T>();
                                      if (!t)
                                          return nullptr;
                                      if constexpr (std::is_base_of_v<Object, T>)
                                          return t;
                                      else
                                          return dynamic_cast<Object*>(t);
                                  }
                              },
                              [](Object* o) -> GameObject* {
                                  if (!o)
                                      return nullptr;
                                  if (auto* g = dynamic_cast<GameObject*>(o))
                                      return g;
                                  if (auto* t = dynamic_cast<Transform*>(o))
                                      return &t->gameObject();
                                  if (auto* c = dynamic_cast<Component*>(o))
                                      return &c->gameObject();
                                  return nullptr;
                              },
                              [](const Object* o) -> bool { return dynamic_cast<const T*>(o) != nullptr; }};
    return kind;
}

} // namespace sawfly
