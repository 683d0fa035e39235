#pragma once

namespace sawfly {

// Surface values a collider can carry; kept with the object that names it.
struct PhysicsMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;
};

} // namespace sawfly
