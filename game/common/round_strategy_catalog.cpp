/*
 * Keeps one strategy factory per stage in a process-wide map reached through Factories(). Register
 * fills it, Create runs a stage's factory to make a strategy, and a Scope sets the whole map aside
 * for its lifetime.
 */
#include "game/common/round_strategy_catalog.h"

#include <string>
#include <utility>

#include "engine/core/debug.h"

namespace marudo {
namespace {

// Function-local, so registrations from other files' static initialisers find it built.
std::map<StageName, RoundStrategyCatalog::Factory>& Factories() {
  static std::map<StageName, RoundStrategyCatalog::Factory> factories;
  return factories;
}

}  // namespace

void RoundStrategyCatalog::Register(StageName stageName, Factory factory) {
  auto& factories = Factories();
  if (factories.contains(stageName)) {
    engine::Debug::LogWarning("RoundStrategyCatalog: the bot strategy of stage " + std::string(ToString(stageName)) +
                              " was registered twice; the later one replaces the earlier. Register each round's once");
  }
  factories[stageName] = std::move(factory);
}

bool RoundStrategyCatalog::Contains(StageName stageName) { return Factories().contains(stageName); }

// Listed in StageName order, since std::map iterates by key, whatever order the registrations ran
// in.
std::vector<StageName> RoundStrategyCatalog::Stages() {
  std::vector<StageName> stages;
  for (const auto& [stageName, factory] : Factories()) stages.push_back(stageName);
  return stages;
}

std::unique_ptr<IRoundStrategy> RoundStrategyCatalog::Create(StageName stageName) {
  const auto found = Factories().find(stageName);
  // Null both for an unregistered stage and for one registered with an empty factory.
  return found != Factories().end() && found->second ? found->second() : nullptr;
}

// The explicit clear is needed because a moved-from map is not guaranteed to be empty.
RoundStrategyCatalog::Scope::Scope() : saved_(std::move(Factories())) { Factories().clear(); }

// Drops whatever was registered during the scope.
RoundStrategyCatalog::Scope::~Scope() { Factories() = std::move(saved_); }

}  // namespace marudo
