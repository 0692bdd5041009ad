/*
 * Holds the GLSL pieces that the shader library joins into whole stages. A surface's vertex stage
 * calls Place from the vertex prelude and passes its results on; the fragment stage lights them
 * with the fragment prelude's functions. The shadow and sky stages that are built without a
 * prelude declare their own inputs. Each piece starts with a newline, so it can follow the one
 * before it but cannot itself carry the #version line.
 */
#include "engine/gfx/gl/gl_shader_sources.h"

namespace engine::glsl {

// With std140 and nothing but mat4 and vec4 members there is no padding: 2 x 64 + 7 x 16 = 240
// bytes. The code that fills the buffer must keep this order and size.
const std::string_view kFrameBlock = R"(
layout(std140) uniform Frame {
  mat4 uViewProjection;
  mat4 uShadowMatrix;      // world to shadow-map texture space (xy in 0..1, z the depth)
  vec4 uCameraPosition;    // xyz; w is the shadow distance in world units
  vec4 uLightDirection;    // towards the light; w is 1 when a directional light shines
  vec4 uLightColor;        // colour times intensity
  vec4 uAmbient;           // ambient colour times intensity
  vec4 uShadowParams;      // x unused; y strength; z world size of a texel; w depth bias
  vec4 uTime;              // x seconds since start-up
  vec4 uShadowMapTexel;    // xy the size of a shadow-map texel in texture units
};
)";

// Skinning divides by the weight that is left: with two bones at 0.5 and one of them missing,
// total is 0.5 and the other bone moves the vertex fully. Indices above 47 are clamped to 47 so
// they stay inside the array. The normal comes out unnormalised in both variants.
const std::string_view kVertexPrelude = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in uvec4 aBoneIndices;
layout(location = 5) in vec4 aBoneWeights;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;

#if MARUDO_SKINNED
const int kMaxBones = 48;
// bone localToWorld * bindpose; a missing bone is the zero matrix and moves nothing.
uniform mat4 uBones[kMaxBones];

void Place(out vec3 worldPosition, out vec3 worldNormal) {
  mat4 skin = mat4(0.0);
  float total = 0.0;
  for (int i = 0; i < 4; ++i) {
    int bone = min(int(aBoneIndices[i]), kMaxBones - 1);
    // A missing bone has w = 0 in its last column and so no say.
    float weight = max(aBoneWeights[i], 0.0) * uBones[bone][3][3];
    skin += uBones[bone] * weight;
    total += weight;
  }
  // Vertices whose bones are all gone stay where the renderer is, as BakeMesh leaves them.
  bool placed = total > 1e-6;
  skin = placed ? skin / total : uModel;
  worldPosition = (skin * vec4(aPosition, 1.0)).xyz;
  worldNormal = placed ? mat3(skin) * aNormal : uNormalMatrix * aNormal;
}
#else
void Place(out vec3 worldPosition, out vec3 worldNormal) {
  worldPosition = (uModel * vec4(aPosition, 1.0)).xyz;
  worldNormal = uNormalMatrix * aNormal;
}
#endif
)";

// Shadows fade over the last tenth of the shadow distance: at a distance of 50 they are full up to
// 45, half at 47.5 and gone at 50. There is no divide by w, so uShadowMatrix must be affine. With
// two of four soft compares lit and a strength of 0.8, the light is mix(1, 0.5, 0.8) = 0.6. The
// variant without shadows keeps a ShadowAt that returns 1, so DirectLight needs no switch of its
// own.
const std::string_view kFragmentPrelude = R"(
uniform float uReceiveShadows;

#if MARUDO_SHADOWS > 0
uniform sampler2DShadow uShadowMap;

float ShadowAt(vec3 worldPosition, vec3 normal) {
  float distanceToCamera = length(worldPosition - uCameraPosition.xyz);
  float fade = clamp((uCameraPosition.w - distanceToCamera) / max(uCameraPosition.w * 0.1, 0.001), 0.0, 1.0);
  // Pushed out along the normal by a texel or so: no acne on lit faces, no gap at contact.
  vec3 c = (uShadowMatrix * vec4(worldPosition + normal * uShadowParams.z * 1.5, 1.0)).xyz;
  // Outside the map nothing is shadowed.
  float inside = step(0.0, c.x) * step(c.x, 1.0) * step(0.0, c.y) * step(c.y, 1.0) * step(c.z, 1.0);
  c.z -= uShadowParams.w;
#if MARUDO_SHADOWS == 1
  float lit = texture(uShadowMap, c);
#else
  // Four bilinear compares: an edge two texels wide.
  vec2 texel = uShadowMapTexel.xy;
  float lit = texture(uShadowMap, vec3(c.xy + vec2(-0.5, -0.5) * texel, c.z));
  lit += texture(uShadowMap, vec3(c.xy + vec2(0.5, -0.5) * texel, c.z));
  lit += texture(uShadowMap, vec3(c.xy + vec2(-0.5, 0.5) * texel, c.z));
  lit += texture(uShadowMap, vec3(c.xy + vec2(0.5, 0.5) * texel, c.z));
  lit *= 0.25;
#endif
  return mix(1.0, lit, uShadowParams.y * fade * inside * uReceiveShadows);
}
#else
float ShadowAt(vec3 worldPosition, vec3 normal) { return 1.0; }
#endif

vec3 Ambient() { return uAmbient.rgb; }

// What the directional light adds on a surface with this unit normal, shadow included.
vec3 DirectLight(vec3 normal, vec3 worldPosition) {
  float facing = max(dot(normal, uLightDirection.xyz), 0.0) * uLightDirection.w;
  return uLightColor.rgb * facing * ShadowAt(worldPosition, normal);
}

vec3 UnitNormal(vec3 normal, vec3 fallback) {
  float len = length(normal);
  return len > 1e-5 ? normal / len : fallback;
}
)";

// A fragment stage may read just some of these outputs, but under the same names and types.
// vNormal is interpolated between vertices, so its length is not 1 in general.
const std::string_view kSurfaceVertex = R"(
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vMeshPosition;

void main() {
  vec3 worldPosition;
  vec3 worldNormal;
  Place(worldPosition, worldNormal);
  vWorldPosition = worldPosition;
  vNormal = worldNormal;
  vUV = aUV;
  vColor = aColor;
  vMeshPosition = aPosition;
  gl_Position = uViewProjection * vec4(worldPosition, 1.0);
}
)";

// FinishSurface is only declared here; its body is appended afterwards, and the program does not
// link without one. The highlight is scaled by the shadowed light, so it disappears in shadow. A
// _Glossiness of 0.5 gives an exponent of 52 and a strength of 0.175; 0 gives no highlight. A
// vertex normal of zero length is replaced by the direction to the camera.
const std::string_view kStandardFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _EmissionColor;
uniform float _Glossiness;

vec3 FinishSurface(vec3 color, vec3 normal, vec3 toCamera);

void main() {
  vec4 albedo = _Color * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw) * vColor;
  vec3 toCamera = normalize(uCameraPosition.xyz - vWorldPosition);
  vec3 n = UnitNormal(vNormal, toCamera);
  vec3 light = DirectLight(n, vWorldPosition);
  vec3 color = albedo.rgb * (Ambient() + light);
  // A soft highlight, stronger on glossy surfaces.
  vec3 halfway = normalize(uLightDirection.xyz + toCamera);
  float gloss = clamp(_Glossiness, 0.0, 1.0);
  color += light * pow(max(dot(n, halfway), 0.0), mix(8.0, 96.0, gloss)) * gloss * 0.35;
  color += _EmissionColor.rgb;
  fragColor = vec4(FinishSurface(color, n, toCamera), albedo.a);
}
)";

const std::string_view kStandardFinish = R"(
vec3 FinishSurface(vec3 color, vec3 normal, vec3 toCamera) { return color; }
)";

// Calls nothing from the fragment prelude, so its shadow variants draw the same picture.
const std::string_view kUnlitFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

void main() {
  fragColor = _Color * vColor * texture(_MainTex, vUV * _MainTex_ST.xy + _MainTex_ST.zw);
}
)";

// Reads no inputs or uniforms, so missing material values cannot change it.
const std::string_view kFallbackFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// The view comes from the frame block alone, so a shadow-map pass needs the light's matrix in
// uViewProjection. The fallback shader uses this stage too.
const std::string_view kShadowVertex = R"(
void main() {
  vec3 worldPosition;
  vec3 worldNormal;
  Place(worldPosition, worldNormal);
  gl_Position = uViewProjection * vec4(worldPosition, 1.0);
}
)";

// Depth is written without any fragment code; no colour output is declared.
const std::string_view kShadowFragment = R"(
void main() {}
)";

// A mat4 attribute takes four locations, one per column. They start at 6 because the vertex
// prelude's mesh inputs use 0 to 5.
const std::string_view kShadowInstancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 6) in vec4 aModel0;
layout(location = 7) in vec4 aModel1;
layout(location = 8) in vec4 aModel2;
layout(location = 9) in vec4 aModel3;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Drawn as three vertices without attributes: ids 0, 1 and 2 give the corners (-1, -1), (3, -1)
// and (-1, 3). Depth comes out as exactly 1, so over a depth buffer cleared to 1 the test must let
// equal values pass. The direction is left unnormalised so that it interpolates linearly.
const std::string_view kSkyboxVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;

void main() {
  // One triangle that covers the screen, at the far plane.
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPosition.xyz;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const std::string_view kSkyboxFragment = R"(
in vec3 vDirection;
out vec4 fragColor;

uniform int uSkyMode;  // 0 gradient, 1 six face textures
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
uniform vec4 uSkyBottom;
uniform vec4 uSkyTint;  // rgb tint, w exposure
uniform sampler2D uFaceFront;  // +z
uniform sampler2D uFaceBack;   // -z
uniform sampler2D uFaceLeft;   // +x
uniform sampler2D uFaceRight;  // -x
uniform sampler2D uFaceUp;     // +y
uniform sampler2D uFaceDown;   // -y

vec3 Faces(vec3 d) {
  vec3 a = abs(d);
  if (a.z >= a.x && a.z >= a.y) {
    vec2 uv = vec2(d.x, d.y) / a.z;
    return d.z > 0.0 ? texture(uFaceFront, uv * 0.5 + 0.5).rgb : texture(uFaceBack, vec2(-uv.x, uv.y) * 0.5 + 0.5).rgb;
  }
  if (a.x >= a.y) {
    vec2 uv = vec2(d.z, d.y) / a.x;
    return d.x > 0.0 ? texture(uFaceLeft, vec2(-uv.x, uv.y) * 0.5 + 0.5).rgb : texture(uFaceRight, uv * 0.5 + 0.5).rgb;
  }
  vec2 uv = vec2(d.x, d.z) / a.y;
  return d.y > 0.0 ? texture(uFaceUp, vec2(uv.x, -uv.y) * 0.5 + 0.5).rgb : texture(uFaceDown, uv * 0.5 + 0.5).rgb;
}

void main() {
  vec3 d = normalize(vDirection);
  vec3 color;
  if (uSkyMode == 1) {
    color = Faces(d) * uSkyTint.rgb * 2.0;
  } else if (d.y >= 0.0) {
    color = mix(uSkyHorizon.rgb, uSkyTop.rgb, 1.0 - exp(-d.y * 3.5));
  } else {
    // The ground side closes in fast but without a seam at the horizon.
    color = mix(uSkyHorizon.rgb, uSkyBottom.rgb, 1.0 - exp(-(-d.y) * 12.0));
  }
  fragColor = vec4(color * uSkyTint.w, 1.0);
}
)";

}  // namespace engine::glsl
