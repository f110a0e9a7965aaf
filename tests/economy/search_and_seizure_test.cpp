// Search and seizure: the list's order and texts, the form's rows, its
// small map and its two buttons (either ends the local power's part with
// its Done), the list built alike on two computers and decided there, and
// the list through a saved game.

#include <gtest/gtest.h>

#include <string>

#include "economy/search_and_seizure.h"
#include "game/dialog_manager.h"
#include "game/session.h"
#include "phases/end_of_turn_phases.h"
#include "phases/impulse_fixture.h"
#include "savegame/saved_game.h"
#include "setup/new_game.h"
#include "support/restore_text.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace search_and_seizure_test {

using enum TPhase;
// Follows the search and seizure list from its texts and sort order to its decision on two
// computers and its way through a saved game. The game tests send American resources through one
// sea area where a German cruiser stands, enter pSearchAndSeizure, and then read the list, the
// form and the pending phase. Resources, relations and the cruiser must be in place before the
// phase is entered, because the list is expected right after entry. The form tests share a
// fixture, while the two-computer and saved-game tests build their own games.
constexpr TSmallPoint kAxisBox2{40, 61};
constexpr TSmallPoint kAlliedBox2{40, 60};
constexpr auto U8 = [](MC mc) { return static_cast<std::uint8_t>(mc); };

TEST(SearchAndSeizureTexts, CargoCountsJoinedWithoutALeadingSeparatorAndDecidersInPowerOrder) {
  struct Case {
    std::uint8_t nonOil, oil, bps;
    const char* text;
  };
  // A count of zero drops its text together with its separator: {3, 0, 1} skips the oil and gives
  // "3 Non-Oil, 1 BPs". The plural "BPs" stays even for one point, and three zeros give an empty
  // text.
  for (const Case& c : {Case{0, 0, 2, "2 BPs"}, Case{1, 2, 0, "1 Non-Oil, 2 Oil"},
                        Case{3, 0, 1, "3 Non-Oil, 1 BPs"}, Case{0, 4, 5, "4 Oil, 5 BPs"}, Case{0, 0, 0, ""}}) {
    TSearchAndSeizureRec rec;
    rec.NonOil = c.nonOil;
    rec.Oil = c.oil;
    rec.BuildPts = c.bps;
    EXPECT_EQ(TSearchAndSeizureForm::CargoText(rec), c.text);
  }
  // The set is joined with the USSR first, yet the text starts with "Ge": the order comes from the
  // powers, not from how the set was made. Each name is followed by a blank, the last one too,
  // which is why the form's rows below expect "Ge ".
  EXPECT_EQ(TSearchAndSeizureForm::DecidersText(MajorSetOf(MC::mcUSSR) | MajorSetOf(MC::mcGermany) |
                                                MajorSetOf(MC::mcUnitedStates)),
            "Ge USA USSR ");
  EXPECT_EQ(TSearchAndSeizureForm::DecidersText(0), "");
}

TEST(SASRecordList, SortedBySeaAreaOwnerThenRecipientAndSearchedByAllThree) {
  TSASRecordList list;
  // The first record added ends up last. Sea area 1 comes before 3, within area 3 Japan comes
  // before the United States as owner, and of the two American records the Commonwealth comes
  // before France.
  list.Add(3, U8(MC::mcUnitedStates), U8(MC::mcFrance), -1, 1, 0, 0, 0);
  list.Add(3, U8(MC::mcUnitedStates), U8(MC::mcCommonwealth), -1, 0, 1, 0, 0);
  list.Add(3, U8(MC::mcJapan), U8(MC::mcUSSR), -1, 0, 0, 1, 0);
  list.Add(1, U8(MC::mcUSSR), U8(MC::mcChina), -1, 0, 0, 1, 0);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.GetItem(0).SAID, 1);
  EXPECT_EQ(list.GetItem(1).ConvoyOwner, U8(MC::mcJapan));
  EXPECT_EQ(list.GetItem(2).Recipient, U8(MC::mcCommonwealth));
  EXPECT_EQ(list.GetItem(3).Recipient, U8(MC::mcFrance));
  // Starts at a value that neither search can return, so the checks prove that Search writes the
  // index both on a hit (3) and on a miss (-1).
  std::int32_t index = 7;
  ASSERT_NE(list.Search(3, U8(MC::mcUnitedStates), U8(MC::mcFrance), index), nullptr);
  EXPECT_EQ(index, 3);
  // Owner and recipient swapped: both countries occur in area 3's records, but not in these roles,
  // so nothing may be found.
  EXPECT_EQ(list.Search(3, U8(MC::mcFrance), U8(MC::mcUnitedStates), index), nullptr);
  EXPECT_EQ(index, -1);
}

// An American resource traded to the Commonwealth crosses sea area 3,
// where a German cruiser stands: Germany, neutral to the United States and
// at war with the Commonwealth, may search it.
TGameRes* TradedAcrossSeaArea3(Session& s, TSiteClass Kind, MC Receiver) {
  TGameResList& list = s.map->FResourceList;
  TGameRes* r =
      list.GetItem(list.AddResource(Kind, 44, 57, s.countries->Major(MC::mcUnitedStates), 1, false))->AsResource();
  r->FSpecial = TGameResSpecial::resTrade;
  r->ReceivingTradeCountry = s.countries->Major(Receiver);
  // The third field of each step comes out true, false, true: it is false only for the sea box
  // between the two other hexes. The receiver goes into each step as well as on the resource
  // itself.
  for (TSmallPoint hex : {TSmallPoint{44, 57}, kAlliedBox2, kLand}) {
    r->RoutePtr().Add(TRouteHex{hex.x, hex.y, hex != kAlliedBox2, Receiver, {}, 0});
  }
  return r;
}

// Each test starts with the phase already entered, since SetUp ends with Enter. It finds two
// records, one for the Commonwealth and one for France, both with Germany as the only decider.
class SearchAndSeizureForm : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    GermanPortOnSeaArea(session(), kSeaArea);
    // Two build points for the Commonwealth, one for France (at war with
    // Germany here): two rows of one sea area, by recipient.
    major(MC::mcGermany)->SetRelations(major(MC::mcFrance)->ID, TRelations::crWar);
    TradedAcrossSeaArea3(session(), TSiteClass::BuildResource, MC::mcCommonwealth);
    TradedAcrossSeaArea3(session(), TSiteClass::BuildResource, MC::mcCommonwealth);
    TradedAcrossSeaArea3(session(), TSiteClass::GameRes, MC::mcFrance);
    Ship(TUnitType::utCruiser, fixture::Germany, kAxisBox2);
    Enter(pSearchAndSeizure);
  }
  TPhaseObj& phase() { return *game().PhaseObject(pSearchAndSeizure); }
};

TEST_F(SearchAndSeizureForm, ListsOneRowPerRecipientAndCentresOnTheRecipientsSideOfTheSeaArea) {
  ASSERT_NE(SearchAndSeizureList(session()), nullptr);
  ASSERT_EQ(SearchAndSeizureList(session())->Count(), 2);
  TSearchAndSeizureForm form(session());
  form.FormShow();
  // Row 0 holds the headings, so two records make three rows and the record at index i stands in
  // row i + 1.
  ASSERT_EQ(form.Rows.size(), 3u);
  EXPECT_EQ(form.Rows[0][4], "Decider(s)");
  const std::string area = session().seaAreas->GetItem(kSeaArea)->ShortName;
  // The two build resources for the Commonwealth are added up in one record, hence one row with "2
  // BPs" instead of two rows.
  EXPECT_EQ(form.Rows[1], (std::vector<std::string>{area, "United States", "2 BPs", "Commonwealth", "Ge "}));
  EXPECT_EQ(form.Rows[2], (std::vector<std::string>{area, "United States", "1 Non-Oil", "France", "Ge "}));
  EXPECT_TRUE(form.ExecuteVisible) << "Germany decides here";
  EXPECT_FALSE(form.NextMPVisible);
  EXPECT_EQ(form.CenterHex, kNoHex);
  // The heading row, the row just past the last record and a negative row must all leave the map
  // uncentred.
  for (int blank : {0, 3, -1}) {
    form.GridClick(blank);
    EXPECT_EQ(form.CenterHex, kNoHex) << blank;
  }
  // Row 2 is the record at index 1, France's. France is on the Allied side, so the map centres on
  // the Allied box of the sea area.
  form.GridClick(2);
  EXPECT_EQ(form.SelectedSeaAreaIndex, 1);
  EXPECT_EQ(form.CenterHex, session().seaAreas->GetItem(kSeaArea)->AlliedBoxZero());
}

// Closing the form by either button is Germany's Done; "Execute" says
// first that executing a search is not built.
TEST_F(SearchAndSeizureForm, EitherButtonEndsTheLocalPowersPartWithItsDone) {
  for (const bool execute : {false, true}) {
    if (execute) {
      // The first pass ends with pScrapDestroyed pending. Resetting this and PhaseChanging lets
      // the same game enter the phase a second time.
      game().PendingPhase = pNone;
      game().PhaseChanging = false;
      Enter(pSearchAndSeizure);
    }
    // Taken afresh in each pass, so the check after Process asks for exactly one more Done,
    // whatever the pass before has left.
    const std::int32_t dones = Count("14");
    // The fake runs while Process shows the dialog. The view holds the form only during that time,
    // so the buttons have to be pressed from here; after Process the view is empty again.
    shell().dialogFakes[TSearchAndSeizureForm::kDialogNumber] = [&] {
      auto form = session().view.searchAndSeizureForm;
      EXPECT_NE(form, nullptr);
      if (execute) {
        form->ExecuteSSButClick();
      } else {
        form->OKClick();
      }
      EXPECT_TRUE(form->Closed());
      return 1;
    };
    phase().Process();
    EXPECT_EQ(Count("14"), dones + 1) << execute;
    EXPECT_EQ(session().view.searchAndSeizureForm, nullptr);
    EXPECT_EQ(game().PendingPhase, pScrapDestroyed) << "nobody else decides";
  }
  const auto& shown = messages().Shown();
  // back() needs at least one element, so an empty list of messages must stop the test here.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, "The code for implementing Search and Seizure is incomplete.");
}

// Played by e-mail (online the phase ends at once) both computers build
// the same list and Germany's computer decides, its Done arriving on the
// other; the games stay alike.
TEST(SearchAndSeizureOnTwoComputers, BothBuildTheListAndTheDecidersDoneEndsThePhaseOnBoth) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    // The last argument is the one difference between the two games: 0 on computer a, whose dialog
    // decides for Germany, and 1 on b, which must not be asked.
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    GermanPortOnSeaArea(c.session, kSeaArea);
    TradedAcrossSeaArea3(c.session, TSiteClass::OilResource, MC::mcCommonwealth);
    auto* raider = new TNavalUnit("Admiral Hipper", fixture::Germany, TUnitType::utCruiser, 1940);
    raider->MoveInto({TUnitPlacement::upOnMap, kAxisBox2.x, kAxisBox2.y, TTurn::tJanFeb}, false);
    return 0;
  });
  // Checked before the phase starts, so that a difference found later comes from the phase and not
  // from the setup.
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << FirstPartingPart(net.a, net.b);
  const auto enter = [](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(pFinalReorganization);
    game.SetPhase(pSearchAndSeizure);
  };
  int shownOnA = 0;
  net.a.shell().dialogFakes[TSearchAndSeizureForm::kDialogNumber] = [&] {
    ++shownOnA;
    net.a.session.view.searchAndSeizureForm->OKClick();
    return 1;
  };
  net.b.shell().dialogFakes[TSearchAndSeizureForm::kDialogNumber] = [] {
    ADD_FAILURE() << "the Allied computer decides nothing here";
    return 1;
  };
  net.OnBoth([&](Computer& c) {
    // The mode has to be set before the phase is entered, because it decides whether the phase
    // ends at once or waits for Germany.
    c.session.GRL().GameMode = 4;
    enter(c);
  });
  const auto listed = [](Computer& c) {
    const TSASRecordList* list = SearchAndSeizureList(c.session);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItem(0).Oil, 1);
    EXPECT_EQ(list->GetItem(0).Interceptors, MajorSetOf(MC::mcGermany));
    EXPECT_EQ(c.session.Game()->NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany));
  };
  net.OnBoth(listed);
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
      << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");

  // A computer counts as past the phase when it has left it or when the next phase is already
  // pending.
  const auto past = [](Computer& c) {
    const TKROVGame& game = *c.session.Game();
    return game.Phase() != pSearchAndSeizure || game.PendingPhase == pScrapDestroyed;
  };
  // Limited to 20 rounds, so a Done that never arrives fails the checks below instead of looping
  // forever.
  for (int i = 0; i < 20 && !(past(net.a) && past(net.b)); ++i) {
    TwoComputers::Step(net.a);
    net.Settle();
    TwoComputers::Step(net.b);
    net.Settle();
  }
  EXPECT_EQ(shownOnA, 1);
  EXPECT_TRUE(past(net.a));
  EXPECT_TRUE(past(net.b));
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << FirstPartingPart(net.a, net.b);
}

// The list goes into the saved game and comes back on another computer,
// which then saves the same text; a game without a list restores without
// one.
TEST(SearchAndSeizureSaved, TheListComesBackAndSavesAlike) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer first;
  shipped.Use(first);
  std::string withList, withoutList, shared;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    first.scripted.program().version = {};
    ChooseOpening(s, {0, TScenarioType::scGlobalWar, {}, {{"Solo", 0}}});
    s.players->GetItem(0)->FCountrySet = s.setup.legalMajorCountries;
    s.view.localPlayerIndex = 0;
    FormRecordLogFileName(s);
    CreateNewGame(s);
    // Saved before the list exists. Both saves get the same time text, so a difference between
    // them comes from the list.
    withoutList = SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    TSASRecordList* list = EnsureSearchAndSeizureList(s);
    ASSERT_NE(list, nullptr);
    // Added before the record for area 2 but sorted behind it, so after the restore it is found at
    // index 1.
    list->Add(5, U8(MC::mcUnitedStates), U8(MC::mcCommonwealth), -1, 2, 1, 3,
              MajorSetOf(MC::mcGermany) | MajorSetOf(MC::mcItaly));
    list->Add(2, U8(MC::mcUSSR), U8(MC::mcChina), -1, 0, 0, 1, MajorSetOf(MC::mcJapan));
    withList = SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    shared = SharedSavedGameText(s);
    EXPECT_NE(withList, withoutList);
  }
  Computer second;
  ASSERT_TRUE(RestoreSavedText(second, shipped, folder, "SAS.GAM", withList));
  {
    SessionScope scope(second.session);
    const TSASRecordList* back = SearchAndSeizureList(second.session);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->GetItem(0).SAID, 2);
    EXPECT_EQ(back->GetItem(0).Interceptors, MajorSetOf(MC::mcJapan));
    EXPECT_EQ(back->GetItem(1).NonOil, 2);
    EXPECT_EQ(back->GetItem(1).Oil, 1);
    EXPECT_EQ(back->GetItem(1).BuildPts, 3);
    EXPECT_EQ(back->GetItem(1).Interceptors, MajorSetOf(MC::mcGermany) | MajorSetOf(MC::mcItaly));
    // Compares the whole shared text, which also covers what the checks above do not read field by
    // field.
    EXPECT_EQ(SharedSavedGameText(second.session), shared);
  }
  Computer third;
  ASSERT_TRUE(RestoreSavedText(third, shipped, folder, "NoSAS.GAM", withoutList));
  // A missing list has to stay a null pointer and not come back as an empty list.
  EXPECT_EQ(SearchAndSeizureList(third.session), nullptr);
}

}  // namespace search_and_seizure_test
}  // namespace veltrana::testing
