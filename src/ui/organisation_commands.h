#pragma once
// The unit menu's organisation commands: splitting convoy points off a
// convoy, merging convoys, and, in the set-up, swapping a unit on the map
// with a Siberian unit, a liner or an air unit of the reserve pool. Each
// asks first on this computer, then makes the records of what the player
// chose; their effects change every computer alike. A cancel changes
// nothing.

#include <cstdint>
#include <string>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TFactoryList;
class TUnit;

// A 2-point convoy splits one convoy of 1 point off without asking; a larger
// one asks in the split form how many new convoys of how many points.
void ASplitExecute(Session& session, TUnit& Convoy);
// The convoys of the hex that may merge with Convoy: all of them, or one
// the player picks; a warning first when one of them moved and Convoy did
// not, or the other way round.
void AMergeExecute(Session& session, TUnit& Convoy);
// The set-up swaps: the chosen unit takes U's place on the map, U goes to
// its pool.
void ASwapSiberiansExecute(Session& session, TUnit& U);
void ASwapLinerExecute(Session& session, TUnit& U);
void ASwapReservePoolExecute(Session& session, TUnit& U);
// In rail movement, a factory of the hex is taken onto a train: a blue one
// or a green one (the player chooses where the hex has both), made a
// factory unit by its record for the hex's controller, and picked up into
// the moving stack at the hex, to be moved by rail as any stack is.
void ARailMoveFactoryExecute(Session& session, TSmallPoint Hex);
// The factory of the wanted colour that goes: the only one of the hex, else
// the first undamaged one of the colour, else the first of the colour.
std::uint8_t RailMovedFactoryIndex(const TFactoryList& Factories, TSmallPoint Hex, bool Blue);

namespace organisation_ids {
inline constexpr const char* kMergeAll = "organisation.merge_all";
inline constexpr const char* kMergeWhich = "organisation.merge_which";
inline constexpr const char* kMergeMoved = "organisation.merge_moved";
inline constexpr const char* kSwapSiberians = "organisation.swap_siberians";
inline constexpr const char* kSwapLiner = "organisation.swap_liner";
inline constexpr const char* kSwapReserve = "organisation.swap_reserve";
inline constexpr const char* kRailMoveBlue = "organisation.rail_move_blue";
}  // namespace organisation_ids

}  // namespace veltrana
