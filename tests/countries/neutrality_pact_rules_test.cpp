// The garrisons of a neutrality pact and the breaking test: border units
// within 3 hexes, markers at most doubling a garrison, the age of the pact
// weighing the defence, the year of the pact that no garrison breaks; the
// moves and flights that free a side to break; and the pact records 103 and
// 368 applied alike on two computers.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "countries/neutrality_pacts.h"
#include "countries/trade_agreement.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_unit_move.h"
#include "recordlog/records_us_entry.h"
#include "countries/small_country_game.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/sea_area.h"
#include "world/hex_control_fixture.h"

namespace veltrana::testing {
namespace neutrality_pact_rules_test {

using namespace fixture;
using MC = TMajorCountries;

// German land at columns 20 and 30-31 of row 30, Soviet land from column 33.
constexpr TSmallPoint kGermanFront{31, 30};
constexpr TSmallPoint kGermanBack{30, 30};
constexpr TSmallPoint kGermanFar{20, 30};
constexpr TSmallPoint kSovietFront{33, 30};

class PactRulesTest : public HexControlTest {
 protected:
  void SetUp() override {
    HexControlTest::SetUp();
    for (TSmallPoint hex : {kGermanFront, kGermanBack, kGermanFar}) Hex(hex, Germany, Germany);
    for (int column = 33; column < 36; ++column) Hex({static_cast<std::int16_t>(column), 30}, USSR, USSR);
    session().neutralityPacts = std::make_unique<TNeutralityPactTable>();
    pact = session().neutralityPacts->Add(session(), major(MC::mcGermany), major(MC::mcUSSR),
                                          1939, TTurn::tSepOct);
  }

  // Corps of the country at the hex: each counts 2 half points.
  void Corps(TSmallPoint At, TCountryID Country, int Count) {
    for (int i = 0; i < Count; ++i) {
      auto* unit = new TLandUnit("Inf", false, Country, TUnitType::utInfantry, 1939);
      unit->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
    }
  }
  void Markers(TEntryPool& pool, std::vector<std::uint8_t> values) {
    for (std::uint8_t v : values) pool.Add(v);
  }
  TNeutralityPactCountry& germany() { return *pact->Country1; }
  TNeutralityPactCountry& ussr() { return *pact->Country2; }
  void Date(TTurn turn, std::uint16_t year) { session().Game()->BypassDate(TDate(turn, year)); }

  TNeutralityPact* pact = nullptr;
};

// Only the side's own units within 3 hexes of the other side's land count;
// markers add at most the garrison itself.
TEST_F(PactRulesTest, TheOffensiveGarrisonIsTheBorderGarrisonPlusMarkersUpToItself) {
  Corps(kGermanFront, Germany, 2);
  Corps(kGermanBack, Germany, 1);  // 3 hexes from the Soviet front: counts
  Corps(kGermanFar, Germany, 5);   // too far
  Corps(kGermanFront, USSR, 4);    // not Germany's
  EXPECT_EQ(germany().BorderGarrison(session()), 6);  // three corps, in half points
  struct Case {
    std::vector<std::uint8_t> markers;
    double offensive;
  };
  for (const Case& c : {Case{{}, 3}, Case{{1, 3}, 6}, Case{{4, 5}, 6}}) {
    germany().OEntry = TEntryPool();
    Markers(germany().OEntry, c.markers);
    EXPECT_EQ(germany().OGarrison(session()).Points(), c.offensive);
  }
  // Six points of border garrison: markers of 4 make 10, of 9 only 12.
  Corps(kGermanFront, Germany, 3);
  germany().OEntry = TEntryPool();
  Markers(germany().OEntry, {4});
  EXPECT_EQ(germany().OGarrison(session()).Points(), 10);
  Markers(germany().OEntry, {5});
  EXPECT_EQ(germany().OGarrison(session()).Points(), 12);
}

TEST_F(PactRulesTest, TheDefensiveGarrisonWeakensWithThePactsAge) {
  Corps(kSovietFront, USSR, 8);
  struct Case {
    TDate date;
    bool naziSoviet;
    bool rule;
    double defensive;
  };
  const Case cases[] = {
      {{TTurn::tMarApr, 1940}, true, true, 16},   // a year old: doubled
      {{TTurn::tMarApr, 1941}, true, true, 8},    // two years
      {{TTurn::tJulAug, 1941}, true, true, 6},    // the Nazi-Soviet rule from July
      {{TTurn::tMayJun, 1941}, true, true, 8},    // not before July
      {{TTurn::tJulAug, 1941}, false, true, 8},   // not for another pact
      {{TTurn::tJulAug, 1941}, true, false, 8},   // not without the rule
      {{TTurn::tJanFeb, 1942}, true, true, 4},    // three years: halved
      {{TTurn::tJanFeb, 1943}, true, true, 8.0 / 3},
      {{TTurn::tJanFeb, 1944}, true, true, 2},    // five years: a quarter
      {{TTurn::tJanFeb, 1946}, true, true, 2},
  };
  for (const Case& c : cases) {
    Date(c.date.Turn, c.date.Year);
    session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::BreakingNaziSovietPact)] =
        c.rule;
    EXPECT_DOUBLE_EQ(ussr().DGarrison(session(), c.naziSoviet).Points(), c.defensive)
        << c.date.Year << " turn " << static_cast<int>(c.date.Turn);
  }
  // Defensive markers add up to the weighed garrison.
  Date(TTurn::tJanFeb, 1944);
  Markers(ussr().DEntry, {1, 6});
  EXPECT_EQ(ussr().DGarrison(session(), true).Points(), 4);
}

TEST_F(PactRulesTest, ASideBreaksWithTwiceTheDefenceAndNeverInThePactsYear) {
  Date(TTurn::tMarApr, 1943);  // four years: the defence is a third
  Corps(kSovietFront, USSR, 7);  // 7/3 points
  // 2 x 7/3 = 14/3: five corps are enough, four are not.
  Corps(kGermanFront, Germany, 4);
  EXPECT_FALSE(germany().CanBreakPact(session()));
  Corps(kGermanFront, Germany, 1);
  EXPECT_TRUE(germany().CanBreakPact(session()));
  // The two sides' garrisons counted together are each side's own, in the
  // pact's order.
  EXPECT_EQ(germany().Pact->BorderGarrisons(session()),
            (std::array<std::int64_t, 2>{germany().BorderGarrison(session()),
                                         ussr().BorderGarrison(session())}));
  EXPECT_NE(germany().BorderGarrison(session()), ussr().BorderGarrison(session()));
  EXPECT_TRUE(session().neutralityPacts->CanBreakPact(session(), major(MC::mcGermany),
                                                     major(MC::mcUSSR)));
  // The USSR's seven points against a third of Germany's five: it may too.
  EXPECT_TRUE(session().neutralityPacts->CanBreakPact(session(), major(MC::mcUSSR),
                                                     major(MC::mcGermany)));
  // Reconfirmed this year: no garrison breaks it, only a forced break.
  pact->Reconfirm(TDate(TTurn::tJanFeb, 1943));
  EXPECT_FALSE(germany().CanBreakPact(session()));
  germany().FForceBreak = true;
  EXPECT_TRUE(germany().CanBreakPact(session()));
  // No pact between two powers: nothing stops them.
  EXPECT_TRUE(session().neutralityPacts->CanBreakPact(session(), major(MC::mcGermany),
                                                      major(MC::mcJapan)));
}

TEST_F(PactRulesTest, NothingAgainstNothingCannotBreak) {
  Date(TTurn::tMarApr, 1942);
  EXPECT_FALSE(germany().CanBreakPact(session()));
  // Any offence against no defence breaks.
  Markers(germany().OEntry, {3});
  EXPECT_FALSE(germany().CanBreakPact(session()));  // markers add nothing to nothing
  Corps(kGermanFront, Germany, 1);
  EXPECT_TRUE(germany().CanBreakPact(session()));
}

// In online play a side this computer does not command shows "?".
TEST_F(PactRulesTest, TheBreakingTextHidesWhatThisComputerMayNotKnow) {
  Date(TTurn::tMarApr, 1942);
  Corps(kGermanFront, Germany, 1);
  EXPECT_EQ(germany().BreakText(session()), "Yes");  // solitaire: all known
  EXPECT_EQ(ussr().BreakText(session()), "No");
  session().GRL().GameMode = 2;
  auto* anna = new TPlayer("Anna", false, false);
  auto* ben = new TPlayer("Ben", false, false);
  major(MC::mcGermany)->Player = anna;
  major(MC::mcUSSR)->Player = ben;
  session().Game()->FLocalMajorPower = major(MC::mcUSSR);
  EXPECT_EQ(germany().BreakText(session()), "?");
  EXPECT_EQ(ussr().BreakText(session()), "No");
  germany().FForceBreak = true;
  EXPECT_EQ(germany().BreakText(session()), "Yes");
  major(MC::mcGermany)->Player = nullptr;
  major(MC::mcUSSR)->Player = nullptr;
  delete anna;
  delete ben;
}

// A flight from the USSR's land into Germany's by a power at war with
// Germany frees Germany to break: once, and the flight stays done.
TEST_F(PactRulesTest, AFlightFromOnePartnersLandIntoTheOthersFreesTheOther) {
  session().Game()->BypassPhase(TPhase::pGroundStrike);
  session().Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspFlyA);
  major(MC::mcGermany)->SetRelations(UnitedStates, TRelations::crWar);
  auto* plane = new TAirUnit("B-17", 1942, TUnitType::utLandAir, UnitedStates);
  plane->MoveInto({TUnitPlacement::upOnMap, kSovietFront.x, kSovietFront.y, TTurn::tJanFeb}, false);
  EXPECT_EQ(session().neutralityPacts->UnitForcesBreak(session(), *plane, kSovietFront, kGermanFront),
            &germany());
  // Into a hex of neither partner: nothing.
  EXPECT_EQ(session().neutralityPacts->UnitForcesBreak(session(), *plane, kSovietFront, {50, 50}),
            nullptr);
  TRL_UMov record;
  record.FromColumn = kSovietFront.x;
  record.FromRow = kSovietFront.y;
  record.ToColumn = kGermanFront.x;
  record.ToRow = kGermanFront.y;
  record.UnitCount = 1;
  record.Units = {{static_cast<std::uint16_t>(plane->ID), 0, 0}};
  record.SaveUndo = true;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_TRUE(germany().ForceBreak());
  EXPECT_FALSE(ussr().ForceBreak());
  EXPECT_EQ(plane->UndoData, nullptr);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text,
            "Germany can now break its neutrality pact with USSR.");
  // A side already free is not freed again.
  EXPECT_EQ(session().neutralityPacts->UnitForcesBreak(session(), *plane, kSovietFront, kGermanFront),
            nullptr);
}

// --- On two computers ---------------------------------------------------------------------

constexpr TSmallPoint kLithuania{40, 20};
constexpr TSmallPoint kPrussia{39, 20};

// The small world on a computer: countries, an all-sea map, units, a game.
void PactWorld(Session& s) {
  SmallCountryGame(s, TDate(TTurn::tMayJun, 1940), TPhase::pLandMovement, {"North Sea"});
  s.setup.scenario = TScenarioType::scGlobalWar;
  s.setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(s.setup.scenario)];
}

// A minor country the small files lack, bound to its name.
TMinorCountry* PactMinor(Session& s, const std::string& name) {
  CountryState& cs = *s.countries;
  auto area = std::make_unique<TMinorCountry>(name);
  TMinorCountry* added = area.get();
  added->ID = static_cast<TCountryID>(cs.AllCountries.Count());
  cs.AllCountries.Adopt(std::move(area));
  added->LinkParent(added);
  const auto& names = NamedCountryNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) cs.NamedIDs[i] = added->ID;
  }
  return added;
}

// Germany and the USSR with their pact and a second Soviet pact with Japan;
// each side holds markers. A German corps stands next to Lithuania.
TUnit* BuildPactWorld(Computer& c) {
  SessionScope scope(c.session);
  Session& s = c.session;
  PactWorld(s);
  TMinorCountry* lithuania = PactMinor(s, "Lithuania");
  s.map->SetTerrain(kLithuania.x, kLithuania.y, TTerrainTypes::teClear);
  s.map->SetHexCountryID(kLithuania.x, kLithuania.y, lithuania->ID);
  s.map->SetHexControlID(kLithuania.x, kLithuania.y, lithuania->ID);
  s.map->SetTerrain(kPrussia.x, kPrussia.y, TTerrainTypes::teClear);
  s.map->SetHexCountryID(kPrussia.x, kPrussia.y, Germany);
  s.map->SetHexControlID(kPrussia.x, kPrussia.y, Germany);
  const CountryState& cs = *s.countries;
  s.neutralityPacts = std::make_unique<TNeutralityPactTable>();
  TNeutralityPact* ns =
      s.neutralityPacts->Add(s, cs.Major(MC::mcGermany), cs.Major(MC::mcUSSR), 1939, TTurn::tSepOct);
  TNeutralityPact* js =
      s.neutralityPacts->Add(s, cs.Major(MC::mcJapan), cs.Major(MC::mcUSSR), 1941, TTurn::tMarApr);
  for (std::uint8_t v : {2, 5}) ns->Country2->OEntry.Add(v);
  ns->Country2->DEntry.Add(3);
  js->Country2->DEntry.Add(1);
  TMajorCountry* germany = cs.Major(MC::mcGermany);
  germany->SetTotalLimits({5, 5, 5, 5, 5});
  germany->SetCurrLimits({5, 5, 5, 5, 5});
  s.Game()->FLocalMajorPower = germany;
  auto* corps = new TLandUnit("Inf", false, Germany, TUnitType::utInfantry, 1939);
  corps->SetMove(4);
  corps->MoveInto({TUnitPlacement::upOnMap, kPrussia.x, kPrussia.y, TTurn::tJanFeb}, false);
  return corps;
}

// Records sent by the first computer: the second applies each the same way.
template <class R>
void SendFromA(TwoComputers& net, const R& record) {
  {
    SessionScope scope(net.a.session);
    MakeGRLRecord(net.a.session, record, TGRLTransaction::New, false);
  }
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << R::Kind;
}

TEST(PactRulesOnTwoComputers, AGermanEntryIntoLithuaniaFreesTheUSSRForGood) {
  TwoComputers net;
  net.GoOnline();
  TUnit* corps = BuildPactWorld(net.a);
  BuildPactWorld(net.b);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  TRL_UMov record;
  record.FromColumn = kPrussia.x;
  record.FromRow = kPrussia.y;
  record.ToColumn = kLithuania.x;
  record.ToRow = kLithuania.y;
  record.UnitCount = 1;
  record.Units = {{static_cast<std::uint16_t>(corps->ID), 1, 0}};
  record.SaveUndo = true;
  SendFromA(net, record);
  for (Computer* c : {&net.a, &net.b}) {
    const TNeutralityPact& pact = *c->session.neutralityPacts->GetItem(0);
    EXPECT_TRUE(pact.Country2->ForceBreak());
    EXPECT_FALSE(pact.Country1->ForceBreak());
    const TUnit* moved = c->session.gameUnits->GetItem(corps->ID);
    EXPECT_EQ(moved->Hex(), kLithuania);
    EXPECT_EQ(moved->UndoData, nullptr) << "the move that broke the pact is not undoable";
  }
}

// Each kind of marker move and the breaking of the Nazi-Soviet pact, with
// its trade agreements, leave the two computers alike; a move no peer
// could send changes nothing.
TEST(PactRulesOnTwoComputers, MarkerMovesAndABreakLeaveBothComputersAlike) {
  TwoComputers net;
  net.GoOnline();
  BuildPactWorld(net.a);
  BuildPactWorld(net.b);
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    c->session.tradeAgreements = std::make_unique<TTradeAgreementTable>();
    const CountryState& cs = *c->session.countries;
    c->session.tradeAgreements->Add(cs.Major(MC::mcUSSR), cs.Major(MC::mcGermany), 2, 0, 0,
                                    TTradeLength::tlPermanent);
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::uint8_t ussr = static_cast<std::uint8_t>(MC::mcUSSR);
  const auto move = [&](std::uint8_t kind, std::uint8_t pact, std::uint8_t index,
                        std::uint8_t value, std::int32_t dest) {
    TRL_NPMM r;
    r.MajPow = ussr;
    r.PactIndex = pact;
    r.Country1 = false;
    r.MoveKind = kind;
    r.MarkerIndex = index;
    r.Value = value;
    r.DestPactIndex = dest;
    r.DestCountry1 = false;
    return r;
  };
  // Pools of the USSR: Germany pact O {2,5} D {3}; Japan pact D {1}.
  SendFromA(net, move(0, 0, 1, 5, -1));  // O 5 -> D: O {2}, D {3,5}
  SendFromA(net, move(1, 0, 0, 3, -1));  // D 3 -> O: O {2,3}, D {5}
  SendFromA(net, move(2, 0, 0, 2, 1));   // O 2 -> Japan pact's O
  SendFromA(net, move(3, 1, 0, 1, 0));   // Japan pact's D 1 -> Germany pact's D
  for (Computer* c : {&net.a, &net.b}) {
    const TNeutralityPact& ns = *c->session.neutralityPacts->GetItem(0);
    const TNeutralityPact& js = *c->session.neutralityPacts->GetItem(1);
    EXPECT_EQ(ns.Country2->OEntry.Items(), (std::vector<std::uint8_t>{3}));
    EXPECT_EQ(ns.Country2->DEntry.Items(), (std::vector<std::uint8_t>{1, 5}));
    EXPECT_EQ(js.Country2->OEntry.Items(), (std::vector<std::uint8_t>{2}));
    EXPECT_TRUE(js.Country2->DEntry.Items().empty());
  }
  // Germany hears of the USSR's moves; the mover's own computer does not.
  const auto& heard = net.b.messages().Shown();
  ASSERT_GE(heard.size(), 4u);
  EXPECT_EQ(heard[0].text,
            "USSR moved an offensive entry marker with a value of 5 to its defensive pool in its "
            "neutrality pact with Germany.");
  EXPECT_EQ(heard[2].text,
            "USSR moved an offensive entry marker from its neutrality pact with Germany to its "
            "neutrality pact with Japan.");
  // A marker of another value than the pool holds there is refused.
  const std::uint64_t before = TwoComputers::Digest(net.b);
  {
    TRL_NPMM bad = move(0, 0, 0, 6, -1);
    bad.MsgID = TRL_NPMM::Kind;
    SessionScope scope(net.b.session);
    ReceiveGRLLine(net.b.session, GRLKinds().Find(TRL_NPMM::Kind)->Write(bad));
    TwoComputers::Step(net.b);
  }
  EXPECT_TRUE(net.b.trace().Has("NPMM names no marker"));
  net.b.session.GRL().GRLEntryNum = net.a.session.GRL().GRLEntryNum;
  EXPECT_EQ(TwoComputers::Digest(net.b), before);
  // The USSR breaks the Nazi-Soviet pact: the pact and its trade go.
  {
    SessionScope scope(net.a.session);
    net.a.session.neutralityPacts->GetItem(0)->Country2->BreakPact(net.a.session);
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    ASSERT_EQ(c->session.neutralityPacts->Count(), 1);
    EXPECT_EQ(c->session.neutralityPacts->GetItem(0)->Country1->PactCountry->Value, MC::mcJapan);
    EXPECT_EQ(c->session.tradeAgreements->Count(), 0);
  }
  EXPECT_EQ(net.b.messages().Shown().back().text,
            "USSR broke its neutrality pact with Germany.");
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace neutrality_pact_rules_test
}  // namespace veltrana::testing
