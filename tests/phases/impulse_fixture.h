#pragma once
// A "Global War" game of Anna (the Axis) and Ben (the Allies) on the stack
// world: every major power in play, Germany and Italy at war with the
// Commonwealth, the Axis phasing and holding the initiative. In solitaire
// Anna commands every power at this computer. A phase is entered as the
// control step enters it (its Initialize), and each computer's record log
// is kept to be read back.

#include <algorithm>
#include <string>
#include <vector>

#include "../countries/country_fixture.h"
#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/small_world.h"
#include "support/temp_folder.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"

namespace veltrana::testing {

using MC = TMajorCountries;

// Builds the game on a computer whose session is current; Local is the
// player sitting at it.
inline void BuildImpulseGame(Computer& c, std::uint8_t Mode, std::int32_t Local = 0) {
  Session& s = c.session;
  BuildTwoPlayerGame(c, Mode, Local);
  if (Mode == 0) {
    s.players->GetItem(0)->FCountrySet = kAllMajorCountries;
    s.players->GetItem(1)->FCountrySet = 0;
    s.countries->LinkPlayersToMPs(s.players.get());
  }
  s.setup.legalMajorCountries = kAllMajorCountries;
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = s.countries->Major(static_cast<MC>(mc));
    power->SetAllRelations(TRelations::crNeutral);
    power->SetRelations(power->ID, TRelations::crForcePool);
    power->Action_Choice = TMPAction::aCombined;
  }
  for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan, MC::mcVichyFrance}) {
    s.countries->Major(mc)->SetSide(TSides::sdAxis);
  }
  for (MC mc : {MC::mcChina, MC::mcCommonwealth, MC::mcFrance, MC::mcUnitedStates, MC::mcUSSR}) {
    s.countries->Major(mc)->SetSide(TSides::sdAllied);
  }
  const auto war = [&s](MC A, MC B) {
    TMajorCountry* a = s.countries->Major(A);
    TMajorCountry* b = s.countries->Major(B);
    a->SetRelations(b->ID, TRelations::crWar);
    b->SetRelations(a->ID, TRelations::crWar);
  };
  war(MC::mcGermany, MC::mcCommonwealth);
  war(MC::mcItaly, MC::mcCommonwealth);
  s.countries->Major(MC::mcGermany)->SetRelations(fixture::UnitedKingdom, TRelations::crWar);
  for (TSmallPoint hex : {kLand, kOtherLand}) {
    s.map->SetHexControlID(hex.x, hex.y, fixture::Germany);
    s.map->SetPort(hex.x, hex.y, TPortTypes::ptMinor);
  }
  TKROVGame& game = *s.Game();
  game.FPhasingSide = TSides::sdAxis;
  game.FNonPhasingSide = TSides::sdAllied;
  game.FInitiativeSide = TSides::sdAxis;
  game.FFirstSide = TSides::sdAxis;
  game.BypassImpulse(2);
  // The same deciding player on every computer.
  game.FDeciderP = s.players->GetItem(0);
}

// A German port on the coast of sea area SeaArea at (44, 57): the German
// ships at sea there have a base.
inline void GermanPortOnSeaArea(Session& s, std::uint8_t SeaArea) {
  constexpr TSmallPoint kPort{44, 57};
  s.map->SetTerrain(kPort.x, kPort.y, TTerrainTypes::teClear);
  s.map->SetHexCountryID(kPort.x, kPort.y, fixture::Germany);
  s.map->SetHexControlID(kPort.x, kPort.y, fixture::Germany);
  TSeaArea& area = *s.seaAreas->GetItem(SeaArea);
  area.LegalSeaArea = true;
  area.AdjacentPorts().SetMap(s.map.get());
  CoastalPort(s, kPort, SeaArea);
}

// The German carrier "Graf Zeppelin" at sea in Box, its plane "Ju 87C"
// aboard.
struct CarrierWithPlane {
  std::int32_t ship = -1;
  std::int32_t plane = -1;
};

inline CarrierWithPlane GermanCarrierWithItsPlaneAt(TSmallPoint Box) {
  auto* carrier = new TNavalUnit("Graf Zeppelin", fixture::Germany, TUnitType::utCarrier, 1940);
  carrier->SetMove(4);
  carrier->SetRange(8);
  carrier->MoveInto({TUnitPlacement::upOnMap, Box.x, Box.y, TTurn::tJanFeb}, false);
  auto* plane = new TAirUnit("Ju 87C", 1941, TUnitType::utCarrierAir, fixture::Germany);
  plane->MoveInto({TUnitPlacement::upOnMap, Box.x, Box.y, TTurn::tJanFeb}, false);
  carrier->SetTransType(TTransType::trtyIng1);
  carrier->SetTransLink(1, plane);
  plane->SetTransType(TTransType::trtyBy1);
  plane->SetTransLink(1, carrier);
  return {carrier->ID, plane->ID};
}

class ImpulseTest : public SessionTest {
 protected:
  void Build(std::uint8_t Mode = 0) {
    BuildImpulseGame(computer, Mode);
    KeepLog();
  }
  void KeepLog() {
    program().userFolder = folder.Str();
    FormRecordLogFileName(session());
    OpenRecordLog(session());
  }
  void TearDown() override { CloseRecordLog(session()); }

  TKROVGame& game() { return *session().Game(); }
  TMajorCountry* major(MC mc) { return session().countries->Major(mc); }
  TUnitStacks& stacks() { return UnitStacks(session()); }
  void Option(TOptionalRule Rule, bool On) {
    session().setup.optionalRules[static_cast<std::size_t>(Rule)] = On;
  }
  // Enters the phase: the phase before it stands, and the phase is set.
  void Enter(TPhase P) {
    game().BypassPhase(P == TPhase::pSetup ? P : static_cast<TPhase>(static_cast<int>(P) - 1));
    game().SetPhase(P);
  }
  // The kinds of the records logged so far.
  std::vector<std::string> kinds() {
    std::vector<std::string> result;
    for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
      result.push_back(line.substr(0, line.find(',')));
    }
    return result;
  }
  std::int32_t Count(const std::string& Kind) {
    const std::vector<std::string> all = kinds();
    return static_cast<std::int32_t>(std::count(all.begin(), all.end(), Kind));
  }
  static void Place(TUnit& U, TSmallPoint Hex) {
    U.MoveInto({TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb}, false);
  }
  TNavalUnit* Ship(TUnitType Type, TCountryID Country, TSmallPoint At) {
    auto* ship = new TNavalUnit("Ship", Country, Type, 1940);
    ship->SetMove(4);
    ship->SetRange(8);
    Place(*ship, At);
    return ship;
  }
  TLandUnit* Infantry(TCountryID Country, TSmallPoint At, std::uint8_t Move = 4) {
    auto* unit = new TLandUnit("Inf", false, Country, TUnitType::utInfantry, 1941);
    unit->SetMove(Move);
    Place(*unit, At);
    return unit;
  }
  TAirUnit* Plane(TUnitType Type, TCountryID Country, TSmallPoint At) {
    auto* plane = new TAirUnit("Plane", 1941, Type, Country);
    plane->SetRange(4);
    Place(*plane, At);
    return plane;
  }

  TempFolder folder;
};

}  // namespace veltrana::testing
