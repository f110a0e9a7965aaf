// The information windows: where the sequence of play stands for a table
// of game states and the help a row gives; the distance calculator's
// results; the relations grids, their neutral minors and "Add to force
// pool" on two computers; the record log monitor's pages.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/phase_obj.h"
#include "panels/distance_form.h"
#include "panels/record_log_monitor.h"
#include "panels/relations_form.h"
#include "panels/seq_of_play_form.h"
#include "phases/impulse_fixture.h"
#include "recordlog/records_turn.h"
#include "game/main_form_services.h"
#include "units/air_unit.h"
#include "units/land_unit.h"

namespace veltrana::testing {
namespace info_windows_test {

using enum TPhase;
using P = TSOPPanel;

class InfoWindows : public ImpulseTest {
 protected:
  void SetUp() override { Build(); }
};

// --- Sequence of play ----------------------------------------------------------------------

TEST_F(InfoWindows, SequenceOfPlayShowsTheChainDownToTheCurrentStepAndPutsTheFlagThere) {
  // One form serves the whole table, so the flag carries over from case to case and the order of
  // the cases matters. The defending bombers of a port attack find the flag on row 2 of the air
  // missions, where the interceptors' case left it, and the last case finds it where the
  // anti-aircraft fire did.
  TSeqOfPlayForm form(session());
  struct Case {
    const char* what;
    TPhase phase;
    std::function<void(Session&)> state;
    std::vector<P> panels;
    P flagPanel;
    int flagRow;
  };
  // Sets the step on the phase's own object, for the local major power. The object is looked up
  // when the case runs, not when the table is built.
  const auto sub = [](TPhase phase, int value) {
    return [phase, value](Session& s) {
      s.Game()->PhaseObject(phase)->SetCurrentSubPhase(s.Game()->LocalMajorPower()->Value,
                                                       static_cast<std::uint8_t>(value));
    };
  };
  // Air steps are kept in one field of the game and not per phase, so the same helper serves the
  // port attack and the ground support.
  const auto air = [](TAirSubPhase value) {
    return [value](Session& s) { s.Game()->FAirSubPhase = static_cast<std::uint8_t>(value); };
  };
  const std::vector<Case> cases{
      {"scrap of the reinforcement", pReinforcement, sub(pReinforcement, 1), {P::Main, P::NewTurn}, P::NewTurn, 1},
      {"the reinforcement done keeps the flag's row", pReinforcement,
       sub(pReinforcement, static_cast<int>(TReinforceSubPhase::RspDone)), {P::Main, P::NewTurn}, P::NewTurn, 1},
      {"a port attack's interceptors", pPortAttack, air(TAirSubPhase::AspInterceptD),
       {P::Main, P::Naval, P::AirMissions}, P::AirMissions, 2},
      {"a port attack's defending bombers are not its step", pPortAttack, air(TAirSubPhase::AspFlyD), {P::Main},
       P::AirMissions, 2},
      {"losses of a land combat", pLandCombatResolution,
       sub(pLandCombatResolution, static_cast<int>(TLandCombatResSubPhase::LCRspAssignLosses)),
       {P::Main, P::Land, P::LandCombat, P::ResolveLandCombat}, P::ResolveLandCombat, 6},
      {"the victory check", pVictory, nullptr, {P::Main, P::TurnEnd}, P::TurnEnd, 20},
      {"search and seizure", pSearchAndSeizure, nullptr, {P::Main, P::TurnEnd}, P::TurnEnd, 12},
      {"the air rebase", pAirRebase, nullptr, {P::Main}, P::Main, 6},
      {"ground support's anti-aircraft fire", pGroundSupport, air(TAirSubPhase::AspAntiAirA),
       {P::Main, P::Land, P::LandCombat, P::AirMissions, P::AntiAircraft}, P::AntiAircraft, 0},
      {"a naval combat without a combat leaves the flag", pNavalCombatA, nullptr,
       {P::Main, P::Naval, P::NavalCombat}, P::AntiAircraft, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The phase is set first and its step second, because the display is worked out from the two
    // together.
    game().BypassPhase(c.phase);
    // Cases without a step carry a null function, and calling an empty std::function would throw.
    if (c.state) c.state(session());
    form.RedetermineDisplay();
    std::vector<P> shown;
    for (const TSOPShown& s : form.Shown) shown.push_back(s.Panel);
    EXPECT_EQ(shown, c.panels);
    EXPECT_EQ(form.FlagPanel, c.flagPanel);
    EXPECT_EQ(form.FlagRow, c.flagRow);
  }
  // Ties the bare row numbers of the table to their texts, so a row inserted into a panel shows up
  // here as a wrong caption.
  EXPECT_EQ(form.Items(P::TurnEnd)[20], "Victory Check");
  EXPECT_EQ(form.Items(P::ResolveLandCombat)[6], "Assign Losses");
  EXPECT_EQ(form.Flag.Power, game().LocalMajorPower()->Value);
}

TEST_F(InfoWindows, SequenceOfPlayRowsGiveTheirStepsHelp) {
  TSeqOfPlayForm form(session());
  EXPECT_EQ(form.Items(P::TurnEnd)[19], "Factory Destruction");
  // The second number is the phase's value plus one, so the help entries of phases count from 1.
  EXPECT_EQ(form.RowHelp(P::TurnEnd, 19), (TSOPHelp{2, static_cast<int>(pFactoryDestruction) + 1}));
  EXPECT_EQ(form.RowHelp(P::TurnEnd, 18), (TSOPHelp{12, 8}));
  EXPECT_EQ(form.RowHelp(P::NewGame, 2), (TSOPHelp{1, 149}));
  EXPECT_EQ(form.RowHelp(P::NewImpulse, 3), (TSOPHelp{4, 3}));
  EXPECT_EQ(form.RowHelp(P::Main, 8), (TSOPHelp{11, 9}));
  game().BypassPhase(pGroundSupport);
  // Ground support lists its defending bombers third.
  EXPECT_EQ(form.RowHelp(P::AirMissions, 2), (TSOPHelp{5, static_cast<int>(TAirSubPhase::AspFlyD) + 1}));
  EXPECT_EQ(form.BackgroundHelp(), (TSOPHelp{2, static_cast<int>(pGroundSupport) + 1}));
  form.RowClick(P::TurnEnd, 19);
  // The click sends the same number as RowHelp gives for this row, passed on as text together with
  // the name of the help table.
  EXPECT_TRUE(standIns().Has("ShowHelpMessage", {"PhaseHelpTexts", std::to_string(static_cast<int>(pFactoryDestruction) + 1), "0"}));
}

// --- Distance calculator ------------------------------------------------------------------

TEST_F(InfoWindows, DistanceCalculatorGivesTheHexDistanceAndTheAirDistanceOrWhyNot) {
  // Made before the form, because the form's greatest air distance comes from the planes in the
  // game: here twice this plane's extended range.
  auto* plane = new TAirUnit("Bf 109", 1939, TUnitType::utFighter, fixture::Germany);
  plane->SetRange(4);
  TDistanceForm form(session());
  EXPECT_EQ(form.MaxAirDistance, plane->ExtendedRange() * 2);
  EXPECT_FALSE(form.CalculateEnabled);
  form.FromChanged(kLand.x, kLand.y);
  form.ToChanged(kOtherLand.x, kOtherLand.y);
  // With both ends given the button is enabled. Calculating switches it off again, as nothing has
  // changed since the result.
  EXPECT_TRUE(form.CalculateEnabled);
  form.CalculateClick();
  EXPECT_EQ(form.LDistance, std::to_string(session().map->HexDistance(kLand, kOtherLand)));
  // The air distance has not been asked for yet, so a text stands in its place although the hex
  // distance is given.
  EXPECT_EQ(form.LAirDistance, "Not calculated");
  EXPECT_FALSE(form.CalculateEnabled);
  // Beyond every plane's reach.
  form.AirDistanceClick(true);
  // A hundred columns away is out of reach, so the result is the limit with a greater-than sign
  // and not an exact distance.
  form.ToChanged(kLand.x + 100, kLand.y);
  form.CalculateClick();
  EXPECT_EQ(form.LAirDistance, "> " + std::to_string(form.MaxAirDistance));
  form.CityChosen(false, "Atlantis");
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text, "City/port 'Atlantis' not found.");
  // An unknown name shows the message and leaves the end as it was, so the column from the
  // previous step is still there.
  EXPECT_EQ(form.ToColumn, kLand.x + 100) << "nothing chosen";
  // Under extended aircraft rebasing the reach is three times the range.
  Option(TOptionalRule::ExtendedAircraftRebasing, true);
  EXPECT_EQ(TDistanceForm::GreatestAirReach(session()), plane->ExtendedRange() * 3);
}

// --- Relations ----------------------------------------------------------------------------

std::set<std::string> RowsOf(const TRelationsForm::TGrid& grid) {
  // Leaves out the first row name, so the grid must have at least one. The set drops order and
  // duplicates, which makes this fit for asking whether a country is listed but not for finding
  // its row.
  return {grid.RowNames.begin() + 1, grid.RowNames.end()};
}

TEST_F(InfoWindows, RelationsListNeutralUnconqueredMinorsOnlyWhenAsked) {
  session().setup.legalCountries.set(fixture::Spain);
  // Confirms the starting point: without it, Spain missing from the list below could have some
  // other cause than being neutral.
  ASSERT_TRUE(session().countries->AllCountries.GetItem(fixture::Spain)->AsMinorCountry()->Neutral());
  TRelationsForm form(session());
  EXPECT_EQ(form.Grids[0].ColumnTitles[1], "Germany");
  EXPECT_TRUE(RowsOf(form.Grids[0]).contains("Germany"));
  EXPECT_FALSE(RowsOf(form.Grids[0]).contains("Spain"));
  form.ShowNeutralClick(true);
  EXPECT_TRUE(RowsOf(form.Grids[0]).contains("Spain"));
  EXPECT_TRUE(RowsOf(form.Grids[1]).contains("Spain"));
  // Germany's row towards the Commonwealth reads war in its colour.
  const TRelationsForm::TGrid& axis = form.Grids[0];
  // A name that is not found gives an index equal to the size, so the ASSERT has to come before
  // the cells are read with it.
  const auto row = std::find(axis.RowNames.begin(), axis.RowNames.end(), "Commonwealth") - axis.RowNames.begin();
  ASSERT_LT(row, static_cast<long>(axis.RowNames.size()));
  EXPECT_EQ(axis.Cells[static_cast<std::size_t>(row)][1].Text, "War");
  EXPECT_EQ(axis.Cells[static_cast<std::size_t>(row)][1].Colour, 0x0000FFu);
}

// Anna's computer adds Spain's units to Germany's force pool: record 107
// is carried out on both computers, the window's grid follows, and the
// games stay alike.
TEST(RelationsOnTwoComputers, AddToForcePoolIsCarriedOutOnBoth) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    // Both computers get the same game and differ in the last argument, 1 for the second and 0 for
    // the first.
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    c.session.setup.legalCountries.set(fixture::Spain);
    // Being aligned gets Spain into the grid without the option for neutral minors, and the land
    // unit made next gives it something to add to the pool.
    c.session.countries->Major(MC::mcGermany)->SetRelations(fixture::Spain, TRelations::crAligned);
    new TLandUnit("Inf", false, fixture::Spain, TUnitType::utInfantry, 1939);
    return 0;
  });
  // The games must match before the click; otherwise the comparison at the end would say nothing
  // about the record.
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    Session& s = net.a.session;
    auto form = std::make_shared<TRelationsForm>(s);
    // The grid is refreshed through this hook. The lambda holds a shared pointer, so the form
    // lives as long as the hook is set; setting it to null below gives that reference up.
    s.view.minorAddedToForcePool = [form](Session&) { form->InitData(); };
    const auto& grid = form->Grids[0];
    const auto row = static_cast<int>(std::find(grid.RowNames.begin(), grid.RowNames.end(), "Spain") -
                                      grid.RowNames.begin());
    ASSERT_LT(row, static_cast<int>(grid.RowNames.size())) << "aligned Spain is listed";
    EXPECT_EQ(grid.Cells[static_cast<std::size_t>(row)][1].Text, "Aligned (Units)");
    form->SelectCell(row, 1);
    ASSERT_TRUE(form->AddEnabled);
    form->AddClick();
    EXPECT_FALSE(form->AddEnabled);
    // Read from the form again after the refresh. The same row index is used, so this also expects
    // Spain to have kept its place in the grid.
    EXPECT_EQ(form->Grids[0].Cells[static_cast<std::size_t>(row)][1].Text, "Force Pool");
    s.view.minorAddedToForcePool = nullptr;
  }
  // The click was made on the first computer; settling comes before the checks so that the record
  // can be carried out on the second as well.
  net.Settle();
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(c.session.countries->Major(MC::mcGermany)->GetRelations(fixture::Spain), TRelations::crForcePool);
    EXPECT_EQ(c.session.GRL().Record<TRL_CMin>().CNum2, fixture::Spain);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// --- Record log monitor -------------------------------------------------------------------

TEST(RecordLogMonitor, ALineBecomesARowWithItsNumbersAndKind) {
  // The first number, 14, goes to column 5, and 57, 12 and 3 fill columns 2 to 4. Columns 0 and 1
  // stay empty.
  const std::vector<std::string> row = TRecordLogMonitorForm::RowOf("14,57,12,3,0");
  EXPECT_EQ(row, (std::vector<std::string>{"", "", "57", "12", "3", "14", row[6]}));
  EXPECT_FALSE(row[6].empty());
  // Text that is not a list of numbers is not thrown away: it lands whole in column 5.
  EXPECT_EQ(TRecordLogMonitorForm::RowOf("junk")[5], "junk");
}

TEST_F(InfoWindows, RecordLogMonitorPagesByHundredsAndThousandsWithinTheLog) {
  // The records are written before the form is shown, enough for more than two pages of a hundred.
  for (int i = 0; i < 250; ++i) AddToForcePool(session(), fixture::Germany, fixture::Spain);
  TRecordLogMonitorForm form(session());
  form.FormShow();
  ASSERT_GE(form.Records.size(), 250u);
  // The log may hold more than the 250 added here, so the last page is worked out from the real
  // size. With exactly 250 it would start at 150.
  const auto n = static_cast<std::int32_t>(form.Records.size());
  EXPECT_EQ(form.First, 0);
  EXPECT_EQ(form.PageRows().size(), 100u);
  EXPECT_EQ(form.PageRows().front(), form.Records.front());
  form.NextClick();
  EXPECT_EQ(form.First, 100);
  form.PreviousClick();
  // The first step back returns from 100 to 0, and the second would go below zero and is held
  // there.
  form.PreviousClick();
  EXPECT_EQ(form.First, 0) << "held at the start";
  // A step of a thousand from 0 would pass the end of a log of 250, so it stops at 150, where a
  // full page still fits. Going back a thousand from there is held at 0.
  form.ForwardClick();
  EXPECT_EQ(form.First, n - 100) << "past the end: the last page";
  EXPECT_EQ(form.PageRows().back(), form.Records.back());
  form.BackClick();
  EXPECT_EQ(form.First, 0);
  form.LastClick();
  EXPECT_EQ(form.First, n - 100);
  form.FirstClick();
  EXPECT_EQ(form.First, 0);
}

}  // namespace info_windows_test
}  // namespace veltrana::testing
