#pragma once
#include "game/core/Singleton.h"

#include <vector>

namespace sawfly {

class Camera;

// The level's cameras: collects them as they start, restores the saved one, cycles through
// them and turns the active one to its end-game angle.
class CameraManager : public Singleton<CameraManager> {
    SAWFLY_COMPONENT(CameraManager)
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";
    static constexpr const char* kInactiveCameraTag = "Untagged";
    static constexpr int kCamerasPerLevel = 4;

    // Filled by the level's cameras at run time; not stored with the scene.
    std::vector<Ref<Camera>> InGameCameraList;
    int CameraID = 0;
    float rotationSpeed = 3;
    std::vector<Vec3> EndGameCameraPosition;
    Vec3 positionOverWrite{0};

    void VisitFields(FieldVisitor& v) override;

    void AddCameraToChange(Camera* camera);
    // -1 moves to the next camera and saves the choice; any other value selects that index.
    void ChangeCameraMode(int _cameraIndex);
    void RotateMainCamera(int num);

  private:
    Camera* CameraAt(int index) const;
};

} // namespace sawfly
