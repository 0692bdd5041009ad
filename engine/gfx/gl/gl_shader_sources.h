#pragma once
// GLSL sources of the built-in programs, written in the part that GLSL 3.30 core and GLSL ES
// 3.00 share (no implicit int-to-float conversions, precision from the version lines). A
// program's source is its own part only: the library puts the version lines (desktop or ES,
// chosen by the context; MARUDO_GLES tells a source which) and the shared preludes in front (the frame block, the
// vertex inputs and placement with skinning, the directional light with its shadow map), so
// every program reads the same inputs under the same names. See GlShaderLibrary.
#include <string_view>

namespace engine::glsl {

// Shared by both stages: the per-camera values, uploaded once per camera pass.
extern const std::string_view kFrameBlock;
// Vertex inputs at the fixed attribute locations, the object's matrices, skinning (when
// MARUDO_SKINNED), and Place(out worldPosition, out worldNormal).
extern const std::string_view kVertexPrelude;
// The shadow map (when MARUDO_SHADOWS is 1, hard, or 2, soft) and DirectLight(normal,
// worldPosition): the light reaching a surface, shadowed; and Ambient().
extern const std::string_view kFragmentPrelude;

// The vertex stage every surface program uses; passes world position, normal, uv, colour
// and the mesh-space position on.
extern const std::string_view kSurfaceVertex;

// The lit surface; it calls FinishSurface(color, normal, toCamera) on its lit colour, which
// a shader of its family defines after it (GlShaderSource::StandardSurface).
extern const std::string_view kStandardFragment;
// "Standard" itself finishes with the lit colour unchanged.
extern const std::string_view kStandardFinish;
extern const std::string_view kUnlitFragment;
// Flat magenta: what a shader that does not build, or a missing material, draws with.
extern const std::string_view kFallbackFragment;

extern const std::string_view kShadowVertex;
extern const std::string_view kShadowFragment;
// The shadow caster for many rigid copies of one mesh in one draw (model per instance).
extern const std::string_view kShadowInstancedVertex;

// A full-screen triangle at the far plane; the sky is a gradient or six face textures.
extern const std::string_view kSkyboxVertex;
extern const std::string_view kSkyboxFragment;

}  // namespace engine::glsl
