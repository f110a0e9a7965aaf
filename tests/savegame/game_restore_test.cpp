// A saved game read back: each scenario's new game saved, restored on
// another computer and saved again gives the same shared text; damaged files
// are refused naming file, line and section and leave the game in hand as it
// was; the header's own cases.

#include "savegame/game_restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "savegame/saved_game.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_writer.h"
#include "savegame/saved_game_header.h"
#include "countries/delayed_entry_actions.h"
#include "countries/us_entry.h"
#include "countries/us_entry_option_rules.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "countries/minor_country.h"
#include "countries/political_state.h"
#include "movement/supply_digest.h"
#include "phases/movement_phases.h"
#include "setup/new_game.h"
#include "setup/new_game_fixture.h"
#include "game/setup_location.h"
#include "standins/rule_not_built.h"
#include "support/session_fixture.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/rail_hex_table.h"
#include "support/two_computers.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "support/shared_game_text.h"
#include "support/restore_text.h"

namespace veltrana::testing {
namespace {

// A new game of the scenario on the shipped data, one player holding every
// power.
void NewGame(Computer& computer, const ShippedProgramFolder& shipped, TScenarioType scenario) {
  SessionScope scope(computer.session);
  NewSoloGame(computer, shipped, scenario);
  ASSERT_NE(computer.session.Game(), nullptr);
}

// The supply a game holds, as the state digest hashes it.
std::uint64_t SupplyDigest(Computer& computer) {
  SessionScope scope(computer.session);
  TStateDigest d;
  DigestSupply(d, computer.session);
  return d.Value();
}

std::vector<std::string> Lines(const std::string& text);

// What the state digest reads beyond the file and a restore must make
// again as the game had it: the set-up's progress, the US entry options of
// the start, the Communist Chinese cities, the pools in their order (which
// play may leave otherwise among units that sort alike: the saved game's
// pools are first put in the order a restore gives them) and every hex
// record, one line each.
std::string OutsideTheFile(Computer& computer) {
  SessionScope scope(computer.session);
  const Session& s = computer.session;
  std::ostringstream text;
  text << "set-up " << s.setup.AlliedLendLeaseSetupDone << s.setup.AxisLendLeaseSetupDone
       << s.setup.ChineseNationalistPartBegun << s.setup.ChineseCommunistPartBegun << "\n";
  const TPoliticalState& p = s.Game()->Political;
  text << "options " << p.OptionsChosen << "\nVichy control";
  for (std::size_t i = 0; i < 10; ++i) text << " " << s.Game()->VichyControl[i];
  text << "\nChinese cities";
  for (std::uint8_t i = 0; i < p.CommunistChineseCityCount; ++i) {
    text << " " << p.CommunistChineseCities[i].x << "," << p.CommunistChineseCities[i].y;
  }
  const TUnitStacks& stacks = *s.unitStacks;
  std::vector<const TUnitStack*> pools;
  for (const auto& stack : stacks.ProductionStacks) pools.push_back(stack.get());
  for (const auto* stack :
       {stacks.SetupTrayStack.get(), stacks.ReservePoolStack.get(), stacks.ConstructionStack.get(),
        stacks.RepairStack.get(), stacks.TransferPoolStack.get(), stacks.ForcePoolStack.get(),
        stacks.FutureForcePoolStack.get(), stacks.LendLeasePoolStack.get(),
        stacks.BrokenDownStack.get(), stacks.InternmentStack.get(), stacks.ConqueredStack.get(),
        stacks.ScrappedStack.get(), stacks.RemovedStack.get()}) {
    pools.push_back(stack);
  }
  for (const TUnitStack* pool : pools) {
    text << "\npool";
    for (std::int32_t i = 0; pool != nullptr && i < pool->Count(); ++i) {
      text << " " << pool->GetItem(i)->ID;
    }
  }
  const std::vector<THexData>& grid = s.map->Grid();
  for (std::size_t h = 0; h < grid.size(); ++h) {
    text << "\nhex " << h % kMapColumns << "," << h / kMapColumns;
    for (const std::uint8_t b : PackHexData(grid[h])) text << " " << static_cast<int>(b);
  }
  return text.str();
}

class RestoringSavedGames : public ::testing::Test {
 protected:
  // The game saved on the first computer, as a file.
  std::string Save(std::string_view name) {
    SessionScope scope(first.session);
    const std::string text = SavedGameText(first.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    folder.AddFile(std::string(name), text);
    return folder.Str() + "/" + std::string(name);
  }
  bool Restore(const std::string& path) {
    shipped.Use(second);
    second.scripted.program().version = {};
    SessionScope scope(second.session);
    return GameRestoreGAM(second.session, path);
  }
  // An online Global War of Anna (the Axis, "Solo") and Ben (the Allies)
  // saved in `phase` with the deciding `group`, as each computer saves it
  // (its own player's power local), and restored on the second computer
  // (Anna's) and on `third` (Ben's). Ben's file may hold a deciding group
  // of its own (`benGroup`), as the two files of one save record written at
  // two moments do, and both the powers still to decide (`needToDecide`).
  bool RestoreOnlinePair(Computer& third, TPhase phase, TMajorCountrySet group,
                         TMajorCountries annaLocal, TMajorCountries benLocal,
                         std::optional<TMajorCountrySet> benGroup = std::nullopt,
                         TMajorCountrySet needToDecide = 0) {
    NewGame(first, shipped, TScenarioType::scGlobalWar);
    std::string saved[2];
    {
      SessionScope scope(first.session);
      Session& s = first.session;
      s.GRL().GameMode = 2;
      s.players->GetItem(0)->FCountrySet = AxisMajorPowersInGame();
      auto* ben = new TPlayer("Ben", false, false);
      ben->FID = 1;
      ben->FCountrySet = AlliedMajorPowersInGame();
      s.players->Add(ben);
      s.countries->LinkPlayersToMPs(s.players.get());
      s.Game()->BypassPhase(phase);
      s.Game()->BypassDeciderMPGroup(group);
      s.Game()->NeedToDecideMajorPowers = needToDecide;
      s.Game()->FLocalMajorPower = s.countries->Major(annaLocal);
      saved[0] = Save("Solo.GAM");
      s.Game()->BypassDeciderMPGroup(benGroup.value_or(group));
      s.Game()->FLocalMajorPower = s.countries->Major(benLocal);
      saved[1] = Save("Ben.GAM");
    }
    shipped.Use(third);
    third.scripted.program().version = {};
    second.session.saving.OnlinePlayName = "Solo";
    if (!Restore(saved[0])) return false;
    third.session.saving.OnlinePlayName = "Ben";
    SessionScope scope(third.session);
    return GameRestoreGAM(third.session, saved[1]);
  }

  ShippedProgramFolder shipped;
  Computer first;
  Computer second;
  TempFolder folder;
};

// Every scenario's new game comes back as it was saved: the shared text of
// the restored game is the saved game's, byte for byte, what the file does
// not hold is made again as the game had it, and supply is worked out alike
// (sources made before the political start read like those made after it,
// Vichy's capital source comes after the HQs' in both).
TEST_F(RestoringSavedGames, EveryScenarioSavedRestoredAndSavedAgainIsTheSame) {
  std::vector<TScenarioType> scenarios;
  for (int scenario = 0; scenario < kScenarioCount; ++scenario)
    scenarios.push_back(static_cast<TScenarioType>(scenario));
  for (const TScenarioType type : scenarios) {
    const int scenario = static_cast<int>(type);
    SCOPED_TRACE(ScenarioTable()[static_cast<std::size_t>(scenario)].Name);
    Computer original;
    Computer restored;
    NewGame(original, shipped, static_cast<TScenarioType>(scenario));
    std::string text;
    {
      SessionScope scope(original.session);
      text = SavedGameText(original.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    }
    {
      try {
        ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Scenario" + std::to_string(scenario) + ".GAM", text));
      } catch (const std::exception& error) {
        const std::string said = error.what();
        const std::size_t at = said.find("line ");
        const auto line = static_cast<std::size_t>(std::stoi(said.substr(at + 5)));
        const std::vector<std::string> all = Lines(text);
        ADD_FAILURE() << said << "\n  the line: " << (line - 1 < all.size() ? all[line - 1] : "")
                      << "\n  the line before: " << (line >= 2 ? all[line - 2] : "");
        continue;
      }
    }
    const std::string saved = SharedTextOf(original);
    const std::string again = SharedTextOf(restored);
    EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");
    {
      SessionScope scope(original.session);
      RebuildPoolStacks(original.session);
    }
    EXPECT_TRUE(OutsideTheFile(original) == OutsideTheFile(restored))
        << FirstDifference(OutsideTheFile(original), OutsideTheFile(restored), "saved", "restored");
    EXPECT_EQ(SupplyDigest(original), SupplyDigest(restored));
  }
}

// The file's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The line (from 1) where each section begins in the file SavedGameText
// writes: after the seven header lines, as the sections write.
std::vector<int> SectionFirstLines(const Session& session) {
  SessionScope scope(const_cast<Session&>(session));
  TSavedGameWriter w;
  TSaveContext context{session, w, false};
  std::vector<int> first;
  for (const TSavedGameSection& section : SavedGameSections()) {
    first.push_back(8 + static_cast<int>(std::count(w.Text().begin(), w.Text().end(), '\n')));
    section.Write(context);
  }
  return first;
}

class DamagedSavedGames : public RestoringSavedGames {
 protected:
  void SetUp() override {
    NewGame(first, shipped, TScenarioType::scBarbarossa);
    NewGame(second, shipped, TScenarioType::scBarbarossa);
    {
      SessionScope scope(second.session);
      inHand = StateDigest(second.session, TDigestScope::SharedByComputers);
    }
    lines = Lines(SavedTextOfFirst());
    firstLines = SectionFirstLines(first.session);
  }
  std::string SavedTextOfFirst() {
    SessionScope scope(first.session);
    return SavedGameText(first.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
  }
  // The file's line of a section, counted from 0 within it.
  std::size_t LineOf(int section, int within) const {
    return static_cast<std::size_t>(firstLines[static_cast<std::size_t>(section - 1)] - 1 + within);
  }
  // What the restore of the damaged file says; the game in hand must stay.
  std::string Refusal(const std::vector<std::string>& damaged) {
    folder.AddFile("Damaged.GAM", Joined(damaged));
    const TKROVGame* game = second.session.Game();
    std::string said;
    try {
      Restore(folder.Str() + "/Damaged.GAM");
      ADD_FAILURE() << "the damaged file was restored";
    } catch (const ESavedGameSection& error) {
      said = error.what();
    } catch (const ERuleNotBuilt& error) {
      said = error.what();
    }
    SessionScope scope(second.session);
    EXPECT_EQ(second.session.Game(), game);
    EXPECT_EQ(StateDigest(second.session, TDigestScope::SharedByComputers), inHand);
    return said;
  }

  std::uint64_t inHand = 0;
  std::vector<std::string> lines;
  std::vector<int> firstLines;
};

// A file cut short at the first line of any section is refused naming the
// file, that line and that section; the game in hand stays as it was.
TEST_F(DamagedSavedGames, AFileCutAtASectionNamesTheLineAndTheSection) {
  const auto sections = SavedGameSections();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const int line = firstLines[i];
    // A section that wrote nothing begins where the next one does.
    if (i + 1 < sections.size() && firstLines[i + 1] == line) continue;
    // A file of this release that ends before its supply paths or its
    // flight was saved before they were kept: it restores, its paths
    // searched afresh and no flight held.
    if (i + 2 >= sections.size() && (std::string_view(sections[i].Name) == "supply paths" ||
                                     std::string_view(sections[i].Name) == "flight")) {
      continue;
    }
    SCOPED_TRACE(sections[i].Name);
    const std::vector<std::string> cut(lines.begin(), lines.begin() + (line - 1));
    const std::string said = Refusal(cut);
    EXPECT_NE(said.find("\"" + folder.Str() + "/Damaged.GAM\" cannot be restored: line " +
                        std::to_string(line) + ", in section " +
                        std::to_string(sections[i].Number) + " (" +
                        std::string(sections[i].Name) + ")"),
              std::string::npos)
        << said;
  }
}

// Values that name nothing of their table are refused where they stand.
TEST_F(DamagedSavedGames, AValueThatNamesNothingIsRefusedWhereItStands) {
  const struct {
    const char* what;
    int section;
    int within;  // the line, counted from 0 in the section
    std::string (*damage)(const std::string& line);
    std::vector<std::string> inserted;  // lines that follow the damaged one
    const char* said;
  } cases[] = {
      {"country 300", 11, 1, [](const std::string&) { return std::string("300,-1"); }, {},
       "section 11 (countries), has no valid parent country"},
      {"sea area 99", 70, 0, [](const std::string&) { return std::string("99,-1,SANCombats"); }, {},
       "has no valid sea area of a naval combat"},
      {"a begun combat in sea area 99", 70, 0, [](const std::string&) { return std::string("199,-1,SANCombats"); },
       {}, "has no valid sea area of a naval combat"},
      {"a class of resource", 36, 1,
       [](const std::string& line) { return "Gold Resource" + line.substr(line.find(',')); }, {},
       "section 36 (resources), has no valid resource class"},
      {"a unit past the list", 50, 0, [](const std::string&) { return std::string("1"); },
       {"0,0", "99999,Stack"}, "section 50 (six combat stacks), has no valid unit of a stack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> damaged = lines;
    const std::size_t at = LineOf(c.section, c.within);
    damaged[at] = c.damage(damaged[at]);
    if (!c.inserted.empty()) {
      damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at) + 1);
      damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at) + 1, c.inserted.begin(),
                     c.inserted.end());
    }
    const std::string said = Refusal(damaged);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("line " + std::to_string(at + 1 + c.inserted.size())), std::string::npos)
        << said;
  }
}

// A set-up block is read whole before the game takes it: a group of the
// tray must name a stack of the full set-up and a group name, a stack's
// unit one of the file (a full stack past the location table is an earlier
// tray's).
// A well-formed block restores; a damaged one is refused at its line and
// the game in hand stays as it was.
TEST_F(DamagedSavedGames, ASetUpBlockIsReadWholeAndItsGroupsChecked) {
  // One location, one full set-up stack of each group given and a tray
  // of the group given with the units given.
  const auto block = [](const std::string& fullGroups, const std::string& trayGroup,
                        const std::vector<std::string>& trayUnits = {"0", "0,0"}) {
    const std::string city = std::to_string(static_cast<int>(TSetupLocationType::lCountryCity));
    std::vector<std::string> b = {"0,Setup Phase", "1", city, "1,5,-1,Berlin,3", "|Group one|",
                                  "0,SetupForm",   "10,20,300,400"};
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      for (const char* line : {"-1,OffCity", "-1,OffCityUnits", "0"}) b.emplace_back(line);
    }
    b.emplace_back("0");
    b.emplace_back("0");
    const std::string air = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,";
    std::vector<std::string> full;
    std::size_t stacks = 0;
    for (std::size_t at = 0; at < fullGroups.size(); ++at) {
      full.insert(full.end(), {std::string(1, fullGroups[at]), "0", "0,0"});
      ++stacks;
    }
    b.push_back(std::to_string(stacks));
    b.insert(b.end(), full.begin(), full.end());
    for (std::size_t k = 0; k < stacks; ++k) b.push_back(air + "StartingUnitsStack");
    b.insert(b.end(), {"1", trayGroup});
    b.insert(b.end(), trayUnits.begin(), trayUnits.end());
    b.push_back(air + "SetupStack");
    return b;
  };
  const struct {
    const char* what;
    std::vector<std::string> block;
    const char* said;
    std::size_t line;  // of the refusal, counted from 0 in the block
  } cases[] = {
      {"tray group 0", block("1", "0"), "set-up group of the tray", 42},
      {"a tray group no full stack has", block("1", "2"), "set-up group of the tray", 42},
      {"a tray unit past the unit list", block("1", "1", {"1", "0,0", "99999,Stack"}),
       "section 59 (set-up phase block), has no valid unit of a stack", 45},
      // Restored last: the refusals above leave the game in hand.
      {"a well-formed tray", block("1", "1"), "", 0},
      {"a full stack of an earlier tray past the locations", block("11", "1"), "", 0},
      {"absent", {"-1,Setup Phase"}, "", 0},
  };
  const std::size_t at = LineOf(59, 0);
  const std::size_t next = LineOf(60, 0);
  ASSERT_EQ(lines[at], "0,Setup Phase");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> damaged = lines;
    damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at),
                  damaged.begin() + static_cast<std::ptrdiff_t>(next));
    damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), c.block.begin(), c.block.end());
    if (std::string(c.said).empty()) {
      folder.AddFile("Whole.GAM", Joined(damaged));
      EXPECT_TRUE(Restore(folder.Str() + "/Whole.GAM"));
      continue;
    }
    const std::string said = Refusal(damaged);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("line " + std::to_string(at + 1 + c.line)), std::string::npos) << said;
  }
}

// Releases before 0.7.0 b4 kept the off-city tables of the power setting
// up only: a set-up block of either layout restores from a file of its
// release, and the other layout's block is misread and refused where it
// parts from the file's.
TEST_F(DamagedSavedGames, AnOlderSetUpBlockHoldsOneSetOfOffCityTables) {
  const auto block = [](int tables) {
    const std::string city = std::to_string(static_cast<int>(TSetupLocationType::lCountryCity));
    std::vector<std::string> b = {"0,Setup Phase", "1", city, "1,5,-1,Berlin,3", "|Group one|",
                                  "0,SetupForm",   "10,20,300,400"};
    for (int mp = 0; mp < tables; ++mp) {
      for (const char* line : {"-1,OffCity", "-1,OffCityUnits", "0"}) b.emplace_back(line);
    }
    const std::string air = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,";
    b.insert(b.end(), {"0", "0", "1", "1", "0", "0,0", air + "StartingUnitsStack"});
    b.insert(b.end(), {"1", "1", "0", "0,0", air + "SetupStack"});
    return b;
  };
  const struct {
    std::int32_t build;
    int tables;
    bool read;  // restored whole
  } cases[] = {{3, kMajorCountryCount, false}, {4, 1, false}, {3, 1, true}, {4, kMajorCountryCount, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE("0.7.0 b" + std::to_string(k.build) + " with " + std::to_string(k.tables) + " tables");
    std::string text;
    {
      SessionScope scope(first.session);
      text = OlderReleaseSavedGameText(first.session, "0.7.0", k.build, "|Sunday, Jan 1, 2012 1:00 pm|");
    }
    std::vector<std::string> older = Lines(text);
    const auto at = std::find(older.begin(), older.end(), "0,Setup Phase");
    ASSERT_NE(at, older.end());
    const auto next = std::find(at, older.end(), "-1,SetupForm & StartingUnitsStacks");
    ASSERT_NE(next, older.end());
    const std::size_t line = static_cast<std::size_t>(at - older.begin());
    const std::vector<std::string> b = block(k.tables);
    older.erase(at, next + 1);
    older.insert(older.begin() + static_cast<std::ptrdiff_t>(line), b.begin(), b.end());
    if (k.read) {
      folder.AddFile("Older.GAM", Joined(older));
      EXPECT_TRUE(Restore(folder.Str() + "/Older.GAM"));
    } else {
      EXPECT_NE(Refusal(older), "");
    }
  }
}

// The file is opened by its name with ".GAM"; the first line decides
// whether this program reads it at all.
class SavedGameFirstLines : public SessionTest {
 protected:
  void SetUp() override { program().version = {4, 1, 0, 0}; }
  bool Load(const std::string& name) {
    TSavedGameFile file;
    return LoadSavedGameFile(session(), folder.Str() + "/" + name, file);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& shown : messages().Shown()) texts.push_back(shown.text);
    return texts;
  }
  TempFolder folder;
};

TEST_F(SavedGameFirstLines, TheNameIsOpenedWithGAM) {
  folder.AddFile("x.GAM", "4.1.0,0,0\r\n");
  for (const char* name : {"x.GAM", "x.gam", "x"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Load(name));
  }
  try {
    Load("x.sav");
    ADD_FAILURE() << "x.sav.GAM opened";
  } catch (const ESavedGameFile& error) {
    EXPECT_EQ(error.Reason(), ESavedGameFile::TReason::CannotOpen);
  }
}

TEST_F(SavedGameFirstLines, ANewerOrAVeryOldReleaseIsRefusedWithItsMessage) {
  folder.AddFile("Newer.GAM", "4.1.0.1,0,0\r\n");
  EXPECT_FALSE(Load("Newer.GAM"));
  folder.AddFile("Old.GAM", "0.0.11,0,0\r\n");
  EXPECT_FALSE(Load("Old.GAM"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "Version number of saved game (4.1.0.1) does not match current version "
                         "number (4.1.0)",
                         "Warning, this game, " + folder.Str() +
                             "/Old.GAM cannot be restored, because it was saved prior to version "
                             "00.00.12.00."}));
  // The oldest release read passes its first line.
  folder.AddFile("Oldest.GAM", "0.0.12.1,0,0\r\n");
  EXPECT_TRUE(Load("Oldest.GAM"));
}

// What a restore changes by rule: out-of-range counts read as 0, a
// Barbarossa game's local Commonwealth is the USSR.
TEST_F(RestoringSavedGames, CountsOutOfRangeReadAsZeroAndBarbarossaIsPlayedByTheUSSR) {
  NewGame(first, shipped, TScenarioType::scBarbarossa);
  SessionScope scope(first.session);
  CountryState& countries = *first.session.countries;
  TMajorCountry& germany = *countries.Major(TMajorCountries::mcGermany);
  TMajorCountry& ussr = *countries.Major(TMajorCountries::mcUSSR);
  germany.Offensives = 201;
  germany.AvailablePilots = 1000;
  ussr.Offensives = 200;
  ussr.AvailablePilots = 1001;
  first.session.Game()->FLocalMajorPower = countries.Major(TMajorCountries::mcCommonwealth);
  ASSERT_TRUE(Restore(Save("Counts.GAM")));
  const CountryState& back = *second.session.countries;
  EXPECT_EQ(back.Major(TMajorCountries::mcGermany)->Offensives, 0);
  EXPECT_EQ(back.Major(TMajorCountries::mcGermany)->AvailablePilots, 1000);
  EXPECT_EQ(back.Major(TMajorCountries::mcUSSR)->Offensives, 200);
  EXPECT_EQ(back.Major(TMajorCountries::mcUSSR)->AvailablePilots, 0);
  EXPECT_EQ(second.session.Game()->FLocalMajorPower, back.Major(TMajorCountries::mcUSSR));
}

// The copy of the game that a dialog works on shows nothing of its reading:
// the load window of the program stays as it was (it was left standing at
// "Determining Supply" over the planning dialog).
TEST_F(RestoringSavedGames, ACopyOfTheGameShowsNoLoadWindow) {
  NewGame(first, shipped, TScenarioType::scBarbarossa);
  SessionScope scope(first.session);
  ScriptedLoadStatus& status = first.scripted.loadStatus();
  status.reports.clear();
  const int closed = status.closed;
  bool worked = false;
  WithCopyOfGame(first.session, [&worked](Session& copy) { worked = copy.Game() != nullptr; });
  EXPECT_TRUE(worked);
  EXPECT_TRUE(status.reports.empty()) << status.reports.front().caption;
  EXPECT_FALSE(status.open);
  EXPECT_EQ(status.closed, closed);
}

// A game saved with no local power is played on by the first power the
// local player commands.
TEST_F(RestoringSavedGames, WithoutALocalPowerTheFirstPowerOfTheLocalPlayerPlays) {
  NewGame(first, shipped, TScenarioType::scGlobalWar);
  {
    SessionScope scope(first.session);
    first.session.players->GetItem(0)->FCountrySet =
        MajorSetOf(TMajorCountries::mcJapan, TMajorCountries::mcUSSR);
    first.session.Game()->FLocalMajorPower = nullptr;
  }
  // The computer was last in an online game; this one is played alone.
  second.session.GRL().OnlineGame = true;
  ASSERT_TRUE(Restore(Save("NoLocal.GAM")));
  const TMajorCountry* local = second.session.Game()->FLocalMajorPower;
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->Value, TMajorCountries::mcJapan);
  EXPECT_FALSE(second.session.GRL().OnlineGame);
}

// What the file does not hold comes back as the new game had it: the first
// player made the game, the team leaders follow the powers, the power
// setting up decides, the set-up's progress is told by its subphase, and
// the status bar shows the game's date again.
TEST_F(RestoringSavedGames, WhatTheFileDoesNotHoldIsToldAgain) {
  NewGame(first, shipped, TScenarioType::scBarbarossa);
  ASSERT_TRUE(Restore(Save("Untold.GAM")));
  const Session& was = first.session;
  const Session& is = second.session;
  ASSERT_EQ(is.players->Count(), was.players->Count());
  for (std::int32_t i = 0; i < was.players->Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(is.players->GetItem(i)->FGameOriginator, was.players->GetItem(i)->FGameOriginator);
    EXPECT_EQ(is.players->GetItem(i)->TeamLeader(), was.players->GetItem(i)->TeamLeader());
  }
  EXPECT_EQ(is.players->IndexOfPlayer(is.Game()->FDeciderP),
            was.players->IndexOfPlayer(was.Game()->FDeciderP));
  for (auto flag : {&GameSetup::AlliedLendLeaseSetupDone, &GameSetup::AxisLendLeaseSetupDone,
                    &GameSetup::ChineseNationalistPartBegun, &GameSetup::ChineseCommunistPartBegun}) {
    EXPECT_EQ(is.setup.*flag, was.setup.*flag);
  }
  EXPECT_EQ(second.shell().turnText, TDate(TTurn::tMayJun, 1941).AsString());
}

// A minor country's units at home and on the map are counted again from
// the restored units, as the game in play counted them when they moved.
TEST_F(RestoringSavedGames, AMinorCountrysUnitsAreCountedAgain) {
  NewGame(first, shipped, TScenarioType::scBarbarossa);
  TMinorCountry* minor = nullptr;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    // A minor country's land unit off the map goes to a hex of its country.
    for (std::int32_t i = 0; i < s.gameUnits->Count() && minor == nullptr; ++i) {
      TUnit* unit = s.gameUnits->GetItem(i);
      TGovernedArea* home = unit != nullptr && !unit->OnMap && unit->IsLandUnit()
                                ? s.countries->AllCountries.GetItem(unit->HomeCountryCommonwealth())
                                : nullptr;
      if (home == nullptr || !home->IsExactly(TCountryClass::MinorCountry)) continue;
      for (std::int16_t row = 0; row < kMapRows && minor == nullptr; ++row) {
        for (std::int16_t column = 0; column < kMapColumns && minor == nullptr; ++column) {
          if (s.map->SeaHex(column, row) || s.map->GetHexHomeCountry(column, row) != home) continue;
          unit->MoveToLoc({TUnitPlacement::upOnMap, column, row, TTurn::tJanFeb}, false);
          minor = home->AsMinorCountry();
        }
      }
    }
    ASSERT_NE(minor, nullptr);
    ASSERT_GT(minor->UnitsOnMap, 0);
    ASSERT_GT(minor->UnitsInCountry, 0);
  }
  ASSERT_TRUE(Restore(Save("Minor.GAM")));
  const TMinorCountry* back = second.session.countries->AllCountries.GetItem(minor->ID)->AsMinorCountry();
  EXPECT_EQ(back->UnitsOnMap, minor->UnitsOnMap);
  EXPECT_EQ(back->UnitsInCountry, minor->UnitsInCountry);
  EXPECT_EQ(SharedTextOf(second), SharedTextOf(first));
}

// A rail hex's side is not in the file: the restored game gives each rail
// hex the side of its hex's controller, a hex taken by the other side
// included, so that a rail move of the restored game finds hexes of its own
// side as the saved game's did.
TEST_F(RestoringSavedGames, EveryRailHexTakesTheSideOfItsController) {
  NewGame(first, shipped, TScenarioType::scGlobalWar);
  TSmallPoint taken = kNoHex;
  {
    SessionScope scope(first.session);
    Session& s = first.session;
    TMajorCountry* france = s.countries->Major(TMajorCountries::mcFrance);
    for (std::int32_t i = 0; i < s.map->FRailHexes.Count() && taken == kNoHex; ++i) {
      const TRailHexData& rail = *s.map->FRailHexes.GetItem(i);
      if (rail.RControl == TSides::sdAxis) taken = {rail.RColumn, rail.RRow};
    }
    ASSERT_NE(taken, kNoHex);
    s.map->SetHexControl(taken.x, taken.y, france);
    ASSERT_EQ(s.map->GetRailHexData(taken.x, taken.y)->RControl, TSides::sdAllied);
  }
  ASSERT_TRUE(Restore(Save("Rails.GAM")));
  const TRailHexTable& was = first.session.map->FRailHexes;
  const TRailHexTable& is = second.session.map->FRailHexes;
  ASSERT_EQ(is.Count(), was.Count());
  std::array<int, 3> sides{};
  for (std::int32_t i = 0; i < was.Count(); ++i) {
    const TRailHexData& before = *was.GetItem(i);
    const TRailHexData& after = *is.GetItem(i);
    EXPECT_EQ(after.RControl, before.RControl) << before.RColumn << "," << before.RRow;
    ++sides[static_cast<std::size_t>(after.RControl)];
  }
  EXPECT_EQ(second.session.map->GetRailHexData(taken.x, taken.y)->RControl, TSides::sdAllied);
  EXPECT_GT(sides[static_cast<std::size_t>(TSides::sdAxis)], 0);
  EXPECT_GT(sides[static_cast<std::size_t>(TSides::sdAllied)], 0);
}

// Online each computer saves the power its own player plays. Restored in
// the middle of a turn, every computer names the same player to decide (the
// player of the first power of the deciding group), whichever power it
// played: else the two part at the next phase that names nobody anew.
TEST_F(RestoringSavedGames, OnlineEveryComputerNamesTheSameDecidingPlayer) {
  Computer third;
  ASSERT_TRUE(RestoreOnlinePair(third, TPhase::pWeather,
                                MajorSetOf(TMajorCountries::mcJapan, TMajorCountries::mcUnitedStates),
                                TMajorCountries::mcGermany, TMajorCountries::mcUSSR));
  const Session& anna = second.session;
  const Session& ben = third.session;
  ASSERT_EQ(anna.view.localPlayerIndex, 0);
  ASSERT_EQ(ben.view.localPlayerIndex, 1);
  // Each plays its own power of the deciding group.
  EXPECT_EQ(anna.Game()->FLocalMajorPower->Value, TMajorCountries::mcJapan);
  EXPECT_EQ(ben.Game()->FLocalMajorPower->Value, TMajorCountries::mcUnitedStates);
  EXPECT_EQ(anna.players->IndexOfPlayer(anna.Game()->FDeciderP), 0);
  EXPECT_EQ(ben.players->IndexOfPlayer(ben.Game()->FDeciderP), 0);
  // Both are online again: only the master makes the automatic saves.
  EXPECT_TRUE(anna.GRL().OnlineGame);
  EXPECT_TRUE(ben.GRL().OnlineGame);
}

// Saved online while nobody decided (as the master's automatic save at the
// start of a phase that names its deciders only on a record, the
// initiative's), each computer saved its own player's power: restored,
// every computer still has nobody deciding and no deciding player, rather
// than each naming its own power's group and player.
TEST_F(RestoringSavedGames, OnlineNobodyDecidingStaysSoOnEveryComputer) {
  Computer third;
  ASSERT_TRUE(RestoreOnlinePair(third, TPhase::pInitiative, 0, TMajorCountries::mcJapan,
                                TMajorCountries::mcUSSR));
  for (const Computer* c : {&second, &third}) {
    const TKROVGame& game = *c->session.Game();
    EXPECT_EQ(game.DeciderMPGroup(), 0);
    EXPECT_EQ(game.FDeciderP, nullptr);
    EXPECT_FALSE(game.LocalDeciding);
  }
  // Each still plays its own power.
  EXPECT_EQ(second.session.Game()->FLocalMajorPower->Value, TMajorCountries::mcJapan);
  EXPECT_EQ(third.session.Game()->FLocalMajorPower->Value, TMajorCountries::mcUSSR);
  EXPECT_EQ(SharedTextOf(second), SharedTextOf(third));
}

// Resumed online where the phase names its deciders again (the powers still
// to decide in the land combat declaration and the returns to base), the
// two computers' files holding deciding groups of their own moments: both
// name the same deciding player, the player of the first power still to
// decide, not each the player of its own file's group.
TEST_F(RestoringSavedGames, OnlineAResumedPhaseNamesTheSameDecidingPlayerFromFilesOfTwoMoments) {
  using enum TMajorCountries;
  for (const TPhase phase : {TPhase::pLandCombatDeclaration, TPhase::pReturnToBaseA}) {
    SCOPED_TRACE(static_cast<int>(phase));
    Computer third;
    ASSERT_TRUE(RestoreOnlinePair(third, phase, MajorSetOf(mcGermany), mcGermany, mcUSSR,
                                  MajorSetOf(mcCommonwealth), MajorSetOf(mcItaly, mcUSSR)));
    for (const Computer* c : {&second, &third}) {
      const Session& s = c->session;
      EXPECT_EQ(s.Game()->DeciderMPGroup(), MajorSetOf(mcItaly, mcUSSR));
      EXPECT_EQ(s.players->IndexOfPlayer(s.Game()->FDeciderP), 0);
    }
    EXPECT_EQ(SharedTextOf(second), SharedTextOf(third));
    EXPECT_EQ(StateDigest(second.session, TDigestScope::SharedByComputers),
              StateDigest(third.session, TDigestScope::SharedByComputers));
  }
}

// In a return-to-base phase the powers whose returning units are all on
// sentry come back with the return-to-base section, and the naval move numbers are worked out again
// from the ships' own numbers and the powers' limits.
TEST_F(RestoringSavedGames, ReturnToBaseDecidersAndNavalMoveNumbersComeBack) {
  NewGame(first, shipped, TScenarioType::scGlobalWar);
  SessionScope scope(first.session);
  Session& s = first.session;
  s.Game()->BypassPhase(TPhase::pReturnToBaseA);
  s.Game()->RTBAllSentryMPs = MajorSetOf(TMajorCountries::mcGermany, TMajorCountries::mcJapan);
  TMajorCountry& germany = *s.countries->Major(TMajorCountries::mcGermany);
  TLimits limits = germany.TotalLimits();
  limits.NavalMoves = 3;
  germany.SetTotalLimits(limits);
  // A German cruiser at sea that made the first naval move keeps its number.
  TSmallPoint sea = kNoHex;
  for (std::int16_t row = 20; row < 180 && sea == kNoHex; ++row) {
    for (std::int16_t column = 5; column < 355 && sea == kNoHex; ++column) {
      if (s.map->SeaHex(column, row)) sea = {column, row};
    }
  }
  ASSERT_NE(sea, kNoHex);
  auto* cruiser = new TNavalUnit("Ship", germany.ID, TUnitType::utCruiser, 1940);
  cruiser->MoveInto({TUnitPlacement::upOnMap, sea.x, sea.y, TTurn::tJanFeb}, false);
  cruiser->SetNavalMoveNumber(1);
  RebuildNavalMoveNumbers(s);
  const auto numbers = s.control.NavalMoveNumberFree;
  ASSERT_TRUE(numbers[static_cast<std::size_t>(TMajorCountries::mcGermany) * 3 + 2]);

  ASSERT_TRUE(Restore(Save("Sentry.GAM")));
  Session& back = second.session;
  EXPECT_EQ(back.Game()->RTBAllSentryMPs, s.Game()->RTBAllSentryMPs);
  EXPECT_EQ(back.countries->Major(TMajorCountries::mcGermany)->TotalLimits().NavalMoves, 3);
  EXPECT_EQ(back.control.NavalMoveNumberFree, numbers);
  EXPECT_EQ(SharedTextOf(second), SharedSavedGameText(s));
}

// The sea areas whose naval combats are still to be fought, and those
// whose combats have begun (marked by their number plus 100), come back.
TEST_F(RestoringSavedGames, TheSeaAreasOfTheNavalCombatsComeBack) {
  NewGame(first, shipped, TScenarioType::scGlobalWar);
  SessionScope scope(first.session);
  Session& s = first.session;
  s.Game()->BypassPhase(TPhase::pNavalCombatA);
  const std::size_t last = static_cast<std::size_t>(s.seaAreas->Count() - 1);
  s.Game()->SeaAreaNavalCombats.set(0);
  s.Game()->SeaAreaNavalCombats.set(3 + 100);
  s.Game()->SeaAreaNavalCombats.set(last + 100);

  ASSERT_TRUE(Restore(Save("Combats.GAM")));
  EXPECT_EQ(second.session.Game()->SeaAreaNavalCombats, s.Game()->SeaAreaNavalCombats);
  EXPECT_EQ(SharedTextOf(second), SharedSavedGameText(s));
}

// Communist China's own activities left in an impulse come back as they
// were spent, not as the whole the action allowed.
TEST_F(RestoringSavedGames, CommunistChinasSpentActivitiesComeBack) {
  NewGame(first, shipped, TScenarioType::scGlobalWar);
  SessionScope scope(first.session);
  Session& s = first.session;
  s.Game()->BypassPhase(TPhase::pLandMovement);
  s.Game()->CommunistChinaTotalLimits = {0, 0, 3, 4, 2};
  s.Game()->CommunistChinaCurrLimits = {0, 0, 1, 2, 0};

  ASSERT_TRUE(Restore(Save("Yenan.GAM")));
  const TKROVGame& back = *second.session.Game();
  const auto bytes = [](const TLimits& l) {
    return std::vector<int>{l.AirMissions, l.NavalMoves, l.RailMoves, l.LandMoves, l.LandAttacks};
  };
  EXPECT_EQ(bytes(back.CommunistChinaCurrLimits), (std::vector<int>{0, 0, 1, 2, 0}));
  EXPECT_EQ(bytes(back.CommunistChinaTotalLimits), (std::vector<int>{0, 0, 3, 4, 2}));
  EXPECT_EQ(SharedTextOf(second), SharedSavedGameText(s));
}

// The United States' entry comes back: the options chosen, the four pools
// and the extra markers of each side, and the flags the options set (a
// reinforcement option's, gear-up in the turn it was chosen), which the file
// keeps as the options.
TEST_F(RestoringSavedGames, TheUSEntryPoolsAndOptionsComeBack) {
  NewGame(first, shipped, TScenarioType::scGlobalWar);
  SessionScope scope(first.session);
  Session& s = first.session;
  TUSEntry& entry = *USEntry(s);
  for (std::uint8_t v : {1, 4, 4}) entry.EntryPool[0].Add(v);
  entry.TensionPool[1].Add(6);
  entry.ExtraChits = {2, 1};
  s.Game()->BypassPhase(TPhase::pUSEntry);
  ASSERT_TRUE(ChooseOption(s, TUSEntryOption::useGearUp));
  ASSERT_TRUE(ChooseOption(s, TUSEntryOption::useReinforceGuam));
  ASSERT_TRUE(entry.GearUpThisTurn);

  ASSERT_TRUE(Restore(Save("USEntry.GAM")));
  const TUSEntry& back = *USEntry(second.session);
  EXPECT_TRUE(back.GearUpThisTurn);
  EXPECT_TRUE(back.USReinforcesGuam);
  EXPECT_FALSE(back.CWReinforcesPacific);
  EXPECT_EQ(back.EntryPool[0].Items(), entry.EntryPool[0].Items());
  EXPECT_TRUE(back.EntryPool[1].Items().empty());
  EXPECT_EQ(back.TensionPool[1].Items(), entry.TensionPool[1].Items());
  EXPECT_EQ(back.ExtraChits, entry.ExtraChits);
  EXPECT_EQ(second.session.Game()->Political.OptionsChosen, s.Game()->Political.OptionsChosen);
  EXPECT_EQ(SharedTextOf(second), SharedSavedGameText(s));
}

// The political state around the United States' entry comes back whole:
// the chits and a delayed action (section 25), the claims, the occupations
// and the values whose rules keep nothing yet (26), a country set (27), the
// declaration window's power and the actions taken (28), the options of
// the turn (29).
TEST_F(RestoringSavedGames, TheUSEntrySectionsComeBack) {
  NewGame(first, shipped, TScenarioType::scGlobalWar);
  SessionScope scope(first.session);
  Session& s = first.session;
  TKROVGame& g = *s.Game();
  g.USEntryChitPicked = true;
  g.EntryChitsG = 2;
  g.EntryChitsJ = 1;
  s.delayedEntryActions->Items.push_back(
      {static_cast<std::uint8_t>(TUSEntryAction::eaBurmaRoad), 1, 7, TSmallPoint{3, 4}});
  g.USOccupyNorthernIrelandAnswered = true;
  g.BessarabiaClaimState = 2;
  g.FinnishClaimState = 1;
  TPoliticalState& p = g.Political;
  p.KeptRuleValues[0] = 1;
  p.KeptRuleValues[1] = 7;
  p.KeptRuleValues[27] = 1;
  p.USOccupiedNorthernIreland = true;
  p.AxisMinorAlignSet.set(12);
  p.DeclarationWindowMajorPower = 5;
  p.EntryActionTaken[static_cast<std::size_t>(TUSEntryAction::eaBurmaRoad)] = true;
  p.OptionsChosenThisTurn |= USEntryOptionBit(TUSEntryOption::useDestroyers);

  ASSERT_TRUE(Restore(Save("Politics.GAM")));
  const TKROVGame& back = *second.session.Game();
  EXPECT_TRUE(back.USEntryChitPicked);
  EXPECT_EQ(back.EntryChitsG, 2);
  EXPECT_EQ(back.EntryChitsJ, 1);
  ASSERT_EQ(second.session.delayedEntryActions->Items.size(), 1u);
  EXPECT_EQ(second.session.delayedEntryActions->Items[0].CNum, 7);
  EXPECT_TRUE(back.USOccupyNorthernIrelandAnswered);
  EXPECT_EQ(back.BessarabiaClaimState, 2);
  EXPECT_EQ(back.FinnishClaimState, 1);
  EXPECT_EQ(back.Political.KeptRuleValues, p.KeptRuleValues);
  EXPECT_TRUE(back.Political.USOccupiedNorthernIreland);
  EXPECT_EQ(back.Political.AxisMinorAlignSet, p.AxisMinorAlignSet);
  EXPECT_EQ(back.Political.DeclarationWindowMajorPower, 5);
  EXPECT_EQ(back.Political.EntryActionTaken, p.EntryActionTaken);
  EXPECT_EQ(back.Political.OptionsChosenThisTurn, p.OptionsChosenThisTurn);
  EXPECT_EQ(SharedTextOf(second), SharedSavedGameText(s));
}

// What the partisan survey found comes back as it was saved, though the
// restore surveys the map again: eligible countries and their room.
TEST_F(RestoringSavedGames, ThePartisanSurveyComesBack) {
  NewGame(first, shipped, TScenarioType::scGlobalWar);
  SessionScope scope(first.session);
  Session& s = first.session;
  TPartisanState& p = s.partisans;
  p.PartisansChecked = true;
  p.CurrPartisanCountry = 5;
  p.PartisanAmt = 2;
  p.PartisanEligible.set(5);
  p.PartisanEligible.set(40);
  p.PartisanMaxCount[5] = 3;
  p.PartisanMaxCount[40] = 1;
  ASSERT_TRUE(Restore(Save("Partisans.GAM")));
  const TPartisanState& back = second.session.partisans;
  EXPECT_TRUE(back.PartisansChecked);
  EXPECT_EQ(back.CurrPartisanCountry, 5);
  EXPECT_EQ(back.PartisanAmt, 2);
  EXPECT_EQ(back.PartisanEligible, p.PartisanEligible);
  EXPECT_EQ(back.PartisanMaxCount, p.PartisanMaxCount);
  EXPECT_EQ(SharedTextOf(second), SharedSavedGameText(s));
}

// A player's own notes on units come back with the player, on the units
// they were written on.
TEST_F(RestoringSavedGames, ThePlayersUnitNotesComeBack) {
  NewGame(first, shipped, TScenarioType::scGlobalWar);
  SessionScope scope(first.session);
  Session& s = first.session;
  const auto firstUnit = [](Session& session) -> const TUnit* {
    for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
      if (const TUnit* u = session.gameUnits->GetItem(i); u != nullptr && !u->NotionalUnit()) return u;
    }
    return nullptr;
  };
  const TUnit* unit = firstUnit(s);
  ASSERT_NE(unit, nullptr);
  s.players->GetItem(0)->SetUnitNote(static_cast<std::uint16_t>(unit->ID), "Hold, whatever it costs");
  ASSERT_TRUE(Restore(Save("Notes.GAM")));
  const TUnit* back = firstUnit(second.session);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name(), unit->Name());
  EXPECT_EQ(second.session.players->GetItem(0)->GetUnitNote(static_cast<std::uint16_t>(back->ID)),
            "Hold, whatever it costs");
}

// Each digression's slot comes back: the return point, the major power and
// the group of relocation, overrun, return to base and naval interception,
// then the collapse of Vichy France's; no digression is in progress.
TEST_F(RestoringSavedGames, TheDigressionSlotsComeBackWithTheirReturnPoints) {
  NewGame(first, shipped, TScenarioType::scGlobalWar);
  SessionScope scope(first.session);
  Session& s = first.session;
  TKROVGame& g = *s.Game();
  const auto mp = [&s](TMajorCountries mc) { return s.countries->Major(mc); };
  g.DigRelocateReturn = static_cast<std::uint8_t>(TDigressionReturns::drPeace);
  g.DigRelocateSavedMP = mp(TMajorCountries::mcItaly);
  g.DigRelocateSavedMPG = MajorSetOf(TMajorCountries::mcItaly);
  g.DigOverrunReturn = static_cast<std::uint8_t>(TDigressionReturns::drOverrun);
  g.DigOverrunSavedMP = mp(TMajorCountries::mcGermany);
  g.DigOverrunSavedMPG = MajorSetOf(TMajorCountries::mcGermany, TMajorCountries::mcJapan);
  g.DigRTBReturn = static_cast<std::uint8_t>(TDigressionReturns::drAirReturnToBaseAA);
  g.DigRTBSavedMP = mp(TMajorCountries::mcUSSR);
  g.DigRTBSavedMPG = MajorSetOf(TMajorCountries::mcUSSR);
  g.DigNIReturn = static_cast<std::uint8_t>(TDigressionReturns::drNavalMovePhase);
  g.DigNISavedMPG = MajorSetOf(TMajorCountries::mcCommonwealth);
  g.DigCollapseVichySavedMP = mp(TMajorCountries::mcFrance);
  g.DigCollapseVichySavedMPG = MajorSetOf(TMajorCountries::mcFrance);
  g.DigressionInProgress = true;

  ASSERT_TRUE(Restore(Save("Digressions.GAM")));
  const TKROVGame& back = *second.session.Game();
  const auto named = [](const TMajorCountry* m) {
    return m != nullptr ? m->Value : TMajorCountries::mcChina;
  };
  EXPECT_EQ(back.DigRelocateReturn, g.DigRelocateReturn);
  EXPECT_EQ(named(back.DigRelocateSavedMP), TMajorCountries::mcItaly);
  EXPECT_EQ(back.DigOverrunReturn, g.DigOverrunReturn);
  EXPECT_EQ(named(back.DigOverrunSavedMP), TMajorCountries::mcGermany);
  EXPECT_EQ(back.DigOverrunSavedMPG, g.DigOverrunSavedMPG);
  EXPECT_EQ(back.DigRTBReturn, g.DigRTBReturn);
  EXPECT_EQ(named(back.DigRTBSavedMP), TMajorCountries::mcUSSR);
  EXPECT_EQ(back.DigNIReturn, g.DigNIReturn);
  EXPECT_EQ(back.DigNISavedMPG, g.DigNISavedMPG);
  EXPECT_EQ(named(back.DigCollapseVichySavedMP), TMajorCountries::mcFrance);
  EXPECT_EQ(back.DigCollapseVichySavedMPG, g.DigCollapseVichySavedMPG);
  EXPECT_FALSE(back.DigressionInProgress);
  EXPECT_TRUE(back.NotDigressing);
  EXPECT_EQ(SharedTextOf(second), SharedSavedGameText(s));
}

// Day of Infamy with Japan at war with the Commonwealth only: the USSR's,
// the United States' and the Commonwealth's limits are halved, rounded up.
TEST_F(RestoringSavedGames, DayOfInfamyHalvesTheLimitsOfJapansEnemies) {
  NewGame(first, shipped, TScenarioType::scDayOfInfamy);
  SessionScope scope(first.session);
  CountryState& countries = *first.session.countries;
  TMajorCountry& japan = *countries.Major(TMajorCountries::mcJapan);
  japan.SetRelations(countries.Major(TMajorCountries::mcCommonwealth)->ID, TRelations::crWar);
  japan.SetRelations(countries.Major(TMajorCountries::mcUnitedStates)->ID, TRelations::crNeutral);
  ASSERT_TRUE(Restore(Save("Infamy.GAM")));
  const auto& limits = second.session.setup.ActivityLimitTable;
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    SCOPED_TRACE(mp);
    const auto power = static_cast<TMajorCountries>(mp);
    const bool halved = power == TMajorCountries::mcUSSR ||
                        power == TMajorCountries::mcUnitedStates ||
                        power == TMajorCountries::mcCommonwealth;
    for (std::size_t i = 0; i < 8; ++i) {
      const int limit = DefaultActivityLimits()[static_cast<std::size_t>(mp)][i];
      EXPECT_EQ(limits[static_cast<std::size_t>(mp)][i], halved ? (limit + 1) / 2 : limit);
    }
  }
}

// Two computers save through the same record 119, each restores its own
// file: they hold the same game again, and the next record numbers on from
// the saved entry number on both.
TEST(RestoringOnTwoComputers, EachRestoresItsOwnFileAndTheyAgree) {
  ShippedProgramFolder shipped;
  TwoComputers net;
  for (Computer* c : {&net.a, &net.b}) NewGame(*c, shipped, TScenarioType::scBarbarossa);
  net.GoOnline();
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    RequestNamedSave(net.a.session, "Both.GAM");
  }
  net.Settle();
  std::int32_t savedEntry = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    ASSERT_EQ(c->scripted.files().files.size(), 1u);
    TSavedGameFile file;
    file.FileName = c->scripted.files().files.begin()->first;
    file.Text = c->scripted.files().files.begin()->second;
    savedEntry = c->session.GRL().GRLEntryNum;
    CheckSavedGame(c->session, file);
    c->session.FreeGame();
    RestoreCheckedGame(c->session, file);
    EXPECT_EQ(c->session.GRL().GRLEntryNum, savedEntry);
  }
  net.GoOnline();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    RequestNamedSave(net.a.session, "Again.GAM");
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "the saver" : "the other computer");
    EXPECT_EQ(c->session.GRL().GRLEntryNum, savedEntry + 1);
    // Both saves; the restore wrote the scenario's first layout too.
    const auto& files = c->scripted.files().files;
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const auto& file) { return file.first.ends_with(".GAM"); }),
              2);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana::testing
