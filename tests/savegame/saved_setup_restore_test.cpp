// Restoring a saved set-up: a set-up placed by the player's clicks and saved
// is restored into the same scenario's next game, on two computers, with the
// same placement; and the refusals and messages of a restore, on a small
// fixture.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "recordlog/grl_state.h"
#include "savegame/saved_setup_file.h"
#include "setup/new_game_fixture.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "../units/stack_fixture.h"
#include "support/game_fixture.h"
#include "support/scripted_player.h"
#include "support/temp_folder.h"
#include "support/turn_player.h"
#include "support/two_computers.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace saved_setup_restore_test {

using MC = TMajorCountries;

// Barbarossa started on both computers, the trays of the powers setting up
// before Power placed whole and ended, Power's tray shown: the computer
// showing it.
Computer& TrayShown(TwoComputerGame& game, MC Power) {
  TwoComputers& tc = game.tc;
  game.ChooseOnForm(TScenarioType::scBarbarossa);
  // The same dice draw the same trays in both games.
  RollFromSeed(tc, 5);
  game.Start();
  const auto powerOf = [](Computer& c) { return c.session.Game()->LocalMajorPower()->Value; };
  for (int trays = 0; trays < 4; ++trays) {
    Computer* shown = nullptr;
    const bool opened = StepBothUntil(tc, [&] {
      shown = ShownTrayOf(tc.a) != nullptr ? &tc.a : ShownTrayOf(tc.b) != nullptr ? &tc.b : nullptr;
      return shown != nullptr;
    });
    if (!opened) break;
    if (powerOf(*shown) == Power) return *shown;
    ScriptedSetupPlayer(3).PlaceTray(tc, *shown, 100000, {}, {}, false);
    ScriptedSetupPlayer::EndSetUp(*shown);
  }
  ADD_FAILURE() << "the tray of " << MajorPowerName(Power) << " never opened";
  return tc.a;
}

// Where each named unit of the set-up file stands: unit id to hex.
std::map<int, TSmallPoint> NamedPlaces(const std::string& Text) {
  std::map<int, TSmallPoint> places;
  const std::vector<std::string> lines = SetupFileLines(Text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::optional<TSetupLine> line = ParseSetupLine(lines[i]);
    if (!line) continue;
    if (const auto* named = std::get_if<TSetupNamedLine>(&*line)) {
      places[named->Id] = {static_cast<std::int16_t>(named->Column),
                           static_cast<std::int16_t>(named->Row)};
    }
  }
  return places;
}

// A power's tray dropped whole by clicks and saved; in a new game of the
// same scenario the file restored on that power's computer places the same
// named units on the same hexes, the tray keeps only what the file does not
// place, the set-up saves again as the same file, and the other computer,
// which applied the records, holds the same game.
TEST(RestoreSetupOnTwoComputers, ASavedSetUpIsPlacedAgainAlikeOnBoth) {
  for (const MC power : {MC::mcUSSR, MC::mcGermany}) {
    SCOPED_TRACE(MajorPowerName(power));
    std::string saved;
    {
      TwoComputerGame first;
      Computer& own = TrayShown(first, power);
      ScriptedSetupPlayer player(7);
      const auto outcome = player.PlaceTray(first.tc, own, 100000, {}, {}, false);
      ASSERT_GE(outcome.placed.size(), 10u);
      SessionScope scope(own.session);
      saved = SetupFileText(own.session);
    }
    const std::map<int, TSmallPoint> places = NamedPlaces(saved);
    ASSERT_GE(places.size(), 2u) << saved;

    TwoComputerGame second;
    TwoComputers& tc = second.tc;
    Computer& own = TrayShown(second, power);
    Computer& other = &own == &tc.a ? tc.b : tc.a;
    TempFolder folder;
    folder.AddFile("Own.SET", saved);
    {
      SessionScope scope(own.session);
      own.messages().ClearShown();
      ASSERT_NE(SetupFileText(own.session), saved);
      own.shell().fileChoices.push_back(folder.Str() + "/Own.SET");
      SetupFormOf(own.session)->ButLoadSetupClick();
      ASSERT_EQ(own.shell().fileRequests.size(), 1u);
      EXPECT_EQ(own.shell().fileRequests[0].folder, SetupFilesFolder(own.session));
      for (const ShownMessage& m : own.messages().Shown()) ADD_FAILURE() << m.text;
      EXPECT_EQ(SetupFileText(own.session), saved);
      // The tray no longer lists a named unit the file placed.
      const TUnitTable& units = *own.session.gameUnits;
      for (const auto& [id, hex] : places) {
        const TUnit* u = units.GetItem(units.UnitIDPosition(id) - 1);
        ASSERT_NE(u, nullptr);
        EXPECT_TRUE(u->OnMap) << u->GetName();
        EXPECT_EQ(u->Hex(), hex) << u->GetName();
        for (const auto& stack : SetupGroups(own.session).SetupStackTable) {
          EXPECT_FALSE(stack->UnitInStack(u)) << u->GetName();
        }
      }
    }
    ExpectComputersAlike(tc, "after the set-up was restored");
    SessionScope scope(other.session);
    const TUnitTable& units = *other.session.gameUnits;
    for (const auto& [id, hex] : places) {
      const TUnit* u = units.GetItem(units.UnitIDPosition(id) - 1);
      ASSERT_NE(u, nullptr);
      EXPECT_EQ(u->Hex(), hex) << u->GetName();
    }
  }
}

// A German set-up on the small world: one tray group holding a convoy of two
// points, and a fort of the game on the map.
class RestoreSetupMessages : public GameTest {
 protected:
  void SetUp() override {
    BuildTwoPlayerGame(computer, 0);
    session().gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(session());
    game().BypassPhase(TPhase::pSetup);
    session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Fortifications)] = true;
    tray = std::make_unique<TSetupForm>(session());
    convoy = new TNavalUnit("Convoy", fixture::Germany, TUnitType::utConvoy, 1940);
    convoy->SetConvoy(2);
    convoy->SetSetupGroupIndex(1);
    convoy->MoveInto(kInSetUp, false);
    convoy->InSetupTray = true;
    TSetupGroups& groups = SetupGroups(session());
    for (auto* table : {&groups.SetupStackTable, &groups.StartingUnitsStacks}) {
      table->push_back(std::make_unique<TSetupStack>(TSetupLocation{}, 1));
      table->back()->TUnitStack::Add(convoy);
    }
    groups.SetupGroupCaptions = {"Berlin"};
    tray->Groups = {"Berlin"};
    fort = new TSpecialUnit(fixture::Germany, 1940, TUnitType::utFort);
    fort->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  }
  void TearDown() override { tray.reset(); }

  // The file restored; the texts of the messages it showed.
  std::vector<std::string> Restore(const std::string& text) {
    folder.AddFile("Test.SET", text);
    RestoreSetup(session(), folder.Str() + "/Test.SET");
    std::vector<std::string> texts;
    for (const ShownMessage& m : messages().Shown()) texts.push_back(m.text);
    return texts;
  }
  std::string Abbrev() { return game().FLocalMajorPower->Abbrev; }

  static constexpr TUnitLocation kInSetUp{TUnitPlacement::upSetup, 0, 0, TTurn::tJanFeb};
  TempFolder folder;
  std::unique_ptr<TSetupForm> tray;
  TNavalUnit* convoy = nullptr;
  TSpecialUnit* fort = nullptr;
};

// Another power's file, one whose abbreviation differs only in case, and an
// empty file are refused before anything changes.
TEST_F(RestoreSetupMessages, AnotherPowersFileChangesNothing) {
  struct Case {
    std::string header;
    std::string named;
  };
  for (const Case& c : {Case{"USS,F,F,T,F,F,F", "USS"}, Case{"", ""}}) {
    messages().ClearShown();
    const std::int32_t entries = session().GRL().GRLEntryNum;
    EXPECT_EQ(Restore(c.header + (c.header.empty() ? "" : "\r\n51,1,2,2,0,0\r\n")),
              std::vector<std::string>{"Wrong major power.  Saved setup is for " + c.named + "."});
    EXPECT_EQ(session().GRL().GRLEntryNum, entries);
    EXPECT_TRUE(convoy->InSetupTray);
  }
  std::string lower = Abbrev();
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  messages().ClearShown();
  EXPECT_EQ(Restore(lower + ",F,F,T,F,F,F\r\n"),
            std::vector<std::string>{"Wrong major power.  Saved setup is for " + lower + "."});
  EXPECT_TRUE(convoy->InSetupTray);
}

// A file of the power whose rules differ: the difference is told once and
// the restore goes on. Without forts in the file the game's fort is neither
// counted nor removed, so the file's fort is one too many; a convoy line
// past the game's convoy points is refused and a later one that fits is
// made in its tray group; a line that does not read and one naming a group
// the set-up has not are told invalid; the convoy points the file lacks are
// told at the end.
TEST_F(RestoreSetupMessages, EachLineThatCannotBeHonouredIsToldAndSkipped) {
  const std::vector<std::string> texts = Restore(Abbrev() + ",F,F,F,F,F,F\r\n"
                                                 "51,1,3,2,0,0\r\n"
                                                 "51,1,1,2,0,0\r\n"
                                                 "64,1,0,54,21,2,-1\r\n"
                                                 "51,x\r\n"
                                                 "63,99,2,0,0\r\n");
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "This saved setup may generate warnings because the optional rule settings do "
                "not match.    Option Fortifications: Saved = F, Current = T.    ",
                "The number of convoys in the saved setup (3) is more than the number in the "
                "original setup (2).",
                "The number of forts in the saved setup (1) is more than the number in the "
                "original setup (0).",
                "Line 5 of the saved setup is invalid.",
                "Line 6 of the saved setup is invalid.",
                "The number of convoys in the saved setup (1) is less than the number in the "
                "original setup (2).",
            }));
  EXPECT_EQ(convoy->UnitPlace(), TUnitPlacement::upRemoved);
  EXPECT_TRUE(fort->OnMap);
  const TSetupStack& group = *SetupGroups(session()).SetupStackTable.at(0);
  ASSERT_EQ(group.Count(), 1);
  const TUnit* made = group.GetItem(0);
  EXPECT_EQ(made->UnitType(), TUnitType::utConvoy);
  EXPECT_EQ(made->UnitPlace(), TUnitPlacement::upSetup);
  EXPECT_EQ(made->SetupGroupIndex(), 1);
  EXPECT_EQ(dynamic_cast<const TNavalUnit&>(*made).Convoy(), 1);
}

// The sea boxes of a file written before they moved: each sea area's shift.
TEST(RestoreSetupSeaBoxes, AnOldFilesBoxHexMovesBySeaArea) {
  struct Case {
    std::uint8_t sea;
    TSmallPoint to;
  };
  for (const Case& c : {Case{0, {11, 9}}, Case{8, {10, 11}}, Case{11, {10, 9}}, Case{22, {9, 11}},
                        Case{64, {11, 11}}, Case{74, {9, 15}}, Case{75, {13, -1}},
                        Case{1, {10, 10}}}) {
    EXPECT_EQ(ShiftedSeaBoxHex(c.sea, {10, 10}), c.to) << int{c.sea};
  }
  EXPECT_TRUE(WrittenBeforeSeaBoxChange({2009, 6, 30, 2, 9, 59}));
  EXPECT_FALSE(WrittenBeforeSeaBoxChange({2009, 6, 30, 2, 10, 0}));
  EXPECT_FALSE(WrittenBeforeSeaBoxChange({2010, 1, 1, 5, 0, 0}));
}

}  // namespace saved_setup_restore_test
}  // namespace veltrana::testing
