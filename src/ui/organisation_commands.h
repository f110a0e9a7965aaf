#pragma once
// The unit menu's organisation commands: splitting convoy points off a
// convoy, merging convoys, and, in the set-up, swapping a unit on the map
// with a Siberian unit, a liner or an air unit of the reserve pool. Each
// asks first on this computer, then makes the records of what the player
// chose; their effects change every computer alike. A cancel changes
// nothing.

#include <string>

namespace veltrana {

class Session;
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

namespace organisation_ids {
inline constexpr const char* kMergeAll = "organisation.merge_all";
inline constexpr const char* kMergeWhich = "organisation.merge_which";
inline constexpr const char* kMergeMoved = "organisation.merge_moved";
inline constexpr const char* kSwapSiberians = "organisation.swap_siberians";
inline constexpr const char* kSwapLiner = "organisation.swap_liner";
inline constexpr const char* kSwapReserve = "organisation.swap_reserve";
}  // namespace organisation_ids

}  // namespace veltrana
