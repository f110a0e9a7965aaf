#pragma once
// The surprise winner's step: at each moment of a port attack or a naval
// combat where surprise points may be spent (the air-to-air combat's
// surprise query, the anti-aircraft fire, the naval combat's search and
// fire, the choice of targets), the step finds the purchases open now and
// affordable. When there are some, the winner's computer opens the spending
// dialog (game dialog 27) and its record 191 carries the purchases; the
// record's effect, alike on every computer, changes the surprise hex and
// lets the interrupted step go on. When there are none, the step goes on at
// once (records 128 in the air-to-air and anti-aircraft steps, the naval
// combat type choice after the search) or lets its caller go on.

#include <array>
#include <cstdint>

#include "game/surprise_state.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TStateDigest;
class TSurpriseHex;
struct TRL_NCSE;

// What each purchase costs, in surprise points.
inline constexpr std::array<std::uint8_t, kSurpriseSpendTypeCount> SurpriseSpendCost{
    4, 4, 3, 2, 2, 2, 2, 2, 2};
constexpr std::uint8_t SpendCost(TSurpriseSpendType T) {
  return SurpriseSpendCost[static_cast<std::size_t>(T)];
}

// The moment of the combat as an air subphase: the port attack's own, or
// the naval combat's translated (its fire subphases are AspAttack).
TAirSubPhase SurpriseSituation(const Session& session);
// The phasing side in a port attack, else the naval combat's initiator.
TSides SurpriseInitiatingSide(const Session& session);
// A port attack with no naval combat current.
bool SurpriseInPortAttack(const Session& session);

// The step on the game's current surprise hex. True when nothing could be
// spent and the caller goes on now; false when the winner spends (here
// through dialog 27, or on its own computer) and record 191's effect takes
// the combat on.
bool ProcessSurpriseWinner(Session& session, bool SelectingTarget);

// The purchases the moment opens, the hex's "asked" flags set as they are
// offered (steps 3 and 4 of the step). Empty when nothing at all is open.
TSurpriseSpendTypes OpenSurpriseSpendTypes(Session& session, TSurpriseHex& Hex,
                                           bool SelectingTarget);

// Closing dialog 27: record 191 with what the dialog leaves.
void SendSurpriseSpending(Session& session);
// Record 191's effect.
void ApplySurprisePoints(Session& session, const TRL_NCSE& record);

void DigestSurpriseStep(TStateDigest& d, const Session& session);

}  // namespace veltrana
