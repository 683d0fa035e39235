#pragma once

namespace sawfly {

// Registers the engine's own components (renderers, colliders, UI widgets ...).
void RegisterPlatformComponents();

} // namespace sawfly
