#include "platform/io/ComponentRegistry.h"

namespace sawfly {

// One line per engine component type; each module adds its own.
void RegisterPlatformComponents() {
    [[maybe_unused]] auto& r = ComponentRegistry::Get();
}

} // namespace sawfly
