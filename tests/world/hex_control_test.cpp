// A change of a hex's controller: what it stores, the owners it gives the
// hex's sites, the forts and captures it makes, the border areas that
// return, and the United States entry actions it fires. Records are read
// back from the log; the fort and warlord records' effects are not part of
// this.

#include <gtest/gtest.h>

#include <algorithm>

#include "countries/major_country.h"
#include "countries/political_state.h"
#include "game/options.h"
#include "tables/undo_data.h"
#include "units/land_unit.h"
#include "world/hex_control_fixture.h"
#include "world/named_places.h"

namespace veltrana {
namespace hex_control_test {

using namespace testing::fixture;
using MC = TMajorCountries;
using enum THexsideTerrainTypes;

constexpr TSmallPoint kHex{30, 30};

class SetHexControlTest : public testing::HexControlTest {};

TEST_F(SetHexControlTest, TheSameControllerAgainChangesNothingAtAll) {
  Hex(kHex, Germany, Germany);
  map().SetHexsideTerrain(kHex.x, kHex.y, 0, hsFortL, true);
  map().SetHexControl(kHex.x, kHex.y, minor(Germany));
  EXPECT_TRUE(views().redrawnHexes.empty());
  EXPECT_TRUE(views().redrawnHexControls.empty());
  EXPECT_TRUE(views().controlMapColors.empty());
  EXPECT_TRUE(logged().empty());

  // A hex without a controller always changes, even to none.
  Hex({31, 30}, Germany, kNoCountryID);
  map().SetHexControl(31, 30, nullptr);
  ASSERT_EQ(views().controlMapColors.size(), 1u);
  EXPECT_EQ(views().controlMapColors[0].color, 0xFFFFFFu);
}

// Who may hold a hex of a country that is not in play.
TEST_F(SetHexControlTest, InBarbarossaAHexOfACountryNotInPlayTakesOnlySwedenTurkeyOrSpain) {
  UseScenario(TScenarioType::scBarbarossa);
  session().setup.legalCountries.reset(Poland);
  struct Case {
    TScenarioType scenario;
    TCountryID value;
    std::uint8_t stored;
  };
  const Case cases[] = {
      {TScenarioType::scBarbarossa, Germany, kNoCountryID},
      {TScenarioType::scBarbarossa, Spain, Spain},
      {TScenarioType::scGlobalWar, Spain, kNoCountryID},
      {TScenarioType::scDayOfInfamy, Germany, Germany},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.value));
    UseScenario(c.scenario);
    Hex(kHex, Poland, USSR);
    map().SetHexControl(kHex.x, kHex.y, minor(c.value));
    EXPECT_EQ(map().HexControlID(kHex.x, kHex.y), c.stored);
  }
}

TEST_F(SetHexControlTest, CommunistChinaGivesTheHexsFactoriesAndShippingToChina) {
  Hex(kHex, China, Japan);
  map().FFactoryList.Add(TSiteClass::FactoryHex, kHex.x, kHex.y, major(MC::mcJapan));
  map().FShippingList.Add(TSiteClass::ShippingHex, kHex.x, kHex.y, major(MC::mcJapan));
  map().SetHexControl(kHex.x, kHex.y, country(CommunistChina)->AsSubCountry());
  EXPECT_EQ(map().HexControlID(kHex.x, kHex.y), CommunistChina);
  EXPECT_EQ(map().FFactoryList.Search(kHex.x, kHex.y)->Owner(), major(MC::mcChina));
  EXPECT_EQ(map().FShippingList.Search(kHex.x, kHex.y)->Owner(), major(MC::mcChina));
}

// Forts fall to an enemy only: a change within a side redraws the control
// display alone, unless the hex has factories.
TEST_F(SetHexControlTest, OnlyAChangeOfSidesDestroysTheHexsForts) {
  major(MC::mcItaly)->SetSide(TSides::sdAxis);
  major(MC::mcGermany)->SetSide(TSides::sdAxis);
  major(MC::mcUSSR)->SetSide(TSides::sdAllied);
  Hex(kHex, Germany, Germany);
  map().SetHexsideTerrain(kHex.x, kHex.y, 1, hsFortL, true);
  map().SetHexsideTerrain(kHex.x, kHex.y, 3, hsTempFortR, true);

  map().SetHexControl(kHex.x, kHex.y, minor(Italy));
  EXPECT_TRUE(logged().empty());
  EXPECT_TRUE(views().redrawnHexes.empty());
  EXPECT_EQ(views().redrawnHexControls, (std::vector<testing::ScriptedViews::Hex>{{30, 30}}));

  views().Clear();
  map().SetHexControl(kHex.x, kHex.y, minor(USSR));
  // Record 46 for each of the hex's forts, the permanent one flagged.
  EXPECT_EQ(logged(), (std::vector<std::string>{"46,0,0,30,30,0,1,-1", "46,0,0,30,30,0,3,0"}));
  // Each removed fort redraws the hex, and so does the change of control.
  EXPECT_EQ(views().redrawnHexes,
            (std::vector<testing::ScriptedViews::Hex>{{30, 30}, {30, 30}, {30, 30}}));
  EXPECT_FALSE(map().GetHexsideTerrain(kHex.x, kHex.y, 1, hsFortL));
  EXPECT_FALSE(map().GetHexsideTerrain(kHex.x, kHex.y, 3, hsTempFortR));
  EXPECT_TRUE(views().redrawnHexControls.empty());
}

// With construction engineers a major port taken by an enemy is captured,
// and logged for a restore; not when France takes it back from the Vichy
// France that started under French control, during the liberation.
TEST_F(SetHexControlTest, APortLiberatedFromVichyFranceByFranceStaysUncaptured) {
  SetOption(TOptionalRule::ConstructionEngineers, true);
  TMajorCountry& france = *major(MC::mcFrance);
  TMajorCountry& vichy = *major(MC::mcVichyFrance);
  france.SetRelations(vichy.ID, TRelations::crWar);
  vichy.SetControlStart(&france);
  struct Case {
    TPhase phase;
    bool captured;
  };
  for (const Case c : {Case{TPhase::pLiberation, false}, Case{TPhase::pLandMovement, true}}) {
    SCOPED_TRACE(static_cast<int>(c.phase));
    session().Game()->BypassPhase(c.phase);
    changes().Clear();
    Hex(kHex, France, vichy.ID);
    map().SetCaptured(kHex.x, kHex.y, false);
    map().SetPort(kHex.x, kHex.y, TPortTypes::ptMajor);
    map().SetHexControl(kHex.x, kHex.y, &france);
    EXPECT_EQ(map().GetCaptured(kHex.x, kHex.y), c.captured);
    EXPECT_EQ(changes().Search(TChangedTerrainTypes::ctMajorPortCaptured, kHex, 0) >= 0,
              c.captured);
  }
}

// Bessarabia returns to Rumania once the USSR holds none of its land; a
// lake it still holds does not count.
TEST_F(SetHexControlTest, TheLastLandHexOfBessarabiaReturnsTheAreaToRumania) {
  TMajorCountry& ussr = *major(MC::mcUSSR);
  auto* rumania = AddCountry<TMinorCountry>("Rumania");
  auto* bessarabia = AddCountry<TGovernedArea>("Bessarabia", &ussr);
  const TSmallPoint first{40, 20}, last{41, 20}, lake{42, 20};
  for (const TSmallPoint hex : {first, last, lake}) Hex(hex, bessarabia->ID, ussr.ID);
  map().SetTerrain(lake.x, lake.y, TTerrainTypes::teLake);

  map().SetHexControl(first.x, first.y, minor(Germany));
  EXPECT_EQ(bessarabia->Parent(), &ussr);
  EXPECT_TRUE(messages().Shown().empty());

  map().SetHexControl(last.x, last.y, minor(Germany));
  EXPECT_EQ(bessarabia->Parent(), rumania);
  for (const TSmallPoint hex : {first, last, lake}) {
    EXPECT_EQ(map().HexControlID(hex.x, hex.y), rumania->ID);
  }
  EXPECT_TRUE(session().Game()->BessarabiaChanged);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text,
            "Bessarabia is again part of Rumania.  No moves can be undone.");
}

// An Axis capture of Gibraltar is a US entry action; a move whose path ran
// through Gibraltar cannot be taken back.
TEST_F(SetHexControlTest, AnAxisCaptureOfGibraltarFiresItsEntryActionAndFixesMovesThroughIt) {
  major(MC::mcGermany)->SetSide(TSides::sdAxis);
  map().NamedPlaces = std::make_unique<TNamedPlaces>();
  const auto at = std::find(TNamedPlaces::kNames.begin(), TNamedPlaces::kNames.end(), "Gibraltar");
  map().NamedPlaces->Hexes[static_cast<std::size_t>(at - TNamedPlaces::kNames.begin())] = kHex;
  // Gibraltar is a territory: its capture is not an invasion of the
  // United Kingdom.
  auto* gibraltar = AddCountry<TGovernedArea>("The Rock", country(UnitedKingdom));
  Hex(kHex, gibraltar->ID, UnitedKingdom);
  Hex({31, 31}, Spain, Spain);
  const auto unitWithPath = [&](std::vector<TSmallPoint> path) {
    auto* unit = new TLandUnit("Inf", false, Germany, TUnitType::utInfantry, 1941);
    unit->MoveInto({TUnitPlacement::upOnMap, 31, 31, TTurn::tJanFeb}, false);
    unit->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(unit->ID));
    unit->UndoData->UPath = std::make_unique<TSmallPointTable>();
    for (const TSmallPoint hex : path) unit->UndoData->UPath->Add(hex);
    return unit;
  };
  TLandUnit* through = unitWithPath({{29, 30}, kHex, {31, 31}});
  TLandUnit* elsewhere = unitWithPath({{32, 31}, {31, 31}});

  map().SetHexControl(kHex.x, kHex.y, minor(Germany));
  // This computer decides for no major power: the master computer writes
  // the entry action, not this one.
  EXPECT_FALSE(Politics(session()).Taken(TUSEntryAction::eaGibraltar));
  EXPECT_EQ(through->UndoData, nullptr);
  EXPECT_NE(elsewhere->UndoData, nullptr);
}

}  // namespace hex_control_test
}  // namespace veltrana
