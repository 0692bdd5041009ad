/*
 * Copies the object's local position, rotation and scale into the matching offset fields.
 */
#include "game/contestants/skin_obj.h"

#include "engine/core/transform.h"

namespace marudo {

void SkinObj::Bake() {
  localPosOffset = transform().localPosition();
  localRotOffset = transform().localRotation();
  scaleOffset = transform().localScale();
}

}  // namespace marudo
