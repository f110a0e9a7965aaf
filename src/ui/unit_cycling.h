#pragma once
// The selected hex and the stepping from one stack of units that may act to
// the next. Each player has one selected hex, kept with the player in the
// game; the main window keeps no copy. Previous and Next walk the stacks of
// the local major power's selectable units in the order of their cycling
// keys: by region, then by country (its centre hex, row before column), then
// by row and column, the sea boxes after all land. All of it is this
// computer's view: nothing here changes shared state but the unit tag
// (record 41) and the check of selectable units (record 552).

#include <cstdint>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMapStack;
class TUnit;
struct TRL_ChSl;

// The local major power's player's selected hex; kNoHex with no local major
// power or no player. Setting it with neither does nothing.
TSmallPoint CurrSelectedHex(const Session& session);
void SetCurrSelectedHex(Session& session, TSmallPoint Hex);

// Which button asked: Previous walks down the keys, Next up; None takes the
// nearest stack on either side.
enum class TCycleDirection : std::uint8_t { cdNone, cdPrevious, cdNext };

// The cycling key of a map hex, seen from the phasing side: region (7 for a
// sea box), the centre hex of the hex's country (the side's box zero for a
// sea box), the hex's row and column, plus the local major power's index
// times 2^37 when there is one.
std::uint64_t CyclingKey(const Session& session, std::int32_t Column, std::int32_t Row);

// The stack holds a selectable unit and a unit that the local major power
// moves (with Vichy France, also one its controller moves).
bool CyclingCandidate(const Session& session, const TMapStack& Stack);

// The stack the command would select from the selected hex: null when
// nothing would be (busy, no local major power, no candidate and no hex
// selected). With no other candidate, the selected stack itself. A query.
TMapStack* FindCycleStack(Session& session, TCycleDirection Direction);

// APreviousNextExecute: selects the first selectable unit's hex of the
// stack found and centres on it. A stack without a selectable unit leaves
// the selection as it is.
void APreviousNextExecute(Session& session, TCycleDirection Direction);

// Redraws the selected stack and, when the selected map window does not
// show it, centres every map window on it; the cursors are set anew.
void CenterOnCurrSelectedHex(Session& session);

// Whether Previous and Next may be used now, and FixPreviousNext, which
// keeps the answer in the session's view (automatic cycling reads it).
bool PreviousNextUsable(Session& session);
void FixPreviousNext(Session& session);

// The option "Cycle To Next Selectable Unit" allows an automatic move now.
bool WillAutoCycle(const Session& session);
// After a unit has finished: moves on when the selected stack has no unit
// left to act, else centres on it again.
void AutoCycle(Session& session);
// Sets the option; switching it on cycles at once.
void SetCycle(Session& session, bool Value);

// The right button released on Previous or Next (no shift key) while the
// Units-in-Hex window is up and not locked to a stack: every unit of the
// selected stack flips between selectable and not, and the command runs
// when it is still enabled.
void PreviousNextRightClick(Session& session, TCycleDirection Direction, bool UnitsInHexShown,
                            bool UnitsInHexLocked);

// CheckSelectableAll: record 552 ("Check Selectable"), in a new transaction
// and not forced, makes every computer work out again which units of the
// phasing side may act. Nothing without a game.
void CheckSelectableAll(Session& session);
void ApplyCheckSelectable(Session& session, const TRL_ChSl& record);

// ATagExecute: asks the unit's new working value (0..255) and records it
// (record 41); outside the set-up phases the unit's selectability is worked
// out again. False when nothing was recorded.
bool ATagExecute(Session& session, TUnit& U);

}  // namespace veltrana
