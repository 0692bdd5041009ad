#pragma once
// Particle settings that are a constant, a random pick between two constants, a curve over
// the system's or the particle's normalised time, or a random blend of two curves.
#include "engine/core/animation_curve.h"
#include "engine/core/mathf.h"

namespace engine {

// Numbers as the original engine stores them.
enum class ParticleSystemCurveMode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };

struct MinMaxCurve {
  ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
  float constantMin = 0.0f;
  float constantMax = 0.0f;  // the constant in Constant mode
  float curveMultiplier = 1.0f;
  AnimationCurve curveMin;
  AnimationCurve curveMax;  // the curve in Curve mode

  MinMaxCurve() = default;
  MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}  // implicit: a setting reads as a plain number
  MinMaxCurve(float min, float max) : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
  MinMaxCurve(float multiplier, AnimationCurve curve)
      : mode(ParticleSystemCurveMode::Curve), curveMultiplier(multiplier), curveMax(std::move(curve)) {}
  MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max)
      : mode(ParticleSystemCurveMode::TwoCurves), curveMultiplier(multiplier), curveMin(std::move(min)), curveMax(std::move(max)) {}

  float constant() const { return constantMax; }

  // time is normalised (0..1); lerpFactor (0..1) picks between the two constants or curves.
  float Evaluate(float time, float lerpFactor = 0.0f) const {
    switch (mode) {
      case ParticleSystemCurveMode::Constant: return constantMax;
      case ParticleSystemCurveMode::TwoConstants: return Mathf::Lerp(constantMin, constantMax, lerpFactor);
      case ParticleSystemCurveMode::Curve: return curveMax.Evaluate(time) * curveMultiplier;
      case ParticleSystemCurveMode::TwoCurves:
        return Mathf::Lerp(curveMin.Evaluate(time), curveMax.Evaluate(time), lerpFactor) * curveMultiplier;
    }
    return constantMax;
  }
  // The largest value it can take, for bounds and buffer sizes.
  float Max() const {
    switch (mode) {
      case ParticleSystemCurveMode::Constant: return constantMax;
      case ParticleSystemCurveMode::TwoConstants: return Mathf::Max(constantMin, constantMax);
      case ParticleSystemCurveMode::Curve:
      case ParticleSystemCurveMode::TwoCurves: {
        float most = 0.0f;
        for (const auto* curve : {&curveMin, &curveMax}) {
          for (const Keyframe& k : curve->keys) most = Mathf::Max(most, k.value * curveMultiplier);
        }
        return most;
      }
    }
    return constantMax;
  }
};

}  // namespace engine
