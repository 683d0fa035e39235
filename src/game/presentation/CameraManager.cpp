/*
 * Keeps the list of a level's cameras and decides which of them is on. Cameras arrive one by one
 * through AddCameraToChange, and the arrival that completes the set restores the camera whose name
 * was saved. ChangeCameraMode then moves CameraID, which RotateMainCamera uses to find the camera
 * to turn. The enabled state and the tag of a camera are changed together.
 */
#include "game/presentation/CameraManager.h"

#include "game/progress/DataManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

namespace sawfly {

Camera* CameraManager::CameraAt(int index) const {
    if (index < 0 || index >= static_cast<int>(InGameCameraList.size()))
        return nullptr;
    return InGameCameraList[static_cast<size_t>(index)].Get();
}

void CameraManager::AddCameraToChange(Camera* camera) {
    if (!camera)
        return;
    // A new level's list: the number left from the last level indexes nothing here.
    if (InGameCameraList.empty())
        CameraID = 0;
    // A camera tagged as main takes the front, index 0, where CameraID starts. The one displaced
    // goes to the end: A, B plus main M gives M, B, A.
    if (camera->gameObject().CompareTag(kMainCameraTag) && !InGameCameraList.empty()) {
        Ref<Camera> first = InGameCameraList.front();
        InGameCameraList.front() = camera;
        InGameCameraList.push_back(first);
    } else {
        InGameCameraList.push_back(camera);
    }

    // The saved name is looked up just once, when the count reaches exactly four, since earlier
    // the wanted camera may not have arrived. With no match the scene's own choice stays.
    if (static_cast<int>(InGameCameraList.size()) != kCamerasPerLevel)
        return;
    const std::string& saved = DataManager::Instance()->data.CameraName;
    for (int i = 0; i < static_cast<int>(InGameCameraList.size()); ++i) {
        Camera* c = CameraAt(i);
        if (c && c->gameObject().name == saved) {
            ChangeCameraMode(i);
            // Whatever the scene switched on, only the chosen camera stays on.
            for (int j = 0; j < static_cast<int>(InGameCameraList.size()); ++j) {
                Camera* other = CameraAt(j);
                if (other && j != CameraID) {
                    other->SetEnabled(false);
                    other->gameObject().tag = kInactiveCameraTag;
                }
            }
            return;
        }
    }
}

// Only a call with -1 writes the choice to the preferences, so restoring a saved camera does not
// save it again. Stepping on from index 3 of 4 wraps to 0.
void CameraManager::ChangeCameraMode(int _cameraIndex) {
    if (InGameCameraList.empty())
        return;
    if (Camera* current = CameraAt(CameraID)) {
        current->SetEnabled(false);
        current->gameObject().tag = kInactiveCameraTag;
    }

    ++CameraID;
    if (_cameraIndex != -1)
        CameraID = _cameraIndex;
    else if (CameraID >= static_cast<int>(InGameCameraList.size()))
        CameraID = 0;

    Camera* next = CameraAt(CameraID);
    if (!next)
        return;
    next->SetEnabled(true);
    next->gameObject().tag = kMainCameraTag;

    if (_cameraIndex == -1) {
        DataManager* dm = DataManager::Instance();
        dm->data.CameraName = next->gameObject().name;
        Preferences::Current().SetString(dm->CameraType, dm->data.CameraName);
    }
}

void CameraManager::RotateMainCamera(int num) {
    const int angles = static_cast<int>(EndGameCameraPosition.size());
    int index = num;
    // A negative num asks for the angle that belongs to the active camera. If CameraID has no
    // angle, index stays negative and the call ends at the log line.
    if (num < 0 && CameraID >= 0 && CameraID < angles)
        index = CameraID;
    if (index < 0 || index >= angles) {
        Log::Write("No end-game camera angle for index " + std::to_string(index));
        return;
    }
    Camera* active = CameraAt(CameraID);
    if (!active)
        active = Camera::main();
    if (!active)
        return;
    Tweens::Rotate(active->transform(), EndGameCameraPosition[static_cast<size_t>(index)], rotationSpeed);
}

void CameraManager::VisitFields(FieldVisitor& v) {
    Field(v, "CameraID", CameraID);
    Field(v, "rotationSpeed", rotationSpeed);
    Field(v, "EndGameCameraPosition", EndGameCameraPosition);
    Field(v, "positionOverWrite", positionOverWrite);
}

} // namespace sawfly
