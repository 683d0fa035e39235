#pragma once
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace sawfly {

// dynamic_cast<T*> of a component, with the outcome for each concrete class remembered:
// lookups mostly ask about classes that do not match, and a failed dynamic_cast walks the
// whole class tree, comparing type names as strings. Whether a class converts to T is the
// same for all its objects, so only the matches still pay for the cast. One table per
// thread and per T; `c` must not be null.
template <class T, class C> T* ComponentCast(C* c) {
    if constexpr (std::is_base_of_v<T, C>)
        return c;
    thread_local std::unordered_map<const std::type_info*, bool> converts;
    const std::type_info* type = &typeid(*c);
    auto it = converts.find(type);
    if (it == converts.end())
        it = converts.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
    return it->second ? dynamic_cast<T*>(c) : nullptr;
}

} // namespace sawfly
