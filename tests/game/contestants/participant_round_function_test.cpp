// A round's function on a contestant or a devil: set up only for its own stage, found through
// the one abstract component, asked only what every round can answer.
#include "game/contestants/participant_round_function.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/contestants/participant_selection.h"
#include "tests/game/contestants/contestant_world.h"

namespace contestants_test {
namespace {

using marudo::ParticipantState;
using marudo::StageName;

// A round function of a round that exists only here: it writes down its set-ups.
class RecordingFunction final : public marudo::ParticipantRoundFunction {
 public:
  // The stage this function belongs to. It can be changed, but the tests here keep the default and
  // vary the stage they initialise with.
  StageName stage = StageName::KillAndRun;
  std::vector<std::string> setUps;

  StageName RoundStageName() const override { return stage; }
  // Notes the call and then hands on to the base class, which by default calls SetUpForBody. That
  // is why one set-up of a participant leaves two entries, "participant" and then "body".
  void SetUpForParticipant(marudo::Participant& participant, marudo::Human& body) override {
    setUps.push_back("participant");
    ParticipantRoundFunction::SetUpForParticipant(participant, body);
  }
  void SetUpForBody(marudo::Human& body) override {
    // The body passed in has to be the Human on the function's own object.
    EXPECT_EQ(&body, GetComponent<marudo::Human>());
    setUps.push_back("body");
  }
  bool IsDead() const override { return false; }
};

TEST(ParticipantRoundFunction, AContestantSetsUpItsFunctionOnlyOnTheFunctionsOwnStage) {
  ContestantWorld cw;
  marudo::Participant& participant = cw.MakeParticipant();
  auto& function = participant.gameObject().AddComponent<RecordingFunction>();
  // The function was added after the participant was made, so the lookup has to find components
  // that arrive late.
  EXPECT_EQ(participant.roundFunction(), &function);

  // The same contestant is initialised twice. Only the stage differs, so it alone decides whether
  // the function is set up.
  participant.InitializeParticipant(marudo::ParticipantType::NonPlayer, StageName::Mugungwha);
  EXPECT_TRUE(function.setUps.empty());
  participant.InitializeParticipant(marudo::ParticipantType::NonPlayer, StageName::KillAndRun);
  EXPECT_EQ(function.setUps, (std::vector<std::string>{"participant", "body"})) << "by default it is given the body";
}

TEST(ParticipantRoundFunction, ADevilCarriesAFunctionToo) {
  ContestantWorld cw;
  marudo::Enemy& devil = cw.MakeDevil();
  auto& function = devil.gameObject().AddComponent<RecordingFunction>();
  EXPECT_EQ(devil.roundFunction(), &function);

  devil.InitializeEnemy(marudo::EnemyTypeName::NormalDevil, StageName::SquidBattle);
  EXPECT_TRUE(function.setUps.empty());
  devil.InitializeEnemy(marudo::EnemyTypeName::NormalDevil, StageName::KillAndRun);
  // A devil is not a participant, so its function is given the body directly and the participant
  // step never appears.
  EXPECT_EQ(function.setUps, (std::vector<std::string>{"body"}));
}

TEST(ParticipantRoundFunction, ContestantsWithoutAFunctionAreSetUpAsBefore) {
  ContestantWorld cw;
  marudo::Participant& participant = cw.MakeParticipant();
  // Having no function is a normal case: the lookup gives null, and initialising must still work
  // without logging an error.
  EXPECT_EQ(participant.roundFunction(), nullptr);
  participant.InitializeParticipant(marudo::ParticipantType::Player, StageName::Mugungwha);
  EXPECT_EQ(participant.nowParticipantType, marudo::ParticipantType::Player);
  EXPECT_TRUE(cw.world.log().Messages(engine::LogType::Error).empty());
}

// A function that keeps a state, as the red-light round's does.
class StateFunction final : public marudo::ParticipantRoundFunction {
 public:
  ParticipantState state = ParticipantState::Ready;
  StageName RoundStageName() const override { return StageName::Mugungwha; }
  bool IsDead() const override { return state == ParticipantState::Dead; }
  // The selection reads this optional value. RecordingFunction does not override it and so counts
  // as having no state.
  std::optional<ParticipantState> participantState() const override { return state; }
};

TEST(ParticipantSelection, ContestantsAreSelectedByTheirFunctionsStateInListOrder) {
  ContestantWorld cw;
  // The position in this array becomes the index in the list: Dead at 0 and 2, GamePlaying at 1
  // and Cleared at 3.
  const ParticipantState states[] = {ParticipantState::Dead, ParticipantState::GamePlaying, ParticipantState::Dead,
                                     ParticipantState::Cleared};
  std::vector<engine::Ref<marudo::Participant>> all;
  for (ParticipantState state : states) {
    engine::GameObject& object = cw.world.scene().CreateObject("Contestant");
    // A bare component is enough, as selecting needs neither a body nor an initialised contestant.
    auto& participant = object.AddComponent<marudo::Participant>();
    object.AddComponent<StateFunction>().state = state;
    all.emplace_back(participant);
  }
  // One without a function, and one whose function keeps no state, have no state at all.
  all.emplace_back(cw.world.scene().CreateObject("Bystander").AddComponent<marudo::Participant>());
  engine::GameObject& hunter = cw.world.scene().CreateObject("Hunter");
  all.emplace_back(hunter.AddComponent<marudo::Participant>());
  hunter.AddComponent<RecordingFunction>();

  using marudo::StaticMethod::GetParticipants;
  using marudo::StaticMethod::GetParticipantsExclude;
  // Expects entries 0 and 2 in the order of the list.
  EXPECT_EQ(GetParticipants(all, ParticipantState::Dead), (std::vector<engine::Ref<marudo::Participant>>{all[0], all[2]}));
  // Excluding is not the opposite of selecting. Of six entries two are dead, yet only two come
  // back and not four, because the bystander and the hunter have no state and are left out of both
  // results.
  EXPECT_EQ(GetParticipantsExclude(all, ParticipantState::Dead),
            (std::vector<engine::Ref<marudo::Participant>>{all[1], all[3]}));
  // An empty list gives an empty result.
  EXPECT_TRUE(GetParticipants({}, ParticipantState::Dead).empty());
}

}  // namespace
}  // namespace contestants_test
