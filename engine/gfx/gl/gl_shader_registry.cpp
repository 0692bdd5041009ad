/*
 * Stores shader registrations for the whole process, stamped with a rising generation, so that
 * each library can ask for what it has not seen yet.
 */
#include "engine/gfx/gl/gl_shader_registry.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

struct Registry {
  std::uint64_t generation = 0;
  std::map<std::string, GlShaderRegistry::Registration, std::less<>> byName;
};

// Made on first use, so static initialisers elsewhere can already register.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void GlShaderRegistry::Register(std::string name, GlShaderSource source) {
  Registry& registry = TheRegistry();
  Registration& registration = registry.byName[name];
  registration.name = std::move(name);
  registration.source = std::move(source);
  // The first stamp is 1, so Since(0) returns everything; registering a name again restamps it as
  // new.
  registration.generation = ++registry.generation;
}

std::uint64_t GlShaderRegistry::generation() { return TheRegistry().generation; }

std::vector<GlShaderRegistry::Registration> GlShaderRegistry::Since(std::uint64_t seen) {
  std::vector<Registration> newer;
  for (const auto& [name, registration] : TheRegistry().byName) {
    if (registration.generation > seen) newer.push_back(registration);
  }
  // The map runs in name order, so registration order has to be restored.
  std::sort(newer.begin(), newer.end(),
            [](const Registration& a, const Registration& b) { return a.generation < b.generation; });
  return newer;
}

}  // namespace engine
