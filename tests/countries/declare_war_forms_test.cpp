// The declaration dialogs played by a script: the majors dialog (its pact
// list, the United States' attempt decided by one roll, a failed attempt
// and a declaration on Vichy France), the minors dialog (a second
// declaration on one country, the special actions and their records), the
// voluntary alignment dialog (nothing to align, the United States question,
// switching the power) and the dialog adding a minor's units to the force
// pool. A Global War game in its declaration phase, Anna at every power.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/declare_war_forms.h"
#include "countries/entry_pool_form.h"
#include "countries/neutrality_pacts.h"
#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "countries/us_entry_actions.h"
#include "game/deciders.h"
#include "game/declare_war_phase.h"
#include "phases/impulse_fixture.h"
#include "game/weather_form.h"
#include "game/weather_phase.h"
#include "recordlog/records_turn.h"
#include "support/entry_pools_player.h"
#include "game/dialog_manager.h"

namespace veltrana::testing {
namespace declare_war_forms_test {

using MC = TMajorCountries;
using DSP = TDOWSubPhase;

// Tests call Sub and Local first, then make the form, script its answers and click. Results are
// checked on two levels: the form's own lists and texts, and the records written, whose numbers
// Count takes as text.
class DeclarationDialogs : public ImpulseTest {
 protected:
  void SetUp() override {
    Build(0);
    // With no argument, set() marks every country as legal, so a test need not enable the
    // fixture's countries one by one.
    session().setup.legalCountries.set();
    game().BypassDate(TDate(TTurn::tMayJun, 1941));
    game().BypassImpulse(3);
    game().BypassPhase(TPhase::pDeclareWar);
    Sub(DSP::DspDOWMajor);
    game().LocalDeciding = true;
    Local(MC::mcGermany);
  }
  // All major powers get the same sub-phase, so a later call of Local needs no second call of Sub.
  // The cast is needed because a phase object takes its sub-phase as a plain byte.
  void Sub(DSP Sub) {
    TPhaseObj* dow = game().PhaseObject(TPhase::pDeclareWar);
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      dow->SetCurrentSubPhase(static_cast<MC>(mc), static_cast<std::uint8_t>(Sub));
    }
  }
  // Writes the field directly, without the steps a switch in a dialog takes. Call it before making
  // a form, since the caption and lists are built for the power that is local then.
  void Local(MC mc) { game().FLocalMajorPower = major(mc); }
  TPhaseDOW& phase() { return *DeclareWarPhase(session()); }
  TUSEntry& entry() { return *USEntry(session()); }
  // Gives the row of the first equal name, or -1 if there is none. A test that puts the result
  // into ItemIndex checks first that it is at least 0, because -1 would leave nothing selected to
  // click on.
  static std::int32_t Find(const TCountryChoice& choice, const std::string& name) {
    for (std::size_t i = 0; i < choice.Names.size(); ++i) {
      if (choice.Names[i] == name) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  // The United States may try: 35 entry points and 18 tension on the
  // Germany/Italy side, a chance of 4.
  void USMayTry() {
    // Both pools are emptied first, so that the markers added below are the whole total: 5 x 7 =
    // 35 entry points and 3 x 6 = 18 tension. The numbers of markers, 5 and 3, matter too: the
    // failed attempt counts down from them.
    entry().EntryPool[0] = {};
    entry().TensionPool[0] = {};
    for (int i = 0; i < 5; ++i) entry().EntryPool[0].Add(7);
    for (int i = 0; i < 3; ++i) entry().TensionPool[0].Add(6);
    // With this option the die is asked for as "dice.number", which lets a test choose the roll.
    session().view.options.PickDice = true;
    Local(MC::mcUnitedStates);
  }
  // Reduces each declaration to who declared on whom, in the order the phase holds them. Comparing
  // the whole vector therefore checks order and number as well as content.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> Declared() {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
    for (const TWarDeclaration& d : phase().AllDeclarations()) pairs.emplace_back(d.ByC, d.OnC);
    return pairs;
  }
  // The declarer is given as a major power and turned into its country ID, while the target
  // already is an ID. Both are narrowed to bytes to match what Declared returns.
  std::pair<std::uint8_t, std::uint8_t> Pair(MC By, TCountryID On) {
    return {static_cast<std::uint8_t>(major(By)->ID), static_cast<std::uint8_t>(On)};
  }
};

// --- Declaring war on major powers ------------------------------------------------

TEST_F(DeclarationDialogs, AGermanSovietPactIsListedAsBreakableAndBreakingItOpensTheUSSR) {
  session().neutralityPacts = std::make_unique<TNeutralityPactTable>();
  session().neutralityPacts->Add(session(), major(MC::mcGermany), major(MC::mcUSSR), 1939,
                                 TTurn::tSepOct);
  // Germany may break it (the garrison rules are the pacts' own affair).
  session().neutralityPacts->FindPactCountry(major(MC::mcGermany), major(MC::mcUSSR))
      ->SetForceBreak(session(), true);
  TDOWMajorsForm form(session());
  EXPECT_EQ(form.Caption(), "Declare War on Major Powers (Germany).");
  ASSERT_EQ(form.PactsList.Names, (std::vector<std::string>{"Break Pact with USSR."}));
  EXPECT_EQ(Find(form.DeclareWarList, "USSR"), -1) << "the pact protects the USSR";
  // A breakable pact in the list is not enough: the button waits until a row is selected.
  EXPECT_FALSE(form.BreakPactEnabled());
  form.PactsList.ItemIndex = 0;
  ASSERT_TRUE(form.BreakPactEnabled());
  // No keeps the pact.
  messages().ExpectYesNo("politics.break_pact", false);
  // Each click uses up one scripted answer. After the No the row is still selected, so the second
  // click works without setting ItemIndex again.
  form.BreakPactButClick();
  EXPECT_EQ(session().neutralityPacts->Count(), 1);
  messages().ExpectYesNo("politics.break_pact", true);
  form.BreakPactButClick();
  EXPECT_EQ(session().neutralityPacts->Count(), 0);
  // The same form is read again: breaking the pact has to refresh both lists, taking the row out
  // of one and putting the USSR into the other.
  EXPECT_TRUE(form.PactsList.Names.empty());
  EXPECT_NE(Find(form.DeclareWarList, "USSR"), -1);
}

TEST_F(DeclarationDialogs, OneRollDecidesTheUnitedStatesOnGermanyAndItaly) {
  USMayTry();
  TDOWMajorsForm form(session());
  form.DeclareWarList.ItemIndex = Find(form.DeclareWarList, "Germany");
  ASSERT_GE(form.DeclareWarList.ItemIndex, 0);
  // The chance counts tenths, so 4 is shown as 40%. It is read from the rule and not written as a
  // number, which keeps the expected text in step with the pools.
  const std::int32_t chance = USDeclarationChanceOn(session(), MC::mcGermany);
  ASSERT_GE(chance, 1);
  EXPECT_EQ(form.ChanceText(),
            "Chance of US successfully declaring war: " + std::to_string(chance * 10) + "%");
  // One click needs all three answers: yes to the war, yes to including Italy, and a die of 1,
  // which succeeds with a chance of 1 or more.
  messages().ExpectYesNo("politics.declare_war", true);
  messages().ExpectYesNo("politics.us_declare_both", true);
  messages().ExpectNumber("dice.number", 1);
  form.DeclareWarButClick();
  // Record 95 is written once for each target and 96 once for the roll. After that comes 97 for a
  // success or 98 for a failure, so two targets on one roll give 2, 1, 1 and 0.
  EXPECT_EQ(Count("95"), 2);
  EXPECT_EQ(Count("96"), 1) << "a single roll";
  EXPECT_EQ(Count("97"), 1);
  EXPECT_EQ(Count("98"), 0);
  EXPECT_EQ(Declared(), (std::vector<std::pair<std::uint8_t, std::uint8_t>>{
                            Pair(MC::mcUnitedStates, fixture::Germany),
                            Pair(MC::mcUnitedStates, fixture::Italy)}));
  EXPECT_EQ(Find(form.DeclareWarList, "Germany"), -1);
  EXPECT_EQ(Find(form.DeclareWarList, "Italy"), -1);
  ASSERT_FALSE(form.WarDeclarationList.empty());
  // rfind with position 0 tests only the beginning: it gives 0 if the line starts with this text
  // and npos if not. Whatever follows the sentence is left open.
  EXPECT_EQ(form.WarDeclarationList.back().rfind("US DOW on Germany and Italy.", 0), 0u);
  // Nothing left over means that both questions and the die were really asked.
  EXPECT_EQ(messages().PendingAnswers(), 0u);
}

TEST_F(DeclarationDialogs, AFailedAttemptRemovesAnEntryAndATensionMarkerAndBarsTheButton) {
  USMayTry();
  PlayEntryPoolsDialogs(computer);
  // The markers removed are drawn at random.
  messages().numberPlayer = [](std::string_view, const auto&) {
    // The outer optional holds a value and the inner one is empty: the question is answered, but
    // with no number. Returning std::nullopt would empty the outer one, which is a different
    // answer.
    return std::optional<std::optional<int>>(std::optional<int>());
  };
  TDOWMajorsForm form(session());
  form.DeclareWarList.ItemIndex = Find(form.DeclareWarList, "Germany");
  ASSERT_GE(form.DeclareWarList.ItemIndex, 0);
  // A roll succeeds up to the chance, so the 10 scripted below fails only while the chance is
  // under 10.
  ASSERT_LT(USDeclarationChanceOn(session(), MC::mcGermany), 10);
  messages().ExpectYesNo("politics.declare_war", true);
  // No to both countries leaves Germany as the only target, hence a single record 95 below.
  messages().ExpectYesNo("politics.us_declare_both", false);
  messages().ExpectNumber("dice.number", 10);
  form.DeclareWarButClick();
  EXPECT_EQ(Count("95"), 1);
  EXPECT_EQ(Count("96"), 1);
  EXPECT_EQ(Count("97"), 0);
  EXPECT_EQ(Count("98"), 1);
  EXPECT_TRUE(phase().Flags[TPhaseDOW::USDOWFailedThisTurn]);
  EXPECT_TRUE(Declared().empty());
  // One marker is gone from each pool: 5 entry markers become 4 and 3 tension markers become 2.
  EXPECT_EQ(entry().EntryPool[0].Count(), 4);
  EXPECT_EQ(entry().TensionPool[0].Count(), 2);
  EXPECT_EQ(form.WarDeclarationList.back(), "US failed in an attempt to declare war on Germany.");
  // Whatever is selected, the United States declares no more this turn.
  form.DeclareWarList.ItemIndex = 0;
  // A row is selected, so it is the failed attempt that disables the button and not an empty
  // selection. The chance text disappears with it.
  EXPECT_FALSE(form.DeclareWarEnabled());
  EXPECT_TRUE(form.ChanceText().empty());
}

TEST_F(DeclarationDialogs, TheUnitedStatesDeclaresOnVichyFranceWithoutARoll) {
  game().VichyFranceController = major(MC::mcGermany);
  // The war is set from both sides, so that the state is the same whichever of the two powers is
  // asked.
  major(MC::mcUnitedStates)->SetRelations(fixture::Germany, TRelations::crWar);
  major(MC::mcGermany)->SetRelations(fixture::UnitedStates, TRelations::crWar);
  Local(MC::mcUnitedStates);
  TDOWMajorsForm form(session());
  const std::string vichy = major(MC::mcVichyFrance)->Name();
  form.DeclareWarList.ItemIndex = Find(form.DeclareWarList, vichy);
  ASSERT_GE(form.DeclareWarList.ItemIndex, 0);
  EXPECT_TRUE(form.ChanceText().empty());
  // The only answer scripted: there is no question about a second country and no die to pick.
  messages().ExpectYesNo("politics.declare_war", true);
  form.DeclareWarButClick();
  // Counts cannot be negative, so a sum of 0 proves that none of the four attempt records was
  // written.
  EXPECT_EQ(Count("95") + Count("96") + Count("97") + Count("98"), 0);
  EXPECT_EQ(Declared(), (std::vector<std::pair<std::uint8_t, std::uint8_t>>{
                            Pair(MC::mcUnitedStates, major(MC::mcVichyFrance)->ID)}));
  EXPECT_EQ(form.WarDeclarationList.back(), "United States declared war on " + vichy + ".");
}

// --- Declaring war on minor countries ---------------------------------------------

TEST_F(DeclarationDialogs, ASecondDeclarationOnOneCountryOnlySaysSo) {
  Sub(DSP::DspDOWMinor);
  TDOWMinorsForm form(session());
  EXPECT_EQ(form.Caption(), "Declare War on Minor Countries (Germany).");
  form.DeclareWarList.ItemIndex = Find(form.DeclareWarList, "Spain");
  ASSERT_GE(form.DeclareWarList.ItemIndex, 0);
  messages().ExpectYesNo("politics.declare_war", true);
  form.DeclareWarButClick();
  ASSERT_EQ(Declared().size(), 1u);
  const std::size_t lines = form.WarDeclarationList.size();
  // Drops the messages of the first declaration, so that the one message counted below belongs to
  // the second click. Spain is still selected, because nothing has changed ItemIndex.
  messages().ClearShown();
  form.DeclareWarButClick();  // no question: only the note
  EXPECT_EQ(Declared().size(), 1u);
  EXPECT_EQ(form.WarDeclarationList.size(), lines);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "You already declared war on Spain.");
  EXPECT_EQ(messages().PendingAnswers(), 0u);
}

// The index picks both the text in kSpecialTexts and the action itself. The kind is the number of
// the expected record, as text for Count.
struct SpecialCase {
  const char* name;
  std::uint8_t index;
  MC by;
  const char* kind;
};

class SpecialActions : public DeclarationDialogs,
                       public ::testing::WithParamInterface<SpecialCase> {};

// Each special action of the list writes its own record at once; what the
// action may do is the rules' affair, tested with them.
TEST_P(SpecialActions, WriteTheirRecord) {
  Sub(DSP::DspDOWMinor);
  Local(GetParam().by);
  Politics(session()).USCannotDeclareWarGermanyItaly = true;
  TDOWMinorsForm form(session());
  // The form's own list is overwritten, so the case does not depend on the action being on offer.
  // Names and SpecialDecisionsShown run in parallel: row 0 of one gives the text and row 0 of the
  // other the action to carry out, so both must come from the same index.
  form.SpecialList.Names = {TDOWMinorsForm::kSpecialTexts[GetParam().index]};
  form.SpecialDecisionsShown = {GetParam().index};
  form.SpecialList.ItemIndex = 0;
  ASSERT_TRUE(form.SpecialEnabled());
  form.SpecialButClick();
  EXPECT_EQ(Count(GetParam().kind), 1);
}

// The last argument names each case after its first field. GoogleTest wants such names unique and
// made of letters and digits, so a new case needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialActions,
    ::testing::Values(SpecialCase{"FinnishBorderLands", 0, MC::mcUSSR, "514"},
                      SpecialCase{"Bessarabia", 1, MC::mcUSSR, "517"},
                      SpecialCase{"BurmaRoad", 2, MC::mcJapan, "383"},
                      SpecialCase{"InternedUnits", 3, MC::mcCommonwealth, "508"},
                      SpecialCase{"PolishUnits", 4, MC::mcCommonwealth, "509"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The voluntary alignment ------------------------------------------------------

TEST_F(DeclarationDialogs, APowerWithNothingToAlignGetsNoDialogAndIsDone) {
  Sub(DSP::DspAlignMinor);
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany);
  // Checks the premise: if Germany could align some country, the dialog would have a reason to
  // appear.
  ASSERT_TRUE(major(MC::mcGermany)->CanAlignSet(true).none());
  int shown = 0;
  // The fake returns 2, the same value OpenGameDialog gives when it shows nothing. The result
  // alone cannot tell the two apart, so the counter does.
  shell().dialogFakes[13] = [&shown] {
    ++shown;
    return 2;
  };
  EXPECT_EQ(OpenGameDialog(session(), 13), 2);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Count("14"), 1) << "the power's decision ends";
}

TEST_F(DeclarationDialogs, NoToTheUnitedStatesQuestionAlignsNothing) {
  Sub(DSP::DspAlignMinor);
  Local(MC::mcCommonwealth);
  TDOWAlignForm form(session());
  EXPECT_EQ(form.Caption(), "Align Minor Countries (Commonwealth).");
  // Spain is put in by hand, which spares the test from setting up a country that the rules would
  // offer.
  form.AlignList.Names = {"Spain"};
  form.AlignListClick(0);
  ASSERT_TRUE(form.AlignEnabled());
  // The question about the United States depends on a shortage in the entry pool. With a shortage
  // of 0 the scripted No would have nothing to answer.
  ASSERT_NE(USEntryPoolShortage(session(), TUSEntryAction::eaAlliedMinorAlign,
                                major(MC::mcCommonwealth)->ID, fixture::Spain),
            0);
  messages().ExpectYesNo("politics.us_alignment_warning", false);
  EXPECT_FALSE(form.AlignButClick());
  EXPECT_EQ(Count("109"), 0);
  EXPECT_TRUE(form.NoneAligned);
  EXPECT_EQ(form.AlignList.ItemIndex, 0) << "the choice stays";
  EXPECT_EQ(major(MC::mcCommonwealth)->GetRelations(fixture::Spain), TRelations::crNeutral);
  // The same name clicked again clears the choice.
  form.AlignListClick(0);
  EXPECT_FALSE(form.AlignEnabled());
  EXPECT_TRUE(form.OKEnabled());
}

TEST_F(DeclarationDialogs, SwitchingThePowerGivesOneAndAsksTheNext) {
  Sub(DSP::DspAlignMinor);
  // Two powers must still be deciding, or there would be nobody to switch to and SkipEnabled would
  // be false.
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcItaly);
  SetDeciderGroup(session(), game().NeedToDecideMajorPowers);
  Local(MC::mcGermany);
  TDOWAlignForm form(session());
  ASSERT_TRUE(form.SkipEnabled());
  // The result starts at 2 and turns to 1 through the switch, so the two values tell whether the
  // power was changed.
  EXPECT_EQ(form.ModResult, 2);
  form.SkipClick();
  EXPECT_EQ(form.ModResult, 1);
  EXPECT_NE(game().LocalMajorPower(), major(MC::mcGermany));
  EXPECT_EQ(form.Caption(), "Align Minor Countries (" + game().LocalMajorPower()->Name() + ").");
}

// --- Adding a minor's units to the force pool ------------------------------------

TEST_F(DeclarationDialogs, TheMinorsAreListedByNameAndTheChoiceWritesItsRecord) {
  TMinorCountry* bulgaria = AddNamedCountry<TMinorCountry>(*session().countries, "Bulgaria");
  session().setup.legalCountries.set(bulgaria->ID);
  for (TCountryID id : {fixture::Spain, bulgaria->ID, fixture::Poland}) {
    major(MC::mcGermany)->SetRelations(id, TRelations::crAligned);
    // The pointer is not kept: creating the unit is enough for the form to list its country. The
    // countries are made in the order Spain, Bulgaria, Poland, so the list below also proves the
    // sorting.
    new TLandUnit("Inf", false, id, TUnitType::utInfantry, 1939);
  }
  // Aligned but without units: not listed.
  TMinorCountry* greece = AddNamedCountry<TMinorCountry>(*session().countries, "Greece");
  session().setup.legalCountries.set(greece->ID);
  major(MC::mcGermany)->SetRelations(greece->ID, TRelations::crAligned);
  TAddMinorUnitsForm form(session());
  EXPECT_EQ(form.Caption(), "Add Minor Country Units To Force Pool (Germany)");
  EXPECT_EQ(form.CountryList.Names, (std::vector<std::string>{"Bulgaria", "Poland", "Spain"}));
  EXPECT_EQ(form.CountryList.ItemIndex, 0);
  // Row 2 is Spain. Choosing a row other than the preselected 0 shows that the record follows the
  // choice and not the default.
  form.CountryList.ItemIndex = 2;
  form.OKClick();
  ASSERT_EQ(Count("107"), 1);
  EXPECT_EQ(session().GRL().Record<TRL_CMin>().CNum, fixture::Germany);
  EXPECT_EQ(session().GRL().Record<TRL_CMin>().CNum2, fixture::Spain);
}

// The buttons the phase's dialogs share: the deciding power's flag (again
// after a switch), the weather report (game dialog 10, barred while one is
// open), the US entry markers to look at only, and each dialog's help text.
TEST_F(DeclarationDialogs, TheSharedButtonsShowTheFlagWeatherMarkersAndHelp) {
  struct Case {
    const char* dialog;
    std::function<std::unique_ptr<TDOWDialogButtons>()> make;
    const char* helpEntry;
  };
  // Each entry makes its form on demand, since a form settles at its making whether the weather
  // button is enabled. The loop needs one before the report is opened and another while it is
  // open.
  const std::vector<Case> cases = {
      {"majors", [&] { return std::make_unique<TDOWMajorsForm>(session()); }, "11"},
      {"minors", [&] { return std::make_unique<TDOWMinorsForm>(session()); }, "12"},
      {"alignment", [&] { return std::make_unique<TDOWAlignForm>(session()); }, "26"},
  };
  // The pools dialog is closed by its OK as soon as it shows.
  shell().dialogFakes[TEntryPoolForm::kDialogNumber] = [&] {
    TEntryPoolForm* pools = EntryPoolForm(session());
    EXPECT_EQ(pools->Task.LegalMoves, 0) << "nothing may move";
    pools->OKButClick();
    return 1;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    std::unique_ptr<TDOWDialogButtons> form = c.make();
    EXPECT_EQ(form->Flag, major(MC::mcGermany)->Flag());
    EXPECT_EQ(form->FlagName, "Germany");
    ASSERT_TRUE(form->WeatherButEnabled);
    ASSERT_TRUE(form->USEntryChitsVisible);
    // Cleared in each pass, so that the comparison below sees this form's two dialogs alone, in
    // the order of the clicks.
    shell().gameDialogs.clear();
    form->WeatherButClick();
    form->USEntryChitsButClick();
    EXPECT_EQ(shell().gameDialogs, (std::vector<int>{10, TEntryPoolForm::kDialogNumber}));
    EXPECT_EQ(EntryPoolForm(session()), nullptr) << "the pools dialog is gone after its OK";
    form->HelpButClick();
    EXPECT_TRUE(standIns().Has("ShowHelpMessage", {"DialogHelpTexts", c.helpEntry, "0"}));
    // The report just opened is still open: a dialog made now bars the button.
    EXPECT_FALSE(c.make()->WeatherButEnabled);
    // The report has to be closed before the next pass, whose form would otherwise start with the
    // weather button barred and fail its first checks.
    static_cast<TPhaseWeather*>(game().PhaseObject(TPhase::pWeather))->Report->Close();
  }
  TAddMinorUnitsForm(session()).HelpButClick();
  EXPECT_TRUE(standIns().Has("ShowHelpMessage", {"DialogHelpTexts", "4", "0"}));
  // Switching the power shows the new one's flag.
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcItaly);
  SetDeciderGroup(session(), game().NeedToDecideMajorPowers);
  Local(MC::mcGermany);
  TDOWMajorsForm form(session());
  ASSERT_TRUE(form.SkipEnabled());
  form.SkipButClick();
  // Stops here if the power did not change, because the two comparisons below would then hold even
  // for a form that never refreshed its flag.
  ASSERT_NE(game().LocalMajorPower(), major(MC::mcGermany));
  EXPECT_EQ(form.FlagName, game().LocalMajorPower()->Name());
  EXPECT_EQ(form.Flag, game().LocalMajorPower()->Flag());
}

}  // namespace declare_war_forms_test
}  // namespace veltrana::testing
