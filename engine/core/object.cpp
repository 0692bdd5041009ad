#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

// Never freed: objects held by statics (prefab assets, say) may be destroyed at exit after
// any function-local table would have been.
SlotTable& Table() {
  static SlotTable* table = new SlotTable();
  return *table;
}

}  // namespace

Object::Object() : id_(ObjectRegistry::Register(this)) {}

Object::~Object() {
  if (alive_) ObjectRegistry::Unregister(id_);
}

int Object::GetInstanceID() const {
  return static_cast<int>((id_.index & 0xFFFFFu) | ((id_.generation & 0x7FFu) << 20));
}

void Object::MarkDestroyed() {
  if (!alive_) return;
  alive_ = false;
  ObjectRegistry::Unregister(id_);
}

ObjectId ObjectRegistry::Register(Object* object) {
  auto& table = Table();
  std::uint32_t index;
  if (!table.freeList.empty()) {
    index = table.freeList.back();
    table.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.push_back(Slot{});
  }
  table.slots[index].object = object;
  ++table.live;
  return ObjectId{index, table.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  auto& table = Table();
  if (id.index == 0 || id.index >= table.slots.size()) return;
  Slot& slot = table.slots[id.index];
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  // Skip generation 0 on wrap-around so a default ObjectId never matches.
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  table.freeList.push_back(id.index);
  --table.live;
}

Object* ObjectRegistry::Find(ObjectId id) {
  auto& table = Table();
  if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() { return Table().live; }

}  // namespace engine
