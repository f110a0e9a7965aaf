#pragma once
// The cursor over the map while a stack is held: TMovingStack::MovingCursor
// turns the answer of CanMoveTo for the hex under the mouse into one of the
// 45 move cursors (101 to 145), SectionCursor picks the sea-section ones.
// Both read only: the map windows and the global map set what they answer.

#include <array>
#include <cstdint>
#include <string_view>

#include "units/move_results.h"
#include "game/phase_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMovingStack;

// The cursor identifiers: 0 the default arrow, -21 the hand pointer, 101 to
// 145 the move cursors, each drawn from the picture of its name.
inline constexpr int kCursorDefault = 0;
inline constexpr int kCursorHandPoint = -21;
inline constexpr int kCursorX = 101;
inline constexpr int kCursorCrosshair = 102;
inline constexpr int kCursorCrosshairDisrupt = 103;
inline constexpr int kCursorCrosshairExt = 104;
inline constexpr int kCursorCrosshairX = 105;
inline constexpr int kCursorSection0 = 106;
inline constexpr int kCursorSectionX0 = 116;
inline constexpr int kFirstMoveCursor = 101;
inline constexpr int kMoveCursorCount = 45;

// "X", "CROSSHAIR", ..., "SECTION34E": the name of cursor 101 + index.
extern const std::array<std::string_view, kMoveCursorCount> kMoveCursorNames;
// The name of a move cursor; empty for any other identifier.
std::string_view MoveCursorName(int Cursor);

// The legal-move set (102 to 104 and 106 to 145) and the enemy-interception
// set (SECTION0E to SECTION4E) that the map's mouse handling tests.
bool InLegalMoveSet(int Cursor);
bool InEnemyInterceptionSet(int Cursor);

// What MovingCursor reads of the game, the stack and the hex.
struct TMovingCursorFacts {
  TPhase Phase = TPhase::pSetup;
  // Units are picked up one at a time now.
  bool SingleMove = false;
  // pNavalAir, or a naval air support subphase.
  bool NavalAirMode = false;
  bool NavalUnitsMovingPossible = false;
  bool AtSea = false;
  // MaxNewSection's answer for the reference hex, and its extended section.
  std::int32_t MaxSection = -1;
  std::int32_t MaxExtSection = -1;
  bool EnemyCanIntercept = false;
};

// SectionCursor: the sea-section cursor for the sections the stack reaches,
// within range and at extended range (naval air only).
int SectionCursor(bool NavalAirMode, std::int32_t MaxSection, std::int32_t MaxExtSection,
                  bool EnemyCanIntercept);
// MovingCursor on the facts gathered.
int MovingCursorFor(TMoveResult Res, const TMovingCursorFacts& Facts);

// The facts for Stack and the hex Loc, then the cursor. The sections are
// asked only for an answer of mvOK at sea.
TMovingCursorFacts MovingCursorFactsFor(const Session& session, const TMovingStack& Stack,
                                        TMoveResult Res, TSmallPoint Loc);
int MovingCursor(const Session& session, const TMovingStack& Stack, TMoveResult Res,
                 TSmallPoint Loc);

}  // namespace veltrana
