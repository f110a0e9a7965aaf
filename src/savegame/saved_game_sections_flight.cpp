// Section 75: what a flight keeps past the air-mission phases' own section
// (32): the phase's end has cleaned up, and the two stacks of the
// non-phasing side's flight in ground support (its support candidates and
// their escorts), which a game saved while that side flies holds. Files of
// releases before this one have no such section, nor have this release's
// files written before it was added (the file ends after section 74): a
// restore of either keeps none.
//
//   <cleaned up>,Flight
//   the two stacks, each absent ("-1," and its tag) when empty

#include <memory>

#include "game/air_mission_state.h"
#include "game/session.h"
#include "savegame/restore_context.h"
#include "savegame/restore_sections.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_versions.h"
#include "savegame/saved_game_writer.h"

namespace veltrana {

// (Named: the build joins this file with others.)
namespace flight_section {

constexpr std::string_view kTag = "Flight";

const TUnitStack* Held(const TUnitStack* Stack) {
  return Stack != nullptr && Stack->Count() > 0 ? Stack : nullptr;
}

void WriteFlight(TSaveContext& c) {
  if (!c.olderRelease.empty() && SavedBeforeThisRelease(c.olderRelease)) return;
  const TAirMissionState* st = AirMissionsIfAny(c.session);
  c.w.Bool(st != nullptr && st->PhaseEndCleanedUp);
  c.w.EndTag(kTag);
  WriteStack(c.w, Held(st != nullptr ? &st->DefendingMissionUnits : nullptr));
  WriteStack(c.w, Held(st != nullptr ? &st->DefendingEscortUnits : nullptr));
}

void ReadFlight(TRestoreContext& c) {
  if (SavedBeforeThisRelease(c.session.saving.SavedVersion) || c.r.AtEnd()) return;
  c.r.NextLine();
  const bool cleanedUp = c.r.Bool("air mission phase's end cleaned up");
  c.r.Tag(kTag);
  TUnitStack candidates;
  TUnitStack escorts;
  const bool held = ReadUnitStack(c, candidates) | ReadUnitStack(c, escorts);
  // The game's state is made only when the file holds something of it.
  if (!cleanedUp && !held && AirMissionsIfAny(c.session) == nullptr) return;
  TAirMissionState& st = AirMissions(c.session);
  st.PhaseEndCleanedUp = cleanedUp;
  st.DefendingMissionUnits.Clear();
  st.DefendingEscortUnits.Clear();
  for (std::int32_t i = 0; i < candidates.Count(); ++i)
    st.DefendingMissionUnits.Add(candidates.GetItem(i));
  for (std::int32_t i = 0; i < escorts.Count(); ++i)
    st.DefendingEscortUnits.Add(escorts.GetItem(i));
}

constexpr std::array<TSavedGameSection, 1> kSections{{
    {75, "flight", WriteFlight, ReadFlight},
}};

}  // namespace flight_section

std::span<const TSavedGameSection> FlightSections() {
  return flight_section::kSections;
}

}  // namespace veltrana
