// The layer rule: includes point down the layers and their sub-layers, never up or sideways,
// and name files of the repository from its root. Judged on small trees written for the test,
// then on the product tree itself.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "tests/support/layer_rule.h"
#include "tests/support/layer_table.h"

namespace {

using testsupport::LayerRule;
using testsupport::LayerViolation;

// Built from the layer table on the first call and then shared by the tests below, which can only
// read it. They judge with the same table as the product tree, so an edit of that table can change
// the outcome of the cases too.
const LayerRule& Rule() {
  static const LayerRule rule(testsupport::kLayerTable);
  return rule;
}

// One include, given as two repository paths. Judge sees nothing but these strings, so a case
// needs no files on disk and may name a folder that does not exist.
struct JudgeCase {
  const char* name;
  const char* includer;
  const char* included;
  // Empty: the include is allowed; else a part of the verdict.
  const char* verdict;
};
// googletest finds this overload by the argument's type and uses it to print the parameter of a
// failing case; without it the struct would be shown as raw bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.includer << " -> " << c.included; }

// Carries the table of includes; each row runs as a test of its own, named after the row.
class LayerRuleJudges : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(LayerRuleJudges, AnIncludeByWhereBothFilesLive) {
  const JudgeCase& c = GetParam();
  const std::optional<std::string> verdict = Rule().Judge(c.includer, c.included);
  // The conversion to std::string compares the characters; comparing the pointer with a literal
  // would not.
  if (std::string(c.verdict).empty()) {
    // Dereferencing is fine here: the message is evaluated when the expectation fails, which is
    // when a verdict exists.
    EXPECT_FALSE(verdict.has_value()) << *verdict;
  } else {
    // Has to stop the test, because the next line dereferences the verdict.
    ASSERT_TRUE(verdict.has_value()) << c.includer << " -> " << c.included << " was allowed";
    // A part of the sentence is enough, so a row can leave out the advice that follows it. Many
    // rows do include the ranks, and these must follow when a rank in the layer table changes.
    EXPECT_NE(verdict->find(c.verdict), std::string::npos) << *verdict;
  }
}

// Ranks count within the deepest folder the two files share a ranking in. engine/render (2) may
// not include engine/ui (3), since that points up; engine/physics and engine/animation both have
// rank 1, which makes them siblings, and that is refused as well. Files of the same listed folder
// may include each other. The longest listed folder decides where a file belongs: engine/render/gl
// has no row and counts as engine/render, whereas game/ui/widgets has one and so lies below
// game/ui. The allowed rows matter as much as the refused ones, as they catch a rule that has
// become too strict.
INSTANTIATE_TEST_SUITE_P(
    Table, LayerRuleJudges,
    ::testing::Values(
        JudgeCase{"OwnFolder", "engine/render/mesh.cpp", "engine/render/material.h", ""},
        JudgeCase{"LowerLayer", "game/ads/ad_manager.cpp", "sdk/luma_sdk.h", ""},
        JudgeCase{"HigherLayer", "engine/core/scene.cpp", "game/flow/game_manager.h",
                  "points up: game (rank 4) is above engine (rank 0) in the layer order"},
        JudgeCase{"ToolsAndTheProgramAreSiblings", "tools/house_ad_server.cpp", "app/marudo_app.h",
                  "points sideways: app and tools are siblings"},
        JudgeCase{"ToolsUseAnythingBelowTheProgram", "tools/house_ad_server.cpp", "content/main_scene.h", ""},
        JudgeCase{"UnlistedSubfolderBelongsToItsListedParent", "engine/render/gl/gl_backend.cpp",
                  "engine/ui/canvas.h", "points up: engine/ui (rank 3) is above engine/render (rank 2) in engine"},
        JudgeCase{"BackendsDrawRenderAndUi", "engine/gfx/gl/gl_backend.cpp", "engine/ui/canvas.h", ""},
        JudgeCase{"EngineServicesAreSiblings", "engine/physics/rigidbody.cpp", "engine/animation/animator.h",
                  "points sideways: engine/animation and engine/physics are siblings (rank 1 in engine)"},
        JudgeCase{"SoundAndRenderAreSiblings", "engine/render/video_player.cpp", "engine/audio/audio_source.h",
                  "points sideways: engine/audio and engine/render are siblings (rank 2 in engine)"},
        JudgeCase{"SoundReadsPackagedFiles", "engine/audio/audio_clip.cpp", "engine/platform/resources.h", ""},
        JudgeCase{"CoreIsBelowEveryService", "engine/input/input_system.cpp", "engine/core/time.h", ""},
        JudgeCase{"StandInsUseTheInterfaces", "plugins/firebase/firebase_analytics.h",
                  "plugins/api/native_firebase_analytics.h", ""},
        JudgeCase{"StandInsAreSiblings", "plugins/firebase/firebase_analytics.cpp",
                  "plugins/haptics/mm_vibration_manager.h",
                  "points sideways: plugins/haptics and plugins/firebase are siblings"},
        JudgeCase{"TheRegistrationOfAllStandInsSitsAboveThem", "plugins/desktop_plugins.cpp",
                  "plugins/firebase/firebase_analytics.h", ""},
        JudgeCase{"LongestListedFolderDecides", "game/ui/ui_manager.cpp", "game/ui/widgets/simple_anim.h", ""},
        JudgeCase{"WidgetsAreBelowTheScreens", "game/ui/widgets/simple_anim.cpp", "game/ui/ui_manager.h",
                  "points up: game/ui (rank 3) is above game/ui/widgets (rank 2) in game"},
        JudgeCase{"TheFlowDrivesTheScreens", "game/flow/game_manager.cpp", "game/ui/ui_manager.h", ""},
        JudgeCase{"TheScreensKnowNoFlow", "game/ui/ui_manager.cpp", "game/flow/game_manager.h",
                  "points up: game/flow (rank 4) is above game/ui (rank 3) in game"},
        JudgeCase{"RoundsAreSiblings", "game/rounds/dalgona/dalgona_round.cpp",
                  "game/rounds/mugungwha/mugungwha_round.h",
                  "points sideways: game/rounds/mugungwha and game/rounds/dalgona are siblings"},
        JudgeCase{"ARoundUsesTheSharedRoundFolder", "game/rounds/dalgona/dalgona_round.cpp",
                  "game/rounds/common/round_timer.h", ""},
        JudgeCase{"ARoundUsesTheRoundProtocol", "game/rounds/dalgona/dalgona_round.cpp", "game/rounds/round.h", ""},
        JudgeCase{"TheRoundProtocolKnowsNoRound", "game/rounds/round.h", "game/rounds/mugungwha/mugungwha_round.h",
                  "points up: game/rounds/mugungwha (rank 2) is above game/rounds (rank 0) in game/rounds"},
        JudgeCase{"TheBotDrivesTheRounds", "game/bot/bot.cpp", "game/rounds/mugungwha/mugungwha_round.h", ""},
        JudgeCase{"ContentOutsideTheRoundsIsOneLayer", "content/ui/main_canvas.cpp",
                  "content/contestants/body_materials.h", ""},
        JudgeCase{"RoundContentUsesTheSharedContent", "content/rounds/mugungwha/mugungwha_content.cpp",
                  "content/main_scene.h", ""},
        JudgeCase{"SharedContentKnowsNoRoundContent", "content/main_scene.cpp",
                  "content/rounds/mugungwha/mugungwha_content.h",
                  "points up: content/rounds (rank 1) is above content (rank 0) in content"},
        JudgeCase{"RoundContentsAreSiblings", "content/rounds/dalgona/dalgona_content.cpp",
                  "content/rounds/mugungwha/mugungwha_content.h", "points sideways"},
        JudgeCase{"TheSdkIsOneLayer", "sdk/analytics/firebase_binding.cpp", "sdk/remote_config/firebase_remote_config.h",
                  ""},
        JudgeCase{"TestsAreNoLayer", "game/flow/game_manager.cpp", "tests/support/test_world.h",
                  "points outside the layers: tests is no product layer"},
        JudgeCase{"AnUnlistedFolderOfARankedLayerIsUnplaced", "engine/scripting/lua.cpp", "engine/core/time.h",
                  "engine/scripting is in no sub-layer of engine"}),
    [](const ::testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

// A throw-away repository of a few files; paths are repository-relative.
class FixtureTree {
 public:
  // The process id keeps test programs running at the same time apart, and the counter separates
  // the trees within one program: process 4321 gets marudo-layers-4321-0, then
  // marudo-layers-4321-1.
  FixtureTree() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("marudo-layers-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a run that was killed may have left a folder of this very name.
    // Its files would be judged along with the new ones.
    std::filesystem::remove_all(root_);
  }
  ~FixtureTree() {
    // The overload with an error code reports failure instead of throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // The object owns its folder: a copy would delete it while the other still uses it. Declaring
  // these also means there is no implicit move, so trees are passed by reference.
  FixtureTree(const FixtureTree&) = delete;
  FixtureTree& operator=(const FixtureTree&) = delete;

  void Write(const std::string& file, const std::vector<std::string>& lines) {
    // An ofstream does not create missing folders; without this step it would fail to open and the
    // file would silently be absent from the tree.
    std::filesystem::create_directories((root_ / file).parent_path());
    std::ofstream out(root_ / file);
    for (const std::string& line : lines) out << line << '\n';
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Comparing texts instead of violations lets a failing test print readable sentences. The order is
// kept, so the tests check that too.
std::vector<std::string> Lines(const std::vector<LayerViolation>& violations) {
  std::vector<std::string> lines;
  for (const LayerViolation& violation : violations) lines.push_back(violation.ToString());
  return lines;
}

// Every kind of file a layer has, each including only what lies below it.
void WriteSoundTree(FixtureTree& tree) {
  tree.Write("engine/core/time.h", {"#pragma once", "#include <cstdint>"});
  tree.Write("engine/render/mesh.h", {"#pragma once", "#include \"engine/core/time.h\""});
  tree.Write("engine/ui/canvas.h", {"#pragma once", "#include \"engine/render/mesh.h\""});
  // A directive may have spaces before and after its '#', and the file steps down two ranks at
  // once, to engine/ui and engine/render. The header in angle brackets belongs to a library and is
  // not looked up in the tree.
  tree.Write("engine/gfx/gl/gl_backend.cpp",
             {"#include \"engine/ui/canvas.h\"", "  #  include \"engine/render/mesh.h\"", "#include <vector>"});
  tree.Write("game/rounds/round.h", {"#pragma once", "#include \"engine/core/time.h\""});
  tree.Write("game/rounds/mugungwha/mugungwha_round.h", {"#pragma once", "#include \"game/rounds/round.h\""});
  tree.Write("content/main_scene.h", {"#pragma once", "#include \"game/rounds/round.h\""});
  tree.Write("content/rounds/mugungwha/mugungwha_content.cpp",
             {"#include \"content/main_scene.h\"", "#include \"game/rounds/mugungwha/mugungwha_round.h\""});
  // The commented line names a file that is not in the tree, so reading it as a real include would
  // add a violation and fail the tests below.
  tree.Write("app/main.cpp", {"// #include \"app/nothing.h\" is a comment", "#include \"content/main_scene.h\""});
  // Tests may include from any layer. This file is in no product layer itself, and it must not be
  // reported for that.
  tree.Write("tests/engine/core/time_test.cpp", {"#include \"app/main.cpp\""});
  // Data in a product folder: the word include in it, with a path that does not exist, must not be
  // taken for a directive.
  tree.Write("content/config/logger.json", {"{ \"include\": \"game/nowhere.h\" }"});
}

TEST(LayerRuleTree, ATreeWhoseIncludesAllPointDownPasses) {
  FixtureTree tree;
  WriteSoundTree(tree);
  // Compared with an empty list rather than tested for emptiness, so that a failure shows the
  // violations found.
  EXPECT_EQ(Lines(Rule().CheckTree(tree.root())), std::vector<std::string>{});
}

// Adds four faulty files to the sound tree and expects five reports, so the correct includes
// beside the faulty ones must stay unmentioned.
TEST(LayerRuleTree, EveryWrongIncludeIsNamedWithItsFileLineAndRule) {
  FixtureTree tree;
  WriteSoundTree(tree);
  tree.Write("engine/render/text_mesh.cpp", {"#include \"engine/render/mesh.h\"", "#include \"engine/ui/canvas.h\""});
  tree.Write("game/rounds/dalgona/dalgona_round.cpp",
             {"#include \"game/rounds/round.h\"", "", "#include \"game/rounds/mugungwha/mugungwha_round.h\""});
  // time.h exists in the sound tree but clock.h was never written, so the second include fails for
  // naming no file, though its folder would be allowed.
  tree.Write("engine/core/time.cpp", {"#include \"engine/core/time.h\"", "#include \"engine/core/clock.h\""});
  // Seen from engine/core, "../render/mesh.h" does lead to an existing file. It is reported for
  // the way it is written, before any question of layers.
  tree.Write("engine/core/json.cpp", {"#include \"nlohmann/json.hpp\"", "#include \"../render/mesh.h\""});

  // The files were written in another order than they are reported in: the list is sorted by path,
  // and by line within a file.
  EXPECT_EQ(Lines(Rule().CheckTree(tree.root())),
            (std::vector<std::string>{
                "engine/core/json.cpp:1: includes \"nlohmann/json.hpp\": names no file of the repository (project "
                "headers are written from the repository root, library headers with <...>)",
                "engine/core/json.cpp:2: includes \"../render/mesh.h\": is not written from the repository root "
                "(name it \"folder/file.h\" from the top)",
                "engine/core/time.cpp:2: includes \"engine/core/clock.h\": names no file of the repository (project "
                "headers are written from the repository root, library headers with <...>)",
                "engine/render/text_mesh.cpp:2: includes \"engine/ui/canvas.h\": points up: engine/ui (rank 3) is "
                "above engine/render (rank 2) in engine; move what is needed down or the includer up",
                "game/rounds/dalgona/dalgona_round.cpp:3: includes \"game/rounds/mugungwha/mugungwha_round.h\": "
                "points sideways: game/rounds/mugungwha and game/rounds/dalgona are siblings (rank 2 in "
                "game/rounds); move what both need below them",
            }));
}

// Judging the two includes one by one would give the same complaint twice. The report names the
// folder instead, once and without a line number, because the remedy is a row in the table and not
// a change to an include.
TEST(LayerRuleTree, AFileInAFolderTheTableDoesNotPlaceIsReportedOnce) {
  FixtureTree tree;
  WriteSoundTree(tree);
  tree.Write("engine/scripting/lua.cpp", {"#include \"engine/core/time.h\"", "#include \"engine/render/mesh.h\""});
  EXPECT_EQ(Lines(Rule().CheckTree(tree.root())),
            std::vector<std::string>{"engine/scripting/lua.cpp: engine/scripting is in no sub-layer of engine "
                                     "(give it a row in the layer table)"});
}

// Applies the rule to the real sources. MARUDO_SOURCE_DIR must name the repository root, since
// both the layers and the include paths are read from there.
TEST(ProductTree, EveryIncludePointsDownTheLayers) {
  const std::vector<LayerViolation> violations = Rule().CheckTree(MARUDO_SOURCE_DIR);
  // All violations are gathered into one message, one per line, so a single run shows everything
  // that has to be moved.
  std::string report;
  for (const LayerViolation& violation : violations) report += "\n  " + violation.ToString();
  EXPECT_TRUE(violations.empty()) << violations.size()
                                  << " includes break the layer order (the rows are in tests/support/layer_table.h):"
                                  << report;
}

}  // namespace
