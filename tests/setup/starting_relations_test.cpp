// The starting relations refuse what the country files cannot hold: a name
// the table lacks and a relation the country's class does not allow are
// each said in the error box and passed over, the country left as it was.
// The legal countries give a neutral minor country its convoy.

#include <gtest/gtest.h>

#include "countries/country_fixture.h"
#include "game/krov_game.h"
#include "setup/legal_countries.h"
#include "setup/political_setup.h"
#include "setup/starting_relations.h"
#include "standins/rule_not_built.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using enum TRelations;

class StartingRelationsTest : public CountryTest {
 protected:
  std::vector<std::string> Errors() {
    std::vector<std::string> texts;
    for (const ShownMessage& shown : messages().Shown()) {
      if (shown.kind == platform::MessageKind::Error) texts.push_back(shown.text);
    }
    return texts;
  }
};

TEST_F(StartingRelationsTest, ATerritoryCannotBeWarredOnAlignedOrPooled) {
  TPoliticalSetup setup(session());
  TMajorCountry& germany = *major(MC::mcGermany);
  const TRelationsArray before = germany.RelationsArray();
  const TMajorCountry* controller = country(fixture::Corsica)->ControllingMajorPower();
  for (TRelations relation : {crWar, crAligned, crForcePool}) {
    SetStartingRelation(setup, germany, "Corsica", relation);
  }
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"Illegal relation: Germany -> Corsica (War).",
                                      "Illegal relation: Germany -> Corsica (Aligned).",
                                      "Illegal relation: Germany -> Corsica (Force Pool)."}));
  EXPECT_EQ(germany.RelationsArray(), before);
  EXPECT_EQ(country(fixture::Corsica)->ControllingMajorPower(), controller);
  EXPECT_FALSE(setup.ChangedCountries.any());
}

TEST_F(StartingRelationsTest, ACountryTheTableLacksIsSaidAndPassedOver) {
  TPoliticalSetup setup(session());
  const TRelationsArray before = major(MC::mcGermany)->RelationsArray();
  SetStartingRelation(setup, *major(MC::mcGermany), "Ruritania", crAligned);
  SetStartingRelation(setup, *major(MC::mcGermany), "Ruritania", crNeutral, true);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Country not found: Ruritania.",
                                                "Country not found: Ruritania."}));
  EXPECT_EQ(major(MC::mcGermany)->RelationsArray(), before);
  EXPECT_EQ(setup.HexControlTransfer, TPoliticalSetup(session()).HexControlTransfer);
}

// A conquered territory's hexes pass to the conqueror; a conquered minor
// country keeps its own, and is completely conquered when no minor country
// is its (Eastern Poland is a territory).
TEST_F(StartingRelationsTest, AConquestAtTheStartSetsTheConquerorDirectly) {
  session().CreateGame();
  session().control.DirectChange = true;
  TPoliticalSetup setup(session());
  TMajorCountry& germany = *major(MC::mcGermany);
  SetStartingRelation(setup, germany, "Poland", crNeutral, true);
  SetStartingRelation(setup, germany, "Corsica", crNeutral, true);
  EXPECT_EQ(country(fixture::Poland)->Conqueror, &germany);
  EXPECT_EQ(country(fixture::Corsica)->Conqueror, &germany);
  EXPECT_EQ(setup.HexControlTransfer[fixture::Corsica], germany.ID);
  EXPECT_EQ(setup.HexControlTransfer[fixture::Poland], kNoCountryID);
  EXPECT_TRUE(minor(fixture::Poland)->CompletelyConquered);
  EXPECT_TRUE(Errors().empty());
}

// Spain, neutral and in play, with convoy points of its own, receives a
// convoy counter of that many points; a country Germany controls does not.
TEST_F(StartingRelationsTest, ANeutralMinorCountryInPlayGetsItsConvoy) {
  UseScenario(TScenarioType::scGlobalWar);
  session().setup.legalMajorCountries = kAllMajorCountries;
  session().gameUnits = std::make_unique<TUnitTable>();
  session().CreateGame();
  minor(fixture::Spain)->ConvoyPoints = 3;
  minor(fixture::Poland)->ConvoyPoints = 2;
  minor(fixture::Poland)->SetControllingMajorPower(major(MC::mcGermany));
  SetLegalCountries(session());
  std::vector<const TNavalUnit*> convoys;
  for (std::int32_t i = 0; i < session().gameUnits->Count(); ++i) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(session().gameUnits->GetItem(i));
    if (ship != nullptr && ship->UnitType() == TUnitType::utConvoy) convoys.push_back(ship);
  }
  ASSERT_EQ(convoys.size(), 1u);
  EXPECT_EQ(convoys[0]->Country(), fixture::Spain);
  EXPECT_EQ(convoys[0]->Convoy(), 3);
  EXPECT_TRUE(session().setup.legalCountries.test(fixture::Spain));
  EXPECT_EQ(session().setup.gameAreaCountries, session().setup.legalCountries);
}

}  // namespace
}  // namespace veltrana::testing
