#include "content/game_content.h"

#include "content/looks/game_shaders.h"
#include "content/stage_catalog.h"
#include "game/flow/game_manager.h"

namespace content {

const std::vector<marudo::StageName>& PlayOrder() {
  using marudo::StageName;
  static const std::vector<StageName> order = {StageName::Mugungwha,  StageName::Dalgona,      StageName::OddOrEven,
                                               StageName::TugOfWar,   StageName::GlassBridge,  StageName::SquidBattle,
                                               StageName::KillAndRun, StageName::SecretWalking};
  return order;
}

MainScene BuildGame(engine::Scene& scene) {
  RegisterGameLooks();
  MainSceneOptions options;
  options.stages = StageCatalog::InOrder(PlayOrder());
  MainScene built = BuildMainScene(scene, options);
  // The same check the flow runs when it starts, run now so that a host learns of broken data
  // before its first frame, with the flow's own message.
  built.gameManager->ValidateSceneData();
  return built;
}

}  // namespace content
