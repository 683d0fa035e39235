#include "game/GameComponents.h"

#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/presentation/hudManager.h"
#include "game/progress/DataManager.h"
#include "platform/io/ComponentRegistry.h"

namespace sawfly {

void RegisterGameComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<GameController>();
    r.Register<GlobalVariables>();
    r.Register<DataManager>();
    r.Register<hudManager>();
}

} // namespace sawfly
