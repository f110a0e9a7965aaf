// The set-up records of the local major power's units: which units the set-up
// tray and the scrap dialog list, what each record keeps, and which units go
// to the force pool on the way.

#include <memory>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/setup_units.h"
#include "unit_fixture.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using MC = TMajorCountries;

class SetupRecordsTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    TKROVGame& game = *session().Game();
    game.FLocalMajorPower = major(MC::mcGermany);
    // The partisan step of the set-up: the power deciding sets up.
    game.FSetupSubPhase = 2;
    game.FDeciderMP = MC::mcGermany;
  }
  template <class R>
  const R* RecordOf(const TUnit& U) {
    const TSetupUnits& records = *session().setupUnits;
    for (std::int32_t i = 0; i < records.Count(); ++i) {
      const TSetupUnit* item = records.GetItem(i);
      if (item->ValidLocation == U.SetupGroupIndex() && item->UnitType() == U.UnitType()) {
        if (const auto* record = dynamic_cast<const R*>(item)) return record;
      }
    }
    return nullptr;
  }
  // Each unit in a set-up group of its own, which tells its record.
  static void Place(TUnit& U, TUnitPlacement Place) {
    U.MoveIntoPool(Place, TTurn::tJanFeb);
    U.SetSetupGroupIndex(static_cast<std::uint16_t>(U.ID + 1));
  }
  std::size_t Count() { return static_cast<std::size_t>(session().setupUnits->Count()); }
};

TEST_F(SetupRecordsTest, TheTrayListsTheUnitsItHoldsAndSendsThemToTheForcePool) {
  auto* division = new TLandUnit("", true, fixture::Germany, utInfantry, 1941);
  auto* hq = new TLandUnit("Rommel", false, fixture::Germany, utArmorHQ, 1941);
  auto* leader = new TLandUnit("", false, fixture::Germany, utLeader, 1941);
  auto* vichy = new TNavalUnit("Dunkerque", fixture::VichyFrance, utBattleship, 1941);
  auto* bearn = new TNavalUnit("Béarn", fixture::VichyFrance, utCarrier, 1941);
  auto* sub = new TNavalUnit("", fixture::Germany, utSubmarine, 1941);
  auto* plane = new TAirUnit("Ju 87", 1941, utLandAir, fixture::Germany);
  auto* convoy = new TNavalUnit("", fixture::Germany, utConvoy, 1941);
  auto* italian = new TLandUnit("", false, fixture::Italy, utInfantry, 1941);
  auto* pooled = new TLandUnit("", false, fixture::Germany, utInfantry, 1941);
  auto* refit = new TNavalUnit("Scharnhorst", fixture::Germany, utBattleship, 1941);
  plane->SetCost(3);
  sub->SetFirstCycle(true);
  refit->SetReplacement(true);
  refit->SetFirstCycle(true);
  for (TUnit* u :
       {static_cast<TUnit*>(division), static_cast<TUnit*>(leader), static_cast<TUnit*>(vichy),
        static_cast<TUnit*>(bearn), static_cast<TUnit*>(plane), static_cast<TUnit*>(convoy),
        static_cast<TUnit*>(italian)}) {
    Place(*u, TUnitPlacement::upSetup);
  }
  Place(*hq, TUnitPlacement::upProduction);
  Place(*sub, TUnitPlacement::upProduction);
  Place(*refit, TUnitPlacement::upProduction);
  Place(*pooled, TUnitPlacement::upForcePool);

  units().CreateSetupUnits();
  // Division, HQ, the Vichy battleship, the Béarn, the submarine, the
  // replacement battleship, the plane.
  EXPECT_EQ(Count(), 7u);
  const auto* land = RecordOf<TLandSetupUnit>(*division);
  ASSERT_NE(land, nullptr);
  EXPECT_TRUE(land->Small);
  ASSERT_NE(RecordOf<THeadquartersSetupUnit>(*hq), nullptr);
  EXPECT_EQ(RecordOf<THeadquartersSetupUnit>(*hq)->Name, "Rommel");
  ASSERT_NE(RecordOf<TCarrierSetupUnit>(*vichy), nullptr);
  EXPECT_EQ(RecordOf<TCarrierSetupUnit>(*vichy)->Name, "Dunkerque");
  ASSERT_NE(RecordOf<TNavalSetupUnit>(*sub), nullptr);
  EXPECT_TRUE(RecordOf<TNavalSetupUnit>(*sub)->FaceDown);
  // A named ship keeps whether it is a replacement and face-down.
  ASSERT_NE(RecordOf<TCarrierSetupUnit>(*refit), nullptr);
  EXPECT_TRUE(RecordOf<TCarrierSetupUnit>(*refit)->Replacement);
  EXPECT_TRUE(RecordOf<TCarrierSetupUnit>(*refit)->FaceDown);
  EXPECT_FALSE(RecordOf<TCarrierSetupUnit>(*vichy)->Replacement);
  ASSERT_NE(RecordOf<TAirSetupUnit>(*plane), nullptr);
  EXPECT_EQ(RecordOf<TAirSetupUnit>(*plane)->BaseCost, 3);
  // The records were made before the units left the tray.
  EXPECT_EQ(land->UnitPlace, TUnitPlacement::upSetup);

  for (TUnit* u : {static_cast<TUnit*>(division), static_cast<TUnit*>(leader),
                   static_cast<TUnit*>(vichy), static_cast<TUnit*>(plane)}) {
    EXPECT_TRUE(u->InForcePool) << u->DisplayName();
  }
  // In production they stay; the Béarn waits in Barbarossa; a convoy and
  // other powers' units are left where they are.
  EXPECT_TRUE(hq->InProduction);
  EXPECT_TRUE(sub->InProduction);
  EXPECT_TRUE(bearn->InSetupTray);
  EXPECT_TRUE(convoy->InSetupTray);
  EXPECT_TRUE(italian->InSetupTray);
}

TEST_F(SetupRecordsTest, AfterTheScrapDialogEveryUnitInPlayIsListedInPlace) {
  session().setup.ScrapDialogOpened[static_cast<std::size_t>(MC::mcGermany)] = true;
  auto* pooled = new TLandUnit("", false, fixture::Germany, utInfantry, 1941);
  auto* reserve = new TLandUnit("", false, fixture::Germany, utInfantry, 1941);
  auto* building = new TLandUnit("", false, fixture::Germany, utArmor, 1941);
  auto* fort = new TFortUnit(fixture::Germany, utFort);
  auto* oil = new TOilPoints(fixture::Germany, 4);
  auto* pilot = new TSpecialUnit(fixture::Germany, 1941, utPilot);
  fort->SetFortHexsides(0b101);
  Place(*pooled, TUnitPlacement::upForcePool);
  Place(*reserve, TUnitPlacement::upReserve);
  Place(*building, TUnitPlacement::upProduction);
  Place(*fort, TUnitPlacement::upOnMap);
  Place(*oil, TUnitPlacement::upOnMap);
  Place(*pilot, TUnitPlacement::upForcePool);

  units().CreateSetupUnits();
  EXPECT_EQ(Count(), 3u);
  EXPECT_NE(RecordOf<TLandSetupUnit>(*pooled), nullptr);
  ASSERT_NE(RecordOf<TFortSetupUnit>(*fort), nullptr);
  EXPECT_EQ(RecordOf<TFortSetupUnit>(*fort)->Hexsides, 0b101);
  ASSERT_NE(RecordOf<TOilPointsSetupUnit>(*oil), nullptr);
  EXPECT_EQ(RecordOf<TOilPointsSetupUnit>(*oil)->Points, 4);
  // Nothing moves once the scrap dialog has been opened.
  EXPECT_TRUE(pooled->InForcePool);
  EXPECT_TRUE(reserve->InReservePool);
}

TEST_F(SetupRecordsTest, CommunistChinaSetsUpApartFromNationalistChina) {
  session().Game()->FLocalMajorPower = major(MC::mcUSSR);
  session().Game()->FDeciderMP = MC::mcUSSR;
  session().setup.ScrapDialogOpened[static_cast<std::size_t>(MC::mcUSSR)] = true;
  // China's communists are China's set-up, decided by the USSR.
  session().setup.ScrapDialogOpened[static_cast<std::size_t>(MC::mcChina)] = true;
  auto* red = new TLandUnit("", false, fixture::CommunistChina, utInfantry, 1941);
  auto* soviet = new TNavalUnit("Marat", fixture::USSR, utBattleship, 1941);
  Place(*red, TUnitPlacement::upForcePool);
  Place(*soviet, TUnitPlacement::upForcePool);

  units().CreateSetupUnits();
  // Communist Chinese units count as the USSR's only while they set up.
  EXPECT_EQ(Count(), 1u);
  EXPECT_NE(RecordOf<TCarrierSetupUnit>(*soviet), nullptr);
  session().setupUnits.reset();
  session().setup.SettingUpCommunistChina = true;
  units().CreateSetupUnits();
  EXPECT_EQ(Count(), 1u);
  EXPECT_NE(RecordOf<TLandSetupUnit>(*red), nullptr);
}

}  // namespace
}  // namespace veltrana::testing
