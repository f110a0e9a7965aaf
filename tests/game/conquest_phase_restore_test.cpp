// A Guadalcanal game on two computers, restored inside its conquest phase.
// Nobody may save in that phase: the master saves automatically as the
// phase begins, before its search of the map, and the other computer saves
// when it applies that save's record 119, after its own start of the phase.
// Both files must hold the same game, and the game restored from them on two
// fresh computers must go on alike.
//
// The fixture is the pair of automatic saves of the Ukraine phase of
// Guadalcanal's first turn (the phase before the conquest phase), as the two
// computers of the whole-turn play wrote them. With VELTRANA_REGENERATE_GOLDEN
// set, the first test plays that turn again and writes them anew.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/phase_types.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/scripted_player.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "support/text_difference.h"
#include "support/turn_player.h"
#include "support/two_computers.h"
#include "world/map.h"

namespace veltrana::testing {
namespace conquest_phase_restore_test {

constexpr std::uint32_t kSeed = 1000u + static_cast<std::uint32_t>(TScenarioType::scGuadalcanal);

std::filesystem::path FixturePath(std::string_view computer) {
  return std::filesystem::path(VELTRANA_FIXTURES) / "savegame" / "conquest" /
         ("Guadalcanal before conquest - " + std::string(computer) + ".GAM");
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The text of the computer's automatic save of the phase (by the name it
// gives the file), empty when there is none.
std::string AutoSaveOf(Computer& c, std::string_view phase) {
  const std::string mark = " - " + std::string(phase) + " - ";
  for (const auto& [path, text] : c.files().files) {
    if (path.find("/AutoSave/") != std::string::npos && path.find(mark) != std::string::npos) return text;
  }
  return {};
}

// The players' answers of the whole-turn play, its dice from the seed.
void AnswerAsThePlayers(TwoComputers& tc) {
  AnswerThroughTheTurn(tc, kSeed);
  RollFromSeed(tc, kSeed);
}

// Each computer of a fresh pair restores its own file, as its player does
// with the Restore Game command. Anna's computer first: Ben's holds the
// Allied lead and is the master, whose phase start may send lines at once.
void RestoreBoth(TwoComputerGame& game, const std::string& anna, const std::string& ben, const TempFolder& folder,
                 const std::string& name) {
  TwoComputers& tc = game.tc;
  AnswerAsThePlayers(tc);
  tc.GoOnline();
  for (auto [c, player, text] : {std::tuple{&tc.a, "Anna", &anna}, std::tuple{&tc.b, "Ben", &ben}}) {
    const std::string file = name + " - " + player + ".GAM";
    folder.AddFile(file, *text);
    c->session.saving.OnlinePlayName = player;
    SessionScope scope(c->session);
    ASSERT_TRUE(RestoreGame(c->session, folder.Str() + "/" + file)) << file;
  }
  tc.GoOnline();
}

// The same file, marked as saved inside its phase rather than as the phase
// began: restored, it starts nothing (the last field of the seventh line).
std::string SavedInsideThePhase(std::string text) {
  std::size_t at = 0;
  for (int line = 1; line < 7; ++line) at = text.find('\n', at) + 1;
  const std::size_t end = text.find('\r', at);
  const std::size_t last = text.rfind(',', end);
  EXPECT_EQ(text.substr(last + 1, end - last - 1), "-1") << "not saved as its phase began";
  return text.replace(last + 1, end - last - 1, "0");
}

// The text without its line N (from 1).
std::string WithoutLine(const std::string& text, int n) {
  std::size_t at = 0;
  for (int line = 1; line < n; ++line) at = text.find('\n', at) + 1;
  return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
}

// The time of saving of a file, as its fourth line holds it.
std::string SavedAt(const std::string& text) {
  std::size_t at = 0;
  for (int line = 1; line < 4; ++line) at = text.find('\n', at) + 1;
  return text.substr(at + 1, text.find('|', at + 1) - at - 1);
}

// An Allied minor country that Japan has conquered, its capital in Japan's
// hands, is made liberated on the computer by its controlling power, as if
// that power had freed it and Japan had retaken the capital since: the
// conquest search reconquers it, a change to the countries that the
// following computer makes itself as the phase begins. Its name; empty
// when no country fits.
std::string LiberateARetakenCountry(Computer& c) {
  SessionScope scope(c.session);
  CountryState& countries = *c.session.countries;
  for (std::int32_t id = 0; id < countries.AllCountries.Count(); ++id) {
    TGovernedArea* X = countries.AllCountries.GetItem(id);
    TMinorCountry* minor = X != nullptr ? X->AsMinorCountry() : nullptr;
    if (minor == nullptr || X->AsMajorCountry() != nullptr || minor->Liberated() || !X->LegalCountry()) continue;
    const TMajorCountry* holder = c.session.map->GetHexControlMajorCountryHex(minor->Capital());
    if (X->Side() != TSides::sdAllied || X->ControllingMajorPower() == nullptr || holder == nullptr ||
        holder->Side() != TSides::sdAxis || X->Conqueror != holder) {
      continue;
    }
    X->Conqueror = nullptr;
    minor->CompletelyConquered = false;
    minor->Liberator = X->ControllingMajorPower();
    return X->Name();
  }
  return {};
}

const TMinorCountry* MinorNamed(Computer& c, const std::string& name) {
  CountryState& countries = *c.session.countries;
  for (std::int32_t id = 0; id < countries.AllCountries.Count(); ++id) {
    const TGovernedArea* X = countries.AllCountries.GetItem(id);
    if (X != nullptr && X->Name() == name) return X->AsMinorCountry();
  }
  return nullptr;
}

bool Showed(Computer& c, std::string_view text) {
  for (const auto& box : c.messages().Shown()) {
    if (box.text == text) return true;
  }
  return false;
}

TEST(ConquestPhaseRestoredOnTwoComputers, FixtureIsTheWholeTurnPlaysSaveBeforeTheConquestPhase) {
  if (std::getenv("VELTRANA_REGENERATE_GOLDEN") == nullptr) GTEST_SKIP() << "kept fixture";
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  game.ChooseOnForm(TScenarioType::scGuadalcanal);
  AnswerAsThePlayers(tc);
  game.Start();
  ScriptedTurnPlayer player(kSeed);
  ASSERT_EQ(player.SetUp(tc), "");
  player.Join(tc);
  const int first = static_cast<int>(tc.a.session.Game()->Turn());
  ASSERT_EQ(player.Play(tc, (first + 1) % 6, TPhase::pInitiative).refusal, "");
  for (auto [c, name] : {std::pair{&tc.a, "Anna"}, std::pair{&tc.b, "Ben"}}) {
    const std::string text = AutoSaveOf(*c, "Ukraine");
    ASSERT_FALSE(text.empty()) << name;
    std::filesystem::create_directories(FixturePath(name).parent_path());
    std::ofstream(FixturePath(name), std::ios::binary) << text;
  }
}

// From the saves before the phase, with a liberated country the search
// reconquers: the two computers' automatic saves of the conquest phase's
// start hold one game (the master's 119 the only save record), the game
// read from them saves again as it was read, and restored from them on two
// fresh computers the conquest phase and the turn's end play on alike.
TEST(ConquestPhaseRestoredOnTwoComputers, BothSaveOneGameAtItsStartAndGoOnAlikeFromIt) {
  const std::string anna = ReadBytes(FixturePath("Anna"));
  const std::string ben = ReadBytes(FixturePath("Ben"));
  ASSERT_FALSE(anna.empty() || ben.empty()) << "missing fixture " << FixturePath("Anna");
  TempFolder folder;
  std::string conquestA;
  std::string conquestB;
  std::string liberated;
  {
    TwoComputerGame game;
    TwoComputers& tc = game.tc;
    RestoreBoth(game, anna, ben, folder, "Before");
    ASSERT_FALSE(HasFailure());
    {
      SessionScope scope(tc.b.session);
      ASSERT_TRUE(IsMasterComputer(tc.b.session));
    }
    liberated = LiberateARetakenCountry(tc.a);
    ASSERT_NE(liberated, "");
    EXPECT_EQ(LiberateARetakenCountry(tc.b), liberated);
    ScriptedTurnPlayer player(kSeed);
    player.Join(tc);
    const auto reached = player.Play(tc, (static_cast<int>(tc.a.session.Game()->Turn()) + 1) % 6, TPhase::pInitiative);
    EXPECT_EQ(reached.refusal, "");
    // The reconquest was made alike.
    for (Computer* c : {&tc.a, &tc.b}) {
      const TMinorCountry* X = MinorNamed(*c, liberated);
      ASSERT_NE(X, nullptr);
      EXPECT_TRUE(X->Reconquered && X->CompletelyConquered);
    }
    conquestA = AutoSaveOf(tc.a, "Conquest");
    conquestB = AutoSaveOf(tc.b, "Conquest");
    ASSERT_FALSE(conquestA.empty() || conquestB.empty());
  }
  {
    // Read as saved inside the phase, so that nothing starts: each file
    // holds the game as the phase began, before the search (the country
    // liberated still), and saves again as it was read (but for its fifth
    // line, the folder of this computer's automatic saves).
    TwoComputerGame game;
    TwoComputers& tc = game.tc;
    RestoreBoth(game, SavedInsideThePhase(conquestA), SavedInsideThePhase(conquestB), folder, "Read");
    ASSERT_FALSE(HasFailure());
    for (auto [c, text] : {std::pair{&tc.a, &conquestA}, std::pair{&tc.b, &conquestB}}) {
      const TMinorCountry* X = MinorNamed(*c, liberated);
      ASSERT_NE(X, nullptr);
      EXPECT_TRUE(X->Liberated() && !X->Reconquered) << "saved after the search's changes";
      SessionScope scope(c->session);
      const std::string saved = WithoutLine(*text, 5);
      const std::string again = WithoutLine(SavedGameText(c->session, true, SavedAt(*text)), 5);
      EXPECT_TRUE(again == saved) << FirstDifference(saved, again, "saved", "saved again");
    }
  }
  {
    // Restored as the phase begins: the master searches again, the other
    // computer follows, and the two go on alike to the next turn.
    TwoComputerGame game;
    TwoComputers& tc = game.tc;
    RestoreBoth(game, conquestA, conquestB, folder, "Conquest");
    ASSERT_FALSE(HasFailure());
    ScriptedTurnPlayer player(kSeed);
    player.Join(tc);
    const auto reached = player.Play(tc, (static_cast<int>(tc.a.session.Game()->Turn()) + 1) % 6, TPhase::pInitiative);
    EXPECT_EQ(reached.refusal, "");
    EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b)) << FirstPartingPart(tc.a, tc.b);
    for (Computer* c : {&tc.a, &tc.b}) {
      const TMinorCountry* X = MinorNamed(*c, liberated);
      ASSERT_NE(X, nullptr);
      EXPECT_TRUE(X->Reconquered && X->CompletelyConquered);
      EXPECT_TRUE(Showed(*c, "Netherlands was completely conquered by Germany."));
    }
  }
}

}  // namespace conquest_phase_restore_test
}  // namespace veltrana::testing
