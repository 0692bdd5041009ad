/*
 * Checks that the game's looks exist on both sides that need them: the shader declaration, which
 * gives materials their properties and defaults, and the GL registry, which holds the GLSL source
 * and culling. The two are joined by the shader's name alone, so the tests look it up in both. A
 * second fixture covers registering again after a stage has declared its own version of a look.
 * Declarations outlive a single test, which is why that fixture puts back what it replaces.
 */
#include "content/looks/game_shaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gfx/gl/gl_shader_registry.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace content {
namespace {

// One row per flag, so a shader with two flags has two rows that repeat its queue and culling.
struct LookCase {
  const char* shader;
  const char* flag;
  float defaultValue;
  int renderQueue;
  engine::GlCull cull;
};

// GoogleTest finds this by overload and uses it to show the row in failure messages.
void PrintTo(const LookCase& look, std::ostream* out) { *out << look.shader << " " << look.flag; }

class GameLookTest : public ::testing::TestWithParam<LookCase> {
 protected:
  // Runs again for each row, so registering has to bear repetition within one process.
  void SetUp() override { RegisterGameLooks(); }
};

TEST_P(GameLookTest, IsDeclaredWithItsFlagAndRegisteredForTheGlBackendUnderTheSameName) {
  const LookCase& look = GetParam();
  const auto declared = engine::Shader::Find(look.shader);
  ASSERT_NE(declared, nullptr);
  EXPECT_EQ(declared->renderQueue, look.renderQueue);
  const engine::Material material(look.shader);
  EXPECT_TRUE(material.HasProperty(look.flag)) << "a material starts with the flag its shader reads";
  EXPECT_FLOAT_EQ(material.GetFloat(look.flag), look.defaultValue);

  const auto registered = engine::GlShaderRegistry::Since(0);
  const auto source = std::find_if(registered.begin(), registered.end(),
                                   [&](const auto& registration) { return registration.name == look.shader; });
  // Has to stop the test on failure, because the next lines dereference the iterator.
  ASSERT_NE(source, registered.end());
  EXPECT_NE(source->source.fragment.find(look.flag), std::string::npos) << "the GLSL reads the flag";
  EXPECT_EQ(source->source.cull, look.cull);
}

// Shader names repeat, so the flag is appended to make the test names unique: "Glass" and
// "_IsCrack" give "Glass_IsCrack".
INSTANTIATE_TEST_SUITE_P(
    Shaders, GameLookTest,
    ::testing::Values(LookCase{"Body", "_IsDead", 0.0f, engine::RenderQueue::Geometry, engine::GlCull::Back},
                      LookCase{"Body", "_PowerUpEffect", 0.0f, engine::RenderQueue::Geometry, engine::GlCull::Back},
                      LookCase{"Glass", "_IsCrack", 0.0f, engine::RenderQueue::Transparent, engine::GlCull::Back},
                      LookCase{"Glass", "_SeeTheGlass", 0.0f, engine::RenderQueue::Transparent, engine::GlCull::Back},
                      LookCase{"Cone", "_Alpha", 1.0f, engine::RenderQueue::Transparent, engine::GlCull::None},
                      LookCase{"Cone", "_Rotate", 0.0f, engine::RenderQueue::Transparent, engine::GlCull::None},
                      LookCase{"Needle", "_HotNeedlePerone", 0.0f, engine::RenderQueue::Geometry, engine::GlCull::Back}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.shader) + info.param.flag; });

// Puts the looks' own "Cone" back, since the catalogue outlives the test.
class GameLooksTest : public ::testing::Test {
 protected:
  // Registering comes first so that "Cone" can be found; the copy is taken before the test body
  // declares its own.
  void SetUp() override {
    RegisterGameLooks();
    looksCone_ = *engine::Shader::Find("Cone");
  }
  void TearDown() override { engine::Shader::Declare(looksCone_); }

 private:
  engine::Shader looksCone_;
};

TEST_F(GameLooksTest, RegisteringAgainKeepsADeclarationAStageMadeOverOneOfTheLooks) {
  // Taken after the looks are registered, so a change can only come from the steps below.
  const std::uint64_t generation = engine::GlShaderRegistry::generation();
  engine::Shader stageCone;
  stageCone.name = "Cone";
  // The default 0 differs from the look's own 1, so the value read at the end tells which
  // declaration stands.
  stageCone.properties = {{"_Alpha", engine::ShaderPropertyType::Range, {}, 0.0f}};
  engine::Shader::Declare(stageCone);

  RegisterGameLooks();
  EXPECT_EQ(engine::GlShaderRegistry::generation(), generation) << "no backend rebuilds anything";
  EXPECT_FLOAT_EQ(engine::Material("Cone").GetFloat("_Alpha"), 0.0f);
}

}  // namespace
}  // namespace content
