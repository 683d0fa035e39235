#pragma once
#include "platform/render/Assets.h"
#include "platform/scene/Component.h"

namespace sawfly {

class MeshRenderer;

enum class FaceExpression { Happy = 0, Panic = 1, Defeated = 2, Shock = 3, Cat = 4, NONE = 5 };

// The boss's face: swaps the main texture of the face's material.
class EnemyFaceExpression : public Component {
    SAWFLY_COMPONENT(EnemyFaceExpression)
  public:
    Ref<MeshRenderer> faceObject;
    AssetRef<Texture> Happy;
    AssetRef<Texture> Panic;
    AssetRef<Texture> Defeated;
    AssetRef<Texture> Shock;
    AssetRef<Texture> Cat;

    void VisitFields(FieldVisitor& v) override;

    // NONE, or a face without a picture, leaves the face as it is.
    void ChangeFace(FaceExpression emotion);
};

} // namespace sawfly
