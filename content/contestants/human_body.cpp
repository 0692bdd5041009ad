/*
 * Builds a jointed body from constant tables. BuildHumanBody makes the bone objects, hangs the
 * anchors on them, bakes the parts into one skinned mesh, adds rag-doll bodies and joints, and
 * last puts the game and animation components on the root. The order matters: anchors, bind poses
 * and rag-doll look bones up in BuiltBody, which has to be filled first. Bone, BodySlot and
 * SkinTypeName values double as array indexes, so the enums and the tables must agree.
 */
#include "content/contestants/human_body.h"

#include <string>

#include "content/contestants/body_animator_controller.h"
#include "content/contestants/body_materials.h"
#include "content/contestants/part_mesh_builder.h"
#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_primitives.h"
#include "game/contestants/simple_animator.h"

namespace content {

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using marudo::SkinTypeName;

Matrix4x4 At(const Vector3& position, const Vector3& scale = Vector3::one) {
  return Matrix4x4::TRS(position, Quaternion::identity, scale);
}

// One rigid piece of the body: all its vertices follow a single bone, so it turns with that bone
// and does not bend.
struct Part {
  Bone bone;
  BodySlot slot;
  std::shared_ptr<engine::Mesh> mesh;
  Matrix4x4 placement;  // in the bone's rest space
};

std::vector<Part> BodyParts(bool hair) {
  using engine::MeshPrimitives;
  auto capsule = [](float r, float h) { return MeshPrimitives::Capsule(r, h, 12); };
  // The head sphere has radius 0.17 about {0, 0.15, 0}. The eye centres lie about 0.165 from that
  // point, just under the surface, so the front of each eye shows.
  std::vector<Part> parts = {
      {Bone::Hips, BodySlot::Cloth, MeshPrimitives::Box({0.27f, 0.16f, 0.17f}), At({0.0f, 0.0f, 0.0f})},
      {Bone::Spine, BodySlot::Cloth, capsule(0.13f, 0.3f), At({0.0f, 0.07f, 0.0f}, {1.0f, 1.0f, 0.7f})},
      {Bone::Chest, BodySlot::Cloth, capsule(0.145f, 0.3f), At({0.0f, 0.04f, 0.0f}, {1.0f, 1.0f, 0.68f})},
      {Bone::Neck, BodySlot::Head, MeshPrimitives::Cylinder(0.05f, 0.09f, 10), At({0.0f, 0.03f, 0.0f})},
      {Bone::Head, BodySlot::Head, MeshPrimitives::Sphere(0.17f, 16), At({0.0f, 0.15f, 0.0f})},
      {Bone::Head, BodySlot::Eyes, MeshPrimitives::Sphere(0.024f, 8), At({-0.06f, 0.17f, 0.152f})},
      {Bone::Head, BodySlot::Eyes, MeshPrimitives::Sphere(0.024f, 8), At({0.06f, 0.17f, 0.152f})},
  };
  if (hair) {
    // Sits back and up from the head's centre, so it covers the forehead but not the eyes.
    parts.push_back({Bone::Head, BodySlot::Shoes, MeshPrimitives::Sphere(0.178f, 16), At({0.0f, 0.2f, -0.03f})});
  }
  // Limb bones have their origin at the upper joint and hang down -y at rest, so the capsules are
  // centred at negative y.
  for (Bone upper : {Bone::UpperArm_L, Bone::UpperArm_R}) {
    parts.push_back({upper, BodySlot::Cloth, capsule(0.052f, 0.25f), At({0.0f, -0.1f, 0.0f})});
  }
  for (Bone lower : {Bone::LowerArm_L, Bone::LowerArm_R}) {
    parts.push_back({lower, BodySlot::Cloth, capsule(0.046f, 0.22f), At({0.0f, -0.09f, 0.0f})});
  }
  for (Bone upper : {Bone::UpperLeg_L, Bone::UpperLeg_R}) {
    parts.push_back({upper, BodySlot::Cloth, capsule(0.068f, 0.3f), At({0.0f, -0.125f, 0.0f})});
  }
  for (Bone lower : {Bone::LowerLeg_L, Bone::LowerLeg_R}) {
    parts.push_back({lower, BodySlot::Cloth, capsule(0.058f, 0.27f), At({0.0f, -0.12f, 0.0f})});
  }
  for (Bone foot : {Bone::Foot_L, Bone::Foot_R}) {
    parts.push_back({foot, BodySlot::Shoes, MeshPrimitives::Box({0.1f, 0.07f, 0.19f}), At({0.0f, 0.005f, 0.035f})});
  }
  return parts;
}

// The rag-doll: which bones carry a body, its shape (in the bone's space) and its joint.
struct RagdollPart {
  Bone bone;
  float mass;  // kg
  // Must have an earlier row in kRagdoll; Hips names itself as a placeholder.
  Bone connectedTo;
  Vector3 jointAxis;
  float twist;  // degrees either way
  float swing;  // degrees
};

// Spine, neck, hands and feet have no row, so the joints skip them: the chest hangs on the hips
// and the head on the chest. Shoulders and hip joints twist about the limb's length and swing
// widely; elbows and knees twist 60 degrees about x and swing 10, which makes them close to
// hinges. The masses add up to 15.7 kg.
constexpr RagdollPart kRagdoll[] = {
    {Bone::Hips, 3.0f, Bone::Hips, {}, 0.0f, 0.0f},
    {Bone::Chest, 3.0f, Bone::Hips, Vector3{0.0f, 1.0f, 0.0f}, 20.0f, 25.0f},
    {Bone::Head, 1.5f, Bone::Chest, Vector3{0.0f, 1.0f, 0.0f}, 40.0f, 35.0f},
    {Bone::UpperArm_L, 0.8f, Bone::Chest, Vector3{0.0f, -1.0f, 0.0f}, 30.0f, 80.0f},
    {Bone::LowerArm_L, 0.6f, Bone::UpperArm_L, Vector3{1.0f, 0.0f, 0.0f}, 60.0f, 10.0f},
    {Bone::UpperArm_R, 0.8f, Bone::Chest, Vector3{0.0f, -1.0f, 0.0f}, 30.0f, 80.0f},
    {Bone::LowerArm_R, 0.6f, Bone::UpperArm_R, Vector3{1.0f, 0.0f, 0.0f}, 60.0f, 10.0f},
    {Bone::UpperLeg_L, 1.5f, Bone::Hips, Vector3{0.0f, -1.0f, 0.0f}, 20.0f, 60.0f},
    {Bone::LowerLeg_L, 1.2f, Bone::UpperLeg_L, Vector3{1.0f, 0.0f, 0.0f}, 60.0f, 10.0f},
    {Bone::UpperLeg_R, 1.5f, Bone::Hips, Vector3{0.0f, -1.0f, 0.0f}, 20.0f, 60.0f},
    {Bone::LowerLeg_R, 1.2f, Bone::UpperLeg_R, Vector3{1.0f, 0.0f, 0.0f}, 60.0f, 10.0f},
};

// All cases hand their shape to one base pointer, so the last line can disable whichever was made.
// A bone without a case gets no collider.
void AddRagdollShape(engine::GameObject& bone, Bone which) {
  auto capsule = [&](float radius, float height, float centreY) {
    auto& c = bone.AddComponent<engine::CapsuleCollider>();
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetCenter({0.0f, centreY, 0.0f});
    return static_cast<engine::Collider*>(&c);
  };
  engine::Collider* collider = nullptr;
  switch (which) {
    case Bone::Hips: {
      auto& box = bone.AddComponent<engine::BoxCollider>();
      box.SetSize({0.26f, 0.2f, 0.17f});
      box.SetCenter({0.0f, 0.03f, 0.0f});
      collider = &box;
      break;
    }
    case Bone::Chest: {
      auto& box = bone.AddComponent<engine::BoxCollider>();
      box.SetSize({0.26f, 0.3f, 0.19f});
      box.SetCenter({0.0f, 0.02f, 0.0f});
      collider = &box;
      break;
    }
    case Bone::Head: {
      auto& sphere = bone.AddComponent<engine::SphereCollider>();
      sphere.SetRadius(0.17f);
      sphere.SetCenter({0.0f, 0.15f, 0.0f});
      collider = &sphere;
      break;
    }
    case Bone::UpperArm_L:
    case Bone::UpperArm_R: collider = capsule(0.05f, 0.22f, -0.1f); break;
    case Bone::LowerArm_L:
    case Bone::LowerArm_R: collider = capsule(0.045f, 0.26f, -0.12f); break;
    case Bone::UpperLeg_L:
    case Bone::UpperLeg_R: collider = capsule(0.065f, 0.27f, -0.125f); break;
    case Bone::LowerLeg_L:
    case Bone::LowerLeg_R: collider = capsule(0.055f, 0.3f, -0.14f); break;
    default: break;
  }
  if (collider != nullptr) collider->SetEnabled(false);
}

void BuildRagdoll(const BuiltBody& body) {
  std::array<engine::Rigidbody*, kBoneCount> bodies{};
  for (const RagdollPart& part : kRagdoll) {
    engine::GameObject& bone = body.bone(part.bone).gameObject();
    auto& rb = bone.AddComponent<engine::Rigidbody>();
    rb.SetMass(part.mass);
    // Kinematic bodies follow their transforms, so animation keeps control of the bones for now.
    rb.SetIsKinematic(true);
    rb.SetAngularDrag(0.5f);
    bodies[static_cast<int>(part.bone)] = &rb;
    AddRagdollShape(bone, part.bone);
    if (part.bone == Bone::Hips) continue;
    auto& joint = bone.AddComponent<engine::CharacterJoint>();
    // Stored by an earlier turn of this loop; with a child listed before its parent it would still
    // be null.
    joint.SetConnectedBody(bodies[static_cast<int>(part.connectedTo)]);
    joint.SetAxis(part.jointAxis);
    // The swing axis has to be perpendicular to the twist axis: z for the joints that twist about
    // y, y for those that twist about x.
    joint.SetSwingAxis(part.jointAxis.y != 0.0f ? Vector3::forward : Vector3::up);
    joint.SetLowTwistLimit({-part.twist});
    joint.SetHighTwistLimit({part.twist});
    joint.SetSwing1Limit({part.swing});
    joint.SetSwing2Limit({part.swing});
  }
}

struct AnchorPoint {
  SkinTypeName slot;
  Bone bone;
  const char* name;
  Vector3 position;
};

// Cloth has no row because its anchor is the mesh object, set in BuildHumanBody. Positions are in
// the bone's space.
constexpr AnchorPoint kAnchors[] = {
    {SkinTypeName::Head, Bone::Head, "HeadAnchor", {0.0f, 0.15f, 0.0f}},
    {SkinTypeName::Tail, Bone::Hips, "TailAnchor", {0.0f, -0.02f, -0.085f}},
    {SkinTypeName::Weapon, Bone::Hand_R, "WeaponAnchor", {0.0f, -0.05f, 0.0f}},
    {SkinTypeName::RightHand, Bone::Hand_R, "RightHandAnchor", {0.0f, 0.0f, 0.0f}},
    {SkinTypeName::RightFoot, Bone::Foot_R, "RightFootAnchor", {0.0f, 0.0f, 0.08f}},
    {SkinTypeName::LeftHand, Bone::Hand_L, "LeftHandAnchor", {0.0f, 0.0f, 0.0f}},
    {SkinTypeName::LeftFoot, Bone::Foot_L, "LeftFootAnchor", {0.0f, 0.0f, 0.08f}},
};

}  // namespace

BuiltBody BuildHumanBody(engine::GameObject& root, const BodyLook& look) {
  engine::Scene& scene = root.scene();
  BuiltBody body;

  engine::GameObject& mesh = scene.CreateObject("Body", &root.transform());
  // Relies on kBones listing a parent before its children, since the parent's transform is read
  // from the entries filled so far. A negative parent index hangs the bone on the root.
  for (const BoneInfo& info : kBones) {
    engine::Transform* parent = info.parent < 0 ? &root.transform() : body.bones[static_cast<std::size_t>(info.parent)];
    engine::GameObject& bone = scene.CreateObject(std::string(info.name), parent);
    bone.transform().SetLocalPosition(info.restPosition);
    body.bones[static_cast<int>(info.bone)] = &bone.transform();
  }
  for (const AnchorPoint& point : kAnchors) {
    engine::GameObject& anchor = scene.CreateObject(point.name, &body.bone(point.bone));
    anchor.transform().SetLocalPosition(point.position);
    body.anchors[static_cast<int>(point.slot)] = &anchor.transform();
  }
  body.anchors[static_cast<int>(SkinTypeName::Cloth)] = &mesh.transform();

  // Bind pose = rest pose, in the space of the mesh object (which sits on the root).
  Matrix4x4 meshFromWorld = mesh.transform().worldToLocalMatrix();
  std::vector<Matrix4x4> bindposes;
  std::array<Matrix4x4, kBoneCount> meshFromBone{};
  for (int i = 0; i < kBoneCount; ++i) {
    // Going through world space cancels the root's own placement. The bones must still be in their
    // rest pose here.
    meshFromBone[static_cast<std::size_t>(i)] = meshFromWorld * body.bones[static_cast<std::size_t>(i)]->localToWorldMatrix();
    bindposes.push_back(meshFromBone[static_cast<std::size_t>(i)].inverse());
  }
  PartMeshBuilder builder(kBodySlotCount);
  for (const Part& part : BodyParts(look.hair)) {
    int bone = static_cast<int>(part.bone);
    // Moves the part from its bone's rest space into mesh space and binds it to that bone's index.
    // The index has to mean the same bone in bindposes and renderer.bones, which is why both
    // follow the order of body.bones.
    builder.Add(*part.mesh, meshFromBone[static_cast<std::size_t>(bone)] * part.placement, static_cast<int>(part.slot), bone);
  }
  auto& renderer = mesh.AddComponent<engine::SkinnedMeshRenderer>();
  renderer.SetSharedMesh(builder.Build("HumanBody", std::move(bindposes)));
  for (engine::Transform* bone : body.bones) renderer.bones.emplace_back(bone);
  renderer.rootBone = &body.bone(Bone::Hips);
  // In BodySlot order: cloth, head, shoes, eyes. The shoes are dark for every look, and so are the
  // eyes when the look gives none.
  renderer.SetSharedMaterials({look.cloth, look.head, DarkMaterial(), look.eyes ? look.eyes : DarkMaterial()});
  body.skinMesh = &renderer;

  BuildRagdoll(body);

  auto& human = root.AddComponent<marudo::Human>();
  human.skinMesh = &renderer;
  // Covers the whole enum, so a new SkinTypeName without a kAnchors row would get a plan with a
  // null equipTr.
  for (const SkinTypeName slot : marudo::EnumValues<SkinTypeName>()) {
    marudo::HumanEquipPlan plan;
    plan.humanEquipTrName = slot;
    plan.equipTr = body.anchors[static_cast<std::size_t>(slot)];
    human.humanEquipPlans.push_back(plan);
  }
  body.human = &human;

  auto& animator = root.AddComponent<engine::Animator>();
  animator.SetRuntimeAnimatorController(BodyAnimatorController());
  root.AddComponent<marudo::SimpleAnimator>();

  // Spans from the root at y = 0 up to 0.68 + 1.36 / 2 = 1.36, the crown: the head anchor at 1.19
  // plus the head's radius of 0.17.
  auto& own = root.AddComponent<engine::CapsuleCollider>();
  own.SetCenter({0.0f, 0.68f, 0.0f});
  own.SetRadius(0.22f);
  own.SetHeight(1.36f);
  own.SetIsTrigger(true);
  own.SetEnabled(false);
  return body;
}

}  // namespace content
