/*
 * Checks the tables that give each enumeration its values, count and names. A small enumeration
 * defined here shows the mechanism by itself, then one typed test runs over the game's
 * enumerations and requires numbers from zero without gaps and distinct names. A last test pins a
 * few names and counts literally, because the typed test would accept a consistent renaming.
 * Adding an enumeration to the type list is enough to have it checked.
 */
#include "game/common/enum_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/common/particle_type_name.h"
#include "game/common/rv_type_name.h"
#include "game/common/scene_name.h"
#include "game/common/sky_box_type_name.h"
#include "game/common/stage_name.h"
#include "game/common/tutorial_type_name.h"
#include "game/contestants/anim_category_name.h"
#include "game/contestants/human_anim_type_name.h"
#include "game/contestants/real_hand_anim_type_name.h"
#include "game/contestants/skin_names.h"
#include "game/contestants/skin_type_name.h"
#include "game/flow/setting_type_name.h"
#include "game/rounds/mugungwha/light_txt_progress_status_name.h"
#include "game/rounds/mugungwha/step_name_mugung_wha.h"

namespace {

using namespace marudo;

// A table of its own, to show what the table buys: a value added to it is visited and named.
enum class Fruit { Apple = 0, Pear = 1, Quince = 2 };
inline constexpr auto kFruitTable = std::to_array<EnumEntry<Fruit>>({
    {Fruit::Apple, "Apple"},
    {Fruit::Pear, "Pear"},
    {Fruit::Quince, "Quince"},
});
// The parameter has no name because only its type matters: it selects the table. The function must
// stay in the enumeration's own namespace, where argument-dependent lookup finds it from the
// templates in the header.
constexpr const auto& EnumTable(Fruit) { return kFruitTable; }

TEST(EnumTableTest, EveryValueOfTheTableIsVisitedCountedAndNamed) {
  std::string visited;
  for (const Fruit fruit : EnumValues<Fruit>()) visited += std::string(ToString(fruit)) + " ";
  EXPECT_EQ(visited, "Apple Pear Quince ");
  // Being a static_assert, this also requires the count to be usable at compile time.
  static_assert(EnumValueCount<Fruit>() == 3);
  EXPECT_EQ(ToString(static_cast<Fruit>(7)), "Unknown");
}

template <class E>
class GameEnumTableTest : public ::testing::Test {};

using GameEnums =
    ::testing::Types<SceneName, StageName, SkyBoxTypeName, ParticleTypeName, SettingTypeName, TutorialTypeName, RVTypeName,
                     HumanAnimTypeName, RealHandAnimTypeName, SkinTypeName, AnimCategoryName, SkinName_Head,
                     SkinName_RightHand, SkinName_LeftHand, SkinName_Tail, SkinName_Weapon, SkinName_Cloth,
                     LightTxtProgressStatusName, StepName_MugungWha>;

class EnumName {
 public:
  // GoogleTest passes the type's index, which is ignored here. Fruit, for example, would give
  // Apple_to_Quince.
  template <class E>
  static std::string GetName(int) {
    // First and last names tell the enumerations apart (several start with None).
    return std::string(ToString(EnumValues<E>().front())) + "_to_" + std::string(ToString(EnumValues<E>().back()));
  }
};

TYPED_TEST_SUITE(GameEnumTableTest, GameEnums, EnumName);

// Content loops and stored numbers rely on the values running 0, 1, 2 … in table order.
TYPED_TEST(GameEnumTableTest, ListsTheNumbersFromZeroInOrderUnderDistinctNames) {
  std::set<std::string> names;
  int expected = 0;
  for (const TypeParam value : EnumValues<TypeParam>()) {
    // Position and number must agree, so a gap, a repeat or a swap fails. Values 0, 1, 3 would
    // fail at the third, where 2 is expected.
    EXPECT_EQ(static_cast<int>(value), expected);
    ++expected;
    const std::string name(ToString(value));
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
  }
  EXPECT_EQ(expected, EnumValueCount<TypeParam>());
  // With numbers from 0 to count - 1, the count itself is the first number without an entry, so it
  // must have no name.
  EXPECT_EQ(ToString(static_cast<TypeParam>(EnumValueCount<TypeParam>())), "Unknown");
}

// These names end up in analytics events such as RewardVideoTrySkipRv_Level, so renaming a value
// would change what is reported. The two counts have to be updated here whenever a value is added
// or removed.
TEST(EnumTableTest, KeepsTheNamesAnalyticsAndLogsUse) {
  EXPECT_EQ(ToString(SceneName::InGame_SecretWalking), "InGame_SecretWalking");
  EXPECT_EQ(ToString(StageName::KillAndRun), "KillAndRun");
  EXPECT_EQ(ToString(RVTypeName::SkipRv_Level), "SkipRv_Level");
  EXPECT_EQ(ToString(HumanAnimTypeName::SecretWalk), "SecretWalk");
  EXPECT_EQ(ToString(SkinName_Cloth::Participant_NonPlayer), "Participant_NonPlayer");
  EXPECT_EQ(ToString(SettingTypeName::GDPR), "GDPR");
  EXPECT_EQ(EnumValueCount<SceneName>(), 15);
  EXPECT_EQ(EnumValueCount<HumanAnimTypeName>(), 22);
}

}  // namespace
