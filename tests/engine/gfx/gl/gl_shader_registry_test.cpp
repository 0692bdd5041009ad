/*
 * Checks the shader registry's generation counter, which lets a reader remember the value it last
 * saw and later ask only for newer registrations. Registering a name again replaces its entry and
 * gives it a new generation, so readers pick up the new source.
 */
#include "engine/gfx/gl/gl_shader_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> Names(const std::vector<GlShaderRegistry::Registration>& registrations) {
  std::vector<std::string> names;
  for (const auto& registration : registrations) names.push_back(registration.name);
  return names;
}

// The registry is process-wide: every check is relative to what was there before.
TEST(GlShaderRegistryTest, ALibraryThatHasSeenAGenerationReadsOnlyWhatCameAfterOldestFirst) {
  const std::uint64_t before = GlShaderRegistry::generation();
  GlShaderRegistry::Register("Test/RegistryB", {{}, "void main() {}", GlCull::Back});
  const std::uint64_t seen = GlShaderRegistry::generation();
  GlShaderRegistry::Register("Test/RegistryA", {{}, "void main() {}", GlCull::None});
  GlShaderRegistry::Register("Test/RegistryC", {{}, "void main() {}", GlCull::Back});

  // Each registration adds one. RegistryB falls at the remembered generation and is left out,
  // because Since excludes its bound; for the same reason, asking from the current generation
  // gives nothing.
  EXPECT_EQ(GlShaderRegistry::generation(), before + 3);
  EXPECT_EQ(Names(GlShaderRegistry::Since(seen)), (std::vector<std::string>{"Test/RegistryA", "Test/RegistryC"}));
  EXPECT_TRUE(GlShaderRegistry::Since(GlShaderRegistry::generation()).empty());
}

TEST(GlShaderRegistryTest, RegisteringANameAgainReplacesItsSourceAndCountsAsNew) {
  GlShaderRegistry::Register("Test/Replaced", {{}, "first", GlCull::Back});
  const std::uint64_t seen = GlShaderRegistry::generation();
  GlShaderRegistry::Register("Test/Replaced", {{}, "second", GlCull::None});

  const auto newer = GlShaderRegistry::Since(seen);
  ASSERT_EQ(newer.size(), 1u);
  EXPECT_EQ(newer[0].source.fragment, "second");
  EXPECT_EQ(newer[0].source.cull, GlCull::None);
  int copies = 0;
  // Asking from 0 covers the registrations made so far, so a leftover first entry would be counted
  // here; each match adds 1.
  for (const auto& registration : GlShaderRegistry::Since(0)) copies += registration.name == "Test/Replaced";
  EXPECT_EQ(copies, 1);
}

}  // namespace
}  // namespace engine
