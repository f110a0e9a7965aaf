/*
 * Decides whether a finished set-up may end, and answers smaller questions that the phases ask:
 * whether a unit can still move, who of the phasing side has passed, and what the end-of-turn
 * rolls are measured against. CheckSetupDone picks its rules by phase, scenario and the power
 * setting up, and once one has refused, the later ones do not run. The rules read the map and the
 * shared grid of unit stacks, and tell the player why they refuse. The start-line rules build on
 * two exported functions that only compute hexes and show no message.
 */
#include "game/phase_control.h"

#include "countries/major_power_economy.h"

#include <algorithm>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_actions.h"
#include "countries/major_power_economy.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "game/setup_groups.h"
#include "setup/setup_phase.h"
#include "tables/numbers.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "phases/end_of_turn_phases.h"
#include "game/phase_obj.h"
#include "world/sea_area.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The major powers of the phasing side that play and are not conquered, and
// how many of them pass.
struct TPhasingCount {
  int Acting = 0;
  int Passed = 0;
};

// Vichy France is left out whatever its side, and a power without a player or completely conquered
// enters neither number. A pass is counted only for a power already counted as acting, so Passed
// cannot exceed Acting; both callers rely on that when they compare the two. Without a game or
// countries both numbers stay 0.
TPhasingCount CountPhasingMPs(const Session& session, bool RequireLegal) {
  TPhasingCount count;
  const TKROVGame* game = session.Game();
  if (game == nullptr || !session.countries) return count;
  for (int i = 0; i < kMajorCountryCount; ++i) {
    const auto mc = static_cast<TMajorCountries>(i);
    const TMajorCountry* major = session.countries->Major(mc);
    if (major == nullptr || mc == TMajorCountries::mcVichyFrance) continue;
    if (RequireLegal && !major->LegalCountry()) continue;
    if (major->Player == nullptr || major->CompletelyConquered) continue;
    if (major->Side() != game->FPhasingSide) continue;
    ++count.Acting;
    if (major->Action_Choice == TMPAction::aPass) ++count.Passed;
  }
  return count;
}

bool CountsAsSupportUnit(const TUnit& U) {
  using enum TUnitType;
  // The artillery kinds are told by their type, and every other type is left to the unit's own
  // Bomber answer. AnyUnitCanMove uses this as its filter when the caller does not want all units.
  switch (U.UnitType()) {
    case utArtillery:
    case utMotorizedArtillery:
    case utRocket:
    case utRailwayGun:
    case utSelfPropelled:
      return true;
    default:
      return U.Bomber();
  }
}

// The USSR's corps and armies (land units that are not divisions) in a stack.
int SovietCorpsAndArmies(const TMapStack& Stack, const TMajorCountry* USSR) {
  int count = 0;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    // The cast gives null both for an empty slot and for a unit that is not a land unit, so one
    // test drops both. A stack of two Soviet corps, one Soviet division and an aircraft counts 2.
    const auto* land = dynamic_cast<const TLandUnit*>(Stack.GetItem(i));
    if (land != nullptr && !land->IsDivision() && land->ControllingMajorPower() == USSR) ++count;
  }
  return count;
}

// Whether a hex within two hexes of (Column, Row) passes the test.
template <typename Test>
bool WithinTwoHexes(std::int32_t Column, std::int32_t Row, const Test& test) {
  // The hex itself is tested first, then each neighbour, then the neighbours of that neighbour.
  // Away from the map edge that is up to 1 + 6 + 36 = 43 calls for only 19 different hexes, so the
  // test must give the same answer each time and change nothing. The first hit ends the search.
  if (test(Column, Row)) return true;
  for (THexsideRange side = 0; side < 6; ++side) {
    TSmallPoint near;
    if (!TMap::AdjacentHexLegal(Column, Row, side, near)) continue;
    if (test(near.x, near.y)) return true;
    for (THexsideRange next = 0; next < 6; ++next) {
      TSmallPoint far;
      if (TMap::AdjacentHexLegal(near.x, near.y, next, far) && test(far.x, far.y)) return true;
    }
  }
  return false;
}

// The Soviet start line: ten corps or armies near the Germans in Poland
// and East Prussia, ten others near Rumania.
bool USSRStartLineCheck(Session& session) {
  const TMajorCountry* ussr = session.countries->Major(TMajorCountries::mcUSSR);
  int CA = 0;
  int CB = 0;
  UnitStacks(session).UnitStackTable->ForEachStack([&](TMapStack& stack) {
    // Stacks without a Soviet corps or army are dropped before the hex search, which is the costly
    // part. One stack may add to both counts, since a hex can lie on both fronts.
    const int units = SovietCorpsAndArmies(stack, ussr);
    if (units == 0) return;
    const TStartLineFronts fronts = USSRStartLineFronts(session, stack.Column, stack.Row);
    if (fronts.German) CA += units;
    if (fronts.Rumanian) CB += units;
  });
  std::string message;
  // The two fronts are judged one after the other, so a player short on both is told of the German
  // one first. Ten on a front is enough: 9 is refused, 10 goes on to the next test.
  if (CA <= 9) {
    message =
        "At least 10 USSR corps/armies must be within 2 hexes of either a German-controlled "
        "Polish hex or East Prussia.  You only have " +
        std::to_string(CA) + ".";
  } else if (CB <= 9) {
    message = "At least 10 USSR corps/armies must be within 2 hexes of Rumania.  You only have " +
              std::to_string(CB) + ".";
  } else {
    // The hex near both counts once.
    const int T =
        CA + CB - SovietCorpsAndArmies(*UnitStacks(session).UnitStackTable->GetItem(49, 55), ussr);
    // Twenty is ten for each front. With 12 units near the Germans, 11 near Rumania and 4 standing
    // in the hex at column 49, row 55, the total is 12 + 11 - 4 = 19, so the set-up is refused
    // although each front passed alone.
    if (T >= 20) return true;
    message =
        "At least 10 USSR corps/armies must be within 2 hexes of either a German-controlled "
        "Polish hex or East Prussia, \r\nAND\r\nat least 10 other USSR corps/armies must be "
        "within 2 hexes of Rumania.\r\nYou only have " +
        std::to_string(T) + " total units meeting these conditions.";
  }
  session.Messages().Show(platform::MessageKind::Error, phase_control_ids::kUSSRStartLine, message);
  return false;
}

// A minor country entering the war in the declaration-of-war phase must set
// up at least half its forces within its own borders.
bool MinorSetupCheck(Session& session, const TKROVGame& game) {
  const TPhaseObj* dow = game.PhaseObject(TPhase::pDeclareWar);
  const TMajorCountry* local = game.LocalMajorPower();
  // The rule applies only while the local power is setting up an attacked or an aligned minor. In
  // any other subphase, or when the phase object, the local power or the minor cannot be found,
  // the answer is true, so the check refuses nothing.
  if (dow == nullptr || local == nullptr) return true;
  const auto sub = static_cast<TDOWSubPhase>(dow->CurrentSubPhase(local->Value));
  if (sub != TDOWSubPhase::DspSetupAttackedMinor && sub != TDOWSubPhase::DspSetupAlignedMinor) {
    return true;
  }
  const TGovernedArea* minor = session.countries->AllCountries.GetItem(local->MinorBeingSetup);
  if (minor == nullptr) return true;
  const TMap& map = *session.map;
  // The sum is kept as a double because a unit's set-up count can be a fraction: two convoy points
  // are worth one unit. Five whole units and three single convoy points make 6.5, which
  // RoundHalfUp turns into 7.
  double placed = 0;
  UnitStacks(session).UnitStackTable->ProcessEachUnit([&](TUnit& u) {
    // A unit counts only if it belongs to the minor, is on the map and stands in a hex whose home
    // country or territory is that minor. Units placed abroad or still off the map add nothing.
    if (u.Country() == minor->ID && u.OnMap &&
        map.GetHexHomeCountryOrTerritory(u.Column(), u.Row()) == minor) {
      placed += u.SetupCount();
    }
  });
  const int have = RoundHalfUp(placed);
  const int need = RoundHalfUp(SetupGroups(session).MinorSetupCount / 2);
  if (have >= need) return true;
  const std::string name = minor->Name();
  session.Messages().Show(platform::MessageKind::Error, phase_control_ids::kMinorSetup,
                          "At least " + std::to_string(need) + " of " + name +
                              "'s units must be set up within " + name + ".  You only have " +
                              std::to_string(have) +
                              ".  Note that 2 convoy points count as 1 unit.");
  return false;
}

// A zone of control, a partisan's or a start line's, does not pass these
// hexsides.
bool ClosedHexside(const TMap& map, std::int32_t Column, std::int32_t Row, THexsideRange Side) {
  using enum THexsideTerrainTypes;
  // One of the four kinds is enough to close the hexside. The start-line and partisan tests both
  // use this, so a kind added here changes which hexes count as facing each other and which units
  // a neighbour's zone of control protects.
  const THexsideTerrainSet set = map.GetWeatherHexsideTerrainSet(Column, Row, Side);
  return InSet(set, hsCoast) || InSet(set, hsStraits) || InSet(set, hsAlpine) ||
         InSet(set, hsLake);
}

bool LandHex(const TMap& map, std::int32_t Column, std::int32_t Row) {
  const TTerrainTypes terrain = map.GetTerrain(Column, Row);
  return terrain != TTerrainTypes::teSea && terrain != TTerrainTypes::teLake;
}

// Germany and the USSR face each other from the Baltic to the Black Sea:
// every hex of the other power's start line needs a land combat unit of the
// setting-up side beside it. The first hex without one, row by row, is told.
bool GermanSovietStartLineCheck(Session& session, TMajorCountries Setter) {
  const std::vector<TSmallPoint> open = UnguardedStartLineHexes(session, Setter);
  if (open.empty()) return true;
  // In these points x is the column and y the row. The text for the player gives the row first,
  // while CenterOnHex takes the column first, so the two must not be lined up by mistake.
  const std::int32_t c = open.front().x;
  const std::int32_t r = open.front().y;
  const std::string hex = "(" + std::to_string(r) + ", " + std::to_string(c) + ")";
  if (Setter == TMajorCountries::mcGermany) {
    session.Messages().Show(platform::MessageKind::Error, phase_control_ids::kGermanStartLine,
                            "There must be a German land unit adjacent to every USSR "
                            "startline line hex.  Hex " +
                                hex + " is in violation.");
  } else {
    session.Messages().Show(platform::MessageKind::Error, phase_control_ids::kSovietStartLine,
                            "There must be a USSR land unit adjacent to every German "
                            "startline line hex.  Hex " +
                                hex + " is in violation.");
  }
  session.Views().CenterOnHex(c, r);
  return false;
}

// Units of the setting-up power without a combat land unit among them, in a
// hex of the partisans' country, must have a zone of control reaching them,
// or the partisans overrun them. The first such hex, row by row, is told.
bool PartisanOverrunCheck(Session& session, TMajorCountries Setter, const TGovernedArea* Country) {
  if (Country == nullptr) return true;
  const TMap& map = *session.map;
  const TMajorCountry* own = session.countries->Major(Setter);
  const TUnitStackTable& grid = *UnitStacks(session).UnitStackTable;
  const auto exposed = [&](std::int32_t c, std::int32_t r) {
    // Only land hexes at home in the partisans' country and controlled by the setting-up power can
    // be exposed. These cheap tests come first because the lambda runs for every hex of the grid
    // until one is found.
    if (map.GetHexHomeCountry(c, r) != Country || map.GetHexControl(c, r) != own ||
        map.SeaHex(c, r)) {
      return false;
    }
    const TMapStack& stack = *grid.GetItem(c, r);
    if (stack.Count() == 0) return false;
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      const TUnit* u = stack.GetItem(i);
      // This leans on the order in which TUnitType is declared: the types before utSupply are the
      // ones that keep partisans off. A type inserted on the wrong side of utSupply would change
      // the result without any error here.
      if (u != nullptr && u->UnitType() < TUnitType::utSupply) return false;
    }
    for (THexsideRange hs = 0; hs < 6; ++hs) {
      TSmallPoint next;
      // A neighbour across a closed hexside is passed over, so its units cannot protect this hex
      // however strong they are. One unit with a zone of control in any other neighbour is enough.
      if (!TMap::AdjacentHexLegal(c, r, hs, next) || ClosedHexside(map, c, r, hs)) continue;
      const TMapStack& near = *grid.GetItem(next.x, next.y);
      for (std::int32_t i = 0; i < near.Count(); ++i) {
        const TUnit* u = near.GetItem(i);
        if (u != nullptr && u->HasZOCAdjacent()) return false;
      }
    }
    return true;
  };
  for (std::int32_t r = 0; r < TUnitStackTable::kRows; ++r) {
    for (std::int32_t c = 0; c < TUnitStackTable::kColumns; ++c) {
      if (!exposed(c, r)) continue;
      session.Messages().Show(platform::MessageKind::Error, phase_control_ids::kPartisanOverrun,
                              Country->Name() + " partisans will be able to overrun the units in (" +
                                  std::to_string(r) + ", " + std::to_string(c) +
                                  ").  You must prevent this from occurring.");
      return false;
    }
  }
  return true;
}

// The start lines and partisans of the scenarios that begin with Germany
// and the USSR at war.
bool EasternFrontChecks(Session& session, TScenarioType Scenario, TMajorCountries Setter) {
  using enum TScenarioType;
  using MC = TMajorCountries;
  bool result = true;
  if (Setter == MC::mcGermany || Setter == MC::mcUSSR) {
    result = GermanSovietStartLineCheck(session, Setter);
  }
  // A failed start line ends the check here, so the player gets one message at a time. It also
  // means that result is still true below, and the assignments from the partisan checks overwrite
  // nothing that matters.
  if (!result || !OptionOn(TOptionalRule::Partisans)) return result;
  const CountryState& countries = *session.countries;
  const auto check = [&](MC partisans) {
    return PartisanOverrunCheck(session, Setter, countries.Major(partisans));
  };
  if ((Scenario == scBruteForce || Scenario == scDarkness) && Setter == MC::mcGermany) {
    result = check(MC::mcUSSR);
  }
  if ((Scenario == scDarkness || Scenario == scDeclineAndFall) && Setter == MC::mcJapan) {
    result = check(MC::mcChina);
  }
  if (Scenario == scDeclineAndFall && Setter == MC::mcGermany) {
    // The second country is checked only when the first passes. Germany in this scenario therefore
    // goes through the start line, then France, then the USSR, and sees at most one refusal for
    // each attempt.
    result = check(MC::mcFrance) && check(MC::mcUSSR);
  }
  return result;
}

// Japan setting up beside the Marshalls militarizes them: a step of the
// United States' entry, so the player is asked first.
bool JapanNextToMarshalls(Session& session) {
  const TMajorCountry* japan = session.countries->Major(TMajorCountries::mcJapan);
  const std::uint8_t marshalls =
      session.seaAreaIDs != nullptr ? session.seaAreaIDs->Of("The Marshalls") : 255;
  // 255 stands for a sea area that is not known, which is also the value used when the table of
  // sea areas is absent. The answer is then false, and CheckSetupDone asks no question about the
  // Marshalls.
  if (marshalls == 255) return false;
  TMap& map = *session.map;
  return UnitStacks(session).UnitStackTable->DoesAnyStack([&](TMapStack& stack) {
    // The hex must touch the sea area and the stack must hold a real Japanese-controlled unit.
    // Notional units are left out, so they do not raise the question.
    return map.GetAdjacentToSeaArea(stack.Column, stack.Row, marshalls) &&
           stack.HasUnit([&](const TUnit& u) {
             return u.ControllingMajorPower() == japan && !u.NotionalUnit();
           });
  });
}

bool InScenario(TScenarioType scenario, std::initializer_list<TScenarioType> list) {
  return std::find(list.begin(), list.end(), scenario) != list.end();
}

// A unit of the local major power that could still swap in a counter.
template <typename Test>
bool LocalUnitCan(Session& session, const Test& test) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  return UnitStacks(session).UnitStackTable->DoesAnyUnit(
      [&](TUnit& u) { return u.ControllingMajorPower() == local && test(u); });
}

}  // namespace

TEndOfTurnRollValues GetEndOfTurnRollValues(const Session& session) {
  const TKROVGame* game = session.Game();
  const int impulse = game != nullptr ? game->Impulse() : 0;
  // Up to impulse 4 all three values are 0. The count starts to matter from impulse 5, and from 14
  // on the values stop growing.
  if (impulse <= 4) return {};
  const int i = std::min(impulse, 14);
  const auto value = [](int v) { return static_cast<std::uint8_t>(v); };
  // At impulse 5 the subtraction would give -1, which wraps to 255 in a byte, hence the guard.
  // Impulse 10 gives 4, 5, 6 on four maps and 4, 4, 5 otherwise; impulse 14 and later give 8, 9,
  // 10 and 8, 8, 9.
  const std::uint8_t sixBack = value(i > 5 ? i - 6 : 0);
  if (session.setup.currentScenario.Maps == 4) return {sixBack, value(i - 5), value(i - 4)};
  return {sixBack, sixBack, value(i - 5)};
}

bool AllPhasingMPsPassed(const Session& session) {
  const TPhasingCount count = CountPhasingMPs(session, true);
  // With no power acting this compares 0 with 0 and is true, so a side without a legal, playing
  // power does not hold up the phase.
  return count.Acting == count.Passed;
}

bool OnlyOnePhasingMPActing(const Session& session) {
  const TPhasingCount count = CountPhasingMPs(session, false);
  // With three powers acting and two passed this is true. With none acting it compares 0 with 1
  // and is false, unlike the question above.
  return count.Acting == count.Passed + 1;
}

bool AnyUnitCanMove(Session& session, TAirSubPhase SP, bool AllUnits) {
  const TKROVGame* game = session.Game();
  // Without a game the phase reads as set-up. The repair branch below can therefore use the game
  // pointer without a test of its own, because its phase can only come from a real game.
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pSetup;
  if (phase == TPhase::pNavalRepair) {
    // The ships of the repair pool wait for the local power's choice.
    const TMajorCountry* local = game->LocalMajorPower();
    return local != nullptr && !RepairPoolUnitsOf(session, local->Value).empty();
  }
  const TUnitStacks& stacks = UnitStacks(session);
  // The hexes' stacks column by column, each from its first row.
  if (stacks.UnitStackTable &&
      stacks.UnitStackTable->WalkOwnStacks([&](const TMapStack& stack, std::int32_t, std::int32_t) {
        for (std::int32_t i = 0; i < stack.Count(); ++i) {
          const TUnit* unit = stack.GetItem(i);
          if (unit == nullptr || !unit->CanMoveInPhase(SP)) continue;
          // The unit has already passed CanMoveInPhase, so this only narrows the kind. One match
          // ends the search; a stack without a match answers false and the walk goes on to the
          // next.
          if (AllUnits || CountsAsSupportUnit(*unit)) return true;
        }
        return false;
      })) {
    return true;
  }
  if (phase == TPhase::pRailMovement && session.countries) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc));
      // Factories are not units in a stack, so the walk above cannot find them. Neither SP nor
      // AllUnits narrows this test.
      if (power != nullptr && power->LegalCountry() && power->CanRailMoveAnyFactory()) return true;
    }
  }
  return false;
}

namespace {

// The ship, alone and picked up where it stands, reaches its sea area from
// a port it may be set up in: the set-up naval values of the ship hold the
// side's general box of the sea area, as for a placement there.
bool ShipReachesItsSeaAreaFromAPort(const TSeaAreaTable& SeaAreas, TMovingStack& Scratch,
                                    TUnit& Ship) {
  // The working stack is shared, so it has to be empty again on each way out, including the early
  // return when there is no hex list. The destructor does that after the search has read the list,
  // which belongs to the stack.
  struct TEmpty {
    TMovingStack& Stack;
    ~TEmpty() { Stack.Clear(); }
  } empty{Scratch};
  Scratch.Clear();
  // The ship and its pick-up point go in before the values are set, so that the values describe
  // this ship from where it stands.
  Scratch.Add(&Ship);
  Scratch.PickUpPoint = GetUnitLocationFull(Ship);
  Scratch.SetStackValues(false, false);
  const TNavalHexRecordList* values = Scratch.NavalHexList();
  if (values == nullptr) return false;
  const TSmallPoint box = SeaAreas.SeaAreaHex(Ship.SeaArea(), 0, Ship.Side());
  TNavalHexRecord record;
  std::int32_t index = -1;
  // Only the fact that the box is in the list counts. The index and the record are there because
  // Search fills them, and they are dropped.
  return values->Search(box.x, box.y, index, record);
}

// Every ship of the setting-up power at sea, sea area by sea area, must have
// a port within range to return to base to; each one without is told.
bool ShipsAtSeaCanReturnToBase(Session& session, const TMajorCountry& Setter) {
  TUnitStacks& stacks = UnitStacks(session);
  // Without sea areas or the first working stack there is nothing to measure with, and the set-up
  // is not refused on this ground.
  if (!session.seaAreas || !stacks.WorkingMovingStacks[0]) return true;
  TMovingStack& scratch = *stacks.WorkingMovingStacks[0];
  bool result = true;
  for (std::int32_t id = 0; id < session.seaAreas->Count(); ++id) {
    const TUnitStack* atSea = stacks.SeaAreaStack(id);
    if (atSea == nullptr) continue;
    for (std::int32_t i = 0; i < atSea->Count(); ++i) {
      TUnit* ship = atSea->GetItem(i);
      // The range test stands last because it refills the working stack and computes its values.
      // The tests before it limit that work to the setting-up power's own ships at sea that are
      // not aboard a transport.
      if (ship == nullptr || !ship->IsNavalUnit() || !ship->AtSea || ship->AboardTransport() ||
          ship->ControllingMajorPower() != &Setter ||
          ShipReachesItsSeaAreaFromAPort(*session.seaAreas, scratch, *ship)) {
        continue;
      }
      session.Messages().Show(platform::MessageKind::Error, phase_control_ids::kShipWithoutPort,
                              ship->ViewName() + " in sea area " +
                                  session.seaAreas->GetItem(id)->Name() +
                                  " has no port within range with an opening to which it can "
                                  "return to base.");
      // The loop goes on after a failure, unlike the start-line and partisan checks, so the player
      // learns of each stranded ship in one attempt.
      result = false;
    }
  }
  return result;
}

}  // namespace

std::vector<TSmallPoint> UnguardedStartLineHexes(Session& session, TMajorCountries Setter) {
  const TMap& map = *session.map;
  const CountryState& countries = *session.countries;
  // A setter other than Germany is treated as the Soviet side: the other power is then Germany and
  // the guarding side the Allied one. Callers should pass only Germany or the USSR.
  const bool germanySets = Setter == TMajorCountries::mcGermany;
  const TMajorCountry* own = countries.Major(Setter);
  const TMajorCountry* other =
      countries.Major(germanySets ? TMajorCountries::mcUSSR : TMajorCountries::mcGermany);
  const TSides side = germanySets ? TSides::sdAxis : TSides::sdAllied;
  std::vector<const TGovernedArea*> lands{countries.Major(TMajorCountries::mcUSSR)};
  for (TNamedCountry nc : {TNamedCountry::ncEstonia, TNamedCountry::ncLatvia,
                           TNamedCountry::ncLithuania, TNamedCountry::ncEasternPoland,
                           TNamedCountry::ncPoland, TNamedCountry::ncUkraine,
                           TNamedCountry::ncBessarabia, TNamedCountry::ncRumania}) {
    // A country that is not found is left out, because a null entry would match a hex for which
    // the map gives no country.
    if (const TGovernedArea* area = countries.Named(nc)) lands.push_back(area);
  }
  const TUnitStackTable& grid = *UnitStacks(session).UnitStackTable;
  const auto startLineHex = [&](std::int32_t c, std::int32_t r) {
    // A hex belongs to the start line when it is land, controlled by the other power, lies in one
    // of the listed countries and touches a hex of the setter across an open hexside. Contact only
    // across a closed hexside does not make one.
    if (!LandHex(map, c, r) || map.GetHexControl(c, r) != other) return false;
    if (std::find(lands.begin(), lands.end(), map.GetHexCountry(c, r)) == lands.end()) {
      return false;
    }
    for (THexsideRange hs = 0; hs < 6; ++hs) {
      TSmallPoint next;
      if (TMap::AdjacentHexLegal(c, r, hs, next) && !ClosedHexside(map, c, r, hs) &&
          map.GetHexControl(next.x, next.y) == own) {
        return true;
      }
    }
    return false;
  };
  const auto guarded = [&](std::int32_t c, std::int32_t r) {
    for (THexsideRange hs = 0; hs < 6; ++hs) {
      TSmallPoint next;
      // Guarding asks for any land combat unit of the side in an adjacent land hex. The hexside
      // between them is not looked at here, while startLineHex does look at it.
      if (TMap::AdjacentHexLegal(c, r, hs, next) && LandHex(map, next.x, next.y) &&
          grid.GetItem(next.x, next.y)->HasLandCombatUnitSide(side)) {
        return true;
      }
    }
    return false;
  };
  std::vector<TSmallPoint> open;
  for (std::int32_t r = 0; r < TUnitStackTable::kRows; ++r) {
    for (std::int32_t c = 0; c < TUnitStackTable::kColumns; ++c) {
      if (startLineHex(c, r) && !guarded(c, r)) {
        open.push_back(TSmallPoint{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)});
      }
    }
  }
  return open;
}

TStartLineFronts USSRStartLineFronts(const Session& session, std::int32_t Column,
                                     std::int32_t Row) {
  const TMap& map = *session.map;
  const CountryState& countries = *session.countries;
  const TMajorCountry* germany = countries.Major(TMajorCountries::mcGermany);
  const TGovernedArea* poland = countries.Named(TNamedCountry::ncPoland);
  const TGovernedArea* rumania = countries.Named(TNamedCountry::ncRumania);
  // Any hex at home in Germany counts, which is wider than the East Prussia named in the refusal
  // text. A Polish hex counts only while Germany controls it.
  const auto nearGermans = [&](std::int32_t c, std::int32_t r) {
    return map.GetHexHomeCountry(c, r) == germany ||
           (poland != nullptr && map.GetHexCountry(c, r) == poland &&
            map.GetHexControl(c, r) == germany);
  };
  const auto nearRumania = [&](std::int32_t c, std::int32_t r) {
    return rumania != nullptr && map.GetHexCountry(c, r) == rumania;
  };
  return {WithinTwoHexes(Column, Row, nearGermans), WithinTwoHexes(Column, Row, nearRumania)};
}

bool CheckSetupDone(Session& session, bool& ContinueAnyway) {
  bool result = true;
  ContinueAnyway = false;
  // A prepared move is cancelled before anything is checked, and even when there is no game, so no
  // half-made move is pending while the stacks are counted.
  CancelStackMove(session);
  TKROVGame* game = session.Game();
  if (game == nullptr) return result;
  using enum TScenarioType;
  using MC = TMajorCountries;
  if (game->Phase() == TPhase::pDeclareWar) {
    result = MinorSetupCheck(session, *game);
  } else if (game->Phase() == TPhase::pSetup) {
    const TScenarioType scenario = session.setup.scenario;
    const TMajorCountry* setter = CurrSetupCountry(session, *game);
    // Vichy France serves as the value for nobody setting up. No branch below names it, so setter
    // is followed only where mc proves that it is not null.
    const MC mc = setter != nullptr ? setter->Value : MC::mcVichyFrance;
    bool scenarioChecks = true;
    if (InScenario(scenario, {scLebensraum, scMissedTheBus, scGlobalWar}) &&
        (mc == MC::mcJapan || mc == MC::mcUnitedStates) && setter->DefaultingOnTrade()) {
      // Defaulting on trade gives false whatever the player answers, and the answer travels in
      // ContinueAnyway alone. A caller must read both values; the remaining set-up checks are
      // skipped.
      scenarioChecks = false;
      result = false;
      ContinueAnyway = session.Messages().AskYesNo(
          phase_control_ids::kTradeDefault, DefaultingOnTradeString(*setter) + "  Continue anyway?");
    }
    if (scenarioChecks) {
      if (InScenario(scenario, {scBarbarossa, scLebensraum}) && mc == MC::mcUSSR) {
        result = USSRStartLineCheck(session);
      } else if (InScenario(scenario,
                            {scWakingGiant, scBruteForce, scDarkness, scDeclineAndFall}) &&
                 (mc == MC::mcGermany || mc == MC::mcUSSR || mc == MC::mcJapan)) {
        result = EasternFrontChecks(session, scenario, mc);
      }
    }
    if (result && scenarioChecks) {
      // At most one of these three questions is asked, since each belongs to a different power.
      // Here the answer goes straight into the result, and ContinueAnyway stays false.
      if (mc == MC::mcUSSR && OptionOn(TOptionalRule::Siberians) &&
          LocalUnitCan(session,
                       [](const TUnit& u) { return u.OnLand() && u.CanSwapSiberians(); })) {
        result = session.Messages().AskYesNo(
            phase_control_ids::kSiberiansLeft,
            "There are still Siberian units available, which you can use by right-clicking on a "
            "suitable Infantry unit and choosing \"Swap Siberians\".\r\nContinue anyway?");
      } else if (mc == MC::mcCommonwealth && OptionOn(TOptionalRule::Queens) &&
                 LocalUnitCan(session, [](const TUnit& u) { return u.CanSwapLiner(); })) {
        result = session.Messages().AskYesNo(
            phase_control_ids::kLinersLeft,
            "There are still liner units available, which you can use by right-clicking on a "
            "Naval Transport unit and choosing \"Swap Liner\".\r\nContinue anyway?");
      } else if (mc == MC::mcJapan &&
                 InScenario(scenario, {scMissedTheBus, scLebensraum, scGlobalWar}) &&
                 JapanNextToMarshalls(session)) {
        bool answered = false;
        bool yes = false;
        WaitForYesNoAnswer(session, answered, yes, phase_control_ids::kMarshalls,
                           "Do you really mean to militarize the Marshalls?");
        if (yes) {
          // The entry action is carried out only after a yes. A no refuses the set-up, so that
          // Japan can move its units away from the Marshalls first.
          USEntryAction(session, TUSEntryAction::eaMarshalls);
        } else {
          result = false;
          ContinueAnyway = false;
        }
      }
      if (result && setter != nullptr && !IsSetupPartisansSubPhase(session)) {
        result = ShipsAtSeaCanReturnToBase(session, *setter);
      }
    }
  }
  const TUnitStacks& stacks = UnitStacks(session);
  // The tray is looked at last and in either phase, but only when nothing else has refused. A
  // single unit left in it is enough to refuse.
  if (result && stacks.SetupTrayStack && stacks.SetupTrayStack->Count() > 0) {
    session.Messages().Show(platform::MessageKind::Error, phase_control_ids::kTrayNotEmpty,
                            "There are still units in the setup tray. You must place all units on "
                            "the map before ending the phase.");
    result = false;
  }
  // Done is set again whether the check passed or failed, following whether the local player is
  // deciding. Without a game the function has returned before this point.
  session.Shell().EnableDone(game->LocalDeciding);
  return result;
}

}  // namespace veltrana
