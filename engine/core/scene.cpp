/*
 * Turns changes in the object tree into ordered lifecycle calls. A new component is listed for its
 * per-frame hooks, awakened and enabled at once or when the outermost construction scope closes,
 * then queued for Start; the per-frame walks pass over it until then. Flags are set before Awake,
 * OnEnable and Start run, so a hook that re-enters the scene does not repeat them. Destruction
 * requests wait in pendingDestroy_, and destroyed memory moves to dead lists that FreeDestroyed
 * empties. An Asset scene keeps the tree but makes no lifecycle calls.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/time.h"

namespace engine {
namespace {

Scene* g_activeScene = nullptr;

// Lifecycle calls run game code; an exception there is reported and the frame goes on, as
// the original engine does for an exception thrown from a script callback.
template <class Fn>
void Guarded(const char* what, const Component& component, Fn fn) {
  try {
    fn();
  } catch (const std::exception& error) {
    Debug::LogError(std::string(what) + " failed: " + error.what(), &component);
  } catch (...) {
    Debug::LogError(std::string(what) + " failed with a non-standard exception", &component);
  }
}

bool IsBehaviour(const Component& component) { return dynamic_cast<const Behaviour*>(&component) != nullptr; }
bool IsTransform(const Component& component) { return dynamic_cast<const Transform*>(&component) != nullptr; }

}  // namespace

Scene::Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

Scene::~Scene() {
  tearingDown_ = true;
  // A copy, because DestroyObjectNow erases from roots_. An OnDestroy may already have taken a
  // later root with it; that root's memory is still held in deadObjects_, so the IsAlive test
  // below can read it.
  const auto roots = roots_;
  for (Transform* root : roots) {
    if (root->gameObject().IsAlive()) DestroyObjectNow(root->gameObject());
  }
  // Catches the routines that no destroyed object owned, such as those started with an empty
  // owner.
  routines_.StopAll();
  FreeDestroyed();
  if (g_activeScene == this) g_activeScene = nullptr;
}

Scene* Scene::Active() { return g_activeScene; }
void Scene::SetActive(Scene* scene) { g_activeScene = scene; }

GameObject& Scene::CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  if (parent != nullptr && &parent->gameObject().scene() != this) {
    Debug::LogError("Scene::CreateObject: the parent of '" + name + "' lives in another scene; creating it as a root");
    parent = nullptr;
  }
  auto object = std::make_unique<GameObject>(*this, std::move(name), std::move(transform));
  GameObject& ref = *object;
  // The object's own slot in objects_, taken before the push: with 3 objects present the new one
  // gets 3. Release relies on it to remove the object without a search.
  ref.sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  if (parent != nullptr) {
    ref.transform_->AttachTo(parent, -1);
  } else {
    roots_.push_back(ref.transform_);
  }
  return ref;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  const auto slash = nameOrPath.find('/');
  // A slash makes the text a path, split at the first one: "Canvas/Panel/Title" looks for
  // "Panel/Title" under a root named "Canvas". Roots may share a name, so a miss or an inactive
  // match moves on to the next root.
  if (slash != std::string_view::npos) {
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (Transform* root : roots_) {
      if (root->gameObject().name() != rootName) continue;
      Transform* found = root->Find(nameOrPath.substr(slash + 1));
      if (found != nullptr && found->gameObject().activeInHierarchy()) return &found->gameObject();
    }
    return nullptr;
  }
  // Depth-first, first match among active objects.
  std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& go = t->gameObject();
    // Testing the object's own flag is enough: children of an inactive object are never pushed, so
    // whatever is popped has active ancestors.
    if (!go.activeSelf()) continue;
    if (go.name() == nameOrPath) return &go;
    // Pushed in reverse so that the first sibling is popped first.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

// ---- lifecycle -------------------------------------------------------------------------

void Scene::OnComponentAdded(Component& component) {
  if (!lifecycleOn()) return;
  if (IsBehaviour(component)) {
    if (component.hooks_ & Component::kFixedUpdateHook) fixedUpdaters_.emplace_back(&component);
    if (component.hooks_ & Component::kUpdateHook) updaters_.emplace_back(&component);
    if (component.hooks_ & Component::kLateUpdateHook) lateUpdaters_.emplace_back(&component);
  }
  // Already in the update lists at this point, but the per-frame walks ignore it until it is
  // enabled and started.
  if (constructionDepth_ > 0) {
    pendingAwake_.emplace_back(&component);
    return;
  }
  // On an inactive object nothing is called yet; Activate makes the first Awake when the object
  // becomes active.
  if (component.gameObject().activeInHierarchy()) AwakeAndEnable(component);
}

void Scene::AwakeAndEnable(Component& component) {
  if (!component.IsAlive()) return;
  if (!component.awakeCalled_) {
    component.awakeCalled_ = true;
    Guarded("Awake", component, [&] { component.Awake(); });
  }
  // Asked again after Awake, which may have destroyed the component, disabled it or deactivated
  // its object.
  if (component.IsAlive() && component.gameObject().activeInHierarchy() && component.EnabledSelf()) {
    EnableComponent(component);
  }
}

void Scene::EnableComponent(Component& component) {
  if (component.enableCalled_ || !component.IsAlive()) return;
  component.enableCalled_ = true;
  Guarded("OnEnable", component, [&] { component.OnEnable(); });
  // Disabling and enabling again before the first Start queues the component twice;
  // RunPendingStarts drops the second entry because startCalled_ is set by then.
  if (!component.startCalled_ && IsBehaviour(component)) pendingStart_.emplace_back(&component);
}

void Scene::DisableComponent(Component& component) {
  // Pairs the calls: OnDisable runs only after an OnEnable, and once for each, so callers may pass
  // components that were never enabled.
  if (!component.enableCalled_) return;
  component.enableCalled_ = false;
  Guarded("OnDisable", component, [&] { component.OnDisable(); });
}

// Pre-order, parents before children, with inactive objects included, since destruction has to
// reach the whole tree.
void Scene::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
}

// Pre-order; a child that is inactive itself keeps its subtree out (asleep, or already off).
std::vector<GameObject*> Scene::CollectActiveSubtree(GameObject& object) {
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // The starting object is taken whatever its own flag says; only descendants are filtered.
    // Deactivate depends on this when the object's own flag is already off.
    if (go != &object && !go->activeSelf()) continue;
    order.push_back(go);
    const auto& children = go->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return order;
}

void Scene::Activate(GameObject& object) {
  if (!lifecycleOn()) return;
  const std::vector<GameObject*> order = CollectActiveSubtree(object);
  for (GameObject* go : order) {
    // Weak references to a snapshot: an Awake or OnEnable may add or remove components of this
    // same object, which would upset a walk over components_ itself.
    std::vector<Ref<Component>> components;
    for (std::size_t i = 1; i < go->components_.size(); ++i) components.emplace_back(go->components_[i].get());
    for (auto& ref : components) {
      Component* component = ref.get();
      // An earlier hook in this walk may have destroyed the component or switched the object off
      // again; the rest of its components then stay untouched.
      if (component == nullptr || !go->activeInHierarchy()) continue;
      if (constructionDepth_ > 0) {
        pendingAwake_.push_back(ref);
      } else {
        AwakeAndEnable(*component);
      }
    }
  }
}

void Scene::Deactivate(GameObject& object) {
  if (!lifecycleOn()) return;
  const std::vector<GameObject*> order = CollectActiveSubtree(object);
  // Before the first OnDisable, so routines already running on these objects are stopped by the
  // time the hooks run.
  StopRoutinesOf(order);
  for (GameObject* go : order) {
    std::vector<Ref<Component>> components;
    for (std::size_t i = 1; i < go->components_.size(); ++i) components.emplace_back(go->components_[i].get());
    for (auto& ref : components) {
      if (Component* component = ref.get()) DisableComponent(*component);
    }
  }
}

void Scene::StopRoutinesOf(const std::vector<GameObject*>& objects) {
  const auto owners = ownerLists_.Borrow();
  for (GameObject* go : objects) {
    for (auto& component : go->components_) owners->push_back(component->id().index);
  }
  if (owners->empty()) return;
  // Sorted for the binary search below, which lets the scheduler test every routine in one pass.
  // Owners 7, 3, 9 become 3, 7, 9.
  std::sort(owners->begin(), owners->end());
  // Slot indices are unique among live objects, so the index alone identifies the owner.
  routines_.StopAllFor([&owners](ObjectId owner) { return std::binary_search(owners->begin(), owners->end(), owner.index); });
}

void Scene::RootChanged(Transform& transform, Transform* oldParent) {
  const bool wasRoot = oldParent == nullptr;
  const bool isRoot = transform.parent() == nullptr;
  // Only crossing between root and child touches roots_; a move from one parent to another changes
  // nothing here. An object that becomes a root goes to the end of the list.
  if (wasRoot && !isRoot) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &transform), roots_.end());
  } else if (!wasRoot && isRoot) {
    roots_.push_back(&transform);
  }
}

Scene::ConstructionScope::ConstructionScope(Scene& scene) : scene_(scene) { ++scene_.constructionDepth_; }

Scene::ConstructionScope::~ConstructionScope() {
  // Only the outermost scope goes on: closing an inner one takes the depth from 2 to 1 and leaves
  // the list waiting.
  if (--scene_.constructionDepth_ > 0) return;
  // Awake may instantiate more; those open and close scopes of their own.
  std::vector<Ref<Component>> pending;
  pending.swap(scene_.pendingAwake_);
  for (auto& ref : pending) {
    Component* component = ref.get();
    // Components on inactive objects are dropped from the list here, not lost: Activate awakens
    // them later.
    if (component != nullptr && component->gameObject().activeInHierarchy()) scene_.AwakeAndEnable(*component);
  }
}

// ---- frame phases ----------------------------------------------------------------------

void Scene::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Ref<Component>> pending;
  // Swapped out first, so a behaviour enabled during one of these Start calls lands in the fresh
  // list and waits for the next run.
  pending.swap(pendingStart_);
  for (auto& ref : pending) {
    Component* component = ref.get();
    // A behaviour disabled before its Start loses this entry; EnableComponent queues it again when
    // it is next enabled.
    if (component == nullptr || component->startCalled_ || !component->enableCalled_) continue;
    // Set before the call, so a Start that throws is not retried and the behaviour still gets its
    // per-frame hooks.
    component->startCalled_ = true;
    Guarded("Start", *component, [&] { component->Start(); });
  }
}

void Scene::RunPerFrame(const char* what, void (Component::*hook)(), const std::vector<Ref<Component>>& list) {
  // Behaviours added during the walk wait for the next frame (they need their Start first);
  // the list only grows until FreeDestroyed, so indices stay valid.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list[i].get();
    if (component == nullptr || !component->enableCalled_ || !component->startCalled_) continue;
    Guarded(what, *component, [&] { (component->*hook)(); });
  }
}

void Scene::RunFixedUpdate() { RunPerFrame("FixedUpdate", &Component::FixedUpdate, fixedUpdaters_); }
void Scene::RunUpdate() { RunPerFrame("Update", &Component::Update, updaters_); }
void Scene::RunLateUpdate() { RunPerFrame("LateUpdate", &Component::LateUpdate, lateUpdaters_); }

// ---- destruction -----------------------------------------------------------------------

void Scene::Destroy(Object& object, float delaySeconds) {
  if (!object.IsAlive()) return;
  if (auto* transform = dynamic_cast<Transform*>(&object)) {
    Debug::LogError("Destroying the Transform of '" + transform->gameObject().name() +
                    "' is not allowed; destroy its GameObject instead");
    return;
  }
  // A negative delay counts as zero. Asked at time 10 with delay 5 the moment is 15; asked again
  // at 12 with delay 1 it is 13, and the entry keeps 13.
  const double at = Time::MutableState().time + std::max(0.0f, delaySeconds);
  for (auto& pending : pendingDestroy_) {
    if (pending.id == object.id()) {
      pending.at = std::min(pending.at, at);
      return;
    }
  }
  pendingDestroy_.push_back(PendingDestroy{object.id(), at});
}

void Scene::DestroyImmediate(Object& object) {
  if (!object.IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    DestroyObjectNow(*go);
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    if (IsTransform(*component)) {
      Debug::LogError("Destroying the Transform of '" + component->gameObject().name() +
                      "' is not allowed; destroy its GameObject instead");
      return;
    }
    DestroyComponentNow(*component);
  }
}

void Scene::RunDueDestructions() {
  const double now = Time::MutableState().time;
  // OnDestroy may queue further destructions due now; those run in this frame too, within a
  // bound so that a chain that re-queues itself cannot hang the frame.
  for (int round = 0; round < 8 && !pendingDestroy_.empty(); ++round) {
    const auto due = dueLists_.Borrow();
    // Due entries leave the queue before anything is destroyed, because OnDestroy may call Destroy
    // and grow pendingDestroy_. Whatever is still queued after the last round waits for the next
    // call.
    std::erase_if(pendingDestroy_, [&](const PendingDestroy& pending) {
      if (pending.at > now) return false;
      due->push_back(pending.id);
      return true;
    });
    if (due->empty()) break;
    for (ObjectId id : *due) {
      // Ids are looked up at the last moment: an object may have gone together with a parent
      // destroyed earlier in this list.
      if (Object* object = ObjectRegistry::Find(id)) DestroyImmediate(*object);
    }
  }
}

void Scene::DestroyObjectNow(GameObject& object) {
  if (object.destroying_ || !object.IsAlive()) return;
  const auto lease = subtreeLists_.Borrow();
  std::vector<GameObject*>& subtree = *lease;
  CollectSubtree(object, subtree);
  // The whole subtree is marked before any hook runs, so a hook that destroys a member of it
  // returns at once and leaves the work to this call.
  for (GameObject* go : subtree) go->destroying_ = true;
  const bool wasActive = object.activeInHierarchy();

  StopRoutinesOf(subtree);
  if (lifecycleOn()) {
    if (wasActive) {
      // OnDisable goes through the whole tree before the first OnDestroy.
      for (GameObject* go : subtree) {
        for (std::size_t i = 1; i < go->components_.size(); ++i) DisableComponent(*go->components_[i]);
      }
    }
    for (GameObject* go : subtree) {
      for (std::size_t i = 1; i < go->components_.size(); ++i) {
        Component& component = *go->components_[i];
        // A component that was never awakened gets no OnDestroy. The flag also keeps out one whose
        // own destruction has already begun.
        if (component.awakeCalled_ && !component.destroying_) {
          component.destroying_ = true;
          Guarded("OnDestroy", component, [&] { component.OnDestroy(); });
        }
      }
    }
  }

  // OnDestroy may have parented new objects under the dying tree; they go with it.
  subtree.clear();
  CollectSubtree(object, subtree);
  StopRoutinesOf(subtree);

  Transform& transform = object.transform();
  if (transform.parent() != nullptr) {
    transform.DetachFromParent();
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &transform), roots_.end());
  }
  // Reverse of pre-order, so children are released before their parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) Release(**it);
}

void Scene::Release(GameObject& object) {
  for (auto& component : object.components_) component->MarkDestroyed();
  object.MarkDestroyed();
  const std::size_t index = object.sceneIndex_;
  if (index >= objects_.size() || objects_[index].get() != &object) return;
  // Moved out first, since overwriting the slot would free the object. The last object then fills
  // the gap: removing index 1 of 5 moves index 4 to 1 and updates its sceneIndex_. objects_
  // therefore does not keep creation order.
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->sceneIndex_ = index;
  }
  objects_.pop_back();
  deadObjects_.push_back(std::move(owned));
}

void Scene::DestroyComponentNow(Component& component) {
  if (component.destroying_ || !component.IsAlive()) return;
  // Set before the hooks, so a component that destroys itself in OnDisable or OnDestroy does not
  // come through here twice.
  component.destroying_ = true;
  routines_.StopAllFor(component.id());
  if (lifecycleOn()) {
    DisableComponent(component);
    if (component.awakeCalled_) Guarded("OnDestroy", component, [&] { component.OnDestroy(); });
  }
  component.MarkDestroyed();
  GameObject& owner = component.gameObject();
  auto& list = owner.components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      if (component.receivesContacts()) --owner.contactReceivers_;
      // Ownership moves to the dead list before the erase, because the component may be the one
      // whose method is running now.
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

void Scene::FreeDestroyed() {
  // Components go first: a dead component may still point at its (dead) object.
  deadComponents_.clear();
  deadObjects_.clear();
  auto dead = [](const Ref<Component>& ref) { return !ref; };
  for (std::vector<Ref<Component>>* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
    if (list->size() > 64) {
      const auto deadCount = static_cast<std::size_t>(std::count_if(list->begin(), list->end(), dead));
      // A long list is swept only when more than a quarter is dead: of 100 entries, 25 dead stay
      // and 26 are erased. Until then the walks skip them as null. Erasing keeps the update order.
      if (deadCount * 4 > list->size()) std::erase_if(*list, dead);
    } else {
      std::erase_if(*list, dead);
    }
  }
}

// ---- free forms ------------------------------------------------------------------------

namespace {
Scene* SceneOf(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) return &go->scene();
  if (auto* component = dynamic_cast<Component*>(object)) return &component->scene();
  // Neither a game object nor a component: the free forms below then do nothing.
  return nullptr;
}
}  // namespace

void Destroy(Object* object, float delaySeconds) {
  if (object == nullptr || !object->IsAlive()) return;
  if (Scene* scene = SceneOf(object)) scene->Destroy(*object, delaySeconds);
}

void DestroyImmediate(Object* object) {
  if (object == nullptr || !object->IsAlive()) return;
  if (Scene* scene = SceneOf(object)) scene->DestroyImmediate(*object);
}

}  // namespace engine
