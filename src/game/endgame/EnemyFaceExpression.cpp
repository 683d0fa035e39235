/*
 * Picks the texture for an expression and sets it as the main texture of the face renderer's
 * material.
 */
#include "game/endgame/EnemyFaceExpression.h"

#include "platform/io/Fields.h"
#include "platform/render/MeshRenderer.h"

namespace sawfly {

void EnemyFaceExpression::VisitFields(FieldVisitor& v) {
    Field(v, "faceObject", faceObject);
    Field(v, "Happy", Happy);
    Field(v, "Panic", Panic);
    Field(v, "Defeated", Defeated);
    Field(v, "Shock", Shock);
    Field(v, "Cat", Cat);
}

void EnemyFaceExpression::ChangeFace(FaceExpression emotion) {
    // Points at the chosen field. It is never null after the switch, because each named case sets
    // it and the default returns.
    const AssetRef<Texture>* picture = nullptr;
    switch (emotion) {
    case FaceExpression::Happy:
        picture = &Happy;
        break;
    case FaceExpression::Panic:
        picture = &Panic;
        break;
    case FaceExpression::Defeated:
        picture = &Defeated;
        break;
    case FaceExpression::Shock:
        picture = &Shock;
        break;
    case FaceExpression::Cat:
        picture = &Cat;
        break;
    // NONE and any value outside the enum end here, before the renderer is touched.
    default:
        return;
    }
    if (MeshRenderer* face = faceObject.Get())
        face->material()->SetMainTexture(picture->Get());
}

} // namespace sawfly
