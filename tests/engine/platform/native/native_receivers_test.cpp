/*
 * Tests the path of a native message: SendMessage takes an object name, a message name and a text,
 * and a later world.Frame() delivers it to the handlers registered on that object. The cases cover
 * when delivery happens, sending from another thread, messages nobody can take, and objects or
 * owners that are destroyed along the way. Handlers come from components that derive from
 * NativeMessageReceiver or from a receiver placed beside another component. Failures are read from
 * the world's log, as SendMessage itself reports nothing here.
 */
#include "engine/platform/native/native_receivers.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/scene.h"
#include "engine/platform/native/native_message_receiver.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// Registers its own callbacks, the way SDK components are meant to.
class FirebaseManagerStandIn final : public NativeMessageReceiver {
 public:
  // Registers both shapes of member handler: one that takes the message text and one without
  // parameters, for which the text is dropped.
  FirebaseManagerStandIn() {
    Register("AppInstanceIdReceived", *this, &FirebaseManagerStandIn::AppInstanceIdReceived);
    Register("OnFetchSucceeded", *this, &FirebaseManagerStandIn::OnFetchSucceeded);
  }
  void AppInstanceIdReceived(const std::string& value) { received.push_back(value); }
  void OnFetchSucceeded() { received.push_back("(fetched)"); }

  std::vector<std::string> received;
};

// A component that cannot derive from the receiver and registers on one beside it.
class Listener final : public MonoBehaviour {
 public:
  void OnBannerShown(const std::string& id) { shown.push_back(id); }
  std::vector<std::string> shown;
};

// The object name is matched with its quotes, so 'Target' is not found inside a longer name, and
// both pieces must be in the same warning.
bool WarnedAbout(const testsupport::LogCapture& log, const std::string& object, const std::string& detail) {
  for (const std::string& message : log.Messages(LogType::Warning)) {
    if (message.find("'" + object + "'") != std::string::npos && message.find(detail) != std::string::npos) return true;
  }
  return false;
}

class NativeReceiversTest : public ::testing::Test {
 protected:
  testsupport::TestWorld world{{.frameSeconds = 0.02}};
};

TEST_F(NativeReceiversTest, AMessageReachesTheNamedObjectsHandlerInTheNextDispatchAndNotBefore) {
  auto& manager = world.scene().CreateObject("FirebaseManager").AddComponent<FirebaseManagerStandIn>();
  world.scene().CreateObject("Other").AddComponent<FirebaseManagerStandIn>();

  NativeReceivers::SendMessage("FirebaseManager", "AppInstanceIdReceived", "instance-42");
  NativeReceivers::SendMessage("FirebaseManager", "OnFetchSucceeded", "");
  // Sending only queues the message; nothing may run inside SendMessage.
  EXPECT_TRUE(manager.received.empty());

  world.Frame();
  EXPECT_EQ(manager.received, (std::vector<std::string>{"instance-42", "(fetched)"}));
  EXPECT_TRUE(world.log().Messages(LogType::Warning).empty());
}

TEST_F(NativeReceiversTest, AMessageSentDuringUpdateWaitsForThatFramesDispatch) {
  class SendsInUpdate final : public MonoBehaviour {
   public:
    // Set by the test after the component is created; while it is empty, Update does nothing.
    std::function<void()> onUpdate;

   protected:
    void Update() override {
      if (onUpdate) onUpdate();
    }
  };
  auto& manager = world.scene().CreateObject("FirebaseManager").AddComponent<FirebaseManagerStandIn>();
  auto& sender = world.scene().CreateObject("Sender").AddComponent<SendsInUpdate>();
  // A start value that no delivery here could produce, so the later 0 shows that Update really ran
  // and saw nothing delivered yet.
  std::size_t seenInUpdate = 99;
  sender.onUpdate = [&] {
    NativeReceivers::SendMessage("FirebaseManager", "AppInstanceIdReceived", "from update");
    seenInUpdate = manager.received.size();
    // Makes the sender fire once, so a further Update would send nothing.
    sender.onUpdate = nullptr;
  };
  world.Frame();
  EXPECT_EQ(seenInUpdate, 0u);
  // One frame is enough: its dispatch comes after Update, so the message does not wait for the
  // next frame.
  EXPECT_EQ(manager.received, std::vector<std::string>{"from update"});
}

TEST_F(NativeReceiversTest, MessagesFromWorkerThreadsArriveOnTheMainThreadInSendingOrder) {
  auto& manager = world.scene().CreateObject("FirebaseManager").AddComponent<FirebaseManagerStandIn>();
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id handledOn;
  // Records which thread runs the handler. The id starts out as one that matches no running
  // thread, so the final comparison also fails if the probe never arrives.
  NativeMessageReceiver::GetOrAdd(manager.gameObject()).Register("Probe", [&](const std::string&) {
    handledOn = std::this_thread::get_id();
  });

  std::thread worker([] {
    for (int i = 0; i < 50; ++i) NativeReceivers::SendMessage("FirebaseManager", "AppInstanceIdReceived", std::to_string(i));
    NativeReceivers::SendMessage("FirebaseManager", "Probe", "");
  });
  // Joining first makes sure all 51 messages are queued, so a single frame has to deliver the
  // whole lot.
  worker.join();
  world.Frame();

  ASSERT_EQ(manager.received.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(manager.received[i], std::to_string(i));
  EXPECT_EQ(handledOn, mainThread);
}

TEST_F(NativeReceiversTest, UndeliverableMessagesAreDroppedWithAWarningThatNamesTheCause) {
  struct Case {
    const char* what;
    const char* object;
    const char* method;
    std::function<void(GameObject&)> before;  // runs after the send, before the dispatch
    const char* detail;
  };
  // Each row sends to a freshly made "Target" or to a name that doesn't exist. The last two rows
  // change the target after the send, which shows that the object is looked up and its state
  // checked at dispatch, not when the message is sent. A destroyed object gives the same detail as
  // one that never existed, while an inactive one has its own.
  const std::vector<Case> cases = {
      {"unknown object", "NoSuchObject", "AppInstanceIdReceived", nullptr, "no active object of that name"},
      {"unknown message", "Target", "NoSuchMethod", nullptr, "no receiver on the object handles it"},
      {"inactive object", "Target", "AppInstanceIdReceived", [](GameObject& o) { o.SetActive(false); },
       "the object is inactive"},
      {"destroyed before dispatch", "Target", "AppInstanceIdReceived", [](GameObject& o) { DestroyImmediate(&o); },
       "no active object of that name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a warning left by an earlier row could satisfy the check of the next.
    world.log().Clear();
    GameObject& target = world.scene().CreateObject("Target");
    auto& receiver = target.AddComponent<FirebaseManagerStandIn>();
    // The last row destroys the target, so the receiver may only be touched through this Ref after
    // the frame.
    Ref<FirebaseManagerStandIn> alive(receiver);

    NativeReceivers::SendMessage(c.object, c.method, "lost");
    if (c.before) c.before(target);
    world.Frame();

    if (alive) {
      EXPECT_TRUE(alive->received.empty());
    }
    EXPECT_TRUE(WarnedAbout(world.log(), c.object, c.detail)) << ::testing::PrintToString(world.log().Messages(LogType::Warning));
    if (alive) {
      // Rows that leave the target alive must remove it, or the next row would have two objects
      // called "Target".
      DestroyImmediate(&alive->gameObject());
    }
  }
}

TEST_F(NativeReceiversTest, AnObjectDestroyedAtTheEndOfAFrameNoLongerReceives) {
  GameObject& target = world.scene().CreateObject("core_CrossPromo_banners");
  auto& receiver = target.AddComponent<FirebaseManagerStandIn>();
  Ref<FirebaseManagerStandIn> alive(receiver);
  Destroy(&target);
  world.Frame();
  // The rest only makes sense once the object is gone, so the test stops here if the frame did not
  // carry out the Destroy.
  ASSERT_FALSE(alive);

  NativeReceivers::SendMessage("core_CrossPromo_banners", "AppInstanceIdReceived", "late");
  world.Frame();
  EXPECT_TRUE(WarnedAbout(world.log(), "core_CrossPromo_banners", "no active object"));
}

TEST_F(NativeReceiversTest, AHandlerRegisteredForAnOwnerStopsWhenTheOwnerIsDestroyed) {
  GameObject& object = world.scene().CreateObject("core_CrossPromo_banners");
  auto& listener = object.AddComponent<Listener>();
  // The handler belongs to the listener but is kept on a receiver beside it. Passing the listener
  // as owner ties the registration to its lifetime, so the receiver won't call into a destroyed
  // component.
  NativeMessageReceiver::GetOrAdd(object).Register("OnBannerShown", listener, &Listener::OnBannerShown);

  NativeReceivers::SendMessage("core_CrossPromo_banners", "OnBannerShown", "banner-1");
  world.Frame();
  EXPECT_EQ(listener.shown, std::vector<std::string>{"banner-1"});

  DestroyImmediate(&listener);
  NativeReceivers::SendMessage("core_CrossPromo_banners", "OnBannerShown", "banner-2");
  world.Frame();
  // Only the listener was destroyed. The object is still found, so the warning speaks of a missing
  // handler and not of a missing object.
  EXPECT_TRUE(WarnedAbout(world.log(), "core_CrossPromo_banners", "no receiver on the object handles it"));
}

TEST_F(NativeReceiversTest, EveryReceiverOfTheObjectGetsTheMessageEvenWhenOneThrows) {
  GameObject& object = world.scene().CreateObject("FirebaseRemoteConfig");
  auto& throwing = object.AddComponent<NativeMessageReceiver>();
  // Added before the second receiver, so that the exception has a chance to cut the delivery short
  // if the dispatch did not contain it.
  throwing.Register("ConfigJsonReceiver", [](const std::string&) { throw std::runtime_error("bad json"); });
  auto& second = object.AddComponent<NativeMessageReceiver>();
  std::string got;
  second.Register("ConfigJsonReceiver", [&](const std::string& text) { got = text; });

  NativeReceivers::SendMessage("FirebaseRemoteConfig", "ConfigJsonReceiver", "{}");
  world.Frame();

  EXPECT_EQ(got, "{}");
  bool reported = false;
  for (const std::string& message : world.log().Messages(LogType::Error)) {
    // The error has to name the message and carry the exception's text, both in one entry.
    reported = reported || (message.find("ConfigJsonReceiver") != std::string::npos &&
                            message.find("bad json") != std::string::npos);
  }
  EXPECT_TRUE(reported);
}

TEST_F(NativeReceiversTest, AHandlerMayDestroyItsOwnObject) {
  GameObject& object = world.scene().CreateObject("core_default_pp_tos_view");
  auto& first = object.AddComponent<NativeMessageReceiver>();
  // Destroys the object and both its receivers while the message is still being delivered. The
  // dispatch must notice this and not go on to the second receiver, which no longer exists.
  first.Register("NativePopupClosed", [&object](const std::string&) { DestroyImmediate(&object); });
  auto& second = object.AddComponent<NativeMessageReceiver>();
  bool secondCalled = false;
  second.Register("NativePopupClosed", [&](const std::string&) { secondCalled = true; });

  NativeReceivers::SendMessage("core_default_pp_tos_view", "NativePopupClosed", "");
  world.Frame();

  EXPECT_FALSE(secondCalled);
  EXPECT_EQ(world.scene().Find("core_default_pp_tos_view"), nullptr);
  // Stopping early is a normal end of delivery and must not be logged as an error.
  EXPECT_TRUE(world.log().Messages(LogType::Error).empty());
}

}  // namespace
}  // namespace engine
