/*
 * Checks how NativeProxyUtility creates, finds and removes the named scene objects that native
 * messages are addressed to. A proxy is a receiver component on a child of one shared parent
 * object. Messages sent through NativeReceivers reach it when the test world runs a frame, and its
 * handler may remove the proxy it belongs to.
 */
#include "engine/platform/native/native_proxy_utility.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/scene.h"
#include "engine/platform/native/native_message_receiver.h"
#include "engine/platform/native/native_receivers.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

class PopupController final : public NativeMessageReceiver {
 public:
  PopupController() {
    Register("NativePopupClosed", [this](const std::string&) {
      // Counted before the removal, because this component may be gone once RemoveNativeProxy
      // returns.
      ++closed;
      NativeProxyUtility::RemoveNativeProxy("core_default_pp_tos_view");
    });
  }
  int closed = 0;
};

class NativeProxyUtilityTest : public ::testing::Test {
 protected:
  testsupport::TestWorld world{{.frameSeconds = 0.02}};
};

TEST_F(NativeProxyUtilityTest, ProxiesAreNamedChildrenOfOneParentAndAreReused) {
  auto& popup = NativeProxyUtility::GetOrAddNativeProxy<PopupController>("core_default_pp_tos_view");
  auto& again = NativeProxyUtility::GetOrAddNativeProxy<PopupController>("core_default_pp_tos_view");
  auto& banners = NativeProxyUtility::GetOrAddNativeProxy<NativeMessageReceiver>("core_CrossPromo_banners");

  EXPECT_EQ(&popup, &again);
  // The second request must find the existing component, not add another to the same object.
  EXPECT_EQ(popup.gameObject().GetComponents<PopupController>().size(), 1u);
  GameObject* parent = world.scene().Find("NativeProxyParent");
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->transform().parent(), nullptr);
  EXPECT_EQ(popup.transform().parent(), &parent->transform());
  EXPECT_EQ(banners.transform().parent(), &parent->transform());
  EXPECT_EQ(popup.gameObject().name(), "core_default_pp_tos_view");
  // Both proxies hang under the one parent, so it is the scene's only root.
  EXPECT_EQ(world.scene().roots().size(), 1u);
}

TEST_F(NativeProxyUtilityTest, AProxyReceivesNativeMessagesAndMayRemoveItselfWhileHandlingOne) {
  auto& popup = NativeProxyUtility::GetOrAddNativeProxy<PopupController>("core_default_pp_tos_view");
  // A Ref turns false once its component is destroyed, so it can still be asked after the frame,
  // when the plain reference popup no longer refers to a live object.
  Ref<PopupController> alive(popup);

  NativeReceivers::SendMessage("core_default_pp_tos_view", "NativePopupClosed", "");
  world.Frame();

  EXPECT_FALSE(alive);
  EXPECT_EQ(NativeProxyUtility::FindNativeProxy("core_default_pp_tos_view"), nullptr);
  EXPECT_TRUE(world.log().Messages(LogType::Error).empty());

  // The next question gets a fresh proxy at once, in the same frame.
  auto& next = NativeProxyUtility::GetOrAddNativeProxy<PopupController>("core_default_pp_tos_view");
  // The removed proxy had already counted one close, so zero here means a new component.
  EXPECT_EQ(next.closed, 0);
  EXPECT_NE(Ref<PopupController>(next), alive);
}

TEST_F(NativeProxyUtilityTest, RemovingAProxyThatIsNotThereDoesNothing) {
  // Removal is tried twice: here before this test has made any proxy, and again below beside an
  // existing one. Neither may log anything at all.
  NativeProxyUtility::RemoveNativeProxy("never_made");
  NativeProxyUtility::GetOrAddNativeProxy<NativeMessageReceiver>("kept");
  NativeProxyUtility::RemoveNativeProxy("never_made");
  EXPECT_NE(NativeProxyUtility::FindNativeProxy("kept"), nullptr);
  EXPECT_TRUE(world.log().entries().empty());
}

TEST_F(NativeProxyUtilityTest, NamesANativeMessageCannotAddressAreRefused) {
  for (const std::string name : {"", "a/b"}) {
    EXPECT_THROW(NativeProxyUtility::GetOrAddNativeProxy<NativeMessageReceiver>(name), std::invalid_argument) << name;
  }
  // The refusal comes before anything is created, so not even the parent object is left behind.
  EXPECT_EQ(world.scene().roots().size(), 0u);
}

}  // namespace
}  // namespace engine
