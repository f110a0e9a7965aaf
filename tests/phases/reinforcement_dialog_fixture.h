#pragma once
// The stack world standing in Germany's reinforcement phase under the Pilots
// rule, Germany this computer's deciding power, with air units put in the
// reserve pool on demand.

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "units/air_unit.h"
#include "units/stack_fixture.h"

namespace veltrana::testing {

class ReinforcementDialogTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    EveryPowerInPlayAtPeace();
    session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
    TKROVGame& g = *session().Game();
    g.BypassPhase(TPhase::pReinforcement);
    g.FLocalMajorPower = major(TMajorCountries::mcGermany);
    g.LocalDeciding = true;
  }
  // An air unit without a pilot in the reserve pool.
  TAirUnit* InReserve(TCountryID country = fixture::Germany, TUnitType type = TUnitType::utFighter) {
    auto* plane = new TAirUnit("Plane", 1941, type, country);
    plane->SetPilot(false);
    plane->MoveInto(Pool(TUnitPlacement::upReserve), false);
    return plane;
  }
};

}  // namespace veltrana::testing
