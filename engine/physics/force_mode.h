#pragma once
// How Rigidbody::AddForce and AddTorque read their vector: Force (newtons, over the step),
// Impulse (newton-seconds, at once), VelocityChange (metres per second, mass ignored) and
// Acceleration (metres per second squared, over the step, mass ignored).
namespace engine {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

}  // namespace engine
