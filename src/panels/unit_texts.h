#pragma once
// The texts of the unit data panel: the description of one unit (its page
// and every value label, the optional rows, the status line) and the totals
// of a stack. Each description is made whole first and then handed to the
// panel, so a failure while describing shows the blank page and a trace
// line, never the labels of two units mixed. Display only: nothing here
// changes the game.

#include <cstdint>
#include <string>
#include <string_view>

#include "panels/unit_data_panel.h"
#include "units/unit_filter.h"

namespace veltrana {

class Session;
class TUnit;
class TUnitStack;

// The name tables of the texts.
std::string_view LandSizeName(std::uint8_t Size);
std::string_view AirTransportName(std::uint8_t Transport);
std::string_view FlyingBombName(std::uint8_t Bomb);
std::string_view YesNo(bool Value);

// "value with base": the value, and the base in brackets when it differs
// (" (%g)" for real values, " (%d)" for whole ones).
std::string ValueWithBase(double Current, double Base);
std::string WholeWithBase(std::int32_t Current, std::int32_t Base);
// "%d" when both ends agree, else "%d-%d"; a movement of 255 reads "U".
std::string RangeText(std::int32_t Min, std::int32_t Max, bool Movement);
// "-" for no search number, else the number and the area's modifier as
// "(+1R)".
std::string SearchText(std::int32_t Search, std::int32_t Modifier);

// The country label of a unit: its country's name, and why it fights for
// another country than the one that built it.
std::string UnitCountryText(const Session& session, const TUnit& U);
// A sinking date as the locale orders its short date: "mmm d, yyyy" when
// the month comes first, else "d mmm yyyy".
std::string SunkDateText(int Year, int Month, int Day, bool MonthFirst);

// What a stack's summary depends on besides the stack: the panel's owner,
// which sides are shown, the chosen section (index of "All", "4" ... "0")
// and the filter of the units counted (the side test left out: the sides
// are counted apart).

TPanelContent DescribeUnit(Session& session, const TUnit& U, TUnitDataOwner Owner);
TPanelContent DescribeStack(Session& session, const TUnitStack& Stack,
                            const TStackTextContext& Context);

// The panel shows the unit (nullptr: the blank page).
void ShowUnitData(Session& session, TUnitData& Panel, const TUnit* U);
// The panel shows the stack's totals (nullptr: the blank page).
void ShowStackData(Session& session, TUnitData& Panel, const TUnitStack* Stack);
// Shows again what the panel showed: a unit only while the game's unit
// table holds it, else the blank page.
void RefreshUnitData(Session& session, TUnitData& Panel);
// The main window's unit data panel, when there is one, shows its unit or
// stack again as it is now: after a move taken back, a phase's change, a
// stack drawn anew.
void RefreshMainUnitData(Session& session);

namespace unit_text_ids {
inline constexpr const char* kDescribeFailed = "ui.unit_text.describe_failed";
}

}  // namespace veltrana
