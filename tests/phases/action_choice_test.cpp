// The action choice: the limits each action gives by the power's row of the
// table, the halving for a conquered home country, the offensive chit (its
// count, its HQ, its naval reorganisation, the HQ restore, no second chit on
// a repeat), Communist China's limits, record 112 on unlimited activities,
// and the action dialog: the actions a neutral power may take, the chit
// boxes, the limits grid, the questions of its closing and record 111.

#include "phases/action_choice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "phases/action_form.h"
#include "phases/action_limits_form.h"
#include "phases/pick_hq_form.h"
#include "phases/turn_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_turn.h"
#include "support/small_world.h"
#include "units/stack_fixture.h"

namespace veltrana {
namespace {

using enum TMPAction;
using MC = TMajorCountries;
using testing::kLand;
using testing::kOtherLand;
using testing::kSea;
using testing::kSeaArea;
namespace fixture = testing::fixture;
constexpr std::uint8_t U = 255;

constexpr TActionLimitRow kGermany{2, 4, 6, 1, 3, 1, 6, 3};

TEST(ActionLimits, EachActionTakesItsColumnsOfTheRow) {
  struct Case {
    TMPAction action;
    bool chit;
    TLimits limits;
  };
  const Case cases[] = {
      {aNaval, false, {2, U, 0, 0, 0}},   {aAir, false, {U, 0, 3, 0, 0}},
      {aLand, false, {4, 0, 3, U, U}},    {aCombined, false, {6, 1, 1, 6, 3}},
      {aCombined, true, {U, U, 3, U, U}}, {aLand, true, {4, 0, 3, U, U}},
      {aPass, false, {0, 0, 0, 0, 0}},    {aNone, false, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ActionLimits(kGermany, c.action, c.chit), c.limits)
        << ActionName(c.action) << (c.chit ? " with a chit" : "");
  }
  EXPECT_EQ(HalvedLimit(4), 2);
  EXPECT_EQ(HalvedLimit(3), 2);
  EXPECT_EQ(HalvedLimit(1), 1);
  EXPECT_EQ(HalvedLimit(U), U);
}

class ActionChoice : public testing::StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    EveryPowerInPlayAtPeace();
    session().setup.ActivityLimitTable = {{{2, 4, 6, 1, 3, 1, 6, 3},
                                           {2, 1, 3, 1, 1, 1, 2, 1},
                                           {2, 2, 4, 2, 2, 1, 3, 1},
                                           {1, 1, 2, 1, 1, 1, 2, 1},
                                           {1, 1, 2, 1, 1, 1, 2, 1},
                                           {3, 2, 5, 2, 2, 1, 3, 1},
                                           {2, 2, 3, 1, 2, 1, 3, 1},
                                           {3, 4, 7, 3, 4, 1, 4, 2},
                                           {1, 3, 4, 1, 3, 1, 5, 2}}};
    // Past the first turn, Germany at war with France.
    game().BypassDate(TDate(TTurn::tMayJun, 1941));
    major(MC::mcGermany)->SetRelations(fixture::France, TRelations::crWar);
    major(MC::mcFrance)->SetRelations(fixture::Germany, TRelations::crWar);
    Choosing(TSides::sdAxis);
  }
  TKROVGame& game() { return *session().Game(); }
  void Choosing(TSides side) {
    game().BypassPhase(TPhase::pChooseAction);
    game().FPhasingSide = side;
    game().NeedToDecideMajorPowers = kAllMajorCountries;
  }
  // Record 111 as the dialog sends it.
  void Choose(MC mc, TMPAction action, bool chit = false, bool restore = false,
              std::uint16_t hq = 8191, std::uint8_t sea = 255) {
    TRL_CAct record;
    record.CNum = major(mc)->ID;
    record.Action = static_cast<std::uint8_t>(action);
    record.OffChit_Used = chit;
    record.OC_HQRestore = restore;
    record.OffChit_HQ = hq;
    record.OffChit_SeaArea = sea;
    MakeGRLRecord(session(), record, TGRLTransaction::Zero, true);
  }
  TLandUnit* HQAt(TSmallPoint hex, std::uint8_t reorg = 2) {
    auto* hq = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1941);
    hq->SetReorg(reorg);
    Place(*hq, hex);
    return hq;
  }
};

TEST_F(ActionChoice, AConqueredHomeCountryHalvesTheLimitsRoundingUp) {
  TMajorCountry& germany = *major(MC::mcGermany);
  germany.Conqueror = major(MC::mcFrance);
  Choose(MC::mcGermany, aLand);
  EXPECT_EQ(germany.Action_Choice, aLand);
  EXPECT_EQ(germany.TotalLimits(), (TLimits{2, 0, 2, U, U}));
  EXPECT_EQ(germany.CurrLimits(), germany.TotalLimits());

  // Completely conquered: no activity at all, and shown as land.
  germany.CompletelyConquered = true;
  Choose(MC::mcGermany, aPass);
  EXPECT_EQ(germany.Action_Choice, aLand);
  EXPECT_EQ(germany.TotalLimits(), (TLimits{}));

  // The Commonwealth without the United Kingdom.
  Choosing(TSides::sdAllied);
  country(fixture::UnitedKingdom)->Conqueror = major(MC::mcGermany);
  Choose(MC::mcCommonwealth, aCombined);
  EXPECT_EQ(major(MC::mcCommonwealth)->TotalLimits(), (TLimits{3, 1, 1, 2, 1}));
}

TEST_F(ActionChoice, ACombinedActionWithAChitIsUnlimitedButForRail) {
  TMajorCountry& germany = *major(MC::mcGermany);
  germany.Offensives = 2;
  Choose(MC::mcGermany, aCombined, true);
  EXPECT_EQ(germany.TotalLimits(), (TLimits{U, U, 3, U, U}));
  EXPECT_EQ(germany.Offensives, 1);
  EXPECT_TRUE(germany.OffChit_Used);
  // The repeat at the start of the port attack spends no second chit.
  game().BypassPhase(TPhase::pPortAttack);
  TRL_CAct again = session().GRL().Record<TRL_CAct>();
  ApplyChooseAction(session(), germany, again, true);
  EXPECT_EQ(germany.Offensives, 1);
  EXPECT_EQ(germany.TotalLimits(), (TLimits{U, U, 3, U, U}));
  // A count that wrapped below zero is none.
  germany.Offensives = 250;
  ApplyChooseAction(session(), germany, again, false);
  EXPECT_EQ(germany.Offensives, 0);
}

TEST_F(ActionChoice, TheChitsHQTakesTheOffensiveAndANavalOneReorganisesTheShips) {
  TMajorCountry& germany = *major(MC::mcGermany);
  germany.Offensives = 1;
  testing::CoastalPort(session(), kLand, kSeaArea);
  TLandUnit* hq = HQAt(kLand, 3);
  TNavalUnit* inPort = Ship(TUnitType::utCruiser);
  Place(*inPort, kLand);
  inPort->SetDisrupted(true);
  TNavalUnit* atSea = Ship(TUnitType::utCruiser);
  Place(*atSea, kSea);
  atSea->SetDisrupted(true);
  TNavalUnit* french = Ship(TUnitType::utCruiser, fixture::France);
  Place(*french, kSea);
  french->SetDisrupted(true);
  Choose(MC::mcGermany, aNaval, true, false, static_cast<std::uint16_t>(hq->ID), kSeaArea);
  EXPECT_EQ(germany.OffensiveHQ(), hq);
  EXPECT_EQ(hq->OffensivePts(), 6);
  EXPECT_FALSE(inPort->Disrupted());
  EXPECT_FALSE(atSea->Disrupted());
  EXPECT_TRUE(french->Disrupted()) << "only the power's own ships";
}

TEST_F(ActionChoice, TheHQRestoreOrganisesEveryDisruptedHQ) {
  TMajorCountry& germany = *major(MC::mcGermany);
  germany.Offensives = 1;
  TLandUnit* one = HQAt(kLand);
  TLandUnit* two = HQAt(kOtherLand);
  one->SetDisrupted(true);
  two->SetDisrupted(true);
  Choose(MC::mcGermany, aLand, false, true);
  EXPECT_FALSE(one->Disrupted());
  EXPECT_FALSE(two->Disrupted());
  EXPECT_EQ(germany.OffensiveHQ(), nullptr);
  EXPECT_EQ(germany.Offensives, 0);
}

// Communist China counts against the USSR and takes its limits from it,
// or from China when China goes all out.
TEST_F(ActionChoice, CommunistChinaTakesItsLimitsFromTheUSSROrChina) {
  Choosing(TSides::sdAllied);
  TMajorCountry& china = *major(MC::mcChina);
  china.Offensives = 1;
  const auto cc = [&] { return game().CommunistChinaTotalLimits; };
  Choose(MC::mcUSSR, aLand);
  EXPECT_EQ(cc(), (TLimits{})) << "China has not chosen";
  Choose(MC::mcChina, aLand);
  EXPECT_EQ(cc(), (TLimits{0, 0, 3, U, U})) << "the USSR's rail, land moves and attacks";
  Choose(MC::mcUSSR, aPass);
  EXPECT_EQ(cc(), (TLimits{}));
  Choose(MC::mcChina, aCombined, true);
  EXPECT_EQ(cc(), (TLimits{0, 0, 1, U, U})) << "China's own, unlimited";
  EXPECT_EQ(game().CommunistChinaCurrLimits, cc());
  Choose(MC::mcChina, aPass);
  EXPECT_EQ(cc(), (TLimits{}));
}

TEST_F(ActionChoice, AChoiceNoCorrectComputerCouldSendIsRefused) {
  const std::int32_t entries = session().GRL().GRLEntryNum;
  Choose(MC::mcUSSR, aLand);  // not of the phasing side
  Choose(MC::mcGermany, aNone);
  Choose(MC::mcGermany, aLand, true);  // no chit left
  EXPECT_EQ(major(MC::mcUSSR)->Action_Choice, aNaval);
  EXPECT_EQ(major(MC::mcGermany)->TotalLimits(), (TLimits{}));
  EXPECT_EQ(session().GRL().GRLEntryNum, entries + 3);
  EXPECT_TRUE(trace().Has("[ApplyCAct]: refused"));
}

TEST_F(ActionChoice, RecordOneHundredAndTwelveKeepsAnUnlimitedActivityUnlimited) {
  TMajorCountry& germany = *major(MC::mcGermany);
  germany.SetTotalLimits({U, 2, 3, U, U});
  germany.SetCurrLimits({U, 2, 3, U, U});
  for (const bool raise : {false, true}) {
    TRL_ActL record;
    record.Raise = raise;
    record.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
    record.Amount = 1;
    record.LimitKind = 3;
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
    EXPECT_EQ(germany.CurrLimits().LandMoves, U) << (raise ? "raised" : "lowered");
  }
  TRL_ActL lower;
  lower.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
  lower.Amount = 3;
  lower.LimitKind = 1;
  MakeGRLRecord(session(), lower, TGRLTransaction::New, true);
  EXPECT_EQ(germany.CurrLimits().NavalMoves, 0) << "a wrap below none is none";
}

// The dialog, filled for the local power.
class ActionDialog : public ActionChoice {
 protected:
  void SetUp() override {
    ActionChoice::SetUp();
    testing::OnePlayerCommandsEveryPower(session());
    Local(MC::mcGermany);
  }
  void Local(MC mc) {
    game().FLocalMajorPower = major(mc);
    game().LocalDeciding = true;
    game().SetDeciderMPGroup(MajorSetOf(mc));
  }
  TActionForm& Open() {
    form = std::make_unique<TActionForm>(session());
    form->ChangeMajorPower();
    return *form;
  }
  std::unique_ptr<TActionForm> form;
};

TEST_F(ActionDialog, ANeutralPowerMayOnlyCombineOrPassButGermanyMayAttackIn1939) {
  // At peace with every power.
  major(MC::mcGermany)->SetRelations(fixture::France, TRelations::crNeutral);
  major(MC::mcFrance)->SetRelations(fixture::Germany, TRelations::crNeutral);
  EXPECT_EQ(Open().ActionEnabled, (std::array<bool, 5>{false, false, false, true, true}));
  const TScenarioData& scenario = session().setup.currentScenario;
  ASSERT_EQ(scenario.StartTurn, TTurn::tSepOct);
  ASSERT_EQ(scenario.StartYear, 1939);
  game().BypassDate(TDate(TTurn::tSepOct, 1939));
  EXPECT_EQ(Open().ActionEnabled, (std::array<bool, 5>{false, false, true, true, true}));
  Local(MC::mcItaly);
  EXPECT_EQ(Open().ActionEnabled, (std::array<bool, 5>{false, false, false, true, true}));
}

TEST_F(ActionDialog, WithoutChitsBothBoxesAreDisabledWhateverTheAction) {
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Offensive)] = true;
  TActionForm& f = Open();
  EXPECT_TRUE(f.ChitBoxesVisible);
  for (TMPAction action : TActionForm::kActions) {
    f.ButtonCheck(action);
    EXPECT_FALSE(f.OffensiveEnabled) << ActionName(action);
    EXPECT_FALSE(f.RestoreEnabled) << ActionName(action);
  }
  // With a chit and a ready HQ, land may take the chit; the restore needs
  // a disrupted HQ; pass takes neither.
  major(MC::mcGermany)->Offensives = 1;
  HQAt(kLand);
  TActionForm& g = Open();
  g.ButtonCheck(aLand);
  EXPECT_TRUE(g.OffensiveEnabled);
  EXPECT_FALSE(g.RestoreEnabled);
  EXPECT_EQ(g.OffensiveCaption, "Use Offensive Chit for Action (1)");
  g.ButtonCheck(aNaval);
  EXPECT_FALSE(g.OffensiveEnabled) << "no HQ in a port with disrupted ships";
  g.ButtonCheck(aCombined);
  g.CBOffensiveClick(true);
  EXPECT_EQ(g.LimitsGrid[1][4], "Unlimited") << "the combined column shows the chit";
  g.ButtonCheck(aPass);
  EXPECT_FALSE(g.OffensiveEnabled);
  EXPECT_FALSE(g.OffensiveChecked);
}

TEST_F(ActionDialog, TheGridShowsTheRowHalvedForAConqueredHomeCountry) {
  TActionForm& f = Open();
  EXPECT_EQ(f.LimitsGrid[0],
            (std::vector<std::string>{"Action Type", "Naval", "Air", "Land", "Combined", "Pass"}));
  EXPECT_EQ(f.LimitsGrid[1],
            (std::vector<std::string>{"Air Missions", "2", "Unlimited", "4", "6", "None"}));
  major(MC::mcGermany)->Conqueror = major(MC::mcFrance);
  TActionForm& g = Open();
  EXPECT_EQ(g.LimitsGrid[1],
            (std::vector<std::string>{"Air Missions", "1", "Unlimited", "2", "3", "None"}));
  EXPECT_EQ(g.LimitsGrid[3][3], "2") << "rail (3 + 1) / 2";
}

TEST_F(ActionDialog, OKAsksForTheChitsHQAndSendsTheChoice) {
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Offensive)] = true;
  major(MC::mcGermany)->Offensives = 1;
  HQAt(kLand);
  TLandUnit* second = HQAt(kOtherLand);
  session().view.options.ConfirmActionChoice = true;
  TActionForm& f = Open();
  f.ButtonCheck(aLand);
  f.CBOffensiveClick(true);
  messages().ExpectYesNo("action.confirm", false);
  EXPECT_FALSE(f.OKClick()) << "the player stays";
  EXPECT_FALSE(f.Closed());
  messages().ExpectYesNo("action.confirm", true);
  // The HQ choice (dialog 17): both HQs, no sea areas for a land action;
  // its close box is refused until OK.
  shell().dialogFakes[TPickHQForm::kDialogNumber] = [&] {
    TPickHQForm& pick = *session().view.pickHQForm;
    EXPECT_EQ(pick.HQList.size(), 2u);
    EXPECT_EQ(pick.HQIndex, 0) << "the first HQ starts selected";
    EXPECT_FALSE(pick.SeaAreasVisible());
    EXPECT_FALSE(pick.FormCloseQuery());
    pick.HQListClick(1);
    pick.OKClick();
    EXPECT_TRUE(pick.FormCloseQuery());
    return 1;
  };
  EXPECT_TRUE(f.OKClick());
  EXPECT_EQ(shell().gameDialogs.back(), TPickHQForm::kDialogNumber);
  EXPECT_EQ(session().view.pickHQForm, nullptr) << "the form goes with the dialog";
  // The line after its entry number: transaction 0, By 0, Germany, land,
  // the chit, no restore, no sea area, the HQ.
  const TRL_CAct& sent = session().GRL().Record<TRL_CAct>();
  const std::string line = GRLKinds().Find(TRL_CAct::Kind)->Write(sent);
  EXPECT_EQ(line, "111," + std::to_string(sent.EntryNum) + ",0,0," +
                      std::to_string(fixture::Germany) + ",2,-1,0,255," +
                      std::to_string(second->ID));
  EXPECT_EQ(major(MC::mcGermany)->OffensiveHQ(), second);
}

// A naval chit: only an HQ in a port, not aboard, is offered; its one sea
// area holding disrupted ships shows selected and cannot be changed.
// A naval chit goes to an HQ in a port, not aboard a transport, and the sea
// area of its ships.
TEST_F(ActionDialog, ANavalChitGoesToTheHQInPortAndTheSeaAreaOfItsShips) {
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Offensive)] = true;
  major(MC::mcGermany)->Offensives = 1;
  testing::CoastalPort(session(), kLand, kSeaArea);
  TLandUnit* inPort = HQAt(kLand);
  HQAt(kOtherLand);
  // An HQ in the same port but aboard a transport is not offered either.
  TLandUnit* aboard = HQAt(kLand);
  TNavalUnit* transport = Ship(TUnitType::utNavalTransport);
  Place(*transport, kLand);
  aboard->SetTransType(TTransType::trtyBy1);
  aboard->SetTransLink(1, transport);
  ASSERT_TRUE(aboard->AboardTransport());
  TNavalUnit* ship = Ship(TUnitType::utCruiser);
  Place(*ship, kSea);
  ship->SetDisrupted(true);
  TActionForm& f = Open();
  EXPECT_TRUE(f.PortHQ);
  f.ButtonCheck(aNaval);
  ASSERT_TRUE(f.OffensiveEnabled);
  f.CBOffensiveClick(true);
  shell().dialogFakes[TPickHQForm::kDialogNumber] = [&] {
    TPickHQForm& pick = *session().view.pickHQForm;
    EXPECT_EQ(pick.HQList, (std::vector<TUnit*>{inPort}))
        << "neither the HQ outside a port nor the one aboard";
    EXPECT_TRUE(pick.SeaAreasVisible());
    EXPECT_EQ(pick.SeaAreaList.size(), 1u);
    EXPECT_EQ(pick.SeaAreaIndex, 0);
    EXPECT_FALSE(pick.SeaAreaListEnabled());
    pick.SeaAreaListClick(-1);
    EXPECT_EQ(pick.SeaAreaIndex, 0) << "a disabled list keeps its selection";
    pick.OKClick();
    return 1;
  };
  EXPECT_TRUE(f.OKClick());
  EXPECT_TRUE(messages().listRequests.empty());
  const TRL_CAct& sent = session().GRL().Record<TRL_CAct>();
  EXPECT_EQ(sent.OffChit_HQ, inPort->ID);
  EXPECT_EQ(sent.OffChit_SeaArea, kSeaArea);
  EXPECT_FALSE(ship->Disrupted());
}

TEST_F(ActionDialog, ChinasLandChitBeforeTheUSSRsChoiceIsConfirmed) {
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Offensive)] = true;
  Choosing(TSides::sdAllied);
  Local(MC::mcChina);
  major(MC::mcChina)->Offensives = 1;
  major(MC::mcChina)->SetRelations(fixture::Japan, TRelations::crWar);
  major(MC::mcJapan)->SetRelations(fixture::China, TRelations::crWar);
  auto* hq = new TLandUnit("HQ", false, fixture::China, TUnitType::utInfantryHQ, 1941);
  Place(*hq, kOtherLand);
  TActionForm& f = Open();
  f.ButtonCheck(aLand);
  f.CBOffensiveClick(true);
  ASSERT_TRUE(f.OffensiveChecked);
  messages().ExpectYesNo("action.confirm_china", false);
  EXPECT_FALSE(f.OKClick());
  EXPECT_EQ(messages().questionTexts.back(), TActionForm::kConfirmChina);
}

// The activities: one column per phasing power with what is left of each
// limit; a completely conquered power shows land, a completely conquered
// China none; Vichy France spends its controller's limits.
TEST_F(ActionDialog, TheActivitiesShowWhatIsLeftOfEachPhasingPowersLimits) {
  Choosing(TSides::sdAllied);
  TMajorCountry& ussr = *major(MC::mcUSSR);
  ussr.Action_Choice = aLand;
  ussr.SetTotalLimits({3, 0, 3, U, U});
  ussr.SetCurrLimits({1, 0, 3, U, U});
  major(MC::mcFrance)->CompletelyConquered = true;
  TActionLimitsForm limits(session());
  limits.FormShow();
  const auto column = [&](const std::string& name) {
    std::vector<std::string> cells;
    const auto& header = limits.Grid[0];
    const auto at = std::find(header.begin(), header.end(), name);
    if (at == header.end()) return cells;
    for (const auto& row : limits.Grid) cells.push_back(row[at - header.begin()]);
    return cells;
  };
  ASSERT_EQ(limits.Grid.size(), 7u);
  EXPECT_EQ(limits.Grid[0].front(), "");
  EXPECT_EQ(limits.Grid[1].front(), "Action Type");
  EXPECT_EQ(limits.Grid[0][1], major(MC::mcChina)->Name()) << "China first";
  EXPECT_EQ(column(ussr.Name()),
            (std::vector<std::string>{ussr.Name(), "Land", "1 of 3", "None", "3 of 3",
                                      "Unlimited", "Unlimited"}));
  EXPECT_EQ(column(major(MC::mcFrance)->Name())[1], "Land");
  EXPECT_TRUE(column(major(MC::mcGermany)->Name()).empty()) << "only the phasing side";

  major(MC::mcChina)->CompletelyConquered = true;
  limits.FormShow();
  EXPECT_TRUE(column(major(MC::mcChina)->Name()).empty());

  Choosing(TSides::sdAxis);
  game().VichyFranceController = major(MC::mcGermany);
  limits.FormShow();
  EXPECT_FALSE(column(major(MC::mcVichyFrance)->Name() + " *").empty());
  ASSERT_FALSE(limits.Footnotes.empty());
  EXPECT_EQ(limits.Footnotes.back(),
            "* Vichy France's activities count against the activity limits of " +
                major(MC::mcGermany)->Name() + ".");
}

}  // namespace
}  // namespace veltrana

namespace veltrana {
namespace {

// With no HQ that may take the chit the choice still closes: no HQ and no
// sea area go to the record.
TEST_F(ActionDialog, WithNoEligibleHQTheChoiceClosesWithNone) {
  auto* disrupted = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1941);
  Place(*disrupted, kLand);
  disrupted->SetDisrupted(true);
  TPickHQForm pick(session(), *major(MC::mcGermany), aLand);
  EXPECT_TRUE(pick.HQList.empty());
  EXPECT_EQ(pick.HQIndex, -1);
  pick.OKClick();
  EXPECT_TRUE(pick.Closed());
  EXPECT_EQ(pick.OffensiveHQ, TPickHQForm::kNoHQ);
  EXPECT_EQ(pick.OffensiveSeaArea, TPickHQForm::kNoSeaArea);
}

}  // namespace
}  // namespace veltrana
