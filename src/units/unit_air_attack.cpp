// Air attacks a unit defends against, and the land combat it attacks in.

#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "world/hex_list.h"
#include "units/moving_stack.h"
#include "units/land_combat_in_hex.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_air.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

TSides OtherSide(TSides S) {
  if (S == TSides::sdAxis) return TSides::sdAllied;
  if (S == TSides::sdAllied) return TSides::sdAxis;
  return TSides::sdNone;
}

const TMapStack* StackAt(const Session& session, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

// The hex's stack holds a flying bomber that is an enemy of U; the filters
// read U as their reference unit.
bool HoldsFlyingEnemyBomber(Session& session, const TUnit& U, const TMapStack& S) {
  if (S.Count() == 0) return false;
  UnitFilterInputs(session).FilterUnit = &U;
  return S.HasUnit(ufilter::IsEnemyFlyingBomberOfRef);
}

// The hex's air combat was avoided with surprise points.
bool InAvoidedCombatList(const Session& session, TSmallPoint Hex) {
  return session.avoidedCombatHexes && session.avoidedCombatHexes->SearchHex(Hex);
}

// The surprise won in the hex let its combat be avoided.
bool CombatAvoided(const Session& session, TSmallPoint Hex) {
  const TSurpriseHex* surprise =
      session.surpriseHexes ? session.surpriseHexes->SearchHex(Hex) : nullptr;
  return (surprise && surprise->AvoidCombat) || InAvoidedCombatList(session, Hex);
}

}  // namespace

bool TUnit::AirAttackHex(TSmallPoint Hex) const {
  Session& session = GameSession();
  if (!session.map || !TMap::LegalHex(Hex.x, Hex.y) || session.map->SeaHex(Hex.x, Hex.y))
    return false;
  const TMapStack* S = StackAt(session, Hex);
  if (!S || S->Count() == 0) return false;
  if (!HoldsFlyingEnemyBomber(session, *this, *S)) {
    TUnitFilterInputs& in = UnitFilterInputs(session);
    in.FilterSide = OtherSide(Side());
    if (!S->HasUnit(ufilter::IsFlyingBomberOfFilterSide)) return false;
    const TCountryID home = HomeCountry();
    if (!S->HasUnit([home](const TUnit& W) { return W.HomeCountry() == home; })) return false;
  }
  if (CombatAvoided(session, Hex)) return false;
  const TKROVGame* game = session.Game();
  if (!game) return false;
  const TSides side = Side();
  if (side == game->FNonPhasingSide) {
    if (!S->CooperatesNotFlyingWithUnit(*this)) return false;
  } else if (side == game->FPhasingSide) {
    const TLandCombatHex* combat = LandCombatIn(session, Hex);
    if (!combat || !combat->CombatHexUnits.CooperatesNotFlyingWithUnit(*this)) return false;
  } else {
    return false;
  }
  return true;
}

bool TUnit::AdjacentToAirAttack() const {
  Session& session = GameSession();
  if (!session.map || !OnMap) return false;
  const TSmallPoint here = Hex();
  for (int side = -1; side < 6; ++side) {
    TSmallPoint hex = here;
    if (side >= 0 && !TMap::AdjacentHexLegal(here.x, here.y, static_cast<THexsideRange>(side), hex))
      continue;
    const TMapStack* S = StackAt(session, hex);
    // Only a hex holding a flying enemy bomber can be attacked from the air.
    if (!S || !HoldsFlyingEnemyBomber(session, *this, *S)) continue;
    if (AirAttackHex(hex)) return true;
  }
  return false;
}

bool TUnit::InAirAttackHex() const {
  Session& session = GameSession();
  if (!OnMap) return false;
  const TMapStack* S = StackAt(session, Hex());
  if (!S || !HoldsFlyingEnemyBomber(session, *this, *S)) return false;
  return !InAvoidedCombatList(session, Hex());
}

std::optional<THexsideRange> TUnit::AttackingHexside() const {
  // A unit neither on the map nor on the move takes part in no land combat.
  if (!OnMap && !OnTheMove) return std::nullopt;
  const Session& session = GameSession();
  TLandCombatHex* combat = nullptr;
  if (!session.landCombats || !session.landCombats->UnitSearch(this, combat)) return std::nullopt;
  TSmallPoint from = Hex();
  if (OnTheMove) {
    const TMovingStack* moving = session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
    if (moving == nullptr) return std::nullopt;
    from = {static_cast<std::int16_t>(moving->PickUpPoint.Column),
            static_cast<std::int16_t>(moving->PickUpPoint.Row)};
  }
  return ConnectingHexsideRange(from, combat->Hex);
}

}  // namespace veltrana
