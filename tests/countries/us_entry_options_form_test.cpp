// The US entry options and actions dialogs as models, and the main window's
// US entry commands. A Global War game on the stack world (sea with two
// land hexes: Honolulu on the first, held by the United States, Paris on the
// second, held by France) in the US entry phase; Anna commands the Axis, Ben
// the Allies with the United States. The French carrier Béarn is at sea with
// a French corps aboard, and a US naval transport waits in the US force
// pool. Dice are picked by hand.

#include <gtest/gtest.h>

#include <algorithm>

#include "../units/stack_fixture.h"
#include "countries/entry_pool_form.h"
#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "countries/us_entry_action_form.h"
#include "countries/us_entry_option_rules.h"
#include "countries/us_entry_options_form.h"
#include "game/player.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_us_entry.h"
#include "support/entry_pools_player.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "ui/action_table.h"
#include "ui/main_form.h"
#include "units/country_unit_list.h"
#include "units/naval_unit.h"
#include "world/named_places.h"

namespace veltrana {
namespace us_entry_options_form_test {

using namespace testing;
using enum TUSEntryOption;
using MC = TMajorCountries;

// The world of these tests on a computer; Ben's computer plays the United
// States.
void BuildOptionsWorld(Computer& c, bool BensComputer) {
  Session& s = c.session;
  StartStackWorldGame(s);
  s.setup.scenario = TScenarioType::scGlobalWar;
  s.setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(TScenarioType::scGlobalWar)];
  s.setup.legalMajorCountries = kAllMajorCountries;
  s.setup.legalCountries.set();
  CountryState& cs = *s.countries;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = cs.Major(static_cast<MC>(mc));
    power->SetAllRelations(TRelations::crNeutral);
    power->SetRelations(power->ID, TRelations::crForcePool);
    const bool axis =
        power->Value == MC::mcGermany || power->Value == MC::mcItaly || power->Value == MC::mcJapan;
    power->SetSide(axis ? TSides::sdAxis : TSides::sdAllied);
  }
  CreatePlayerTable(s);
  auto* anna = new TPlayer("Anna", false, false);
  anna->FID = 1;
  anna->FCountrySet = kAnnasPowers;
  auto* ben = new TPlayer("Ben", false, false);
  ben->FID = 2;
  ben->FCountrySet = kBensPowers;
  s.players->Add(anna);
  s.players->Add(ben);
  s.view.localPlayerIndex = BensComputer ? 1 : 0;
  cs.SetRankedCountries();
  cs.LinkPlayersToMPs(s.players.get());
  TKROVGame& game = *s.Game();
  game.BypassDate(TDate(TTurn::tJanFeb, 1941));
  game.BypassPhase(TPhase::pUSEntry);
  game.FLocalMajorPower = cs.Major(BensComputer ? MC::mcUnitedStates : MC::mcGermany);
  s.view.options.PickDice = true;

  TMap& map = *s.map;
  map.NamedPlaces = std::make_unique<TNamedPlaces>();
  for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
    if (TNamedPlaces::kNames[i] == "Honolulu") map.NamedPlaces->Hexes[i] = kLand;
    if (TNamedPlaces::kNames[i] == "Paris") map.NamedPlaces->Hexes[i] = kOtherLand;
  }
  map.SetHexControlID(kLand.x, kLand.y, fixture::UnitedStates);
  map.SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::France);
  const auto at = [](TSmallPoint hex) {
    return TUnitLocation{TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb};
  };
  auto* bearn = new TNavalUnit("Béarn", fixture::France, TUnitType::utCarrier, 1940);
  bearn->MoveInto(at(kSea), false);
  auto* corps = new TLandUnit("Corps", false, fixture::France, TUnitType::utInfantry, 1941);
  bearn->SetTransType(TTransType::trtyIng1);
  bearn->SetTransLink(1, corps);
  corps->SetTransType(TTransType::trtyBy1);
  corps->SetTransLink(1, bearn);
  corps->MoveInto(at(kSea), false);
  auto* transport = new TNavalUnit("AP", fixture::UnitedStates, TUnitType::utNavalTransport, 1940);
  transport->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
}

class USEntryOptionsFormTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildOptionsWorld(computer, true); }
  Session& session() { return computer.session; }
  ScriptedMessages& messages() { return computer.messages(); }
  TUSEntry& entry() { return *USEntry(session()); }
  TKROVGame& game() { return *session().Game(); }
  TMajorCountry* major(MC mc) { return session().countries->Major(mc); }
  void Markers(TEntryPool& pool, std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values) pool.Add(v);
  }
  void Rolls(std::initializer_list<int> rolls) {
    for (int roll : rolls) messages().ExpectNumber("dice.number", roll);
  }
  TUSEntryOptionsForm& Form() { return EnsureUSEntryOptionsForm(session()); }
  // US ships at Honolulu: two carriers and eight battleships.
  void PacificFleet() {
    const TUnitLocation honolulu{TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb};
    for (const char* name : {"Lexington", "Saratoga"}) {
      (new TNavalUnit(name, fixture::UnitedStates, TUnitType::utCarrier, 1940))
          ->MoveInto(honolulu, false);
    }
    for (int i = 0; i < 8; ++i) {
      (new TNavalUnit("BB", fixture::UnitedStates, TUnitType::utBattleship, 1940))
          ->MoveInto(honolulu, false);
    }
    ASSERT_TRUE(USPacificFleetAtHonolulu(session()));
  }
  std::int32_t Entries() { return session().GRL().GRLEntryNum; }
  bool Chosen(TUSEntryOption option) { return USEntryOptions(session()).OptionChosen(option); }

  Computer computer;
  SessionScope scope{computer.session};
};

// The grid as the United States' player sees it: levels (with the half
// level of the two production options), targets and costs, what keeps each
// option back; 33 rows, the declaration of war on a major power not among
// them. A chosen first option keeps the highlight while the requirements
// are those of the first open option.
TEST_F(USEntryOptionsFormTest, TheGridShowsTheOptionsAndTheFirstOpenOnesRequirements) {
  Markers(entry().EntryPool[0], {6, 6});
  Markers(entry().EntryPool[1], {6, 6});
  Politics(session()).OptionsChosen = USEntryOptionBit(useChineseBuildAC);
  TUSEntryOptionsForm& form = Form();
  EXPECT_EQ(form.Cell(0, 0), "Entry Level");
  EXPECT_EQ(form.Cell(0, 5), "Prerequisites");
  EXPECT_EQ(form.Cell(1, 1), "Yes");
  EXPECT_EQ(form.Cell(1 + static_cast<int>(useGearUp), 0), "22 (11)");
  EXPECT_EQ(form.Cell(1 + static_cast<int>(useGearUp), 5), "Chosen");  // the tension level
  EXPECT_EQ(form.Cell(1 + static_cast<int>(useLLChina), 5), "Option");
  const int last = TUSEntryOptionsForm::kListedOptions;
  EXPECT_EQ(form.Cell(last, 2), "Unrestricted naval warfare");
  EXPECT_EQ(form.Cell(last, 3), "All");
  EXPECT_EQ(form.Cell(last, 4), "22");
  EXPECT_EQ(form.HighlightedRow, 1);
  EXPECT_EQ(form.CurrentOption, useInternFrenchCV);
  EXPECT_TRUE(form.ChooseVisible);
  EXPECT_TRUE(form.ChooseEnabled);
  EXPECT_TRUE(form.RequiredText.empty());
  EXPECT_EQ(form.GIEntry, "Germany/Italy Entry: 24");
  EXPECT_EQ(form.JTension, "Japan Tension: 0");

  form.CellClick(1 + static_cast<int>(useLLChina));
  EXPECT_EQ(form.HighlightedRow, 1 + static_cast<int>(useLLChina));
  EXPECT_FALSE(form.ChooseEnabled);
  EXPECT_EQ(form.RequiredText,
            "The entry option \"Resources to China\" must be picked before this one.");
  form.CellClick(1 + static_cast<int>(useReinforceGuam));
  EXPECT_FALSE(form.ChooseEnabled);
  EXPECT_EQ(form.RequiredText,
            "The entry level against Japan needs to be at least 40 to choose "
            "this option.");
}

// Another player looks only: no Choose button, no totals nor chances, and
// an empty "Prerequisites" column.
TEST_F(USEntryOptionsFormTest, AnotherPlayerGetsNoChooseButtonNorPrerequisites) {
  game().FLocalMajorPower = major(MC::mcGermany);
  TUSEntryOptionsForm& form = Form();
  EXPECT_FALSE(form.ChooseVisible);
  EXPECT_FALSE(form.CommandsUS);
  EXPECT_TRUE(form.GIEntry.empty());
  EXPECT_TRUE(form.ChanceGI.empty());
  for (int row = 1; row <= TUSEntryOptionsForm::kListedOptions; ++row) {
    EXPECT_TRUE(form.Cell(row, 5).empty()) << row;
  }
  form.CellClick(2);
  EXPECT_FALSE(form.ChooseEnabled);
  EXPECT_TRUE(form.RequiredText.empty());
}

// With the Pacific fleet at Honolulu a Japan option asks for an adjustment:
// -3 on a tension of 4 leaves 1 tenth, so a = 1 (more than the empty Japan
// entry pool holds: the player is warned) and a roll of 2 costs no marker,
// one pick.
TEST_F(USEntryOptionsFormTest, AtHonoluluMinusThreeOnATensionOfFourLeavesOneTenth) {
  PacificFleet();
  Markers(entry().EntryPool[0], {6, 6, 6});  // the Japan total is 9 without markers of its own
  PlayEntryPoolsDialogs(computer);
  TUSEntryOptionsForm& form = Form();
  form.CellClick(1 + static_cast<int>(useResourcesChina));
  ASSERT_TRUE(form.ChooseEnabled) << form.RequiredText;
  messages().ExpectNumber("us_entry.adjust_tension", -3);
  messages().ExpectYesNo("us_entry.short_pool", true);
  Rolls({2});
  form.ChooseButClick();
  const auto& request = messages().numberRequests.front();
  EXPECT_EQ(request.prompt, "Amount to adjust tension cost (current tension cost is 4):");
  EXPECT_EQ(request.low, -3);
  EXPECT_EQ(request.high, 3);
  EXPECT_EQ(messages().questionTexts.back(),
            "There may not be enough entry markers in the Japan entry pool to move to the Japan "
            "tension pool.  Choose anyway?");
  EXPECT_TRUE(Chosen(useResourcesChina));
  EXPECT_EQ(game().EntryChitsJ, 1);
  EXPECT_EQ(form.Cell(1 + static_cast<int>(useResourcesChina), 1), "Yes");
  EXPECT_FALSE(form.NoneChosen);
  EXPECT_FALSE(form.Hidden);
}

// A target-All option costing 3 markers with one in each entry pool: the
// Germany/Italy warning, unless the United States can never declare war on
// either side; a "no" changes nothing.
TEST_F(USEntryOptionsFormTest, AnAllOptionShortOfMarkersAsksTheGermanyItalyQuestion) {
  Markers(entry().EntryPool[0], {6});
  Markers(entry().EntryPool[1], {6});
  TUSEntryOptionsForm& form = Form();
  // The grid's checks aside: one marker a side meets no entry level of 50.
  form.CellClick(1 + static_cast<int>(useUnrestricted));
  form.ChooseEnabled = true;
  for (auto [neverGI, neverJ] : {std::pair{false, false}, std::pair{true, false}}) {
    SCOPED_TRACE(neverGI);
    Politics(session()).USCannotDeclareWarGermanyItaly = neverGI;
    Politics(session()).USCannotDeclareWarJapan = neverJ;
    messages().ExpectYesNo("us_entry.short_pool", false);
    const std::int32_t before = Entries();
    form.ChooseButClick();
    EXPECT_EQ(messages().questionTexts.back(),
              "There may not be enough entry markers in the Germany/Italy entry pool to move to "
              "the Germany/Italy tension pool.  Choose anyway?");
    EXPECT_EQ(Entries(), before);
    EXPECT_FALSE(Chosen(useUnrestricted));
    EXPECT_TRUE(form.NoneChosen);
  }
  // Both sides closed for good: no question, the choice goes on.
  Politics(session()).USCannotDeclareWarJapan = true;
  PlayEntryPoolsDialogs(computer);
  Rolls({9, 0, 0});  // 22 tenths: 2 markers, each the first of its pool
  const auto warnings = [&] {
    return std::count(messages().Asked().begin(), messages().Asked().end(), "us_entry.short_pool");
  };
  const auto asked = warnings();
  form.ChooseButClick();
  EXPECT_EQ(warnings(), asked);
  EXPECT_TRUE(Chosen(useUnrestricted));
  EXPECT_EQ(entry().TensionPool[0].Count() + entry().TensionPool[1].Count(), 2);
}

// The Béarn interned: the question comes before record 370, the Béarn's
// records after it; its cargo goes to the French force pool either way.
TEST(USEntryOptionsBearn, TheBearnIsReplacedByATransportOrBecomesAmerican) {
  for (bool replace : {true, false}) {
    SCOPED_TRACE(replace);
    Computer c;
    SessionScope scope(c.session);
    BuildOptionsWorld(c, true);
    Session& s = c.session;
    USEntry(s)->EntryPool[0].Add(6);
    USEntry(s)->EntryPool[1].Add(6);
    TUSEntryOptionsForm& form = EnsureUSEntryOptionsForm(s);
    ASSERT_EQ(form.CurrentOption, useChineseBuildAC);
    form.CellClick(1 + static_cast<int>(useInternFrenchCV));
    ASSERT_TRUE(form.ChooseEnabled) << form.RequiredText;
    c.messages().ExpectNumber("dice.number", 9);  // 6 tenths: no marker
    c.messages().ExpectYesNo("us_entry.replace_bearn", replace);
    const std::int32_t before = s.GRL().GRLEntryNum;
    form.ChooseButClick();
    EXPECT_TRUE(USEntryOptions(s).OptionChosen(useInternFrenchCV));
    const auto named = [&](const char* name) -> TUnit* {
      for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
        TUnit* u = s.gameUnits->GetItem(i);
        if (u != nullptr && u->Name() == name) return u;
      }
      return nullptr;
    };
    const TUnit* bearn = named("Béarn");
    EXPECT_EQ(named("Corps")->UnitPlace(), TUnitPlacement::upForcePool);
    if (replace) {
      EXPECT_EQ(bearn->UnitPlace(), TUnitPlacement::upRemoved);
      EXPECT_EQ(named("AP")->UnitPlace(), TUnitPlacement::upProduction);
    } else {
      EXPECT_EQ(bearn->Country(), fixture::UnitedStates);
      EXPECT_EQ(bearn->UnitPlace(), TUnitPlacement::upRepair);
      EXPECT_EQ(named("AP")->UnitPlace(), TUnitPlacement::upForcePool);
    }
    // 371 and 370 first, then the Béarn's own.
    EXPECT_GE(s.GRL().GRLEntryNum, before + 4);
  }
}

// Closing without a choice in Internet play tells the other players only,
// and not when the dialog came from the Choose command.
TEST_F(USEntryOptionsFormTest, ClosingWithNoChoiceOnlineTellsTheOthers) {
  session().GRL().GameMode = 2;
  for (bool byCommand : {false, true}) {
    SCOPED_TRACE(byCommand);
    const std::int32_t before = Entries();
    OpenUSEntryOptions(session(), byCommand);
    TUSEntryOptionsForm* form = USEntryOptionsForm(session());
    ASSERT_NE(form, nullptr);
    form->FormDestroy();
    EXPECT_EQ(USEntryOptionsForm(session()), nullptr);
    if (byCommand) {
      EXPECT_EQ(Entries(), before);
    } else {
      ASSERT_EQ(Entries(), before + 1);
      const TRL_Mess& sent = session().GRL().Record<TRL_Mess>();
      EXPECT_EQ(sent.MessageString, "No US Entry Options were chosen this turn.");
      EXPECT_TRUE(sent.PlayersReceiving[0]);   // Anna
      EXPECT_FALSE(sent.PlayersReceiving[1]);  // Ben, the United States
      EXPECT_FALSE(sent.PlayersReceiving[2]);
    }
  }
  EXPECT_EQ(computer.shell().gameDialogs, (std::vector<int>{TUSEntryOptionsForm::kDialogNumber,
                                                            TUSEntryOptionsForm::kDialogNumber}));
}

// The actions dialog: one row per action, four more for the alignments and
// declarations on minor countries by group; taken actions are "Done".
TEST_F(USEntryOptionsFormTest, TheActionsDialogListsEveryActionByGroup) {
  Politics(session()).EntryActionTaken[static_cast<std::size_t>(TUSEntryAction::eaIndoChina)] =
      true;
  TUSEntryActionForm form(session());
  ASSERT_EQ(form.Rows.size(), static_cast<std::size_t>(kUSEntryActionCount + 1 + 5 + 2 + 2));
  struct Case {
    std::size_t row;
    const char* number;
    const char* die;
    const char* description;
    const char* target;
  };
  for (const Case& c : {
           Case{0, "1", "12", "Japan occupies French Indo-China. - Done", "Ja"},
           Case{3, "4", "35", "China conquered.", "Ja"},
           Case{11, "12", "2..4", "Japan occupies Chinese city.", "Ja"},
           Case{22, "23", "12", "Axis conquers Australia.", "All"},
           Case{30, "31", "3", "Axis aligns minor country (Siam).", "Ja"},
           Case{31, "31", "3", "Axis aligns minor country (not Siam).", "Ge/It"},
           Case{32, "32", "12", "Japan declares war on Poland, Spain, Turkey, or Americas.", "Ja"},
           Case{37, "32", "3",
                "Germany or Italy declares war on other minor country or Vichy France.", "Ge/It"},
           Case{38, "33", "7", "Allies support attacked minor.", "Ge/It"},
           Case{52, "47", "-25",
                "USSR declares war on Poland, Spain, Turkey, or any American country.", "Ge/It"},
           Case{57, "48", "-5",
                "France, CW, or US declares war on other minor country or Vichy "
                "France.",
                "Ge/It"},
           Case{64, "55", "18", "Vichy France is collapsed.", "Ge/It"},
       }) {
    SCOPED_TRACE(c.row);
    const TUSEntryActionForm::TRow& row = form.Rows.at(c.row);
    EXPECT_EQ(row.Number, c.number);
    EXPECT_EQ(row.Die, c.die);
    EXPECT_EQ(row.Description, c.description);
    EXPECT_EQ(row.Target, c.target);
  }
}

// The main window's four commands open their dialogs; each modal one
// returns once its player closes it, and "Choose US Entry Options." waits
// while a digression runs.
TEST_F(USEntryOptionsFormTest, TheMainWindowsCommandsOpenTheDialogs) {
  TMainForm main(session());
  TActionTable table;
  computer.events().AddPump([this] {
    if (TUSEntryActionForm* form = USEntryActionForm(session()); form && !form->Closed()) {
      EXPECT_FALSE(form->OptionsButtonVisible);
      form->OKButClick();
      return true;
    }
    return false;
  });
  PlayEntryPoolsDialogs(computer);
  game().DigressionInProgress = true;
  ExecuteCommand(session(), main, table, "AChoose_US_Entry");
  EXPECT_EQ(USEntryOptionsForm(session()), nullptr);
  game().DigressionInProgress = false;
  ExecuteCommand(session(), main, table, "AChoose_US_Entry");
  ASSERT_NE(USEntryOptionsForm(session()), nullptr);
  EXPECT_TRUE(USEntryOptionsForm(session())->OpenedByChooseCommand);
  ExecuteCommand(session(), main, table, "AUSEntryOptions");
  ExecuteCommand(session(), main, table, "AUSEntryActions");
  ExecuteCommand(session(), main, table, "AUSEntryPools");
  EXPECT_EQ(USEntryActionForm(session()), nullptr);
  EXPECT_EQ(EntryPoolForm(session()), nullptr);
  EXPECT_EQ(
      computer.shell().gameDialogs,
      (std::vector<int>{TUSEntryOptionsForm::kDialogNumber, TUSEntryOptionsForm::kDialogNumber,
                        TUSEntryActionForm::kDialogNumber, TEntryPoolForm::kDialogNumber}));
  EXPECT_FALSE(computer.standIns().Called("CommandNotBuilt"));
}

// On two computers: Ben interns the Béarn from his options dialog (its
// tension, record 371, 370, and the Béarn's records after it: replaced by
// the transport, or American) and Anna's computer ends alike; so does the
// message of a turn without a choice.
TEST(USEntryOptionsOnTwoComputers, TheBearnsInternmentAndTheNoChoiceMessageEndAlike) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    TwoComputers net;
    net.SameGame([&](Computer& c) {
      BuildOptionsWorld(c, !c.session.GRL().LocalPlayerIsOriginator);
      for (std::uint8_t side : {0, 1}) USEntry(c.session)->EntryPool[side].Add(6);
      return 0;
    });
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    const std::size_t sentBefore = net.b.transport().sent.size();
    {
      SessionScope scope(net.b.session);
      TUSEntryOptionsForm& form = EnsureUSEntryOptionsForm(net.b.session);
      form.CellClick(1 + static_cast<int>(useInternFrenchCV));
      net.b.messages().ExpectNumber("dice.number", 1);  // 6 tenths: one marker
      net.b.messages().ExpectNumber("dice.number", 0);
      net.b.messages().ExpectYesNo("us_entry.replace_bearn", replace);
      PlayEntryPoolsDialogs(net.b);
      form.ChooseButClick();
    }
    net.Settle();
    // The choice (371, 370), then the Béarn's cargo (38) and the Béarn itself.
    const std::vector<std::string> kinds = SentKinds(net.b, sentBefore);
    const auto at = [&](const char* kind) {
      return std::find(kinds.begin(), kinds.end(), kind) - kinds.begin();
    };
    const auto last = static_cast<std::ptrdiff_t>(kinds.size());
    EXPECT_EQ(at("371") + 1, at("370"));
    EXPECT_LT(at("370"), at("38"));
    if (replace) {
      EXPECT_LT(at("38"), at("413"));
      EXPECT_LT(at("413"), last);
      EXPECT_EQ(at("84"), last);
    } else {
      EXPECT_LT(at("38"), at("84"));
      EXPECT_LT(at("84"), at("211"));
      EXPECT_LT(at("211"), last);
    }
    for (Computer* c : {&net.a, &net.b}) {
      Session& s = c->session;
      EXPECT_TRUE(USEntryOptions(s).OptionChosen(useInternFrenchCV));
      const MC owner = replace ? MC::mcFrance : MC::mcUnitedStates;
      const TUnit* bearn = s.countries->Major(owner)->CUnits().FindNamedUnit("Béarn");
      ASSERT_NE(bearn, nullptr);
      EXPECT_EQ(bearn->UnitPlace(), replace ? TUnitPlacement::upRemoved : TUnitPlacement::upRepair);
      EXPECT_EQ(USEntry(s)->TensionPool[0].Count() + USEntry(s)->TensionPool[1].Count(), 1);
    }
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    if (replace) continue;
    {
      SessionScope scope(net.b.session);
      TUSEntryOptionsForm& form = EnsureUSEntryOptionsForm(net.b.session);
      form.NoneChosen = true;
      form.FormDestroy();
    }
    net.a.messages().ClearShown();
    net.Settle();
    ASSERT_FALSE(net.a.messages().Shown().empty());
    EXPECT_EQ(net.a.messages().Shown().back().text, "No US Entry Options were chosen this turn.");
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
}

}  // namespace us_entry_options_form_test
}  // namespace veltrana
