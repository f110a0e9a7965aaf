// The production dialog's model: the gearing limits, the costs of building
// ahead, the supply units' oil, retraining pilots, the undo list and the
// closing that records next turn's gearing and the points left.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "../units/relations_fixture.h"
#include "combat/naval_replacements_form.h"
#include "economy/planning_form.h"
#include "economy/pools_form.h"
#include "economy/production_form.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "recordlog/grl_state.h"
#include "standins/rule_not_built.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "world/factory_list.h"
#include "units/unit_stacks.h"
#include "world/game_res.h"

namespace veltrana::testing {
namespace {

using enum TForcePool;
using MC = TMajorCountries;

// Fixture that puts Germany, as the local power, into the production phase. The tests stock the
// pools through the helpers first and call Open afterwards, so the form is shown over units that
// already stand in their pools. From then on they drive the form's own methods and read back its
// points, its undo table and the state of the units.
class ProductionFormTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    germany_ = major(MC::mcGermany);
    germany_->SetForcePoolMP(germany_);
    session().Game()->FLocalMajorPower = germany_;
    SetPhase(TPhase::pProduction);
    // 255 reads as "no limit" (see StoredGearingLimit), so gearing holds nothing back unless a
    // test stores a smaller figure before opening the form.
    germany_->Gearing.fill(255);
  }

  TLandUnit* PoolLand(TUnitType type = TUnitType::utInfantry) {
    auto* u = Land(fixture::Germany, type);
    u->MoveIntoForcePool();
    return u;
  }
  // Builds the unit directly instead of through Land, because the year and the division flag have
  // to be set. A year later than the current one makes the unit a candidate for building ahead.
  TLandUnit* FutureLand(TUnitType type, std::uint16_t year, bool division = false) {
    auto* u = new TLandUnit("Ahead", division, fixture::Germany, type, year);
    u->MoveToFutureForcePool();
    return u;
  }
  TNavalUnit* PoolShip(TUnitType type) {
    TNavalUnit* u = Ship(type);
    u->MoveIntoForcePool();
    return u;
  }
  // A ship in the repair pool has NeedsRepair set; a repair build moves it to InProduction and an
  // undo brings NeedsRepair back, which is what the undo tests look at.
  TNavalUnit* DamagedShip(TUnitType type) {
    TNavalUnit* u = Ship(type);
    u->MoveToRepairPool();
    return u;
  }
  // Shows a new form with the given build points and drops the fixture's hold on the one before. A
  // reference returned by an earlier call should not be used after the next one.
  TProductionForm& Open(int points) {
    TProductionData prod;
    prod.BPAvailable = points;
    // As a computation leaves it for a power at its normal production.
    prod.PMultiple = 1;
    form_ = std::make_shared<TProductionForm>(session(), prod);
    form_->Show();
    return *form_;
  }
  // Builds of the category while the build button stays enabled.
  int BuildsAllowed(TForcePool pool) {
    // The cap of 100 ends the loop if CanBuild stays true, for instance when BuildUnit fails and
    // changes nothing. With unlimited gearing the loop is expected to end because the pool runs
    // empty.
    int n = 0;
    while (form_->CanBuild(pool) && n < 100) {
      EXPECT_TRUE(form_->BuildUnit(pool, false, nullptr, true));
      ++n;
    }
    return n;
  }
  // Compares the whole text, not a part of it, and looks through what has been shown so far in the
  // test, not just the last message.
  bool ShownInfoContains(const std::string& text) {
    for (const ShownMessage& m : messages().Shown()) {
      if (m.text == text) return true;
    }
    return false;
  }

  // A plain pointer to the country looked up in SetUp; the fixture does not own it.
  TMajorCountry* germany_ = nullptr;
  std::shared_ptr<TProductionForm> form_;
};

// The stored figure is last turn's count and the limit is built on it: 2 stored allows 3 infantry,
// and 0 still allows 1. Forts have a wider margin, 2 stored allowing 5. An allowed figure of -1
// marks the unlimited row, where the number in the pool is expected instead.
TEST_F(ProductionFormTest, GearingLimitsAllowOneMoreThanLastTurn) {
  struct Case {
    const char* what;
    TForcePool pool;
    TGearingType type;
    std::uint8_t stored;
    int allowed;
  };
  const Case cases[] = {
      {"infantry after 2", fpInfantry, TGearingType::gtInfantry, 2, 3},
      {"infantry after 0", fpInfantry, TGearingType::gtInfantry, 0, 1},
      {"forts after 2", fpFort1, TGearingType::gtFort, 2, 5},
      {"unlimited infantry", fpInfantry, TGearingType::gtInfantry, 255, -1},  // every one
  };
  SetOption(TOptionalRule::Fortifications, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new showing each time, with eight to build.
    for (int i = 0; i < 8; ++i) PoolLand();
    germany_->Gearing[static_cast<std::size_t>(c.type)] = c.stored;
    // Points must not run out before the gearing does. The four passes add 4 x 8 = 32 infantry at
    // 3 points apiece, so even building the whole lot in one showing would cost 96.
    Open(100);
    // Read before BuildsAllowed runs, since the builds themselves lower the number available.
    const int inPool = form_->AvailableUnits[static_cast<std::size_t>(fpInfantry)].value_or(0);
    EXPECT_EQ(BuildsAllowed(c.pool), c.allowed < 0 ? inPool : c.allowed);
  }
}

// Ship gearing is counted in halves. With 1 stored the limit is 2: two convoy points make 1.0, a
// cruiser brings it to 2.0, and then neither another ship nor another half fits.
TEST_F(ProductionFormTest, ConvoyPointsCountAsHalfAShip) {
  PoolShip(TUnitType::utCruiser);
  PoolShip(TUnitType::utCruiser);
  germany_->Gearing[static_cast<std::size_t>(TGearingType::gtShip)] = 1;
  TProductionForm& form = Open(100);
  ASSERT_TRUE(form.BuildUnit(fpConvoy, false, nullptr, true));
  ASSERT_TRUE(form.BuildUnit(fpConvoy, false, nullptr, true));
  EXPECT_TRUE(form.CanBuild(fpCruiser));  // 1.0 built
  ASSERT_TRUE(form.BuildUnit(fpCruiser, false, nullptr, true));
  EXPECT_FALSE(form.CanBuild(fpCruiser));  // 2.0 built
  EXPECT_FALSE(form.CanBuild(fpConvoy));
  // The grid shows this turn's count rounded half up: 2.
  const auto& ship = *std::find_if(form.GearingRows.begin(), form.GearingRows.end(),
                                   [](const auto& row) { return row[0] == "Ship"; });
  // After the name come this turn's limit (1 stored plus one), the count built, and the limit that
  // count would give next turn (2 plus one).
  EXPECT_EQ(ship[1], "2");
  EXPECT_EQ(ship[2], "2");
  EXPECT_EQ(ship[3], "3");
}

TEST_F(ProductionFormTest, AStoredLimitOf255ReadsUnlimited) {
  PoolLand();
  TProductionForm& form = Open(10);
  const auto& infantry = form.GearingRows.at(1);
  EXPECT_EQ(infantry[0], "Infantry");
  EXPECT_EQ(infantry[1], "Unlimited");
  // 255 alone is the mark for no limit; its neighbour 254 is still an ordinary figure and must
  // come back unchanged.
  EXPECT_EQ(StoredGearingLimit(255), std::nullopt);
  EXPECT_EQ(StoredGearingLimit(254), 254);
  // The end-of-phase builds are unlimited too.
  const auto convoy = std::find_if(form.Rows.begin(), form.Rows.end(),
                                   [](const auto& row) { return row.Pool == fpConvoy; });
  // Stops the test before the iterator is read if the convoy row is not in the grid.
  ASSERT_NE(convoy, form.Rows.end());
  EXPECT_EQ(convoy->Cells[4], "Unlimited");
}

// The expected figures fit a surcharge of half the total cost for each year, rounded up over the
// whole span and at least one point a year; without a separate total the cost itself serves. Cost
// 3 gives 3 + 2 = 5 for one year and 3 + 3 = 6 for two, while cost 1 gives 1 + 2 = 3 for two. A
// cost of 2 with total 4 gives 2 + 4 = 6 for two years.
TEST_F(ProductionFormTest, BuildingAheadCostsMoreByYears) {
  struct Case {
    int cost;
    std::optional<int> total;
    int years;
    int expected;
  };
  const Case cases[] = {
      {3, std::nullopt, 0, 3}, {3, std::nullopt, 1, 5}, {1, std::nullopt, 1, 2},
      {3, std::nullopt, 2, 6}, {1, std::nullopt, 2, 3}, {2, 4, 1, 4},  // battleship 2 + 2
      {1, 1, 1, 2},            {2, 4, 2, 6},            {1, 1, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cost) + " " + std::to_string(c.years));
    EXPECT_EQ(BuildAheadCostOf(c.cost, c.total, c.years), c.expected);
  }
}

// Two alike units are put ahead so that one is left after the build. The refusal that follows then
// comes from the limit of one per dialog and not from an empty pool.
TEST_F(ProductionFormTest, OneUnitOfACategoryIsBuiltAheadPerDialog) {
  FutureLand(TUnitType::utInfantry, 1942);
  FutureLand(TUnitType::utInfantry, 1942);
  TProductionForm& form = Open(20);
  // Only shown with the check box cleared.
  EXPECT_TRUE(std::none_of(form.Rows.begin(), form.Rows.end(),
                           [](const auto& row) { return row.Pool == fpInfantry; }));
  // The field is set directly, without a click on the check box, so the refresh is called by hand
  // before the years ahead are read.
  form.OnlyNowBuildable = false;
  form.UpdateUnits(true);
  EXPECT_EQ(form.BuildAheadYears[static_cast<std::size_t>(fpInfantry)], 1);
  // Both infantry belong to 1942, a year ahead, so there is nothing to build in the normal way.
  EXPECT_FALSE(form.CanBuild(fpInfantry));
  ASSERT_TRUE(form.CanBuildAhead(fpInfantry));
  ASSERT_TRUE(form.BuildUnit(fpInfantry, true, nullptr, true));
  EXPECT_EQ(form.RemainingBuildPoints, 15);  // cost 3 a year ahead: 5
  // One 1942 infantry, 15 points and unlimited gearing remain, so nothing but the rule of one per
  // category stands in the way.
  EXPECT_FALSE(form.CanBuildAhead(fpInfantry));
  ASSERT_EQ(form.UndoTable.Count(), 1);
  TUnit* built = form.UndoTable.Item(0).UUnit;
  EXPECT_TRUE(built->InProduction);
  // A turn more than its own time for the year ahead.
  EXPECT_EQ(built->YearArrives() * 6 + static_cast<int>(built->ProductionTurn),
            1941 * 6 + built->Time() + 1);
}

TEST_F(ProductionFormTest, SupplyUnitsNeedOilPoints) {
  SetOption(TOptionalRule::SupplyUnits, true);
  PoolLand(TUnitType::utSupply);
  TProductionForm& form = Open(10);
  // A supply unit is in the pool and 10 points are at hand, so the missing oil is what blocks the
  // build and brings up the label.
  EXPECT_FALSE(form.CanBuild(fpSupply));
  EXPECT_TRUE(form.SupplyLabelVisible(fpSupply));
  EXPECT_STREQ(TProductionForm::kSupplyLabel,
               "To build supply units, oil points must be available.");
  // Oil producing for Germany serves them.
  AddOilWells(*session().map, kLand, 3, germany_);
  TGameResList& list = session().map->FResourceList;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    // No production computation runs in this test, so the wells are set to producing by hand.
    // GetItem hands out a const site, hence the cast.
    const_cast<TSite*>(list.GetItem(i))->AsResource()->SetCurr_Action(TResourceAction::raProduction);
  }
  // The same form is asked again with no refresh in between: the oil is looked up when the
  // question is put, not remembered from the opening.
  EXPECT_TRUE(form.CanBuild(fpSupply));
  EXPECT_FALSE(form.SupplyLabelVisible(fpSupply));
}

// Retraining is a build that pays: 4 points become 5 and one of the two pilots is used up. It
// still gets a row in the undo table, with no unit and a cost of 0, so code reading the rows must
// allow for a null unit.
TEST_F(ProductionFormTest, RetrainingAPilotGivesAPoint) {
  SetOption(TOptionalRule::Pilots, true);
  germany_->AvailablePilots = 2;
  TProductionForm& form = Open(4);
  ASSERT_TRUE(form.CanBuild(fpRetrainPilot));
  ASSERT_TRUE(form.BuildUnit(fpRetrainPilot, false, nullptr, true));
  EXPECT_EQ(form.RemainingBuildPoints, 5);
  EXPECT_EQ(germany_->AvailablePilots, 1);
  ASSERT_EQ(form.UndoTable.Count(), 1);
  EXPECT_EQ(form.UndoTable.Item(0).UUnit, nullptr);
  EXPECT_EQ(form.UndoTable.Item(0).UCost, 0);
}

TEST_F(ProductionFormTest, ClosingRecordsGearingAndSavesPointsOnlyUnderTheRule) {
  for (const bool saving : {false, true}) {
    SCOPED_TRACE(saving);
    germany_->Gearing.fill(255);
    // Closing writes both the gearing and these counters, so they are put back before the second
    // pass; otherwise it would start from the first pass's figures instead of from a fresh turn.
    session().buildCounters = {};
    SetOption(TOptionalRule::SavingResources, saving);
    PoolLand();
    PoolLand();
    PoolLand();
    // Counts the units in production over the whole unit table. The test compares the difference,
    // because the second pass starts with the first pass's infantry still in production.
    const auto inProduction = [this] {
      int n = 0;
      for (std::int32_t i = 0; i < units().Count(); ++i) n += units().GetItem(i)->InProduction;
      return n;
    };
    const int before = inProduction();
    TProductionForm& form = Open(10);
    ASSERT_TRUE(form.BuildUnit(fpInfantry, false, nullptr, true));
    ASSERT_TRUE(form.BuildUnit(fpInfantry, false, nullptr, true));
    // The points come out as 10 - 2 x 3 - 3 x 1 = 1, leaving one point to be saved or lost at the
    // closing.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(form.BuildUnit(fpConvoy, false, nullptr, true));
    EXPECT_EQ(form.RemainingBuildPoints, 1);
    // The answer has to be lined up before the click, since the leftover point makes OKClick ask.
    messages().ExpectYesNo("production.unused_points", true);
    form.OKClick();
    EXPECT_TRUE(form.Closed());
    // The closing stores the counts built, not next turn's limits: 2 infantry are stored as 2, and
    // three convoy points, 1.5 ships, are rounded up to 2. Armor drops from unlimited to 0 because
    // none was built, which is a count of none and not the mark for no limit.
    EXPECT_EQ(germany_->Gearing[static_cast<std::size_t>(TGearingType::gtInfantry)], 2);
    EXPECT_EQ(germany_->Gearing[static_cast<std::size_t>(TGearingType::gtShip)], 2);  // 1.5
    EXPECT_EQ(germany_->Gearing[static_cast<std::size_t>(TGearingType::gtArmor)], 0);
    // The leftover point reaches the session's counters for Germany under the saving rule; without
    // it SavedBPs stays 0.
    const TBuildCounters& pending = session().buildCounters[static_cast<std::size_t>(MC::mcGermany)];
    EXPECT_EQ(pending.SavedBPs, saving ? 1 : 0);
    // The convoy points wait in the counters; their unit is gone.
    EXPECT_EQ(pending.BuiltConvoys, 3);
    EXPECT_EQ(form.ConvoyBuilt, nullptr);
    // The two infantry are in production again, drawn afresh.
    EXPECT_EQ(inProduction(), before + 2);
  }
}

// Answering no must leave the form open. The question names the power and the number of points
// left, so the text is checked in full.
TEST_F(ProductionFormTest, ClosingWithPointsLeftAsksFirst) {
  PoolLand();
  TProductionForm& form = Open(5);
  messages().ExpectYesNo("production.unused_points", false);
  form.OKClick();
  EXPECT_FALSE(form.Closed());
  ASSERT_FALSE(messages().Asked().empty());
  EXPECT_EQ(messages().questionTexts.back(),
            "Germany still has 5 unused build points.  Continue anyway?  If the optional rule to "
            "save build points is being used, then where build points are to be saved is decided "
            "after all major powers complete Production.");
}

TEST_F(ProductionFormTest, TheBuildCountersTravelSaturated) {
  PoolLand();
  // Opening with no points keeps the closing from asking about unused ones, so no answer has to be
  // lined up.
  TProductionForm& form = Open(0);
  // Set directly, as 300 convoy points could not be built here. The figure is held at 255 on its
  // way into the session; cut down to one byte it would have wrapped round to 300 - 256 = 44.
  form.Pending.BuiltConvoys = 300;
  form.OKClick();
  // Record 14's effect keeps what the line carried.
  EXPECT_EQ(session().buildCounters[static_cast<std::size_t>(MC::mcGermany)].BuiltConvoys, 255);
}

// The force-pool buttons open the pools dialog on the power's force pool
// (the build-ahead one on the future additions); the planning button still
// refuses; none of them makes a record.
TEST_F(ProductionFormTest, TheForcePoolButtonsOpenThePoolsDialogAndPlanningItsDialog) {
  TProductionForm& form = Open(5);
  const auto entries = session().GRL().GRLEntryNum;
  std::vector<bool> aheads;
  // Stands in for the dialog and reads the request while the dialog counts as open. If no request
  // is there nothing is added, and the comparison of the list fails instead of a null being read.
  shell().dialogFakes[TPoolForm::kDialogNumber] = [this, &aheads] {
    const auto& request = session().view.poolRequest;
    if (request) aheads.push_back(request->BuildAhead);
    return 1;
  };
  form.ForcePoolButtonClick(false);
  form.ForcePoolButtonClick(true);
  EXPECT_EQ(aheads, (std::vector<bool>{false, true}));
  // "View Resources/Production" opens the planning dialog, and is disabled
  // while it is open.
  bool enabledWhileOpen = true;
  // The flag starts as true, so finding it false afterwards also shows that the dialog was really
  // opened.
  shell().dialogFakes[TProductionPlanningForm::kDialogNumber] = [&] {
    enabledWhileOpen = form.ViewRPEnabled();
    return 2;
  };
  form.ViewRPClick();
  EXPECT_FALSE(enabledWhileOpen);
  EXPECT_TRUE(form.ViewRPEnabled());
  // Opening either dialog is a matter for the local player alone, so the number of log entries
  // must not have moved.
  EXPECT_EQ(session().GRL().GRLEntryNum, entries);
}

// --- Undo ------------------------------------------------------------------------

// The "On Map" and "Off Map" columns: the power's units of the category on
// the map (its pilots added) and those in production, the reserve pool or
// repair; the repairs it may make: a usable damaged red factory in a hex
// its side holds, under construction engineers only with an engineer there.
TEST_F(ProductionFormTest, MapColumnsAndFactoryRepairsCountWhatThePowerHolds) {
  TakeSides();
  auto* onMap = Land(fixture::Germany);
  Place(*onMap, kLand);
  // The unit in the reserve pool is the one expected in the second, off-map figure for infantry.
  Land(fixture::Germany)->MoveToReservePool();
  DamagedShip(TUnitType::utCruiser);
  germany_->AvailablePilots = 3;
  session().map->FFactoryList.Add(TSiteClass::FactoryHex, kLand.x, kLand.y, germany_);
  session().map->FFactoryList.SetFactoryType(kLand.x, kLand.y, TFactoryTypes::ftR);
  auto* factory = new TDamagedFactoryUnit(fixture::Germany, 0, 1939, true);
  // The unit's location is the hex of the factory just added. The repair is judged by that hex:
  // who holds it and, under the engineers rule, whether an engineer stands there.
  factory->NewLocationHex = kLand;
  factory->MoveToRepairPool();
  ASSERT_TRUE(factory->NeedsRepair);

  TProductionForm& form = Open(20);
  // The pair is on map first, off map second: one infantry on its hex and one in reserve. The
  // damaged cruiser counts as off map.
  EXPECT_EQ(form.MapCounts(fpInfantry), std::make_pair(1, 1));
  EXPECT_EQ(form.MapCounts(fpCruiser), std::make_pair(0, 1));
  EXPECT_EQ(form.MapCounts(fpPilot).first, 3);
  EXPECT_EQ(form.AvailableUnits[static_cast<std::size_t>(fpFactoryRepair)], 1);
  EXPECT_EQ(form.ViewerUnits(fpFactoryRepair), std::vector<TUnit*>{factory});
  const auto row = std::find_if(form.Rows.begin(), form.Rows.end(),
                                [](const auto& r) { return r.Pool == fpFactoryRepair; });
  ASSERT_NE(row, form.Rows.end());
  EXPECT_EQ(row->Cells[4], "1");

  SetOption(TOptionalRule::ConstructionEngineers, true);
  // The form is opened anew after the option changes, so the repairs are counted under the new
  // rule. An empty count and a zero both pass the check below.
  TProductionForm& engineers = Open(20);
  EXPECT_EQ(engineers.AvailableUnits[static_cast<std::size_t>(fpFactoryRepair)].value_or(0), 0)
      << "no engineer in the hex";
  auto* engineer = Land(fixture::Germany, TUnitType::utEngineer);
  Place(*engineer, kLand);
  TProductionForm& withEngineer = Open(20);
  EXPECT_EQ(withEngineer.AvailableUnits[static_cast<std::size_t>(fpFactoryRepair)], 1);
}

// The battleship is repaired first and the cruiser second. Undoing the second row alone takes the
// first with it, so an undo can reach back to rows above the one selected.
TEST_F(ProductionFormTest, UndoingTheCheaperOfTwoBuildsUndoesTheDearerToo) {
  TNavalUnit* battleship = DamagedShip(TUnitType::utBattleship);
  TNavalUnit* cruiser = DamagedShip(TUnitType::utCruiser);
  ASSERT_GT(battleship->Cost(), cruiser->Cost());
  TProductionForm& form = Open(30);
  ASSERT_TRUE(form.BuildUnit(fpNavalRepair, false, battleship, true));
  ASSERT_TRUE(form.BuildUnit(fpNavalRepair, false, cruiser, true));
  EXPECT_TRUE(battleship->InProduction);
  // The rows stand in the order built, and each reads as the category, the unit's name and its
  // cost in brackets.
  EXPECT_EQ(form.UndoLines().at(0), "Naval Repair - " + battleship->DisplayName() + " (" +
                                        std::to_string(battleship->Cost()) + ")");
  TProductionUndoForm undo(form);
  undo.BuildsListClick(1);
  undo.BUndoClick();
  EXPECT_TRUE(undo.Closed());
  EXPECT_EQ(form.UndoTable.Count(), 0);
  // Both costs come back, not just the selected one's. The message counts the further undos only,
  // so one of the two is reported.
  EXPECT_EQ(form.RemainingBuildPoints, 30);
  EXPECT_TRUE(battleship->NeedsRepair);
  EXPECT_TRUE(cruiser->NeedsRepair);
  EXPECT_TRUE(ShownInfoContains("1 additional build was required to be undone."));
}

// A kind is wider than a force-pool category here: the division built ahead belongs to
// fpInfantryD, the normal build to fpInfantry, and yet undoing the normal one takes the division
// back as well. Both units return to the pools they came from and the 20 points are whole again.
TEST_F(ProductionFormTest, UndoingANormalBuildTakesTheBuildsAheadOfItsKind) {
  TLandUnit* now = PoolLand();
  TLandUnit* ahead = FutureLand(TUnitType::utInfantry, 1942, true);
  ASSERT_EQ(ahead->ForcePool(), fpInfantryD);
  TProductionForm& form = Open(20);
  form.OnlyNowBuildable = false;
  ASSERT_TRUE(form.BuildUnit(fpInfantry, false, nullptr, true));
  ASSERT_TRUE(form.CanBuildAhead(fpInfantryD));
  ASSERT_TRUE(form.BuildUnit(fpInfantryD, true, nullptr, true));
  form.UndoSelected(0);
  EXPECT_EQ(form.UndoTable.Count(), 0);
  EXPECT_TRUE(now->InForcePool);
  EXPECT_TRUE(ahead->InFutureForcePool);
  EXPECT_EQ(form.RemainingBuildPoints, 20);
  EXPECT_TRUE(ShownInfoContains("1 additional build was required to be undone."));
}

// The three convoy points are three rows in the undo table but share one naval unit, whose
// strength follows the number of points built.
TEST_F(ProductionFormTest, UndoingConvoyPointsLowersThenDeletesTheConvoy) {
  TProductionForm& form = Open(10);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(form.BuildUnit(fpConvoy, false, nullptr, true));
  auto* convoy = dynamic_cast<TNavalUnit*>(form.ConvoyBuilt);
  ASSERT_NE(convoy, nullptr);
  EXPECT_EQ(convoy->Convoy(), 3);
  const TBuildCounters& pending = form.Pending;
  EXPECT_EQ(pending.BuiltConvoys, 3);
  // The rows are undone from the last to the first, so the remaining indexes still point at the
  // rows meant.
  form.UndoSelected(2);
  EXPECT_EQ(convoy->Convoy(), 2);
  EXPECT_EQ(pending.BuiltConvoys, 2);
  form.UndoSelected(1);
  form.UndoSelected(0);
  EXPECT_EQ(form.ConvoyBuilt, nullptr);
  // The unit is marked as removed but can still be read through the old pointer, even though the
  // form has let go of it.
  EXPECT_TRUE(convoy->BeenRemoved);
  EXPECT_EQ(pending.BuiltConvoys, 0);
  EXPECT_EQ(form.RemainingBuildPoints, 10);
  EXPECT_EQ(form.ShipHalvesBuilt, 0);
}

TEST_F(ProductionFormTest, UndoAllEmptiesTheListAndCloses) {
  TNavalUnit* battleship = DamagedShip(TUnitType::utBattleship);
  TNavalUnit* cruiser = DamagedShip(TUnitType::utCruiser);
  PoolLand();
  PoolLand();
  TProductionForm& form = Open(40);
  // The dearer repair last, so the pass meets a follow-on undo.
  ASSERT_TRUE(form.BuildUnit(fpInfantry, false, nullptr, true));
  ASSERT_TRUE(form.BuildUnit(fpNavalRepair, false, cruiser, true));
  ASSERT_TRUE(form.BuildUnit(fpNavalRepair, false, battleship, true));
  ASSERT_TRUE(form.BuildUnit(fpInfantry, false, nullptr, true));
  TProductionUndoForm undo(form);
  // The rows are counted before the pass. One undo may take a second row with it, as between the
  // two repairs, so the pass cannot count on losing exactly one row a step.
  ASSERT_EQ(undo.Lines.size(), 4u);
  undo.BUndoAllClick();
  EXPECT_TRUE(undo.Closed());
  EXPECT_EQ(form.UndoTable.Count(), 0);
  EXPECT_TRUE(undo.Lines.empty());
  EXPECT_EQ(form.RemainingBuildPoints, 40);
  // The gearing has to fall back to zero along with the points, or the builds undone would still
  // use up this turn's limit.
  EXPECT_EQ(form.GearingHalves(TGearingType::gtInfantry), 0);
  EXPECT_EQ(form.GearingHalves(TGearingType::gtShip), 0);
}

// The retraining lifts 2 points to 3 and the infantry spends them all. Taking back the
// retraining's point would leave -1, so the infantry is undone too: 0 + 3 - 1 = 2, the opening
// figure.
TEST_F(ProductionFormTest, UndoingASpentRetrainingUndoesTheFirstPaidBuild) {
  SetOption(TOptionalRule::Pilots, true);
  germany_->AvailablePilots = 1;
  TLandUnit* infantry = PoolLand();
  TProductionForm& form = Open(2);
  ASSERT_TRUE(form.BuildUnit(fpRetrainPilot, false, nullptr, true));
  ASSERT_TRUE(form.BuildUnit(fpInfantry, false, nullptr, true));
  EXPECT_EQ(form.RemainingBuildPoints, 0);
  form.UndoSelected(0);
  EXPECT_EQ(form.UndoTable.Count(), 0);
  EXPECT_EQ(form.RemainingBuildPoints, 2);
  EXPECT_TRUE(infantry->InForcePool);
  EXPECT_EQ(germany_->AvailablePilots, 1);
  EXPECT_TRUE(ShownInfoContains("1 additional build was required to be undone."));
}

// --- Repairs, the unit viewer and the naval replacements ---------------------------

// Auxiliary cruisers waiting for repair are alike: repairing the one
// clicked repairs the one the game's dice draw among them (the count of
// repairs drops by one); any other ship is repaired as clicked.
TEST_F(ProductionFormTest, AnAuxiliaryCruiserRepairTakesTheOneTheDiceDraw) {
  for (int i = 0; i < 3; ++i) DamagedShip(TUnitType::utAuxiliaryCruiser);
  TNavalUnit* cruiser = DamagedShip(TUnitType::utCruiser);
  TProductionForm& form = Open(20);
  // The cruisers in the order the repairs list them, which the draw reads.
  std::vector<TUnit*> aux = form.RepairCandidates(fpNavalRepair);
  // The ordinary cruiser is taken out of this copy of the list, leaving the three alike ships
  // whose positions 0 to 2 match the range of the draw.
  std::erase(aux, cruiser);
  ASSERT_EQ(aux.size(), 3u);
  const auto repairs = [&form] {
    return form.AvailableUnits[static_cast<std::size_t>(fpNavalRepair)].value_or(0);
  };
  ASSERT_EQ(repairs(), 4);
  // The dice are copied, so drawing here foretells the form's draw without using it up. Another
  // draw from the session's dice before the build would make the two differ.
  TRandom dice = session().Dice();
  const std::size_t drawn = static_cast<std::size_t>(dice.GetRndRange(0, 2));
  // The next ship round the list, so the one clicked is sure not to be the one drawn: with 2
  // drawn, (2 + 1) % 3 gives 0.
  TUnit* clicked = aux[(drawn + 1) % aux.size()];

  ASSERT_TRUE(form.BuildUnit(fpNavalRepair, false, clicked, true));
  EXPECT_TRUE(aux[drawn]->InProduction);
  EXPECT_FALSE(aux[drawn]->NeedsRepair);
  EXPECT_TRUE(clicked->NeedsRepair) << "the clicked cruiser stays in the repair pool";
  // The undo row must hold the ship that was really repaired, or an undo would give back the wrong
  // one.
  EXPECT_EQ(form.UndoTable.Items().back().UUnit, aux[drawn]);
  EXPECT_EQ(form.RemainingBuildPoints, 20 - aux[drawn]->Cost());

  ASSERT_TRUE(form.BuildUnit(fpNavalRepair, false, cruiser, true));
  EXPECT_TRUE(cruiser->InProduction);
  EXPECT_EQ(repairs(), 2);
}

// Selecting a row fills the viewer: the force pool's units of the category
// to look at, the ships to repair to choose from (the first chosen), none
// for the end-of-phase builds. The build button follows the chosen ship's
// own cost.
TEST_F(ProductionFormTest, TheViewerShowsTheCategoryAndTheChosenRepairDecidesTheBuild) {
  TLandUnit* infantry = PoolLand();
  TNavalUnit* cheap = DamagedShip(TUnitType::utCruiser);
  TNavalUnit* dear = DamagedShip(TUnitType::utBattleship);
  ASSERT_LT(cheap->Cost(), dear->Cost());
  // Exactly the cruiser's cost, which makes the cruiser affordable and the dearer battleship not.
  TProductionForm& form = Open(cheap->Cost());

  form.BuildUnitsSelectCell(fpInfantry);
  EXPECT_EQ(form.ViewerShown(), std::vector<TUnit*>{infantry});
  EXPECT_FALSE(form.ViewerSelectable());
  EXPECT_EQ(form.SelectedViewerUnit(), nullptr);
  EXPECT_EQ(form.StackViewerProd.Count(), 1);

  form.BuildUnitsSelectCell(fpConvoy);
  EXPECT_TRUE(form.ViewerShown().empty());
  EXPECT_EQ(form.StackViewerProd.Count(), 0);

  form.BuildUnitsSelectCell(fpNavalRepair);
  const std::vector<TUnit*> shown = form.ViewerShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(form.ViewerSelectable());
  EXPECT_EQ(form.SelectedViewerUnit(), shown[0]) << "the first is chosen";
  // The order in which the viewer lists the two ships is not taken for granted: the cruiser's
  // position is looked up, and with two shown the battleship's is 1 minus that.
  const std::int32_t cheapAt = shown[0] == cheap ? 0 : 1;
  ASSERT_EQ(shown[static_cast<std::size_t>(cheapAt)], cheap);
  form.StackViewerProdClick(1 - cheapAt);
  EXPECT_EQ(form.SelectedViewerUnit(), dear);
  EXPECT_FALSE(form.BuildButEnabled(fpNavalRepair)) << "the battleship costs more than is left";
  form.StackViewerProdClick(cheapAt);
  EXPECT_TRUE(form.BuildButEnabled(fpNavalRepair));
  form.BuildButClick(fpNavalRepair, false, form.SelectedViewerUnit());
  EXPECT_TRUE(cheap->InProduction);
  EXPECT_EQ(form.ViewerShown(), std::vector<TUnit*>{dear}) << "the repaired ship leaves the viewer";
}

// "View Naval Replacements": a replacement whose ship was removed leaves
// the game, one whose ship was conquered is removed as conquered, those
// whose year has come are asked about in dialog 4, a later one waits; with
// none to ask about the player is told so. Not in Guadalcanal and before.
TEST_F(ProductionFormTest, NavalReplacementsAreSortedThenAskedAbout) {
  session().setup.scenario = TScenarioType::scGlobalWar;
  // The replacement years are judged against this date: 1940 and 1941 have come, 1942 has not.
  session().Game()->BypassDate(TDate(TTurn::tJanFeb, 1941));
  // Makes a ship on the map and its replacement in the future pool, alike in name, owner and type
  // and differing in year.
  const auto pair = [](const char* Name, std::uint16_t Year) {
    auto* ship = new TNavalUnit(Name, fixture::Germany, TUnitType::utBattleship, 1939);
    Place(*ship, kLand);
    auto* replacement = new TNavalUnit(Name, fixture::Germany, TUnitType::utBattleship, Year);
    replacement->SetReplacement(true);
    replacement->MoveToFutureForcePool();
    return std::pair<TNavalUnit*, TNavalUnit*>{ship, replacement};
  };
  const auto [sunk, sunk2] = pair("Bismarck", 1941);
  const auto [taken, taken2] = pair("Tirpitz", 1941);
  const auto [afloat, afloat2] = pair("Scharnhorst", 1940);
  const auto [later, later2] = pair("Gneisenau", 1942);
  // The first two replacements are due by year as well, so their absence from the questions shows
  // that the fate of the ship is looked at before the year.
  sunk->MoveToRemovedPool();
  taken->BeenConquered = true;
  TProductionForm& form = Open(10);
  std::vector<TUnit*> asked;
  // Plays a player who says yes to each question. The dialog moves on to the next replacement
  // itself and has none left when the unit is null, which ends the loop.
  shell().dialogFakes[TReplacementsForm::kDialogNumber] = [this, &asked] {
    const auto dialog = session().view.replacementsForm;
    if (!dialog) return 0;
    while (dialog->ReplacementUnit != nullptr) {
      asked.push_back(dialog->ReplacementUnit);
      dialog->YesButClick();
    }
    return dialog->ModResult;
  };

  // The scenario changes while the form stays open: the click and the button's state both go by
  // the scenario of the moment, and a refused click leaves the replacements untouched.
  session().setup.scenario = TScenarioType::scGuadalcanal;
  form.ReplacementsButClick();
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(sunk2->BeenRemoved);
  EXPECT_FALSE(form.ReplacementsButEnabled());

  session().setup.scenario = TScenarioType::scGlobalWar;
  EXPECT_TRUE(form.ReplacementsButEnabled());
  form.ReplacementsButClick();
  EXPECT_TRUE(sunk2->BeenRemoved);
  EXPECT_TRUE(taken2->BeenConquered);
  EXPECT_EQ(asked, std::vector<TUnit*>{afloat2});
  EXPECT_FALSE(afloat2->Replacement()) << "taken on in place of its ship";
  EXPECT_TRUE(afloat->BeenRemoved);
  EXPECT_FALSE(later2->BeenRemoved);
  EXPECT_FALSE(ShownInfoContains(TProductionForm::kNoReplacements));

  // On the second click the 1942 replacement alone is still waiting and its year has not come, so
  // nothing is asked and the player gets the message instead.
  asked.clear();
  form.ReplacementsButClick();
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(ShownInfoContains(TProductionForm::kNoReplacements));
}

}  // namespace
}  // namespace veltrana::testing
