#include "savegame/saved_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "units/moving_stack.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_writer.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_turn.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "support/two_computers.h"

namespace veltrana {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class SavingGames : public testing::GameTest {
 protected:
  void SetUp() override {
    Build(0);
    program().version = {};  // the program's own release
  }
  std::string Saved(bool phaseChanging = false) {
    return SavedGameText(session(), phaseChanging, SaveTimeText(clock().now));
  }
  const std::string* FileEndingIn(std::string_view tail) {
    for (const auto& [path, text] : files().files) {
      if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
        return &text;
    }
    return nullptr;
  }
};

TEST_F(SavingGames, TheHeaderAndTheSectionsOfASmallGame) {
  session().setup.optionalRules[1] = true;
  session().GRL().RandomNum = 4711;
  session().GRL().GRLEntryNum = 12;
  session().GRL().GRLTransNum = 9;
  game().FImpulse = 3;
  game().FDeciderMPGroup = MajorSetOf(TMajorCountries::mcGermany, TMajorCountries::mcItaly);
  session().saving.AutoSaveInProgress = true;
  const std::vector<std::string> lines = Lines(Saved(true));
  ASSERT_GT(lines.size(), 7u);
  EXPECT_EQ(lines[0], "4.1.0," + std::to_string(static_cast<int>(session().setup.scenario)) + ",0");
  EXPECT_EQ(lines[1], "Anna,Ben,");
  const TDate& date = game().FDate;
  EXPECT_EQ(lines[2], std::string(TurnName(date.Turn)) + " " + std::to_string(date.Year) +
                          ",3,Resource Lending,None,Germany,Italy,");
  EXPECT_EQ(lines[3], "|Thursday, Mar 14, 2024 1:05 pm|");
  EXPECT_EQ(lines[4].rfind("4711,12,9,0,0,First,|", 0), 0u) << lines[4];
  EXPECT_EQ(lines[5].substr(0, 6), "0,-1,0");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 9), ",OptRules");
  EXPECT_EQ(std::count(lines[5].begin(), lines[5].end(), ','), 81);
  EXPECT_EQ(lines[6], "-1,0,-1");
  // Section 1: no changed terrain; section 2: 195 rows of 360 controllers.
  EXPECT_EQ(lines[7], "0");
  for (int row = 0; row < 195; ++row) {
    const std::string& line = lines[8 + static_cast<std::size_t>(row)];
    ASSERT_EQ(std::count(line.begin(), line.end(), ','), 360);
    ASSERT_EQ(line.substr(line.size() - 13), ",HexControlID");
  }
  // The players, with their unit notes absent.
  const auto anna = std::find(lines.begin(), lines.end(), "2");
  ASSERT_NE(anna, lines.end());
  EXPECT_EQ(anna[1], "Anna,0,0,-128,Last Save,0");
  EXPECT_EQ(anna[2], "0,1,2,-1,MCSet");
  EXPECT_EQ(anna[3], "0,0,0,-1,-1");
  EXPECT_EQ(anna[4], "-1,UnitNotes");
  // The last two sections end the file: no unit or source keeps a supply
  // path yet, and no country has been chosen to take part in supply; no
  // flight is kept.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[lines.size() - 5], "0,0,0,SupplyPaths");
  EXPECT_EQ(lines[lines.size() - 4], "0,SupplyCountries");
  EXPECT_EQ(lines[lines.size() - 3], "0,Flight");
  EXPECT_EQ(lines[lines.size() - 2], "-1,Stack");
  EXPECT_EQ(lines.back(), "-1,Stack");
}

// The pacts the game holds are written with their sides' marker pools, and
// the active countries apart from the legal ones.
TEST_F(SavingGames, ThePactsAndTheCountrySetsOfTheGameAreWritten) {
  const auto before = [](const std::vector<std::string>& lines, std::string_view line) {
    const auto at = std::find(lines.begin(), lines.end(), line);
    return std::vector<std::string>(lines.begin(), at);
  };
  std::vector<std::string> lines = before(Lines(Saved()), "-1,NPactForm");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "-1,NPacts");
  session().neutralityPacts = std::make_unique<TNeutralityPactTable>();
  TNeutralityPact* pact = session().neutralityPacts->Add(
      session(), major(TMajorCountries::mcJapan), major(TMajorCountries::mcUSSR), 1941,
      TTurn::tMarApr);
  pact->Country2->OEntry.Add(4);
  pact->Country2->OEntry.Add(1);
  pact->Country1->DEntry.Add(6);
  pact->Country1->FForceBreak = true;
  lines = before(Lines(Saved()), "-1,NPactForm");
  ASSERT_GE(lines.size(), 9u);
  const std::vector<std::string> section(lines.end() - 9, lines.end());
  const std::string japan = std::to_string(major(TMajorCountries::mcJapan)->ID);
  const std::string ussr = std::to_string(major(TMajorCountries::mcUSSR)->ID);
  EXPECT_EQ(section[0], "1");
  EXPECT_EQ(section[1], "-1");  // Japan may still pick
  EXPECT_EQ(section[2].rfind(japan + "," + ussr + ",", 0), 0u) << section[2];
  EXPECT_EQ(section[3], "-1,0");  // Japan: broken by force, no offensive markers
  EXPECT_EQ(section[4], "1");
  EXPECT_EQ(section[5], "6,DEntry");
  EXPECT_EQ(section[6], "0,2");  // the USSR: two offensive markers
  EXPECT_EQ(section[7], "1,4,OEntry");
  EXPECT_EQ(section[8], "0");

  // The active set is written as it stands, not as the legal one.
  const std::string written = Saved();
  session().setup.activeCountries.flip(1);
  EXPECT_NE(Saved(), written);
}

TEST_F(SavingGames, WritingLeavesTheGameAsItWas) {
  const std::string first = Saved();
  EXPECT_EQ(Saved(), first);
  // Only line 4 tells two saves of one moment apart.
  clock().now.Minute = 59;
  std::vector<std::string> a = Lines(first);
  std::vector<std::string> b = Lines(Saved());
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a[3], b[3]);
  a.erase(a.begin() + 3);
  b.erase(b.begin() + 3);
  EXPECT_EQ(a, b);
}

TEST_F(SavingGames, TimesOfSavingReadAsThePlayerWritesThem) {
  const struct {
    platform::LocalDateTime at;
    const char* text;
  } cases[] = {
      {{2024, 3, 14, 4, 13, 5}, "Thursday, Mar 14, 2024 1:05 pm"},
      {{1999, 12, 31, 5, 0, 0}, "Friday, Dec 31, 1999 12:00 am"},
      {{2000, 1, 2, 0, 12, 30}, "Sunday, Jan 2, 2000 12:30 pm"},
      {{2000, 7, 1, 6, 9, 7}, "Saturday, Jul 1, 2000 9:07 am"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveTimeText(c.at), c.text);
}

TEST_F(SavingGames, AutomaticSaveNamesFollowThePhase) {
  const struct {
    TPhase phase;
    bool digression;
    TTurn turn;
    const char* tail;  // nullptr: no automatic save
  } cases[] = {
      {TPhase::pWeather, false, TTurn::tMayJun, "/AutoSave/Weather.GAM"},
      {TPhase::pWeather, true, TTurn::tMayJun, nullptr},
      {TPhase::pReinforcement, false, TTurn::tJanFeb,
       "/AutoSave/Reinforcement - Annual Additions - Germany.GAM"},
      {TPhase::pReinforcement, false, TTurn::tMayJun, nullptr},
      {TPhase::pProduction, false, TTurn::tMayJun, "/AutoSave/Production - Germany.GAM"},
      {TPhase::pQuit, false, TTurn::tMayJun, nullptr},
      {TPhase::pNone, false, TTurn::tMayJun, nullptr},
  };
  for (const auto& c : cases) {
    game().BypassPhase(c.phase);
    game().DigressionInProgress = c.digression;
    game().FDate.Turn = c.turn;
    messages().ClearShown();
    std::string name;
    const bool made = AutoSaveFileName(session(), name);
    EXPECT_EQ(made, c.tail != nullptr) << static_cast<int>(c.phase);
    if (c.tail != nullptr) {
      EXPECT_EQ(name.substr(name.size() - std::string(c.tail).size()), c.tail);
    }
    const bool told = c.phase == TPhase::pQuit || c.phase == TPhase::pNone;
    ASSERT_EQ(messages().Shown().size(), told ? 1u : 0u);
    if (told) {
      EXPECT_EQ(messages().Shown()[0].text, "The game may not be saved during this phase.");
    }
  }
}

// China sets up in two halves; its partisans are the communists'.
TEST_F(SavingGames, ChinasSetUpIsNamedAfterItsHalf) {
  const auto& order = session().setup.currentScenario.RegSetupOrder;
  const auto china = static_cast<std::uint8_t>(
      std::find(order.begin(), order.end(), static_cast<std::uint8_t>(TMajorCountries::mcChina)) -
      order.begin());
  ASSERT_LT(china, order.size());
  const struct {
    std::uint8_t subPhase;
    bool communists;
    const char* name;
  } cases[] = {
      {1, false, "Setting Up Nationalist China.GAM"},
      {1, true, "Setting Up Communist China.GAM"},
      {2, true, "Setting Up Communist China.GAM"},
      // The partisans' subphase, China deciding.
      {2, false, "Setting Up Communist China.GAM"},
  };
  for (const auto& c : cases) {
    game().BypassPhase(TPhase::pSetup);
    game().FSetupSubPhase = c.subPhase;
    game().SetupOrderIndex = china;
    game().FDeciderMP = TMajorCountries::mcChina;
    session().setup.SettingUpCommunistChina = c.communists;
    std::string name;
    ASSERT_TRUE(AutoSaveFileName(session(), name));
    EXPECT_EQ(name.substr(name.rfind('/') + 1), c.name) << int{c.subPhase} << c.communists;
  }
}

// A moving stack with its three lists of movement values, one record each;
// one without the lists writes them absent.
TEST_F(SavingGames, AMovingStackWritesItsMovementValues) {
  TMovingStack stack(true);
  TAirHexRecord air;
  air.X = 3;
  air.Y = 4;
  air.MP = 2;
  air.AvoidMP = 5;
  stack.AirHexList()->Add(air);
  TLandHexRecord land;
  land.X = 6;
  land.Y = 7;
  land.HexCount = 2;
  land.MP = 3;
  land.HighMP = 4;
  land.Last = TSmallPoint{5, 6};
  land.Next = kNoHex;
  land.UnitMP = {1, 2};
  land.In_Enemy_ZOC = true;
  land.Valid = true;
  stack.LandHexList()->Add(land);
  TNavalHexRecord naval;
  naval.X = 8;
  naval.Y = 9;
  naval.DirectRange = 300;
  naval.DirectMP = 7;
  naval.DirectLast = TSmallPoint{1, 2};
  naval.PortFound = true;
  naval.AvoidMP = 1;
  naval.AvoidRange = 2;
  naval.AvoidLast = TSmallPoint{3, 4};
  naval.ValidMove = true;
  stack.NavalHexList()->Add(naval);
  const std::string lists =
      "1\r\n3,4,2,5\r\n"
      "1\r\n6,7,2,3,4,5,6,-1,-1,1,2,0,-1,0,0,0,-1\r\n"
      "1\r\n8,9,300,7,1,2,0,-1,0,0,1,2,3,4,-1\r\n";
  TSavedGameWriter w;
  WriteMStack(w, &stack);
  const std::string& text = w.Text();
  ASSERT_GE(text.size(), lists.size());
  EXPECT_EQ(text.substr(text.size() - lists.size()), lists);
  // Nothing in it: its count alone, no line of units and no tag.
  EXPECT_EQ(text.rfind("0\r\n0,0\r\n", 0), 0u);

  TSavedGameWriter bare;
  const TMovingStack forTests(false);
  WriteMStack(bare, &forTests);
  WriteMStack(bare, nullptr);
  const std::string tail = "-1,AirHexList\r\n-1,LandHexList\r\n-1,NavalHexList\r\n-1,MStack\r\n";
  EXPECT_EQ(bare.Text().substr(bare.Text().size() - tail.size()), tail);
}

// What two computers hold alike moves the digest; what one computer alone
// shows does not.
TEST_F(SavingGames, TheDigestFollowsTheSharedSavedGame) {
  const struct {
    const char* what;
    std::function<void()> change;
    bool moves;
    // Held in the saved game's text too; the rest the file has no place for.
    bool saved = true;
  } cases[] = {
      {"a build counter", [&] { session().buildCounters[2].BuiltForts = 1; }, true},
      {"an optional rule", [&] { session().setup.optionalRules[7] = true; }, true},
      {"the pending phase", [&] { game().PendingPhase = TPhase::pProduction; }, true, false},
      // The activities a power has left in the impulse, and all it had.
      {"a power's land attacks left",
       [&] {
         TLimits limits = major(TMajorCountries::mcGermany)->CurrLimits();
         ++limits.LandAttacks;
         major(TMajorCountries::mcGermany)->SetCurrLimits(limits);
       },
       true},
      {"a power's naval moves in all",
       [&] {
         TLimits limits = major(TMajorCountries::mcUSSR)->TotalLimits();
         ++limits.NavalMoves;
         major(TMajorCountries::mcUSSR)->SetTotalLimits(limits);
       },
       true},
      {"Communist China's rail moves left", [&] { ++game().CommunistChinaCurrLimits.RailMoves; }, true},
      {"Communist China's land attacks in all", [&] { ++game().CommunistChinaTotalLimits.LandAttacks; },
       true},
      // A player's notes are that computer's own.
      {"a unit note", [&] { player(1)->FUnitNotes.Set(3, "dig in"); }, false},
      {"a player's selected hex", [&] { player(0)->FSelectedHex = TSmallPoint{4, 5}; }, false},
      {"a player's screen layout", [&] { player(0)->FCurrSL = "Mine"; }, false},
      {"the local major power",
       [&] { game().FLocalMajorPower = major(TMajorCountries::mcItaly); }, false},
      {"the transaction number", [&] { session().GRL().GRLTransNum += 5; }, false},
  };
  for (const auto& c : cases) {
    const std::uint64_t before = StateDigest(session(), TDigestScope::SharedByComputers);
    const std::string shared = SharedSavedGameText(session());
    c.change();
    EXPECT_EQ(StateDigest(session(), TDigestScope::SharedByComputers) != before, c.moves)
        << c.what;
    if (c.moves && c.saved) {
      EXPECT_NE(SharedSavedGameText(session()), shared) << c.what;
    }
  }
}

TEST_F(SavingGames, SlashesLeaveTheFileNameButNotThePath) {
  // "Move Non-French Land/Air" has a slash; the folders keep theirs.
  game().BypassPhase(TPhase::pVichy);
  game().VichySubPhase = TVichySubPhase::vspMoveNonFrenchLandAir;
  std::string name;
  ASSERT_TRUE(AutoSaveFileName(session(), name));
  EXPECT_EQ(name.substr(name.rfind('/') + 1), "Vichy - Move Non-French Land-Air.GAM");
  EXPECT_EQ(name.rfind(program().userFolder + "/", 0), 0u);
}

TEST_F(SavingGames, InternetSavesCarryTheLocalPowersAbbreviation) {
  session().GRL().GameMode = 2;
  ASSERT_TRUE(GameSaveGAM(session(), "Winter.GAM", false, false));
  EXPECT_NE(FileEndingIn("/Saved Games/NP - Winter - GE.GAM"), nullptr);
  session().GRL().GameMode = 1;
  ASSERT_TRUE(GameSaveGAM(session(), "Spring.GAM", false, false));
  EXPECT_NE(FileEndingIn("/Saved Games/H2H - Spring.GAM"), nullptr);
  // A name the checks refuse writes nothing.
  messages().ClearShown();
  const std::size_t count = files().files.size();
  EXPECT_FALSE(GameSaveGAM(session(), "a,b.GAM", false, false));
  EXPECT_EQ(files().files.size(), count);
  ASSERT_EQ(messages().Shown().size(), 1u);
}

// A named save through record 119, as the Save command asks it.
TEST_F(SavingGames, RecordOneNineteenSavesWithItsOwnNumbers) {
  session().GRL().GRLEntryNum = 40;
  session().GRL().GRLTransNum = 30;
  RequestNamedSave(session(), "Plan.GAM");
  const TRL_SGAM& record = session().GRL().Record<TRL_SGAM>();
  EXPECT_EQ(record.EntryNum, 41);
  EXPECT_EQ(record.OriginatingMP, "Germany");
  const std::string* text = FileEndingIn("/Saved Games/Plan.GAM");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Lines(*text)[4].rfind("0,41,31,", 0), 0u);
  EXPECT_EQ(session().GRL().GRLEntryNum, 41);
  EXPECT_EQ(session().GRL().GRLTransNum, 31);
  EXPECT_TRUE(session().saving.SavedCurrentGame);
  // The saver is told nothing; the others are.
  EXPECT_TRUE(messages().Shown().empty());
}

TEST_F(SavingGames, AStaleNavalCombatIdIsClearedEvenWhenNothingIsWritten) {
  game().BypassPhase(TPhase::pProduction);
  game().CurrNavalCombatID = 7;
  session().saving.ReplayingLog = true;
  SaveGame(session(), "Replay.GAM", false, "Germany");
  EXPECT_EQ(game().CurrNavalCombatID, -1);
  EXPECT_TRUE(files().files.empty());
  EXPECT_FALSE(session().saving.SavedCurrentGame);
  // In a phase that keeps it, the id stays.
  session().saving.ReplayingLog = false;
  game().BypassPhase(TPhase::pNavalCombatA);
  game().CurrNavalCombatID = 7;
  SaveGame(session(), "Combat.GAM", false, "Germany");
  EXPECT_EQ(game().CurrNavalCombatID, 7);
}

// A disk that fills up midway: the old file stays byte for byte, the player
// is told once, and the game does not count as saved.
TEST_F(SavingGames, AFullDiskLeavesThePreviousFileWhole) {
  testing::TempFolder folder;
  const std::filesystem::path target = folder.Path() / "Campaign.GAM";
  {
    std::ofstream old(target, std::ios::binary);
    old << "the game saved yesterday\r\n";
  }
  files().onDisk = true;
  files().capacity = 1000;
  SaveGame(session(), target.string(), false, "Germany");
  EXPECT_EQ(ReadFile(target), "the game saved yesterday\r\n");
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, "savegame.write_failed");
  EXPECT_NE(messages().Shown()[0].text.find("No space left on device"), std::string::npos);
  EXPECT_FALSE(session().saving.SavedCurrentGame);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
  // With room, the save replaces it.
  files().capacity = static_cast<std::size_t>(-1);
  SaveGame(session(), target.string(), false, "Germany");
  EXPECT_EQ(ReadFile(target), Saved());
  EXPECT_TRUE(session().saving.SavedCurrentGame);
}

TEST_F(SavingGames, TheAutomaticSaveFollowsItsOptionAndTheMoment) {
  game().BypassPhase(TPhase::pWeather);
  session().view.options.AutoSaveOn = false;
  AutoSaveGame(session(), true, true);
  EXPECT_TRUE(files().files.empty());
  session().view.options.AutoSaveOn = true;
  // The end of an action cannot be saved, but for the override.
  game().BypassPhase(TPhase::pEndOfAction);
  AutoSaveGame(session(), false, true);
  EXPECT_TRUE(files().files.empty());
  AutoSaveGame(session(), true, true);
  const std::string* text = FileEndingIn("/AutoSave/End Of Action.GAM");
  ASSERT_NE(text, nullptr);
  // Written by an automatic save at a change of phase.
  EXPECT_EQ(Lines(*text)[6], "-1,0,-1");
  EXPECT_FALSE(session().saving.AutoSaveInProgress);
}

// Each automatic save leaves its folder with its most recent games, as
// many as the setting says (20 at first): the oldest go, the game just
// written stays, a file whose time cannot be told is not touched, and 0
// keeps them all.
TEST_F(SavingGames, AnAutomaticSaveKeepsItsFoldersMostRecentGames) {
  EXPECT_EQ(session().view.options.AutoSaveKeep, 20);
  game().BypassPhase(TPhase::pWeather);
  const std::string folder = AutoSaveFolder(session());
  const auto old = [&](int i) { return folder + "/Old " + std::to_string(i) + ".GAM"; };
  for (int i = 0; i < 25; ++i) {
    files().files[old(i)] = "x";
    // Older as i is smaller; the 25 all before the save.
    files().modifiedAt[old(i)] = platform::LocalDateTime{2024, 1, 1, 1, 10, i / 60, i % 60};
  }
  files().files[folder + "/Undated.GAM"] = "x";
  files().files[folder + "/Allied/Other side.GAM"] = "x";
  files().modifiedAt[folder + "/Allied/Other side.GAM"] = platform::LocalDateTime{2020};
  AutoSaveGame(session(), true, true);
  ASSERT_NE(FileEndingIn("/AutoSave/Weather.GAM"), nullptr);
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(files().files.count(old(i)), i >= 6 ? 1u : 0u) << "the new game and 19 old ones";
  }
  EXPECT_EQ(files().files.count(folder + "/Undated.GAM"), 1u);
  EXPECT_EQ(files().files.count(folder + "/Allied/Other side.GAM"), 1u) << "another folder";

  session().view.options.AutoSaveKeep = 0;
  files().files[old(0)] = "x";
  files().modifiedAt[old(0)] = platform::LocalDateTime{2000};
  AutoSaveGame(session(), true, true);
  EXPECT_EQ(files().files.count(old(0)), 1u);
}

// Two computers apply the same record 119: both hold the same game, each
// writes its copy, and only the other player is told of the save.
TEST(SavingGamesOnTwoComputers, BothSaveAtTheSamePointAndAgree) {
  testing::TwoComputers net;
  for (int local : {0, 1}) {
    testing::Computer& c = local == 0 ? net.a : net.b;
    SessionScope scope(c.session);
    testing::BuildTwoPlayerGame(c, 2, local);
    // The same deciding player on both computers.
    c.session.Game()->FDeciderP = c.session.players->GetItem(0);
  }
  net.GoOnline();
  ASSERT_EQ(testing::TwoComputers::Digest(net.a), testing::TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    RequestNamedSave(net.a.session, "Turn1.GAM");
  }
  while (testing::TwoComputers::Waiting(net.b) > 0) testing::TwoComputers::Step(net.b);
  EXPECT_TRUE(net.a.messages().Shown().empty());
  ASSERT_EQ(net.b.messages().Shown().size(), 1u);
  EXPECT_EQ(net.b.messages().Shown()[0].text, "Germany has created a saved game: Turn1.GAM");
  ASSERT_EQ(net.a.scripted.files().files.size(), 1u);
  ASSERT_EQ(net.b.scripted.files().files.size(), 1u);
  EXPECT_NE(net.a.scripted.files().files.begin()->first.find("NP - Turn1 - GE.GAM"),
            std::string::npos);
  EXPECT_NE(net.b.scripted.files().files.begin()->first.find("NP - Turn1 - USSR.GAM"),
            std::string::npos);
  std::string sharedA;
  std::string sharedB;
  {
    SessionScope scope(net.a.session);
    sharedA = SharedSavedGameText(net.a.session);
  }
  {
    SessionScope scope(net.b.session);
    sharedB = SharedSavedGameText(net.b.session);
  }
  EXPECT_EQ(sharedA, sharedB);
  EXPECT_EQ(testing::TwoComputers::Digest(net.a), testing::TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana
