#pragma once
// Whether a physics query reports trigger colliders: UseGlobal follows
// Physics::queriesHitTriggers, Ignore never reports them, Collide always does.
namespace engine {

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

}  // namespace engine
