// The standing orders' defaults of a game by e-mail, from the shipped
// scenarios: the aligning major powers, and the lists of the units to set
// up of the neutral countries.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "pbem/pbem_forms.h"
#include "pbem/standing_orders.h"
#include "setup/new_game_fixture.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using NC = TNamedCountry;

class StandingOrders : public ::testing::Test {
 protected:
  void Start(TScenarioType scenario, MC local, std::vector<TOptionalRule> rules = {}) {
    NewSoloGame(computer, shipped, scenario);
    for (TOptionalRule rule : rules) s().setup.optionalRules[static_cast<std::size_t>(rule)] = true;
    s().Game()->SetLocalMajorPower(s().countries->Major(local));
    FillStandingOrders(s(), false);
  }
  Session& s() { return computer.session; }
  TStandingOrders& orders() { return *s().standingOrders; }
  const TSO4UnitList* ListOf(TSides side, const TGovernedArea* country) {
    return country == nullptr ? nullptr : orders().List(side, country->ID);
  }
  bool Listed(TSides side, const TGovernedArea* country, const TUnit& U) {
    const TSO4UnitList* list = ListOf(side, country);
    for (std::int32_t i = 0; list != nullptr && i < list->Count(); ++i) {
      if (list->GetItem(i).UnitID == U.ID) return true;
    }
    return false;
  }
  ShippedProgramFolder shipped;
  Computer computer;
  SessionScope scope{computer.session};
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TUnit* UnitNamed(const TSubCountry& country, const std::string& name) {
  TUnit* unit = country.CUnits().FindNamedUnit(name);
  EXPECT_NE(unit, nullptr) << name;
  return unit;
}

// Each scenario's default aligning powers; a filled game has them in all
// 256 entries of its side.
TEST_F(StandingOrders, EachSideAlignsWithItsScenariosDefaultMajorPower) {
  const struct {
    TScenarioType scenario;
    MC axis;
    MC allied;
  } cases[] = {
      {TScenarioType::scBarbarossa, MC::mcGermany, MC::mcUSSR},
      {TScenarioType::scGuadalcanal, MC::mcJapan, MC::mcCommonwealth},
      {TScenarioType::scDayOfInfamy, MC::mcJapan, MC::mcCommonwealth},
      {TScenarioType::scGlobalWar, MC::mcGermany, MC::mcCommonwealth},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultAligningMajorPower(c.scenario, TSides::sdAxis), c.axis);
    EXPECT_EQ(DefaultAligningMajorPower(c.scenario, TSides::sdAllied), c.allied);
  }
  Start(TScenarioType::scBarbarossa, MC::mcGermany);
  for (const MC mc : orders().SO2AligningMajorPowers[1]) ASSERT_EQ(mc, MC::mcUSSR);
  for (const MC mc : orders().SO2AligningMajorPowers[0]) ASSERT_EQ(mc, MC::mcGermany);
  EXPECT_FALSE(orders().SO1InitiativeOrders[1].Reroll);
  EXPECT_TRUE(orders().SO1InitiativeOrders[1].GoFirst);
  EXPECT_FALSE(orders().SO3ClaimOrders[0].DenyBessarabia);
  EXPECT_FALSE(orders().SO3ClaimOrders[0].DenyFinland);
}

// Only a neutral minor country outside the Commonwealth and the Netherlands
// East Indies, and a neutral major power of the local power's side, have a
// list; both sides alike.
TEST_F(StandingOrders, OnlyNeutralCountriesOfTheRightKindHaveALists) {
  Start(TScenarioType::scGlobalWar, MC::mcItaly);
  CountryState& cs = *s().countries;
  TMinorCountry* poland = cs.NamedMinor(NC::ncPoland);
  poland->CompletelyConquered = true;
  TMinorCountry* norway = cs.NamedMinor(NC::ncNorway);
  cs.Major(MC::mcGermany)->SetRelations(norway->ID, TRelations::crWar);
  FillStandingOrders(s(), false);
  const struct {
    const TGovernedArea* country;
    bool listed;
    const char* why;
  } cases[] = {
      {cs.NamedMinor(NC::ncSweden), true, "a neutral minor country"},
      {norway, false, "at war"},
      {poland, false, "completely conquered"},
      {cs.Named(NC::ncCanada), false, "a Commonwealth member"},
      {cs.Named(NC::ncNetherlandsEastIndies), false, "the Netherlands East Indies"},
      {cs.Major(MC::mcUSSR), false, "a neutral major power of the other side"},
      {cs.Major(MC::mcUnitedStates), false, "a neutral major power of the other side"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.country, nullptr) << c.why;
    for (const TSides side : {TSides::sdAxis, TSides::sdAllied}) {
      EXPECT_EQ(ListOf(side, c.country) != nullptr, c.listed) << c.why;
    }
  }
  // A neutral major power of the local power's side: the local power
  // itself here.
  EXPECT_NE(ListOf(TSides::sdAxis, cs.Major(MC::mcItaly)), nullptr);
  EXPECT_TRUE(ListOf(TSides::sdAxis, cs.NamedMinor(NC::ncSweden))->DefaultSetup);
}

// A minor country's ships of the game year or the year before stay in port;
// its land and air units of the years before set up at its capital, the air
// units with their pilots when the defaults are set.
TEST_F(StandingOrders, AMinorCountrysUnitsAreListedByTheirYear) {
  Start(TScenarioType::scGlobalWar, MC::mcGermany);
  const TMinorCountry& sweden = *s().countries->NamedMinor(NC::ncSweden);
  TUnit* newShip = UnitNamed(sweden, "Gotland");
  TUnit* oldShip = UnitNamed(sweden, "Sverige");
  TUnit* corps = UnitNamed(sweden, "I Swedish Corps");
  TUnit* newCorps = UnitNamed(sweden, "II Swedish Corps");
  TUnit* fighter = UnitNamed(sweden, "J 8 Gladiator");
  ASSERT_TRUE(newShip && oldShip && corps && newCorps && fighter);
  newShip->SetYear(1938);
  oldShip->SetYear(1937);
  corps->SetYear(1938);
  fighter->SetYear(1938);
  dynamic_cast<TAirUnit&>(*fighter).SetPilot(false);
  SetDefaultStandingOrders(s());
  EXPECT_FALSE(Listed(TSides::sdAxis, &sweden, *newShip));
  EXPECT_TRUE(Listed(TSides::sdAxis, &sweden, *oldShip));
  EXPECT_TRUE(Listed(TSides::sdAxis, &sweden, *corps));
  EXPECT_FALSE(Listed(TSides::sdAxis, &sweden, *newCorps));
  EXPECT_TRUE(Listed(TSides::sdAllied, &sweden, *fighter));
  const TSO4UnitList& list = *ListOf(TSides::sdAxis, &sweden);
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TSO4Data item = list.GetItem(i);
    if (item.UnitID == corps->ID) {
      EXPECT_EQ(item.SetupHex, sweden.Capital());
    }
    if (item.UnitID == oldShip->ID) {
      EXPECT_NE(item.SetupHex, kNoHex);
    }
  }
  // The air unit listed has its pilot from a record.
  EXPECT_TRUE(dynamic_cast<TAirUnit&>(*fighter).Pilot());
}

// Territorials are listed only under their optional rule, and then only
// those not on the map, at their part's centre.
TEST_F(StandingOrders, TerritorialsAreListedOffTheMapUnderTheirRule) {
  for (const bool rule : {false, true}) {
    SCOPED_TRACE(rule);
    if (rule) {
      Start(TScenarioType::scGlobalWar, MC::mcGermany, {TOptionalRule::Territorials});
    } else {
      Start(TScenarioType::scGlobalWar, MC::mcGermany);
    }
    const TCountryTable& all = s().countries->AllCountries;
    int territorials = 0;
    for (int id = 0; id < all.Count(); ++id) {
      const TSO4UnitList* list = orders().List(TSides::sdAxis, id);
      for (std::int32_t i = 0; list != nullptr && i < list->Count(); ++i) {
        const TSO4Data item = list->GetItem(i);
        const TUnit* unit = s().gameUnits->GetItem(item.UnitID);
        ASSERT_NE(unit, nullptr);
        if (unit->UnitType() != TUnitType::utTerritorial) continue;
        ++territorials;
        EXPECT_FALSE(unit->OnMap);
        const TGovernedArea* part = all.GetItem(unit->Country());
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(item.SetupHex, part->CenterHex());
      }
    }
    EXPECT_EQ(territorials > 0, rule);
  }
}

// --- The review forms ---------------------------------------------------------------

using StandingOrderForms = StandingOrders;

// The Allies see their five powers and no claims to deny; the Axis its
// three and the claims; a choice changes the order of the row's country.
TEST_F(StandingOrderForms, TheFormOfOrdersOneToThreeShowsTheLocalSide) {
  Start(TScenarioType::scGlobalWar, MC::mcUSSR);
  TSOReviewControl01to03Form allied(s());
  allied.FormShow();
  EXPECT_TRUE(allied.AlliesVisible);
  EXPECT_FALSE(allied.AxisVisible);
  EXPECT_FALSE(allied.BessarabiaEnabled);
  EXPECT_FALSE(allied.FinlandEnabled);
  ASSERT_GT(allied.SelectedCountryCount, 1);
  // Rows in name order, each with the side's default power.
  for (std::size_t r = 1; r < allied.Rows.size(); ++r) {
    EXPECT_LT(Lower(allied.Rows[r - 1][0]), Lower(allied.Rows[r][0]));
  }
  EXPECT_EQ(allied.Rows[0][1], s().countries->Major(MC::mcCommonwealth)->GetName());
  EXPECT_EQ(allied.MajorPowerItem, 1);
  allied.MajorPowersAlliesClick(4);  // USSR
  const int country = allied.CountryIndex[0];
  EXPECT_EQ(orders().SO2AligningMajorPowers[1][static_cast<std::size_t>(country)], MC::mcUSSR);
  allied.BessArabiaCBoxClick(true);
  EXPECT_FALSE(orders().SO3ClaimOrders[1].DenyBessarabia);
  allied.FormShow();
  EXPECT_EQ(allied.Rows[0][1], s().countries->Major(MC::mcUSSR)->GetName());

  s().Game()->SetLocalMajorPower(s().countries->Major(MC::mcGermany));
  TSOReviewControl01to03Form axis(s());
  axis.FormShow();
  EXPECT_TRUE(axis.AxisVisible);
  EXPECT_FALSE(axis.AlliesVisible);
  EXPECT_TRUE(axis.BessarabiaEnabled);
  axis.MajorPowersAxisClick(2);
  EXPECT_EQ(orders().SO2AligningMajorPowers[0][static_cast<std::size_t>(axis.CountryIndex[0])], MC::mcJapan);
  axis.FinlandCBoxClick(true);
  EXPECT_TRUE(orders().SO3ClaimOrders[0].DenyFinland);
}

// A press on the selected row, the heading or below the last row changes
// nothing; another row becomes the selected one.
TEST_F(StandingOrderForms, OnlyAPressOnAnotherRowSelectsIt) {
  Start(TScenarioType::scGlobalWar, MC::mcGermany);
  TSOReviewControl01to03Form form(s());
  form.FormShow();
  ASSERT_GT(form.SelectedCountryCount, 2);
  form.MinorCountriesGridMouseDown(2);
  form.MajorPowersAxisClick(1);
  const auto before = orders().SO2AligningMajorPowers;
  for (const int row : {2, 0, form.SelectedCountryCount + 1}) {
    form.MinorCountriesGridMouseDown(row);
    EXPECT_EQ(form.SelectedCountryIndex, 2) << row;
    EXPECT_EQ(form.MajorPowerItem, 1) << row;
  }
  EXPECT_EQ(orders().SO2AligningMajorPowers, before);
  form.MinorCountriesGridMouseDown(3);
  EXPECT_EQ(form.SelectedCountryIndex, 3);
  EXPECT_EQ(form.MajorPowerItem, 0);
}

// Form 4 lists the major powers first, then the minor countries, each in
// name order, and shows the selected country's units.
TEST_F(StandingOrderForms, TheFormOfOrderFourListsMajorPowersFirst) {
  Start(TScenarioType::scGlobalWar, MC::mcItaly);
  TSOReviewControl04Form form(s());
  form.FormShow();
  ASSERT_GT(form.SelectedCountryCount, 2);
  bool minors = false;
  std::string last;
  for (std::size_t r = 0; r < form.Rows.size(); ++r) {
    const TGovernedArea* area = s().countries->AllCountries.GetItem(form.CountryIndex[r]);
    const bool major = area->IsExactly(TCountryClass::MajorCountry);
    if (!major && !minors) {
      minors = true;
      last.clear();
    }
    EXPECT_FALSE(major && minors) << form.Rows[r][0];
    EXPECT_LT(last, Lower(form.Rows[r][0]));
    last = Lower(form.Rows[r][0]);
    EXPECT_EQ(form.Rows[r][1], "Default");
  }
  EXPECT_TRUE(s().countries->AllCountries.GetItem(form.CountryIndex[0])->IsExactly(TCountryClass::MajorCountry));
  form.UnitSetupGridMouseDown(2);
  EXPECT_EQ(form.SelectedCountryIndex, 2);
  const TGovernedArea* second = s().countries->AllCountries.GetItem(form.CountryIndex[1]);
  EXPECT_EQ(form.Center, second->AsMinorCountry()->Capital());
  EXPECT_EQ(form.Units.size(),
            static_cast<std::size_t>(orders().List(TSides::sdAxis, second->ID)->Count()));
}

}  // namespace
}  // namespace veltrana::testing
