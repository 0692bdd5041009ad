/*
 * Models the wearable skins from primitive shapes and offers them as a list of SkinPlan, one per
 * slot. Each maker returns an engine::Prefab whose callback furnishes a root object with SkinObj,
 * its offsets and the meshes. Build pairs these templates with their enumeration names, and
 * ContestantSkinPlans runs it once and keeps the result. The real hand is the exception among the
 * makers: it creates a tree of objects, because its fingers have to move.
 */
#include "content/contestants/skin_catalogue.h"

#include <memory>
#include <string>

#include "content/content_meshes.h"
#include "content/contestants/body_animator_controller.h"
#include "content/contestants/body_materials.h"
#include "content/contestants/human_clip_sets.h"
#include "content/contestants/part_mesh_builder.h"
#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "game/contestants/simple_animator.h"
#include "game/contestants/skin_obj.h"

namespace content {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::MeshPrimitives;
using engine::Quaternion;
using engine::Vector3;
using namespace marudo;

using MaterialPtr = std::shared_ptr<engine::Material>;

// Scale is applied first, then rotation, then position, so the euler angles turn a part about its
// own origin and don't move its position.
Matrix4x4 Place(Vector3 position, Vector3 euler = {}, Vector3 scale = Vector3::one) {
  return Matrix4x4::TRS(position, Quaternion::Euler(euler), scale);
}

// A template whose root carries SkinObj at the given placement and one mesh.
engine::Prefab MeshSkin(std::string name, std::shared_ptr<engine::Mesh> mesh, std::vector<MaterialPtr> materials,
                        Vector3 offset = {}, Vector3 euler = {}) {
  // The callback can run long after this function has returned, so it captures by value. The
  // shared pointers mean that the objects it sets up use the same mesh and materials and don't
  // copy them.
  return engine::Prefab(std::move(name), [mesh, materials, offset, euler](engine::GameObject& root) {
    auto& skin = root.AddComponent<SkinObj>();
    skin.localPosOffset = offset;
    skin.localRotOffset = Quaternion::Euler(euler);
    AddMesh(root, mesh, materials);
  });
}

// Made on the first call and then reused, so horns and tail share a single material.
const MaterialPtr& DevilRed() {
  static const MaterialPtr material = MakeBodyMaterial("DevilRed", Color(0.78f, 0.08f, 0.1f));
  return material;
}
const MaterialPtr& Glove() {
  static const MaterialPtr material = MakeBodyMaterial("Glove", Color(0.1f, 0.1f, 0.11f));
  return material;
}

// --- Head
engine::Prefab DevilHorn() {
  PartMeshBuilder horns;
  for (float side : {-1.0f, 1.0f}) {
    // Side mirrors both the position and the roll, so the two horns lean outwards. Each is two
    // capsules: the upper one is thinner and doubles the tilt from 25 to 50 degrees, which gives
    // the bend.
    horns.Add(*MeshPrimitives::Capsule(0.035f, 0.16f, 10), Place({0.085f * side, 0.19f, 0.02f}, {0, 0, -25 * side}));
    horns.Add(*MeshPrimitives::Capsule(0.022f, 0.1f, 8), Place({0.125f * side, 0.27f, 0.02f}, {0, 0, -50 * side}));
  }
  return MeshSkin("DevilHorn", horns.Build("DevilHorn"), {DevilRed()});
}

engine::Prefab HairBand(std::string name, Color color) {
  // The name serves twice, so it is passed on unchanged here and moved from only in the last
  // statement.
  auto material = MakeBodyMaterial(name, color);
  PartMeshBuilder band;
  // Band and knot share the -12 degree pitch. The knot's centre lies 0.178 back, just beyond the
  // band's radius of 0.176, so part of it stands out behind.
  band.Add(*MeshPrimitives::Cylinder(0.176f, 0.045f, 20), Place({0, 0.06f, 0}, {-12, 0, 0}));
  // A knot at the back so the band reads from behind, where the camera usually is.
  band.Add(*MeshPrimitives::Box({0.07f, 0.05f, 0.03f}), Place({0, 0.045f, -0.178f}, {-12, 0, 0}));
  return MeshSkin(std::move(name), band.Build("HairBand"), {material});
}

// --- Hands
engine::Prefab Mitten(std::string name, const MaterialPtr& material, float radius) {
  // The sphere stays centred on the root; the shift of 0.04 goes into the skin's localPosOffset.
  return MeshSkin(std::move(name), MeshPrimitives::Sphere(radius, 12), {material}, {0, -0.04f, 0}, {});
}

// Palm with four fingers and a thumb on their own joints, played by its own animator.
engine::Prefab DevilHandReal() {
  // Each finger is an object of its own so that it can turn separately, which one merged mesh
  // could not do. The fist clips address these joints through the same path constants, so the
  // names and the parenting under Palm have to match those paths.
  return engine::Prefab("DevilHand_Real", [](engine::GameObject& root) {
    engine::Scene& scene = root.scene();
    auto& skin = root.AddComponent<SkinObj>();
    skin.localPosOffset = {0, -0.03f, 0};
    skin.localRotOffset = Quaternion::Euler(0, 0, 0);
    engine::GameObject& palm = scene.CreateObject("Palm", &root.transform());
    AddMesh(palm, MeshPrimitives::Box({0.1f, 0.1f, 0.045f}), {Glove()});
    for (int i = 0; i < 4; ++i) {
      // Keeps what follows the first slash, since the part before it stands for the parent created
      // above. A path with no slash would be used whole, because npos + 1 wraps round to 0.
      std::string path = kRealHandFingerPaths[i];
      engine::GameObject& finger = scene.CreateObject(path.substr(path.find('/') + 1), &palm.transform());
      // Spreads the four joints evenly at x = -0.036, -0.012, 0.012 and 0.036, on the lower edge
      // of the palm, which is 0.1 high.
      finger.transform().SetLocalPosition({-0.036f + 0.024f * static_cast<float>(i), -0.05f, 0.0f});
      PartMeshBuilder segment;
      // The capsule hangs below the joint and is not centred on it, so that a curl turns the
      // finger about its knuckle.
      segment.Add(*MeshPrimitives::Capsule(0.011f, 0.075f, 8), Place({0, -0.03f, 0}));
      AddMesh(finger, segment.Build("Finger"), {Glove()});
    }
    std::string thumbPath = kRealHandThumbPath;
    engine::GameObject& thumb = scene.CreateObject(thumbPath.substr(thumbPath.find('/') + 1), &palm.transform());
    thumb.transform().SetLocalPosition({0.055f, -0.01f, 0.0f});
    thumb.transform().SetLocalRotation(Quaternion::Euler(0, 0, 40));
    PartMeshBuilder thumbMesh;
    thumbMesh.Add(*MeshPrimitives::Capsule(0.013f, 0.06f, 8), Place({0, -0.025f, 0}));
    AddMesh(thumb, thumbMesh.Build("Thumb"), {Glove()});

    root.AddComponent<engine::Animator>().SetRuntimeAnimatorController(BodyAnimatorController());
    root.AddComponent<SimpleAnimator>();
  });
}

// --- Tail: a curve of segments from the back of the hips, ending in an arrow head.
engine::Prefab DevilTail() {
  PartMeshBuilder tail;
  Vector3 at{0, 0, 0};
  // The angle falls by 25 per segment: 60, 35, 10, -15, -40. The tail thus first drops, then
  // levels out and curves upwards.
  float pitch = 60.0f;  // degrees below the backward direction, rising along the tail
  for (int i = 0; i < 5; ++i) {
    // Turning the backward direction by -pitch about X points it down for a positive pitch: 60
    // gives about (0, -0.87, -0.5).
    Quaternion turn = Quaternion::Euler(-pitch, 0, 0);
    Vector3 dir = turn * Vector3::back;
    Vector3 mid = at + dir * 0.05f;
    // Each capsule is 0.11 long but the next starts 0.1 further on, so neighbours overlap and the
    // bends show no gap. The radius narrows from 0.02 to 0.012.
    tail.Add(*MeshPrimitives::Capsule(0.02f - 0.002f * static_cast<float>(i), 0.11f, 8),
             Matrix4x4::TRS(mid, Quaternion::FromToRotation(Vector3::up, dir), Vector3::one));
    at = at + dir * 0.1f;
    pitch -= 25.0f;
  }
  // After the loop the pitch is -65 and the position is the end of the last segment, so the arrow
  // head carries the curve on by one more step.
  tail.Add(*MeshPrimitives::ExtrudedPolygon({{-0.045f, 0}, {0, 0.07f}, {0.045f, 0}}, 0.015f),
           Matrix4x4::TRS(at, Quaternion::FromToRotation(Vector3::up, Quaternion::Euler(-pitch, 0, 0) * Vector3::back), Vector3::one));
  return MeshSkin("DevilTail", tail.Build("DevilTail"), {DevilRed()});
}

// --- The squeaky toy hammer, held with the handle running on from the fist.
engine::Prefab BbyongHammer() {
  static const MaterialPtr red = MakeBodyMaterial("HammerRed", Color(0.9f, 0.15f, 0.15f));
  static const MaterialPtr yellow = MakeBodyMaterial("HammerYellow", Color(0.98f, 0.82f, 0.15f));
  // Submesh 0 is red and 1 is yellow, in the order of the material list at the end. Changing one
  // without the other would swap the colours.
  PartMeshBuilder hammer(2);
  // The handle reaches from 0.04 down to -0.32 and so ends inside the head, whose underside of the
  // fist begins at about -0.265.
  hammer.Add(*MeshPrimitives::Cylinder(0.018f, 0.36f, 10), Place({0, -0.14f, 0}), 1);
  hammer.Add(*MeshPrimitives::Cylinder(0.075f, 0.2f, 16), Place({0, -0.34f, 0}, {90, 0, 0}), 0);
  for (float side : {-1.0f, 1.0f}) {
    // The caps sit on the two ends of the 0.2 long head and are 0.007 wider in radius, which forms
    // a rim.
    hammer.Add(*MeshPrimitives::Cylinder(0.082f, 0.03f, 16), Place({0, -0.34f, 0.1f * side}, {90, 0, 0}), 1);
  }
  return MeshSkin("BbyongHammer", hammer.Build("BbyongHammer"), {red, yellow});
}

// --- Cloths: the template's mesh only carries the material the body wears.
engine::Prefab Cloth(std::string name, Color color) {
  auto material = MakeBodyMaterial(name, color);
  return MeshSkin(std::move(name), MeshPrimitives::Box({0.2f, 0.2f, 0.2f}), {material});
}

std::vector<SkinPlan> Build() {
  // Each plan fills the one list that belongs to its skinTypeName and leaves the lists of the
  // other slots untouched.
  SkinPlan head;
  head.skinTypeName = SkinTypeName::Head;
  head.headPlans = {{SkinName_Head::None, {}},
                    {SkinName_Head::DevilHorn, DevilHorn()},
                    {SkinName_Head::HairBand_Player, HairBand("HairBand_Player", Color(0.98f, 0.78f, 0.1f))},
                    {SkinName_Head::HairBand_NonPlayer, HairBand("HairBand_NonPlayer", Color(0.95f, 0.95f, 0.95f))}};

  SkinPlan rightHand;
  rightHand.skinTypeName = SkinTypeName::RightHand;
  rightHand.rightHandPlans = {{SkinName_RightHand::ParticipantHand_Default, Mitten("ParticipantHand_Default", SkinMaterial(), 0.048f)},
                              {SkinName_RightHand::DevilHand_Normal, Mitten("DevilHand_Normal", Glove(), 0.052f)},
                              {SkinName_RightHand::DevilHand_Real, DevilHandReal()}};

  // The left hand has mittens only; the hand with moving fingers is offered for the right.
  SkinPlan leftHand;
  leftHand.skinTypeName = SkinTypeName::LeftHand;
  leftHand.leftHandPlans = {{SkinName_LeftHand::ParticipantHand_Default, Mitten("ParticipantHand_Default", SkinMaterial(), 0.048f)},
                            {SkinName_LeftHand::DevilHand_Default, Mitten("DevilHand_Default", Glove(), 0.052f)}};

  SkinPlan tail;
  tail.skinTypeName = SkinTypeName::Tail;
  tail.tailPlans = {{SkinName_Tail::None, {}}, {SkinName_Tail::DevilTail, DevilTail()}};

  SkinPlan weapon;
  weapon.skinTypeName = SkinTypeName::Weapon;
  weapon.weaponPlans = {{SkinName_Weapon::None, {}}, {SkinName_Weapon::BbyongHammer, BbyongHammer()}};

  SkinPlan cloth;
  cloth.skinTypeName = SkinTypeName::Cloth;
  cloth.clothPlans = {{SkinName_Cloth::None, {}},
                      {SkinName_Cloth::Participant_Player, Cloth("Participant_Player", Color(0.16f, 0.62f, 0.52f))},
                      {SkinName_Cloth::Participant_NonPlayer, Cloth("Participant_NonPlayer", Color(0.2f, 0.45f, 0.38f))},
                      {SkinName_Cloth::Devil_Boss, Cloth("Devil_Boss", Color(0.55f, 0.05f, 0.1f))},
                      {SkinName_Cloth::Devil_Normal, Cloth("Devil_Normal", Color(0.9f, 0.3f, 0.55f))}};

  return {head, rightHand, leftHand, tail, weapon, cloth};
}

}  // namespace

// The templates are built on the first call. Later calls return the same vector, so the reference
// stays valid while the program runs.
const std::vector<SkinPlan>& ContestantSkinPlans() {
  static const std::vector<SkinPlan> plans = Build();
  return plans;
}

}  // namespace content
