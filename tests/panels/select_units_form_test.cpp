// The "Select Units" window of a pick-up on the map: the type boxes that
// uncheck the others, the movement and range boxes, the sea sections of an
// all-sea hex, the country list, and what OK and Cancel pick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phases/impulse_fixture.h"
#include "panels/select_units_form.h"
#include "world/map.h"

namespace select_units_form_test {

using namespace veltrana;
using namespace veltrana::testing;
using enum TUnitType;
using K = TSelectUnitsForm::TKind;

class SelectUnits : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    session().map->SetTerrain(kSea.x, kSea.y, TTerrainTypes::teSea);
  }
  template <class U>
  U* Selectable(U* unit) {
    unit->SetSelectable(true);
    return unit;
  }
  static std::vector<bool> Checked(const TSelectUnitsForm& F) {
    std::vector<bool> checked;
    for (const auto& box : F.Kinds) checked.push_back(box.Checked);
    return checked;
  }
  static constexpr TSmallPoint kSea{40, 60};
};

// Outside the set-up a surface kind unchecks submarines, air, land and
// special; each of those unchecks every other kind. In the set-up nothing
// is unchecked.
TEST_F(SelectUnits, CheckingAKindUnchecksTheOthersOutsideTheSetUp) {
  std::vector<TUnit*> offered = {Selectable(Ship(utBattleship, fixture::Germany, kLand)),
                                 Selectable(Ship(utSubmarine, fixture::Germany, kLand)),
                                 Selectable(Infantry(fixture::Germany, kLand))};
  struct Case {
    const char* what;
    bool inSetup;
    K kind;
    std::vector<K> unchecked;
  };
  const Case cases[] = {
      {"submarines", false, K::kSubmarines,
       {K::kCarriers, K::kBattleships, K::kHeavyCruisers, K::kLightCruisers,
        K::kAuxiliaryCruisers, K::kTransports, K::kConvoys, K::kFrogmen, K::kAir, K::kLand,
        K::kSpecial}},
      {"battleships", false, K::kBattleships, {K::kSubmarines, K::kAir, K::kLand, K::kSpecial}},
      {"land", false, K::kLand,
       {K::kCarriers, K::kBattleships, K::kHeavyCruisers, K::kLightCruisers,
        K::kAuxiliaryCruisers, K::kTransports, K::kConvoys, K::kSubmarines, K::kFrogmen, K::kAir,
        K::kSpecial}},
      {"submarines in the set-up", true, K::kSubmarines, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSelectUnitsForm form(session(), offered);
    form.InSetup = c.inSetup;
    for (auto& box : form.Kinds) box.Checked = true;
    form.KindClick(c.kind, true);
    std::vector<bool> expected(TSelectUnitsForm::kKindCount, true);
    for (K k : c.unchecked) expected[k] = false;
    EXPECT_EQ(Checked(form), expected);
  }
}

// The boxes of movement 2 to 6+ and range 1 to 6+ hide the naval units
// whose box is unchecked; movement 1 and range 0 are not tested.
TEST_F(SelectUnits, TheMovementAndRangeBoxesHideNavalUnits) {
  TNavalUnit* slow = Selectable(Ship(utCruiser, fixture::Germany, kLand));
  slow->SetMove(1);
  TNavalUnit* fast = Selectable(Ship(utCruiser, fixture::Germany, kLand));
  fast->SetMove(7);
  fast->SetRange(3);
  TLandUnit* army = Selectable(Infantry(fixture::Germany, kLand));
  TSelectUnitsForm form(session(), {slow, fast, army});
  form.FormShow();
  ASSERT_EQ(form.Displayed, (std::vector<TUnit*>{slow, fast, army}));
  for (std::size_t b = 0; b < form.Movement.size(); ++b) form.MovementClick(b, false);
  EXPECT_EQ(form.Displayed, (std::vector<TUnit*>{slow, army}));
  for (std::size_t b = 0; b < form.Movement.size(); ++b) form.MovementClick(b, true);
  form.RangeClick(2, false);
  EXPECT_EQ(form.Displayed, (std::vector<TUnit*>{slow, army}));
  // "6+" is enabled by the fast cruiser's 7; "2" by nothing.
  EXPECT_TRUE(form.Movement[4].Enabled);
  EXPECT_FALSE(form.Movement[0].Enabled);
}

// A land hex hides the sections; in an all-sea hex whose units lie in
// section 2 only, 3 and 4 are disabled and 2 is checked. A single country
// disables the country list.
TEST_F(SelectUnits, AnAllSeaHexOffersItsSections) {
  TNavalUnit* first = Selectable(Ship(utCruiser, fixture::Germany, kSea));
  TNavalUnit* second = Selectable(Ship(utSubmarine, fixture::Germany, kSea));
  first->SetSection(2);
  second->SetSection(2);
  TSelectUnitsForm atSea(session(), {first, second});
  atSea.FormShow();
  EXPECT_TRUE(atSea.SectionsVisible);
  EXPECT_EQ(atSea.SectionEnabled, (std::array<bool, 5>{false, false, true, false, false}));
  EXPECT_EQ(atSea.SectionChecked, 2);
  EXPECT_EQ(atSea.Countries.size(), 1u);
  EXPECT_FALSE(atSea.CountriesEnabled);

  TSelectUnitsForm onLand(session(), {Selectable(Infantry(fixture::Germany, kLand)),
                                      Selectable(Infantry(fixture::Italy, kLand))});
  onLand.FormShow();
  EXPECT_FALSE(onLand.SectionsVisible);
  EXPECT_EQ(onLand.Countries.size(), 2u);
  EXPECT_TRUE(onLand.CountriesEnabled);
  // Unchecking a country hides its units.
  onLand.CountryClick(0, false);
  EXPECT_EQ(onLand.Displayed.size(), 1u);
}

// Every selectable unit shown starts selected, a unit that is not
// selectable never is; OK picks the selected rows from the last to the
// first; with none selected OK does nothing; Cancel picks nothing.
TEST_F(SelectUnits, OKPicksTheSelectedRowsLastFirst) {
  TLandUnit* a = Selectable(Infantry(fixture::Germany, kLand));
  TLandUnit* b = Infantry(fixture::Germany, kLand);
  TLandUnit* c = Selectable(Infantry(fixture::Germany, kLand));
  b->SetSelectable(false);
  TSelectUnitsForm form(session(), {a, b, c});
  form.FormShow();
  ASSERT_EQ(form.Displayed, (std::vector<TUnit*>{a, b, c}));
  EXPECT_EQ(form.RowSelected, (std::vector<bool>{true, false, true}));
  form.RowClick(1, true);
  EXPECT_FALSE(form.RowSelected[1]) << "not selectable";

  form.SelectNoneClick();
  EXPECT_FALSE(form.OKEnabled());
  form.OKClick();
  EXPECT_FALSE(form.Closed);

  form.SelectAllClick();
  form.OKClick();
  EXPECT_TRUE(form.UnitsSelected);
  EXPECT_EQ(form.Picked, (std::vector<TUnit*>{c, a}));

  TSelectUnitsForm cancelled(session(), {a, c});
  cancelled.FormShow();
  cancelled.CancelClick();
  EXPECT_TRUE(cancelled.Picked.empty());
  EXPECT_FALSE(cancelled.UnitsSelected);
}

// The pick-up goes through the window: its answer is what is picked, and
// a cancelled window picks nothing.
TEST_F(SelectUnits, ThePickUpAsksTheWindow) {
  TLandUnit* a = Selectable(Infantry(fixture::Germany, kLand));
  TLandUnit* c = Selectable(Infantry(fixture::Germany, kLand));
  computer.scripted.messages().ExpectChoices("MapMouse.SelectUnits", std::vector<int>{1});
  EXPECT_EQ(ChooseUnitsToPickUp(session(), {a, c}), (std::vector<TUnit*>{c}));
  computer.scripted.messages().selectUnitsScript = [](TSelectUnitsForm& F) { F.CancelClick(); };
  EXPECT_TRUE(ChooseUnitsToPickUp(session(), {a, c}).empty());
}

}  // namespace select_units_form_test
