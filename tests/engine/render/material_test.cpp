/*
 * Checks the values a material stores and how renderers share or copy materials. A material starts
 * with the properties its shader declares, takes new ones when they are written, and counts its
 * writes in a version. A renderer's slot holds a shared material until material() or materials()
 * is called, which puts a private copy in the slot, so later changes do not reach other renderers.
 * Tests that need declared properties must call DeclareBodyShader before they create the material.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// The body shader the game flips "_IsDead" on.
void DeclareBodyShader() {
  // Two tests make this declaration under the same name and nothing here withdraws it, so
  // declaring a shader again must be accepted.
  Shader body;
  body.name = "Test/Body";
  body.properties = {{"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1), 0.0f},
                     {"_IsDead", ShaderPropertyType::Int, {}, 0.0f},
                     {"_MainTex", ShaderPropertyType::Texture, {}, 0.0f}};
  Shader::Declare(body);
}

TEST(RendererMaterialTest, MaterialGivesThisRendererAPrivateCopyAndLeavesTheSharedOneAlone) {
  DeclareBodyShader();
  testsupport::TestWorld world;
  auto cloth = std::make_shared<Material>("Test/Body");
  cloth->name = "Cloth";
  auto& first = world.scene().CreateObject("First").AddComponent<MeshRenderer>();
  auto& second = world.scene().CreateObject("Second").AddComponent<MeshRenderer>();
  first.SetSharedMaterial(cloth);
  second.SetSharedMaterial(cloth);

  // This call makes the copy and stores it in the slot. Both writes below go to the copy, so the
  // cloth and the second renderer must stay as they were.
  std::shared_ptr<Material> own = first.material();
  own->SetInt("_IsDead", 1);
  own->SetColor(Color::red);

  EXPECT_NE(own, cloth);
  EXPECT_EQ(own->name, "Cloth (Instance)");
  EXPECT_EQ(own->GetInt("_IsDead"), 1);
  EXPECT_EQ(cloth->GetInt("_IsDead"), 0);
  EXPECT_EQ(cloth->color(), Color::white);
  EXPECT_EQ(second.sharedMaterial(), cloth);
  // From now on the slot holds the copy, and asking again does not copy again.
  EXPECT_EQ(first.sharedMaterial(), own);
  EXPECT_EQ(first.material(), own);
  // Giving the renderer a shared material again makes the next material() a fresh copy.
  first.SetSharedMaterial(cloth);
  EXPECT_NE(first.material(), own);
  // The call just above has already put the fresh copy in the slot, so this one reads that same
  // copy. It holds 0 because it was made from the cloth, which never saw the 1 written to the
  // first copy.
  EXPECT_EQ(first.material()->GetInt("_IsDead"), 0);
}

TEST(RendererMaterialTest, MaterialsCopiesEverySlotOnce) {
  testsupport::TestWorld world;
  auto a = std::make_shared<Material>();
  auto b = std::make_shared<Material>();
  auto& renderer = world.scene().CreateObject("R").AddComponent<MeshRenderer>();
  renderer.SetSharedMaterials({a, b});
  auto copies = renderer.materials();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[0], a);
  EXPECT_NE(copies[1], b);
  // The vectors compare their pointers, so equality means the very same copies were returned, not
  // new ones with equal contents.
  EXPECT_EQ(renderer.materials(), copies);
  EXPECT_EQ(renderer.sharedMaterials(), copies);
}

TEST(MaterialTest, ShaderDeclaredPropertiesExistBeforeAnyWrite) {
  DeclareBodyShader();
  Material declared("Test/Body");
  EXPECT_TRUE(declared.HasProperty("_IsDead"));
  EXPECT_TRUE(declared.HasProperty("_MainTex"));
  EXPECT_EQ(declared.color(), Color::white);
  // Without a declaration the material knows no properties at first; writing one is enough to
  // create it.
  Material undeclared("Test/NotDeclared");
  EXPECT_FALSE(undeclared.HasProperty("_IsDead"));
  undeclared.SetInt("_IsDead", 1);
  EXPECT_TRUE(undeclared.HasProperty("_IsDead"));
}

TEST(MaterialTest, ValuesRoundTripAndReadAcrossCompatibleKinds) {
  Material m("Test/NotDeclared");
  auto texture = std::make_shared<Texture2D>(2, 2, "Tex");
  m.SetFloat("_Alpha", 0.25f);
  m.SetInt("_IsDead", 1);
  m.SetColor("_Tint", Color(0.1f, 0.2f, 0.3f, 0.4f));
  m.SetVector("_Offset", Vector4(1, 2, 3, 4));
  m.SetTexture("_MainTex", texture);
  m.SetTextureScale("_MainTex", {2.0f, 3.0f});

  EXPECT_FLOAT_EQ(m.GetFloat("_Alpha"), 0.25f);
  EXPECT_EQ(m.GetInt("_IsDead"), 1);
  // Numbers can be read as either kind: the int 1 reads as 1.0, and the float 0.25 reads as the
  // int 0.
  EXPECT_FLOAT_EQ(m.GetFloat("_IsDead"), 1.0f);
  EXPECT_EQ(m.GetInt("_Alpha"), 0);
  EXPECT_EQ(m.GetColor("_Tint"), Color(0.1f, 0.2f, 0.3f, 0.4f));
  // Colours and vectors are both four floats and can be read as each other, component by
  // component.
  EXPECT_EQ(m.GetVector("_Tint"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m.GetColor("_Offset"), Color(1, 2, 3, 4));
  EXPECT_EQ(m.mainTexture(), texture);
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2.0f, 3.0f));
  // Kinds that do not mix, and names never written, read as nothing.
  EXPECT_EQ(m.GetFloat("_Tint"), 0.0f);
  EXPECT_EQ(m.GetTexture("_Alpha"), nullptr);
  EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
  EXPECT_EQ(m.GetInt("_Missing"), 0);
  EXPECT_EQ(m.GetColor("_Missing"), Color(0, 0, 0, 0));
  EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
  EXPECT_FALSE(m.HasProperty("_Missing"));
  // A rewrite with another kind replaces the value.
  m.SetFloat("_MainTex", 2.0f);
  // Each name holds one value, so writing a float under the texture's name leaves no texture to be
  // found there.
  EXPECT_EQ(m.mainTexture(), nullptr);
  EXPECT_FLOAT_EQ(m.GetFloat("_MainTex"), 2.0f);
}

TEST(MaterialTest, CopiesAreIndependentAndEveryWriteBumpsTheVersion) {
  Material original("Test/NotDeclared");
  original.SetFloat("_Rotate", 10.0f);
  Material copy(original);
  copy.SetFloat("_Rotate", 20.0f);
  EXPECT_FLOAT_EQ(original.GetFloat("_Rotate"), 10.0f);
  EXPECT_FLOAT_EQ(copy.GetFloat("_Rotate"), 20.0f);
  // Read after the earlier write, so only the next one can raise it. The test asks for a larger
  // number, not for a step of exactly one.
  const auto before = copy.version();
  copy.SetFloat("_Rotate", 30.0f);
  EXPECT_GT(copy.version(), before);
}

TEST(MaterialTest, RenderQueueComesFromTheShaderUnlessSet) {
  // Neither shader is declared in this test, so the engine itself must know the queue that goes
  // with each name.
  Material opaque("Standard");
  Material sprite("Sprites/Default");
  EXPECT_EQ(opaque.renderQueue(), RenderQueue::Geometry);
  EXPECT_EQ(sprite.renderQueue(), RenderQueue::Transparent);
  opaque.SetRenderQueue(2450);
  EXPECT_EQ(opaque.renderQueue(), 2450);
  // A value of -1 removes the override and hands the choice back to the shader, so the queue
  // returns to Geometry.
  opaque.SetRenderQueue(-1);
  EXPECT_EQ(opaque.renderQueue(), RenderQueue::Geometry);
}

}  // namespace
