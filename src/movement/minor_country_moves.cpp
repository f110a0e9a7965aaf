// Whether the moving stack may take a minor country's units somewhere: a
// minor country keeps enough of its units at home, and the units of a
// country that is not a major power enter a friendly country only within
// the foreign troop commitment. Queries: they change nothing but the
// stack's ErrorCountry.

#include <array>

#include "game/land_combat_phase.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "standins/phases.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

using P = TPhase;

// The claims are decided: 1 allowed, 2 denied.
constexpr std::uint8_t kClaimAllowed = 1;
constexpr std::uint8_t kClaimDenied = 2;

// The minor country that counts a unit as its own: its home country, a
// Commonwealth member's being the Commonwealth, when that is a minor country
// and not a major power.
const TMinorCountry* HomeMinor(const TUnit& U) {
  const TGovernedArea* area = U.CountryObject();
  const TGovernedArea* home = area != nullptr ? area->HomeCountryCommonwealth() : nullptr;
  if (home == nullptr || !home->IsExactly(TCountryClass::MinorCountry)) return nullptr;
  return home->AsMinorCountry();
}

// A relocation, overrun or return-to-base digression is moving units.
bool MovingDigression(const Session& session, const TKROVGame& Game) {
  return Game.DigressionInProgress && (DigressionIs(session, TDigression::digRelocate) ||
                                       DigressionIs(session, TDigression::digOverrun) ||
                                       DigressionIs(session, TDigression::digReturnToBase));
}

// The moments in which a minor country's units are held: the phases and
// digressions in which units move or fly.
bool MinorTestApplies(const Session& session, const TKROVGame& Game) {
  if (MovingDigression(session, Game)) return true;
  const P phase = Game.Phase();
  if (IsAirMissionPhase(phase)) return true;
  switch (phase) {
    case P::pNavalAir:
    case P::pNavalMovement:
    case P::pRailMovement:
    case P::pLandMovement:
    case P::pUnloadLandUnits:
    case P::pAirRebase:
    case P::pReturnToBaseA:
    case P::pReturnToBaseD:
      return true;
    case P::pLandCombatResolution:
      // Only the advance after combat is held.
      return LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspAdvanceAfterCombat;
    case P::pNavalCombatA:
    case P::pNavalCombatD:
      return NavalAirSupportSubphase(session);
    default:
      return false;
  }
}

// The test of one hex for the units of one stack.
class TMinorHexTest {
 public:
  TMinorHexTest(const TMovingStack& Stack, const Session& Sess, const TKROVGame& Game,
                bool CheckMovingStack)
      : S(Stack), map(*Sess.map), cs(*Sess.countries) {
    airMission = IsAirMissionPhase(Game.Phase());
    if (CheckMovingStack && Sess.unitStacks != nullptr &&
        Sess.unitStacks->MovingStack.get() != &Stack) {
      others = Sess.unitStacks->MovingStack.get();
    }
    const TUnitLocationFull& from = S.PickUpPoint;
    if (from.OnLand && TMap::LegalHex(from.Column, from.Row)) {
      pickUpHome = map.GetHexHomeCountry(from.Column, from.Row);
    }
    hungarianRule = Game.BessarabiaClaimState == kClaimAllowed &&
                    Game.HungaryBulgariaClaimState == kClaimDenied;
  }

  // False when some unit may not go to the hex; CantLeave then tells which
  // rule refused.
  bool Passes(TSmallPoint Hex, bool& CantLeave) const {
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      const TUnit* u = S.GetItem(i);
      if (u == nullptr) continue;
      if (!StaysAtHome(*u, Hex)) {
        CantLeave = true;
        return false;
      }
      if (!WithinCommitment(*u, Hex)) {
        CantLeave = false;
        return false;
      }
    }
    return true;
  }

 private:
  const TMovingStack& S;
  const TMap& map;
  const CountryState& cs;
  const TMovingStack* others = nullptr;
  const TGovernedArea* pickUpHome = nullptr;
  bool airMission = false;
  bool hungarianRule = false;

  std::int32_t UnitsOf(const TMinorCountry& M) const {
    std::int32_t n = 0;
    const auto add = [&](const TMovingStack& Stack) {
      for (std::int32_t i = 0; i < Stack.Count(); ++i) {
        const TUnit* u = Stack.GetItem(i);
        if (u != nullptr && HomeMinor(*u) == &M) n += u->MinorCountryUnitCount();
      }
    };
    add(S);
    if (others != nullptr) add(*others);
    return n;
  }

  // A minor country's unit leaving its home country leaves enough behind.
  bool StaysAtHome(const TUnit& U, TSmallPoint Hex) const {
    const TMinorCountry* minor = HomeMinor(U);
    if (minor == nullptr || pickUpHome != minor) return true;
    if (!(U.IsLandUnit() || U.IsAirUnit()) || U.UnitType() == TUnitType::utPartisan) return true;
    const bool toSea = map.SeaHex(Hex.x, Hex.y);
    if (!toSea && map.GetHexHomeCountry(Hex.x, Hex.y) == minor) return true;
    bool refused = minor->Neutral() && !minor->Conquered();
    if (!refused) {
      const std::int32_t n = airMission ? 0 : UnitsOf(*minor);
      const std::int32_t onMap = minor->UnitsOnMap;
      const std::int32_t atHome = minor->UnitsInCountry;
      const bool hungary = hungarianRule && cs.Is(minor, TNamedCountry::ncHungary);
      const bool rumania = hungarianRule && cs.Is(minor, TNamedCountry::ncRumania);
      if (hungary && minor->Side() == TSides::sdAxis && onMap + n - atHome > 1) refused = true;
      if (!rumania && n > 0 && 2 * atHome + 2 < (toSea ? onMap : onMap + n)) refused = true;
    }
    if (refused) S.ErrorCountry = minor;
    return !refused;
  }

  // A land unit of a country that is not a major power enters another
  // friendly country only within its commitment there.
  bool WithinCommitment(const TUnit& U, TSmallPoint Hex) const {
    if (!U.IsLandUnit() || map.SeaHex(Hex.x, Hex.y)) return true;
    const TGovernedArea* own = U.CountryObject();
    if (own == nullptr || own->AsMajorCountry() != nullptr) return true;
    TGovernedArea* entered = map.GetHexHomeCountry(Hex.x, Hex.y);
    if (entered == nullptr) {
      S.ErrorCountry = own;
      return false;
    }
    if (entered == own->HomeCountry() || entered == own || entered == own->Parent() ||
        entered->AsMajorCountry() != nullptr) {
      return true;
    }
    const TMajorCountry* controller = U.ControllingMajorPower();
    if (controller == nullptr || entered->Side() != controller->Side()) return true;
    if (const TMinorCountry* minor = entered->AsMinorCountry();
        minor != nullptr && minor->CompletelyConquered) {
      return true;
    }
    return S.CanMoveToCountry(entered);
  }
};

}  // namespace

bool TMovingStack::CanMoveMinor(std::int32_t MColumn, std::int32_t MRow) const {
  bool cantLeave = false;
  return CanMoveMinor(MColumn, MRow, false, cantLeave);
}

bool TMovingStack::CanMoveMinor(std::int32_t MColumn, std::int32_t MRow, bool CheckMovingStack,
                                bool& CantLeave) const {
  CantLeave = true;
  if (!HasCurrentSession()) return true;
  const Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game == nullptr || session.map == nullptr || session.countries == nullptr ||
      !TMap::LegalHex(MColumn, MRow) || !MinorTestApplies(session, *game)) {
    return true;
  }
  const TMinorHexTest test(*this, session, *game, CheckMovingStack);
  const TSmallPoint dest{static_cast<std::int16_t>(MColumn), static_cast<std::int16_t>(MRow)};
  TLandHexRecordList* list = FLandHexList.get();
  TLandHexRecord* record = nullptr;
  std::int32_t index = -1;
  if (game->Phase() != TPhase::pLandMovement || list == nullptr ||
      !list->SearchForData(dest.x, dest.y, index, record)) {
    return test.Passes(dest, CantLeave);
  }
  // Every hex of the path found, from the destination back to where the
  // stack was picked up; a path never holds more hexes than the values.
  const TSmallPoint from{static_cast<std::int16_t>(PickUpPoint.Column),
                         static_cast<std::int16_t>(PickUpPoint.Row)};
  TSmallPoint hex = dest;
  for (std::int32_t steps = 0; steps <= list->Count() && !(hex == from); ++steps) {
    if (!test.Passes(hex, CantLeave)) return false;
    if (!list->SearchForData(hex.x, hex.y, index, record)) break;
    hex = record->Last;
  }
  return true;
}

bool TMovingStack::CanMoveMinorUnit(std::int32_t Column, std::int32_t Row) const {
  if (!CanMoveMinor(Column, Row)) return false;
  if (!HasCurrentSession()) return true;
  const Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game == nullptr || session.map == nullptr || session.countries == nullptr ||
      !TMap::LegalHex(Column, Row)) {
    return true;
  }
  const TMap& map = *session.map;
  const CountryState& cs = *session.countries;
  const TGovernedArea* country = map.GetHexCountry(Column, Row);
  const TMajorCountry* owner = country != nullptr ? country->ControllingMajorPower() : nullptr;
  const TMajorCountry* control = map.GetHexControlMajorCountry(Column, Row);
  if (cs.Is(map.GetHexControl(Column, Row), TNamedCountry::ncCommunistChina)) {
    control = cs.Major(TMajorCountries::mcChina);
  }
  if (owner == nullptr || control != owner) return true;
  const TAirSubPhase sp = AirSubPhaseNow(session);
  if (IsAirMissionPhase(game->Phase()) && sp != TAirSubPhase::AspReturnA &&
      sp != TAirSubPhase::AspReturnD) {
    return true;
  }
  return CanMoveToCountry(map.GetHexFTCCountry(Column, Row));
}

bool TMovingStack::CanMoveToCountry(const TGovernedArea* MCountry) const {
  if (Count() == 0 || MCountry == nullptr || !HasCurrentSession()) return false;
  const Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game == nullptr || session.map == nullptr || session.countries == nullptr) return false;
  const CountryState& cs = *session.countries;
  const TMap& map = *session.map;
  // Communist China is entered as China; Vichy France as itself while it
  // exists, else as France.
  const TGovernedArea* entered = MCountry;
  if (cs.Is(entered, TNamedCountry::ncCommunistChina)) {
    entered = cs.Major(TMajorCountries::mcChina);
  } else if (cs.Is(entered, TMajorCountries::mcVichyFrance) && !game->VichyCreated) {
    entered = cs.Major(TMajorCountries::mcFrance);
  }
  if (entered == nullptr) return false;

  const TUnit* first = FirstMovingUnit();
  const TGovernedArea* from = nullptr;
  if (first != nullptr && !first->Flying() && PickUpPoint.OnLand &&
      TMap::LegalHex(PickUpPoint.Column, PickUpPoint.Row)) {
    from = map.GetHexFTCCountry(PickUpPoint.Column, PickUpPoint.Row);
  }
  if (from != nullptr && from == entered && !LoadedInPort && !MovingDigression(session, *game)) {
    return true;
  }
  if (Count() == 1 && IsHQType(GetItem(0)->UnitType())) return true;

  // Each headquarters adds its reorganisation value to its home country's
  // allowance.
  std::array<std::int32_t, 256> allowance{};
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr || !IsHQType(u->UnitType())) continue;
    if (const TMinorCountry* home = u->CommittingCountry()) {
      allowance[home->ID] += static_cast<const TLandUnit*>(u)->Reorg();
    }
  }
  const bool paradrop = game->Phase() == TPhase::pParadrop;
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  const bool vichyColony =
      vichy != nullptr && entered->ControllingMajorPower() == vichy &&
      !(entered->ID < game->MetropolitanVichyFrance.size() &&
        game->MetropolitanVichyFrance.test(entered->ID));
  for (std::int32_t i = Count() - 1; i >= 0; --i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr || (paradrop && !u->IsLandUnit())) continue;
    const TMinorCountry* committing = u->CommittingCountry();
    if (committing != nullptr && u->FTCNeeded(entered->ID)) {
      std::int32_t units = 0;
      for (std::int32_t j = 0; j < Count(); ++j) {
        const TUnit* v = GetItem(j);
        if (v == nullptr || IsHQType(v->UnitType()) || v->CommittingCountry() != committing) {
          continue;
        }
        if (paradrop && !v->IsLandUnit()) continue;
        ++units;
      }
      if (committing->GetCommitmentTotal(entered->ID) + units >
          committing->GetCommitmentMax(entered->ID) + allowance[committing->ID]) {
        ErrorCountry = committing;
        return false;
      }
    }
    if (vichyColony && u->Side() == TSides::sdAxis &&
        !cs.Is(u->CountryObject(), TMajorCountries::mcVichyFrance) &&
        u->ControllingMajorPower() != game->VichyFranceController) {
      // The message names the colony refused.
      ErrorCountry = entered;
      return false;
    }
  }
  return true;
}

}  // namespace veltrana
