// The unit lists' filter: which units its settings keep, the words that
// describe it, and the "Set Unit Filter" dialog that edits it (its lists'
// buttons, Clear All, OK and Cancel).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "countries/country_fixture.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/player.h"
#include "support/game_fixture.h"
#include "panels/unit_filter_form.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_filter_data.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace unit_filter_test {

using enum TUnitType;

// Five units that differ in what the filter looks at: kind, year, reserve state and controlling
// power. The corps and the city reserve share type and year, so only the reserve mark separates
// them. The fixture deletes none of these pointers itself.
class UnitFilter : public GameTest {
 protected:
  void SetUp() override {
    Build(2);
    session().gameUnits = std::make_unique<TUnitTable>();
    corps = new TLandUnit("Corps", false, fixture::Germany, utInfantry, 1940);
    cityReserve = new TLandUnit("Militia", false, fixture::Germany, utInfantry, 1940);
    cityReserve->SetReserve(TLandReserve::lrCity);
    ship = new TNavalUnit("Ship", fixture::Germany, utCruiser, 1946);
    fighter = new TAirUnit("Plane", 1940, utFighter, fixture::Germany);
    neutral = new TLandUnit("Neutral", false, fixture::Spain, utInfantry, 1936);
  }
  // Runs the filter over the units one by one and returns the names of those kept, in the order
  // given, so expected lists must follow the order of All().
  static std::vector<std::string> Kept(const TUnitFilterData& F, const std::vector<TUnit*>& Units) {
    std::vector<std::string> kept;
    for (const TUnit* u : Units) {
      if (UnitMatchesFilterData(*u, F)) kept.push_back(u->Name());
    }
    return kept;
  }
  std::vector<TUnit*> All() const { return {corps, cityReserve, ship, fighter, neutral}; }

  TLandUnit* corps = nullptr;
  TLandUnit* cityReserve = nullptr;
  TNavalUnit* ship = nullptr;
  TAirUnit* fighter = nullptr;
  TLandUnit* neutral = nullptr;
};

// A year's class is the year less 1932: 1936 gives 4, 1940 gives 8 and 1946 gives 14. A city
// reserve is in class 1 instead, and a land unit has no cost class, shown as -1.
TEST_F(UnitFilter, YearAndCostClasses) {
  EXPECT_EQ(UnitYearClass(*cityReserve), 1);  // not 8, its year's
  EXPECT_EQ(UnitYearClass(*corps), 8);
  EXPECT_EQ(UnitYearClass(*ship), 14);
  EXPECT_EQ(UnitYearClass(*neutral), 4);
  EXPECT_EQ(UnitCostClass(*corps), -1);
  // Without Pilots an air unit of cost 2 is in class 0.
  ASSERT_EQ(fighter->Cost(), 2);
  EXPECT_EQ(UnitCostClass(*fighter), 0);
  // With the rule on, the class is the cost itself, so the same plane moves from class 0 to class
  // 2. A cost filter therefore means different things with and without the rule.
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
  EXPECT_EQ(UnitCostClass(*fighter), fighter->Cost());
}

TEST_F(UnitFilter, EachPartKeepsItsUnits) {
  // The cases on controlling power rest on these two facts: Spain's unit has no major power behind
  // it, Germany's has one.
  ASSERT_EQ(neutral->ControllingMajorPower(), nullptr);
  ASSERT_NE(corps->ControllingMajorPower(), nullptr);
  // Asked of the function rather than written as a number, so the cost case holds whichever way
  // the rule counts.
  const int fighterCost = UnitCostClass(*fighter);
  struct Case {
    const char* what;
    std::function<void(TUnitFilterData&)> set;
    std::vector<std::string> kept;
  };
  // A part with nothing set restricts nothing, which is why the cleared filter keeps all five. No
  // unit has been put on the map, so the checked box keeps none and the unchecked one keeps all.
  const std::vector<Case> cases = {
      {"cleared", [](TUnitFilterData&) {}, {"Corps", "Militia", "Ship", "Plane", "Neutral"}},
      {"type", [](TUnitFilterData& f) { f.TypeFilter.set(Ord(utCruiser)).set(Ord(utFighter)); }, {"Ship", "Plane"}},
      {"year: city reserve", [](TUnitFilterData& f) { f.YearFilter.set(1); }, {"Militia"}},
      {"year: 1940", [](TUnitFilterData& f) { f.YearFilter.set(8); }, {"Corps", "Plane"}},
      {"no controlling power", [](TUnitFilterData& f) { f.ControlFilter.set(kNoControllerClass); }, {"Neutral"}},
      {"Germany", [](TUnitFilterData& f) { f.ControlFilter.set(static_cast<std::size_t>(TMajorCountries::mcGermany)); },
       {"Corps", "Militia", "Ship", "Plane"}},
      {"size: land units only", [this](TUnitFilterData& f) { f.SizeFilter.set(static_cast<std::size_t>(corps->Size())); },
       {"Corps", "Militia", "Neutral"}},
      {"cost: air units only", [fighterCost](TUnitFilterData& f) { f.CostFilter.set(static_cast<std::size_t>(fighterCost)); },
       {"Plane"}},
      {"on map unchecked", [](TUnitFilterData& f) { f.SetFlag(TUnitFilterFlag::OnMap, TCheckBoxState::cbUnchecked); },
       {"Corps", "Militia", "Ship", "Plane", "Neutral"}},
      {"on map checked", [](TUnitFilterData& f) { f.SetFlag(TUnitFilterFlag::OnMap, TCheckBoxState::cbChecked); }, {}},
      {"parts together", [](TUnitFilterData& f) {
         // Parts must all agree. Infantry alone would keep Corps, Militia and Neutral, and class 8
         // alone Corps and Plane; only Corps passes both.
         f.TypeFilter.set(Ord(utInfantry));
         f.YearFilter.set(8);
       }, {"Corps"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh filter for each case, so no setting carries over into the next.
    TUnitFilterData f;
    c.set(f);
    EXPECT_EQ(Kept(f, All()), c.kept);
  }
}

// Notes belong to a player and are filed under the unit's ID. The second player's note on the
// corps must not count, so only the ship is kept.
TEST_F(UnitFilter, HasNoteKeepsTheUnitsTheLocalPlayerWroteOn) {
  player(0)->SetUnitNote(static_cast<std::uint16_t>(ship->ID), "Bismarck's escort");
  player(1)->SetUnitNote(static_cast<std::uint16_t>(corps->ID), "Ben's, not Anna's");
  TUnitFilterData f;
  f.SetFlag(TUnitFilterFlag::Note, TCheckBoxState::cbChecked);
  EXPECT_EQ(Kept(f, All()), std::vector<std::string>{"Ship"});
}

TEST_F(UnitFilter, TheDescriptionNamesTheActiveParts) {
  TUnitFilterData f;
  EXPECT_EQ(UnitFilterDescription(f), "(None)");
  // Control is set before type, yet the description puts type first: the order of the words is
  // fixed, not that of setting.
  f.ControlFilter.set(2);
  f.TypeFilter.set(0);
  EXPECT_EQ(UnitFilterDescription(f), "Type/Control");
  // An unchecked box is a condition too, not the cleared state, so it adds "Other" to the
  // description.
  f.SetFlag(TUnitFilterFlag::Sentry, TCheckBoxState::cbUnchecked);
  f.CostFilter.set(0);
  EXPECT_EQ(UnitFilterDescription(f), "Type/Cost/Control/Other");
}

TEST_F(UnitFilter, TheDialogsListsAndButtons) {
  TUnitFilterDialog d(session());
  // Without Pilots the costs read 2 to 7; the hidden and optional boxes.
  std::vector<std::string> costs;
  for (const auto& item : d.Lists[TUnitFilterDialog::tCost]) costs.push_back(item.Name);
  // Six rows from cost 2 upwards: the first row agrees with class 0, where a plane of cost 2 falls
  // without the rule.
  EXPECT_EQ(costs, (std::vector<std::string>{"2", "3", "4", "5", "6", "7"}));
  EXPECT_FALSE(d.CheckVisible[static_cast<std::size_t>(TUnitFilterFlag::Moving)]);
  EXPECT_FALSE(d.CheckVisible[static_cast<std::size_t>(TUnitFilterFlag::Scrapped)]);
  EXPECT_EQ(d.Lists[TUnitFilterDialog::tCountry].back().Name, "Neutral Minor Countries");

  // Checking the last unchecked size by hand turns its button to Clear;
  // pressing it unchecks the list and turns it back.
  const int size = TUnitFilterDialog::tSize;
  EXPECT_EQ(d.ButtonCaptions[size], "Select All Sizes");
  // Stops one short of the end, so the caption must still offer to select all; the last row is
  // checked separately to show the moment it changes.
  for (std::size_t i = 0; i + 1 < d.Lists[size].size(); ++i) d.CheckItem(size, i, true);
  EXPECT_EQ(d.ButtonCaptions[size], "Select All Sizes");
  d.CheckItem(size, d.Lists[size].size() - 1, true);
  EXPECT_EQ(d.ButtonCaptions[size], "Clear All Sizes");
  d.BAllClick(size);
  EXPECT_EQ(d.ButtonCaptions[size], "Select All Sizes");
  for (const auto& item : d.Lists[size]) EXPECT_FALSE(item.Checked);

  // The type lists write unit types; OK keeps the settings, Cancel does not.
  d.CheckItem(TUnitFilterDialog::tLand, 0, true);
  d.SetCheck(TUnitFilterFlag::Sentry, TCheckBoxState::cbChecked);
  const TUnitFilterData chosen = d.Settings();
  // The bit set is the row's Value, which is the unit type, not the row's place in the list.
  // Settings() reads the dialog as it stands, before any OK.
  EXPECT_TRUE(chosen.TypeFilter.test(static_cast<std::size_t>(d.Lists[TUnitFilterDialog::tLand][0].Value)));
  EXPECT_EQ(chosen.Flag(TUnitFilterFlag::Sentry), TCheckBoxState::cbChecked);
}

TEST_F(UnitFilter, ExecuteWritesOnOKOnlyAndClearAllClearsAtOnce) {
  // Counts the openings, so that one fake can play two visits: OK the first time, Clear All and
  // Cancel the second. The fake holds it by reference and is removed before the test ends.
  int answers = 0;
  computer.shell().dialogFakes[TUnitFilterDialog::kDialogNumber] = [&] {
    TUnitFilterDialog& d = *session().view.unitFilterDialog;
    // Row 1 of the years sets class 1, the city reserves, which is why only Militia is kept after
    // OK.
    d.CheckItem(TUnitFilterDialog::tYear, 1, true);
    if (answers++ == 0) {
      d.OKClick();
    } else {
      // Clear All empties the shared filter at once, so Cancel cannot bring the first visit's year
      // back. The size checked afterwards is dropped by Cancel, which leaves the filter empty.
      d.ClearAllClick();
      d.CheckItem(TUnitFilterDialog::tSize, 0, true);
      d.CancelClick();
    }
    return d.ModResult;
  };
  EXPECT_TRUE(ExecuteUnitFilterDialog(session()));
  EXPECT_EQ(UnitFilterDescription(SharedUnitFilter(session())), "Year");
  EXPECT_EQ(Kept(SharedUnitFilter(session()), All()), std::vector<std::string>{"Militia"});
  // Cancel after Clear All leaves the filter cleared.
  EXPECT_FALSE(ExecuteUnitFilterDialog(session()));
  EXPECT_TRUE(UnitFilterEmpty(session()));
  SharedUnitFilter(session()).YearFilter.set(3);
  ClearUnitFilter(session());
  EXPECT_TRUE(UnitFilterEmpty(session()));
  // A dialog closed without an answer changes nothing.
  computer.shell().dialogFakes.clear();
  // Something must be set beforehand, or an unchanged filter would look the same as a cleared one.
  SharedUnitFilter(session()).YearFilter.set(3);
  EXPECT_FALSE(ExecuteUnitFilterDialog(session()));
  EXPECT_EQ(UnitFilterDescription(SharedUnitFilter(session())), "Year");
}

}  // namespace unit_filter_test
}  // namespace veltrana::testing
