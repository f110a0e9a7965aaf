// The scrap dialog: marking, scrapping and undoing become records 62 only
// when it goes, in one transaction, the last scrapped first; in the
// destroyed-units mode what is kept goes back to the force pool and a ship
// sunk to the bottom went to construction when the dialog was made; the
// unit-kind buttons and the year boxes choose what shows; scrap lists are
// read line by line, each bad line reported and the rest read on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/scrap_form.h"
#include "economy/scrap_lists.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_state.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "game/dialog_manager.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace scrap_form_test {

using enum TPhase;
using enum TUnitType;
using MC = TMajorCountries;

constexpr std::uint16_t kOld = 1930;

// The units by number: the lists keep the country's order, by name.
std::vector<TUnit*> ByNumber(std::vector<TUnit*> units) {
  std::sort(units.begin(), units.end(), [](const TUnit* x, const TUnit* y) { return x->ID < y->ID; });
  return units;
}

// The fields of a record line: kind, entry, transaction, maker, then the
// record's own.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// The whole lines of the record log, numbers kept.
std::vector<std::string> RawLines(Session& s) {
  std::ifstream in(s.GRL().RecordLogFileName, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class ScrapDialog : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    Option(TOptionalRule::ScrapUnits, true);
  }

  TLandUnit* PoolInfantry(TCountryID Country, std::uint16_t Year = kOld,
                          TUnitPlacement Pool = TUnitPlacement::upForcePool) {
    auto* unit = new TLandUnit("Inf", false, Country, utInfantry, Year);
    unit->MoveIntoPool(Pool, TTurn::tJanFeb);
    return unit;
  }
  TAirUnit* PoolPlane(TUnitType Type) {
    auto* plane = new TAirUnit("Plane", kOld, Type, fixture::Germany);
    plane->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
    return plane;
  }
  // The unit answers to data-file id Id in scrap lists.
  void GiveId(TUnit& U, int Id) {
    U.SetUnitIDRead(static_cast<std::uint16_t>(Id));
    session().gameUnits->SetUnitIDPosition(Id, static_cast<std::uint16_t>(U.ID + 1));
  }

  // The player's work in the dialog when it shows.
  template <class Play>
  void OnDialog(Play play) {
    computer.shell().dialogFakes[TScrapForm::kDialogNumber] = [this, play] {
      TScrapForm& form = *session().view.scrapForm;
      play(form);
      return form.ModResult;
    };
  }
  // Opens the dialog in the normal mode (the production phase's button).
  void OpenInProduction() {
    game().BypassPhase(pProduction);
    OpenGameDialog(session(), TScrapForm::kDialogNumber);
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> texts;
    for (const ShownMessage& m : messages().Shown()) texts.push_back(m.text);
    return texts;
  }
};

// Three scrapped and one of them undone: two records 62 when the dialog
// goes, in one new transaction, the last scrapped first; the one undone
// stays in the force pool.
TEST_F(ScrapDialog, ThreeScrappedOneUndoneBuildTwoRecordsInOneNewTransactionLastFirst) {
  TLandUnit* a = PoolInfantry(fixture::Germany);
  TLandUnit* b = PoolInfantry(fixture::Germany);
  TLandUnit* c = PoolInfantry(fixture::Germany);
  std::vector<const TUnit*> scrappedOrder;
  bool recordedWhileOpen = true;
  std::size_t linesBefore = 0;
  OnDialog([&](TScrapForm& f) {
    linesBefore = RawLines(session()).size();
    EXPECT_TRUE(f.ScrapList().empty()) << "the view starts with the air units";
    f.KindButtonClick(TScrapKindButton::AllLand);
    ASSERT_EQ(f.ScrapList().size(), 3u);
    EXPECT_FALSE(f.ScrapEnabled());
    for (TUnit* u : std::vector<TUnit*>(f.ScrapList())) f.ScrapViewerClick(*u);
    EXPECT_EQ(f.ScrapLine(a), "Selected");
    EXPECT_TRUE(f.ScrapEnabled());
    f.ProcessScrapCommand();
    EXPECT_TRUE(f.ScrapList().empty());
    ASSERT_EQ(f.ScrappedList().size(), 3u);
    EXPECT_EQ(f.ScrapLine(a), "") << "marks go as units change viewer";
    EXPECT_TRUE(f.UndoAllEnabled());
    f.ScrappedViewerClick(*b);
    EXPECT_TRUE(f.UndoEnabled());
    f.UndoClick();
    EXPECT_EQ(f.ScrapList(), std::vector<TUnit*>{b});
    scrappedOrder.assign(f.ScrappedUnits().begin(), f.ScrappedUnits().end());
    recordedWhileOpen = RawLines(session()).size() != linesBefore;
    f.OKClick();
  });
  const std::size_t before = RawLines(session()).size();
  const auto transBefore = static_cast<int>(session().GRL().GRLTransNum);
  OpenInProduction();
  EXPECT_FALSE(recordedWhileOpen);
  const std::vector<std::string> lines = RawLines(session());
  ASSERT_EQ(lines.size(), before + 2);
  ASSERT_EQ(scrappedOrder.size(), 2u);
  const std::vector<std::string> first = Fields(lines[before]);
  const std::vector<std::string> second = Fields(lines[before + 1]);
  EXPECT_EQ(first[0], "62");
  EXPECT_EQ(second[0], "62");
  EXPECT_EQ(first[2], second[2]) << "one transaction";
  EXPECT_EQ(std::stoi(first[2]), transBefore + 1) << "a new one";
  EXPECT_EQ(first[5], std::to_string(scrappedOrder[1]->ID)) << "the last scrapped first";
  EXPECT_EQ(second[5], std::to_string(scrappedOrder[0]->ID));
  for (const TUnit* u : scrappedOrder) EXPECT_EQ(u->UnitPlace(), TUnitPlacement::upScrapped);
  EXPECT_TRUE(b->InForcePool);
  EXPECT_NE(a, c);
  EXPECT_EQ(session().view.scrapForm, nullptr);
  EXPECT_FALSE(session().view.scrapFormOpen);
}

// Nothing to scrap: the dialog does not show and records nothing.
TEST_F(ScrapDialog, WithNothingToScrapItDoesNotShow) {
  PoolInfantry(fixture::Germany, 1939);
  const std::size_t before = RawLines(session()).size();
  OpenInProduction();
  EXPECT_TRUE(computer.shell().gameDialogs.empty());
  EXPECT_EQ(RawLines(session()).size(), before);
  EXPECT_FALSE(session().view.scrapFormOpen);
}

// The scrap-destroyed phase under Scrap Units: Germany's dialog offers its
// destroyed units; a ship sunk to the bottom went to construction (78) as
// the dialog was made; closing without scrapping sends each offered unit
// back to the force pool with one 38, then the power's Done ends the phase.
TEST_F(ScrapDialog, ClosingTheDestroyedUnitsModeReturnsEachOfferedUnitWithOneRecord) {
  TLandUnit* first = Infantry(fixture::Germany, kLand);
  TLandUnit* second = Infantry(fixture::Germany, kOtherLand);
  TNavalUnit* ship = Ship(utBattleship, fixture::Germany, kSea);
  for (TUnit* u : std::vector<TUnit*>{first, second, ship}) u->MoveToDestroyStack("", false, false);
  ship->SetNavalCombatResult(TNavalUnitDamage::nudBottom);
  int shown = 0;
  bool shipBuiltFirst = false;
  std::vector<const TUnit*> offered;
  std::size_t atShow = 0;
  OnDialog([&](TScrapForm& f) {
    ++shown;
    shipBuiltFirst = ship->InConstruction && Count("78") == 1;
    EXPECT_TRUE(f.ScrappingDestroyedUnits());
    EXPECT_FALSE(f.ListButtonsVisible);
    offered.assign(f.ScrapList().begin(), f.ScrapList().end());
    atShow = kinds().size();
    f.OKClick();
  });
  Enter(pScrapDestroyed);
  for (int i = 0; i < 4 && shown == 0; ++i) CentralControl(session());
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(shipBuiltFirst);
  EXPECT_EQ(offered.size(), 2u);
  const std::vector<std::string> all = kinds();
  ASSERT_GE(all.size(), atShow + 3);
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(atShow),
                                     all.begin() + static_cast<std::ptrdiff_t>(atShow) + 3),
            (std::vector<std::string>{"38", "38", "14"}));
  EXPECT_EQ(Count("38"), 2);
  EXPECT_TRUE(first->InForcePool);
  EXPECT_TRUE(second->InForcePool);
  EXPECT_EQ(ship->UnitPlace(), TUnitPlacement::upConstruction);
  EXPECT_EQ(UnitStacks(session()).DestroyedStack->Count(), 0);
}

// In the destroyed-units mode a unit scrapped goes (62) and the others come
// back; the one undone comes back too.
TEST_F(ScrapDialog, DestroyedUnitsScrappedGoAndTheRestComeBack) {
  TLandUnit* kept = Infantry(fixture::Germany, kLand);
  TLandUnit* gone = Infantry(fixture::Germany, kOtherLand);
  TLandUnit* undone = Infantry(fixture::Germany, kLand);
  for (TUnit* u : std::vector<TUnit*>{kept, gone, undone}) u->MoveToDestroyStack("", false, false);
  OnDialog([&](TScrapForm& f) {
    f.ScrapViewerClick(*gone);
    f.ScrapViewerClick(*undone);
    f.ProcessScrapCommand();
    f.ScrappedViewerClick(*undone);
    f.UndoClick();
    EXPECT_EQ(f.ScrapList().size(), 2u);
    f.OKClick();
  });
  Enter(pScrapDestroyed);
  for (int i = 0; i < 4 && Count("14") == 0; ++i) CentralControl(session());
  EXPECT_EQ(gone->UnitPlace(), TUnitPlacement::upScrapped);
  EXPECT_TRUE(kept->InForcePool);
  EXPECT_TRUE(undone->InForcePool);
  EXPECT_EQ(Count("62"), 1);
  EXPECT_EQ(Count("38"), 2);
}

// "Year + 1" and "Year + 3" show the units entering the force pool next
// year and three years on, not those of two years on.
TEST_F(ScrapDialog, TheYearBoxesShowThoseYearsOnly) {
  PoolInfantry(fixture::Germany);
  const std::uint16_t year = game().Year();
  TLandUnit* plus1 = PoolInfantry(fixture::Germany, year + 1, TUnitPlacement::upFutureForcePool);
  TLandUnit* plus2 = PoolInfantry(fixture::Germany, year + 2, TUnitPlacement::upFutureForcePool);
  TLandUnit* plus3 = PoolInfantry(fixture::Germany, year + 3, TUnitPlacement::upFutureForcePool);
  OnDialog([&](TScrapForm& f) {
    f.KindButtonClick(TScrapKindButton::AllLand);
    EXPECT_TRUE(f.YearPlus(1));
    EXPECT_EQ(f.EnteringList(), std::vector<TUnit*>{plus1});
    f.YearPlusClick(3, true);
    EXPECT_EQ(ByNumber(f.EnteringList()), (std::vector<TUnit*>{plus1, plus3}));
    EXPECT_FALSE(std::find(f.EnteringList().begin(), f.EnteringList().end(), plus2) !=
                 f.EnteringList().end());
    f.OKClick();
  });
  OpenInProduction();
}

// The unit-kind buttons: "Bombers" shows land air, V-weapons and atomic
// bombs, not naval air; the caption shows in "Current Filter:".
TEST_F(ScrapDialog, BombersShowAVWeaponButNotNavalAir) {
  TAirUnit* bomber = PoolPlane(utLandAir);
  TAirUnit* vweapon = PoolPlane(utVWeapon);
  TAirUnit* naval = PoolPlane(utNavalAir);
  OnDialog([&](TScrapForm& f) {
    EXPECT_EQ(f.ScrapList().size(), 3u) << "all air at first";
    f.KindButtonClick(TScrapKindButton::Bombers);
    EXPECT_EQ(f.CurrentFilterName, "Bombers");
    EXPECT_EQ(ByNumber(f.ScrapList()), (std::vector<TUnit*>{bomber, vweapon}));
    f.KindButtonClick(TScrapKindButton::NavalAir);
    EXPECT_EQ(f.ScrapList(), std::vector<TUnit*>{naval});
    f.OKClick();
  });
  OpenInProduction();
}

// Scrap lists, line by line: a unit named twice is scrapped once; id 0, an
// id that is no unit's, a line that is no number and a unit that may not be
// scrapped now are each reported and reading goes on; an empty line ends
// the list.
struct ListCase {
  const char* name;
  const char* text;
  std::vector<int> scrapped;  // the ids scrapped, in order
  std::vector<std::string> errors;
};

class ScrapListLines : public ScrapDialog, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ScrapListLines, AreReadOnAfterEachBadLine) {
  GiveId(*PoolInfantry(fixture::Germany), 101);
  GiveId(*PoolInfantry(fixture::Germany), 102);
  GiveId(*Infantry(fixture::Germany, kLand), 103);  // on the map: not now
  std::vector<int> scrapped;
  OnDialog([&](TScrapForm& f) {
    f.LoadScrapList(GetParam().text);
    for (const TUnit* u : f.ScrappedUnits()) scrapped.push_back(u->UnitIDRead());
    f.OKClick();
  });
  OpenInProduction();
  EXPECT_EQ(scrapped, GetParam().scrapped);
  EXPECT_EQ(Errors(), GetParam().errors);
}

const char* const kNotAvailable0 = "Unit ID 0, is not available for scrapping.";

INSTANTIATE_TEST_SUITE_P(
    Table, ScrapListLines,
    ::testing::Values(
        ListCase{"TwiceScrapsOnce", "101\r\n101\r\n", {101}, {}},
        ListCase{"IdZeroThenOn", "0\r\n102\r\n", {102}, {kNotAvailable0}},
        ListCase{"UnknownId", "7999\r\n101\r\n", {101}, {"Unit ID 7999, is not available for scrapping."}},
        ListCase{"NotANumber", "1O1\r\n102\r\n", {102}, {"Unit ID 1O1, is not available for scrapping."}},
        ListCase{"OnTheMap", "103\r\n101\r\n", {101}, {"Unit ID 103, is not available for scrapping."}},
        ListCase{"EmptyLineEnds", "101\r\n\r\n102\r\n", {101}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Saving writes the scrapped viewer's ids, CR LF each; restoring a saved
// list goes through the file choice. Both start in the scenario's "Scrap
// Lists" folder, and the program's current folder stays where it was.
TEST_F(ScrapDialog, ASavedListReadsBackThroughTheFileChoice) {
  TLandUnit* a = PoolInfantry(fixture::Germany);
  TLandUnit* b = PoolInfantry(fixture::Germany);
  GiveId(*a, 201);
  GiveId(*b, 202);
  const std::filesystem::path cwd = std::filesystem::current_path();
  const std::string saved = (folder.Path() / "mine.SCP").string();
  computer.files().onDisk = true;
  computer.shell().fileChoices.push_back(saved);
  std::string shownIds;  // as the scrapped viewer shows them
  OnDialog([&](TScrapForm& f) {
    f.KindButtonClick(TScrapKindButton::AllLand);
    f.ScrapViewerClick(*a);
    f.ScrapViewerClick(*b);
    f.ProcessScrapCommand();
    for (const TUnit* u : f.ScrappedList()) shownIds += std::to_string(u->UnitIDRead()) + "\r\n";
    f.CurrentListButtonClick();
    f.UndoAllClick();
    EXPECT_TRUE(f.ScrappedUnits().empty());
    computer.shell().fileChoices.push_back(saved);
    f.SavedListButtonClick();
    EXPECT_EQ(f.ScrappedUnits().size(), 2u);
    f.ModResult = 2;  // closed by its close box: the scraps still stand
  });
  OpenInProduction();
  std::ifstream in(saved, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, shownIds);
  EXPECT_EQ(text.size(), 10u);
  ASSERT_EQ(computer.shell().fileRequests.size(), 2u);
  const auto& request = computer.shell().fileRequests[0];
  EXPECT_EQ(request.title, "Save Scrapped Units List");
  EXPECT_EQ(request.filter, "Scrap files|*.SCP");
  EXPECT_EQ(std::filesystem::path(request.folder), ScrapListFolder(session()));
  EXPECT_EQ(ScrapListFolder(session()).filename(), "Scrap Lists");
  EXPECT_EQ(computer.shell().fileRequests[1].title, "Load Scrap Units List");
  EXPECT_EQ(std::filesystem::current_path(), cwd);
  EXPECT_EQ(a->UnitPlace(), TUnitPlacement::upScrapped);
  EXPECT_EQ(b->UnitPlace(), TUnitPlacement::upScrapped);
}

// France, once Vichy France exists (outside the scenarios that start with
// both), may use no scrap list: each list button says so and asks nothing.
TEST_F(ScrapDialog, FranceAfterVichyFranceMayUseNoScrapList) {
  session().setup.scenario = TScenarioType::scDarkness;
  game().FLocalMajorPower = major(MC::mcFrance);
  session().countries->VichyFranceEverCreated = true;
  PoolInfantry(major(MC::mcFrance)->ID);
  OnDialog([&](TScrapForm& f) {
    f.DefaultListButtonClick();
    f.SavedListButtonClick();
    f.OKClick();
  });
  OpenInProduction();
  const std::string refusal = "France cannot use default Scrap lists after Vichy France has been created.";
  EXPECT_EQ(Errors(), (std::vector<std::string>{refusal, refusal}));
  EXPECT_TRUE(computer.shell().fileRequests.empty());
}

TEST(ScrapListText, ParsesUpToTheFirstEmptyLineAndWritesCrLf) {
  const std::vector<TScrapListLine> lines = ParseScrapList("12\r\n x \n7\r\n\r\n9\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Id, 12);
  EXPECT_FALSE(lines[1].Id.has_value());
  EXPECT_EQ(lines[1].Text, " x ");
  EXPECT_EQ(lines[2].Id, 7);
  EXPECT_EQ(ScrapListText({3, 40}), "3\r\n40\r\n");
  EXPECT_EQ(ScrapListAbbreviation(MC::mcUnitedStates), "USA");
}

// Two computers: what Anna scraps is scrapped on Ben's computer too, and
// both hold the same game.
TEST(ScrapOnTwoComputers, TheScrapRecordsLeaveBothAlike) {
  TwoComputers net;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    BuildImpulseGame(*c, 2, c == &net.a ? 0 : 1);
    c->session.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::ScrapUnits)] = true;
    c->session.Game()->BypassPhase(pProduction);
    for (int i = 0; i < 3; ++i) {
      auto* unit = new TLandUnit("Inf", false, fixture::Germany, utInfantry, kOld);
      unit->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
    }
  }
  net.GoOnline();
  Computer& anna = net.a;
  std::vector<std::int32_t> ids;  // scrapped, scrapped, kept
  anna.shell().dialogFakes[TScrapForm::kDialogNumber] = [&anna, &ids] {
    TScrapForm& f = *anna.session.view.scrapForm;
    f.KindButtonClick(TScrapKindButton::AllLand);
    for (std::size_t i : {0u, 2u, 1u}) ids.push_back(f.ScrapList().at(i)->ID);
    f.ScrapViewerClick(*f.ScrapList()[0]);
    f.ScrapViewerClick(*f.ScrapList()[2]);
    f.ProcessScrapCommand();
    f.OKClick();
    return f.ModResult;
  };
  {
    SessionScope scope(anna.session);
    OpenGameDialog(anna.session, TScrapForm::kDialogNumber);
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    const TUnitTable& units = *c->session.gameUnits;
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(units.GetItem(ids[0])->UnitPlace(), TUnitPlacement::upScrapped);
    EXPECT_EQ(units.GetItem(ids[1])->UnitPlace(), TUnitPlacement::upScrapped);
    EXPECT_TRUE(units.GetItem(ids[2])->InForcePool);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace scrap_form_test
}  // namespace veltrana::testing
