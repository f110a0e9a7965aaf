/*
 * Answers whether one air unit has a flight open to it in the current phase and a given air
 * subphase. CanAirUnitRebase checks that the session is ready and builds a TAirRebaseTest, which
 * puts the unit alone on a moving stack of its own. Answer then picks a patrol, naval or general
 * branch. The branches look for one hex, stack or partner unit that passes, so the result is a
 * plain yes or no without a list of destinations. The general branch also writes the session's
 * shared unit filter inputs, which keep their values after the answer.
 */
#include "units/air_unit_rebase.h"

#include <algorithm>
#include <functional>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_options.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "combat/naval_combat_step.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_air.h"
#include "units/unit_filters_naval.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/hex_list.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TAirSubPhase;

// Storms and blizzards close a hex to aircraft; any other weather is fair.
bool FairWeather(const TMap& map, TSmallPoint Hex) {
  const TWeatherTypes weather = map.GetHexWeather(Hex.x, Hex.y);
  return weather != TWeatherTypes::wStorm && weather != TWeatherTypes::wBlizzard;
}

// A lower bound for the length of a flight. StackTest and EscortTest compare it with the range
// first, to drop distant hexes before the costlier route tests.
std::uint16_t StraightDistance(TSmallPoint A, TSmallPoint B) {
  return HexDistance(A, B, kMapColumns, true);
}

// A unit that is no TAirUnit counts as not aboard a carrier, because the cast then gives null.
bool OnCarrier(const TUnit& U) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  return plane != nullptr && plane->OnCarrier();
}

// Whether a unit on the map passes Test, which only reads: the stacks are
// walked as they stand, none is changed meanwhile.
template <class Test>
bool AnyUnitInGrid(const TUnitStackTable& Grid, Test&& test) {
  for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      const TMapStack* stack = Grid.OwnStack(column, row);
      if (stack == nullptr) continue;
      for (std::int32_t k = 0; k < stack->Count(); ++k)
        if (const TUnit* u = stack->GetItem(k); u != nullptr && test(*u)) return true;
    }
  }
  return false;
}

// What the range searches ask of the map and the countries. A search with a
// destination test stops at the first hex that passes it.
class TRangeContext : public TWithinRangeContext {
 public:
  // Without a test DestinationTest answers false for each hex, so the search never stops early and
  // gathers the whole range. WithinRange depends on that; AirTransportPhase passes a test and
  // wants only the first hit.
  explicit TRangeContext(Session& session, std::function<bool(TSmallPoint)> Test = nullptr)
      : FSession(session), FTest(std::move(Test)) {}

  TPlace StartPlace(TSmallPoint Start) override {
    const TUnitLocationFull place = MapLocationFull(Start);
    return {place.AtSea, place.OnMap, place.SeaAreaID};
  }
  // An unknown sea area gets the empty member list, not a temporary, so the returned reference
  // stays valid as long as the context.
  const THexList& EdgeHexes(std::uint8_t SeaAreaID) override {
    if (FSession.seaAreas && SeaAreaID < FSession.seaAreas->Count()) {
      if (const TSeaArea* area = FSession.seaAreas->GetItem(SeaAreaID)) return area->EdgeHexes();
    }
    return FNone;
  }
  bool CountryNeutralHex(std::uint8_t Country, TSmallPoint Hex) override {
    const TGovernedArea* area =
        FSession.countries ? FSession.countries->AllCountries.GetItem(Country) : nullptr;
    const TSubCountry* checking = area != nullptr ? area->AsSubCountry() : nullptr;
    return checking != nullptr && checking->Country_Neutral_Hex(Hex);
  }
  bool DestinationTest(TSmallPoint Hex) override { return FTest && FTest(Hex); }

 private:
  Session& FSession;
  std::function<bool(TSmallPoint)> FTest;
  THexList FNone;
};

// The test of one air unit, on its own moving stack.
class TAirRebaseTest {
 public:
  // The initialisers lean on one another: game and map read session, and phase reads game, so the
  // fields must stay declared in that order. The session must already have a game and a map, which
  // CanAirUnitRebase checks before it builds the test.
  TAirRebaseTest(const TUnit& AU, TAirSubPhase ASP)
      : U(AU),
        SP(ASP),
        session(AU.GameSession()),
        game(*session.Game()),
        map(*session.map),
        phase(game.Phase()),
        checking(static_cast<std::uint8_t>(AU.ControllingMajorCountry())),
        stack(false) {
    // NavalHexTest reads this pick-up point as the place the flight starts from.
    stack.PickUpPoint = GetUnitLocationFull(U);
    stack.Add(const_cast<TUnit*>(&U));
  }

  bool Answer();

 private:
  // The hexes a flight from Start reaches within Range, Start included
  // (from a sea area its edge hexes).
  void WithinRange(THexList& Hexes, TSmallPoint Start, std::int32_t Range) {
    TRangeContext context(session);
    Hexes.ComputeWithinRange(Start, checking, Range, true, false, context);
  }
  std::uint16_t Range(TAirSubPhase TestSP) const { return U.AirRange(TestSP, false); }

  bool CombatAirPatrol();
  bool NavalPhase();
  bool NavalHexTest(TSmallPoint H) const;
  bool NavalSupportTest(const TUnitLocationFull& L) const;
  bool OpposesAsTarget(const TUnit& Axis, const TUnit& Other) const;
  bool OtherPhase();
  bool StackTest(TMapStack& S, bool CheckBombingRange) const;
  // The unit flies from a land hex, where no route is shorter than the
  // straight distance.
  bool FromLand() const { return !U.AtSea && !U.OnTheMove; }
  std::uint16_t LargestRange(bool CheckBombingRange) const;
  bool AnyStackTest(bool CheckBombingRange) const;
  bool StrategicTarget(TSmallPoint T, bool Resource) const;
  bool AirTransportPhase();
  bool EscortTest();
  bool EscortOrBombingTest();

  const TUnit& U;
  const TAirSubPhase SP;
  Session& session;
  const TKROVGame& game;
  const TMap& map;
  const TPhase phase;
  const std::uint8_t checking;
  TMovingStack stack;
};

// The order of the cases decides the answer. A patrol is taken before the naval phases, so AspCAP
// during pNavalAir goes to CombatAirPatrol and not to NavalPhase. Elsewhere OtherPhase must pass
// first, and EscortOrBombingTest can then still refuse a fighter.
bool TAirRebaseTest::Answer() {
  // While not at sea, a carrier and the planes aboard it may fly only in the naval air and rebase
  // phases or in the naval air support subphase.
  const bool aboardCarrier = (U.IsCarrierPlane() && OnCarrier(U)) || IsCarrierType(U.UnitType());
  if (!U.AtSea && aboardCarrier && phase != pNavalAir && phase != pAirRebase &&
      !NavalAirSupportSubphase(session)) {
    return false;
  }
  if (SP == AspCAP) return CombatAirPatrol();
  if (phase == pNavalAir || phase == pNavalCombatA || phase == pNavalCombatD ||
      NavalInterceptionDigression(session)) {
    return NavalPhase();
  }
  if (!OtherPhase()) return false;
  return EscortOrBombingTest();
}

// Collects the hexes in range, then needs one with fair weather that the unit's own stack may move
// to.
bool TAirRebaseTest::CombatAirPatrol() {
  THexList hexes;
  WithinRange(hexes, U.Hex(), Range(AspNone));
  if (phase == pPortAttack && U.AtSea && session.seaAreas &&
      U.SeaArea() < session.seaAreas->Count()) {
    const TAdjacentPortTable& ports = session.seaAreas->GetItem(U.SeaArea())->AdjacentPorts();
    const std::uint8_t home = static_cast<std::uint8_t>(U.HomeCountryCommonwealth());
    for (std::int32_t i = 0; i < ports.Count(); ++i) {
      const TSmallPoint port = ports.GetItem(i);
      // Only a distance of exactly 1 adds a port, though the search is allowed 2: a port two hexes
      // away stays out. A port that the range search had already found does no harm here, since
      // the loop below looks for a single match.
      if (FairWeather(map, port) && map.AirDistance(U.Hex(), port, 2, home) == 1) {
        hexes.AddHex(port);
      }
    }
  }
  // A plane carried by anything but a carrier cannot patrol, whatever hexes were found.
  if (U.AboardTransport() && !OnCarrier(U)) return false;
  for (std::int32_t i = 0; i < hexes.Count(); ++i) {
    const TSmallPoint hex = hexes.GetItem(i);
    if (FairWeather(map, hex) && stack.CanMoveMinorUnit(hex.x, hex.y)) return true;
  }
  return false;
}

bool TAirRebaseTest::NavalPhase() {
  // In the other naval combat and interception steps the unit passes without any search of hexes.
  if (phase != pNavalAir && !NavalAirSupportSubphase(session)) return true;
  if (U.AtSea) {
    // Above section 0 the unit needs no destination: in the naval air phase it passes at once, and
    // in the support subphase it passes only if it is in the sea area where the current combat is
    // fought.
    if (U.Section() > 0) {
      return phase == pNavalAir || static_cast<std::int32_t>(U.SeaArea()) ==
                                       CurrNavalCombatSeaArea(session);
    }
    if (phase != pNavalAir || !session.seaAreas || U.SeaArea() >= session.seaAreas->Count()) {
      return false;
    }
    // From section 0 the flight is tried from each hex adjacent to the sea area, with the full
    // range anew each time. The starting hex is skipped because the search includes it, yet it can
    // still pass when reached from another adjacent hex.
    const THexList& adjacent = session.seaAreas->GetItem(U.SeaArea())->AdjacentHexes();
    for (std::int32_t i = 0; i < adjacent.Count(); ++i) {
      const TSmallPoint from = adjacent.GetItem(i);
      THexList hexes;
      WithinRange(hexes, from, Range(AspNone));
      for (std::int32_t k = 0; k < hexes.Count(); ++k) {
        const TSmallPoint hex = hexes.GetItem(k);
        if (hex != from && NavalHexTest(hex)) return true;
      }
    }
    return false;
  }
  // From a hex that is not at sea there is one starting point, and here the range is the one for
  // SP. The unit's own hex is in the search result and must be skipped, or staying put would count
  // as a flight.
  const TSmallPoint own = U.Hex();
  THexList hexes;
  WithinRange(hexes, own, Range(SP));
  for (std::int32_t k = 0; k < hexes.Count(); ++k) {
    const TSmallPoint hex = hexes.GetItem(k);
    if (hex != own && NavalHexTest(hex)) return true;
  }
  return false;
}

// Judges one destination against the pick-up point. A land hex counts only in the naval air phase
// and only for a unit picked up at sea.
bool TAirRebaseTest::NavalHexTest(TSmallPoint H) const {
  if (!FairWeather(map, H)) return false;
  const TUnitLocationFull L = MapLocationFull(H);
  const TUnitLocationFull& P = stack.PickUpPoint;
  if (!L.AtSea) return phase == pNavalAir && P.AtSea;
  // From the sea a sea hex must lie in the same sea area, and the unit must be above section 0. A
  // unit picked up in section 0 is thus left with land hexes only.
  if (P.AtSea && (P.SeaAreaID != L.SeaAreaID || P.Section == 0)) return false;
  return phase == pNavalAir || NavalSupportTest(L);
}

// The United States' units are targets of an Axis unit before the United
// States are at war, under the entry options that allow it.
bool TAirRebaseTest::OpposesAsTarget(const TUnit& Axis, const TUnit& Other) const {
  const TMajorCountry* owner = Other.ControllingMajorPower();
  // Units of other owners get false here, so for them the callers depend on EnemyUnit alone.
  if (owner == nullptr || owner->Value != TMajorCountries::mcUnitedStates) return false;
  const TUSEntryOptions& options = USEntryOptions(session);
  const TMajorCountry* axis = Axis.ControllingMajorPower();
  return (options.OptionChosen(TUSEntryOption::useUnrestricted) && axis != nullptr &&
          axis->Active()) ||
         (options.OptionChosen(TUSEntryOption::useAirEscort) && Axis.IsAirUnit());
}

// Support needs two things in the sea area of the current combat: an opponent that this unit may
// fight, and a unit of its own side there that has an opponent too.
bool TAirRebaseTest::NavalSupportTest(const TUnitLocationFull& L) const {
  const std::int32_t combatArea = CurrNavalCombatSeaArea(session);
  if (combatArea < 0 || combatArea != L.SeaAreaID || !session.seaAreas ||
      L.SeaAreaID >= session.seaAreas->Count()) {
    return false;
  }
  const TSeaArea& area = *session.seaAreas->GetItem(L.SeaAreaID);
  const TUnitStack* sea = area.SeaStack();
  if (sea == nullptr) return false;
  const TSides side = U.Side();
  const bool axis = side == TSides::sdAxis;
  // The opponent must be able to take part and must not have surprised this unit. It is either an
  // enemy or, for an Axis flyer, a United States unit that the entry options expose.
  const bool opponent = sea->HasUnit([&](const TUnit& O) {
    return O.Side() != side && ufilter::CanTakePartInNavalCombat(O) && !U.Surprised_By(O) &&
           (U.EnemyUnit(O) || (axis && OpposesAsTarget(U, O)));
  });
  if (!opponent || area.SideSurprised(side)) return false;
  const TUSEntryOptions& options = USEntryOptions(session);
  // A friendly unit counts only if it is not carried by a transport and its power is at war with
  // someone. A United States unit may also count before war, under the unrestricted option or, for
  // air units, the air escort option.
  return sea->HasUnit([&](const TUnit& F) {
    if (F.Side() != side || F.AboardTransport()) return false;
    const TMajorCountry* power = F.ControllingMajorPower();
    if (power == nullptr) return false;
    const bool neutralUS = power->Value == TMajorCountries::mcUnitedStates &&
                           (options.OptionChosen(TUSEntryOption::useUnrestricted) ||
                            (F.IsAirUnit() && options.OptionChosen(TUSEntryOption::useAirEscort)));
    if (!power->AtWarWithAnyOne() && !neutralUS) return false;
    return sea->HasUnit([&](const TUnit& E) {
      return (F.EnemyUnit(E) && !F.Surprised_By(E)) || (axis && OpposesAsTarget(U, E));
    });
  });
}

// Cut-off used before the exact test for SP. It must not be smaller than the range that
// UnitInTargetRange allows for that subphase, or StackTest and AnyStackTest would drop stacks that
// are in reach.
std::uint16_t TAirRebaseTest::LargestRange(bool CheckBombingRange) const {
  return CheckBombingRange ? U.BombingRange(AspNone) : U.AirRange(AspNone, false);
}

bool TAirRebaseTest::StackTest(TMapStack& S, bool CheckBombingRange) const {
  const TSmallPoint hex{static_cast<std::int16_t>(S.Column), static_cast<std::int16_t>(S.Row)};
  // From land no route to a land hex is shorter than the straight distance.
  if (FromLand() && StraightDistance(U.Hex(), hex) > LargestRange(CheckBombingRange)) return false;
  if (!FairWeather(map, hex)) return false;
  if (!stack.UnitInTargetRange(U, SP, hex, CheckBombingRange)) return false;
  // These subphases also need the unit to cooperate in flight with the stack it would meet. The
  // comparison relies on the order of the enumerators, so a value inserted after AspSurprise falls
  // under this rule as well.
  if (SP == AspInterceptD || SP >= AspSurprise) return stack.CooperatesFlying(S);
  return true;
}

// Looks for one stack that passes StackTest, over the whole grid or, from land, over a window
// around the unit. With a reach of 10 from row 5, column 3, the window is rows 0 to 15 and columns
// -7 to 13; WrapColumn brings the negative ones round to the far edge.
bool TAirRebaseTest::AnyStackTest(bool CheckBombingRange) const {
  const TUnitStackTable* grid = session.unitStacks ? session.unitStacks->UnitStackTable.get()
                                                   : nullptr;
  if (grid == nullptr) return false;
  const auto test = [&](std::int32_t Column, std::int32_t Row) {
    TMapStack* S = grid->OwnStack(Column, Row);
    return S != nullptr && S->Count() > 0 && StackTest(*S, CheckBombingRange);
  };
  const std::int32_t reach = LargestRange(CheckBombingRange);
  const TSmallPoint from = U.Hex();
  // The window is used only while its 2 * reach + 1 columns are fewer than those of the grid, so
  // that no column is visited twice after wrapping. A unit at sea or on the move has no fixed land
  // hex to measure from and takes the full walk.
  if (!FromLand() || !TMap::LegalHex(from.x, from.y) || 2 * reach + 1 >= TUnitStackTable::kColumns)
    return grid->DoesAnyStack([&](TMapStack& S) { return StackTest(S, CheckBombingRange); });
  // From land only the stacks within the straight reach can pass: a step
  // changes the row, and the column, by one at most.
  for (std::int32_t row = std::max(0, from.y - reach);
       row <= std::min(TUnitStackTable::kRows - 1, from.y + reach); ++row) {
    for (std::int32_t column = from.x - reach; column <= from.x + reach; ++column)
      if (test(WrapColumn(column), row)) return true;
  }
  return false;
}

// Checks one factory or resource hex in rising order of cost: controller and weather, something to
// hit, relations, distance, and at last whether the stack may move there.
bool TAirRebaseTest::StrategicTarget(TSmallPoint T, bool Resource) const {
  const CountryState& countries = *session.countries;
  const TGovernedArea* controller = map.GetHexControl(T.x, T.y);
  // A hex held by Communist China is judged by the relations of China.
  if (controller != nullptr && countries.Is(controller, TNamedCountry::ncCommunistChina)) {
    controller = countries.Major(TMajorCountries::mcChina);
  }
  if (controller == nullptr || !FairWeather(map, T)) return false;
  bool target = false;
  if (!Resource) {
    target = map.FFactoryList.GetFactoryTargetCount(T.x, T.y) > 0;
  } else {
    const TMapStack* here = TMap::MapStack(T.x, T.y);
    // As a resource target counts oil, saved oil, or a synthetic oil unit in the hex that is not
    // lost yet.
    target = map.GetOilTargetCount(T.x, T.y) > 0 || map.GetSavedOilTargetCount(T.x, T.y) > 0 ||
             (here != nullptr && here->HasUnit([](const TUnit& V) {
               return V.UnitType() == TUnitType::utSynthOil && !V.SynthOilLost();
             }));
  }
  if (!target) return false;
  const TGovernedArea* home = U.HomeCountry() != kNoCountryID
                                  ? countries.AllCountries.GetItem(U.HomeCountry())
                                  : nullptr;
  // The intercepting defender must cooperate with the controller of the hex; in the other
  // subphases the unit's major power must be at war with that controller.
  if (SP == AspInterceptD) {
    const TSubCountry* coop = controller->AsSubCountry();
    if (coop == nullptr || !coop->CooperatesWith(U.HomeCountry())) return false;
  } else {
    const TMajorCountry* power = home != nullptr ? home->ControllingMajorPower() : nullptr;
    if (power == nullptr || power->GetRelations(controller->ID) != TRelations::crWar) return false;
  }
  const std::uint16_t range = Range(AspNone);
  if (map.AirDistance(U.Hex(), T, range, static_cast<std::uint8_t>(U.HomeCountryCommonwealth())) >
      range) {
    return false;
  }
  // An interceptor also needs an enemy bomber already flying in the hex.
  if (SP == AspInterceptD) {
    const TMapStack* here = TMap::MapStack(T.x, T.y);
    if (here == nullptr || !here->HasUnit(ufilter::IsEnemyFlyingBomberOfRef)) return false;
  }
  return stack.CanMoveMinorUnit(T.x, T.y);
}

// A unit that is no bomber needs a partner it could meet; a bomber passes unless it is an empty
// transport in the air transport phase. For AspFlyA and AspFlyD, EscortOrBombingTest narrows the
// first answer afterwards.
bool TAirRebaseTest::AirTransportPhase() {
  if (!U.Bomber()) {
    const TUnitStackTable* grid = session.unitStacks->UnitStackTable.get();
    const std::int32_t times = phase == pAirTransport ? 2 : 1;
    const auto* plane = dynamic_cast<const TAirUnit*>(&U);
    const std::int32_t own = plane != nullptr ? plane->CurrExtendedRange() : 0;
    return grid != nullptr && grid->DoesAnyUnit([&](TUnit& V) {
      if (!V.CanBombInPhase(phase) && !V.Flying()) return false;
      if ((SP == AspFlyA || SP == AspInterceptA) && !V.Cooperates(U)) return false;
      const auto* other = dynamic_cast<const TAirUnit*>(&V);
      // The partner's range counts twice in air transport. With a partner of 8 and an own range of
      // 6, the two may be 8 * 2 + 6 = 22 hexes apart, but only 14 in a paradrop.
      const std::int32_t reach = (other != nullptr ? other->CurrExtendedRange() : 0) * times + own;
      return map.HexDistance(U.Hex(), V.Hex()) <= reach;
    });
  }
  if (phase != pAirTransport || U.TransportingTotal() != 0) return true;
  // An empty air transport needs a unit within its range that it may load.
  TRangeContext loading(session, [this](TSmallPoint Hex) {
    const TGovernedArea* controller = map.GetHexControl(Hex.x, Hex.y);
    if (controller == nullptr || !FairWeather(map, Hex) || !stack.CanMoveMinorUnit(Hex.x, Hex.y))
      return false;
    TMapStack* here = session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
    if (here->SharedEmpty() || !here->CanStackUnit(const_cast<TUnit&>(U), false)) return false;
    return here->HasUnit([this](const TUnit& V) { return V.CanLoadOnto(phase, SP, &U); });
  });
  THexList hexes;
  // The search's return value is the answer; the hexes it gathers are not read.
  return hexes.ComputeWithinRange(U.Hex(), checking, Range(AspNone), true, true, loading);
}

// A fighter flies as an escort of a bomber that has a target in the hexes
// it reaches; outside ground support one that escorts nobody may still
// strike a target within its bombing range itself.
bool TAirRebaseTest::EscortOrBombingTest() {
  // A carrier plane is held to the fighter's rules even when it is also a bomber. Units outside
  // this group keep the answer of OtherPhase.
  const bool fighter = U.IsAirUnit() && (!U.Bomber() || U.UnitType() == TUnitType::utCarrierAir);
  if (!fighter) return true;
  if (SP == AspFlyA) {
    if (phase == pGroundSupport || EscortTest()) return true;
    return U.CanBombInPhase(phase) && AnyStackTest(true);
  }
  // Unlike AspFlyA, this case does not ask whether the unit can bomb in the phase.
  if (SP == AspFlyD) return EscortTest() || AnyStackTest(true);
  return true;
}

// Pairs each cooperating bomber with the hexes the fighter reaches, and passes at the first land
// hex that both can use.
bool TAirRebaseTest::EscortTest() {
  THexList hexes;
  WithinRange(hexes, U.Hex(), Range(AspNone));
  const TUnitStackTable* grid = session.unitStacks->UnitStackTable.get();
  if (grid == nullptr || hexes.Count() == 0) return false;
  const bool carried = phase == pAirTransport || phase == pParadrop;
  return AnyUnitInGrid(*grid, [&](const TUnit& B) {
    if (&B == &U || !B.CanBombInPhase(phase) || !B.Cooperates(U)) return false;
    const std::uint16_t range = B.BombingRange(SP);
    const TGovernedArea* home = B.HomeCountryCommonwealth() != kNoCountryID
                                    ? session.countries->AllCountries.GetItem(
                                          B.HomeCountryCommonwealth())
                                    : nullptr;
    TSubCountry* country = home != nullptr ? const_cast<TGovernedArea*>(home)->AsSubCountry()
                                           : nullptr;
    for (std::int32_t i = 0; i < hexes.Count(); ++i) {
      const TSmallPoint hex = hexes.GetItem(i);
      // A target is a land hex; from land no route is shorter than the
      // straight distance.
      if (map.SeaHex(hex.x, hex.y) || !FairWeather(map, hex)) continue;
      // With a bomber range of 6, a hex 7 away in a straight line is skipped without a route
      // search; one 5 away whose route comes to 7 fails on the next line.
      if (!B.AtSea && StraightDistance(B.Hex(), hex) > range) continue;
      if (map.AirDistance(phase, &U, B.Hex(), hex, country, range, false, true) > range) continue;
      // In the transport and paradrop phases the target is tested for the bomber, otherwise for
      // the fighter itself.
      if (stack.UnitInTargetRange(carried ? B : U, SP, hex, false)) return true;
    }
    return false;
  });
}

bool TAirRebaseTest::OtherPhase() {
  // The inputs are shared by the whole session, so they are set for this unit before any case runs
  // a filter.
  TUnitFilterInputs& inputs = UnitFilterInputs(session);
  inputs.FilterUnit = &U;
  inputs.FilterSide = U.Side();
  inputs.FilterCountry = U.HomeCountry();
  inputs.FilterAirSubPhase = SP;
  switch (phase) {
    case pPortAttack:
    case pCarpetBombing:
    case pGroundStrike:
    case pGroundSupport:
    case pAirReorganization:
      return AnyStackTest(false);
    case pStrategicBombardment: {
      const TFactoryList& factories = map.FFactoryList;
      for (std::int32_t i = 0; i < factories.Count(); ++i) {
        if (const TSite* site = factories.GetItem(i); site && StrategicTarget(site->Location, false))
          return true;
      }
      const TGameResList* resources = map.ResourceList();
      for (std::int32_t i = 0; resources != nullptr && i < resources->Count(); ++i) {
        if (const TSite* site = resources->GetItem(i); site && StrategicTarget(site->Location, true))
          return true;
      }
      return false;
    }
    case pAirTransport:
    case pParadrop:
      return AirTransportPhase();
    // Only a TAirUnit can pass, and the plane works out its own rebase hexes.
    case pAirRebase: {
      auto* plane = dynamic_cast<TAirUnit*>(const_cast<TUnit*>(&U));
      return plane != nullptr && plane->ComputeAirRebaseHexes(true);
    }
    default:
      return true;
  }
}

}  // namespace

// Despite its name it answers for whichever phase the game is in. A session without a game, a map
// or unit stacks gives false before the test object uses them.
bool CanAirUnitRebase(TAirSubPhase SP, const TUnit& U) {
  const Session& session = U.GameSession();
  if (session.Game() == nullptr || session.map == nullptr || !session.unitStacks) return false;
  TAirRebaseTest test(U, SP);
  return test.Answer();
}

}  // namespace veltrana
