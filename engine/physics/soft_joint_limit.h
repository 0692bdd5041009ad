#pragma once
// An angular limit of a joint, in degrees.
namespace engine {

struct SoftJointLimit {
  float limit = 0.0f;
};

}  // namespace engine
