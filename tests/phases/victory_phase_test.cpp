// The victory phase: automatic victories by the eleven cities, the game's
// end at the end date, the Guadalcanal convoy points, the clearing of the
// turn's counters (kept when the game ends), the Indo-China flag, and the
// phase on two computers, whose totals and verdict agree; the menu's
// victory dialog changes nothing.

#include <gtest/gtest.h>

#include <string_view>

#include "countries/major_country.h"
#include "countries/small_country_game.h"
#include "countries/victory_form.h"
#include "countries/victory_points.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "phases/victory_phase.h"
#include "support/small_world.h"
#include "support/two_computers.h"
#include "game/dialog_manager.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/named_places.h"

namespace veltrana::testing {
namespace victory_phase_test {

using namespace fixture;
using MC = TMajorCountries;

// Drives the victory phase object directly, without running a turn up to it. The single-session
// tests share a fixture that stands at pVictory in May/June 1942 with one player holding the major
// powers, and each test then varies map control, date, scenario or convoys before calling a
// scoring function or Initialize. The two-computer test builds the same game twice and compares
// digests before and after Initialize. Process comes last there, because it is the step at which
// the two computers are expected to differ.
constexpr std::array<std::string_view, 11> kCities{"Berlin", "Canberra", "Chungking", "Delhi",
                                                   "London", "Moscow",   "Paris",     "Pretoria",
                                                   "Rome",   "Taihoku",  "Tokyo"};

// The eleven cities of the automatic victory on land of row 40, held by
// Holder.
void PlaceVictoryCities(Session& s, TCountryID Holder) {
  TMap& map = *s.map;
  map.NamedPlaces = std::make_unique<TNamedPlaces>();
  for (std::size_t i = 0; i < kCities.size(); ++i) {
    // Index i gives column 40 + 2 * i, so the cities stand on separate hexes from column 40
    // (Berlin) to 60 (Tokyo), and Chungking, index 2, lies at 44.
    const auto column = static_cast<std::int16_t>(40 + 2 * i);
    map.SetTerrain(column, 40, TTerrainTypes::teClear);
    map.SetHexCountryID(column, 40, Holder);
    // Country and control are set separately; a test that takes a city away changes the control
    // alone.
    map.SetHexControlID(column, 40, Holder);
    for (std::size_t n = 0; n < TNamedPlaces::kCount; ++n) {
      // Hexes runs parallel to kNames, so the position of the matching name is the slot to fill. A
      // spelling that matches no name would leave its city unplaced without any error.
      if (TNamedPlaces::kNames[n] == kCities[i]) map.NamedPlaces->Hexes[n] = {column, 40};
    }
  }
}

class VictoryPhaseTest : public SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    session().gameUnits = std::make_unique<TUnitTable>();
    CreateUnitStacks(session());
    CreateMovingStacks(session());
    // The game must be created before game() is used, as that accessor dereferences the session's
    // game.
    session().CreateGame().BypassDate(TDate(TTurn::tMayJun, 1942));
    // The end date lies well after the starting turn, so Initialize does not end the game by date
    // until a test moves the date.
    game().FEndDate = TDate(TTurn::tNovDec, 1945);
    game().BypassPhase(TPhase::pVictory);
    UseScenario(TScenarioType::scGlobalWar);
    session().setup.legalCountries.set();
    session().setup.legalMajorCountries = 0x1FF;
    CreatePlayerTable(session());
    auto* anna = new TPlayer("Anna", false, false);
    // The country set is filled in before LinkPlayersToMPs ties players to powers. Anna holds
    // powers of both sides, so a single player is enough.
    anna->FCountrySet = kAllMajorCountries;
    session().players->Add(anna);
    countries().LinkPlayersToMPs(session().players.get());
  }
  TKROVGame& game() { return *session().Game(); }
  TPhaseVictory& phase() { return *static_cast<TPhaseVictory*>(game().PhaseObject(TPhase::pVictory)); }
};

TEST_F(VictoryPhaseTest, TheElevenCitiesHeldByOneSideWinOnlyInTheSixScenarios) {
  PlaceVictoryCities(session(), Germany);
  EXPECT_TRUE(AutomaticVictory(session()));
  EXPECT_EQ(game().Political.AutomaticVictorySide, TSides::sdAxis);
  // One city held by a minor country: no side wins.
  map().SetHexControlID(44, 40, Poland);
  EXPECT_FALSE(AutomaticVictory(session()));
  // A failed check also resets the side: sdAxis from the first call must not survive.
  EXPECT_EQ(game().Political.AutomaticVictorySide, TSides::sdNone);
  // Outside the six scenarios never.
  map().SetHexControlID(44, 40, Germany);
  UseScenario(TScenarioType::scFascistTide);
  // Chungking is German again, so the position equals the winning one above and the scenario alone
  // accounts for the refusal.
  EXPECT_FALSE(AutomaticVictory(session()));
  EXPECT_EQ(game().Political.AutomaticVictorySide, TSides::sdNone);
}

TEST_F(VictoryPhaseTest, TheTurnsCountersAreClearedWhenTheGameGoesOnAndKeptAtItsEnd) {
  TMajorCountry& germany = *major(MC::mcGermany);
  session().tradeAgreements = std::make_unique<TTradeAgreementTable>();
  session().tradeAgreements->Add(major(MC::mcUSSR), &germany, 1, 0, 0, TTradeLength::tlOneTurn);
  session().tradeAgreements->Add(minor(Spain), &germany, 2, 0, 0, TTradeLength::tlTemporary);
  // Production 17 and LastProduction 12 differ on purpose: afterwards 17 shows that the production
  // was carried over, and 12 that the clearing was skipped.
  const auto dirty = [&] {
    germany.FactoriesDestroyed = 2;
    germany.Convoys_Lost_This_Turn = 3;
    germany.EnemyAttack = true;
    germany.Production = 17;
    germany.LastProduction = 12;
    minor(Poland)->ConqueredThisTurn = true;
  };
  dirty();
  game().Political.EntryActionTaken[static_cast<std::size_t>(TUSEntryAction::eaIndoChina)] = true;
  phase().Initialize();
  EXPECT_FALSE(phase().Game_Over);
  EXPECT_EQ(germany.FactoriesDestroyed, 0);
  EXPECT_EQ(germany.Convoys_Lost_This_Turn, 0);
  EXPECT_FALSE(germany.EnemyAttack);
  EXPECT_EQ(germany.LastProduction, 17);
  EXPECT_FALSE(minor(Poland)->ConqueredThisTurn);
  // Of the two agreements the one-turn one is dropped and the temporary one stays.
  ASSERT_EQ(session().tradeAgreements->Count(), 1);
  EXPECT_EQ(session().tradeAgreements->GetItem(0)->TradeLength, TTradeLength::tlTemporary);
  EXPECT_TRUE(game().Political.IndoChinaActionEarlier);
  // The last turn: over, and nothing is cleared.
  dirty();
  // The date is set equal to the end date, not past it: the end date's own turn is already the
  // last.
  game().BypassDate(game().EndDate());
  phase().Initialize();
  EXPECT_TRUE(phase().Game_Over);
  EXPECT_EQ(germany.FactoriesDestroyed, 2);
  EXPECT_EQ(germany.LastProduction, 12);
  EXPECT_TRUE(minor(Poland)->ConqueredThisTurn);
  // A game ended by its date names no automatic winner.
  EXPECT_EQ(game().Political.AutomaticVictorySide, TSides::sdNone);
}

TEST_F(VictoryPhaseTest, GuadalcanalGivesTheUnitedStatesPointsForMissingJapaneseConvoys) {
  UseScenario(TScenarioType::scGuadalcanal);
  for (const char* name : {"China Sea", "South China Sea"}) {
    auto* sea = new TSeaArea(name);
    // The ID is the count before Add, so it equals the area's index in the table.
    sea->ID = static_cast<std::uint8_t>(session().seaAreas->Count());
    session().seaAreas->Add(sea);
  }
  // SetUp made the stacks before these two sea areas existed, so they are made again before a
  // convoy is put into one.
  CreateUnitStacks(session());
  const std::uint8_t chinaSea = session().seaAreas->FindData("China Sea")->ID;
  auto* convoy = new TNavalUnit("Convoy", Japan, TUnitType::utConvoy, 1941);
  convoy->SetConvoy(3);
  session().unitStacks->SeaAreaStack(chinaSea)->Add(convoy);
  // Checks that the convoy is visible through the sea area; if it were not, both areas would count
  // as empty and the total would be wrong for another reason.
  ASSERT_EQ(session().seaAreas->FindData("China Sea")->SeaStack()->ConvoyMajorCountry(MC::mcJapan), 3);
  AddMissingConvoyPoints(session());
  // The China Sea holds 3 convoy points and is 2 short of five; the South China Sea holds none and
  // gives the full 5.
  EXPECT_EQ(major(MC::mcUnitedStates)->VictoryPoints, 2 + 5);
}

// Every computer makes the same verdict, clears the same values and stores
// the same totals; only the master names the next phase. The menu's
// dialog counts without storing.
TEST(VictoryPhaseOnTwoComputers, BothComputersEndTheTurnAlike) {
  TwoComputers net;
  const auto build = [](Computer& c) {
    Session& s = c.session;
    SmallCountryGame(s, TDate(TTurn::tMayJun, 1942), TPhase::pVictory);
    s.setup.scenario = TScenarioType::scGlobalWar;
    s.setup.currentScenario =
        ScenarioTable()[static_cast<std::size_t>(TScenarioType::scGlobalWar)];
    s.Game()->FEndDate = TDate(TTurn::tNovDec, 1945);
    CreatePlayerTable(s);
    for (const char* name : {"Anna", "Boris"}) s.players->Add(new TPlayer(name, false, false));
    s.players->GetItem(0)->FCountrySet = MajorSetOf(MC::mcGermany);
    s.players->GetItem(1)->FCountrySet = MajorSetOf(MC::mcUSSR);
    for (int i = 0; i < 2; ++i) s.players->GetItem(i)->SetTeamLeader(true);
    s.countries->LinkPlayersToMPs(s.players.get());
    s.map->SetTerrain(30, 30, TTerrainTypes::teClear);
    s.map->SetHexCountryID(30, 30, Poland);
    s.map->SetHexControlID(30, 30, Germany);
    s.map->FObjectiveList.Add(TSiteClass::Objective, 30, 30, nullptr);
    // The objective's owner is set apart from the hex control; this one objective is the source of
    // the 1.0 point expected for Anna below.
    s.map->FObjectiveList.Search(30, 30)->SetOwner(s.countries->Major(MC::mcGermany));
    s.countries->Major(MC::mcGermany)->Production = 30;
    return true;
  };
  net.SameGame(build);
  // Local player and local power differ between the computers, yet the digests must still match:
  // they are not part of the shared game.
  net.a.session.view.localPlayerIndex = 0;
  net.b.session.view.localPlayerIndex = 1;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    TKROVGame& game = *c->session.Game();
    game.FLocalMajorPower = c->session.countries->Major(c == &net.a ? MC::mcGermany : MC::mcUSSR);
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.OnBoth([](Computer& c) {
    Session& s = c.session;
    // As the phase's write accessor does.
    TPhaseObj& phase = *s.Game()->PhaseObject(TPhase::pVictory);
    phase.Initialize();
    // Initialize is called directly, so the flag is set by hand before Process runs on the same
    // object.
    phase.Initialized = true;
    EXPECT_EQ(s.players->GetItem(0)->FVictoryPoints, 1.0);
    EXPECT_EQ(s.countries->Major(MC::mcGermany)->LastProduction, 30);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // Opening the victory totals from the menu stores nothing.
  {
    SessionScope scope(net.b.session);
    net.b.session.players->GetItem(0)->FVictoryPoints = 1.0;
    const std::uint64_t before = TwoComputers::Digest(net.b);
    OpenGameDialog(net.b.session, TVictoryForm::kDialogNumber);
    EXPECT_EQ(TwoComputers::Digest(net.b), before);
    // The form is already gone when the call returns.
    EXPECT_EQ(net.b.session.view.victoryForm, nullptr);
  }
  // The Allied computer is the master: it alone names the next turn.
  net.OnBoth([](Computer& c) { c.session.Game()->PhaseObject(TPhase::pVictory)->Process(); });
  EXPECT_EQ(net.b.session.Game()->PendingPhase, TPhase::pReinforcement);
  // The digests are not compared after this step, since the pending phase now differs.
  EXPECT_NE(net.a.session.Game()->PendingPhase, TPhase::pReinforcement);
}

}  // namespace victory_phase_test
}  // namespace veltrana::testing
