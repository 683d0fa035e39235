/*
 * Passes Quat and Color32 through four-float tuples and rebuilds them from whatever the visitor
 * leaves there.
 */
#include "platform/io/Fields.h"

namespace sawfly {

void Field(FieldVisitor& v, std::string_view name, Quat& f) {
    float q[4] = {f.x, f.y, f.z, f.w};
    v.Floats(name, q, 4);
    // The constructor takes w first.
    f = Quat(q[3], q[0], q[1], q[2]);
}

void Field(FieldVisitor& v, std::string_view name, Color32& f) {
    float c[4] = {float(f.r), float(f.g), float(f.b), float(f.a)};
    v.Floats(name, c, 4);
    // Clamps, then rounds: 127.5 gives 128, -3 gives 0.
    auto b = [](float x) { return static_cast<std::uint8_t>(x < 0 ? 0 : x > 255 ? 255 : x + 0.5f); };
    f = Color32(b(c[0]), b(c[1]), b(c[2]), b(c[3]));
}

} // namespace sawfly
