// The lending dialog and its new-trade dialog: who may be offered an
// agreement, what the values may be, which agreements may change, what its
// buttons make, when it shows, and how a power's part of the lending phase
// ends; and the entries it lists for each agreement, built from a small
// fixture of resource sites.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/lending_form.h"
#include "economy/lending_phase.h"
#include "economy/new_trade_form.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_units.h"
#include "support/game_fixture.h"
#include "game/dialog_manager.h"
#include "units/unit_table.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {
namespace lending_form_test {

using namespace testing;
using MC = TMajorCountries;

// Drives the lending dialog through its own click handlers and checks what it enables, lists and
// records. Set-up leaves Anna's powers still to decide; a test then declares the wars that make
// partners, puts agreements straight into the session's table and opens the form. New and Modify
// reach the new-trade dialog through a fake kept under its dialog number, so OnNewTrade has to run
// before the click. Agreements changed behind the form's back show only after ListCurrentTrades;
// results are read from the table, the newest record and the form's list.
class Lending : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Build(0);
    game().NeedToDecideMajorPowers = kAnnasPowers;
  }
  // Sets the relation on both sides, since each power keeps its own view of the other; one call
  // alone would leave a war that only one of them knows of.
  void War(MC A, MC B) {
    major(A)->SetRelations(major(B)->ID, TRelations::crWar);
    major(B)->SetRelations(major(A)->ID, TRelations::crWar);
  }
  // Germany and Italy fight the Commonwealth: they may lend to each other
  // without limit. Japan stays neutral, so nobody lends to it.
  void GermanyAndItalyAtWar() {
    War(MC::mcGermany, MC::mcCommonwealth);
    War(MC::mcItaly, MC::mcCommonwealth);
  }
  TTradeAgreementTable& agreements() { return *session().tradeAgreements; }
  // Bypasses the dialog and its checks, so a test can set up agreements the player could not make.
  // The counts are narrowed to a byte and have to stay within 0 to 255. The reference is to the
  // table's own item, so do not keep it past a Clear or Delete.
  TTradeAgreement& Add(MC Lender, MC Receiver, int Resources, int MinOil, int BuildPoints,
                       TTradeLength Length) {
    return *agreements().GetItem(agreements().Add(
        major(Lender), major(Receiver), static_cast<std::uint8_t>(Resources),
        static_cast<std::uint8_t>(MinOil), static_cast<std::uint8_t>(BuildPoints), Length));
  }
  // The dialog as dialog 7 makes it, open on this computer.
  std::shared_ptr<TLendingForm> Open() {
    auto form = std::make_shared<TLendingForm>(session());
    // The session's view has to hold the form as well as the caller: FreeLendingForm is given only
    // the session and finds the dialog there.
    session().view.lendingForm = form;
    form->ListCurrentTrades();
    form->FormShow();
    return form;
  }
  // The player's moves on the new-trade dialog when it shows.
  void OnNewTrade(std::function<void(TNewTradeForm&)> Play) {
    // The fake stands in for showing the dialog: it plays the moves on the form found in the
    // session's view and returns. Play is copied into it, but whatever the test's own lambda
    // captured by reference must still be alive when the button is clicked.
    shell().dialogFakes[TNewTradeForm::kDialogNumber] = [this, Play] {
      Play(*session().view.newTradeForm);
      return 0;
    };
  }
  int Shown(int Dialog) {
    return static_cast<int>(std::count(shell().gameDialogs.begin(), shell().gameDialogs.end(), Dialog));
  }
  // The number of the newest record. Equal values before and after an action mean that the action
  // made no record.
  std::int32_t LastEntry() { return session().GRL().GRLEntryNum; }
  std::vector<std::string> RecipientNames(const TNewTradeForm& Form) {
    std::vector<std::string> names;
    for (const auto& r : Form.RecipientList) names.push_back(r.Name);
    return names;
  }
};

TEST_F(Lending, APowerAlreadyReceivingFromTheLenderIsNotOffered) {
  GermanyAndItalyAtWar();
  auto form = Open();
  EXPECT_EQ(form->LegalPartners, MajorSetOf(MC::mcItaly)) << "Japan is neutral, the Allies are foes";
  EXPECT_TRUE(form->NewEnabled);

  // A lent resource takes Italy out of LegalPartners, though it stays in LegalBuildPoints. New
  // depends on the first set, so it goes off even though build points would still be legal.
  Add(MC::mcGermany, MC::mcItaly, 2, 0, 0, TTradeLength::tlTemporary);
  form->ListCurrentTrades();
  EXPECT_EQ(form->LegalPartners, 0);
  EXPECT_FALSE(form->NewEnabled);
  EXPECT_TRUE(InMajorSet(form->LegalBuildPoints, MC::mcItaly))
      << "build points alone do not make a second agreement to the same receiver";

  // Italy lending resources to Germany leaves Germany only build points to
  // offer Italy.
  agreements().Delete(agreements().GetItem(0));
  // The same two powers the other way round: Italy is offered again, since Germany lends it
  // nothing yet, but resources may not flow both ways between them.
  Add(MC::mcItaly, MC::mcGermany, 1, 0, 0, TTradeLength::tlPermanent);
  form->ListCurrentTrades();
  ASSERT_EQ(form->LegalPartners, MajorSetOf(MC::mcItaly));
  // Made by hand instead of through NewButClick, so that its fields can be read after FormShow
  // without a fake.
  TNewTradeForm offer(session(), *form, nullptr);
  offer.FormShow();
  EXPECT_EQ(RecipientNames(offer), std::vector<std::string>{major(MC::mcItaly)->Name()});
  EXPECT_FALSE(offer.ResourcesEnabled);
  EXPECT_TRUE(offer.BuildPointsEnabled);
  // The 4 is dropped because the edit is disabled. With resources and build points both 0 there is
  // nothing to agree on, and OK stays off.
  offer.EResourcesChange(4);
  EXPECT_EQ(offer.EResources, 0) << "a disabled edit stays 0";
  EXPECT_FALSE(offer.OKEnabled);
}

TEST_F(Lending, NewAgreementOfThreeResourcesCapsItsOilAndReadsItsLength) {
  struct Case {
    bool oneTurn;
    const char* status;
    const char* description;
  };
  for (const Case c : {Case{false, "Temporary", "3 resources (at least 3 oil)"},
                       Case{true, "One Turn", "3 resources (at least 3 oil) [1 turn]"}}) {
    SCOPED_TRACE(c.status);
    // Without this the first round's agreement would still make Italy a receiver, leaving the
    // second round no partner and New disabled.
    agreements().Clear();
    GermanyAndItalyAtWar();
    auto form = Open();
    OnNewTrade([&](TNewTradeForm& f) {
      EXPECT_EQ(f.Caption, "Create a New Trade Agreement");
      EXPECT_FALSE(f.OKEnabled) << "nothing entered yet";
      f.EResourcesChange(3);
      // Resources go in before the oil because they are its upper limit: 5 oil asked for with 3
      // resources entered is cut to 3.
      f.EMinOilChange(5);
      EXPECT_EQ(f.EMinOil, 3) << "no more oil than resources";
      f.OneTurnClick(c.oneTurn);
      f.OKClick();
    });
    // The fake plays inside this call, so on return the record is made and the list has been made
    // again without a call from the test.
    form->NewButClick();
    const TRL_Trad& made = session().GRL().Record<TRL_Trad>();
    EXPECT_EQ(made.Source, major(MC::mcGermany)->ID);
    EXPECT_EQ(made.Dest, major(MC::mcItaly)->ID);
    EXPECT_EQ(made.Resources, 3);
    EXPECT_EQ(made.MinOilResources, 3);
    EXPECT_FALSE(made.Modify);
    // Row 0 holds the column headings, so two rows mean one agreement.
    ASSERT_EQ(form->TradeList().size(), 2u);
    EXPECT_EQ(form->TradeList()[1], (std::array<std::string, 4>{major(MC::mcGermany)->Name(),
                                                                major(MC::mcItaly)->Name(), c.status,
                                                                c.description}));
    EXPECT_TRUE(form->ModifyEnabled) << "made this turn";
  }
}

TEST_F(Lending, OnlyTemporaryOrNewAgreementsMayChange) {
  GermanyAndItalyAtWar();
  struct Case {
    TTradeLength length;
    bool madeThisTurn;
    bool changeable;
  };
  for (const Case c : {Case{TTradeLength::tlPermanent, false, false},
                       Case{TTradeLength::tlTemporary, false, true},
                       Case{TTradeLength::tlPermanent, true, true}}) {
    agreements().Clear();
    // The flag is set by hand in each case, as it decides together with the length: a permanent
    // agreement is fixed once its turn has passed, but may still change in the turn it is made.
    Add(MC::mcGermany, MC::mcItaly, 2, 0, 0, c.length).MadeThisTurn = c.madeThisTurn;
    auto form = Open();
    EXPECT_EQ(form->ModifyEnabled, c.changeable);
    EXPECT_EQ(form->DeleteEnabled, c.changeable);
  }
  // A mandatory agreement: its buttons do nothing.
  const std::int32_t before = LastEntry();
  auto form = Open();
  // The loop's last round left a permanent agreement made this turn. Taking the flag away makes it
  // the fixed one of the first case, and the form learns of it only by listing again.
  agreements().GetItem(0)->MadeThisTurn = false;
  form->ListCurrentTrades();
  // The handlers are called although their buttons are disabled, so they have to check for
  // themselves: neither a dialog nor a record may come of it.
  form->ModifyButClick();
  form->DeleteButClick();
  EXPECT_EQ(Shown(TNewTradeForm::kDialogNumber), 0);
  EXPECT_EQ(LastEntry(), before);
}

TEST_F(Lending, ModifyingMakesTheChangedValuesOnce) {
  GermanyAndItalyAtWar();
  Add(MC::mcGermany, MC::mcItaly, 2, 1, 0, TTradeLength::tlTemporary);
  auto form = Open();
  OnNewTrade([&](TNewTradeForm& f) {
    EXPECT_EQ(f.Caption, "Modify Trade Agreement");
    EXPECT_EQ(RecipientNames(f), std::vector<std::string>{major(MC::mcItaly)->Name()});
    // The dialog opens with the values of the agreement being changed. OK then waits for a
    // difference from them, here build points going from 0 to 2.
    EXPECT_EQ(f.EResources, 2);
    EXPECT_EQ(f.EMinOil, 1);
    EXPECT_FALSE(f.OKEnabled) << "nothing changed yet";
    f.EBuildPointsChange(2);
    EXPECT_TRUE(f.OKEnabled);
    f.OKClick();
  });
  form->ModifyButClick();
  // Still one agreement: a modification replaces the values of the old one instead of adding a
  // second beside it. The 2 resources that were not touched are kept.
  ASSERT_EQ(agreements().Count(), 1);
  const TTradeAgreement& a = *agreements().GetItem(0);
  EXPECT_EQ(a.TradeResources(), 2);
  EXPECT_EQ(a.TradeBuildPoints(), 2);
  EXPECT_TRUE(session().GRL().Record<TRL_Trad>().Modify);
}

TEST_F(Lending, DeleteAsksAndEndsEveryAgreementOfTheTwo) {
  GermanyAndItalyAtWar();
  Add(MC::mcGermany, MC::mcItaly, 2, 0, 0, TTradeLength::tlTemporary);
  Add(MC::mcGermany, MC::mcItaly, 0, 0, 1, TTradeLength::tlPermanent);
  auto form = Open();
  // Of the two agreements only the temporary one can be deleted, and the test does not rely on
  // where the list puts it. It clicks the rows from 1, below the headings, until Delete comes on;
  // if it never does, the assertion after the loop stops the test.
  for (std::int32_t row = 1; row <= form->TradeCount; ++row) {
    form->TradeListMouseDown(row);
    if (form->DeleteEnabled) break;
  }
  ASSERT_TRUE(form->DeleteEnabled);

  messages().ExpectYesNo(lending_form_ids::kAskDelete, false);
  form->DeleteButClick();
  EXPECT_EQ(agreements().Count(), 2) << "No keeps them";

  messages().ExpectYesNo(lending_form_ids::kAskDelete, true);
  form->DeleteButClick();
  EXPECT_EQ(messages().questionTexts.back(),
            "Are you sure that you want to delete the trade agreement?");
  const TRL_Trad& made = session().GRL().Record<TRL_Trad>();
  // A deletion is recorded as a trade whose values are all 0, so one sum checks the three fields
  // together.
  EXPECT_EQ(made.Resources + made.MinOilResources + made.BuildPoints, 0);
  EXPECT_EQ(agreements().Count(), 0) << "the build-point agreement of the two ends too";
  EXPECT_EQ(form->Curr_T_A, nullptr) << "the list was made again";
  EXPECT_EQ(form->TradeList().size(), 1u);
}

TEST_F(Lending, APowerWithNothingToDoIsDoneWithoutTheDialog) {
  struct Case {
    const char* name;
    bool atWar;  // Germany has a partner
    int shown;
  };
  // The case without a partner has to come first, since the wars declared for the second are not
  // undone.
  for (const Case c : {Case{"nothing to do", false, 0}, Case{"a partner", true, 1}}) {
    SCOPED_TRACE(c.name);
    if (c.atWar) GermanyAndItalyAtWar();
    // The earlier round took Germany out of the powers still to decide, so the set is filled again
    // before each opening.
    game().NeedToDecideMajorPowers = kAnnasPowers;
    SetDeciderGroup(session(), kAnnasPowers);
    game().FLocalMajorPower = major(MC::mcGermany);
    shell().gameDialogs.clear();
    // Goes through the game's own way of opening a dialog instead of Open, because the choice not
    // to show it and the power's end of part belong to that path.
    OpenGameDialog(session(), TLendingForm::kDialogNumber);
    EXPECT_EQ(Shown(TLendingForm::kDialogNumber), c.shown);
    // Holds in both cases: shown or not, Germany's part ends with a record for the lending phase.
    EXPECT_FALSE(InMajorSet(game().NeedToDecideMajorPowers, MC::mcGermany)) << "its 14 came";
    EXPECT_EQ(session().GRL().Record<TRL_DeDo>().Phase, static_cast<int>(TPhase::pLending));
    EXPECT_EQ(session().view.lendingForm, nullptr);
  }
}

TEST_F(Lending, OutsideThePhaseTheDialogOnlyShows) {
  GermanyAndItalyAtWar();
  Add(MC::mcGermany, MC::mcItaly, 2, 0, 0, TTradeLength::tlTemporary);
  // The phase is changed before the form is made, with a changeable agreement and a legal partner
  // in place, so only the phase can be what hides the buttons.
  game().BypassPhase(TPhase::pInitiative);
  const std::int32_t before = LastEntry();
  auto form = Open();
  EXPECT_FALSE(form->NewVisible);
  EXPECT_FALSE(form->DeleteVisible());
  EXPECT_FALSE(form->ModifyVisible());
  EXPECT_FALSE(form->SkipVisible());
  EXPECT_EQ(form->TradeList().size(), 2u) << "the agreements are listed all the same";
  form->NewButClick();
  form->ModifyButClick();
  form->DeleteButClick();
  form->SkipButClick();
  // The form is freed before the entries are compared, so that the end of the dialog is covered as
  // well as its buttons.
  FreeLendingForm(session());
  EXPECT_EQ(Shown(TNewTradeForm::kDialogNumber), 0);
  EXPECT_EQ(LastEntry(), before) << "no record, not even a 14";
}

TEST_F(Lending, SwitchingPowersEndsNobodysPartAndOpensAgain) {
  GermanyAndItalyAtWar();
  // Both powers are in the group of deciders, so that Germany has another power to hand over to.
  const TMajorCountrySet two = MajorSetOf(MC::mcGermany, MC::mcItaly);
  game().NeedToDecideMajorPowers = two;
  SetDeciderGroup(session(), two);
  game().FLocalMajorPower = major(MC::mcGermany);
  auto form = Open();
  ASSERT_TRUE(form->SkipEnabled);
  form->SkipButClick();
  EXPECT_TRUE(form->Closed());
  // The result tells a switch from a plain close. The local power is already Italy by now, while
  // both powers remain to decide even after the form is freed.
  EXPECT_EQ(form->ModalResult, TLendingForm::kSkipResult);
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcItaly));
  FreeLendingForm(session());
  EXPECT_EQ(game().NeedToDecideMajorPowers, two) << "no 14 for either power";
}

// The entries of each agreement, from the resource sites of a small world:
// Germany's sites on kLand, Italy holding kOtherLand.
class LendingEntries : public Lending {
 protected:
  void SetUp() override {
    Lending::SetUp();
    session().gameUnits = std::make_unique<TUnitTable>();
    // Makes the small world first, as the hexes given to Germany and Italy below lie on its map.
    // Each power's capital is its one hex, so entries can be checked against kLand and kOtherLand.
    BuildStackWorld(session());
    map().SetHexControlID(kLand.x, kLand.y, major(MC::mcGermany)->ID);
    map().SetHexControlID(kOtherLand.x, kOtherLand.y, major(MC::mcItaly)->ID);
    major(MC::mcGermany)->SetCapital(kLand);
    major(MC::mcItaly)->SetCapital(kOtherLand);
  }
  TMap& map() { return *session().map; }
  // Every site made here lies on kLand, so sites of one class are told apart by Index alone. The
  // source country is set by hand to match the owner.
  TGameRes& Site(TSiteClass Class, std::int32_t Index) {
    TGameResList& list = map().FResourceList;
    TGameRes& r = *list.GetItem(list.AddResource(Class, kLand.x, kLand.y, major(MC::mcGermany),
                                                 Index, false))
                       ->AsResource();
    r.Source_Country = major(MC::mcGermany);
    return r;
  }
  static std::vector<std::string> Settings(const TTradeAgreement& A) {
    std::vector<std::string> settings;
    for (const auto& e : A.Trade_Res) settings.push_back(e.Setting_Source);
    return settings;
  }
};

TEST_F(LendingEntries, SitesBoundForTheReceiverComeFirstThenOneThatCouldGo) {
  // Each site gets its destination from a different setting, which its entry names by a letter:
  // the override gives O, the default D and the current plan C. The third site is saved at kLand,
  // not in Italy, so it can only fill a placeholder.
  TGameRes& overridden = Site(TSiteClass::GameRes, 1);
  overridden.OverrideActive = true;
  overridden.OverrideAction = TResourceAction::raSave;
  overridden.OverrideDestination = kOtherLand;
  TGameRes& byDefault = Site(TSiteClass::GameRes, 2);
  byDefault.DefaultActive = true;
  byDefault.FDefaultAction = TResourceAction::raSave;
  byDefault.FDefaultDestination = kOtherLand;
  TGameRes& elsewhere = Site(TSiteClass::GameRes, 3);
  elsewhere.FAction = TResourceAction::raSave;
  elsewhere.FDestination = kLand;
  TGameRes& oil = Site(TSiteClass::OilResource, 1);
  oil.FAction = TResourceAction::raSave;
  oil.FDestination = kOtherLand;
  // Four resources: the three sites bound for Italy (the oil well counts
  // as a resource too) and a placeholder, which the site sent elsewhere
  // fills.
  TTradeAgreement& a = Add(MC::mcGermany, MC::mcItaly, 4, 0, 0, TTradeLength::tlTemporary);
  auto form = Open();

  // Opening the dialog built the entries: three for the sites bound for Italy and one to make up
  // the agreement's 4.
  ASSERT_EQ(a.Trade_Res_Count, 4);
  std::vector<std::string> settings = Settings(a);
  EXPECT_EQ(settings[3], "[C]") << "the placeholder went to the site now sent elsewhere";
  EXPECT_EQ(a.Trade_Res[3].Dest_Hex, kLand);
  EXPECT_EQ(settings[2], "C") << "the oil well, after the others by its type";
  EXPECT_EQ(TradeEntryTypeText(a.Trade_Res[2]), "Oil Resource");
  // The first two sites are of the same type, so their order is not fixed; they are compared
  // sorted.
  settings.resize(2);
  std::sort(settings.begin(), settings.end());
  EXPECT_EQ(settings, (std::vector<std::string>{"D", "O"}));
  // The resource grid: its rows and colours.
  EXPECT_EQ(form->ResourceRow(0),
            (std::array<std::string, 5>{"Type", "Location", "Action", "Destination", "O D C"}));
  // Grid rows count from 1 below the headings, so row 1 shows entry 0. The letter picks the
  // colour, and the bracketed [C] is black like a plain C.
  for (std::int32_t row = 1; row <= 4; ++row) {
    const std::string s = form->ResourceRow(row)[4];
    EXPECT_EQ(form->ResourceColour(row), s == "O"   ? TLendingCellColour::lcBlue
                                         : s == "D" ? TLendingCellColour::lcGreen
                                                    : TLendingCellColour::lcBlack);
  }
  EXPECT_EQ(form->ResourceRow(2)[2], "Save");
  EXPECT_EQ(form->ResourceRow(5), (std::array<std::string, 5>{})) << "beyond the entries";
}

TEST_F(LendingEntries, PlaceholdersOfBuildPointsAndLargeAgreements) {
  TMinorCountry* canada = AddNamedCountry<TMinorCountry>(*session().countries, "Canada");
  // Canada's capital differs from the Commonwealth's {62, 30}, so the check below can tell which
  // of them the build point is sent to.
  canada->SetCapital({60, 30});
  major(MC::mcUnitedStates)->SetCapital(kLand);
  major(MC::mcCommonwealth)->SetCapital({62, 30});
  TTradeAgreement& toChina = Add(MC::mcUnitedStates, MC::mcChina, 0, 0, 1, TTradeLength::tlTemporary);
  TTradeAgreement& toCommonwealth =
      Add(MC::mcUnitedStates, MC::mcCommonwealth, 0, 0, 1, TTradeLength::tlTemporary);
  TTradeAgreement& large = Add(MC::mcGermany, MC::mcItaly, 200, 0, 60, TTradeLength::tlTemporary);
  Open();

  ASSERT_EQ(toChina.Trade_Res_Count, 1);
  // China gets no capital in this test, and its placeholder goes to a hex of its own.
  EXPECT_EQ(toChina.Trade_Res[0].Dest_Hex, (TSmallPoint{130, 89}));
  EXPECT_EQ(toChina.Trade_Res[0].Res_Hex, kLand) << "at the lender's capital";
  ASSERT_EQ(toCommonwealth.Trade_Res_Count, 1);
  EXPECT_EQ(toCommonwealth.Trade_Res[0].Dest_Hex, canada->Capital());
  // 200 resources and 60 build points each fit in the byte the agreement stores them in, but their
  // 260 entries do not, so the count must not be kept in one.
  EXPECT_EQ(large.Trade_Res_Count, 260) << "one entry per unit, far beyond fifty";
  EXPECT_EQ(large.Trade_Res.size(), 260u);
  EXPECT_EQ(large.Trade_Res.back().Res_Kind, 3);
}

}  // namespace lending_form_test
}  // namespace veltrana
