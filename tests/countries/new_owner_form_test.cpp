// The new owners of a fallen major power's ships: the dialog gives every
// ship it lists to the first eligible power of the side at once, a flag
// gives the selected rows to its power, and the location text says where
// an off-map ship is.

#include <gtest/gtest.h>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "countries/new_owner_form.h"
#include "game/krov_game.h"
#include "units/naval_unit.h"

namespace veltrana::testing {
namespace new_owner_form_test {

using MC = TMajorCountries;

class NewOwnerForm : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    session().setup.legalMajorCountries = kAllMajorCountries;
    session().setup.legalCountries.set();
    // Italy has fallen; its player hands its ships to an Axis partner.
    major(MC::mcItaly)->CompletelyConquered = true;
    session().Game()->FLocalMajorPower = major(MC::mcItaly);
  }
  TNavalUnit* Waiting(MC decider, TSmallPoint hex = kSea) {
    TNavalUnit* ship = Ship(TUnitType::utCruiser, major(MC::mcItaly)->ID);
    Place(*ship, hex);
    ship->SetWorking8Bits(static_cast<std::uint8_t>(decider));
    session().control.NewOwnerUnits.push_back(ship->ID);
    return ship;
  }
};

TEST_F(NewOwnerForm, TheFirstEligiblePowerTakesEveryShipAndAFlagTheSelectedOnes) {
  TNavalUnit* a = Waiting(MC::mcItaly);
  TNavalUnit* other = Waiting(MC::mcFrance);
  TNavalUnit* b = Waiting(MC::mcItaly);
  TNavalUnit* c = Waiting(MC::mcItaly);
  TNewOwnerForm form(session());
  EXPECT_EQ(form.Caption, "Select Units to Transfer to Another Major Power (Italy).");
  ASSERT_EQ(form.Rows.size(), 3u);
  EXPECT_EQ(form.Rows[0].Unit, a);
  EXPECT_EQ(form.Rows[2].Unit, c);
  EXPECT_EQ(form.Rows[1].Place, "On Map");
  for (const TNavalUnit* ship : {a, b, c}) {
    EXPECT_EQ(ship->Country(), major(MC::mcGermany)->ID);
    // Still waiting until the decider's 374 clears the mark on every computer.
    EXPECT_EQ(ship->Working8Bits(), static_cast<std::uint8_t>(MC::mcItaly));
  }
  EXPECT_EQ(other->Country(), major(MC::mcItaly)->ID) << "another power's ship is not listed";
  // Only the Axis powers still fighting have a flag.
  EXPECT_TRUE(form.FlagVisible[static_cast<std::size_t>(MC::mcGermany)]);
  EXPECT_TRUE(form.FlagVisible[static_cast<std::size_t>(MC::mcJapan)]);
  EXPECT_FALSE(form.FlagVisible[static_cast<std::size_t>(MC::mcItaly)]);
  EXPECT_FALSE(form.FlagVisible[static_cast<std::size_t>(MC::mcCommonwealth)]);
  EXPECT_EQ(form.FlagHint[static_cast<std::size_t>(MC::mcFrance)],
            "Gives control of the selected unit to France.");
  form.SelectRow(0);
  form.SelectRow(2, true);
  form.BDCountryClick(static_cast<int>(MC::mcJapan));
  EXPECT_EQ(a->Country(), major(MC::mcJapan)->ID);
  EXPECT_EQ(b->Country(), major(MC::mcGermany)->ID);
  EXPECT_EQ(c->Country(), major(MC::mcJapan)->ID);
  form.OKButClick();
  EXPECT_TRUE(form.Closed());
}

TEST_F(NewOwnerForm, AnOffMapShipSaysWhereItIsAndTheMapGoesToItsCapital) {
  struct Case {
    const char* name;
    TUnitPlacement place;
    bool repair;
    const char* row;
    const char* where;
  };
  const Case cases[] = {
      {"in repair", TUnitPlacement::upRepair, true, "Repr Pool", "the Repair Pool"},
      {"in production", TUnitPlacement::upProduction, false, "Mar/Apr", "Production: Mar/Apr"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    session().control.NewOwnerUnits.clear();
    TNavalUnit* ship = Waiting(MC::mcItaly);
    ship->MoveInto(Pool(k.place, TTurn::tMarApr), false);
    ship->NeedsRepair = k.repair;
    TNewOwnerForm form(session());
    ASSERT_EQ(form.Rows.size(), 1u);
    EXPECT_EQ(form.Rows[0].Place, k.row);
    EXPECT_TRUE(form.LocationVisible);
    EXPECT_EQ(form.LocationText, ship->ViewName() + " is currently in " + k.where + ".");
    // Made, the dialog gave the ship to Germany: the map shows its capital.
    const TSmallPoint capital = major(MC::mcGermany)->HomeCountry()->Capital();
    EXPECT_EQ(form.MapCenter.x, capital.x);
    EXPECT_EQ(form.MapCenter.y, capital.y);
  }
}

TEST_F(NewOwnerForm, WithNoShipTheDialogIsEmptyAndCloses) {
  Waiting(MC::mcGermany);
  TNewOwnerForm form(session());
  EXPECT_TRUE(form.Rows.empty());
  EXPECT_TRUE(form.OKEnabled);
  form.OKButClick();
  EXPECT_TRUE(form.Closed());
}

}  // namespace new_owner_form_test
}  // namespace veltrana::testing
