#pragma once
// A light source. Directional lights shine along their transform's forward axis; spot lights
// from their position along it; point lights in every direction within range.
#include <algorithm>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {

// Numbers as the original engine stores them.
enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::white;
  float intensity = 1.0f;
  float range = 10.0f;       // world units (point and spot)
  float spotAngle = 30.0f;   // full cone angle, degrees
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;
  float shadowBias = 0.05f;
  int cullingMask = -1;

  // Enabled lights on active objects, in the order they were enabled.
  static const std::vector<Light*>& ActiveLights() { return Enabled(); }

  ~Light() override { std::erase(Enabled(), this); }

 protected:
  void OnEnable() override {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
  }
  void OnDisable() override { std::erase(Enabled(), this); }

 private:
  static std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
  }
};

}  // namespace engine
