#pragma once
// Particle colours: one colour, a gradient over time, or a random pick between two of either.
#include "engine/core/color.h"
#include "engine/render/gradient.h"

namespace engine {

// Numbers as the original engine stores them. RandomColor picks a point of the gradient.
enum class ParticleSystemGradientMode { Color = 0, Gradient = 1, TwoGradients = 2, TwoColors = 3, RandomColor = 4 };

struct MinMaxGradient {
  ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
  Color colorMin = Color::white;
  Color colorMax = Color::white;  // the colour in Color mode
  engine::Gradient gradientMin;
  engine::Gradient gradientMax;  // the gradient in Gradient and RandomColor modes

  MinMaxGradient() = default;
  MinMaxGradient(const Color& color) : colorMin(color), colorMax(color) {}  // implicit: a setting reads as a plain colour
  MinMaxGradient(const Color& min, const Color& max) : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
  MinMaxGradient(engine::Gradient gradient) : mode(ParticleSystemGradientMode::Gradient), gradientMax(std::move(gradient)) {}
  MinMaxGradient(engine::Gradient min, engine::Gradient max)
      : mode(ParticleSystemGradientMode::TwoGradients), gradientMin(std::move(min)), gradientMax(std::move(max)) {}

  Color color() const { return colorMax; }

  Color Evaluate(float time, float lerpFactor = 0.0f) const {
    switch (mode) {
      case ParticleSystemGradientMode::Color: return colorMax;
      case ParticleSystemGradientMode::TwoColors: return Color::Lerp(colorMin, colorMax, lerpFactor);
      case ParticleSystemGradientMode::Gradient: return gradientMax.Evaluate(time);
      case ParticleSystemGradientMode::TwoGradients:
        return Color::Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), lerpFactor);
      case ParticleSystemGradientMode::RandomColor: return gradientMax.Evaluate(lerpFactor);
    }
    return colorMax;
  }
};

}  // namespace engine
