#pragma once
// The players' decisions of an air-to-air combat: the order of each side's
// lines before the first round, and after every round whether a side aborts
// or stays; an aborting side's aircraft leave the combat and fly back to
// base, and the combat ends once every return is done.

#include <cstdint>
#include <vector>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TUnit;
enum class TA2AViewer : std::uint8_t;

// --- Arrangement --------------------------------------------------------------------------
void PrepareToArrange(Session& session);
// The Ready button of the side ArrangeUnitsSeqIndex names.
void ArrangeReadyClick(Session& session);
void SendArrangement(Session& session, TSides Side);
void SideReady(Session& session, TSides Side);
void ArrangeUnit(Session& session, TSides Side, std::uint16_t UNum, std::uint8_t Position,
                 bool Fighters);
void AllSent(Session& session, TSides Side);
// A click on a viewer: the unit at Index (from 0) is selected and the viewer
// is the one the arrow keys reorder when it may be reordered.
void ViewerClick(Session& session, TA2AViewer Viewer, std::int32_t Index);
// Up (towards the front) or down; false when nothing moved.
bool MoveSelectedUnit(Session& session, bool Up);
// A side's value for its viewers' order as this computer shows it.
double ViewerA2AValue(const Session& session, TSides Side);

// --- Abort or stay ------------------------------------------------------------------------
void A2AAbortButtonClick(Session& session);
void A2AStayButtonClick(Session& session);
void AirCombatSideDecided(Session& session, TSides Side, std::uint8_t By, bool Abort);
// Takes side Si's aircraft out of the current combat; returns its carrier
// planes in the air, which land on their carriers.
std::vector<TUnit*> AbortOneSide(Session& session, TSides Si);
// The return to base of an aborting side is over.
void ReturnFromOneSideReturnedToBase(Session& session);

}  // namespace veltrana
