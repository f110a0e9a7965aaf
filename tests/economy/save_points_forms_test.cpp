// The save build points dialog (38) and the save oil points dialog as models
// on the stack world: which hexes they offer, how saving fills a hex and
// moves on, the questions on closing; and the engineers' repairs at the end
// of the production phase.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/build_counters.h"
#include "economy/production_phase.h"
#include "economy/save_build_form.h"
#include "economy/save_oil_form.h"
#include "game/krov_game.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_units.h"
#include "support/record_lines.h"
#include "game/dialog_manager.h"
#include "units/special_unit.h"
#include "world/changed_terrain.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map_label.h"

namespace veltrana {
namespace save_points_forms_test {

using namespace testing;
using MC = TMajorCountries;

// Three more land hexes of Germany beside the two of the world.
constexpr TSmallPoint kThird{56, 21};
constexpr TSmallPoint kFourth{57, 21};

class SavePointsTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    EveryPowerInPlayAtPeace();
    SetOption(TOptionalRule::SavingResources, true);
    session().GRL().NetPlayActive = true;
    session().GRL().SendGRLOn = true;
    session().Game()->FLocalMajorPower = &germany();
    TMap& map = *session().map;
    for (TSmallPoint hex : {kThird, kFourth}) {
      map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
      map.SetHexCountryID(hex.x, hex.y, fixture::Germany);
    }
  }
  TMajorCountry& germany() { return *major(MC::mcGermany); }
  // A German city held by the controller given.
  void City(TSmallPoint Hex, const std::string& Name, TCountryID Controller = fixture::Germany) {
    TMap& map = *session().map;
    map.SetCity(Hex.x, Hex.y, TCityTypes::cyCity);
    map.SetCityPortLabel(Hex.x, Hex.y,
                         map.AddLabel(new TMapLabel(Name, Hex.x, Hex.y, 0, 0, 0, 0, 0, 0, 8, 0)));
    map.FCityList.Add(TSiteClass::City, Hex.x, Hex.y, &germany());
    map.SetHexControlID(Hex.x, Hex.y, Controller);
  }
  // The build points saved in the hex (its counters' points).
  int Saved(TSmallPoint Hex) {
    const TMapStack* stack = TMap::MapStack(Hex.x, Hex.y);
    return stack != nullptr ? stack->BuildPoints() : 0;
  }
  void ToSave(int Points) {
    session().buildCounters[static_cast<std::size_t>(MC::mcGermany)].SavedBPs = Points;
  }
  std::vector<std::string> Sent(const char* Kind) {
    std::vector<std::string> lines;
    for (const std::string& line : computer.transport().sent) {
      if (line.rfind(std::string(Kind) + ",", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(SavePointsTest, OnlyCitiesOfTheHomeCountryThatThePowerHoldsAreOffered) {
  City(kLand, "ESSEN");
  City(kOtherLand, "BERLIN");
  City(kThird, "DRESDEN", fixture::France);
  TSaveBuildForm form(session());
  ASSERT_EQ(form.PossibleHexes.size(), 2u);
  EXPECT_EQ(form.Cell(0, 0), "Location");
  EXPECT_EQ(form.Cell(1, 0), "Build Points");
  // The player's reading order: by name.
  EXPECT_EQ(form.PossibleHexes[0], kOtherLand);
  EXPECT_EQ(form.PossibleHexes[1], kLand);
  EXPECT_EQ(form.CurrentSelection, 1);
}

// Saving into the last free place of a hex moves on to the next hex with
// room, round from the last row to the first; when none has room the player
// is told so. Every point is a record: a new counter (25, 340), then 86.
TEST_F(SavePointsTest, AFullHexMovesTheChoiceOnRoundTheListAndThePointsAreCounted) {
  City(kLand, "ESSEN");
  City(kOtherLand, "BERLIN");
  ToSave(9);
  TSaveBuildForm form(session());
  form.FormShow();
  form.SelectRow(2);  // Essen
  computer.transport().sent.clear();
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(form.SaveEnabled) << "point " << i;
    form.SaveClick();
  }
  EXPECT_EQ(Saved(kLand), 4);
  EXPECT_EQ(form.CurrentSelection, 1) << "round to Berlin, the first row";
  EXPECT_EQ(form.BuildPointsAvailable, 5);
  EXPECT_EQ(form.Cell(1, 2), "4");
  EXPECT_EQ(Sent("25").size(), 1u) << "one counter made";
  EXPECT_EQ(Sent("86").size(), 4u) << "its first point placed, three raised";
  for (int i = 0; i < 4; ++i) form.SaveClick();
  EXPECT_EQ(Saved(kOtherLand), 4);
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text, TSaveBuildForm::kNoValidHex);
  EXPECT_EQ(form.BuildPointsAvailable, 1);

  // Collecting gives the point back and may enable saving again.
  form.SelectRow(1);
  EXPECT_FALSE(form.SaveEnabled);
  ASSERT_TRUE(form.CollectEnabled);
  form.CollectClick();
  EXPECT_EQ(Saved(kOtherLand), 3);
  EXPECT_EQ(form.BuildPointsAvailable, 2);
  EXPECT_TRUE(form.SaveEnabled);
  EXPECT_EQ(form.CanSaveInSelected, 1);
}

TEST_F(SavePointsTest, ClosingWithPointsLeftAsksWithPointOrPoints) {
  City(kLand, "ESSEN");
  SetPhase(TPhase::pProduction);
  for (const auto& [left, text] :
       std::vector<std::pair<int, std::string>>{
           {1, "You still have 1 unsaved build point.  Continue anyway?"},
           {3, "You still have 3 unsaved build points.  Continue anyway?"}}) {
    ToSave(left);
    TSaveBuildForm form(session());
    messages().ExpectYesNo("save_build.unsaved_points", false);
    form.OKClick();
    EXPECT_FALSE(form.Closed()) << "No keeps it open";
    ASSERT_FALSE(messages().questionTexts.empty());
    EXPECT_EQ(messages().questionTexts.back(), text);
    messages().ExpectYesNo("save_build.unsaved_points", true);
    form.OKClick();
    EXPECT_TRUE(form.Closed());
    EXPECT_EQ(form.ModResult, 1);
  }
}

// A power with no city or port of its home under its control gets no
// dialog: 2 at once; it is done with its build points all the same (536).
TEST_F(SavePointsTest, NoHexToOfferAnswersTwoUnshownAndStillReportsDone) {
  City(kLand, "ESSEN", fixture::France);
  ToSave(3);
  computer.transport().sent.clear();
  EXPECT_EQ(OpenSaveBuildDialog(session()), 2);
  EXPECT_TRUE(shell().gameDialogs.empty());
  EXPECT_EQ(Sent("536").size(), 1u);
  EXPECT_FALSE(session().view.saveBuildForm);
}

// The save oil dialog: a full hex is not offered, but the resource's own
// saved oil there does not count against it; a resource already saving in a
// hex opens on it, and confirming that hex answers 2 (nothing to change).
TEST_F(SavePointsTest, SaveOilOffersHexesWithRoomAndConfirmingTheSameHexChangesNothing) {
  City(kLand, "ESSEN");
  City(kOtherLand, "BERLIN");
  TGameResList& sites = session().map->FResourceList;
  // Berlin is full: four oil points saved there by other sites.
  for (int i = 0; i < 4; ++i) {
    TGameRes& other =
        *sites.GetItem(sites.AddResource(TSiteClass::OilResource, kThird.x, kThird.y, &germany(),
                                         i + 1, false))
             ->AsResource();
    other.FAction = TResourceAction::raSave;
    other.FDestination = kOtherLand;
  }
  TGameRes& oil = *sites.GetItem(sites.AddResource(TSiteClass::OilPointResource, kLand.x, kLand.y,
                                                   &germany(), 1, false))
                       ->AsResource();
  oil.FAction = TResourceAction::raSave;
  oil.FDestination = kLand;
  const std::shared_ptr<TSaveOilForm> form = TSaveOilForm::CreateWithOil(session(), oil, germany());
  ASSERT_FALSE(form->OilError);
  ASSERT_EQ(form->PossibleHexes.Count(), 1) << "Berlin is full";
  form->FormShow();
  EXPECT_EQ(form->Cell(1, 1), "0") << "its own point is not counted";
  EXPECT_TRUE(form->DestAssigned);
  EXPECT_EQ(form->CurrentSelection, 1);
  shell().dialogFakes[TSaveOilForm::kDialogNumber] = [&form] {
    form->OKClick();
    return 1;
  };
  EXPECT_EQ(ShowSaveOilDialog(session(), form), 2);
  EXPECT_EQ(form->OilLocation, kLand);
  EXPECT_FALSE(session().view.saveOilForm);
}

TEST_F(SavePointsTest, SaveOilWithNowhereToGoReportsTheErrorAndIsNotShown) {
  City(kLand, "ESSEN", fixture::France);
  TGameResList& sites = session().map->FResourceList;
  TGameRes& oil = *sites.GetItem(sites.AddResource(TSiteClass::OilResource, kOtherLand.x,
                                                   kOtherLand.y, &germany(), 1, false))
                       ->AsResource();
  const std::shared_ptr<TSaveOilForm> form = TSaveOilForm::CreateWithOil(session(), oil, germany());
  EXPECT_TRUE(form->OilError);
  EXPECT_EQ(ShowSaveOilDialog(session(), form), 2);
  EXPECT_TRUE(shell().gameDialogs.empty());
}

// Under construction engineers the end of the phase repairs a captured
// major port and a red factory in the repair pool whose hex holds an
// engineer of its side; without one they wait.
TEST_F(SavePointsTest, EngineersRepairAPortAndARedFactoryInTheirHex) {
  SetOption(TOptionalRule::ConstructionEngineers, true);
  City(kLand, "ESSEN");
  TMap& map = *session().map;
  if (!session().changedTerrain) session().changedTerrain = std::make_unique<TChangedTerrainTable>();
  for (TSmallPoint hex : {kLand, kOtherLand}) {
    map.SetPort(hex.x, hex.y, TPortTypes::ptMajor);
    map.SetCaptured(hex.x, hex.y, true);
    session().changedTerrain->Add(TChangedTerrainTypes::ctMajorPortCaptured, hex, 0, 0);
    map.FFactoryList.Add(TSiteClass::FactoryHex, hex.x, hex.y, &germany());
    map.FFactoryList.SetFactoryType(hex.x, hex.y, TFactoryTypes::ftR);
    map.FFactoryList.SetFactoryDamaged(hex.x, hex.y, 0, true);
  }
  auto* engineer = new TLandUnit("Pioneers", false, fixture::Germany, TUnitType::utEngineer, 1939);
  Place(*engineer, kLand);
  std::vector<TFactoryUnit*> factories;
  for (TSmallPoint hex : {kLand, kOtherLand}) {
    auto* factory = new TFactoryUnit(fixture::Germany, 0, 1939, true);
    factory->NewLocationHex = hex;
    factory->NeedsRepair = true;
    factory->MoveIntoPool(TUnitPlacement::upRepair, TTurn::tJanFeb);
    factories.push_back(factory);
  }

  RepairByEngineers(session());

  EXPECT_FALSE(map.GetCaptured(kLand.x, kLand.y));
  EXPECT_TRUE(map.GetCaptured(kOtherLand.x, kOtherLand.y)) << "no engineer there";
  EXPECT_EQ(session().changedTerrain->Search(TChangedTerrainTypes::ctMajorPortCaptured, kLand, 0), -1);
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().front().text,
            "The major port in '" + map.GetCityPortNameProper(kLand.x, kLand.y) + "' was repaired.");
  EXPECT_FALSE(map.FFactoryList.GetFactoryDamaged(kLand.x, kLand.y, 0));
  EXPECT_TRUE(map.FFactoryList.GetFactoryDamaged(kOtherLand.x, kOtherLand.y, 0));
  EXPECT_EQ(factories[0]->UnitPlace(), TUnitPlacement::upRemoved);
  EXPECT_TRUE(factories[1]->NeedsRepair);
  EXPECT_TRUE(Sent("87").empty()) << "every computer repairs alike: nothing is sent";
}

}  // namespace save_points_forms_test
}  // namespace veltrana
