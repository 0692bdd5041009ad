// The skin catalogue: every skin name of every slot has its entry, each a skin that can show
// death, cloths named after themselves.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer.h"
#include "tests/game/contestants/contestant_world.h"

namespace contestants_test {
namespace {

// Walks a slot's skin names by number from 0 to count - 1 and checks the prefab listed for each,
// with one template serving the six slots' different enums. The test below fetches each slot's
// plan and passes the count by hand, so a name added to an enum is covered once its count is
// raised. A failed ASSERT leaves the helper for that slot alone, and the remaining slots are still
// checked.
template <class Name>
void ExpectEveryNameListed(const marudo::SkinPlan& plan, int count, marudo::SkinTypeName slot) {
  for (int n = 0; n < count; ++n) {
    auto name = static_cast<Name>(n);
    const engine::Prefab* skin = plan.GetSkinObj(name);
    ASSERT_NE(skin, nullptr) << ToString(name);
    // "None" needs an entry too, but an empty one, so there is no asset to look into.
    if (std::string(ToString(name)) == "None") {
      EXPECT_FALSE(*skin);
      continue;
    }
    ASSERT_TRUE(*skin) << ToString(name);
    const engine::GameObject& asset = skin->Asset();
    EXPECT_NE(asset.GetComponent<marudo::SkinObj>(), nullptr) << ToString(name);
    const auto* renderer = asset.GetComponentInChildren<engine::Renderer>(true);
    ASSERT_NE(renderer, nullptr) << ToString(name);
    // Cloths are told apart by material, whose name has to match the enum name exactly.
    if (slot == marudo::SkinTypeName::Cloth) {
      EXPECT_EQ(renderer->sharedMaterial()->name, ToString(name));
    }
    EXPECT_TRUE(renderer->sharedMaterial()->HasProperty("_IsDead")) << ToString(name) << " must show death";
  }
}

TEST(SkinCatalogue, EverySkinNameHasItsEntry) {
  ContestantWorld cw;
  using marudo::SkinTypeName;
  auto plan = [&](SkinTypeName slot) -> const marudo::SkinPlan& { return *cw.skins->GetSkinPlan(slot); };
  ExpectEveryNameListed<marudo::SkinName_Head>(plan(SkinTypeName::Head), 4, SkinTypeName::Head);
  ExpectEveryNameListed<marudo::SkinName_RightHand>(plan(SkinTypeName::RightHand), 3, SkinTypeName::RightHand);
  ExpectEveryNameListed<marudo::SkinName_LeftHand>(plan(SkinTypeName::LeftHand), 2, SkinTypeName::LeftHand);
  ExpectEveryNameListed<marudo::SkinName_Tail>(plan(SkinTypeName::Tail), 2, SkinTypeName::Tail);
  ExpectEveryNameListed<marudo::SkinName_Weapon>(plan(SkinTypeName::Weapon), 2, SkinTypeName::Weapon);
  ExpectEveryNameListed<marudo::SkinName_Cloth>(plan(SkinTypeName::Cloth), 5, SkinTypeName::Cloth);
}

}  // namespace
}  // namespace contestants_test
