// The checks of a finished set-up on the shipped world: the Soviet start
// line, the German-Soviet start lines, the partisans' overrun, the Marshalls
// question and a minor country's set-up within its borders.

#include <gtest/gtest.h>

#include <algorithm>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "countries/trade_agreement.h"
#include "game/phase_control.h"
#include "game/phase_obj.h"
#include "game/setup_groups.h"
#include "support/session_fixture.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "world/sea_area.h"
#include "world/site.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/map_loader.h"
#include "standins/rule_not_built.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;

// Each test enters a set-up with SettingUp, changes hex control and places units, then calls
// CheckSetupDone and reads its result, the continueAnyway flag and the recorded messages. The map
// is the shipped one, so most hexes are searched for by their properties; (49, 55) is the fixed
// exception. Shown messages pile up until they are cleared, so a test that checks again clears
// them before it expects none.
class SetupCheckOnTheWorld : public testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    computer.scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
    // A failure here ends SetUp at once and gtest skips the test body, but TearDown still runs;
    // its resets do no harm to pointers that were not yet filled.
    ASSERT_TRUE(LoadMapCSVFiles(session(), StandardMapPath(session())));
    session().setup.legalMajorCountries = kAllMajorCountries;
    session().gameUnits = std::make_unique<TUnitTable>();
    session().CreateGame();
    CreateUnitStacks(session());
  }
  void TearDown() override {
    // The option is set without naming a session, so it is switched off here, where it happens
    // even if the test that turned it on stopped half way.
    SetOption(TOptionalRule::Partisans, false);
    session().gameUnits.reset();
    session().unitStacks.reset();
    SessionTest::TearDown();
  }
  TMap& map() { return *session().map; }
  TMajorCountry* major(MC mc) { return session().countries->Major(mc); }
  // Puts the game straight into the set-up phase with the power both deciding and local. It may be
  // called again within a test, as the loops do: it overwrites these fields only, and leaves
  // units, hex control and recorded messages as they were.
  void SettingUp(TScenarioType scenario, MC power) {
    session().setup.scenario = scenario;
    TKROVGame& game = *session().Game();
    game.BypassPhase(TPhase::pSetup);
    // The test of ships at sea changes this to 1 after the call, so a second call there would undo
    // it.
    game.FSetupSubPhase = 2;
    game.FDeciderMP = power;
    game.FLocalMajorPower = major(power);
  }

  // The first hex, row by row, of the test.
  template <typename Test>
  TSmallPoint FirstHex(const Test& test) {
    // The scan runs over rows 0 to 194 and columns 0 to 359 and stops at the first match, so the
    // same test on an unchanged map gives the same hex each time.
    for (int r = 0; r < 195; ++r) {
      for (int c = 0; c < 360; ++c) {
        if (test(c, r)) return {static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
      }
    }
    // This failure is not fatal: the test is marked as failed but goes on with hex (0, 0), so
    // later failures may only follow from this one.
    ADD_FAILURE() << "no such hex";
    return {0, 0};
  }
  // The six neighbours of a hex.
  std::vector<TSmallPoint> Around(TSmallPoint hex) {
    std::vector<TSmallPoint> near;
    // Neighbours come in hexside order, and those off the map are left out. At the edge the list
    // is shorter than six and an index no longer equals its hexside, so callers either check the
    // size or start from an inland hex.
    for (THexsideRange hs = 0; hs < 6; ++hs) {
      TSmallPoint next;
      if (TMap::AdjacentHexLegal(hex.x, hex.y, hs, next)) near.push_back(next);
    }
    return near;
  }
  // A land hex of the country whose six neighbours are land of that country
  // across hexsides nothing closes.
  TSmallPoint InlandHex(const TGovernedArea* country, bool home) {
    // With home true the country must be the hex's home country; with home false it must be the
    // one GetHexCountry gives, which the tests can alter by changing control. The same choice
    // holds for the hex and its six neighbours.
    return FirstHex([&](int c, int r) {
      const auto in = [&](int cc, int rr) {
        return (home ? map().GetHexHomeCountry(cc, rr) : map().GetHexCountry(cc, rr)) == country &&
               !map().SeaHex(cc, rr) && map().GetTerrain(cc, rr) != TTerrainTypes::teLake;
      };
      if (!in(c, r)) return false;
      for (THexsideRange hs = 0; hs < 6; ++hs) {
        TSmallPoint next;
        // A neighbour off the map, outside the country, at sea or in a lake rules the hex out, and
        // so does any hexside with a terrain bit set. What a unit beside the hex can do then
        // depends on the unit and not on the ground between.
        if (!TMap::AdjacentHexLegal(c, r, hs, next) || !in(next.x, next.y) ||
            map().GetWeatherHexsideTerrainSet(c, r, hs) != 0) {
          return false;
        }
      }
      return true;
    });
  }
  // Makes a unit of the power and puts it on the map at once. With small true it is a division,
  // otherwise a corps; the partisans test turns on that difference.
  TLandUnit* Place(TSmallPoint hex, MC power, TUnitType type, bool small = false) {
    auto* unit = new TLandUnit("Unit", small, major(power)->ID, type, 1941);
    unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    return unit;
  }
  // All the corps go into one hex, since the start-line check is tested on how many units are near
  // and not on how they are spread.
  void Corps(TSmallPoint hex, int count) {
    for (int i = 0; i < count; ++i) Place(hex, MC::mcUSSR, TUnitType::utInfantry);
  }
  // The row comes first, as in the messages of the check: the point with x 49 and y 55 is written
  // (55, 49). The CenterOnHex notice puts x first, so this helper does not serve for it.
  static std::string Hex(TSmallPoint hex) {
    return "(" + std::to_string(hex.y) + ", " + std::to_string(hex.x) + ")";
  }
};

// Eight corps stand near the Germans, eight near Rumania and two near both. Each group alone
// reaches 8 + 2 = 10, but the two shared corps may count only once, so the total is 18 where 20
// are needed.
TEST_F(SetupCheckOnTheWorld, TheSovietStartLineCountsTheHexNearBothOnce) {
  SettingUp(TScenarioType::scBarbarossa, MC::mcUSSR);
  const TGovernedArea* germany = major(MC::mcGermany);
  const TGovernedArea* poland = session().countries->Named(TNamedCountry::ncPoland);
  const TGovernedArea* rumania = session().countries->Named(TNamedCountry::ncRumania);
  ASSERT_NE(rumania, nullptr);
  // Germany holds Poland since 1939; (49, 55) is beside both Poland and
  // Rumania.
  for (int r = 0; r < 195; ++r) {
    // This comes before the check because Polish hexes count only while Germany controls them, and
    // the corps at (49, 55) are to count for both groups.
    for (int c = 0; c < 360; ++c) {
      if (map().GetHexCountry(c, r) == poland) map().SetHexControlID(c, r, germany->ID);
    }
  }
  Corps(FirstHex([&](int c, int r) { return map().GetHexHomeCountry(c, r) == germany; }), 8);
  Corps(FirstHex([&](int c, int r) { return map().GetHexCountry(c, r) == rumania; }), 8);
  Corps({49, 55}, 2);
  // The flag starts as true so that the check must clear it: a broken start line cannot be waived
  // by the player.
  bool continueAnyway = true;
  EXPECT_FALSE(CheckSetupDone(session(), continueAnyway));
  EXPECT_FALSE(continueAnyway);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, phase_control_ids::kUSSRStartLine);
  EXPECT_EQ(messages().Shown()[0].text,
            "At least 10 USSR corps/armies must be within 2 hexes of either a German-controlled "
            "Polish hex or East Prussia, \r\nAND\r\nat least 10 other USSR corps/armies must be "
            "within 2 hexes of Rumania.\r\nYou only have 18 total units meeting these "
            "conditions.");
  // Two more near Rumania make up the line.
  Corps(FirstHex([&](int c, int r) { return map().GetHexCountry(c, r) == rumania; }), 2);
  messages().ClearShown();
  EXPECT_TRUE(CheckSetupDone(session(), continueAnyway));
  EXPECT_TRUE(messages().Shown().empty());
}

// Twelve corps near Rumania satisfy the second condition but not the first. The message must name
// only the first condition and its own count of 0, not the total of 12.
TEST_F(SetupCheckOnTheWorld, TooFewNearTheGermansIsToldFirst) {
  SettingUp(TScenarioType::scLebensraum, MC::mcUSSR);
  const TGovernedArea* rumania = session().countries->Named(TNamedCountry::ncRumania);
  Corps(FirstHex([&](int c, int r) { return map().GetHexCountry(c, r) == rumania; }), 12);
  bool continueAnyway = true;
  EXPECT_FALSE(CheckSetupDone(session(), continueAnyway));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text,
            "At least 10 USSR corps/armies must be within 2 hexes of either a German-controlled "
            "Polish hex or East Prussia.  You only have 0.");
}

// A German-held hex deep in the USSR: its Soviet neighbours are the USSR's
// start line when Germany sets up, and the hex itself Germany's when the
// USSR sets up.
TEST_F(SetupCheckOnTheWorld, EveryStartLineHexNeedsAnEnemyLandUnitBeside) {
  const TSmallPoint held = InlandHex(major(MC::mcUSSR), false);
  const std::vector<TSmallPoint> around = Around(held);
  ASSERT_EQ(around.size(), 6u);
  // Control is set on each neighbour by hand, so that all six are surely Soviet hexes touching the
  // one German hex.
  for (TSmallPoint n : around) map().SetHexControlID(n.x, n.y, major(MC::mcUSSR)->ID);
  map().SetHexControlID(held.x, held.y, major(MC::mcGermany)->ID);
  // Around gives hexside order, while the check reports the first bad hex row by row. The expected
  // one therefore has the smallest y and, among equals, the smallest x.
  TSmallPoint firstAround = around[0];
  for (TSmallPoint n : around) {
    if (n.y < firstAround.y || (n.y == firstAround.y && n.x < firstAround.x)) firstAround = n;
  }
  // The violation is the hex the message must name and the view must centre on; the guard is where
  // the setter's units are then placed to mend the line.
  struct Case {
    MC setter;
    TSmallPoint violation;
    const char* id;
    std::string text;
    TSmallPoint guard;
  };
  // Germany's guard is the held hex, which touches all six Soviet hexes at once. The USSR has a
  // single German hex to cover, so one of the neighbours is enough.
  const Case cases[] = {
      {MC::mcGermany, firstAround, phase_control_ids::kGermanStartLine,
       "There must be a German land unit adjacent to every USSR startline line hex.  Hex " +
           Hex(firstAround) + " is in violation.",
       held},
      {MC::mcUSSR, held, phase_control_ids::kSovietStartLine,
       "There must be a USSR land unit adjacent to every German startline line hex.  Hex " +
           Hex(held) + " is in violation.",
       around[2]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.setter));
    SettingUp(TScenarioType::scWakingGiant, c.setter);
    messages().ClearShown();
    bool continueAnyway = true;
    EXPECT_FALSE(CheckSetupDone(session(), continueAnyway));
    ASSERT_EQ(messages().Shown().size(), 1u);
    EXPECT_EQ(messages().Shown()[0].id, c.id);
    EXPECT_EQ(messages().Shown()[0].text, c.text);
    // The notices are not cleared between the cases, but the two cases have different violation
    // hexes, so a notice from the first cannot satisfy the second.
    EXPECT_NE(std::find(views().notices.begin(), views().notices.end(),
                        "CenterOnHex " + std::to_string(c.violation.x) + "," +
                            std::to_string(c.violation.y)),
              views().notices.end());
    // A supply unit is no combat unit; a corps beside every start-line hex is.
    TLandUnit* supply = Place(c.guard, c.setter, TUnitType::utSupply);
    EXPECT_FALSE(CheckSetupDone(session(), continueAnyway));
    TLandUnit* corps = Place(c.guard, c.setter, TUnitType::utInfantry);
    messages().ClearShown();
    EXPECT_TRUE(CheckSetupDone(session(), continueAnyway));
    EXPECT_TRUE(messages().Shown().empty());
    // Both units leave the map so that the next case starts again with no unit beside the line.
    supply->MoveOffMap(TUnitPlacement::upForcePool, TTurn::tJanFeb);
    corps->MoveOffMap(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  }
}

TEST_F(SetupCheckOnTheWorld, PartisansOverrunUnitsWithoutCombatUnitsOrAZoneOfControl) {
  SettingUp(TScenarioType::scDarkness, MC::mcJapan);
  const TGovernedArea* china = major(MC::mcChina);
  // The search goes by home country, so the hex stays Chinese at heart when control passes to
  // Japan on the next line.
  const TSmallPoint held = InlandHex(china, true);
  map().SetHexControlID(held.x, held.y, major(MC::mcJapan)->ID);
  Place(held, MC::mcJapan, TUnitType::utSupply);
  bool continueAnyway = true;
  // Without the partisans rule nobody overruns.
  EXPECT_TRUE(CheckSetupDone(session(), continueAnyway));
  SetOption(TOptionalRule::Partisans, true);
  EXPECT_FALSE(CheckSetupDone(session(), continueAnyway));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, phase_control_ids::kPartisanOverrun);
  EXPECT_EQ(messages().Shown()[0].text,
            china->Name() + " partisans will be able to overrun the units in " + Hex(held) +
                ".  You must prevent this from occurring.");
  // A division beside exerts no zone of control into the hex; a corps does.
  const TSmallPoint beside = Around(held)[0];
  Place(beside, MC::mcJapan, TUnitType::utInfantry, true);
  EXPECT_FALSE(CheckSetupDone(session(), continueAnyway));
  Place(beside, MC::mcJapan, TUnitType::utInfantry);
  messages().ClearShown();
  EXPECT_TRUE(CheckSetupDone(session(), continueAnyway));
  EXPECT_TRUE(messages().Shown().empty());
}

// Japan short of convoys for the trade with the United States is told so in
// the trade scenarios, and asked whether to go on; the scenario's other
// checks are then skipped. Without the trade nothing is asked.
TEST_F(SetupCheckOnTheWorld, JapanDefaultingOnTheTradeIsAskedWhetherToContinue) {
  session().tradeAgreements = std::make_unique<TTradeAgreementTable>();
  // The last scenario of the loop stays set, so the check after the agreement is added runs in the
  // Global War scenario.
  for (TScenarioType scenario : {TScenarioType::scMissedTheBus, TScenarioType::scLebensraum,
                                 TScenarioType::scGlobalWar}) {
    SCOPED_TRACE(static_cast<int>(scenario));
    SettingUp(scenario, MC::mcJapan);
    bool continueAnyway = false;
    // Questions asked are counted before and after each check. No answer is queued yet either, so
    // a question in this loop would also fail as unexpected.
    const std::size_t asked = messages().Asked().size();
    EXPECT_TRUE(CheckSetupDone(session(), continueAnyway));
    EXPECT_EQ(messages().Asked().size(), asked);
  }
  // No convoy is placed in this test, so adding the agreement is enough to put Japan in default.
  session().tradeAgreements->Add(major(MC::mcUnitedStates), major(MC::mcJapan), 2, 0, 0,
                                 TTradeLength::tlPermanent);
  messages().ExpectYesNo(phase_control_ids::kTradeDefault, true);
  // The flag starts as false this time, so a true value must come from the scripted yes. The
  // result is still false: a caller has to read both values to tell a default the player accepts
  // from a violation that stops the set-up.
  bool continueAnyway = false;
  EXPECT_FALSE(CheckSetupDone(session(), continueAnyway));
  EXPECT_TRUE(continueAnyway);
  ASSERT_FALSE(messages().questionTexts.empty());
  EXPECT_EQ(messages().questionTexts.back(),
            major(MC::mcJapan)->Name() +
                " is in violation of the Japan-United States trade agreement.  It does not have "
                "enough convoys in the Japanese Coast sea area.  Continue anyway?");
  session().tradeAgreements.reset();
}

// A ship left at sea must be within reach of a port it could be set up in:
// the German ports are Germany's, the others nobody's. A ship beside a
// German port passes; ships farther out are told, each in its own message.
TEST_F(SetupCheckOnTheWorld, EveryShipAtSeaMustReachAPortToReturnTo) {
  // The fixture makes only the unit stacks; the check tries out moves in the moving stacks, the
  // first of which is looked at again at the end.
  CreateMovingStacks(session());
  SettingUp(TScenarioType::scGlobalWar, MC::mcGermany);
  // The major powers' own set-up, Germany's turn.
  session().Game()->FSetupSubPhase = 1;
  session().Game()->SetupOrderIndex = 0;
  session().setup.currentScenario.RegSetupOrder[0] = static_cast<std::uint8_t>(MC::mcGermany);
  // A neutral power keeps its ships in port.
  TMajorCountry* germany = major(MC::mcGermany);
  // Relations are set from both sides, as each power is given its own view of the other.
  germany->SetRelations(major(MC::mcCommonwealth)->ID, TRelations::crWar);
  major(MC::mcCommonwealth)->SetRelations(germany->ID, TRelations::crWar);
  const auto seaAreas = static_cast<std::size_t>(session().seaAreas->Count());
  // Indexed by sea area id, and filled from every port whose home country is Germany.
  std::vector<bool> besideGermany(seaAreas);
  const TSiteList& ports = map().PortList();
  for (std::int32_t i = 0; i < ports.Count(); ++i) {
    const TSmallPoint port = ports.GetItem(i)->Location;
    if (map().GetHexHomeCountry(port.x, port.y) != germany) continue;
    map().SetHexControlID(port.x, port.y, germany->ID);
    const TCoastalData sea = map().GetAdjacentSeaAreaData(port.x, port.y);
    // The loop stops at the smaller of the stated total and the size of the array, so it never
    // reads past the end of the array.
    for (std::size_t a = 0; a < sea.AdjacentTotal && a < sea.Adjacent.size(); ++a) {
      besideGermany[sea.Adjacent[a]] = true;
    }
  }
  std::vector<std::uint8_t> home, far;
  // Ids are taken in rising order, so far[0] and far[1] are the lowest ids beside no German port.
  // Far means no more than that: the test relies on both being beyond the cruiser's reach.
  for (std::size_t id = 0; id < seaAreas; ++id) {
    (besideGermany[id] ? home : far).push_back(static_cast<std::uint8_t>(id));
  }
  ASSERT_FALSE(home.empty());
  ASSERT_GE(far.size(), 2u);
  const auto shipAt = [&](std::uint8_t SeaArea) {
    auto* ship = new TNavalUnit("Ship", germany->ID, TUnitType::utCruiser, 1939);
    // The hex for a sea area is asked for by side, so the ship lands in a box of Germany's own
    // side; the AtSea check below confirms that the move put it at sea.
    const TSmallPoint box = session().seaAreas->SeaAreaHex(SeaArea, 0, germany->Side());
    ship->MoveInto({TUnitPlacement::upOnMap, box.x, box.y, TTurn::tJanFeb}, false);
    EXPECT_TRUE(ship->AtSea);
    return ship;
  };
  shipAt(home.front());
  bool continueAnyway = true;
  EXPECT_TRUE(CheckSetupDone(session(), continueAnyway));
  EXPECT_TRUE(messages().Shown().empty());
  std::vector<std::string> expected;
  for (std::uint8_t id : {far[0], far[1]}) {
    const TNavalUnit* ship = shipAt(id);
    // Expected texts are gathered in the order the ships are placed and compared as a whole list.
    // The ship in the home area is still at sea, so a message about it would also break the match.
    expected.push_back(ship->ViewName() + " in sea area " +
                       session().seaAreas->GetItem(id)->Name() +
                       " has no port within range with an opening to which it can return to "
                       "base.");
  }
  EXPECT_FALSE(CheckSetupDone(session(), continueAnyway));
  std::vector<std::string> shown;
  for (const auto& message : messages().Shown()) {
    EXPECT_EQ(message.id, phase_control_ids::kShipWithoutPort);
    shown.push_back(message.text);
  }
  EXPECT_EQ(shown, expected);
  // The test moves leave no unit behind in the stack they used.
  EXPECT_EQ(UnitStacks(session()).WorkingMovingStacks[0]->Count(), 0);
}

// The declaration-of-war phase, set-up of an attacked minor.
class SetupOfAMinor : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  // The answer is the same for every power, so the game needs no declared war or attack to reach
  // this sub-phase.
  std::uint8_t CurrentSubPhase(TMajorCountries) const override {
    return static_cast<std::uint8_t>(TDOWSubPhase::DspSetupAttackedMinor);
  }
};

TEST_F(SetupCheckOnTheWorld, AMinorSetsUpHalfItsForcesWithinItsBorders) {
  TKROVGame& game = *session().Game();
  // The replacement is put in before the phase is entered, so the game never runs this phase with
  // the ordinary object in its place.
  game.ReplacePhaseObject(TPhase::pDeclareWar, std::make_unique<SetupOfAMinor>(TPhase::pDeclareWar));
  game.BypassPhase(TPhase::pDeclareWar);
  game.FLocalMajorPower = major(MC::mcGermany);
  TGovernedArea* rumania = session().countries->Named(TNamedCountry::ncRumania);
  // The minor is recorded on the power that sets it up, which is also the local power here.
  major(MC::mcGermany)->MinorBeingSetup = rumania->ID;
  SetupGroups(session()).MinorSetupCount = 7;  // half: 3.5, so 4 are needed
  const TSmallPoint home = InlandHex(rumania, true);
  for (int i = 0; i < 3; ++i) {
    auto* unit = new TLandUnit("Inf", false, rumania->ID, TUnitType::utInfantry, 1939);
    unit->MoveInto({TUnitPlacement::upOnMap, home.x, home.y, TTurn::tJanFeb}, false);
  }
  // A Rumanian unit abroad does not count.
  auto* abroad = new TLandUnit("Inf", false, rumania->ID, TUnitType::utInfantry, 1939);
  // This hex lies beside Rumania but not in it. Were the unit counted, the three at home and this
  // one would make the needed 4, so the refusal shows that place matters.
  abroad->MoveInto({TUnitPlacement::upOnMap, 49, 55, TTurn::tJanFeb}, false);
  bool continueAnyway = true;
  EXPECT_FALSE(CheckSetupDone(session(), continueAnyway));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, phase_control_ids::kMinorSetup);
  EXPECT_EQ(messages().Shown()[0].text,
            "At least 4 of " + rumania->Name() + "'s units must be set up within " +
                rumania->Name() + ".  You only have 3.  Note that 2 convoy points count as 1 unit.");
  auto* fourth = new TLandUnit("Inf", false, rumania->ID, TUnitType::utInfantry, 1939);
  // The fourth unit at home brings the count from 3 to 4, which is exactly the number needed.
  fourth->MoveInto({TUnitPlacement::upOnMap, home.x, home.y, TTurn::tJanFeb}, false);
  messages().ClearShown();
  EXPECT_TRUE(CheckSetupDone(session(), continueAnyway));
  EXPECT_TRUE(messages().Shown().empty());
}

}  // namespace
}  // namespace veltrana
