/*
 * Chooses the mouse cursor that tells a player whether the held stack may move to the hex under
 * the mouse. MovingCursor gathers the facts from the session, stack and hex, and MovingCursorFor
 * then decides from those facts alone. At sea the choice passes to SectionCursor, which computes
 * the cursor number from the sections in reach and the chance of enemy interception. The numbers,
 * the name table and the range tests all rest on the same order of cursors, so they have to change
 * together.
 */
#include "movement/move_cursors.h"

#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/naval_unit.h"
#include "units/unit_game_moment.h"
#include "world/hex_node_lists.h"

namespace veltrana {

// The order is fixed by the arithmetic in SectionCursor: each plain name is followed by its E
// form, one number higher. SECTION01 has index 25 and so is cursor 126.
const std::array<std::string_view, kMoveCursorCount> kMoveCursorNames = {
    "X",          "CROSSHAIR",  "CROSSHAIRDISRUPT", "CROSSHAIREXT", "CROSSHAIRX",
    "SECTION0",   "SECTION0E",  "SECTION1",         "SECTION1E",    "SECTION2",
    "SECTION2E",  "SECTION3",   "SECTION3E",        "SECTION4",     "SECTION4E",
    "SECTIONX0",  "SECTIONX0E", "SECTIONX1",        "SECTIONX1E",   "SECTIONX2",
    "SECTIONX2E", "SECTIONX3",  "SECTIONX3E",       "SECTIONX4",    "SECTIONX4E",
    "SECTION01",  "SECTION01E", "SECTION02",        "SECTION02E",   "SECTION03",
    "SECTION03E", "SECTION04",  "SECTION04E",       "SECTION12",    "SECTION12E",
    "SECTION13",  "SECTION13E", "SECTION14",        "SECTION14E",   "SECTION23",
    "SECTION23E", "SECTION24",  "SECTION24E",       "SECTION34",    "SECTION34E",
};

std::string_view MoveCursorName(int Cursor) {
  const int i = Cursor - kFirstMoveCursor;
  if (i < 0 || i >= kMoveCursorCount) return {};
  return kMoveCursorNames[static_cast<std::size_t>(i)];
}

bool InLegalMoveSet(int Cursor) {
  // The two ranges leave out 101 and 105, the cursors for a refused move and for a path through an
  // enemy sea area.
  return (Cursor >= kCursorCrosshair && Cursor <= kCursorCrosshairExt) ||
         (Cursor >= kCursorSection0 && Cursor <= kFirstMoveCursor + kMoveCursorCount - 1);
}

bool InEnemyInterceptionSet(int Cursor) {
  // Takes the odd offsets from 106, that is 107, 109, 111, 113 and 115. The E forms of the later
  // groups are not in this set.
  return Cursor >= kCursorSection0 && Cursor <= kCursorSection0 + 9 && (Cursor - kCursorSection0) % 2 == 1;
}

int SectionCursor(bool NavalAirMode, std::int32_t MaxSection, std::int32_t MaxExtSection,
                  bool EnemyCanIntercept) {
  if (MaxSection == -1 && MaxExtSection == -1) return kCursorX;
  const int e = EnemyCanIntercept ? 1 : 0;
  // Outside naval air mode the extended section is ignored. Section 2 with interception gives 106
  // + 4 + 1 = 111, SECTION2E.
  if (!NavalAirMode || MaxSection == MaxExtSection) return kCursorSection0 + 2 * MaxSection + e;
  // The extended section differs here, so both numbers show. Each base is set so that the first
  // higher section lands on its own name: section 0 with extended 3 gives 124 + 6 = 130,
  // SECTION03. Section 3 leaves only 4 above it, hence the fixed 144.
  switch (MaxSection) {
    case -1:
      return kCursorSectionX0 + 2 * MaxExtSection + e;
    case 0:
      return 124 + 2 * MaxExtSection + e;
    case 1:
      return 130 + 2 * MaxExtSection + e;
    case 2:
      return 134 + 2 * MaxExtSection + e;
    case 3:
      return 144 + e;
    default:
      return kCursorSection0;
  }
}

int MovingCursorFor(TMoveResult Res, const TMovingCursorFacts& Facts) {
  using enum TMoveResult;
  if (Res == mvDisruptedExt) {
    if (Facts.SingleMove) return kCursorCrosshair;
    return IsAirMissionPhase(Facts.Phase) ? kCursorCrosshairExt : kCursorCrosshairDisrupt;
  }
  if (Res == mvMoveThroughEnemySeaArea) return kCursorCrosshairX;
  if (Res != mvOK) return kCursorX;
  if (!Facts.AtSea) return kCursorCrosshair;
  // When ships cannot move now, a sea hex gets the plain crosshair; set-up is excepted, since a
  // section is still chosen there.
  if (!Facts.NavalAirMode && !Facts.NavalUnitsMovingPossible && Facts.Phase != TPhase::pSetup) {
    return kCursorCrosshair;
  }
  return SectionCursor(Facts.NavalAirMode, Facts.MaxSection, Facts.MaxExtSection,
                       Facts.EnemyCanIntercept);
}

TMovingCursorFacts MovingCursorFactsFor(const Session& session, const TMovingStack& Stack,
                                        TMoveResult Res, TSmallPoint Loc) {
  TMovingCursorFacts f;
  f.Phase = PhaseNow(session);
  f.SingleMove = TMovingStack::SingleMove(session);
  f.NavalAirMode = f.Phase == TPhase::pNavalAir || NavalAirSupportSubphase(session);
  f.NavalUnitsMovingPossible = NavalUnitsMovingPossible(session);
  const TUnitLocationFull loc = MapLocationFullForSide(Stack.Side(), Loc);
  f.AtSea = loc.AtSea;
  const bool sections = Res == TMoveResult::mvOK && loc.AtSea &&
                        (f.NavalAirMode || f.NavalUnitsMovingPossible || f.Phase == TPhase::pSetup);
  // The sections keep their default of -1. MovingCursorFor applies the same conditions, so it does
  // not read them in this case.
  if (!sections) return f;
  // A hex without a record counts as reached with no movement points used.
  std::int32_t mpUsed = 0;
  std::int32_t index = -1;
  if (f.NavalAirMode) {
    TAirHexRecord record;
    if (Stack.AirHexList() && Stack.AirHexList()->Search(loc.RefCol, loc.RefRow, index, record)) {
      mpUsed = record.MP;
    }
  } else {
    TNavalHexRecord record;
    if (Stack.NavalHexList() &&
        Stack.NavalHexList()->Search(loc.RefCol, loc.RefRow, index, record)) {
      mpUsed = record.AvoidMP;
    }
  }
  // Returns the section within range and writes the extended one into the last argument. The
  // reference hex stands for the sea area, as in the searches above.
  f.MaxSection = Stack.MaxNewSection(loc.RefCol, loc.RefRow, mpUsed, f.MaxExtSection);
  f.EnemyCanIntercept = Stack.EnemyCanInterceptInSeaArea(loc.SeaAreaID);
  return f;
}

int MovingCursor(const Session& session, const TMovingStack& Stack, TMoveResult Res,
                 TSmallPoint Loc) {
  return MovingCursorFor(Res, MovingCursorFactsFor(session, Stack, Res, Loc));
}

}  // namespace veltrana
