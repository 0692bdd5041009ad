#pragma once
// The red cone of light the doll casts while it looks. Animates the float properties "_Alpha"
// and "_Rotate" of its own renderer's material (the "Cone" shader).
#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"

namespace engine {
class Material;
}

namespace marudo {

class RedLight : public engine::MonoBehaviour {
 public:
  static constexpr const char* kAlphaProperty = "_Alpha";
  static constexpr const char* kRotateProperty = "_Rotate";

  engine::RoutineHandle nowAlphaRoutine;
  engine::RoutineHandle nowRotateRoutine;

  // Invisible at once.
  void InitializeRedLight();
  // From the property's current value to f, linearly over totalTime seconds (0: at once); a
  // new call of the same kind stops the running one.
  void SetAlpha(float f, float totalTime);
  void SetRotate(float f, float totalTime);

  // The material the cone draws with (its renderer's own copy); null without a renderer.
  engine::Material* ConeMaterial();

 private:
  engine::Routine FloatRoutine(const char* property, float target, float totalTime);
};

}  // namespace marudo
