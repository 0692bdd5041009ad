/*
 * Defines the game's own surface shaders and makes each known in two places under one name:
 * Declare puts its queue, properties and defaults in the engine's shader catalogue, and
 * GlShaderRegistry takes its GLSL and culling. RegisterGameLooks is the way in and runs
 * RegisterAll a single time. Body supplies only a finishing function for the standard surface,
 * while Glass, Cone and Needle bring a whole fragment main. The uniforms in the GLSL carry the
 * same names as the declared properties, so a rename has to be made on both sides.
 */
#include "content/looks/game_shaders.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/vector4.h"
#include "engine/gfx/gl/gl_shader_registry.h"
#include "engine/gfx/gl/gl_shader_source.h"
#include "engine/render/shader.h"

namespace content {
namespace {

using engine::ColorProperty;
using engine::FloatProperty;
using engine::IntProperty;
using engine::ShaderProperty;
using engine::TextureProperty;
using engine::Vector4;

// What the standard surface does with a body's flags. Flags blend rather than branch: a
// software rasteriser runs both sides of a branch anyway.
constexpr std::string_view kBodyFinish = R"(
uniform float _IsDead;
uniform float _PowerUpEffect;

vec3 FinishSurface(vec3 color, vec3 n, vec3 toCamera) {
  // A dead body: drained of colour and dark, still readable as a shape.
  float grey = dot(color, vec3(0.299, 0.587, 0.114));
  color = mix(color, mix(color, vec3(grey), 0.7) * 0.35, step(0.5, _IsDead));
  // Powered up: a warm rim that breathes.
  float rim = 1.0 - max(dot(n, toCamera), 0.0);
  float pulse = 0.8 + 0.2 * sin(uTime.x * 6.0);
  color += vec3(1.0, 0.75, 0.15) * (rim * rim * 1.8 * pulse * step(0.5, _PowerUpEffect));
  return color;
}
)";

// The pane's opacity follows the viewing angle. With the default colours and no highlight, a pane
// seen face on has fresnel 0 and alpha 0.35; edge on, fresnel is 1, the mix picks the larger alpha
// 0.6, and the added 0.3 makes 0.9. A crack weighs at most 0.15, so at these defaults it shows
// through its colour and not through alpha. The hint is applied after the cracks and so covers
// them, raising alpha to 0.95 along the border.
constexpr std::string_view kGlassFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

uniform vec4 _Color;
uniform vec4 _DarkColor;
uniform float _IsCrack;
uniform float _SeeTheGlass;

// Distance from p to the segment a-b.
float Segment(vec2 p, vec2 a, vec2 b) {
  vec2 ab = b - a;
  float t = clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
  return length(p - a - ab * t);
}

// Hairline cracks running out from a point off the pane's centre; 1 on a line.
float Cracks(vec2 uv) {
  vec2 origin = vec2(0.42, 0.57);
  float d = 1.0;
  vec2 a = origin;
  vec2 ends[7] = vec2[7](vec2(0.05, 0.9), vec2(0.3, 0.02), vec2(0.97, 0.75), vec2(0.8, 0.08),
                         vec2(0.02, 0.35), vec2(0.6, 0.98), vec2(1.0, 0.4));
  for (int i = 0; i < 7; ++i) {
    vec2 kink = mix(a, ends[i], 0.45) + vec2(0.06, -0.05) * (i % 2 == 0 ? 1.0 : -1.0);
    d = min(d, min(Segment(uv, a, kink), Segment(uv, kink, ends[i])));
  }
  return 1.0 - smoothstep(0.002, 0.008, d);
}

void main() {
  vec3 toCamera = normalize(uCameraPosition.xyz - vWorldPosition);
  vec3 n = UnitNormal(vNormal, toCamera);
  if (dot(n, toCamera) < 0.0) n = -n;
  float facing = abs(dot(n, toCamera));
  float fresnel = pow(1.0 - facing, 3.0);
  // Clear in the middle, towards the dark colour at grazing angles, as thick glass looks.
  vec4 body = mix(_Color * vColor, vec4(_DarkColor.rgb, max(_Color.a, _DarkColor.a)), fresnel);
  vec3 light = DirectLight(n, vWorldPosition) * 0.6 + uLightColor.rgb * 0.4 * uLightDirection.w;
  vec3 color = body.rgb * (Ambient() + light);
  vec3 halfway = normalize(uLightDirection.xyz + toCamera);
  float highlight = pow(max(dot(n, halfway), 0.0), 80.0) * uLightDirection.w;
  color += uLightColor.rgb * highlight;
  float alpha = clamp(body.a + fresnel * 0.3 + highlight, 0.0, 1.0);
  if (_IsCrack > 0.5) {
    // Faint: a weak pane must not give itself away at a glance.
    float crack = Cracks(fract(vUV)) * 0.15;
    color = mix(color, vec3(1.0), crack);
    alpha = max(alpha, crack);
  }
  if (_SeeTheGlass > 0.5) {
    // The hint: a strong pane glows and its edges shine.
    vec2 edge = min(fract(vUV), 1.0 - fract(vUV));
    float border = 1.0 - smoothstep(0.0, 0.06, min(edge.x, edge.y));
    float pulse = 0.75 + 0.25 * sin(uTime.x * 4.0);
    vec3 glow = vec3(0.35, 1.0, 0.55);
    color = mix(color, glow, 0.45 * pulse) + glow * border * 0.8;
    alpha = max(alpha, 0.55 + 0.4 * border);
  }
  fragColor = vec4(color, alpha);
}
)";

// The beam is unlit: its colour is tint, vertex colour and texture, and the rest of the work goes
// into alpha. The band factor swings between 0.3 and 1. Six bands fit the circle, so a _Rotate of
// 60 degrees brings the pattern back onto itself, and the jump of atan behind the axis leaves no
// seam because six is a whole number.
constexpr std::string_view kConeFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vMeshPosition;
out vec4 fragColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform float _Alpha;
uniform float _Rotate;

void main() {
  vec3 toCamera = normalize(uCameraPosition.xyz - vWorldPosition);
  vec3 n = UnitNormal(vNormal, toCamera);
  // Soft at the silhouette, where the beam is seen edge on.
  float facing = abs(dot(n, toCamera));
  // Bands around the beam's axis (the mesh's y axis) that turn with _Rotate (degrees).
  float around = atan(vMeshPosition.x, vMeshPosition.z) + radians(_Rotate);
  float bands = 0.65 + 0.35 * sin(around * 6.0);
  vec4 tex = texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw);
  vec4 color = _Color * vColor * tex;
  float alpha = color.a * clamp(_Alpha, 0.0, 1.0) * bands * pow(facing, 0.75);
  fragColor = vec4(color.rgb, alpha);
}
)";

// The glow expects a mesh that spans -0.5 to 0.5 along y: tip is 1 at the low end and 0 at the
// high end. At full heat the tip is all glow, while the upper end keeps 45 percent of the steel
// colour. At heat 0 the block is skipped and the needle stays plain steel.
constexpr std::string_view kNeedleFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vMeshPosition;
out vec4 fragColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform float _HotNeedlePerone;

void main() {
  vec4 albedo = _Color * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw) * vColor;
  vec3 toCamera = normalize(uCameraPosition.xyz - vWorldPosition);
  vec3 n = UnitNormal(vNormal, toCamera);
  vec3 light = DirectLight(n, vWorldPosition);
  vec3 color = albedo.rgb * (Ambient() + light);
  // Polished steel: a tight bright highlight.
  vec3 halfway = normalize(uLightDirection.xyz + toCamera);
  color += light * pow(max(dot(n, halfway), 0.0), 64.0) * 0.8;
  float heat = clamp(_HotNeedlePerone, 0.0, 1.0);
  if (heat > 0.0) {
    // Red hot, brightest towards the tip (the low end of the needle's y axis), flickering.
    float tip = clamp(0.5 - vMeshPosition.y, 0.0, 1.0);
    float flicker = 0.85 + 0.15 * sin(uTime.x * 9.0);
    vec3 glow = mix(vec3(1.0, 0.25, 0.05), vec3(1.0, 0.8, 0.3), tip);
    color = mix(color, glow * flicker, heat * (0.55 + 0.45 * tip));
  }
  fragColor = vec4(color, albedo.a);
}
)";

// Covers the catalogue half only; the caller still has to register GLSL under the same name.
void Declare(std::string name, int renderQueue, std::vector<ShaderProperty> properties) {
  engine::Shader shader;
  shader.name = std::move(name);
  shader.renderQueue = renderQueue;
  shader.properties = std::move(properties);
  engine::Shader::Declare(std::move(shader));
}

void RegisterAll() {
  using engine::GlCull;
  using engine::GlShaderRegistry;
  using engine::GlShaderSource;
  using engine::RenderQueue::Geometry;
  using engine::RenderQueue::Transparent;
  const Vector4 white(1.0f, 1.0f, 1.0f, 1.0f);

  // The flags are declared as integers but read as floats and compared with 0.5, so 0 and 1 fall
  // clearly on either side. Both start at 0, which leaves the standard surface unchanged.
  Declare("Body", Geometry,
          {ColorProperty("_Color", white), TextureProperty("_MainTex"), FloatProperty("_Glossiness", 0.3f),
           IntProperty("_IsDead", 0), IntProperty("_PowerUpEffect", 0)});
  GlShaderRegistry::Register("Body", GlShaderSource::StandardSurface(kBodyFinish));

  // Transparent queue, since the fragment writes an alpha below 1 that has to blend over what is
  // already drawn.
  Declare("Glass", Transparent,
          {ColorProperty("_Color", Vector4(0.62f, 0.86f, 0.95f, 0.35f)),
           ColorProperty("_DarkColor", Vector4(0.31f, 0.43f, 0.48f, 0.6f)), IntProperty("_IsCrack", 0),
           IntProperty("_SeeTheGlass", 0)});
  // With back faces culled, the far side of a pane is not blended in a second time.
  GlShaderRegistry::Register("Glass", {{}, std::string(kGlassFragment), GlCull::Back});

  // The tint's alpha of 0.5 is the ceiling for the beam at these defaults; bands, silhouette and
  // _Alpha only lower it.
  Declare("Cone", Transparent,
          {ColorProperty("_Color", Vector4(1.0f, 0.12f, 0.08f, 0.5f)), TextureProperty("_MainTex"),
           FloatProperty("_Alpha", 1.0f), FloatProperty("_Rotate", 0.0f)});
  // Seen from inside as well as from outside.
  GlShaderRegistry::Register("Cone", {{}, std::string(kConeFragment), GlCull::None});

  // Opaque queue and a heat of 0, so a new needle starts cold.
  Declare("Needle", Geometry,
          {ColorProperty("_Color", Vector4(0.78f, 0.78f, 0.8f, 1.0f)), TextureProperty("_MainTex"),
           FloatProperty("_HotNeedlePerone", 0.0f)});
  GlShaderRegistry::Register("Needle", {{}, std::string(kNeedleFragment), GlCull::Back});
}

}  // namespace

void RegisterGameLooks() {
  // The initialiser of a function-local static runs on the first call only, even if several
  // threads arrive together. Should RegisterAll throw, the static stays uninitialised and the next
  // call tries again.
  static const bool registered = [] {
    RegisterAll();
    return true;
  }();
  (void)registered;
}

}  // namespace content
