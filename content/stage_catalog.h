#pragma once
// The stages the game can play, each registered by its round's content. A round's content
// file registers its builder from a static initialiser, which the whole-archive link keeps:
//
//   const content::StageCatalog::Registration kRegistration{marudo::StageName::Mugungwha, &BuildMugungwhaStage};
//
// The play order is not the catalogue's business: BuildGame lists the registered stages in
// the designer's order (game_content.cpp). Main thread only after static initialisation.
#include <map>
#include <utility>
#include <vector>

#include "content/stage_content.h"
#include "game/common/stage_name.h"

namespace content {

class StageCatalog {
 public:
  // A second registration for the same stage replaces the first, with a warning.
  static void Register(marudo::StageName stageName, StageContentBuilder build);
  static bool Contains(marudo::StageName stageName);
  // The registered stages among `order`, in that order; unregistered ones are skipped.
  static std::vector<StageContent> InOrder(const std::vector<marudo::StageName>& order);
  // Puts an empty catalogue in place for its lifetime and gives the registered one back
  // afterwards, for tests that fill the catalogue themselves.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::map<marudo::StageName, StageContentBuilder> saved_;
  };

  struct Registration {
    Registration(marudo::StageName stageName, StageContentBuilder build) { Register(stageName, std::move(build)); }
  };
};

}  // namespace content
