#pragma once
// Materials of the contestants and their skins. They use the body shader "Marudo/Body", which
// reads "_IsDead" (the grey of a dead contestant) and "_PowerUpEffect" (the booster glow) as
// ints, so both read as declared properties before a round writes them.
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/material.h"

namespace content {

inline constexpr const char* kBodyShader = "Marudo/Body";

// Declares the body shader once per process; the material makers call it.
void DeclareBodyShader();

// A fresh body-shader material of that colour.
std::shared_ptr<engine::Material> MakeBodyMaterial(std::string name, const engine::Color& color);
// An unlit colour (marks, effects), not a body material.
std::shared_ptr<engine::Material> MakeUnlitMaterial(std::string name, const engine::Color& color);

// Shared by every body: bare skin, shoes and eyes, the devils' mask.
const std::shared_ptr<engine::Material>& SkinMaterial();
const std::shared_ptr<engine::Material>& DarkMaterial();
const std::shared_ptr<engine::Material>& MaskMaterial();

}  // namespace content
