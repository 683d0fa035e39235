#pragma once
#include <cstdint>
#include <limits>

namespace sawfly {

// The values a stored integer may take, both ends included.
struct StoredRange {
    std::int64_t min = std::numeric_limits<std::int64_t>::min();
    std::int64_t max = std::numeric_limits<std::int64_t>::max();
};

// The values an enumeration's stored fields may take: any integer, unless the enumeration
// states them beside its declaration (where every field of it sees them):
//     template <> inline constexpr StoredRange kStoredRange<EndingType>{0, 3};
// Loading refuses a value outside them as a content error.
template <class E> inline constexpr StoredRange kStoredRange{};

} // namespace sawfly
