// The use-oil dialog: what it lists, the points it makes the player expend,
// how draws reach the units' tags, the sources' "Don't use" and the units'
// "Don't reorg.", Reorganize All, and the records of its close; the opener's
// message; the phase's ledger across the powers of a side.
//
// Fixture: Germany (this computer) with armour at sea, where every source
// can be reached, and oil wells in kLand.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/oil_ledger.h"
#include "economy/use_oil_form.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "phases/end_of_turn_phases.h"
#include "support/game_fixture.h"
#include "recordlog/record_log_file.h"
#include "support/logged_lines.h"
#include "support/temp_folder.h"
#include "game/dialog_manager.h"
#include "units/land_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {
namespace use_oil_form_test {

using namespace testing;
using MC = TMajorCountries;

// Drives the dialog's handlers directly, with no window, and reads back its captions, grids,
// tables, the units' tags, the phase ledger and the record log. Each case builds an OilGame, adds
// wells, units and earlier draws, and only then opens the form, because opening fills the tables
// from the world as it stands. Clicks then change the tables and tags, and FormDestroy writes the
// draws to the ledger and the log. Amounts are compared exactly as fixed-point currency of 10000
// to the point, so this helper adds half a unit before truncating: 0.98 must become 9800 even if
// the double product falls just short.
TCurrency Oil(double points) { return TCurrency::FromRaw(static_cast<std::int64_t>(points * 10000 + 0.5)); }

// One computer's game for one case: Anna's Germany decides in the use-oil
// phase, the record log written to a folder of its own.
struct OilGame {
  // The order of these members matters: the scope refers to the computer's session and so is
  // declared after it, and destruction runs in reverse, folder first and computer last.
  Computer computer;
  SessionScope scope{computer.session};
  TempFolder folder;

  // The order is binding in places: the unit table exists before the world is built on it, and the
  // log gets its file name before it is opened.
  OilGame() {
    BuildTwoPlayerGame(computer, 0);
    Session& s = computer.session;
    s.gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(s);
    SetOption(TOptionalRule::OilRules, true);
    s.Game()->BypassPhase(TPhase::pUseOil);
    s.Game()->NeedToDecideMajorPowers = kAnnasPowers;
    // Drawn adds straight to this ledger and the closing tests read it, so it has to exist before
    // a case begins.
    CreateOrEmptyOilLedger(s);
    s.GRL().RecordLogFileName = folder.Str() + "/RecordLog.CSV";
    s.GRL().RecordLogOn = true;
    OpenRecordLog(s);
  }
  // The body runs before any member is destroyed, so the form's slot is emptied and the log closed
  // while the session, its scope and the folder still exist.
  ~OilGame() {
    *UseOilFormSlot(session()) = nullptr;
    CloseRecordLog(session());
  }
  Session& session() { return computer.session; }
  TKROVGame& game() { return *session().Game(); }
  TMajorCountry* germany() { return session().countries->Major(MC::mcGermany); }
  // A disorganised German armoured corps (0.2 oil) or division (0.1), at
  // sea unless put on land.
  TLandUnit* Armour(bool division = false, TSmallPoint hex = kSea) {
    auto* u = new TLandUnit("Panzer", division, fixture::Germany, TUnitType::utArmor, 1939);
    u->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    // Set by hand after the move, since the tests tell units at sea from units on land by this
    // flag.
    u->AtSea = hex == kSea;
    u->SetDisrupted(true);
    return u;
  }
  // Armour needing Tenths tenths of an oil point in all.
  void ArmourNeeding(int tenths) {
    // Uses corps of two tenths first and a division for an odd remainder: 15 gives seven corps and
    // one division, 14 gives seven corps, 0 gives nothing.
    for (; tenths >= 2; tenths -= 2) Armour();
    if (tenths == 1) Armour(true);
  }
  void Wells(int count, TSmallPoint hex = kLand) { AddOilWells(*session().map, hex, count, germany()); }
  // What the side's earlier powers drew from site Index.
  void Drawn(std::int32_t Index, TCurrency Used, TSmallPoint hex = kLand) {
    TOilLedgerEntry e;
    e.Location = hex;
    e.Index = Index;
    e.OilUsed = Used;
    PhaseOilLedger(session())->Add(e);
  }
  TUnit* HQ(TSmallPoint hex) {
    auto* hq = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utArmorHQ, 1939);
    hq->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    hq->SetPrimarySupplySource(true);
    return hq;
  }
  // Call this after the wells, units and earlier draws are in place; whatever is added later is
  // not in the tables until InitializeTables runs again. The form goes into the session's slot
  // before it is set up, as the slot is where OpenUseOilForm's callers look for it.
  std::shared_ptr<TUseOilForm> Open() {
    auto form = std::make_shared<TUseOilForm>(session());
    *UseOilFormSlot(session()) = form;
    form->InitializeTables();
    form->FormShow();
    return form;
  }
  // The kinds of the lines logged, from the From-th on, of the kinds Wanted.
  std::vector<std::string> Logged(std::size_t From, const std::vector<std::string>& Wanted) {
    CloseRecordLog(session());
    const std::vector<std::string> lines = LoggedLinesWithoutNumbers(session());
    OpenRecordLog(session());
    std::vector<std::string> kinds;
    for (std::size_t i = From; i < lines.size(); ++i) {
      // The kind is the text before the first comma; a line without a comma is taken whole.
      const std::string kind = lines[i].substr(0, lines[i].find(','));
      if (Wanted.empty() || std::find(Wanted.begin(), Wanted.end(), kind) != Wanted.end()) {
        kinds.push_back(kind);
      }
    }
    return kinds;
  }
  std::size_t LoggedCount() { return Logged(0, {}).size(); }
};

// Restricting the comparison to these kinds lets the tests check the exact order of the records
// without depending on other lines that the close may log.
const std::vector<std::string> kCloseKinds = {"595", "571", "86", "14"};

TEST(UseOil, OKWaitsForAsManyEmptiedPointsAsTheOilUsedRoundsTo) {
  struct Case {
    int tenths;
    const char* shown;
    bool ok;
  };
  // With 15 tenths, 1.5 points are drawn and round to 2, but only one source is empty, so OK
  // waits. With 14, 1.4 rounds to 1 and the one emptied source is enough.
  for (const Case c : {Case{15, "1 of 2", false}, Case{14, "1 of 1", true}, Case{0, "0 of 0", true}}) {
    SCOPED_TRACE(c.tenths);
    OilGame g;
    g.Wells(3);
    // The case of 0 still gets one corps, so there is a unit to reorganize; its zero comes from
    // drawing nothing.
    g.ArmourNeeding(c.tenths == 0 ? 2 : c.tenths);
    auto form = g.Open();
    if (c.tenths > 0) {
      ASSERT_TRUE(form->ReorgAllEnabled);
      form->ReorgAllButClick();
    }
    EXPECT_EQ(form->LOilPointsExpended, c.shown);
    EXPECT_EQ(form->OKEnabled, c.ok);
    if (c.tenths == 15) {
      // Half a point is left in the second source: expending it (no
      // question at 0.5) makes up the second point.
      ASSERT_TRUE(form->ExpendEnabled);
      form->ExpendButClick();
      EXPECT_EQ(form->LOilPointsExpended, "2 of 2");
      EXPECT_TRUE(form->OKEnabled);
    }
  }
}

TEST(UseOil, TheOilShownAndTheTagFollowTheRoundingOfTheDraw) {
  struct Case {
    double usedBefore;  // by the side's earlier power
    const char* leftShown;
    int tagAfter;
    const char* leftAfter;
  };
  // A draw below 0.025 adds nothing to the tag, 0.025 one twentieth; 0.996
  // drawn shows nothing left and offers nothing.
  for (const Case c : {Case{0.98, ".02", 0, "0 Expended"}, Case{0.975, ".03", 1, "0 Expended"},
                       Case{0.5, ".5", 4, ".3"}, Case{0.996, "0", 0, "0"}}) {
    SCOPED_TRACE(c.usedBefore);
    OilGame g;
    g.Wells(1);
    TLandUnit* unit = g.Armour();
    g.Drawn(0, Oil(c.usedBefore));
    auto form = g.Open();
    // One heading row and one source, which is why source 0 of the table stands in grid row 1.
    ASSERT_EQ(form->OilGrid().size(), 2u);
    EXPECT_EQ(form->OilGrid()[1][2], c.leftShown);
    form->ReorgUnitButClick();
    EXPECT_EQ(unit->Working8Bits(), c.tagAfter);
    EXPECT_EQ(form->OilGrid()[1][2], c.leftAfter);
    EXPECT_LE(form->OilLocations[0].OilUsed, Oil(1)) << "no draw goes past the point";
  }
}

TEST(UseOil, AConvoysTwentiethTakesNoMoreThanIsLeftAndTheSourceCountsEmptied) {
  OilGame g;
  g.Wells(2);
  g.Armour();
  g.Drawn(0, Oil(0.98));
  auto form = g.Open();
  ASSERT_EQ(form->SelectedOilIndex, 1) << "the partly used source is chosen first";
  ASSERT_EQ(form->OilLocations[0].OilUsed, Oil(0.98));
  // A convoy would take 0.05 but only 0.02 is left, so the draw is cut to 0.02 and the source ends
  // at exactly 1.
  form->ReorgConvoyButClick();
  EXPECT_EQ(form->OilLocations[0].OilUsed, Oil(1));
  // Only this power's own draw counts here, not the 0.98 drawn earlier, while the point it
  // finished off counts as a whole emptied point.
  EXPECT_EQ(form->TotalOilExpended, Oil(0.02));
  EXPECT_EQ(form->TotalOilPointsExpended, 1);
  EXPECT_EQ(form->SelectedOilIndex, 2) << "the selection moves on to the source with oil";
}

TEST(UseOil, DontUseAndDontReorgChangeTheTotalsAndWhatMayBeDrawn) {
  OilGame g;
  g.Wells(2);
  g.Armour();
  g.Armour();
  auto form = g.Open();
  EXPECT_EQ(form->LOilAvailable, "2");
  EXPECT_EQ(form->LOilNeeded, ".4");
  // The arguments are column, then row: column 2 of a source row switches "Don't use", whereas the
  // click in column 0 below only selects the source.
  form->OilGridMouseDown(2, 1);
  EXPECT_EQ(form->OilGrid()[1][2], "1 Don't use");
  EXPECT_EQ(form->LOilAvailable, "1");
  EXPECT_FALSE(form->ReorgUnitEnabled) << "the source chosen is not to be used";
  form->OilGridMouseDown(0, 2);
  EXPECT_TRUE(form->ReorgUnitEnabled);
  form->UnitGridMouseDown(1, 1);
  EXPECT_EQ(form->UnitGrid()[1][1], ".2 Don't reorg.");
  EXPECT_EQ(form->LOilNeeded, ".2");
  EXPECT_FALSE(form->ReorgUnitEnabled);
  // Both marks must hold at once: the first unit and the first source are skipped, so the second
  // unit's 0.2 comes from the second source and gives a tag of 4.
  form->ReorgAllButClick();
  EXPECT_EQ(form->UnitsToOil[0].LocationUnit->Working8Bits(), 0) << "passed by";
  EXPECT_EQ(form->UnitsToOil[1].LocationUnit->Working8Bits(), 4);
  EXPECT_EQ(form->OilLocations[0].OilUsed, Oil(0)) << "the source not to be used stays full";
  EXPECT_EQ(form->OilLocations[1].OilUsed, Oil(0.2));
}

TEST(UseOil, ReorganizeAllWithOneUnitAndOneSourceStopsWhenEitherRunsOut) {
  struct Case {
    double usedBefore;
    int tag;
    double usedAfter;
  };
  // From a full source the unit takes its whole 0.2, a tag of 4. With 0.9 used only 0.1 is left,
  // so the tag stops at 2 and the unit stays partly supplied.
  for (const Case c : {Case{0, 4, 0.2}, Case{0.9, 2, 1.0}}) {
    SCOPED_TRACE(c.usedBefore);
    OilGame g;
    g.Wells(1);
    TLandUnit* unit = g.Armour();
    if (c.usedBefore > 0) g.Drawn(0, Oil(c.usedBefore));
    auto form = g.Open();
    form->ReorgAllButClick();
    EXPECT_EQ(unit->Working8Bits(), c.tag);
    EXPECT_EQ(form->OilLocations[0].OilUsed, Oil(c.usedAfter));
  }
}

TEST(UseOil, ClosingExpendsFromHalfAPointThenEndsThePowersPart) {
  struct Case {
    double drawn;
    bool expended;
  };
  for (const Case c : {Case{0.5, true}, Case{0.49, false}, Case{1.0, true}}) {
    SCOPED_TRACE(c.drawn);
    OilGame g;
    g.Wells(1);
    g.Armour();
    auto form = g.Open();
    // Written into the table directly, because clicks draw in the units' own amounts and could not
    // reach 0.49.
    form->OilLocations[0].OilUsed = Oil(c.drawn);
    // Counted after the form is open, so that only what the close logs is compared.
    const std::size_t before = g.LoggedCount();
    form->FormDestroy();
    std::vector<std::string> expected = {"595"};
    if (c.expended) expected.push_back("571");
    expected.push_back("14");
    EXPECT_EQ(g.Logged(before, kCloseKinds), expected);
    const auto& ledger = PhaseOilLedger(g.session())->Entries();
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].OilUsed, Oil(c.drawn)) << "the ledger keeps what was drawn";
    // The ledger and the site can differ: at 0.49 the draw is recorded but the well is not marked
    // used, and from 0.5 it is.
    EXPECT_EQ(LedgerSite(g.session(), 0)->Curr_Action() == TResourceAction::raUsed, c.expended);
  }
}

TEST(UseOil, ClosingExpendsInTableOrderASavedPointByItsCounterAndNeverAHeadquarters) {
  OilGame g;
  SetOption(TOptionalRule::SupplyUnits, true);
  // The sources are created in the reverse of the order expected below, headquarters, saved point,
  // well, so the order checked comes from the table's sorting and not from creation.
  g.HQ(kOtherLand);
  auto* counter = new TOilPoints(fixture::Germany, 2);
  counter->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  g.session().map->FResourceList.AddResource(TSiteClass::OilPointResource, kLand.x, kLand.y, g.germany(), 0,
                                             false, static_cast<std::uint16_t>(counter->ID));
  g.Wells(1);
  g.Armour();
  auto form = g.Open();
  ASSERT_EQ(form->OilLocations.size(), 3u);
  // Sites by their action, headquarters last; on one hex an oil site before
  // a saved point.
  EXPECT_EQ(form->OilLocations[0].OilType, TOilLocationType::orResource);
  EXPECT_EQ(form->OilLocations[1].OilType, TOilLocationType::orSaved);
  EXPECT_EQ(form->OilLocations[2].OilType, TOilLocationType::orHQ);
  EXPECT_EQ(form->OilGrid()[3][1], "Headquarters");
  EXPECT_EQ(form->OilGrid()[3][2], "1");
  // At 0.6 all three are past the half point at which a close expends, so the headquarters is
  // spared for its type and not for its amount.
  for (TOilLocation& s : form->OilLocations) s.OilUsed = Oil(0.6);
  const std::size_t before = g.LoggedCount();
  form->FormDestroy();
  EXPECT_EQ(g.Logged(before, kCloseKinds), (std::vector<std::string>{"595", "595", "595", "571", "86", "14"}));
  // The saved point is paid by its counter, which goes from 2 points to 1; the well has no counter
  // and is marked instead.
  EXPECT_EQ(counter->Points(), 1);
  EXPECT_EQ(PhaseOilLedger(g.session())->Entries().size(), 3u);
}

TEST(UseOil, WithoutSupplyUnitsHeadquartersAreNoSource) {
  OilGame g;
  g.HQ(kOtherLand);
  g.Wells(1);
  g.Armour();
  auto form = g.Open();
  // OilGame itself does not switch the supply unit rule on, so the headquarters placed above must
  // be missing from the table.
  ASSERT_EQ(form->OilLocations.size(), 1u);
  EXPECT_EQ(form->OilLocations[0].OilType, TOilLocationType::orResource);
}

TEST(UseOil, AUnitAtSeaGetsEverySourceWithoutASearchAndAHexSearchesOncePerRunOfSources) {
  OilGame g;
  g.Wells(2, kLand);
  g.Wells(1, kOtherLand);
  g.Armour();
  auto form = g.Open();
  EXPECT_EQ(form->PathSearches, 0);
  ASSERT_EQ(form->UnitsToOil.size(), 1u);
  EXPECT_EQ(form->UnitsToOil[0].OilSources.size(), 3u);
  // Two units on land in one hex: kLand's two wells stand side by side in
  // the order and cost one search, kOtherLand's one more; the second unit
  // takes the first one's answers.
  g.Armour(false, kLand);
  g.Armour(false, kLand);
  form->InitializeTables();
  // Two units times three sources would be six searches; a run of sources on one hex and units
  // sharing a hex bring that down to two. The unit at sea still adds none.
  EXPECT_EQ(form->PathSearches, 2);
  std::vector<std::vector<std::uint16_t>> onLand;
  for (const TUnitToOil& u : form->UnitsToOil) {
    if (!u.LocationUnit->AtSea) onLand.push_back(u.OilSources);
  }
  ASSERT_EQ(onLand.size(), 2u);
  EXPECT_EQ(onLand[0], onLand[1]);
}

TEST(UseOil, TheOpenerSaysWhyAndTheCloseIsThePowersDone) {
  struct Case {
    bool unit;
    bool well;
    const char* message;
  };
  for (const Case c :
       {Case{false, true, "Germany has no disorganized units which require oil."},
        Case{true, false,
             "Germany has disorganized units which require oil to be reorganized but none can reach an oil "
             "resource or a saved oil point."},
        Case{true, true, nullptr}}) {
    SCOPED_TRACE(c.unit);
    OilGame g;
    if (c.well) g.Wells(1);
    if (c.unit) g.Armour();
    // Stands in for the player: when the opener shows the dialog, this presses OK on the form in
    // the slot. The slot has to be filled by then, since the pointer is not checked.
    g.computer.shell().dialogFakes[TUseOilForm::kDialogNumber] = [&g] {
      OpenUseOilForm(g.session())->OKButClick();
      return 1;
    };
    const std::size_t before = g.LoggedCount();
    OpenGameDialog(g.session(), TUseOilForm::kDialogNumber);
    std::vector<std::string> texts;
    for (const auto& m : g.computer.messages().Shown()) texts.push_back(m.text);
    if (c.message != nullptr) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end());
    } else {
      EXPECT_TRUE(texts.empty());
    }
    // Exactly one in all three cases: the power's part ends even when the opener only shows a
    // message, and pressing OK does not end it twice.
    EXPECT_EQ(g.Logged(before, {"14"}), std::vector<std::string>{"14"});
    EXPECT_EQ(OpenUseOilForm(g.session()), nullptr);
  }
}

TEST(UseOil, ThePhaseDropsASidesDrawsOnlyOnceNoneOfItsPowersIsLeftToDecide) {
  OilGame g;
  g.Wells(1);
  g.Drawn(0, Oil(0.45));
  auto* phase = dynamic_cast<TPhaseUseOil*>(g.game().PhaseObject(TPhase::pUseOil));
  ASSERT_NE(phase, nullptr);
  // Powers of both sides are left to decide, so the test can tell the end of one side from the end
  // of the whole phase.
  g.game().NeedToDecideMajorPowers = kAnnasPowers | MajorSetOf(MC::mcUSSR);
  phase->TerminateMajorPower(MC::mcGermany);
  EXPECT_EQ(PhaseOilLedger(g.session())->Entries().size(), 1u) << "Italy and Japan still decide";
  phase->TerminateMajorPower(MC::mcUSSR);
  EXPECT_EQ(PhaseOilLedger(g.session())->Entries().size(), 1u) << "the Allies' end leaves the Axis' draws";
  phase->TerminateMajorPower(MC::mcItaly);
  // Adding an Allied power leaves someone undecided when Japan ends, which shows that the ledger
  // is emptied for the Axis being done and not for nobody being left.
  g.game().NeedToDecideMajorPowers |= MajorSetOf(MC::mcFrance);
  phase->TerminateMajorPower(MC::mcJapan);
  EXPECT_TRUE(PhaseOilLedger(g.session())->Entries().empty()) << "no Axis power left to decide";
}

}  // namespace use_oil_form_test
}  // namespace veltrana
