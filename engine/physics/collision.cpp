/*
 * Carries one contact's data to a collision callback and resolves which object was hit. The
 * contact list is moved in, so passing a temporary avoids a copy.
 */
#include "engine/physics/collision.h"

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collision::Collision(Collider* other, Rigidbody* otherBody, std::vector<ContactPoint> contacts,
                     Vector3 relativeVelocity, Vector3 impulse)
    : collider_(other),
      rigidbody_(otherBody),
      contacts_(std::move(contacts)),
      relativeVelocity_(relativeVelocity),
      impulse_(impulse) {}

GameObject* Collision::gameObject() const {
  // The body wins, so hitting a child collider reports the object that holds the Rigidbody.
  if (rigidbody_ != nullptr) return &rigidbody_->gameObject();
  return collider_ != nullptr ? &collider_->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  GameObject* object = gameObject();
  // Null for a default-constructed Collision, which has neither body nor collider.
  return object != nullptr ? &object->transform() : nullptr;
}

const ContactPoint& Collision::GetContact(int index) const {
  // Checked before the cast, which would turn a negative index into a huge one.
  if (index < 0 || index >= contactCount()) {
    throw std::out_of_range("Collision::GetContact: index " + std::to_string(index) + " is outside 0.." +
                            std::to_string(contactCount() - 1));
  }
  return contacts_[static_cast<std::size_t>(index)];
}

}  // namespace engine
