#pragma once
// A float-valued curve over time made of keyframes joined by cubic Hermite segments, as
// designers author them for easing, fades and spawn rates. Outside the keys the first and
// last values are held (clamped ends). Tangents are slopes in value units per time unit.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class AnimationCurve {
 public:
  // Sorted by time. Code that edits this directly must keep it sorted; AddKey, RemoveKey and
  // SetKeys do so.
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> initial) { SetKeys(std::vector<Keyframe>(initial)); }
  explicit AnimationCurve(std::vector<Keyframe> initial) { SetKeys(std::move(initial)); }

  void SetKeys(std::vector<Keyframe> newKeys) {
    keys = std::move(newKeys);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  }

  int length() const { return static_cast<int>(keys.size()); }

  // 0 for an empty curve. A segment whose tangent is infinite is stepped: it holds the
  // left key's value until the right key.
  float Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float t = (time - k0.time) / dt;
    float t2 = t * t;
    float t3 = t2 * t;
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * k0.value + (t3 - 2.0f * t2 + t) * m0 +
           (-2.0f * t3 + 3.0f * t2) * k1.value + (t3 - t2) * m1;
  }

  // Flat tangents. Returns the new key's index, or -1 (curve unchanged) when a key already
  // sits at that time.
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  int AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) return -1;
    auto inserted = keys.insert(at, key);
    return static_cast<int>(inserted - keys.begin());
  }
  // Ignores an index out of range.
  void RemoveKey(int index) {
    if (index >= 0 && index < length()) keys.erase(keys.begin() + index);
  }

  // Straight line; both keys carry the slope as tangents. One key when the times match.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, slope, slope),
                          Keyframe(timeEnd, valueEnd, slope, slope)};
  }
  static AnimationCurve Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
  }
  // Flat at both ends (smoothstep between the values).
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
  }

  // The shapes below all run over t in [0, 1].

  // (0, 0, out 0) -> (1, 1, in 2): exactly t^2, a slow start.
  static AnimationCurve EaseIn() {
    return AnimationCurve{Keyframe(0.0f, 0.0f, 0.0f, 0.0f), Keyframe(1.0f, 1.0f, 2.0f, 2.0f)};
  }
  // (0, 0, out 2) -> (1, 1, in 0): exactly 2t - t^2, a fast start and a flat end.
  static AnimationCurve EaseOut() {
    return AnimationCurve{Keyframe(0.0f, 0.0f, 2.0f, 2.0f), Keyframe(1.0f, 1.0f, 0.0f, 0.0f)};
  }
  // (0, 0) -> (1, 1), all tangents 0: smoothstep 3t^2 - 2t^3.
  static AnimationCurve EaseInOutCurve() { return EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); }
  // (0, 0) -> (0.5, 1) -> (1, 0), all tangents 0: a smooth hill peaking at the middle.
  static AnimationCurve Mountain() {
    return AnimationCurve{Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.0f)};
  }
  // (0, 1) -> (0.5, 0) -> (1, 1), all tangents 0: a smooth valley, Mountain upside down.
  static AnimationCurve MountainReverse() {
    return AnimationCurve{Keyframe(0.0f, 1.0f), Keyframe(0.5f, 0.0f), Keyframe(1.0f, 1.0f)};
  }
};

}  // namespace engine
