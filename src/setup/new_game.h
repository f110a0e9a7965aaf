#pragma once
// Starting a new game: the opening records, and the creation of the game on
// every computer that takes part, from the same records. The originator
// creates it when it applies record 9 (InitiateNewGame), every other computer
// right after it applied the received record 2 (StartReceivedNewGame).

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrana {

class Session;
struct TPoliticalSetup;

// Writes the opening records (1, 3 for each optional rule, 550 for each
// player, 2); nothing when
// the entry counter is above 1. Applies none of them: the other computers do
// when they receive them.
void RecordNewGameStart(Session& session);

// The effect of record 9 on the computer that originated the game: the
// opening records unless the start form wrote them, then InitiateNewGame.
void StartNewGame(Session& session);

// The originator's start: the load-status window, the creation, the
// deciders, the main window. A creation that fails leaves no game and the
// opening screen next (NoGameActive set, OpeningState 0).
void InitiateNewGame(Session& session);

// Every other computer's start, run by the control step right after it
// applied a received record 2. False when the creation failed (as above).
bool StartReceivedNewGame(Session& session);

// The steps of a creation, for a test that watches them: Step is told the
// number of each step (1 to 29) as it begins, PoliticalStep the name of each
// step of the political set-up (step 27) with what the set-up holds, and
// either may fail it by throwing.
class TNewGameWatcher {
 public:
  virtual ~TNewGameWatcher() = default;
  virtual void Step(int number) = 0;
  virtual void PoliticalStep(std::string_view /*name*/, const TPoliticalSetup& /*setup*/) {}
};

// The failure of a creation, raised once the creation has been undone and
// reported.
class ECreateNewGame : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds the whole game for the current scenario (set before: record 2 or
// the start form), in the set-up phase. On failure everything it made is
// freed, the creating flag cleared, the load-status window closed, the
// player told once, and ECreateNewGame raised.
void CreateNewGame(Session& session, TNewGameWatcher* watcher = nullptr);

// The message of a failed creation.
inline constexpr std::string_view kCreateNewGameError =
    "Error creating new game.  Try exiting the program to clear memory.";
namespace new_game_ids {
inline constexpr std::string_view kCreateFailed = "new_game.create_failed";
}

// The activity limits per action type of each major power before a
// scenario changes them.
using TActivityLimitRow = std::array<std::uint8_t, 8>;
const std::array<TActivityLimitRow, 9>& DefaultActivityLimits();

// The game's release texts after a creation: "?" names no release, so that
// no saved-game version predicate holds for a new game.
inline constexpr std::string_view kNewGameVersionText = "?";

}  // namespace veltrana
