/*
 * Registers its camera with the camera manager at start, which counts toward the level's full set.
 */
#include "game/presentation/CameraInfo.h"

#include "game/presentation/CameraManager.h"
#include "platform/io/Fields.h"
#include "platform/render/Camera.h"

namespace sawfly {

void CameraInfo::Start() {
    CameraManager::Instance()->AddCameraToChange(info.Get());
}

void CameraInfo::VisitFields(FieldVisitor& v) {
    Field(v, "info", info);
}

} // namespace sawfly
