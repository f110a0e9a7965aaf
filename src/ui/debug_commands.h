#pragma once
// The commands of the hidden Debug menu that this computer's player may run:
// picking die rolls (record 363), the starting seed, and unrestricted war
// declarations and alignments (record 364). Both records carry the new
// check mark, so every computer of the game holds the same setting.

#include <cstdint>

namespace veltrana {

class Session;
struct TRL_Alig;

// "&Pick Die Rolls": the check mark flips and record 363 carries it.
void APickDiceExecute(Session& session);

// "Allow Unrestricted War Declarations/Alignments": the check mark flips and
// record 364 carries it. Nothing without a game.
void AUnrestrictedWarAlignExecute(Session& session);

// "Sho&w Starting Seed": the seed this computer's dice had when the game was
// created or restored.
void AShowSeedExecute(Session& session);

// Record 364: the check mark and the game's rule switch become the value.
void ApplyUnrestrictedWarAlign(Session& session, const TRL_Alig& record);

namespace debug_ids {
inline constexpr const char* kStartingSeed = "main.debug.starting_seed";
}

}  // namespace veltrana
