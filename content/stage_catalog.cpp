/*
 * Keeps a single map from stage name to builder, which registrations fill and callers read back in
 * an order they supply. All the methods go through that one map, so a Scope changes what each of
 * them sees for as long as it lives.
 */
#include "content/stage_catalog.h"

#include <string>

#include "engine/core/debug.h"

namespace content {
namespace {

// Function-local, so registrations from other files' static initialisers find it built.
std::map<marudo::StageName, StageContentBuilder>& Builders() {
  static std::map<marudo::StageName, StageContentBuilder> builders;
  return builders;
}

}  // namespace

void StageCatalog::Register(marudo::StageName stageName, StageContentBuilder build) {
  auto& builders = Builders();
  if (builders.contains(stageName)) {
    engine::Debug::LogWarning(
        "StageCatalog: stage " + std::string(marudo::ToString(stageName)) +
        " was registered twice; the later builder replaces the earlier one. Register each stage once");
  }
  builders[stageName] = std::move(build);
}

bool StageCatalog::Contains(marudo::StageName stageName) { return Builders().contains(stageName); }

// A stage listed twice in `order` comes back twice: {A, B, A} with only A registered gives A, A.
std::vector<StageContent> StageCatalog::InOrder(const std::vector<marudo::StageName>& order) {
  std::vector<StageContent> stages;
  for (marudo::StageName stageName : order) {
    const auto found = Builders().find(stageName);
    if (found != Builders().end()) stages.push_back({stageName, found->second});
  }
  return stages;
}

// The clear is needed because a moved-from map is valid but not guaranteed to be empty.
StageCatalog::Scope::Scope() : saved_(std::move(Builders())) { Builders().clear(); }

// Builders registered during the scope are dropped by this assignment.
StageCatalog::Scope::~Scope() { Builders() = std::move(saved_); }

}  // namespace content
