// Neutrality pacts: the table's order and look-ups, and the markers a side
// places on a pact (record 367) on two computers, the master drawing them.

#include <gtest/gtest.h>

#include "../units/stack_fixture.h"
#include "countries/neutrality_pacts.h"
#include "countries/trace_passages.h"
#include "country_fixture.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_us_entry.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;

class NeutralityPactTableTest : public CountryTest {
 protected:
  TMajorCountry* M(MC mc) { return major(mc); }
};

TEST_F(NeutralityPactTableTest, PactsKeepTheFirstSidesOrderAndAreFoundEitherWay) {
  TNeutralityPactTable pacts;
  TNeutralityPact* japan =
      pacts.Add(session(), M(MC::mcJapan), M(MC::mcUSSR), 1941, TTurn::tMarApr);
  TNeutralityPact* germany =
      pacts.Add(session(), M(MC::mcGermany), M(MC::mcUSSR), 1939, TTurn::tSepOct);
  ASSERT_EQ(pacts.Count(), 2);
  EXPECT_EQ(pacts.GetItem(0), germany);
  EXPECT_EQ(pacts.GetItem(1), japan);
  EXPECT_EQ(pacts.FindPact(M(MC::mcUSSR), M(MC::mcGermany)), germany);
  EXPECT_EQ(pacts.FindPactCountry(M(MC::mcUSSR), M(MC::mcGermany)), germany->Country2.get());
  EXPECT_EQ(pacts.FindPact(M(MC::mcGermany), M(MC::mcJapan)), nullptr);
  // A second pact between the two is the first one, unchanged.
  EXPECT_EQ(pacts.Add(session(), M(MC::mcUSSR), M(MC::mcGermany), 1941, TTurn::tJanFeb), germany);
  EXPECT_EQ(germany->Country1->PactCountry, M(MC::mcGermany));
  EXPECT_EQ(germany->Start.Year, 1939);
  EXPECT_EQ(germany->EffectiveDate().Turn, TTurn::tSepOct);
  EXPECT_EQ(germany->Country1->OtherCountry(), germany->Country2.get());
  using Pairs = std::vector<std::pair<MC, MC>>;
  EXPECT_EQ(pacts.Pairs(), (Pairs{{MC::mcGermany, MC::mcUSSR}, {MC::mcJapan, MC::mcUSSR}}));
  pacts.Delete(M(MC::mcUSSR), M(MC::mcGermany));
  EXPECT_EQ(pacts.Pairs(), (Pairs{{MC::mcJapan, MC::mcUSSR}}));
}

// The searches of movement and supply ask the game's table.
TEST_F(NeutralityPactTableTest, TheGamesPairsAreThoseOfItsTable) {
  EXPECT_TRUE(GameNeutralityPacts(session()).empty());
  session().neutralityPacts = std::make_unique<TNeutralityPactTable>();
  session().neutralityPacts->Add(session(), M(MC::mcJapan), M(MC::mcUSSR), 1941, TTurn::tMarApr);
  EXPECT_EQ(GameNeutralityPacts(session()).size(), 1u);
}

// Anna (the Axis) and Ben (the Allies); Ben's computer is the master.
void BuildPactGame(Computer& c, bool ben) {
  SessionScope scope(c.session);
  Session& s = c.session;
  LoadSessionCountries(s, CountryFixtureFolder());
  s.setup.scenario = TScenarioType::scGlobalWar;
  s.setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(s.setup.scenario)];
  s.setup.legalMajorCountries = kAllMajorCountries;
  s.setup.legalCountries.set();
  s.gameUnits = std::make_unique<TUnitTable>();
  CreatePlayerTable(s);
  auto* anna = new TPlayer("Anna", false, false);
  anna->FID = 1;
  anna->FCountrySet = MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcJapan);
  anna->SetTeamLeader(true);
  auto* benPlayer = new TPlayer("Ben", false, false);
  benPlayer->FID = 2;
  benPlayer->FCountrySet = MajorSetOf(MC::mcCommonwealth, MC::mcUSSR);
  benPlayer->SetTeamLeader(true);
  s.players->Add(anna);
  s.players->Add(benPlayer);
  s.view.localPlayerIndex = ben ? 1 : 0;
  s.countries->LinkPlayersToMPs(s.players.get());
  TKROVGame& game = s.CreateGame();
  game.BypassPhase(TPhase::pDeclareWar);
  game.BypassDate(TDate(TTurn::tMayJun, 1940));
  game.BypassImpulse(2);
  s.control.NoGameActive = false;
  BuildStackWorld(s);
  const CountryState& cs = *s.countries;
  game.FLocalMajorPower = cs.Major(ben ? MC::mcUSSR : MC::mcGermany);
  s.neutralityPacts = std::make_unique<TNeutralityPactTable>();
  s.neutralityPacts->Add(s, cs.Major(MC::mcGermany), cs.Major(MC::mcUSSR), 1939, TTurn::tSepOct);
}

// The USSR places two offensive and one defensive markers: every computer
// adds the master's draws to the same pools; the computer where the USSR is
// not played hears of it.
TEST(PactMarkersOnTwoComputers, TheMastersDrawsReachEveryComputersPools) {
  TwoComputers net;
  net.GoOnline();
  BuildPactGame(net.a, true);
  BuildPactGame(net.b, false);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const auto pact = [](Computer& c) { return c.session.neutralityPacts->GetItem(0); };
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    const TMajorCountry& ussr = *c->session.countries->Major(MC::mcUSSR);
    c->session.neutralityPacts->AddChits(c->session, *pact(*c), ussr, 1, 2);
  }
  // Each marker's roll and the marker.
  EXPECT_EQ(TwoComputers::Waiting(net.b), 6);
  EXPECT_EQ(TwoComputers::Waiting(net.a), 0);
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    const TNeutralityPactCountry& ussr = *pact(*c)->Country2;
    EXPECT_EQ(ussr.OEntry.Count(), 2);
    EXPECT_EQ(ussr.DEntry.Count(), 1);
    EXPECT_EQ(pact(*c)->Country1->OEntry.Count() + pact(*c)->Country1->DEntry.Count(), 0);
  }
  EXPECT_EQ(pact(net.a)->Country2->OEntry.Items(), pact(net.b)->Country2->OEntry.Items());
  EXPECT_EQ(pact(net.a)->Country2->DEntry.Items(), pact(net.b)->Country2->DEntry.Items());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  int heard = 0;
  for (const auto& shown : net.b.messages().Shown())
    heard += shown.id == "politics.pact_marker_placed";
  EXPECT_EQ(heard, 3);
  EXPECT_TRUE(net.a.messages().Shown().empty());
}

// A marker for a pact the table does not hold, or of a value no draw
// gives, is refused and changes nothing.
TEST(PactMarkersOnTwoComputers, AMarkerNoPeerCouldPlaceIsRefused) {
  TwoComputers net;
  net.GoOnline();
  BuildPactGame(net.a, true);
  BuildPactGame(net.b, false);
  const std::uint64_t before = TwoComputers::Digest(net.b);
  const std::int32_t entry = net.b.session.GRL().GRLEntryNum;
  for (auto [index, value] : {std::pair{3, 2}, std::pair{0, 7}}) {
    TRL_NPMS record;
    record.MsgID = TRL_NPMS::Kind;
    record.PactIndex = static_cast<std::uint8_t>(index);
    record.MajPow = net.b.session.countries->Major(MC::mcUSSR)->ID;
    record.Value = static_cast<std::uint8_t>(value);
    const std::string line = GRLKinds().Find(TRL_NPMS::Kind)->Write(record);
    SessionScope scope(net.b.session);
    ReceiveGRLLine(net.b.session, line);
    TwoComputers::Step(net.b);
  }
  // Only the entry number moves on.
  net.b.session.GRL().GRLEntryNum = entry;
  EXPECT_EQ(TwoComputers::Digest(net.b), before);
  EXPECT_TRUE(net.b.trace().Has("NPMS names no pact"));
}

}  // namespace
}  // namespace veltrana::testing
