/*
 * Keeps the attacks of an impulse in hex order and finds one by hex, by unit or by its place in
 * the list. The session holds the list from CreateLandCombats to FreeLandCombats, and
 * CurrLandCombat joins it with the game's index. The totals read stored factors, so the values
 * must be recomputed after units change.
 */
#include "game/land_combat.h"

#include <algorithm>

#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit.h"
#include "units/unit_type.h"

namespace veltrana {

TLandCombatHex::TLandCombatHex() = default;

TLandCombatHex::~TLandCombatHex() {
  CombatHexUnits.Clear();
  AllAttUnits.Clear();
}

// Each cap applies separately, so the total is at most three times Attacker: with Attacker 5,
// bombardment 3, tactical 4 and shore 6 it is 5 + 5 + 5 = 15.
double TLandCombatHex::AttackerTotal() const {
  return Attacker + std::min(ABombardmentSupport + ATacticalSupport, Attacker) +
         std::min(AShoreSupport, Attacker);
}

double TLandCombatHex::DefenderTotal() const {
  return Defender + std::min(DBombardmentSupport + DTacticalSupport, Defender) +
         std::min(DShoreSupport, Defender);
}

TLandCombatHexList::TLandCombatHexList() {
  SetSorted(true);
}

std::int32_t TLandCombatHexList::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TSmallPoint a = ObjectOf(Item1)->Hex;
  const TSmallPoint b = ObjectOf(Item2)->Hex;
  if (a.x != b.x) return a.x < b.x ? -1 : 1;
  return a.y < b.y ? -1 : (a.y > b.y ? 1 : 0);
}

// Scans from the front and skips null entries, so it does not rely on the sort order.
bool TLandCombatHexList::Search(TSmallPoint SHex, std::int32_t& Index,
                                TLandCombatHex*& CR) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    TLandCombatHex* combat = GetItem(i);
    if (combat != nullptr && combat->Hex == SHex) {
      Index = i;
      CR = combat;
      return true;
    }
  }
  Index = -1;
  CR = nullptr;
  return false;
}

TLandCombatHex* TLandCombatHexList::FindCombat(TSmallPoint SHex) const {
  std::int32_t index = -1;
  TLandCombatHex* combat = nullptr;
  Search(SHex, index, combat);
  return combat;
}

bool TLandCombatHexList::UnitSearch(const TUnit* SUnit, TLandCombatHex*& CR) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    TLandCombatHex* combat = GetItem(i);
    if (combat != nullptr && combat->CombatHexUnits.UnitInStack(SUnit)) {
      CR = combat;
      return true;
    }
  }
  CR = nullptr;
  return false;
}

void TLandCombatHexList::ComputeAll(Session& session) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (TLandCombatHex* combat = GetItem(i)) combat->ComputeValues(session);
  }
}

void CreateLandCombats(Session& session) {
  // Assigning destroys an earlier list with its combats, so pointers into it must not be kept.
  session.landCombats = std::make_unique<TLandCombatHexList>();
}

void FreeLandCombats(Session& session) {
  session.landCombats.reset();
}

TLandCombatHex* CurrLandCombat(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || !session.landCombats) return nullptr;
  // This is a position in the sorted list, not a lasting identity: a combat inserted or removed
  // ahead of it shifts which one it names. The initial -1 gives null.
  const std::int32_t id = game->CurrCombatID;
  if (id < 0 || id >= session.landCombats->Count()) return nullptr;
  return session.landCombats->GetItem(id);
}

bool IsArmorClassUnit(const TUnit& U) {
  switch (U.UnitType()) {
    case TUnitType::utArmorHQ:
    case TUnitType::utMechanized:
    case TUnitType::utArmor:
    case TUnitType::utArmoredMarine:
    case TUnitType::utArmoredParatroop:
      return true;
    default:
      return false;
  }
}

}  // namespace veltrana
