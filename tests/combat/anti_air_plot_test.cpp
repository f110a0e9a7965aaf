// The plot of a land anti-aircraft unit's fire: the hexes it reaches, its
// four shots (halved where every bomber surprised it, halved again for a
// light unit that cannot reach the bombers), undo, Cancel taking every
// shot back with negative records, and OK recording that it fired. A
// British gun defends against German bombers in a strategic bombardment.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "air_fliers.h"
#include "combat/anti_air_plot.h"
#include "countries/minor_country.h"
#include "movement/unit_actions_by_phase.h"
#include "phases/impulse_fixture.h"
#include "recordlog/records_bombing.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace anti_air_plot_test {

using enum TUnitType;

// Every test places a gun, bombers and attack hexes first and opens the plot last, since the rows
// are made from what is there at that moment. Each shot goes out as a record that changes the
// hex's factors at once, so the tests read the result both in the plot and in the session's hex
// list.
class AntiAirPlot : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pStrategicBombardment);
    game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAntiAirD);
  }
  // The combat factor is what one full shot adds to a hex. By default the gun stands in kOtherLand
  // and fires at bombers over the neighbouring target kLand.
  TLandUnit* Gun(TUnitType Type, std::uint8_t Combat, TSmallPoint At = kOtherLand) {
    auto* gun = new TLandUnit("Flak", false, fixture::UnitedKingdom, Type, 1941);
    gun->SetCombat(Combat);
    gun->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
    gun->SetOutOfSupply(false);
    return gun;
  }
  TAirUnit* Bomber(TSmallPoint At = kLand, bool Night = false) {
    TAirUnit* plane = AirFlier(utLandAir, fixture::Germany, At, 1);
    plane->SetStrategic(4);
    plane->SetNightMission(Night);
    return plane;
  }
  // Returns the list's own entry, not the local one, so a test that holds the reference sees the
  // factors change with each shot.
  TAirAttackHex& AttackHex(TSmallPoint At, double Factors,
                           TAirAttackTypes Type = TAirAttackTypes::aaDay) {
    TAirAttackHex hex;
    hex.ALocation = At;
    hex.AType = Type;
    hex.AAFactorsTotal = Factors;
    return session().airAttackHexes->GetItemData(session().airAttackHexes->Add(hex));
  }
  // The mark is kept on the gun's home country, not on the gun, so it outlives one case; passing
  // false clears it for the next. The cast is needed because the country is handed out as const.
  static void SurprisedByGermany(const TUnit& Gun, bool On) {
    const_cast<TMinorCountry*>(Gun.CountryObject()->HomeCountry())
        ->SurprisedBy.set(fixture::Germany, On);
  }
  // Needs at least one valid target: without one no model is made and there is nothing to return,
  // as the last test shows.
  AntiAirPlotModel& Open(TUnit& Firing) {
    OpenAntiAirPlot(session(), Firing);
    return *session().view.antiAirPlot;
  }
  std::int32_t entries() const { return computer.session.GRL().GRLEntryNum; }
};

TEST_F(AntiAirPlot, AllShotsAddTheGunsFactorsAsTheBombersAllow) {
  struct TCase {
    const char* Name;
    TUnitType Type;
    bool Surprised;
    bool NightEntry;
    std::int32_t Hundredths;
  };
  // In hundredths: 3 factors x 4 shots x 100 = 1200. One halving gives 600, and surprise together
  // with a bomber out of reach gives 300.
  const TCase cases[] = {
      {"heavy, factor 3, four shots", utHeavyAntiAir, false, false, 1200},
      {"heavy, only surprising bombers", utHeavyAntiAir, true, false, 600},
      {"light, bombers it reaches", utLightAntiAir, false, false, 1200},
      {"light, night bombers a day gun cannot reach", utLightAntiAir, false, true, 600},
      {"light, surprised and out of reach", utLightAntiAir, true, true, 300},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    session().airAttackHexes->Clear();
    TLandUnit* gun = Gun(c.Type, 3);
    SurprisedByGermany(*gun, c.Surprised);
    TAirUnit* bomber = Bomber(kLand, c.NightEntry);
    TAirAttackHex& hex =
        AttackHex(kLand, 2, c.NightEntry ? TAirAttackTypes::aaNight : TAirAttackTypes::aaDay);
    AntiAirPlotModel& plot = Open(*gun);
    ASSERT_EQ(plot.RowCount(), 1);
    EXPECT_EQ(plot.RLID, 224);
    EXPECT_FALSE(plot.OKEnabled());
    plot.UseAllShots();
    // One record carries all four shots together, not one record for each shot.
    EXPECT_EQ(session().GRL().Record<TRL_SBAA>().AAFactors, c.Hundredths);
    EXPECT_EQ(session().GRL().Record<TRL_SBAA>().Night, c.NightEntry);
    // The hex held 2 factors before, so the first case ends at 2 + 12 = 14.
    EXPECT_EQ(hex.AAFactorsTotal, 2 + c.Hundredths / 100.0);
    EXPECT_EQ(plot.TotalCell(0), AntiAirFactorsText(2 + c.Hundredths / 100.0));
    EXPECT_TRUE(plot.OKEnabled());
    EXPECT_FALSE(plot.UseOneShotEnabled());
    plot.OKButClick();
    EXPECT_TRUE(gun->AAFired());
    EXPECT_FALSE(gun->Selectable());
    EXPECT_TRUE(plot.Closed());
    // Both units leave the map so that the next case has one gun and one bomber again. The list's
    // type is spelled out because the two pointers have different types and none could be deduced.
    for (TUnit* gone : std::initializer_list<TUnit*>{gun, bomber}) {
      gone->MoveInto({TUnitPlacement::upConstruction, 0, 0, TTurn::tJanFeb}, false);
    }
  }
}

TEST_F(AntiAirPlot, TheGridAndTheDiceOfTheSelectedHex) {
  Bomber(kLand);
  AttackHex(kLand, 0.5);
  AttackHex(kOtherLand, 0, TAirAttackTypes::aaNight);
  Bomber(kOtherLand, true);
  AntiAirPlotModel& plot = Open(*Gun(utHeavyAntiAir, 3, kLand));
  ASSERT_EQ(plot.RowCount(), 2);
  // Values below 1 are shown without a leading zero.
  EXPECT_EQ(plot.TotalCell(0), ".5");
  EXPECT_EQ(plot.LocationCell(1), session().map->GetSimpleHexNameHex(kOtherLand) + " (Night)");
  EXPECT_EQ(plot.DiceText(), "No effect") << "1 factor against 1 bomber";
  plot.UseAllShots();
  // The total for the selected first row is 0.5 + 4 x 3 = 12.5, which the text shows rounded as
  // 13.
  EXPECT_EQ(plot.DiceText(), "AA pts = 13; Lowest 1 of 5");
  EXPECT_EQ(plot.ShotsText(), "0");
}

TEST_F(AntiAirPlot, UndoClearsTheMarkAndOKWaitsForEveryShot) {
  Bomber();
  TAirAttackHex& hex = AttackHex(kLand, 0);
  AntiAirPlotModel& plot = Open(*Gun(utHeavyAntiAir, 2));
  EXPECT_FALSE(plot.UndoOneShotEnabled());
  plot.UseOneShot();
  EXPECT_TRUE(plot.UndoOneShotEnabled());
  EXPECT_EQ(hex.AAFactorsTotal, 2);
  plot.UndoOneShot();
  // Undo sends the same shot again with its sign turned: 2 factors become -200, which brings the
  // hex back to 0.
  EXPECT_EQ(session().GRL().Record<TRL_SBAA>().AAFactors, -200);
  EXPECT_EQ(plot.AntiAirHexes[0].AAFactorsNew, 0);
  EXPECT_TRUE(plot.ShotAt.empty());
  EXPECT_FALSE(plot.UndoOneShotEnabled());
  EXPECT_EQ(hex.AAFactorsTotal, 0);
  // The undone shot is available again, so four are needed once more. Three leave OK off; the
  // fourth turns it on with 4 x 2 = 8 factors.
  for (int shot = 0; shot < 3; ++shot) {
    plot.UseOneShot();
    EXPECT_FALSE(plot.OKEnabled());
  }
  plot.UseOneShot();
  EXPECT_TRUE(plot.OKEnabled());
  EXPECT_EQ(hex.AAFactorsTotal, 8);
}

TEST_F(AntiAirPlot, CancelTakesBackTheShotsOfEveryRow) {
  Bomber(kLand);
  Bomber(kOtherLand);
  AttackHex(kLand, 1.5);
  AttackHex(kOtherLand, 4);
  // Both references are taken after the second hex is added, so they do not depend on entries
  // keeping their place while the list grows.
  const TAirAttackHex& here = session().airAttackHexes->GetItemData(0);
  const TAirAttackHex& there = session().airAttackHexes->GetItemData(1);
  AntiAirPlotModel& plot = Open(*Gun(utHeavyAntiAir, 3, kLand));
  ASSERT_EQ(plot.RowCount(), 2);
  plot.UseOneShot();
  plot.SelectRow(1);
  plot.UseOneShot();
  plot.UseOneShot();
  // One shot of 3 on 1.5 gives 4.5; two shots on 4 give 10.
  EXPECT_EQ(here.AAFactorsTotal, 4.5);
  EXPECT_EQ(there.AAFactorsTotal, 10);
  const std::int32_t before = entries();
  plot.CancelButClick();
  // Cancel makes one record for each row with shots, not one for each shot. The last one takes
  // back the second row's two shots at once: 2 x -300 = -600.
  EXPECT_EQ(entries() - before, 2);
  EXPECT_EQ(session().GRL().Record<TRL_SBAA>().AAFactors, -600);
  EXPECT_EQ(here.AAFactorsTotal, 1.5);
  EXPECT_EQ(there.AAFactorsTotal, 4);
  EXPECT_TRUE(plot.Closed());
}

// A gun taken up in the anti-aircraft subphases opens its fire dialog.
TEST_F(AntiAirPlot, AGunTakenUpInTheAntiAirSubphaseOpensTheDialog) {
  for (TAirSubPhase sub : {TAirSubPhase::AspAntiAirD, TAirSubPhase::AspAntiAirA}) {
    SCOPED_TRACE(static_cast<int>(sub));
    game().FAirSubPhase = static_cast<std::uint8_t>(sub);
    session().airAttackHexes->Clear();
    // The open mark and the list of shown dialogs are cleared, so that the second subphase has to
    // open the dialog by itself.
    session().view.antiAirDialogOpen = false;
    shell().gameDialogs.clear();
    TLandUnit* gun = Gun(utHeavyAntiAir, 3);
    Bomber(kLand);
    AttackHex(kLand, 2);
    // In these subphases this call, handed a land gun, opens the fire dialog instead of sending
    // anything to a base.
    ReturnAirUnitToBase(session(), *gun);
    EXPECT_EQ(shell().gameDialogs, std::vector<int>{AntiAirPlotModel::kDialogNumber});
    ASSERT_NE(session().view.antiAirPlot, nullptr);
    EXPECT_EQ(session().view.antiAirPlot->RowCount(), 1);
  }
}

// An attack hex alone is not enough to open the plot. The player gets one message, and neither the
// dialog nor its model is made.
TEST_F(AntiAirPlot, NoReachableHexGivesTheMessageAndNoForm) {
  AttackHex(kSea, 3);
  OpenAntiAirPlot(session(), *Gun(utHeavyAntiAir, 3));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown().front().text, "There are no valid targets for this anti-air unit.");
  EXPECT_TRUE(shell().gameDialogs.empty());
  EXPECT_EQ(session().view.antiAirPlot, nullptr);
}

}  // namespace anti_air_plot_test
}  // namespace veltrana::testing
