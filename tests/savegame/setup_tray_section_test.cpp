// A game saved while a power sets up keeps its set-up tray: the locations
// and names of the groups, the full set-up stacks, the groups still in the
// tray with their units in order and their air slots, the off-city tables,
// the militia cities and the window's place come back on the computer that
// saved them, through the restore the Restore Game command makes, and the
// restored game saves the same block again, also while a power places
// its reinforcements, reserves called out by a declaration of war or Vichy
// France's set-up. Older releases' blocks read as
// they were written. On two computers a Barbarossa set-up saved half placed
// goes on from the restored tray and the games stay alike.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/phase_obj.h"
#include "savegame/saved_game.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_writer.h"
#include "savegame/setup_tray_section.h"
#include "setup/new_game_fixture.h"
#include "game/setup_groups.h"
#include "game/setup_location.h"
#include "game/setup_tray.h"
#include "support/restore_both.h"
#include "support/restore_text.h"
#include "support/scripted_player.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace setup_tray_section_test {

using L = TSetupLocationType;
using MC = TMajorCountries;

constexpr const char* kSavedAt = "|Sunday, Jan 1, 2024 1:00 pm|";

// The set-up block as the session writes it.
std::string SetupBlockText(Session& s) {
  SessionScope scope(s);
  TSavedGameWriter w;
  TSaveContext context{s, w, false};
  SavedGameSections()[58].Write(context);
  return w.Text();
}

void DescribeHexes(std::ostringstream& t, const std::vector<TSmallPoint>& hexes) {
  for (const TSmallPoint hex : hexes) t << " " << hex.x << "," << hex.y;
}

void DescribeStacks(std::ostringstream& t, const char* name,
                    const std::vector<std::unique_ptr<TSetupStack>>& stacks) {
  for (const auto& stack : stacks) {
    t << name << " " << stack->GroupID << " at " << static_cast<int>(stack->Loc.LType) << " "
      << stack->Loc.CityName << " units";
    for (std::int32_t i = 0; i < stack->Count(); ++i) t << " " << stack->GetItem(i)->ID;
    t << " view " << stack->Duplicat << "," << stack->ViewCount() << " pilots "
      << stack->TotalPilots << " air";
    for (const std::uint8_t slots : stack->AirUnitType) t << " " << static_cast<int>(slots);
    t << "\n";
  }
}

// What a saved tray holds, one line per item; the off-city tables only
// when asked.
std::string Described(Session& s, bool offCity = true) {
  const TSetupGroups* g = s.setupGroups.get();
  if (g == nullptr) return "no groups";
  std::ostringstream t;
  for (const TSetupLocation& loc : g->SetupLocationTable) {
    t << "location " << static_cast<int>(loc.LType) << " countries";
    for (std::size_t i = 0; i < loc.CountryCount && i < loc.CountryInfo.size(); ++i) {
      t << " " << static_cast<int>(loc.CountryInfo[i].Country)
        << (loc.CountryInfo[i].Allowed ? "+" : "-");
    }
    t << " city " << loc.CityName << "/" << static_cast<int>(loc.CityCountry) << " sea "
      << static_cast<int>(loc.SeaAreaID) << " production " << static_cast<int>(loc.Turn) << ","
      << loc.FaceDown << "," << loc.ArrivalYear << " hex " << loc.SpecificColumn << ","
      << loc.SpecificRow << "\n";
  }
  for (const std::string& name : g->SetupGroupCaptions) t << "name " << name << "\n";
  DescribeStacks(t, "full", g->StartingUnitsStacks);
  DescribeStacks(t, "tray", g->SetupStackTable);
  if (offCity) {
    for (std::size_t mp = 0; mp < kMajorCountryCount; ++mp) {
      t << "off-city " << mp;
      if (g->OffCity[mp]) {
        for (const auto& hexes : *g->OffCity[mp]) {
          t << " [";
          DescribeHexes(t, hexes);
          t << " ]";
        }
      } else {
        t << " none";
      }
      t << " used";
      DescribeHexes(t, g->OffCityUsed[mp]);
      t << "\n";
    }
  }
  t << "militia";
  if (g->MilitiaCityHexes) {
    DescribeHexes(t, *g->MilitiaCityHexes);
  } else {
    t << " none";
  }
  t << "\nminor " << g->MinorSetupCount << "\n";
  if (const TSetupForm* form = g->SetupForm.get()) {
    t << "window " << form->Left << "," << form->Top << "," << form->Width << "," << form->Height
      << (form->Visible ? " shown" : " hidden") << "\n";
    for (const std::string& line : form->Groups) t << "line " << line << "\n";
  } else {
    t << "no window\n";
  }
  return t.str();
}

std::unique_ptr<TSetupStack> Stack(const TSetupLocation& loc, std::uint16_t id,
                                   const std::vector<TUnit*>& units, std::int32_t pilots,
                                   std::uint8_t firstSlots) {
  auto stack = std::make_unique<TSetupStack>(loc, id);
  for (TUnit* unit : units) stack->TUnitStack::Add(unit);
  stack->TotalPilots = pilots;
  for (std::size_t k = 0; k < stack->AirUnitType.size(); ++k) {
    stack->AirUnitType[k] = static_cast<std::uint8_t>(firstSlots + k);
  }
  return stack;
}

struct TrayShape {
  bool window = true;        // the tray's window exists
  bool groupsLeft = true;    // it still holds groups
  bool earlierTray = false;  // the full stacks hold an earlier tray's groups first
};

// A tray made by hand in a new Barbarossa game: a location of each kind
// that keeps values, five groups of the game's first units, three of them
// left in the tray out of their order and one with a unit gone (and, when
// asked, an earlier tray's groups before them in the full stacks); off-city
// tables for the power setting up and another, the hexes taken for a third
// with no table, militia cities and an entering minor's count.
class SavedSetupTray : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, TScenarioType::scBarbarossa);
    ASSERT_NE(first.session.Game(), nullptr);
  }

  void MakeTray(const TrayShape& shape) {
    Session& s = first.session;
    SessionScope scope(s);
    std::vector<TUnit*> units;
    for (std::int32_t i = 0; i < s.gameUnits->Count() && units.size() < 7; ++i) {
      if (TUnit* unit = s.gameUnits->GetItem(i)) units.push_back(unit);
    }
    ASSERT_EQ(units.size(), 7u);
    const TCountryID germany = s.countries->Major(MC::mcGermany)->ID;
    const TCountryID italy = s.countries->Major(MC::mcItaly)->ID;
    std::vector<TSetupLocation> locs(5);
    locs[0].LType = L::lCountryCity;
    locs[0].CountryInfo = {{germany, true, true}, {italy, true, true}};
    locs[0].CountryCount = 2;
    locs[0].CityName = "Berlin";
    locs[0].CityCountry = germany;
    locs[1].LType = L::lPorts;
    locs[1].SeaAreaID = 3;
    locs[2].LType = L::lProduction;
    locs[2].Turn = TTurn::tMarApr;
    locs[2].FaceDown = true;
    locs[2].ArrivalYear = 1941;
    locs[3].LType = L::lSpecificHex;
    locs[3].SpecificColumn = 120;
    locs[3].SpecificRow = 40;
    locs[4].LType = L::lEurope;
    TSetupGroups& groups = SetupGroups(s);
    groups.SetupLocationTable = locs;
    groups.SetupGroupCaptions = {"Germany or Italy, Berlin", "Baltic Sea ports", "Production",
                                 "Hex 120, 40", "Europe"};
    groups.SetupGroupCount = 5;
    const std::vector<std::vector<TUnit*>> members = {
        {units[0], units[1]}, {units[2]}, {units[3]}, {units[4]}, {units[5], units[6]}};
    if (shape.earlierTray) {
      // An earlier tray of the phase, whose locations went with it: read
      // back, its groups stand where this tray's groups of their ids do.
      groups.StartingUnitsStacks.push_back(Stack(locs[0], 1, {units[4], units[2]}, 1, 9));
      groups.StartingUnitsStacks.push_back(Stack(locs[1], 2, {}, 0, 0));
    }
    for (std::uint16_t id = 1; id <= 5; ++id) {
      groups.StartingUnitsStacks.push_back(
          Stack(locs[id - 1u], id, members[id - 1u], id * 2, static_cast<std::uint8_t>(id)));
    }
    if (!shape.window) return;
    if (shape.groupsLeft) {
      groups.SetupStackTable.push_back(Stack(locs[4], 5, {units[6], units[5]}, 0, 20));
      groups.SetupStackTable.push_back(Stack(locs[0], 1, {units[1]}, 0, 30));
      groups.SetupStackTable.push_back(Stack(locs[2], 3, {units[3]}, 0, 40));
    }
    const TMajorCountry* setting = CurrSetupCountry(s, *s.Game());
    setter = setting != nullptr ? static_cast<std::size_t>(setting->Value) : 0;
    other = (setter + 1) % kMajorCountryCount;
    const std::size_t third = (setter + 2) % kMajorCountryCount;
    groups.OffCity[setter].emplace(
        std::vector<std::vector<TSmallPoint>>{{{100, 40}, {101, 40}}, {}});
    groups.OffCityUsed[setter] = {{100, 40}};
    groups.OffCity[other].emplace(std::vector<std::vector<TSmallPoint>>{{{7, 8}}});
    groups.OffCityUsed[third] = {{5, 5}};
    groups.MilitiaCityHexes.emplace(std::vector<TSmallPoint>{{110, 50}, {111, 51}});
    groups.MinorSetupCount = 7;
    groups.SetupForm = std::make_unique<TSetupForm>(s);
    TSetupForm& form = *groups.SetupForm;
    form.Left = 12;
    form.Top = 600;
    form.Width = 900;
    form.Height = 200;
    for (const auto& stack : groups.SetupStackTable) {
      form.Groups.push_back(groups.SetupGroupCaptions[stack->GroupID - 1u]);
    }
  }

  // The first computer's game written as the release wrote it (the
  // program's own without one), restored on a computer of its own by the
  // Restore Game command; null when it was not restored.
  Session* SaveAndRestore(const std::string& release = "", std::int32_t build = 0) {
    std::string text;
    {
      SessionScope scope(first.session);
      text = release.empty() ? SavedGameText(first.session, false, kSavedAt)
                             : OlderReleaseSavedGameText(first.session, release, build, kSavedAt);
    }
    restored.push_back(std::make_unique<Computer>());
    Computer& c = *restored.back();
    if (!RestoreSavedText(c, shipped, folder, "SetUp.GAM", text, TRestoreBy::Command))
      return nullptr;
    return &c.session;
  }

  ShippedProgramFolder shipped;
  Computer first;
  std::vector<std::unique_ptr<Computer>> restored;
  TempFolder folder;
  std::size_t setter = 0;
  std::size_t other = 0;
};

// Saved, restored and saved again: the tray comes back whole, the window
// shown on its first group while groups are left, and the block is written
// again as it was read.
TEST_F(SavedSetupTray, ComesBackWholeAndSavesAgainAsRead) {
  const struct {
    const char* what;
    TrayShape shape;
    bool shown;
  } cases[] = {
      {"a tray with groups left", {true, true}, true},
      {"a tray with every group placed", {true, false}, false},
      {"the full stacks of a closed tray", {false, false}, false},
      {"a tray after an earlier one of its phase", {true, true, true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetSetupTray(first.session);
    MakeTray(c.shape);
    const std::string block = SetupBlockText(first.session);
    Session* second = SaveAndRestore();
    ASSERT_NE(second, nullptr);
    std::string expected = Described(first.session);
    if (c.shown) expected.replace(expected.find(" hidden"), 7, " shown");
    EXPECT_EQ(Described(*second), expected);
    EXPECT_EQ(SetupBlockText(*second), block);
    const TSetupForm* tray = SetupFormOf(*second);
    EXPECT_EQ(tray != nullptr, c.shape.window);
    if (c.shown) {
      EXPECT_EQ(tray->GroupsItemIndex, 0);
      EXPECT_EQ(tray->Caption.rfind("Set Up Units", 0), 0u) << tray->Caption;
      EXPECT_GT(tray->LandNavalViewer.Count() + tray->AirViewer.Count(), 0);
    }
  }
}

// The tray of a power placing units after the set-up, behind the trays of
// the powers that placed before it in the phase: while it places its
// reinforcements, while the declarations of war call out reserves and while
// Vichy France sets up. Saved, restored and saved again, the game is the
// same text and the tray holds the same groups.
TEST_F(SavedSetupTray, ATrayOfALaterPhaseSavesAgainAsItWasSaved) {
  using enum TPhase;
  const struct {
    const char* what;
    TPhase phase;
  } cases[] = {
      {"placing reinforcements", pReinforcement},
      {"placing reserves called out by a declaration of war", pDeclareWar},
      {"setting up Vichy France", pVichy},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session& s = first.session;
    {
      SessionScope scope(s);
      TKROVGame& game = *s.Game();
      game.BypassPhase(c.phase);
      TMajorCountry* local = s.countries->Major(MC::mcGermany);
      game.SetLocalMajorPower(local);
      game.BypassDeciderMPGroup(MajorSetOf(MC::mcGermany));
      if (c.phase == pReinforcement) {
        game.PhaseObject(c.phase)->SetCurrentSubPhase(
            local->Value, static_cast<std::uint8_t>(TReinforceSubPhase::RspPlaceUnits));
      } else if (c.phase == pDeclareWar) {
        game.PhaseObject(c.phase)->SetCurrentSubPhase(
            local->Value, static_cast<std::uint8_t>(TDOWSubPhase::DspReserves));
      } else {
        game.VichySubPhase = TVichySubPhase::vspSetup;
      }
    }
    ForgetSetupTray(s);
    MakeTray({true, true, true});
    std::string saved;
    {
      SessionScope scope(s);
      saved = SavedGameText(s, false, kSavedAt);
    }
    const std::string block = SetupBlockText(s);
    Session* second = SaveAndRestore();
    ASSERT_NE(second, nullptr);
    std::string expected = Described(s);
    expected.replace(expected.find(" hidden"), 7, " shown");
    EXPECT_EQ(Described(*second), expected);
    EXPECT_EQ(SetupBlockText(*second), block);
    std::string again;
    {
      SessionScope scope(*second);
      again = SavedGameText(*second, false, kSavedAt);
    }
    // The screen layout each names is its own computer's: the restoring one,
    // which has no "First.SLY", goes on with "New Game".
    const auto withoutLayout = [](std::string text) {
      std::size_t at = 0;
      for (int line = 1; line < 5; ++line) at = text.find("\r\n", at) + 2;
      for (int field = 0; field < 5; ++field) at = text.find(',', at) + 1;
      text.erase(at, text.find(',', at) - at);
      return text;
    };
    saved = withoutLayout(saved);
    again = withoutLayout(again);
    EXPECT_TRUE(again == saved) << FirstDifference(saved, again, "saved", "saved again");
  }
}

// A restore into a computer whose set-up tray is open lets that tray go
// with the game it lists: the restored game keeps no group of it.
TEST_F(SavedSetupTray, ARestoreLeavesNoTrayOfTheGameInHand) {
  Computer other;
  std::string text;
  {
    SessionScope scope(other.session);
    NewSoloGame(other, shipped, TScenarioType::scBarbarossa);
    ASSERT_NE(other.session.Game(), nullptr);
    text = SavedGameText(other.session, false, kSavedAt);
  }
  MakeTray({true, true});
  {
    SessionScope scope(first.session);
    SetupFormOf(first.session)->ShowRestored();
  }
  ASSERT_TRUE(RestoreSavedText(first, shipped, folder, "Other.GAM", text));
  EXPECT_EQ(SetupFormOf(first.session), nullptr);
  EXPECT_EQ(Described(first.session).find("full "), std::string::npos) << Described(first.session);
  EXPECT_EQ(Described(first.session).find("tray "), std::string::npos) << Described(first.session);
}

// Releases before 0.7.0 b4 kept the off-city tables of the power setting
// up only (the others restore with none), and before 0.4.2 b1 one more
// value after each group's pilots; the rest of the tray comes back alike.
TEST_F(SavedSetupTray, AnOlderReleasesTrayReadsAsItWasWritten) {
  const struct {
    const char* release;
    std::int32_t build;
    bool everyPower;
  } cases[] = {{"0.7.0", 4, true}, {"0.7.0", 3, false}, {"0.4.1", 9, false}};
  MakeTray({true, true});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.release) + " build " + std::to_string(c.build));
    Session* second = SaveAndRestore(c.release, c.build);
    ASSERT_NE(second, nullptr);
    std::string expected = Described(first.session, false);
    expected.replace(expected.find(" hidden"), 7, " shown");
    EXPECT_EQ(Described(*second, false), expected);
    const TSetupGroups& was = SetupGroups(first.session);
    const TSetupGroups& is = SetupGroups(*second);
    for (std::size_t mp = 0; mp < kMajorCountryCount; ++mp) {
      SCOPED_TRACE(mp);
      if (c.everyPower || mp == setter) {
        EXPECT_EQ(is.OffCity[mp], was.OffCity[mp]);
        EXPECT_EQ(is.OffCityUsed[mp], was.OffCityUsed[mp]);
      } else {
        EXPECT_FALSE(is.OffCity[mp].has_value());
        EXPECT_TRUE(is.OffCityUsed[mp].empty());
      }
    }
  }
}

// Barbarossa on two computers: the USSR's tray, on Ben's computer, is
// saved with a dozen units placed; both computers restore their own files
// and Ben's tray comes back as it was, Anna's computer still without one.
// The rest of the USSR's set-up is placed from the restored tray, its
// set-up ended, and Germany's tray opens on Anna's computer with the games
// alike after every drop.
TEST(SetupTrayRestoredOnTwoComputers, TheSetUpGoesOnFromTheRestoredTrayAlike) {
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  SovietStartLine line;
  const SetupHexes where = [&line](Session& s, const TUnit& u) { return line(s, u); };
  const SetupDropped dropped = [&line](Session& s, const TUnit& u) { line.Dropped(s, u); };
  game.ChooseOnForm(TScenarioType::scBarbarossa);
  game.Start();
  ASSERT_TRUE(StepBothUntil(tc, [&] { return ShownTrayOf(tc.b) != nullptr; }));
  ScriptedSetupPlayer player(1);
  ASSERT_EQ(player.PlaceTray(tc, tc.b, 12, where, dropped).placed.size(), 12u);
  ExpectComputersAlike(tc, "a dozen Soviet units placed");
  const std::string tray = Described(tc.b.session);
  const std::string block = SetupBlockText(tc.b.session);
  ASSERT_TRUE(BothMaySave(tc));

  TempFolder folder;
  const BothRestored restored = SaveAndRestoreBoth(tc, folder, "SetUp");
  ASSERT_EQ(restored.failure, "");
  EXPECT_EQ(restored.changed, "");
  EXPECT_EQ(Described(tc.b.session), tray);
  EXPECT_EQ(SetupBlockText(tc.b.session), block);
  ASSERT_NE(ShownTrayOf(tc.b), nullptr);
  EXPECT_EQ(SetupFormOf(tc.a.session), nullptr);

  const auto rest = player.PlaceTray(tc, tc.b, 1000, where, dropped).placed;
  EXPECT_GE(rest.size(), 3u);
  EXPECT_EQ(SetupFormOf(tc.b.session)->Groups.size(), 0u);
  ScriptedSetupPlayer::EndSetUp(tc.b);
  ASSERT_TRUE(StepBothUntil(tc, [&] { return ShownTrayOf(tc.a) != nullptr; }));
  ExpectComputersAlike(tc, "the USSR's set-up ended from the restored tray");
  EXPECT_GE(line.OnGermanFront(), 10);
  EXPECT_GE(line.OnRumanianFront(), 10);
}

}  // namespace setup_tray_section_test
}  // namespace veltrana::testing
