#pragma once
// Who decides: the deciders of each decision by mode of play, the Done of a
// major power and the passing of the decision to the next major power.
//
// Modes of play (TGRLState::GameMode): 0 solitaire, 1 hot seat, 2 Internet,
// 3 computer opponent, 4 play by e-mail. In hot seat and against the
// computer, players 0 and 1 of the player table are the two players.

#include <array>
#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TPhaseObj;
class TPlayer;
class TKROVGame;

// Kinds of SetDeciders: nobody, the major powers in play, a group, one side,
// one major power.
inline constexpr std::uint8_t kDecideNobody = 0;
inline constexpr std::uint8_t kDecideAllInPlay = 1;
inline constexpr std::uint8_t kDecideGroup = 2;
inline constexpr std::uint8_t kDecideSide = 3;
inline constexpr std::uint8_t kDecideMajorPower = 4;

// The major power being set up now (outside the set-up, the local one).
TMajorCountry* CurrSetupCountry(const Session& session, const TKROVGame& game);

void SetDeciders(Session& session, std::uint8_t Kind, TMajorCountry* Country,
                 TMajorCountrySet Group, TSides Side);
void SetDeciderGroup(Session& session, TMajorCountrySet Group, TMajorCountry* Country = nullptr);
void SetDeciderGroupOfMP(Session& session, TMajorCountrySet Group, int Index);
void SetDecidersSide(Session& session, TSides Side);
void SetDeciderMajorPowerIndex(Session& session, int Index);
void SetDeciderMajorPower(Session& session, TMajorCountry* Country);

// Every player decides: one major power at a time on one computer, the
// lowest major power of each player in online play.
void AllMajorPowersDecide(Session& session);
// Makes the country the local major power; in hot seat, a country of the
// other side hands the keyboard to the other player.
void ChangeLocalMajorPower(Session& session, TMajorCountry* Country);
// Hot seat: covers the main window until the named player takes over.
void ShowSwitchPlayer(Session& session, TPlayer* Player);
bool LocalDeciderNotSkipped(const Session& session, const TMajorCountry* Country);
bool InGameOnSide(const Session& session, const TMajorCountry* Country, TSides Side);

// Where the decision goes after a major power is done.
struct TNextDecider {
  bool WaitForOthers = false;
  bool AllDone = false;
  bool NoLocalLeft = false;
  TMajorCountries NextMP = TMajorCountries::mcGermany;
};
TNextDecider FindNextDecidingMajorPower(Session& session, TMajorCountries MajPow);

// What a phase does when a major power is done, the pattern the phases
// share: wait, end the phase, or pass the decision on.
void TerminateMajorPowerDefault(Session& session, TPhaseObj& Phase, TMajorCountries MajPow);

// The first deciders of a new game, and after a restore.
void SelectDeciders(Session& session);
void SelectLocalDeciderMP(Session& session);

// The Done of the local major power: record 14.
void MajorPowerDone(Session& session);
// The End Phase/Subphase command.
void DoneCommand(Session& session);

// The end-of-phase command, for this computer's decision.
void EnableDone(Session& session, bool DoEnable);
// By the rules of the current phase (ui/end_phase.h).
void EnableDoneConditionally(Session& session);

// This computer makes the rules' decisions for all: the local major power
// is the master one.
bool IsMasterComputer(const Session& session);

// The set-up order of the scenario (its own for play by e-mail): major
// power ordinals, first to last.
const std::array<std::uint8_t, 9>& SetupOrder(const Session& session);

// The first major country, in the order of the major country table, whose
// power is in the set; null for none.
TMajorCountry* FirstMajorCountryIn(const Session& session, TMajorCountrySet Set);
// The player of that first major country; null for none. Online every
// computer names this player to decide for a group alike, whichever power
// it plays itself.
TPlayer* FirstMajorCountrysPlayer(const Session& session, TMajorCountrySet Set);

}  // namespace veltrana
