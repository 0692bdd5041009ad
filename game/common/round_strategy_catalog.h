#pragma once
// How the bot plays each round, registered by the round itself from a static initialiser in
// its own folder, which the whole-archive link keeps:
//
//   const RoundStrategyCatalog::Registration kBotStrategy{
//       StageName::Mugungwha, [] { return std::make_unique<MugungwhaStrategy>(); }};
//
// A bot takes a fresh strategy of every registered round when it is attached. Main thread
// only after static initialisation.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/common/round_strategy.h"
#include "game/common/stage_name.h"

namespace marudo {

class RoundStrategyCatalog {
 public:
  using Factory = std::function<std::unique_ptr<IRoundStrategy>()>;

  // A second registration for the same stage replaces the first, with a warning.
  static void Register(StageName stageName, Factory factory);
  static bool Contains(StageName stageName);
  // The registered stages, in the order of StageName's numbers.
  static std::vector<StageName> Stages();
  // A new strategy for the stage; null when none is registered.
  static std::unique_ptr<IRoundStrategy> Create(StageName stageName);

  // Puts an empty catalogue in place for its lifetime and gives the registered one back
  // afterwards, for tests that fill the catalogue themselves.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::map<StageName, Factory> saved_;
  };

  struct Registration {
    Registration(StageName stageName, Factory factory) { Register(stageName, std::move(factory)); }
  };
};

}  // namespace marudo
