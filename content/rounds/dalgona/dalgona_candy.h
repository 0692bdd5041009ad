#pragma once
// The four candy templates. A candy is a disc of honeycomb toffee cut into pieces: the shape
// pressed into its middle and the candy around it split like cracked toffee (a Voronoi split
// on jittered seeds), and the shape's outline as its own band of small pieces following it.
// Pieces are real prisms with smooth outer edges, a hair apart so they read as pieces, the
// outline pressed a little lower than the candy.
//
// Each template is baked once, when it is first asked for: a first copy is cut and baked in
// a scene of its own, and every copy the round makes replays that bake.
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "game/rounds/dalgona/dalgona_bake_settings.h"
#include "game/rounds/dalgona/dalgona_shape_name.h"

namespace content {

// World units: the candy's radius and thickness, the outline band's width, the cell of the
// cutting grid, the spacing of the crack seeds and the length of an outline piece.
inline constexpr float kDalgonaRadius = 0.4f;
inline constexpr float kDalgonaThickness = 0.025f;
inline constexpr float kDalgonaLineWidth = 0.03f;
inline constexpr float kDalgonaCellSize = 0.006f;
inline constexpr float kDalgonaSeedSpacing = 0.065f;
inline constexpr float kDalgonaLinePieceLength = 0.03f;

// The unbaked candy: its root carries Dalgona with its three group objects, each piece a
// mesh with a renderer and nothing else.
void BuildDalgonaPieces(engine::GameObject& root, marudo::DalgonaShapeName shape);
// The baked template of the shape ("Dalgona_<Shape>").
engine::Prefab DalgonaTemplate(marudo::DalgonaShapeName shape, const marudo::DalgonaBakeSettings& settings);

}  // namespace content
