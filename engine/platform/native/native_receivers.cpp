/*
 * Carries a plug-in's message from the calling thread to the handlers on a scene object.
 * SendMessage only packs the three strings into a task for the dispatcher. Deliver later looks up
 * the scene, the object and its receivers, so what counts is their state at delivery, not at
 * sending.
 */
#include "engine/platform/native/native_receivers.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/platform/native/native_message_receiver.h"

namespace engine {
namespace {

// Only for a better warning: Scene::Find skips inactive objects, and "it is there but
// inactive" tells the developer a different fix than "it does not exist".
bool ExistsIn(const Transform& transform, const std::string& name) {
  const GameObject& object = transform.gameObject();
  if (object.IsAlive() && object.name() == name) return true;
  for (const Transform* child : transform.children()) {
    if (ExistsIn(*child, name)) return true;
  }
  return false;
}

// Tests existence only, not activity. A true answer means "inactive" just because Deliver asks
// after Find has failed to give a living object.
bool ExistsInactive(const Scene& scene, const std::string& name) {
  for (const Transform* root : scene.roots()) {
    if (ExistsIn(*root, name)) return true;
  }
  return false;
}

std::string Describe(const std::string& objectName, const std::string& methodName) {
  return "'" + methodName + "' for object '" + objectName + "'";
}

void Deliver(const std::string& objectName, const std::string& methodName, const std::string& text) {
  Scene* scene = Scene::Active();
  if (scene == nullptr) {
    Debug::LogWarning("NativeReceivers: native message " + Describe(objectName, methodName) +
                      " dropped: there is no active scene");
    return;
  }
  // An empty name skips both the lookup and the inactive search, and ends in the "no active
  // object" warning.
  GameObject* object = objectName.empty() ? nullptr : scene->Find(objectName);
  if (object == nullptr || !object->IsAlive()) {
    if (!objectName.empty() && ExistsInactive(*scene, objectName)) {
      Debug::LogWarning("NativeReceivers: native message " + Describe(objectName, methodName) +
                        " dropped: the object is inactive; keep it active while the plug-in may answer");
    } else {
      Debug::LogWarning("NativeReceivers: native message " + Describe(objectName, methodName) +
                        " dropped: no active object of that name in the active scene; create the receiver "
                        "before calling the plug-in and keep it until the answer came");
    }
    return;
  }

  // The receivers are chosen before any handler runs, so a handler that changes the object's
  // components cannot disturb this loop, and a receiver added meanwhile does not get the current
  // message.
  std::vector<Ref<NativeMessageReceiver>> receivers;
  for (NativeMessageReceiver* receiver : object->GetComponents<NativeMessageReceiver>()) {
    if (receiver->Handles(methodName)) receivers.emplace_back(receiver);
  }
  int handled = 0;
  for (const Ref<NativeMessageReceiver>& receiver : receivers) {
    // An earlier handler may have destroyed this receiver or its object.
    NativeMessageReceiver* alive = receiver.get();
    if (alive == nullptr) continue;
    try {
      if (alive->Receive(methodName, text)) ++handled;
    } catch (const std::exception& error) {
      // A handler that threw was still found, so it counts. With one receiver throwing and another
      // answering false, handled is 1 and the "no receiver" warning stays out of the log.
      ++handled;
      Debug::LogError("NativeReceivers: the handler of native message " + Describe(objectName, methodName) +
                      " failed: " + error.what());
    }
  }
  if (handled == 0) {
    Debug::LogWarning("NativeReceivers: native message " + Describe(objectName, methodName) +
                      " dropped: no receiver on the object handles it; register it with "
                      "NativeMessageReceiver::Register");
  }
}

}  // namespace

void NativeReceivers::SendMessage(std::string objectName, std::string methodName, std::string text) {
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Current();
  if (dispatcher == nullptr) {
    Debug::LogWarning("NativeReceivers: native message " + Describe(objectName, methodName) +
                      " dropped: no engine loop is running to deliver it; start the frame loop before the plug-ins");
    return;
  }
  // The task owns its strings, since it runs after SendMessage has returned. The moves come last
  // because the warning above still needs the names.
  dispatcher->Post([objectName = std::move(objectName), methodName = std::move(methodName), text = std::move(text)] {
    Deliver(objectName, methodName, text);
  });
}

}  // namespace engine
