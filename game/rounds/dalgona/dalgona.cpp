/*
 * Holds a candy's rules over its three piece groups. Authoring runs Bake, which fills
 * dalgonaParents and links outer pieces to nearby outline pieces; BakedOutlineLinks turns those
 * links into indices that the second Bake applies to another copy. In play, InitializeDalgona
 * hands the candy to its groups, then the checks read the share of excluded pieces in each group.
 * Lookups go by kind through dalgonaParents, so they find nothing until a bake has filled it.
 */
#include "game/rounds/dalgona/dalgona.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/rounds/dalgona/dalgona_parent.h"
#include "game/rounds/dalgona/dalgona_piece.h"

namespace marudo {

void Dalgona::InitializeDalgona() {
  for (const auto& group : dalgonaParents) {
    if (group) group->InitializeDalgonaParent(*this);
  }
}

void Dalgona::CheckConnectingBreak() {
  // The loop walks a list built for this call, so casting a piece away cannot disturb the
  // iteration. Only outer pieces carry outline links, hence the filter on kind.
  for (const auto& piece : GetAllDalgonaPieces()) {
    if (!piece || piece->dalgonaPartTypeName != DalgonaPartTypeName::Outside) continue;
    if (!piece->IsAllConnectedBreak()) continue;
    piece->Act_CastAway();
    engine::Debug::Log("ConnectedBreak" + piece->gameObject().name());
  }
}

bool Dalgona::IsSuccess() const {
  const DalgonaParent* line = GetDalgonaParents(DalgonaPartTypeName::Line);
  // Of 40 outline pieces, 38 gone is 0.95 and succeeds, while 37 is 0.925 and does not. A missing
  // or empty outline never counts as success.
  return line != nullptr && !line->dalgonaPieces.empty() && line->ExcludePerone() >= kSuccessPerone;
}

bool Dalgona::IsFail() const {
  const DalgonaParent* inside = GetDalgonaParents(DalgonaPartTypeName::Inside);
  // There is no tolerance: one excluded piece of the shape is enough to fail. A missing or empty
  // group gives no failure.
  return inside != nullptr && inside->ExcludePerone() > 0.0f;
}

std::vector<engine::Ref<DalgonaPiece>> Dalgona::GetAllDalgonaPieces() const {
  std::vector<engine::Ref<DalgonaPiece>> all;
  for (DalgonaPartTypeName kind : {DalgonaPartTypeName::Inside, DalgonaPartTypeName::Outside, DalgonaPartTypeName::Line}) {
    if (const auto* pieces = GetDalgonaPieces(kind)) all.insert(all.end(), pieces->begin(), pieces->end());
  }
  return all;
}

DalgonaParent* Dalgona::GetDalgonaParents(DalgonaPartTypeName kind) const {
  for (const auto& group : dalgonaParents) {
    if (group && group->dalgonaPartTypeName == kind) return group.get();
  }
  return nullptr;
}

const std::vector<engine::Ref<DalgonaPiece>>* Dalgona::GetDalgonaPieces(DalgonaPartTypeName kind) const {
  const DalgonaParent* group = GetDalgonaParents(kind);
  // Points into the group itself, so the result is valid only while that group lives, and its
  // contents change when the group is baked again.
  return group != nullptr ? &group->dalgonaPieces : nullptr;
}

void Dalgona::Bake(const DalgonaBakeSettings& settings) {
  dalgonaParents.clear();
  const std::pair<const engine::Ref<engine::GameObject>*, DalgonaPartTypeName> groups[] = {
      {&InsideParent, DalgonaPartTypeName::Inside},
      {&outsideParent, DalgonaPartTypeName::Outside},
      {&lineParent, DalgonaPartTypeName::Line}};
  const DalgonaParent* outside = nullptr;
  for (const auto& [object, kind] : groups) {
    // A group whose object is not set is left out, so dalgonaParents can hold fewer than three
    // entries and callers must handle null from the lookups.
    if (!*object) continue;
    auto* group = (*object)->GetComponent<DalgonaParent>();
    // Reusing an existing component keeps a repeated bake from stacking a second DalgonaParent on
    // the object.
    if (group == nullptr) group = &(*object)->AddComponent<DalgonaParent>();
    group->dalgonaPartTypeName = kind;
    // The outline links to the outer pieces, so the outer group is baked first.
    group->Bake(settings, outside);
    if (kind == DalgonaPartTypeName::Outside) outside = group;
    dalgonaParents.emplace_back(group);
  }
}

std::vector<std::vector<int>> Dalgona::BakedOutlineLinks() const {
  std::vector<std::vector<int>> links;
  const auto* outside = GetDalgonaPieces(DalgonaPartTypeName::Outside);
  const auto* lines = GetDalgonaPieces(DalgonaPartTypeName::Line);
  if (outside == nullptr || lines == nullptr) return links;
  for (const auto& outer : *outside) {
    // The entry is added before the null test so that links[i] always belongs to outer piece i. If
    // outer piece 2 touches outline pieces 5 and 6, links[2] is {5, 6}.
    std::vector<int>& indices = links.emplace_back();
    if (!outer) continue;
    for (const auto& line : outer->connectedLineDalgonaPieces) {
      const auto found = std::find(lines->begin(), lines->end(), line);
      // The position in the list is also the child index, because DalgonaParent::Bake adds pieces
      // in child order. A link to a piece outside the list is dropped.
      if (found != lines->end()) indices.push_back(static_cast<int>(found - lines->begin()));
    }
  }
  return links;
}

void Dalgona::Bake(const DalgonaBakeSettings& settings, const std::vector<std::vector<int>>& outlineLinks) {
  dalgonaParents.clear();
  const std::pair<const engine::Ref<engine::GameObject>*, DalgonaPartTypeName> groups[] = {
      {&InsideParent, DalgonaPartTypeName::Inside},
      {&outsideParent, DalgonaPartTypeName::Outside},
      {&lineParent, DalgonaPartTypeName::Line}};
  for (const auto& [object, kind] : groups) {
    if (!*object) continue;
    auto* group = (*object)->GetComponent<DalgonaParent>();
    if (group == nullptr) group = &(*object)->AddComponent<DalgonaParent>();
    group->dalgonaPartTypeName = kind;
    group->Bake(settings);
    dalgonaParents.emplace_back(group);
  }
  // Links are applied only after all groups are baked, since baking replaces the piece components
  // that the links refer to.
  const auto* outside = GetDalgonaPieces(DalgonaPartTypeName::Outside);
  const auto* lines = GetDalgonaPieces(DalgonaPartTypeName::Line);
  if (outside == nullptr || lines == nullptr) return;
  // Stops at the shorter of the two lists, so outer pieces beyond the supplied links get none from
  // here.
  for (std::size_t i = 0; i < outside->size() && i < outlineLinks.size(); ++i) {
    DalgonaPiece* outer = (*outside)[i].get();
    if (outer == nullptr) continue;
    for (int index : outlineLinks[i]) {
      // The indices are meaningful only if this copy has the same children in the same order as
      // the candy they came from; those out of range are skipped.
      if (index >= 0 && index < static_cast<int>(lines->size())) outer->connectedLineDalgonaPieces.push_back((*lines)[static_cast<std::size_t>(index)]);
    }
  }
}

// Checks run from the root down to single pieces and stop at the first problem, so later checks
// can rely on what earlier ones proved.
std::string Dalgona::DalgonaProblem(const engine::GameObject& candyRoot) {
  const auto* candy = candyRoot.GetComponent<Dalgona>();
  if (candy == nullptr) return "its root has no Dalgona";
  for (DalgonaPartTypeName kind : {DalgonaPartTypeName::Inside, DalgonaPartTypeName::Outside, DalgonaPartTypeName::Line}) {
    const DalgonaParent* group = candy->GetDalgonaParents(kind);
    const std::string name(ToString(kind));
    if (group == nullptr) return "it is not baked: it has no " + name + " group (run Dalgona::Bake on the template)";
    // A child added or removed since the bake shows up as a count mismatch.
    if (group->transform().childCount() != static_cast<int>(group->dalgonaPieces.size())) {
      return "its " + name + " group is not baked: its pieces and its children differ (run Dalgona::Bake on the template)";
    }
    for (const auto& piece : group->dalgonaPieces) {
      // Equal counts do not prove that the listed pieces still exist, so each one is tested before
      // its components are read.
      if (!piece) return "its " + name + " group lists a piece that is gone (bake it again)";
      const auto* collider = piece->GetComponent<engine::MeshCollider>();
      if (collider == nullptr || !collider->sharedMesh() || collider->sharedMesh()->triangles.empty()) {
        return "piece " + piece->gameObject().name() + " has no collider (bake it again)";
      }
      if (piece->GetComponent<engine::Rigidbody>() == nullptr) return "piece " + piece->gameObject().name() + " has no rigid body (bake it again)";
    }
  }
  // The group cannot be null here, because the loop has already returned for a missing one.
  if (candy->GetDalgonaPieces(DalgonaPartTypeName::Line)->empty()) return "its shape has no outline pieces, so it could never be carved";
  return {};
}

}  // namespace marudo
