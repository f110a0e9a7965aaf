#pragma once
// United States entry actions: the acts of other powers that move the United
// States towards war or away from it. Each has a marker value (tens sure,
// the units a chance on one ten-sided die) and a pool.
//
// The road of an action: the deciding computer (SendUSEntryAction) checks
// that it still counts, rolls the chance die, writes record 380 with the
// roll and record 379 with the action. While the main window holds the
// actions back, the sender queues them instead and writes nothing; the hold's
// end sends them in order. The effect of 379 (ApplyUSEntryAction) works out
// the markers from the roll it was given, tells the players, notes the
// action, and leaves a pools task for the markers, which the United States'
// computer carries out with the pools dialog (records 37).

#include <cstdint>
#include <string>

#include "countries/country_types.h"
#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
struct TRL_EACh;
struct TRL_EARo;

// The action's message text ("Japan occupies a Chinese city (%s).").
std::string_view USEntryActionText(TUSEntryAction Action);

// The signed marker value of the action for the target country and hex
// (kNoCountryID, an off-map hex for none). Outside the table: -2.
std::int32_t EntryActionChits(const Session& session, TUSEntryAction Action, TCountryID Country,
                              TSmallPoint Hex);
// The pool the markers go to or come from.
TUSEntryTarget EntryActionPool(const Session& session, TUSEntryAction Action, TCountryID MajorPower,
                               TCountryID Country);
// The action still counts (not taken, or not yet for that country).
bool EntryActionCounts(const Session& session, TUSEntryAction Action, TCountryID Country);

// 0, 1 or 2: how short the entry pool of the action's side is of its sure
// markers (2) or of its sure and possible markers (1).
std::int32_t USEntryPoolShortage(const Session& session, TUSEntryAction Action,
                                 TCountryID MajorPower, TCountryID Country);

// The senders. Only the deciding computer writes; a hold queues.
void SendUSEntryAction(Session& session, TUSEntryAction Action, TCountryID MajorPower,
                       TCountryID Country, TSmallPoint Hex);
void USEntryAction(Session& session, TUSEntryAction Action);
void USEntryActionForCountry(Session& session, TUSEntryAction Action, TCountryID Country);
void USEntryActionByMajor(Session& session, TUSEntryAction Action, TCountryID MajorPower,
                          TCountryID Country);
void USEntryActionWithValue(Session& session, TUSEntryAction Action, TSmallPoint Hex);

// The effects of records 380 and 379.
void ApplyUSEntryActionRoll(Session& session, const TRL_EARo& record);
void ApplyUSEntryActionRecord(Session& session, const TRL_EACh& record);

}  // namespace veltrana
