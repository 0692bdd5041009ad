#pragma once
// Base of everything that can be destroyed: game objects and their components. Every live
// object holds a slot in a global table; a Ref<T> (object.h's ObjectId plus type) finds it
// only while the slot's generation matches, so a destroyed object reads as null everywhere.
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // A stable number while the object lives (the slot and generation folded together).
  int GetInstanceID() const;

  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  // False from the moment the object is destroyed (its Refs read as null), even though its
  // memory stays valid until the end of the frame so the code that destroyed it can return.
  bool IsAlive() const { return alive_; }

 protected:
  // Called once by the scene when the object is destroyed; releases the slot.
  void MarkDestroyed();
  friend class Scene;

 private:
  ObjectId id_;
  bool alive_ = true;
  std::string name_;
};

// The slot table behind ObjectId. Main thread only.
class ObjectRegistry {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Find(ObjectId id);
  static std::size_t LiveCount();
};

}  // namespace engine
