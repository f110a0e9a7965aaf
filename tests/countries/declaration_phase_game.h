#pragma once
// A game of the fixture countries on the stack world, standing in the
// declaration-of-war phase of a given date with every country legal: the
// start of the tests of what a declaration brings on two computers.

#include <memory>

#include "../countries/country_fixture.h"
#include "../units/stack_fixture.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_table.h"

namespace veltrana::testing {

inline void BuildDeclarationPhaseGame(Session& s, TScenarioType Scenario, TDate Date) {
  LoadSessionCountries(s, CountryFixtureFolder());
  s.setup.legalCountries.set();
  s.setup.legalMajorCountries = 0x1FF;
  s.setup.scenario = Scenario;
  s.gameUnits = std::make_unique<TUnitTable>();
  s.CreateGame().BypassPhase(TPhase::pDeclareWar);
  s.Game()->BypassDate(Date);
  s.control.NoGameActive = false;
  BuildStackWorld(s);
}

}  // namespace veltrana::testing
