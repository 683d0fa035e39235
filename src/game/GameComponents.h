#pragma once

namespace sawfly {

// Registers every game component type with the component registry (scene files name them).
void RegisterGameComponents();

} // namespace sawfly
