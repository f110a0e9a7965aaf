#pragma once
// The territorial claims: the USSR's on the Finnish Borderlands (514, its
// answer 515) and on Bessarabia (517, 518), Hungary's and Bulgaria's on
// Rumanian land (520, which carries its answer) and the United States' on
// Northern Ireland (521, 522).
//
// A claim's effect asks nothing: on every computer alike it keeps the
// deciders, makes the asked major power the only decider and leaves the
// question pending in the game. The asked power's computer puts it to its
// player at its next control step, outside any effect, and writes the
// answer record; the answer's effect gives the deciders back everywhere.

#include <cstdint>

namespace veltrana {

class Session;
class TKROVGame;
struct TRL_ClFi;
struct TRL_ClFD;
struct TRL_ClRu;
struct TRL_ClRD;
struct TRL_ClHB;
struct TRL_ClNI;
struct TRL_ClND;

// The control step's part: the pending claim question, when this computer
// plays the asked major power. Writes 515, 518 or 522 with the answer (and
// after a consent to Northern Ireland the option's record 378).
void ClaimQuestionControlStep(Session& session);

// A USSR claim whose question waits is kept in a saved game as its claim
// state 3 (asked): the claim is still undecided, and the restored game
// waits for the same answer (RestoreWaitingClaim). The USSR's claims only:
// the Northern Ireland claim is made by no action.
inline constexpr std::uint8_t kClaimAskedState = 3;

// The claim state a saved game holds for the USSR's claim ClaimKind (514
// the Finnish border lands, 517 Bessarabia): the game's, or asked while
// that claim's question waits.
std::uint8_t SavedClaimState(const TKROVGame& game, std::uint16_t ClaimKind);

// A restored game whose file holds the claim asked: the question waits
// again with Germany deciding alone; once answered the USSR decides again
// with the powers still to decide in the phase, as when the claim was made.
void RestoreWaitingClaim(Session& session, std::uint16_t ClaimKind);

void AskUSSRClaimFinnishBorderlands(Session& session, const TRL_ClFi& record);
void ApplyUSSRClaimFinnishBorderlandsDecision(Session& session, const TRL_ClFD& record);
void AskUSSRClaimBessarabia(Session& session, const TRL_ClRu& record);
void ApplyUSSRClaimBessarabiaDecision(Session& session, const TRL_ClRD& record);
void ApplyHungaryBulgariaClaims(Session& session, const TRL_ClHB& record);
void AskUSClaimNorthernIreland(Session& session, const TRL_ClNI& record);
void ApplyUSClaimNorthernIrelandDecision(Session& session, const TRL_ClND& record);

}  // namespace veltrana
