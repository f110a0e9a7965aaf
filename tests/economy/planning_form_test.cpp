// The production planning dialog over the stack world: what it opens on,
// the choices of the radio groups (which records they make and for which
// view, and the refusals with their texts), the build point source list,
// the close check of saved oil, and the cells of the list and the trade
// grid.

#include "economy/planning_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "two_player_stack_game.h"
#include "countries/major_country.h"
#include "economy/production_compute.h"
#include "game/options.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_resource_plan.h"
#include "game/scenario_data.h"
#include "units/naval_unit.h"
#include "world/resource_plan.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {
namespace planning_form_test {

using namespace testing;
using MC = TMajorCountries;
using enum TResourceAction;

// Drives the production planning dialog over a small two-player world and checks its choices
// against the resources, the records made and the messages shown. A radio choice takes two steps:
// the click sets ProcessingRadioTimer, and ChangeActionDestTimerTimer, called by hand in place of
// the timer, carries it out. Tests write a resource's plan straight into its fields, open the
// form, select the resource's row and then click. Entry() before and after counts the records, and
// the last message tells of a refusal.
class PlanningDialog : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BuildTwoPlayerStackGame(computer, 0, TPhase::pProdPlanningPrelim);
    // Both land hexes are German, so that a resource on one can be planned for the other.
    for (TSmallPoint hex : {kLand, kOtherLand}) map().SetHexControlID(hex.x, hex.y, germany()->ID);
    // Saving oil needs both of these rules, so they are on for each test; the test of the refusal
    // turns one off again.
    SetOption(TOptionalRule::OilRules, true);
    SetOption(TOptionalRule::SavingResources, true);
  }
  TMap& map() { return *session().map; }
  TMajorCountry* germany() { return major(MC::mcGermany); }
  // The index tells resources of the same kind in one hex apart, so a test that puts several there
  // passes different ones. The list holds the resource, and the pointer should not be used after
  // the list is cleared.
  TGameRes* Add(TSiteClass kind, TSmallPoint hex = kLand, MC owner = MC::mcGermany, int index = 1) {
    TGameResList& list = map().FResourceList;
    return list.GetItem(list.AddResource(kind, hex.x, hex.y, major(owner), index, false))->AsResource();
  }
  // The dialog as game dialog 46 makes it, without a computation first.
  std::unique_ptr<TProductionPlanningForm> Open() {
    auto form = std::make_unique<TProductionPlanningForm>(session());
    // Set before FormShow, so that opening does not work out a plan over the one a test wrote by
    // hand.
    form->DoComputeProduction = false;
    form->FormShow();
    return form;
  }
  // Selects the resource's row.
  static void Select(TProductionPlanningForm& form, const TSite* site) {
    // Rows count from 1 and the list from 0, so row 1 is CurrentResources[0].
    for (std::int32_t row = 1; row <= form.RowCount(); ++row) {
      if (form.List.CurrentResources[static_cast<std::size_t>(row - 1)] == site) {
        form.ChangeSelectedRow(row, 1);
        return;
      }
    }
    // FAIL leaves only this helper, not the test that called it: the test runs on with whatever
    // row was selected before.
    FAIL() << "the site is not listed";
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const ShownMessage& m : messages().Shown()) texts.push_back(m.text);
    return texts;
  }
  // Empty when nothing was shown, which lets a case expect "" for no message.
  std::string LastText() { return messages().Shown().empty() ? "" : messages().Shown().back().text; }
  std::int32_t Entry() { return session().GRL().GRLEntryNum; }
};

TEST_F(PlanningDialog, OpensOnTheLocalPowerWithNoRowSelectedAndCentredOnItsCapital) {
  Add(TSiteClass::GameRes);
  auto form = Open();
  EXPECT_EQ(form->CurrentMPIndex, static_cast<int>(MC::mcGermany));
  // 0 stands for no row, since the rows start at 1.
  EXPECT_EQ(form->SelectedSiteIndex, 0);
  EXPECT_EQ(form->CurrCenterHex, germany()->Capital());
  EXPECT_TRUE(form->PanelVisible);
  EXPECT_STREQ(form->ValuesShownCaption(), "COMPUTED");
  EXPECT_FALSE(form->TradeGridVisible());
  EXPECT_TRUE(form->FlagMarked(static_cast<int>(MC::mcGermany)));
  // The flag marked is the power viewed's.
  form->FlagClick(static_cast<int>(MC::mcItaly));
  EXPECT_TRUE(form->FlagMarked(static_cast<int>(MC::mcItaly)));
  EXPECT_FALSE(form->FlagMarked(static_cast<int>(MC::mcGermany)));
  // A change of power selects the first row.
  form->FlagClick(static_cast<int>(MC::mcGermany));
  EXPECT_EQ(form->SelectedSiteIndex, 1);
  EXPECT_FALSE(form->FlagMarked(static_cast<int>(MC::mcItaly)));
  // The views step forwards with the left button, backwards otherwise.
  form->ValuesShownLabMouseDown(true);
  EXPECT_STREQ(form->ValuesShownCaption(), "DEFAULTS");
  EXPECT_STREQ(form->ClearButtonCaption(), "Clear Defaults");
  // From the defaults the first step back returns to the computed values and the second goes on to
  // the override.
  form->ValuesShownLabMouseDown(false);
  form->ValuesShownLabMouseDown(false);
  EXPECT_STREQ(form->ValuesShownCaption(), "OVERRIDE");
}

TEST_F(PlanningDialog, WithoutALocalPowerTheUncontrolledResourcesShowAndChoicesDoNothing) {
  // The hex goes to Spain, and the resource loses its owner below, so that no major power holds
  // it.
  map().SetHexCountryID(kOtherLand.x, kOtherLand.y, fixture::Spain);
  map().SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::Spain);
  Add(TSiteClass::GameRes, kOtherLand, MC::mcGermany);
  map().FResourceList.GetItem(0)->SetOwner(nullptr);
  // A factory in the same hex shows that the uncontrolled view lists resources only.
  map().FFactoryList.Add(TSiteClass::FactoryHex, kOtherLand.x, kOtherLand.y, germany());
  game().FLocalMajorPower = nullptr;
  auto form = Open();
  EXPECT_EQ(form->CurrentMPIndex, TProductionPlanningForm::kUncontrolled);
  EXPECT_FALSE(form->PanelVisible);
  // This loop would pass on an empty list as well; the row count asserted after it rules that out.
  for (const TSite* site : form->List.CurrentResources) EXPECT_TRUE(site->IsResource());
  ASSERT_GT(form->RowCount(), 0);
  form->ChangeSelectedRow(1, 1);
  // The row can be selected, but with no local power the click must not even begin a choice: no
  // timer waits and the radio group stays without a value.
  form->InSituChoicesClick(2);
  EXPECT_FALSE(form->ProcessingRadioTimer);
  EXPECT_EQ(form->InSituValue, TInSituStatus::issNone);
  EXPECT_EQ(form->TradeGridCells()[0].Text, "");
}

TEST_F(PlanningDialog, ScenarioRulesOfThePanelAndTheFlags) {
  // Gives Germany a factory that could be listed, so the loop below proves that this scenario
  // leaves factories out.
  map().FFactoryList.Add(TSiteClass::FactoryHex, kOtherLand.x, kOtherLand.y, germany());
  session().setup.scenario = TScenarioType::scGuadalcanal;
  auto form = Open();
  EXPECT_FALSE(form->PanelVisible);
  EXPECT_FALSE(form->CoastalHexesEnabled);
  for (const TSite* site : form->List.CurrentResources) EXPECT_TRUE(site->IsResource());

  // The scenario changes under the open form and takes effect at the next flag click. The refusal
  // has to leave both the power viewed and the marked flag on Germany.
  session().setup.scenario = TScenarioType::scDayOfInfamy;
  form->FlagClick(static_cast<int>(MC::mcFrance));
  EXPECT_EQ(LastText(), "France does not produce units in this scenario.");
  EXPECT_EQ(form->CurrentMPIndex, static_cast<int>(MC::mcGermany));
  EXPECT_TRUE(form->FlagMarked(static_cast<int>(MC::mcGermany)));
  EXPECT_FALSE(form->FlagMarked(static_cast<int>(MC::mcFrance)));
}

// One choice on one resource: what it was, what the dialog shows after it,
// and the records it made.
TEST_F(PlanningDialog, TheChoicesOfTheRadioGroups) {
  struct Case {
    const char* what;
    TSiteClass kind;
    TResourceAction action;
    TSmallPoint destination;
    bool defaults;     // a default is active before the choice
    bool inPlace;      // "In Place", else "Rail/Ship"
    int item;          // the radio item
    int records;       // records made
    const char* text;  // the message shown, "" for none
    TValuesShown after;
  };
  const char* idle = "Setting this type of resource to idle is not permitted.";
  const char* full = "You may not save in this location (i.e., In Place).";
  const Case cases[] = {
      {"producing in place, Produce in place", TSiteClass::GameRes, raProduction, kLand, false, true, 0, 0,
       "", TValuesShown::vstDefault},
      {"going elsewhere, Produce by rail", TSiteClass::GameRes, raProduction, kOtherLand, false, false, 0,
       0, "", TValuesShown::vstDefault},
      {"Idle without defaults is a default", TSiteClass::GameRes, raProduction, kLand, false, true, 2, 2,
       "", TValuesShown::vstDefault},
      {"Idle with defaults is an override", TSiteClass::GameRes, raProduction, kLand, true, true, 2, 2,
       "", TValuesShown::vstOverride},
      {"Idle on saved oil points", TSiteClass::OilPointResource, raSave, kLand, false, true, 2, 0, idle,
       TValuesShown::vstDefault},
      {"Idle on a build point", TSiteClass::BuildResource, raSave, kLand, false, true, 2, 0, idle,
       TValuesShown::vstDefault},
      {"Save in place where the hex holds none", TSiteClass::OilResource, raProduction, kLand, false,
       true, 1, 0, full, TValuesShown::vstDefault},
  };
  // The first two cases choose what the resource already does, so they make no record and show no
  // message. The two Idle cases on a plain resource make 2 records each and differ only in the
  // view they end on, because a default was active in one of them. The last three are refused with
  // a text and no record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map().FResourceList.Clear();
    TGameRes* r = Add(c.kind);
    r->FAction = c.action;
    r->FDestination = c.destination;
    // The default, when active, repeats the current plan, so within a pair of cases only the flag
    // makes the difference.
    r->DefaultActive = c.defaults;
    r->FDefaultAction = c.action;
    r->FDefaultDestination = c.destination;
    auto form = Open();
    Select(*form, r);
    // Drops whatever opening and selecting showed, so that the last message can only come from the
    // choice.
    messages().ClearShown();
    const std::int32_t before = Entry();
    if (c.inPlace) {
      // The two radio groups have separate handlers: one for use in the resource's own hex, the
      // other for sending it elsewhere.
      form->InSituChoicesClick(c.item);
    } else {
      form->RailShipChoicesClick(c.item);
    }
    ASSERT_TRUE(form->ProcessingRadioTimer);
    // Item 0 is Produce. Were it to replace the waiting choice, the Idle cases would end with no
    // record in place of 2.
    form->InSituChoicesClick(0);  // ignored while the choice waits
    form->ChangeActionDestTimerTimer();
    EXPECT_FALSE(form->ProcessingRadioTimer);
    EXPECT_EQ(Entry() - before, c.records);
    EXPECT_EQ(LastText(), c.text);
    EXPECT_EQ(form->ValuesShown(), c.after);
  }
  // The idle choices recorded the view they were made for.
  map().FResourceList.Clear();
  TGameRes* r = Add(TSiteClass::GameRes);
  r->FAction = raProduction;
  r->FDestination = kLand;
  auto form = Open();
  Select(*form, r);
  form->InSituChoicesClick(2);
  form->ChangeActionDestTimerTimer();
  EXPECT_TRUE(r->DefaultActive);
  EXPECT_EQ(r->FDefaultAction, raIdle);
  EXPECT_EQ(r->FAction, raProduction) << "the current plan stays until the computation";
  // The first choice left the form on the defaults. Seen from the current plan, with a default now
  // active, the same Idle click becomes an override, as in the fourth case of the table.
  form->SetValuesShown(TValuesShown::vstCurrent);
  form->InSituChoicesClick(2);
  form->ChangeActionDestTimerTimer();
  EXPECT_TRUE(r->OverrideActive);
  EXPECT_EQ(r->OverrideAction, raIdle);
}

TEST_F(PlanningDialog, ALostOilWellRefusesEveryInPlaceChoice) {
  auto* oil = static_cast<TOilResource*>(Add(TSiteClass::OilResource));
  // The damage and the lost action are both set by hand, as no computation runs here to derive one
  // from the other.
  oil->Damaged = true;
  oil->FAction = raLost_Dam;
  auto form = Open();
  Select(*form, oil);
  EXPECT_EQ(form->InSituValue, TInSituStatus::issLost);
  // Produce and Idle, by their item numbers in the radio group. Each must be refused with the same
  // text and leave no record.
  for (int item : {0, 2}) {
    const std::int32_t before = Entry();
    form->InSituChoicesClick(item);
    form->ChangeActionDestTimerTimer();
    EXPECT_EQ(LastText(), "Oil resources that have been lost, cannot be used.");
    EXPECT_EQ(Entry(), before);
  }
  EXPECT_EQ(form->ResourceCells(form->SelectedSiteIndex)[2], (TCell{"Damaged", TCellColour::Red}));
}

TEST_F(PlanningDialog, ANeutralItalyMaySaveOneOilPointAFranceMore) {
  const std::string neutral =
      "Neutral major powers may only save 1 oil point per turn.  An oil point in ";
  // Puts France among the first player's countries, so that both powers can be viewed and planned
  // for by the same local player.
  player(0)->FCountrySet |= MajorSetOf(MC::mcFrance);
  for (MC power : {MC::mcItaly, MC::mcFrance}) {
    SCOPED_TRACE(static_cast<int>(power));
    map().FResourceList.Clear();
    // The hex passes to the power under test, since set-up gave it to Germany.
    map().SetHexControlID(kLand.x, kLand.y, major(power)->ID);
    TGameRes* oil = Add(TSiteClass::OilResource, kLand, power);
    oil->FAction = raProduction;
    oil->FDestination = kLand;
    // The one oil point allowed is already used, and in the other hex, so saving here would be a
    // second one.
    major(power)->SavedAnOilPoint = true;
    major(power)->SavedOilPointLocation = kOtherLand;
    ASSERT_TRUE(major(power)->Neutral());
    auto form = Open();
    // The form opens on Germany, the local power, so the view has to move before the oil can be
    // found in the list.
    form->FlagClick(static_cast<int>(power));
    Select(*form, oil);
    messages().ClearShown();
    form->InSituChoicesClick(1);
    form->ChangeActionDestTimerTimer();
    // rfind from position 0 is a test of the beginning only, as the text goes on to name a place.
    // For France the test asks just that this refusal is not the one given.
    const bool refusedAsNeutral = LastText().rfind(neutral, 0) == 0;
    EXPECT_EQ(refusedAsNeutral, power == MC::mcItaly) << LastText();
  }
}

TEST_F(PlanningDialog, SavingRefusedByTheOptionalRulesLeavesIdleAndNoSelection) {
  SetOption(TOptionalRule::SavingResources, false);
  TGameRes* oil = Add(TSiteClass::OilResource);
  auto form = Open();
  Select(*form, oil);
  form->InSituChoicesClick(1);
  // The text is there straight after the click: the rules are checked before any timer starts, so
  // no timer call is needed here.
  EXPECT_EQ(LastText(),
            "Saving oil is only possible if both the Oil Rules and Saving Resources optional rules are "
            "in effect.");
  // A refused choice does not restore the old selection: the group shows Idle and no row is
  // selected, so a further choice needs a row picked again.
  EXPECT_EQ(form->InSituValue, TInSituStatus::issIdle);
  EXPECT_EQ(form->SelectedSiteIndex, 0);
  EXPECT_FALSE(form->ProcessingRadioTimer);
}

TEST_F(PlanningDialog, TheBuildPointSourceListOmitsAFactoryWhosePointsAreTaken) {
  map().FFactoryList.Add(TSiteClass::FactoryHex, kOtherLand.x, kOtherLand.y, germany());
  TFactoryHex* factory = map().FFactoryList.Search(kOtherLand.x, kOtherLand.y);
  // One red factory with no usable count yields the single build point asserted below; the hex has
  // just this one point to give.
  factory->RedFact = 1;
  factory->UsableCount = 0;
  ASSERT_EQ(map().FFactoryList.GetFactoryProductionCount(kOtherLand.x, kOtherLand.y), 1);
  germany()->Prod_Data.PMultiple = 1;  // one factory: RoundHalfUp(1.25) = 1 build point
  // Lies on kLand, away from the factory, so it does not itself take the factory's point.
  TGameRes* moving = Add(TSiteClass::BuildResource, kLand);
  auto form = Open();
  Select(*form, moving);
  // The player picks nothing: only the list offered matters here, and the build point stays as it
  // was.
  messages().ExpectChoice("planning.bp_source", std::nullopt);
  form->ChooseBuildPointSource(*moving);
  ASSERT_FALSE(messages().listRequests.empty());
  // One source is offered, the factory in kOtherLand.
  EXPECT_EQ(messages().listRequests.back().items.size(), 1u);

  // With a capacity of 1 and one build point already in the hex, nothing is left to take. The list
  // is then empty, and a message is shown in its place.
  Add(TSiteClass::BuildResource, kOtherLand, MC::mcGermany, 2);  // takes the hex's point
  messages().ClearShown();
  form->ChooseBuildPointSource(*moving);
  EXPECT_EQ(LastText(), "No factory producing build points was found.");
}

TEST_F(PlanningDialog, ClosingAsksForEachHexWithTooManySavedOilPoints) {
  // Both hexes become cities so that they can hold saved oil; the assertion below fixes the limit
  // of 4 from which the excesses are counted.
  map().SetCity(kLand.x, kLand.y, TCityTypes::cyCity);
  map().SetCity(kOtherLand.x, kOtherLand.y, TCityTypes::cyCity);
  ASSERT_EQ(map().PossiblePointsInHex(kLand.x, kLand.y), 4);
  int index = 1;
  // 5 points against a limit of 4 are 1 too many, and 6 are 2 too many. The index runs on across
  // both hexes, so no two points share one.
  for (const auto& [hex, count] : {std::pair{kLand, 5}, std::pair{kOtherLand, 6}}) {
    for (int i = 0; i < count; ++i) {
      TGameRes* r = Add(TSiteClass::OilPointResource, hex, MC::mcGermany, index++);
      r->FAction = raSave;
      r->FDestination = hex;
    }
  }
  // The total saved at the end, 5 + 6 = 11, is written by hand because the form was opened without
  // a computation that would fill it in.
  germany()->Prod_Data.ORSavedEnd = 11;
  auto form = Open();
  std::vector<std::string> asked;
  bool answer = false;
  // Answers in the player's place and keeps each question. It reads answer by reference, so the
  // same function says No to the first close and Yes to the second.
  messages().player = [&](std::string_view id, std::string_view text) {
    EXPECT_EQ(id, "planning.saved_oil_excess");
    asked.emplace_back(text);
    return std::optional(answer ? platform::YesNoCancel::Yes : platform::YesNoCancel::No);
  };
  EXPECT_FALSE(form->CloseQuery()) << "No keeps the dialog open";
  // One No ends the check at once: the second hex is not asked about, although it has too many as
  // well.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("which can hold 4 saved oil points, will have 1 too many.  The excess will be "
                          "lost.  Continue anyway?"),
            std::string::npos)
      << asked[0];
  // The questions of the refused close are dropped, so that the two expected next both belong to
  // the second one.
  asked.clear();
  answer = true;
  EXPECT_TRUE(form->CloseQuery());
  ASSERT_EQ(asked.size(), 2u) << "Yes for the first hex asks for the second";
  EXPECT_NE(asked[1].find("will have 2 too many."), std::string::npos) << asked[1];
}

// Closing with choices made since the last computation computes once more
// (on a copy of the game: the game stays as it was; this small world cannot
// be copied, so only the runs are counted here, the figures on two
// computers); closing right after "Recompute", or with nothing chosen,
// computes nothing.
TEST_F(PlanningDialog, ClosingWithRecomputeEnabledComputesOnceRightAfterRecomputeNot) {
  struct Case {
    const char* what;
    bool choose;
    bool recompute;
    int onClosing;
  };
  const Case cases[] = {
      {"a choice, then Close", true, false, 1},
      {"a choice, Recompute, then Close", true, true, 0},
      {"nothing chosen", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh resource, as the choice in an earlier one left a default
    // behind.
    map().FResourceList.Clear();
    TGameRes* r = Add(TSiteClass::GameRes);
    r->FAction = raProduction;
    r->FDestination = kLand;
    auto form = Open();
    Select(*form, r);
    if (c.choose) {
      form->InSituChoicesClick(2);
      form->ChangeActionDestTimerTimer();
      ASSERT_TRUE(form->RecomputeEnabled);
    }
    if (c.recompute) form->RecomputeButClick();
    // Both counts are taken after the choice and after Recompute, so that only what closing does
    // is measured.
    const std::int32_t before = form->ComputationsRun;
    const std::int32_t entry = Entry();
    form->BCloseClick();
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(form->ComputationsRun - before, c.onClosing);
    EXPECT_FALSE(form->RecomputeEnabled);
    // Destroy follows the close, as it would when the dialog goes away. It must not repeat the
    // computation, nor the Done record counted below.
    form->Destroy();
    EXPECT_EQ(form->ComputationsRun - before, c.onClosing) << "going computes nothing more";
    EXPECT_EQ(Entry() - entry, 1) << "only the power's Done";
    EXPECT_EQ(r->FAction, raProduction) << "the game is not changed";
  }
}

// The convoys of the summary: the convoy points of the viewed power's
// convoys on the map, and of those unused: in port, or left at sea once the
// production computation booked what the routes need there. Another
// power's convoys and convoys off the map do not count.
TEST_F(PlanningDialog, TheSummaryCountsThePowersConvoysOnTheMapAndThoseUnused) {
  // Makes a convoy unit with the given points at a hex, or in the force pool when there is none.
  const auto convoy = [](TCountryID country, int points, std::optional<TSmallPoint> hex) {
    auto* u = new TNavalUnit("Convoy", country, TUnitType::utConvoy, 1940);
    u->SetConvoy(static_cast<std::uint8_t>(points));
    if (hex) {
      u->MoveInto({TUnitPlacement::upOnMap, hex->x, hex->y, TTurn::tJanFeb}, false);
    } else {
      u->MoveInto({TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb}, false);
    }
    return u;
  };
  // For Germany 3 points at sea and 2 in port are on the map, which makes 5; the 4 in the force
  // pool and Italy's 5 must not be added.
  convoy(fixture::Germany, 3, kSea);
  convoy(fixture::Germany, 2, kLand);
  convoy(fixture::Germany, 4, std::nullopt);
  convoy(fixture::Italy, 5, kSea);
  // Opens a new form each time, so that the summary is filled from the sea areas as they stand
  // now. The texts are also compared with CountPowerConvoys; a value missing from the summary
  // would leave an empty text, on which std::stoi throws.
  const auto shown = [this](MC power) {
    auto form = Open();
    form->FlagClick(static_cast<int>(power));
    std::pair<std::string, std::string> texts;
    for (const TSummaryValue& v : form->Summary) {
      if (std::string_view(v.Name) == "TotalConvoysVal") texts.first = v.Text;
      if (std::string_view(v.Name) == "TotalUnusedConvoysVal") texts.second = v.Text;
    }
    EXPECT_EQ(CountPowerConvoys(session(), *major(power)),
              (TConvoyCounts{std::stoi(texts.first), std::stoi(texts.second)}));
    return texts;
  };
  struct Case {
    const char* what;
    std::array<std::uint8_t, 2> leftAtSea;  // Germany's in sea areas 1 and 3
    std::pair<std::string, std::string> germany;
  };
  const Case cases[] = {
      {"nothing left at sea", {0, 0}, {"5", "2"}},
      {"points left in two sea areas", {1, 2}, {"5", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes the points left at sea directly. With {1, 2} the unused ones are 2 in port + 1 + 2 =
    // 5, while the total stays 5, since it comes from the units and not from the sea areas.
    session().seaAreas->GetItem(1)->ConvoyCapacity[0] = c.leftAtSea[0];
    session().seaAreas->GetItem(kSeaArea)->ConvoyCapacity[0] = c.leftAtSea[1];
    EXPECT_EQ(shown(MC::mcGermany), c.germany);
  }
  // The production computation books the convoys at sea: with no route
  // needing them, all of them are left.
  ASSERT_TRUE(ProductionCompute(session()));
  EXPECT_EQ(session().seaAreas->GetItem(kSeaArea)->ConvoyCapacity[0], 3);
  // The 2 in port and the 3 left at sea make 5. The 1 written into the other sea area by the last
  // case must be gone by now, or this would read 6. Italy has all its 5 at sea, and all are
  // unused.
  EXPECT_EQ(shown(MC::mcGermany), (std::pair<std::string, std::string>{"5", "5"}));
  EXPECT_EQ(shown(MC::mcItaly), (std::pair<std::string, std::string>{"5", "5"}));
}

TEST_F(PlanningDialog, TheCellsOfTheSummaryTheListAndTheTradeGrid) {
  // 5 produced less 7 lost would be -2; the summary shows 0 and never a negative figure.
  germany()->Prod_Data.FProducing = 5;
  germany()->Prod_Data.FProductionLostSB = 7;
  germany()->Prod_Data.PMultiple = 1.5L;
  TGameRes* sent = Add(TSiteClass::GameRes);
  sent->FSpecial = TGameResSpecial::resTrade;
  sent->FAction = raProduction;
  sent->FDestination = kLand;
  auto form = Open();
  auto value = [&form](const std::string& name) {
    for (const TSummaryValue& v : form->Summary) {
      if (v.Name == name) return v.Text;
    }
    return std::string("missing");
  };
  EXPECT_EQ(value("NetProductionPointsVal"), "0");
  EXPECT_EQ(value("ProductionMultipleVal"), "1.5");
  // The raw values count in ten-thousandths: 5000 is .5 and 15000 is 1.5. The text joins the least
  // and the most with a slash and drops the zero before the point.
  form->OilNeededDataMin[0] = TCurrency::FromRaw(5000);
  form->OilNeededDataMax[0] = TCurrency::FromRaw(15000);
  // The summary was filled on opening, so it has to be filled again to show the figures changed
  // since.
  form->FillSummary();
  EXPECT_EQ(value("OilNeededVal"), ".5/1.5");

  Select(*form, sent);
  const auto cells = form->ResourceCells(form->SelectedSiteIndex);
  EXPECT_EQ(cells[1].Text.rfind("(TS) ", 0), 0u) << cells[1].Text;
  EXPECT_EQ(cells[2].Text, "Production");
  EXPECT_EQ(cells[3].Text, "In Place");
  // The same resource seen by the power it is traded to.
  sent->SetOwner(major(MC::mcItaly));
  // Set once more after the change of owner, so that the check does not depend on what SetOwner
  // does to it. The form still views Germany, and the owner now being another power turns (TS)
  // into (TR).
  sent->FSpecial = TGameResSpecial::resTrade;
  EXPECT_EQ(form->ResourceCells(form->SelectedSiteIndex)[1].Text.rfind("(TR) ", 0), 0u);

  // The defaults of a resource whose default view is not active are empty.
  form->SetValuesShown(TValuesShown::vstDefault);
  auto grid = form->TradeGridCells();
  EXPECT_EQ(grid[0].Text.rfind("Non-oil ", 0), 0u);
  // The first cell still names the resource, as that does not depend on the view; the other three
  // describe the default and stay blank until one is active.
  EXPECT_TRUE(grid[1].Text.empty() && grid[2].Text.empty() && grid[3].Text.empty());
  sent->DefaultActive = true;
  sent->FDefaultAction = raSave;
  // The cells are worked out at each call, so the changed default shows without opening the form
  // again.
  grid = form->TradeGridCells();
  EXPECT_EQ(grid[2], (TCell{"Save", TCellColour::Red}));
}

// "Clear Defaults" and "Clear Override" on an oil well whose default saves
// it (the power's saved oil point) and whose override idles it: one record
// each; the current decision, the most recent and the last-turn views go;
// the override always, the defaults only with "Clear Defaults", and the
// saved oil point unless the default that saves it stays.
TEST_F(PlanningDialog, ClearingTheDefaultsOrTheOverride) {
  struct Case {
    const char* what;
    TValuesShown shown;
    bool defaultSaves;
    bool defaultAfter;
    bool savedPointAfter;
  };
  const Case cases[] = {
      {"Clear Defaults", TValuesShown::vstDefault, true, false, false},
      {"Clear Override, the default saving", TValuesShown::vstOverride, true, true, true},
      {"Clear Override, the default producing", TValuesShown::vstOverride, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map().FResourceList.Clear();
    TGameRes* r = Add(TSiteClass::OilResource);
    // Every view of the resource is filled, each with something a clear would have to remove, so
    // that anything left standing shows in the checks below.
    r->FAction = raIdle;
    r->FDestination = kLand;
    r->FSpecial = TGameResSpecial::resTrade;
    r->FTradeCountry = major(MC::mcItaly);
    r->FCurrentFactory = map().FFactoryList.Search(kLand.x, kLand.y);
    r->DefaultActive = true;
    r->FDefaultAction = c.defaultSaves ? raSave : raProduction;
    r->FDefaultDestination = kLand;
    r->OverrideActive = true;
    r->OverrideAction = raIdle;
    r->OverrideDestination = kOtherLand;
    r->MostRecentActive = true;
    r->MostRecentDestination = kOtherLand;
    r->LastTurnActive = true;
    r->LastDestination = kOtherLand;
    germany()->SavedAnOilPoint = true;
    // The saved point lies in the hex where the default saves, which ties it to that default and
    // not to the override, which idles the resource.
    germany()->SavedOilPointLocation = kLand;
    auto form = Open();
    Select(*form, r);
    // The view decides what the button clears: the one handler below serves both "Clear Defaults"
    // and "Clear Override".
    form->SetValuesShown(c.shown);
    const std::int32_t before = Entry();
    form->ClearOverrideButClick();
    EXPECT_EQ(Entry() - before, 1);
    EXPECT_TRUE(form->RecomputeEnabled);
    // Cleared does not mean idle: the current plan falls back to production with no destination
    // chosen.
    EXPECT_EQ(r->FAction, raProduction);
    EXPECT_EQ(r->FDestination, kNoHex);
    EXPECT_EQ(r->FSpecial, TGameResSpecial::resNone);
    EXPECT_EQ(r->TradeCountry(), nullptr);
    EXPECT_FALSE(r->OverrideActive);
    EXPECT_EQ(r->OverrideDestination, kNoHex);
    EXPECT_FALSE(r->MostRecentActive);
    EXPECT_FALSE(r->LastTurnActive);
    EXPECT_EQ(r->LastDestination, kNoHex);
    EXPECT_EQ(r->DefaultActive, c.defaultAfter);
    // The defaults survive both override cases with their destination. The saved point survives
    // only in the second case, where the remaining default still saves it; in the third the
    // default produces, so nothing accounts for the point any more.
    EXPECT_EQ(r->FDefaultDestination, c.defaultAfter ? kLand : kNoHex);
    EXPECT_EQ(germany()->SavedAnOilPoint, c.savedPointAfter);
  }
  // With the computed values shown there is nothing to clear.
  TGameRes* r = map().FResourceList.GetItem(0)->AsResource();
  r->DefaultActive = true;
  // A new form opens on the computed values, so the click below makes no record although a default
  // is active.
  auto form = Open();
  Select(*form, r);
  const std::int32_t before = Entry();
  form->ClearOverrideButClick();
  EXPECT_EQ(Entry(), before);
  EXPECT_TRUE(r->DefaultActive);
}

// A clear or trade-country line no correct peer sends (no such view, mode,
// power or resource) is refused with a trace line and changes nothing.
TEST_F(PlanningDialog, PlanLinesNoCorrectPeerSendsAreRefused) {
  TGameRes* r = Add(TSiteClass::GameRes);
  r->DefaultActive = true;
  r->FDefaultAction = raIdle;
  // A line with correct keys, from which each bad one is copied with a single field changed, so
  // that a refusal can only be due to that field.
  TRL_RsCl clear;
  FillResourceKeys(*r, clear.RType, clear.FindCol, clear.FindRow, clear.ROwner, clear.ResIndex);
  clear.Which = 1;
  TRL_RsCl noView = clear;
  noView.Which = 0;
  TRL_RsCl noPower = clear;
  noPower.MajPow = 9;
  TRL_RsCl noResource = clear;
  // The keys now point to a hex that holds no such resource.
  noResource.FindCol = kOtherLand.x;
  TRL_RsTW write;
  FillResourceKeys(*r, write.RType, write.FindCol, write.FindRow, write.ROwner, write.ResIndex);
  write.TradeCountry = static_cast<std::uint8_t>(MC::mcItaly);
  TRL_RsTW noMode = write;
  noMode.Mode = 2;
  TRL_RsTW noCountry = write;
  noCountry.TradeCountry = 255;
  TRL_RsTW notABuildPoint = write;
  // The mode exists, but it is meant for a build point, and the keys name a plain resource.
  notABuildPoint.Mode = kTradeWriteBuildSource;
  for (const TRL_RsCl& line : {noView, noPower, noResource}) {
    MakeGRLRecord(session(), line, TGRLTransaction::New, true);
  }
  for (const TRL_RsTW& line : {noMode, noCountry, notABuildPoint}) {
    MakeGRLRecord(session(), line, TGRLTransaction::New, true);
  }
  EXPECT_TRUE(r->DefaultActive);
  EXPECT_EQ(r->FDefaultAction, raIdle);
  EXPECT_EQ(r->TradeCountry(), nullptr);
  int refused = 0;
  // Each of the three clear lines and three trade lines has to leave one trace line of its own, 6
  // in all; a line dropped silently would fail here even though the resource is unchanged.
  for (const std::string& line : trace().lines) {
    if (line.rfind("[RsCl]: refused", 0) == 0 || line.rfind("[RsTW]: refused", 0) == 0) ++refused;
  }
  EXPECT_EQ(refused, 6);
}

}  // namespace planning_form_test
}  // namespace veltrana
