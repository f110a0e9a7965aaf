// Japan aligns French Indo-China on two computers: the Allied team leader's
// computer, master of the game, sends the Vichy French troops there to the
// force pool by records; the other computer aligns the same country without
// a record of its own, takes those records, and both end alike.

#include <gtest/gtest.h>

#include "../units/stack_fixture.h"
#include "country_fixture.h"
#include "countries/political_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "support/two_computers.h"
#include "units/land_unit.h"

namespace veltrana {
namespace {

using namespace testing;
using MC = TMajorCountries;

// Raw pointers into one computer's world, handed back by BuildGame so that the test can reach the
// country and the three units it set up. The country belongs to that session's AllCountries, so a
// Game is usable only while its computer lives and only together with that same computer.
struct Game {
  TMinorCountry* indoChina = nullptr;
  TLandUnit* vichyFrench = nullptr;
  TLandUnit* colonial = nullptr;
  TLandUnit* japanese = nullptr;
};

// Ben commands the Allies and leads them; Anna the Axis and Vichy France.
Game BuildGame(Computer& c, bool allied) {
  // The units made further down are given no session, so this scope has to stay open until the
  // last of them has been placed.
  SessionScope scope(c.session);
  Session& s = c.session;
  LoadSessionCountries(s, CountryFixtureFolder());
  s.setup.scenario = TScenarioType::scGlobalWar;
  s.setup.legalMajorCountries = kAllMajorCountries;
  s.gameUnits = std::make_unique<TUnitTable>();
  CreatePlayerTable(s);
  auto* anna = new TPlayer("Anna", false, false);
  anna->FID = 1;
  anna->FCountrySet = MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcJapan, MC::mcVichyFrance);
  anna->SetTeamLeader(true);
  auto* ben = new TPlayer("Ben", false, false);
  ben->FID = 2;
  ben->FCountrySet = MajorSetOf(MC::mcChina, MC::mcCommonwealth, MC::mcFrance,
                                MC::mcUnitedStates, MC::mcUSSR);
  ben->SetTeamLeader(true);
  s.players->Add(anna);
  s.players->Add(ben);
  // The index follows the order of the Add calls, not FID: Anna was added first and is 0, Ben is 1
  // although his FID is 2. Swapping the two Add calls would seat each computer at the other
  // player's place.
  s.view.localPlayerIndex = allied ? 1 : 0;
  s.countries->LinkPlayersToMPs(s.players.get());
  TKROVGame& game = s.CreateGame();
  game.BypassPhase(TPhase::pLandMovement);
  s.control.NoGameActive = false;
  BuildStackWorld(s);

  CountryState& cs = *s.countries;
  auto indoChina = std::make_unique<TMinorCountry>("French Indo-China");
  Game g;
  g.indoChina = indoChina.get();
  // The ID is the table's count before the country is adopted, which is the position it then
  // takes: with 40 countries present it becomes number 40. Reading the count after Adopt would
  // give one too many.
  g.indoChina->ID = static_cast<TCountryID>(cs.AllCountries.Count());
  cs.AllCountries.Adopt(std::move(indoChina));
  g.indoChina->LinkParent(g.indoChina);
  const auto& names = NamedCountryNames();
  // The country joins after LoadSessionCountries has run, so its entry in NamedIDs is filled here,
  // at the same index its name has in NamedCountryNames.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "French Indo-China") cs.NamedIDs[i] = g.indoChina->ID;
  }
  s.setup.legalCountries.set();
  TMajorCountry* vichy = cs.Major(MC::mcVichyFrance);
  g.indoChina->SetControllingMajorPower(vichy);
  vichy->SetRelations(g.indoChina->ID, TRelations::crForcePool);
  game.FLocalMajorPower = cs.Major(allied ? MC::mcUSSR : MC::mcGermany);
  TMap& map = *s.map;
  for (TSmallPoint hex : {kLand, kOtherLand}) {
    map.SetHexCountryID(hex.x, hex.y, g.indoChina->ID);
    map.SetHexControlID(hex.x, hex.y, g.indoChina->ID);
  }
  g.vichyFrench = new TLandUnit("Inf", false, fixture::VichyFrance, TUnitType::utInfantry, 1940);
  g.colonial = new TLandUnit("Col", false, g.indoChina->ID, TUnitType::utInfantry, 1940);
  g.japanese = new TLandUnit("Jap", false, fixture::Japan, TUnitType::utInfantry, 1940);
  const TUnitLocation land{TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb};
  const TUnitLocation other{TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb};
  // The Vichy French unit stands alone, while the colonial unit shares its hex with a Japanese
  // one. This lets the test see that the colonial unit is taken out of a mixed stack and the
  // Japanese unit stays.
  g.vichyFrench->MoveInto(land, false);
  g.colonial->MoveInto(other, false);
  g.japanese->MoveInto(other, false);
  return g;
}

void Align(Computer& c, const Game& g) {
  SessionScope scope(c.session);
  c.session.countries->Major(MC::mcJapan)->AlignCountry(*g.indoChina, false, false, nullptr,
                                                        false);
}

TEST(AlignmentOnTwoComputers, JapanAligningFrenchIndoChinaEndsAlike) {
  TwoComputers net;
  net.GoOnline();
  const Game a = BuildGame(net.a, true);
  const Game b = BuildGame(net.b, false);
  // The sessions already differ in local player and local major power, yet must give equal digests
  // here. Otherwise the comparison at the end would say nothing about the alignment.
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    ASSERT_EQ(c->session.Game()->LocalMajorPower()->MasterKROV(), c == &net.a);
  }

  Align(net.a, a);
  // One record for each Vichy French unit, then the entry action: its die
  // roll (548 and 380) and the action (379).
  EXPECT_EQ(TwoComputers::Waiting(net.b), 5);
  // This runs while the five records still wait, so they later reach a computer that has already
  // aligned the country itself and must leave it unchanged in the end.
  Align(net.b, b);
  EXPECT_EQ(TwoComputers::Waiting(net.a), 0);  // the other computer sends nothing
  // Both queues are counted again on each pass, so a record sent in answer to another would also
  // be taken before the results are compared.
  while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
    if (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
    if (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  }
  for (const Game* g : {&a, &b}) {
    EXPECT_TRUE(g->vichyFrench->InForcePool);
    EXPECT_TRUE(g->colonial->InForcePool);
    EXPECT_TRUE(g->japanese->OnMap);
  }
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    const CountryState& cs = *c->session.countries;
    // The ID is read from the Game that belongs to the computer being checked.
    const TCountryID id = (c == &net.a ? a : b).indoChina->ID;
    EXPECT_EQ(cs.Major(MC::mcVichyFrance)->GetRelations(id), TRelations::crNeutral);
    EXPECT_EQ(cs.Major(MC::mcJapan)->GetRelations(id), TRelations::crAligned);
    EXPECT_EQ(c->session.map->HexControlID(kLand.x, kLand.y), id);
    EXPECT_TRUE(Politics(c->session).Taken(TUSEntryAction::eaIndoChina));
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana
