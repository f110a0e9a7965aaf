// The arrival check of the set-up tray: before the player places arriving
// units, each group is tested for a city, a port or a hex where its kinds of
// units may arrive; a kind with none is taken out of the tray, shown to the
// player and put into production a turn ahead. With off-city reinforcement
// a group without a free city may arrive next to the power's cities.

#include <algorithm>
#include <memory>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "platform/messages.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {

namespace {

using UT = TUnitType;
using R = TMoveResult;

// A representative unit of a group, alone in a stack of its own.
struct TRepresentative {
  // The unit is borrowed from the group and stays there; only the test stack is owned. Stack is
  // null while Unit is null, so code that uses Stack must test the representative first.
  TUnit* Unit = nullptr;
  std::unique_ptr<TMovingStack> Stack;

  explicit operator bool() const { return Unit != nullptr; }
  // Called once the choice is final: the stack holds just the unit named at that moment, so
  // changing Unit later would leave the stack testing the old one.
  void Make() {
    if (Unit == nullptr) return;
    Stack = std::make_unique<TMovingStack>(true);
    Stack->Add(Unit);
    Stack->SetStackValues(false, false);
  }
};

bool IsSubCountryUnit(const Session& session, const TUnit& U) {
  const TGovernedArea* country = session.countries->AllCountries.GetItem(U.Country());
  return country != nullptr && country->AsSubCountry() != nullptr;
}

// The city of a militia: by its name in its home country, else anywhere.
TSmallPoint MilitiaCity(const Session& session, const TUnit& U) {
  std::int32_t column = 0, row = 0;
  // The home country is searched first so that a city of the same name elsewhere is used only when
  // the home country has none. With no match at all, the caller gets kNoHex.
  if (session.map->FindCityInCountry(U.GetName(), U.HomeCountry(), column, row, false) ||
      session.map->FindCity(U.GetName(), column, row, false)) {
    return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
  }
  return kNoHex;
}

// One group's check (CheckGroupArrival).
class TGroupArrival {
 public:
  TGroupArrival(Session& S, TSetupStack& G) : session(S), group(G) {}

  // The units of the group that have no place, last to first; the rest stay.
  void Check(std::vector<TUnit*>& NoPlace);

 private:
  Session& session;
  TSetupStack& group;
  TMajorCountry* power = nullptr;
  std::size_t groupIndex = 0;
  // Filled by Choose: T a territorial of a sub-country, L the smallest other land unit, FB a
  // flying boat, A another aircraft, N a naval unit, S a unit of a special type. An empty one
  // means that the group has no such unit.
  TRepresentative T, L, FB, A, N, S;
  TSmallPoint militiaCity = kNoHex;
  bool militia = false;

  void Choose();
  bool TakesGroup(TSmallPoint Hex);
  bool Passes(TRepresentative& X, TSmallPoint Hex, bool Land);
  bool NoPort();
  bool NoHex();
  void AddOffCityHexes(TSmallPoint Site, std::vector<TSmallPoint>& Hexes);
  bool Accepts(TRepresentative& X, TSmallPoint Hex, bool MilitiaCase) const;
  bool CommunistChinese() const;
};

// Picks one unit per kind to stand for the rest, so the verdict on it later applies to the whole
// kind. Partisans are left out. A territorial whose country is not a sub-country falls through to
// the land branch and competes for L.
void TGroupArrival::Choose() {
  std::int32_t smallest = 99;
  for (std::int32_t i = 0; i < group.Count(); ++i) {
    TUnit* unit = group.GetItem(i);
    if (unit == nullptr || unit->UnitType() == UT::utPartisan) continue;
    if (unit->UnitType() == UT::utTerritorial && IsSubCountryUnit(session, *unit)) {
      T.Unit = unit;
    } else if (const auto* land = dynamic_cast<const TLandUnit*>(unit)) {
      const auto size = static_cast<std::int32_t>(land->Size());
      // The strict comparison keeps the first of equals: sizes 3, 1, 1 choose the second unit. A
      // size of 99 or more would not be chosen at all.
      if (size < smallest) {
        smallest = size;
        L.Unit = unit;
      }
    } else if (const auto* air = dynamic_cast<const TAirUnit*>(unit)) {
      TRepresentative& kind = air->FlyingBoat() ? FB : A;
      if (!kind) kind.Unit = unit;
    } else if (unit->IsNavalUnit()) {
      // A convoy displaces another ship but not an earlier convoy: a group of cruiser, convoy,
      // convoy ends with the first convoy. Check relies on this to test with a single convoy
      // point.
      if (unit->UnitType() == UT::utConvoy && (!N || N.Unit->UnitType() != UT::utConvoy)) {
        N.Unit = unit;
      } else if (!N) {
        N.Unit = unit;
      }
    } else if (IsSpecialType(unit->UnitType())) {
      S.Unit = unit;
    }
  }
  // Only now are the choices settled, so the stacks are built after the loop.
  for (TRepresentative* x : {&T, &L, &FB, &A, &N, &S}) x->Make();
  // True only when the land representative itself is a militia; a militia in a group represented
  // by a smaller land unit does not set it.
  militia = L && L.Unit->UnitType() == UT::utMilitia;
  if (militia) militiaCity = MilitiaCity(session, *L.Unit);
}

// Two tests in turn: the unit must be able to stack with what is in the hex, then be able to move
// there. The scratch stack is shared through the session, hence the clearing before use and again
// before returning, so that no pointer to this unit stays in it.
bool TGroupArrival::Passes(TRepresentative& X, TSmallPoint Hex, bool Land) {
  if (!X) return false;
  TUnitStacks& stacks = *session.unitStacks;
  TMovingStack& scratch = *stacks.TestMovingStacks[1];
  scratch.Clear();
  scratch.Add(X.Unit);
  scratch.SetStackValues(false, false);
  const TMapStack* there = stacks.UnitStackTable->GetItem(Hex.x, Hex.y);
  bool ok = there != nullptr &&
            scratch.CanStack(*there, false, nullptr, false, false, TSides::sdNone) == R::mvOK;
  if (ok) {
    bool disrupt = false;
    const R res = X.Stack->CanMoveTo(MapLocationFull(Hex), disrupt, true, TMoveKeys{true});
    // For land units the answer mvReinforcementMilitia counts as a pass as well; aircraft need a
    // plain mvOK.
    ok = res == R::mvOK || (Land && res == R::mvReinforcementMilitia);
  }
  scratch.Clear();
  return ok;
}

// One kind that fits is enough for the whole group. T is not asked, so a group with only a
// territorial keeps noCity true, and its removal in Check then depends on noPort.
bool TGroupArrival::TakesGroup(TSmallPoint Hex) {
  return Passes(L, Hex, true) || Passes(A, Hex, false) || Passes(FB, Hex, false);
}

// False means either that a port was found or that there is nothing to test. N and T share the
// answer: a port that takes the territorial also clears the ships of the same group.
bool TGroupArrival::NoPort() {
  if (!N && !T) return false;
  for (std::int32_t i = 0; i < session.map->PortList().Count(); ++i) {
    const TSite* port = session.map->PortList().GetItem(i);
    if (port == nullptr) continue;
    const TUnitLocationFull at = MapLocationFull(port->Location);
    for (TRepresentative* x : {&N, &T}) {
      bool disrupt = false;
      if (*x && x->Stack->CanMoveTo(at, disrupt, true, TMoveKeys{true}) == R::mvOK) return false;
    }
  }
  return true;
}

// Searches the whole map but stops at the first hex that takes the unit, so the full cost falls
// only on a unit with no place. Without a local power the hexes are seen from no side.
bool TGroupArrival::NoHex() {
  if (!S) return false;
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  const TSides side = local != nullptr ? local->Side() : TSides::sdNone;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      bool disrupt = false;
      if (S.Stack->CanMoveTo(MapLocationFullForSideXY(side, column, row), disrupt, true,
                             TMoveKeys{true}) == R::mvOK) {
        return false;
      }
    }
  }
  return true;
}

// Judged by the land representative alone, so a group without one is not treated as Communist
// Chinese here.
bool TGroupArrival::CommunistChinese() const {
  return L && session.countries->Is(L.Unit->CountryObject(), TNamedCountry::ncCommunistChina);
}

bool TGroupArrival::Accepts(TRepresentative& X, TSmallPoint Hex, bool MilitiaCase) const {
  if (!X) return false;
  const TMapStack* there = session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
  if (there == nullptr) return false;
  const R setup = X.Stack->CanSetup(Hex.x, Hex.y);
  const R stack = X.Stack->CanStack(*there, false, nullptr, false, false, TSides::sdNone);
  const bool zoc = X.Stack->EnemyStackZOC(Hex);
  // Compares addresses, so X has to be the member itself; a copied representative would get the
  // stricter rule below.
  if (&X == &L || &X == &T) {
    // For a militia with MilitiaCase set, the set-up answer is ignored, whatever it is. Stacking
    // and enemy zones of control still have to allow the hex.
    const bool setupOK =
        setup == R::mvOK || setup == R::mvReinforcementCityPort || (MilitiaCase && militia);
    return setupOK && (stack == R::mvOK || stack == R::mvReinforcementCityPort) && !zoc;
  }
  return setup == R::mvOK && stack == R::mvOK && !zoc;
}

// Adds the hexes around one city or port where the group may arrive. The site must be held by the
// power, or by Communist China for its units, must not be used already, and must be one where a
// unit of the group could have set up.
void TGroupArrival::AddOffCityHexes(TSmallPoint Site, std::vector<TSmallPoint>& Hexes) {
  TMap& map = *session.map;
  const TSetupGroups& groups = SetupGroups(session);
  if (CommunistChinese()) {
    if (!session.countries->Is(map.GetHexControl(Site.x, Site.y),
                               TNamedCountry::ncCommunistChina)) {
      return;
    }
  } else if (map.GetHexControlMajorCountry(Site.x, Site.y) != power) {
    return;
  }
  const auto& used = groups.OffCityUsed[static_cast<std::size_t>(power->Value)];
  if (std::find(used.begin(), used.end(), Site) != used.end()) return;
  const auto setsUp = [&](TRepresentative& X) {
    return X && X.Stack->CanSetup(Site.x, Site.y) == R::mvOK;
  };
  // A militia opens only its own city. Another kind in the group, such as an aircraft, can still
  // make a different city count.
  const bool counts =
      (L && (!militia || militiaCity == Site) && setsUp(L)) || setsUp(A) || setsUp(T) || setsUp(FB);
  if (!counts) return;
  const TMajorCountry* china = session.countries->Major(TMajorCountries::mcChina);
  for (THexsideRange h = 0; h < 6; ++h) {
    TSmallPoint next;
    if (!TMap::AdjacentHexLegal(Site.x, Site.y, h, next)) continue;
    // Neighbouring cities share hexes, so a hex already listed is not added twice.
    if (std::find(Hexes.begin(), Hexes.end(), next) != Hexes.end()) continue;
    if (map.GetWeatherTerrain(next.x, next.y) < TTerrainTypes::teClear) continue;
    const TMajorCountry* controller = map.GetHexControlMajorCountry(next.x, next.y);
    // The power must control the arrival hex too; Communist Chinese units may also use hexes
    // controlled by China.
    if (controller != power && !(CommunistChinese() && controller == china)) continue;
    if (!(Accepts(L, next, true) || Accepts(A, next, false) || Accepts(FB, next, false) ||
          Accepts(T, next, false))) {
      continue;
    }
    Hexes.push_back(next);
  }
}

// Decides per kind whether the group has a city, a port or a hex, and reports the units of the
// kinds without one. Nothing leaves the group here; the caller removes the units afterwards.
void TGroupArrival::Check(std::vector<TUnit*>& NoPlace) {
  TKROVGame& game = *session.Game();
  TSetupGroups& groups = SetupGroups(session);
  const TUnit* first = group.GetItem(0);
  power = SetupCountryNow(session);
  if (first != nullptr &&
      session.countries->Is(first->CountryObject(), TNamedCountry::ncCommunistChina)) {
    // Communist Chinese units are judged as China's, so the off-city setting and lists used below
    // are China's.
    power = session.countries->Major(TMajorCountries::mcChina);
  }
  if (power == nullptr || first == nullptr) return;
  (void)game;
  // The unit's index counts from 1 and the tables from 0: 3 becomes 2. An index of 0 also gives 0
  // instead of wrapping round.
  groupIndex = first->SetupGroupIndex() > 0 ? first->SetupGroupIndex() - 1u : 0u;
  const auto mp = static_cast<std::size_t>(power->Value);
  const bool offCity = session.setup.OffCityInEffect[mp];
  if (offCity) {
    // The power's lists are made when its first group is checked, with one list per group, and the
    // used cities are forgotten at that moment. Later groups find the lists there and clear only
    // their own.
    if (!groups.OffCity[mp]) {
      if (const TSetupForm* form = SetupFormOf(session)) {
        groups.OffCity[mp].emplace(form->Groups.size());
      } else {
        groups.OffCity[mp].emplace(groups.SetupStackTable.size());
      }
      groups.OffCityUsed[mp].clear();
    }
    if (groupIndex < groups.OffCity[mp]->size()) (*groups.OffCity[mp])[groupIndex].clear();
  }
  Choose();
  // No city.
  bool noCity = false;
  // An aligned group skips the city test, so noCity stays false and no off-city hexes are
  // collected for it.
  const bool aligned = groupIndex < groups.SetupLocationTable.size() &&
                       groups.SetupLocationTable[groupIndex].LType == TSetupLocationType::lAligned;
  if (!aligned && (L || T || A || FB)) {
    noCity = true;
    for (std::int32_t i = 0; noCity && i < session.map->CityList().Count(); ++i) {
      if (const TSite* city = session.map->CityList().GetItem(i)) {
        if (TakesGroup(city->Location)) noCity = false;
      }
    }
    // Ports are a second chance, tried only when no city was found and the group has a land unit.
    for (std::int32_t i = 0; noCity && L && i < session.map->PortList().Count(); ++i) {
      if (const TSite* port = session.map->PortList().GetItem(i)) {
        if (TakesGroup(port->Location)) noCity = false;
      }
    }
  }
  std::uint8_t convoyPoints = 0;
  auto* convoy = N ? dynamic_cast<TNavalUnit*>(N.Unit) : nullptr;
  if (convoy != nullptr && convoy->UnitType() == UT::utConvoy) {
    // A convoy is tested as one point.
    convoyPoints = convoy->Convoy();
    // The stack values are worked out again because they were computed with the full load. A
    // convoy of 4 points is thus tested as 1 and set back to 4 after both tests; a return added in
    // between would leave it at 1.
    convoy->SetConvoy(1);
    N.Stack->SetStackValues(false, false);
  } else {
    // The cast also succeeds for ships that are not convoys; clearing the pointer keeps the
    // restoring line below from writing 0 points to them.
    convoy = nullptr;
  }
  const bool noPort = NoPort();
  const bool noHex = NoHex();
  if (convoy != nullptr) convoy->SetConvoy(convoyPoints);
  if (noCity && offCity && groups.OffCity[mp] && groupIndex < groups.OffCity[mp]->size()) {
    std::vector<TSmallPoint>& hexes = (*groups.OffCity[mp])[groupIndex];
    hexes.clear();
    // Raised just around the two loops that call AddOffCityHexes and lowered straight after; a way
    // out between them would leave the flag set for later set-up tests.
    groups.CollectingOffCity = true;
    for (std::int32_t i = 0; i < session.map->CityList().Count(); ++i) {
      if (const TSite* city = session.map->CityList().GetItem(i))
        AddOffCityHexes(city->Location, hexes);
    }
    // Ports open off-city hexes only for a group with a sub-country territorial.
    for (std::int32_t i = 0; T && i < session.map->PortList().Count(); ++i) {
      if (const TSite* port = session.map->PortList().GetItem(i))
        AddOffCityHexes(port->Location, hexes);
    }
    groups.CollectingOffCity = false;
    // One off-city hex is enough to keep the land and air units in the tray.
    if (!hexes.empty()) noCity = false;
  }
  if (!noCity && !noPort && !noHex) return;
  for (std::int32_t i = group.Count() - 1; i >= 0; --i) {
    TUnit* unit = group.GetItem(i);
    if (unit == nullptr) continue;
    const bool territorial = unit->UnitType() == UT::utTerritorial;
    bool removed = false;
    if (unit->IsNavalUnit()) {
      removed = noPort;
    } else if (territorial) {
      // A territorial may come in by port or by city, so it goes only when both fail.
      removed = noPort && noCity;
    } else if (unit->IsAirUnit() || unit->IsLandUnit()) {
      removed = noCity;
    } else {
      removed = noHex;
    }
    if (removed) NoPlace.push_back(unit);
  }
}

}  // namespace

// Checks the groups, takes units without a place out of groups, viewers and stacks, drops emptied
// groups, and then tells the player and moves the units on. That order means the message is shown
// when the tray is already consistent.
void TSetupForm::CheckReinforcements() {
  TSetupGroups* groups = session.setupGroups.get();
  if (groups == nullptr || groups->SetupStackTable.empty() || session.unitStacks == nullptr) return;
  std::vector<TUnit*> noPlace;
  // Counts down with an unsigned index: the test comes before the decrement, so group 0 is still
  // visited and the loop ends without wrapping.
  for (std::size_t g = groups->SetupStackTable.size(); g-- > 0;) {
    TSetupStack& group = *groups->SetupStackTable[g];
    if (group.Count() == 0) continue;
    std::vector<TUnit*> removed;
    // Collected in a separate list so that the group is not changed while Check walks it.
    TGroupArrival(session, group).Check(removed);
    for (TUnit* unit : removed) {
      noPlace.push_back(unit);
      group.DeleteUnit(unit);
      // A unit may be in its group without being listed in a viewer; one that is listed must leave
      // the viewer and the matching stack together, or the two would disagree.
      if (LandNavalViewer.LineOf(unit) >= 0) {
        LandNavalViewer.DeleteUnit(unit);
        (unit->IsNavalUnit() ? NavalStack : LandStack).DeleteUnit(unit);
        UpdateLandNavalStrings();
      } else if (AirViewer.LineOf(unit) >= 0) {
        AirViewer.DeleteUnit(unit);
        AirStack.DeleteUnit(unit);
        UpdateAirStrings();
      }
    }
  }
  // Selecting the next group may drop further groups: the index is checked
  // against the table each time.
  for (std::size_t g = groups->SetupStackTable.size(); g-- > 0;) {
    if (g >= groups->SetupStackTable.size() || groups->SetupStackTable[g]->Count() > 0) continue;
    DeleteGroupLine(static_cast<std::int32_t>(g));
  }
  if (noPlace.empty()) return;
  // The units were taken out already; the player only learns of it.
  static constexpr const char* kNoRoom = "There is no place for these units to arrive.";
  platform::Messages::MultiListRequest request;
  request.caption = kNoRoom;
  request.prompt = std::string(kNoRoom) + "  Press OK.  These units will try to arrive next turn.";
  for (const TUnit* unit : noPlace) request.items.push_back(unit->GetName());
  request.chosen.assign(noPlace.size(), false);
  // With nothing to choose and no cancel, the list can only be acknowledged.
  request.maxChosen = 0;
  request.canCancel = false;
  session.Messages().ChooseManyFromList("setup.no_room", request);
  for (TUnit* unit : noPlace) {
    // A militia that does not arrive gives up its city in the list of militia hexes, and each
    // entry equal to that city is erased.
    if (unit->UnitType() == UT::utMilitia && groups->MilitiaCityHexes) {
      const TSmallPoint city = MilitiaCity(session, *unit);
      auto& hexes = *groups->MilitiaCityHexes;
      hexes.erase(std::remove(hexes.begin(), hexes.end(), city), hexes.end());
    }
    unit->MoveToNextTurn();
  }
}

}  // namespace veltrana
