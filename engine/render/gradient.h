#pragma once
// A colour ramp over 0..1 made of colour keys and alpha keys, as designers author particle
// colours over lifetime. Outside the keys the end keys hold.
#include <algorithm>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/mathf.h"

namespace engine {

struct GradientColorKey {
  Color color = Color::white;
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

// Numbers as the original engine stores them. Fixed steps: a key's value holds from the
// previous key up to and including its own time.
enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
 public:
  GradientMode mode = GradientMode::Blend;

  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
  }

  // Sorted by time. An empty list stands for opaque white.
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  }

  Color Evaluate(float time) const {
    const float t = Mathf::Clamp01(time);
    Color rgb = Color::white;
    if (!colorKeys_.empty()) {
      rgb = Sample<GradientColorKey, Color>(colorKeys_, t, [](const GradientColorKey& k) { return k.color; },
                                            [](const Color& a, const Color& b, float u) { return Color::LerpUnclamped(a, b, u); });
    }
    float alpha = 1.0f;
    if (!alphaKeys_.empty()) {
      alpha = Sample<GradientAlphaKey, float>(alphaKeys_, t, [](const GradientAlphaKey& k) { return k.alpha; },
                                              [](float a, float b, float u) { return a + (b - a) * u; });
    }
    return Color(rgb.r, rgb.g, rgb.b, alpha);
  }

 private:
  template <class Key, class Value, class Get, class Mix>
  Value Sample(const std::vector<Key>& keys, float t, Get get, Mix mix) const {
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].time) {
        if (mode == GradientMode::Fixed) return get(keys[i]);
        const float span = keys[i].time - keys[i - 1].time;
        const float u = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
        return mix(get(keys[i - 1]), get(keys[i]), u);
      }
    }
    return get(keys.back());
  }

  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
