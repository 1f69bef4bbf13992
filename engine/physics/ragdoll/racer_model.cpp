/*
 * Turns one constant bone table into two JSON object trees, a bare skeleton and a puppet of
 * capsule bodies, and can build both live under a racer. Two recursive writers walk the table from
 * the pelvis down and look for a bone's children only in the rows after it, so a parent must come
 * before its children. The trees refer to each other by name paths made from the same table. The
 * live build feeds these same entries through the entry reader and picks its results by position.
 */
#include "engine/physics/ragdoll/racer_model.h"

#include <vector>

#include "engine/assets/object_entry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace eng {

namespace {

// Axis numbers go unchanged into the collider's "direction" field.
constexpr int kX = 0;
constexpr int kY = 1;

// Proportions of a stocky runner. Non-neighbouring capsules keep a few centimetres apart in the rest pose
// (forearms off the pelvis, thighs off each other), so internal collisions can be on from the first step.
constexpr std::array<RacerBone, kRacerBoneCount> kBones{{
    // name       parent  joint                   axis  centre               radius height mass  twist s1  s2
    {"Hips", -1, {0, 1.0f, 0}, kX, {0, 0, 0}, 0.09f, 0.32f, 3.0f, 0, 0, 0},
    {"Spine", 0, {0, 0.10f, 0}, kY, {0, 0.10f, 0}, 0.09f, 0.22f, 2.0f, 20, 30, 20},
    {"Chest", 1, {0, 0.22f, 0}, kY, {0, 0.15f, 0}, 0.12f, 0.30f, 3.0f, 15, 20, 15},
    {"Head", 2, {0, 0.32f, 0}, kY, {0, 0.13f, 0}, 0.11f, 0.26f, 1.5f, 45, 35, 25},
    {"ArmL", 2, {-0.24f, 0.26f, 0}, kY, {0, -0.14f, 0}, 0.05f, 0.28f, 1.0f, 45, 80, 80},
    {"ForearmL", 4, {0, -0.28f, 0}, kY, {0, -0.14f, 0}, 0.045f, 0.28f, 0.8f, 30, 70, 10},
    {"ArmR", 2, {0.24f, 0.26f, 0}, kY, {0, -0.14f, 0}, 0.05f, 0.28f, 1.0f, 45, 80, 80},
    {"ForearmR", 6, {0, -0.28f, 0}, kY, {0, -0.14f, 0}, 0.045f, 0.28f, 0.8f, 30, 70, 10},
    {"LegL", 0, {-0.09f, -0.06f, 0}, kY, {0, -0.22f, 0}, 0.07f, 0.44f, 2.0f, 20, 70, 30},
    {"ShinL", 8, {0, -0.44f, 0}, kY, {0, -0.25f, 0}, 0.06f, 0.50f, 1.5f, 10, 70, 10},
    {"LegR", 0, {0.09f, -0.06f, 0}, kY, {0, -0.22f, 0}, 0.07f, 0.44f, 2.0f, 20, 70, 30},
    {"ShinR", 10, {0, -0.44f, 0}, kY, {0, -0.25f, 0}, 0.06f, 0.50f, 1.5f, 10, 70, 10},
}};

Json Vec(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

// The path starts at the root object's own name: bone 2 under "Puppet" gives
// "Puppet/Hips/Spine/Chest". BuildRacerModel resolves it with RefPaths::FromRootName.
Json BoneRef(const std::string& root, int bone) { return Json{{"$ref", root + "/" + RacerBonePath(bone)}}; }

Json SkeletonBone(int index) {
  const RacerBone& b = kBones[static_cast<std::size_t>(index)];
  Json e{{"name", b.name}, {"position", Vec(b.localPosition)}};
  Json children = Json::array();
  // Starting after `index` also ends the recursion, since a child's index is always larger than
  // its parent's.
  for (int c = index + 1; c < kRacerBoneCount; ++c)
    if (kBones[static_cast<std::size_t>(c)].parent == index) children.push_back(SkeletonBone(c));
  if (!children.empty()) e["children"] = std::move(children);
  return e;
}

// Nests the bones just as SkeletonBone does, so one RacerBonePath fits both trees.
Json MuscleBone(int index, const RacerModelOptions& o) {
  const RacerBone& b = kBones[static_cast<std::size_t>(index)];
  Json components = Json::array();
  // Bodies start kinematic to agree with the puppet's own "kinematic" mode in RacerModelEntries.
  components.push_back({{"$type", "Rigidbody"}, {"mass", b.mass}, {"isKinematic", true}});
  components.push_back({{"$type", "CapsuleCollider"},
                        {"center", Vec(b.center)},
                        {"radius", b.radius},
                        {"height", b.height},
                        {"direction", b.axis}});
  // The pelvis has parent -1 and gets no joint. For the others the bone's origin is the joint's
  // place, hence the zero anchor; one twist value serves both ways, so the spine's 20 becomes -20
  // to 20.
  if (b.parent >= 0)
    components.push_back({{"$type", "Joint"},
                          {"connectedBody", BoneRef(o.puppetName, b.parent)},
                          {"anchor", Vec({})},
                          {"axis", Vec({0, 1, 0})},
                          {"swingAxis", Vec({1, 0, 0})},
                          {"lowTwistLimit", -b.twist},
                          {"highTwistLimit", b.twist},
                          {"swing1Limit", b.swing1},
                          {"swing2Limit", b.swing2}});

  // The mesh's capsule stands on y; a bone across the body lies it down.
  Json renderer{{"$type", "MeshRenderer"}};
  if (!o.material.empty()) renderer["material"] = o.material;
  // The mesh sits on a child object so that it can be shifted to the capsule's centre and turned
  // without moving the body, whose origin is at the joint.
  Json shape{{"name", "Shape"},
             {"layer", o.layer},
             {"position", Vec(b.center)},
             {"rotation", Vec({0, 0, b.axis == kX ? 90.0f : 0.0f})},
             {"components",
              Json::array({{{"$type", "MeshFilter"}, {"shape", "capsule"}, {"radius", b.radius}, {"height", b.height}},
                           renderer})}};

  // "Shape" comes first, so child bones start at child index 1 here but at 0 in the skeleton.
  // Match bones by path, not by child index.
  Json children = Json::array({shape});
  for (int c = index + 1; c < kRacerBoneCount; ++c)
    if (kBones[static_cast<std::size_t>(c)].parent == index) children.push_back(MuscleBone(c, o));
  return {{"name", b.name},
          {"layer", o.layer},
          {"position", Vec(b.localPosition)},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

}  // namespace

const std::array<RacerBone, kRacerBoneCount>& RacerBones() { return kBones; }

// Climbs to the root and joins names on the way back: 9 goes to 8, then 0, giving
// "Hips/LegL/ShinL". An index outside the table throws from at().
std::string RacerBonePath(int index) {
  const RacerBone& b = kBones.at(static_cast<std::size_t>(index));
  return b.parent < 0 ? std::string(b.name) : RacerBonePath(b.parent) + "/" + b.name;
}

// Muscles are listed in table order, parents first, and RagdollPuppet relies on it when it looks
// for a joint's parent muscle and when it places nested bodies.
Json RacerModelEntries(const RacerModelOptions& o) {
  Json muscles = Json::array();
  for (int i = 0; i < kRacerBoneCount; ++i)
    muscles.push_back({{"body", BoneRef(o.puppetName, i)}, {"target", BoneRef(o.modelName, i)}});
  Json model{{"name", o.modelName}, {"children", Json::array({SkeletonBone(0)})}};
  Json puppet{{"name", o.puppetName},
              {"components", Json::array({{{"$type", "RagdollPuppet"}, {"mode", "kinematic"}, {"muscles", muscles}}})},
              {"children", Json::array({MuscleBone(0, o)})}};
  // BuildRacerModel takes the model as root 0 and the puppet as root 1, so keep this order.
  return Json::array({std::move(model), std::move(puppet)});
}

RacerModel BuildRacerModel(Transform& racer, const RacerModelOptions& options) {
  const std::string file = "the racer model";
  const Json entries = RacerModelEntries(options);
  const AssetTemplates templates;
  EntryReader reader(file, templates);
  ReadContext ctx(file);
  std::vector<ObjectEntry> read;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto at = ctx.Index(i);
    read.push_back(reader.Read(entries[i], ctx));
  }
  // Both entries are built in one call because the puppet's muscles refer to bones in the model.
  const std::vector<GameObject*> roots =
      BuildEntries(read, *racer.GetGameObject()->GetScene(), &racer, RefPaths::FromRootName, file, {});
  RacerModel out;
  out.model = roots.at(0);
  out.puppet = roots.at(1)->GetComponent<RagdollPuppet>();
  out.ragdollTarget = roots.at(1)->GetTransform()->GetChild(0);
  return out;
}

}  // namespace eng
