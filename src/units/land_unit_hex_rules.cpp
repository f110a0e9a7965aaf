// The land unit's rules that look at the hexes around it: invading,
// unloading into and attacking a hex, HQ reorganisation, and the break-down
// of corps into divisions and their reform.
//
// The zones of control, cooperation and enmity of units (the unit
// relations), the occupation of hexes, the movement costs and the country's
// choice of a corps to reform are not built yet: where an answer needs them
// the rule raises ERuleNotBuilt, after every test it can make without.

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "recordlog/grl_state.h"
#include "units/air_unit.h"
#include "units/break_down_types.h"
#include "units/country_unit_list.h"
#include "units/land_combat_in_hex.h"
#include "units/land_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_game_moment.h"
#include "units/unit_hex_units.h"
#include "units/unit_map.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/hex_list.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/map_types.h"
#include "world/sea_area.h"

namespace veltrana {

// The same eight types have a case in TLandUnit::CalculateDivisionFactors. A type added here
// without one there would leave the two division moves at whatever the caller put in them.
// CanBreakDown asks this of the corps, CanReform of the partner division.
bool BreaksDown(TUnitType t) {
  switch (t) {
    case TUnitType::utInfantry:
    case TUnitType::utCavalry:
    case TUnitType::utParatroop:
    case TUnitType::utMarine:
    case TUnitType::utMountain:
    case TUnitType::utMotorized:
    case TUnitType::utMechanized:
    case TUnitType::utArmor:
      return true;
    default:
      return false;
  }
}

namespace {

using enum TUnitType;

bool IsCountry(const TUnit& U, TNamedCountry nc) {
  return Countries().Is(U.CountryObject(), nc);
}
bool IsCountry(const TUnit& U, TMajorCountries mc) {
  return Countries().Is(U.CountryObject(), mc);
}

// German divisions serve the German SS and the other way round.
bool SameArmy(const TUnit& A, const TUnit& B) {
  if (A.Country() == B.Country()) return true;
  const auto german = [](const TUnit& U) {
    return IsCountry(U, TMajorCountries::mcGermany) || IsCountry(U, TNamedCountry::ncGermanSS);
  };
  // Both units must belong to the German pair; two units of any other countries match only when
  // the country is identical.
  return german(A) && german(B);
}

// The major power a corps breaks down for: China for Nationalist China, the
// USSR for Communist China, the Commonwealth for its members, Germany for
// the German SS, else the country itself.
const TMajorCountry* BreakDownPower(const TUnit& U) {
  const CountryState& cs = Countries();
  TGovernedArea* country = U.CountryObject();
  // CanBreakDown uses the result only as a test: a null power, whether from a missing country or
  // from one that is no major power, means that the corps does not break down.
  if (!country) return nullptr;
  if (cs.Is(country, TNamedCountry::ncNationalistChina)) return cs.Major(TMajorCountries::mcChina);
  if (cs.Is(country, TNamedCountry::ncCommunistChina)) return cs.Major(TMajorCountries::mcUSSR);
  if (cs.CommonwealthMembers.test(country->ID)) return cs.Major(TMajorCountries::mcCommonwealth);
  if (cs.Is(country, TNamedCountry::ncGermanSS)) return cs.Major(TMajorCountries::mcGermany);
  return country->AsMajorCountry();
}

// A unit in hand stands, for the coast it may land on, where it was picked
// up: its sea area and whether it is at sea are the pick-up point's.
const TMovingStack* HoldingStack(const TUnit& U) {
  // Null when the unit is not in hand or the session has no moving stack; StandsAtSea and
  // StandingSeaArea then fall back on the unit's own fields.
  if (!U.OnTheMove) return nullptr;
  const TUnitStacks* stacks = U.GameSession().unitStacks.get();
  return stacks != nullptr ? stacks->MovingStack.get() : nullptr;
}
bool StandsAtSea(const TUnit& U) {
  const TMovingStack* moving = HoldingStack(U);
  return moving != nullptr ? moving->PickUpPoint.AtSea : U.AtSea;
}
std::uint8_t StandingSeaArea(const TUnit& U) {
  const TMovingStack* moving = HoldingStack(U);
  return moving != nullptr ? moving->PickUpPoint.SeaAreaID : U.SeaArea();
}

bool AdjacentToSeaArea(const TUnit& U, TSmallPoint Hex) {
  Session& session = U.GameSession();
  const std::uint8_t area = StandingSeaArea(U);
  // The area number is used directly as an index, so it is tested against the count first; a
  // number past the end means adjacent to nothing.
  if (!session.seaAreas || area >= session.seaAreas->Count()) return false;
  THexList& hexes = session.seaAreas->GetItem(area)->AdjacentHexes();
  for (std::int32_t i = 0; i < hexes.Count(); ++i) {
    if (hexes.GetItem(i) == Hex) return true;
  }
  return false;
}

bool LandHex(TSmallPoint Hex) {
  // The bounds come first, since the terrain lookup takes the hex as it is. The callers make this
  // test before they hand the coordinates to the map.
  return Hex.x >= 0 && Hex.x < kMapColumns && Hex.y >= 0 && Hex.y < kMapRows &&
         UnitMap().GetWeatherTerrain(Hex) != TTerrainTypes::teSea;
}

}  // namespace

std::string TLandUnit::GetName() const {
  // The qualified call takes the name from TNamedObject directly, past any override between it and
  // this class.
  return TNamedObject::GetName();
}

// --- Break-down and reform ----------------------------------------------------------

void TLandUnit::CalculateDivisionFactors(std::int32_t& NewC1, std::int32_t& NewC2,
                                         std::int32_t& NewM2, std::int32_t& NewMM) const {
  const std::int32_t c = Combat();
  // The combat is halved, rounded up, and then shared out, the larger part going to the division
  // of the corps' own type. A combat of 5 gives 3, split into 2 and 1; a combat of 7 gives 4,
  // split into 2 and 2.
  NewC1 = ((c + 1) / 2 + 1) / 2;
  NewC2 = ((c + 1) / 2) / 2;
  const std::int32_t m = Move();
  switch (UnitType()) {
    case utInfantry:
    case utParatroop:
    case utMarine:
    case utMountain:
      NewM2 = m;
      NewMM = m + 1;
      break;
    case utCavalry:
    case utMotorized:
      // The corps is itself as fast as a motorised division here, so only the infantry division
      // loses a point. A move of 0 gives -1, which DivisionsAvailable raises to 0 before it makes
      // a division.
      NewM2 = m - 1;
      NewMM = m;
      break;
    case utMechanized:
    case utArmor:
      // The moves stop growing at 3 and 4. A move of 4 gives 2 and 3, a move of 5 gives 3 and 4,
      // and a move of 6 or more gives 3 and 4 as well.
      NewM2 = m < 6 ? m - 2 : 3;
      NewMM = m < 6 ? m - 1 : 4;
      break;
    // Other types leave NewM2 and NewMM as they came in, which is why both callers start them at
    // 0.
    default:
      break;
  }
}

bool TLandUnit::DivisionsAvailable(std::vector<TLandUnit*>& SameTypeDivs,
                                   std::vector<TLandUnit*>& InfMotDivs) const {
  // Whatever the caller had in the lists is dropped, so they hold only this corps' divisions even
  // when the answer is false.
  SameTypeDivs.clear();
  InfMotDivs.clear();
  Session& session = GameSession();
  const CountryState& cs = Countries();
  const bool ss = IsCountry(*this, TNamedCountry::ncGermanSS);
  if (OptionOn(TOptionalRule::UnlimitedBreakdown)) {
    // The divisions are made on the spot, on every computer through their
    // records.
    std::int32_t c1 = 0, c2 = 0, m2 = 0, mm = 0;
    CalculateDivisionFactors(c1, c2, m2, mm);
    const auto make = [&](TCountryID Country, TUnitType Type, std::int32_t Combat_,
                          std::int32_t Move_, std::vector<TLandUnit*>& Into) {
      TUnit* made = CreateUnitInTransaction(session, Country, Type,
                                            static_cast<std::uint8_t>(std::max(Combat_, 0)),
                                            static_cast<std::uint8_t>(std::max(Move_, 0)));
      // The cast also drops a null result, so the lists never hold a null pointer.
      if (auto* division = dynamic_cast<TLandUnit*>(made)) Into.push_back(division);
    };
    // The division of the corps' own type keeps the full move of the corps; only the second
    // division gets m2 or mm. CanReform tests for the same values, so the two places must change
    // together.
    make(Country(), UnitType(), c1, Move(), SameTypeDivs);
    make(Country(), utMotorized, c2, mm, InfMotDivs);
    make(Country(), utInfantry, c2, m2, InfMotDivs);
    // A German SS corps may take its second division from Germany as well, but the one of its own
    // type stays SS. CanReform accepts the same mixture through SameArmy.
    if (ss) {
      const TCountryID germany = cs.Major(TMajorCountries::mcGermany)->ID;
      make(germany, utMotorized, c2, mm, InfMotDivs);
      make(germany, utInfantry, c2, m2, InfMotDivs);
    }
    return true;
  }
  // The combat the two divisions may have together, equal to the sum of the two values from
  // CalculateDivisionFactors: a corps of 7 allows 4, so divisions of 2 and 2 or of 3 and 1 fit,
  // but not 3 and 2.
  const std::int32_t a = (Combat() + 1) / 2;
  TGovernedArea* country = CountryObject();
  // Commonwealth members draw on the United Kingdom's divisions, so their own lists are not
  // searched.
  if (country && cs.CommonwealthMembers.test(country->ID)) {
    country = cs.Named(TNamedCountry::ncUnitedKingdom);
  }
  // With SameType false an area supplies only infantry and motorised divisions. This is how
  // Germany adds to the second list of an SS corps without touching the first.
  const auto scan = [&](TGovernedArea* Area, bool SameType) {
    TSubCountry* sub = Area ? Area->AsSubCountry() : nullptr;
    if (!sub) return;
    const TCountryUnitList& list = CountryUnits(*sub);
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      auto* division = dynamic_cast<TLandUnit*>(list.GetItem(i));
      if (!division || !division->Small()) continue;
      // Only divisions out of play can be taken: those in the force pool and those destroyed.
      if (!division->InForcePool && division->UnitPlace() != TUnitPlacement::upDestroyed) continue;
      // A division that uses up the whole allowance is passed over, as its partner would have to
      // have a combat of 0.
      if (division->Combat() >= a) continue;
      const TUnitType t = division->UnitType();
      // The two tests are independent: for an infantry or motorised corps the same division can
      // enter both lists, and the steps after the scans deal with that overlap.
      if (SameType && t == UnitType()) SameTypeDivs.push_back(division);
      if (t == utInfantry || t == utMotorized) InfMotDivs.push_back(division);
    }
  };
  scan(country, true);
  if (ss) scan(cs.Major(TMajorCountries::mcGermany), false);
  if (SameTypeDivs.empty() || InfMotDivs.empty()) return false;
  // One counter cannot be both divisions.
  if (SameTypeDivs.size() == 1 && InfMotDivs.size() == 1 && SameTypeDivs[0] == InfMotDivs[0]) {
    return false;
  }
  // The only division of the corps' own type is needed for the first place, so it may not be
  // offered for the second as well. The second list cannot become empty by this, since the case of
  // one shared division has already returned.
  if (SameTypeDivs.size() == 1) {
    const auto last = std::find(InfMotDivs.rbegin(), InfMotDivs.rend(), SameTypeDivs[0]);
    // The base of a reverse iterator points one element behind it, so the iterator is moved on by
    // one first to erase the element that was found.
    if (last != InfMotDivs.rend()) InfMotDivs.erase(std::next(last).base());
  }
  for (const TLandUnit* same : SameTypeDivs) {
    for (const TLandUnit* other : InfMotDivs) {
      if (same->Combat() + other->Combat() <= a) return true;
    }
  }
  return false;
}

bool TLandUnit::CanBreakDown() const {
  if (!OnMap || !HasCountries()) return false;
  const TMajorCountry* power = BreakDownPower(*this);
  if (!power || !OptionOn(TOptionalRule::Divisions)) return false;
  // A combat of 2 would give divisions of 1 and 0; 3 is the lowest value that gives both a combat,
  // 1 and 1.
  if (!BreaksDown(UnitType()) || Small() || Combat() <= 2 || !OnLand()) return false;
  // The corps is counted too, so at most one other land unit may share the hex.
  if (CountMapUnitsAt(GameSession(), Hex(), [](const TUnit& U) { return U.IsLandUnit(); }) >= 3)
    return false;
  const TPhase phase = PhaseNow(GameSession());
  if (phase != TPhase::pSetup && phase != TPhase::pBreakDown) return false;
  // Under unlimited break-down DivisionsAvailable makes new units as it answers, so a mere
  // question must not call it. There the divisions need no search, and the tests before this one
  // are enough.
  if (!OptionOn(TOptionalRule::UnlimitedBreakdown)) {
    std::vector<TLandUnit*> same, infMot;
    if (!DivisionsAvailable(same, infMot)) return false;
  }
  // Breaking down is refused in an enemy zone of control.
  return phase != TPhase::pBreakDown || !InEnemyZOC();
}

bool TLandUnit::CanReform() const {
  if (!HasCountries() || !OptionOn(TOptionalRule::Divisions) || !Small()) return false;
  const bool unlimited = OptionOn(TOptionalRule::UnlimitedBreakdown);
  // Without unlimited break-down the question is answered only for a motorised division; its
  // partner may be any type that BreaksDown accepts.
  if (UnitType() != utMotorized && !unlimited) return false;
  // Under unlimited break-down both divisions need a UnitIDRead of 0; partnerOf asks the same of
  // the other one.
  if (unlimited && UnitIDRead() != 0) return false;
  if (!OnMap) return false;
  const auto partnerOf = [&](const TUnit& U) {
    return &U != this && U.IsLandUnit() && U.Small() && BreaksDown(U.UnitType()) &&
           SameArmy(*this, U) && (!unlimited || U.UnitIDRead() == 0);
  };
  std::vector<const TLandUnit*> partners;
  // The predicate returns false for each unit so that the search does not stop at the first match
  // but goes through the whole hex and collects the partners. The cast relies on partnerOf having
  // tested IsLandUnit.
  FindMapUnitAt(GameSession(), Hex(), [&](const TUnit& U) {
    if (partnerOf(U)) partners.push_back(static_cast<const TLandUnit*>(&U));
    return false;
  });
  if (partners.empty()) return false;
  if (!unlimited) {
    // Only whether some corps exists: nothing is drawn.
    const TGovernedArea* area = Countries().AllCountries.GetItem(Country());
    const TSubCountry* country = area != nullptr ? area->AsSubCountry() : nullptr;
    const bool corpsExists =
        country != nullptr &&
        std::any_of(partners.begin(), partners.end(), [&](const TLandUnit* partner) {
          // The stack is built only to be counted and is dropped at once. The corps are looked up
          // for the country of this unit, not for that of the partner.
          return ReformStack(*country, *this, *partner)->Count() > 0;
        });
    if (!corpsExists) return false;
    return PhaseNow(GameSession()) == TPhase::pSetup || !InEnemyZOC();
  }
  // Some broken-down corps that the two divisions make again.
  const auto reformsInto = [](const TLandUnit& Corps, const TLandUnit& Same,
                              const TLandUnit& Other) {
    // This turns the break-down round: the corps' factors are worked out again and the two
    // divisions must match them exactly. An infantry corps of combat 7 and move 4 needs an
    // infantry division of 2 and 4, and beside it either infantry of 2 and 4 or a motorised
    // division of 2 and 5.
    std::int32_t c1 = 0, c2 = 0, m2 = 0, mm = 0;
    Corps.CalculateDivisionFactors(c1, c2, m2, mm);
    const bool sameFits = Same.Country() == Corps.Country() &&
                          Same.UnitType() == Corps.UnitType() && Same.Combat() == c1 &&
                          Same.Move() == Corps.Move();
    const bool otherFits = SameArmy(Other, Corps) && Other.Combat() == c2 &&
                           ((Other.UnitType() == utInfantry && Other.Move() == m2) ||
                            (Other.UnitType() == utMotorized && Other.Move() == mm));
    return sameFits && otherFits;
  };
  const TUnitStack* brokenDown =
      GameSession().unitStacks ? GameSession().unitStacks->BrokenDownStack.get() : nullptr;
  bool found = false;
  for (std::int32_t i = 0; brokenDown && !found && i < brokenDown->Count(); ++i) {
    const auto* corps = dynamic_cast<const TLandUnit*>(brokenDown->GetItem(i));
    if (!corps) continue;
    for (const TLandUnit* partner : partners) {
      // Either division may be the one of the corps' own type, so the pair is tried both ways
      // round.
      if (reformsInto(*corps, *this, *partner) || reformsInto(*corps, *partner, *this)) {
        found = true;
        break;
      }
    }
  }
  if (!found) return false;
  // Reforming is refused in an enemy zone of control, but in the set-up.
  return PhaseNow(GameSession()) == TPhase::pSetup || !InEnemyZOC();
}

// --- HQ reorganisation ----------------------------------------------------------------

bool TLandUnit::CanReorganize() const {
  if (!OnLand() || !IsHQType(UnitType()) || Disrupted()) return false;
  const TKROVGame* game = GameSession().Game();
  const TMajorCountry* power = ControllingMajorPower();
  // An HQ reorganises only while its side is the phasing one and its power has not chosen to pass.
  if (!game || !power || power->Side() != game->FPhasingSide ||
      power->Action_Choice == TMPAction::aPass) {
    return false;
  }
  THexList hexes;
  ComputeReorgHexes(hexes);
  for (std::int32_t i = 0; i < hexes.Count(); ++i) {
    // The hexes are those the HQ can reach, its own included; whether a unit there may be
    // reorganised is left to that unit. The first one that agrees settles the answer.
    if (FindMapUnitAt(GameSession(), hexes.GetItem(i),
                      [&](const TUnit& U) { return U.CanBeReorganizedBy(*this); })) {
      return true;
    }
  }
  return false;
}

void TLandUnit::ComputeReorgHexes(THexList& List) const {
  List.Clear();
  Session& session = GameSession();
  if (!session.map || !session.unitStacks) return;
  // Costs are read as for motorised units meanwhile (under the motorised
  // movement rates); the scope sets the flag and puts it back on every way
  // out.
  TGRLEffectScope motorised(session.unitStacks->ComputingReorgHexes);
  const TMap& map = *session.map;
  const TSmallPoint home = Hex();
  const std::int32_t reorg = Reorg();
  const TSides side = Side();
  TUtilHexes recorded;
  // The last hex added is taken first, so a hex may first be reached by a dear route. It is then
  // taken up again when a cheaper one turns up, because that may carry the search further.
  std::vector<std::pair<TSmallPoint, std::int32_t>> pending{{home, 0}};
  while (!pending.empty()) {
    const auto [hex, cost] = pending.back();
    pending.pop_back();
    // The hexes next to the HQ count whatever they cost. With a Reorg of 2, a neighbour that costs
    // 3 is recorded, while a hex two away at a cost of 3 is not.
    if (PlainHexDistance(home, hex) > 1 && cost > reorg) continue;
    std::int32_t known = 0;
    // A route that is no cheaper than the recorded one is dropped here, which keeps the search
    // from running in circles.
    if (recorded.SearchForData(hex, known) && known <= cost) continue;
    std::int32_t index;
    TUtilHexRecord key;
    key.UHex = hex;
    // The cost of a known hex is replaced in its record, so each hex is put into the list once.
    if (recorded.Search(key, index)) {
      recorded.GetItemData(index).I = cost;
    } else {
      recorded.Add(hex, cost);
    }
    // A further step costs at least 1 and would go over the limit. So a neighbour taken in at any
    // cost is not a way onward, and with a Reorg of 0 the search ends at the HQ's own hex.
    if (cost >= reorg) continue;
    for (THexsideRange side6 = 0; side6 < 6; ++side6) {
      TSmallPoint next;
      if (!AdjacentHexLegal(hex.x, hex.y, side6, next, true)) continue;
      if (NeutralHex(next)) continue;
      const std::int32_t hexside = GetHexsideMP(hex, next);
      const std::uint8_t terrain = GetTerrainMP(next.x, next.y);
      // A cost of 255 bars the way. The limit alone would not keep such a hex out, because the
      // neighbours of the HQ are recorded at any cost.
      if (hexside == 255 || terrain == 255) continue;
      const TMajorCountry* controller = map.GetHexControlMajorCountry(next.x, next.y);
      if (!controller || controller->Side() != side) continue;
      // A hex in an enemy zone of control is left out altogether, not merely made an end point,
      // unless a friendly land unit stands in it.
      if (Enemy_ZOC(next, true) &&
          !FindMapUnitAt(session, next, [&](const TUnit& U) { return FriendlyLandUnit(U); })) {
        continue;
      }
      // The least cost of 1 is what the cut-off above rests on. A hexside of 1 and terrain of 2
      // add 3; two zeros still add 1.
      pending.push_back({next, cost + std::max<std::int32_t>(hexside + terrain, 1)});
    }
  }
  for (std::int32_t i = 0; i < recorded.Count(); ++i) List.AddHex(recorded.GetItem(i).UHex);
}

bool TLandUnit::FindRetreatHexes() {
  Session& session = GameSession();
  TUnitStacks& stacks = UnitStacks(session);
  // The list is shared by the unit stacks, so it is emptied before the first early return and no
  // hexes of an earlier search remain.
  stacks.RetreatHexes.clear();
  if (!session.map || !stacks.UnitStackTable) return false;
  const TMap& map = *session.map;
  // The unit alone in the second moving stack while the search runs.
  TMovingStack& moving = *stacks.TestMovingStacks[1];
  moving.Clear();
  moving.Add(this);
  // Retreating from its own hex: a unit already in a country moves on in it.
  moving.PickUpPoint = GetUnitLocationFull(*this);
  // The destructor empties the borrowed stack on every way out, also when a rule in the search
  // raises an exception; the unit would otherwise stay in it.
  struct TEmpty {
    TMovingStack& Stack;
    ~TEmpty() { Stack.Clear(); }
  } empty{moving};
  const CountryState& cs = Countries();
  const TKROVGame* game = session.Game();
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  const TMajorCountry* power = ControllingMajorPower();
  // The unit's own hex counts as visited from the start, so no path leads back through it.
  std::vector<TSmallPoint> visited{Hex()};
  // Scores the step to N: 0 when it is barred, 4 for a hex out of enemy zones of control with room
  // to stack, 3 for one without room, and 2 and 1 for the same two cases inside a zone of control.
  // A full hex out of a zone thus ranks above an open one inside it.
  const auto value = [&](TSmallPoint From, THexsideRange Side6, TSmallPoint N) -> std::int32_t {
    if (std::find(visited.begin(), visited.end(), N) != visited.end()) return 0;
    if (map.SeaHex(N.x, N.y) || NeutralHex(N)) return 0;
    if (GetTerrainMP(N.x, N.y) == 255 || GetHexsideMP(From, N) == 255) return 0;
    if (UnitType() == utRailwayGun && !InSet(map.GetWeatherHexsideTerrainSet(From.x, From.y, Side6),
                                             THexsideTerrainTypes::hsRail)) {
      return 0;
    }
    // A partisan retreats only within its own home country; a hex with no home country is closed
    // to it.
    if (UnitType() == utPartisan) {
      const TGovernedArea* home = map.GetHexHomeCountry(N.x, N.y);
      if (!home || home->ID != HomeCountry()) return 0;
    }
    if (FindMapUnitAt(session, N, [&](const TUnit& U) { return EnemyLandUnit(U); })) return 0;
    const TGovernedArea* country = map.GetHexCountry(N.x, N.y);
    // This concerns the units of other powers in a country that Vichy France controls; Vichy's own
    // units skip it.
    if (vichy && vichy->LegalMajorCountry() && country &&
        country->ControllingMajorPower() == vichy && power != vichy && game) {
      // An Axis unit gets past this only if its power is the controller of Vichy France and Vichy
      // France is no longer neutral.
      if (Side() == TSides::sdAxis && (vichy->Neutral() || power != game->VichyFranceController)) {
        return 0;
      }
      // While Vichy France is hostile to nobody its controller's units
      // enter its colonies only within their troop commitment there.
      if (power == game->VichyFranceController && !game->VichyHostile() &&
          !moving.CanMoveToCountry(map.GetHexFTCCountry(N.x, N.y))) {
        return 0;
      }
    }
    // Into an enemy zone of control only beside friends; stacking is asked
    // last.
    const bool free = !Enemy_ZOC(N, true);
    if (!free && !FindMapUnitAt(session, N, [&](const TUnit& U) { return FriendlyLandUnit(U); })) {
      return 0;
    }
    TMapStack* stack = stacks.UnitStackTable->GetItem(N.x, N.y);
    const std::int32_t s = stack->CanStackUnit(*this, false) ? 1 : 0;
    return free ? s + 3 : s + 1;
  };
  // From each hex on to its best neighbours: into those the unit may stack
  // in, past those it may not (or where a combat is declared).
  const auto search = [&](const auto& Self, TSmallPoint Here) -> void {
    std::array<std::int32_t, 6> values{};
    std::array<TSmallPoint, 6> around{};
    std::int32_t best = 0;
    for (THexsideRange side6 = 0; side6 < 6; ++side6) {
      // A direction that leads to no legal hex keeps its score of 0.
      if (!AdjacentHexLegal(Here.x, Here.y, side6, around[side6], true)) continue;
      values[side6] = value(Here, side6, around[side6]);
      best = std::max(best, values[side6]);
    }
    if (best == 0) return;
    for (THexsideRange side6 = 0; side6 < 6; ++side6) {
      // Each neighbour that shares the best score is followed, not just the first, so the list can
      // hold several hexes in different directions. Neighbours with a lower score are ignored even
      // if the unit could stack there.
      if (values[side6] != best) continue;
      const TSmallPoint n = around[side6];
      // Marked before the search goes on from it, so that the deeper calls score it 0 and do not
      // turn back.
      visited.push_back(n);
      // The even scores are the ones with room to stack. A hex scored 4 ends its path and goes
      // into the list, unless a combat is declared there; then, as with a score of 3 or 1, the
      // unit must go on past it.
      if ((best == 2 || best == 4) && LandCombatIn(session, n) == nullptr) {
        stacks.RetreatHexes.push_back(n);
      } else {
        Self(Self, n);
      }
    }
  };
  search(search, Hex());
  return !stacks.RetreatHexes.empty();
}

// --- Invading, unloading and attacking ---------------------------------------------------

bool TLandUnit::CanInvadeIntoHex(TSmallPoint Hex) const {
  if (!LandHex(Hex) || !StandsAtSea(*this) || !AdjacentToSeaArea(*this, Hex)) return false;
  const Session& session = GameSession();
  // Whether a hex is closed to invasion depends on the sea area as well as the hex, so the area
  // where the unit was picked up is used for a unit in hand.
  if (!session.map || !session.map->InvasionHex(Hex.x, Hex.y) ||
      const_cast<TMap&>(*session.map).GetNotInvadable(Hex.x, Hex.y, StandingSeaArea(*this))) {
    return false;
  }
  const TWeatherTypes weather = UnitMap().GetHexWeather(Hex);
  if (weather != TWeatherTypes::wFine && weather != TWeatherTypes::wRain) return false;
  const TSides occupier = session.map->GetHexOccupationSide(Hex.x, Hex.y);
  if (occupier == TSides::sdNone) return false;
  // Into a hex its own side holds only beside friends who invade it too.
  if (occupier == Side()) {
    // The predicate returns false throughout so that it sees each unit in the hex. At least one
    // unit of the side must be invading and all of its units there must cooperate with this one;
    // an empty hex of its own side is therefore refused.
    bool invading = false;
    bool allCooperate = true;
    FindMapUnitAt(session, Hex, [&](const TUnit& U) {
      if (U.Side() != Side()) return false;
      invading = invading || U.Invading();
      allCooperate = allCooperate && Cooperates(U);
      return false;
    });
    if (!invading || !allCooperate) return false;
  }
  const TGovernedArea* home = session.map->GetHexHomeCountry(Hex.x, Hex.y);
  if (home && home->Side() == Side() && FTCNeeded(home->ID)) return false;
  return !NeutralHex(Hex);
}

bool TLandUnit::CanUnloadIntoHex(TSmallPoint Hex) const {
  if (!LandHex(Hex) || !AdjacentToSeaArea(*this, Hex)) return false;
  const Session& session = GameSession();
  // A hex the side does not occupy still counts as friendly when a partisan who cooperates with
  // the unit stands in it.
  const bool friendly = session.map->GetHexOccupationSide(Hex.x, Hex.y) == Side() ||
                        FindMapUnitAt(session, Hex, [&](const TUnit& U) {
                          return U.UnitType() == utPartisan && Cooperates(U);
                        });
  if (!friendly) return false;
  if (!OptionOn(TOptionalRule::AmphibiousRules)) return true;
  // Off anything but an amphibious transport only marines and infantry
  // divisions land on an open coast; the rest need a port or an HQ there.
  const TUnit* carrier = TransportedByWhom();
  const TUnitType t = UnitType();
  // A unit without a carrier is treated like one off an ordinary transport. An infantry corps is
  // restricted, an infantry division is not, and off an amphibious transport neither is.
  const bool restricted = (!carrier || carrier->UnitType() != utAmphibious) && t != utMarine &&
                          t != utMarineEngineer && t != utArmoredMarine &&
                          (GearingType() != TGearingType::gtInfantry || !IsDivision());
  if (!restricted || IsHQType(t) || session.map->GetPort(Hex.x, Hex.y) != TPortTypes::ptNone) {
    return true;
  }
  return FindMapUnitAt(session, Hex, [](const TUnit& U) { return IsHQType(U.UnitType()); });
}

namespace {

// A Soviet attack on German units before the two are at war: on Soviet
// soil, and where the USSR is at war with the country or holds Eastern
// Poland.
bool SovietAttackOnGermans(const TUnit& U, TSmallPoint Hex) {
  const CountryState& cs = Countries();
  const TMajorCountry* ussr = cs.Major(TMajorCountries::mcUSSR);
  if (!ussr || U.ControllingMajorPower() != ussr) return false;
  const Session& session = U.GameSession();
  const TMajorCountry* germany = cs.Major(TMajorCountries::mcGermany);
  // The exception needs a unit under German control in the hex itself; Soviet claims to the
  // country are not enough.
  if (!FindMapUnitAt(session, Hex, [&](const TUnit& Other) {
        return Other.ControllingMajorPower() == germany;
      })) {
    return false;
  }
  const TGovernedArea* country = session.map->GetHexCountry(Hex.x, Hex.y);
  if (!country) return false;
  // A named country that cannot be found counts as not at war.
  const auto atWarWith = [&](TNamedCountry nc) {
    const TGovernedArea* other = cs.Named(nc);
    return other && ussr->GetRelations(other->ID) == TRelations::crWar;
  };
  const auto is = [&](TNamedCountry nc) { return cs.Is(country, nc); };
  if (country == ussr || country->HomeCountry() == ussr) return true;
  if ((is(TNamedCountry::ncRumania) || is(TNamedCountry::ncSouthDobruja) ||
       is(TNamedCountry::ncTransylvania) || is(TNamedCountry::ncBessarabia)) &&
      atWarWith(TNamedCountry::ncRumania)) {
    return true;
  }
  if ((is(TNamedCountry::ncFinland) || is(TNamedCountry::ncFinnishBorderlands)) &&
      atWarWith(TNamedCountry::ncFinland)) {
    return true;
  }
  // Eastern Poland needs no war, only the flag that it has been taken.
  return is(TNamedCountry::ncEasternPoland) && cs.EasternPolandTaken;
}

}  // namespace

bool TLandUnit::CanLandAttackHex(TSmallPoint Hex) const {
  if (!CanLandAttack() || !LandHex(Hex)) return false;
  const Session& session = GameSession();
  // A unit the player has picked up attacks from the moving stack's pick-up
  // point: declaring an attack by pointing at the hex asks with the unit in
  // hand.
  const TUnitStacks* stacks = session.unitStacks.get();
  const TMovingStack* moving = OnTheMove && stacks != nullptr ? stacks->MovingStack.get() : nullptr;
  // A unit in hand is judged by its pick-up point alone: if it was picked up off the map it cannot
  // attack, whatever its own OnMap says.
  if (moving != nullptr ? !moving->PickUpPoint.OnMap : !OnMap) return false;
  // The parameter Hex hides the method of the same name, so the unit's own hex has to be asked for
  // through this.
  const TSmallPoint from = moving != nullptr ? moving->PickUpPoint.Hex : this->Hex();
  if (!session.map || !session.map->GetHexControl(Hex.x, Hex.y)) return false;
  const THexsideRange hexside = ConnectingHexsideRange(from, Hex);
  if (HexsideAttackDivisor(from, hexside) == 0) return false;
  // Units of the attacker's own side that are invading the hex also make it one to be fought for,
  // even if no enemy unit is found there.
  const bool defended = FindMapUnitAt(session, Hex, [&](const TUnit& U) {
    if (U.Side() == Side() && U.IsLandUnit() && U.Invading()) return true;
    // The comparison depends on the order of TUnitType: only the types before utSupply defend a
    // hex. Moving an enumerator across utSupply would change which hexes can be attacked.
    return U.IsLandUnit() && U.UnitType() < utSupply && !U.Flying() && !U.Bombarding() &&
           EnemyUnit(U);
  });
  if (!defended) {
    // With no defender the attack is allowed only in an enemy hex that holds no partisan of the
    // unit's side, and then only under the Soviet exception.
    if (!EnemyHex(Hex.x, Hex.y)) return false;
    const bool partisanFriend = FindMapUnitAt(session, Hex, [&](const TUnit& U) {
      return U.UnitType() == utPartisan && U.Side() == Side();
    });
    if (partisanFriend || !SovietAttackOnGermans(*this, Hex)) return false;
  }
  // The land attacks left; without any, only joining a combat declared in
  // the hex attacked by units of the same power.
  const TLandCombatHex* combat = LandCombatIn(session, Hex);
  // This branch always returns, so a Communist Chinese unit never uses up or relies on the land
  // attacks of its controlling power.
  if (IsCountry(*this, TNamedCountry::ncCommunistChina)) {
    // Communist China's own land attacks.
    const TKROVGame* game = session.Game();
    if (game != nullptr && game->CommunistChinaCurrLimits.LandAttacks > 0) return true;
    return combat != nullptr && combat->CombatHexUnits.HasUnit([](const TUnit& U) {
      return IsCountry(U, TNamedCountry::ncCommunistChina);
    });
  }
  const TMajorCountry* power = ControllingMajorPower();
  if (power == nullptr) return false;
  if (power->CurrLimits().LandAttacks > 0) return true;
  const bool territorials = OptionOn(TOptionalRule::Territorials);
  // Under the territorials rule a unit whose country is a territorial one of this power counts as
  // the power's own, even when another power controls it.
  return combat != nullptr && combat->CombatHexUnits.HasUnit([&](const TUnit& U) {
    if (U.ControllingMajorPower() == power) return true;
    const TGovernedArea* country = territorials ? U.CountryObject() : nullptr;
    const TSubCountry* sub = country != nullptr ? country->AsSubCountry() : nullptr;
    return sub != nullptr && sub->ControllingTerritorialCountry() == power;
  });
}

// --- Loading ------------------------------------------------------------------------------

bool TLandUnit::CanLoadOnto(TPhase P2, TAirSubPhase SP, const TUnit* U) const {
  // The null test must stay in front, as the common test and the branches after it are given U.
  if (!U || !TUnit::CanLoadOnto(P2, SP, U)) return false;
  switch (P2) {
    case TPhase::pNavalMovement:
    case TPhase::pReturnToBaseA:
    case TPhase::pReturnToBaseD:
      return !AboardTransport() && U->CanNavalTransport(this);
    case TPhase::pAirTransport:
    case TPhase::pParadrop:
      break;
    // Without a phase the common test alone decides, and neither the kind of carrier nor its room
    // is looked at.
    case TPhase::pNone:
      return true;
    default:
      return false;
  }
  const auto* plane = dynamic_cast<const TAirUnit*>(U);
  if (!plane) return false;
  const TUnitType t = UnitType();
  switch (t) {
    case utInfantry:
    case utParatroop:
    case utAirLanding:
    case utMountain:
    case utSki:
    case utEngineer:
    case utMilitia:
    case utWarlord:
    case utTerritorial:
    case utGarrison:
    case utArmoredParatroop:
    case utSupply:
      break;
    default:
      return false;
  }
  // These two types need two ordinary transports but only one large one.
  const bool halfCarried = t == utArmoredParatroop || t == utSupply;
  const TAirTransport atr = plane->AirTransport();
  bool fits = false;
  if (atr == TAirTransport::atrNoPara || atr == TAirTransport::atrNormal) {
    if (!halfCarried) {
      fits = !AboardTransport() &&
             (IsDivision() || t == utParatroop || t == utAirLanding || t == utMountain);
    } else {
      // Two ordinary transports carry such a unit together.
      const auto* first =
          AboardTransport() ? dynamic_cast<const TAirUnit*>(GetTransLink(1)) : nullptr;
      // The second transport may join only if the first is an ordinary one too; a unit already
      // aboard a large transport is not shared.
      const bool ordinary = first && (first->AirTransport() == TAirTransport::atrNoPara ||
                                      first->AirTransport() == TAirTransport::atrNormal);
      fits = !AboardTransport() || ordinary;
    }
  } else if (atr == TAirTransport::atrLargeNoPara || atr == TAirTransport::atrLarge) {
    // Link 1 is read from both ends: on the land unit it gives the aircraft that carries it, on
    // the aircraft the unit aboard.
    const auto* aboard = dynamic_cast<const TLandUnit*>(U->GetTransLink(1));
    // An empty large transport takes one unit of the listed types whatever its size; with one unit
    // aboard it takes a second only if both are divisions.
    fits = (!AboardTransport() && U->TransportingTotal() == 0) ||
           (U->TransportingTotal() == 1 && aboard && aboard->IsDivision() && IsDivision());
  }
  if (!fits) return false;
  // Loading onto an aircraft is refused once the power has no land moves left; the naval phases
  // have returned before this and do not ask.
  const TMajorCountry* power = ControllingMajorPower();
  if (!power || power->CurrLimits().LandMoves == 0) return false;
  return P2 != TPhase::pParadrop || CanBeParadropped();
}

// --- Returning to a transport -------------------------------------------------------------

void TLandUnit::ReturnToTransport() {
  const TPhase phase = PhaseNow(GameSession());
  if (phase != TPhase::pUnloadLandUnits && phase != TPhase::pInvasion) return;
  // Nothing happens for a unit that was aboard no transport.
  if (TUnit* transport = WasAboardWhom()) transport->LoadUnit(*this, true);
}

}  // namespace veltrana
