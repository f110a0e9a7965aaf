#pragma once
// A session with the small country fixture, a game and an empty unit table.

#include <memory>

#include "../countries/country_fixture.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "units/unit_table.h"

namespace veltrana::testing {

class UnitTest : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    session().gameUnits = std::make_unique<TUnitTable>();
    session().CreateGame();
    SetYear(1941);
  }

  void SetYear(std::uint16_t year) { session().Game()->BypassDate(TDate(TTurn::tJanFeb, year)); }
  void SetPhase(TPhase phase) { session().Game()->BypassPhase(phase); }
  TUnitTable& units() { return *session().gameUnits; }
};

}  // namespace veltrana::testing
