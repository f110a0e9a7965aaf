#pragma once
// The United States entry options: their data, whether one may be chosen
// now (a code 0 to 12, 0 for yes), the tension markers a choice costs, and
// choosing one (the effect of record 370).

#include <cstdint>
#include <string>
#include <string_view>

#include "countries/us_entry.h"
#include "countries/us_entry_options.h"

namespace veltrana {

class Session;
struct TRL_EOCh;
struct TRL_EORo;
struct TRL_EO4a;
struct TRL_EO4b;
struct TRL_EO09;
struct TRL_EO24;
struct TRL_EO30;
struct TRL_EO44;

struct TUSEntryOptionData {
  const char* Name;
  std::uint8_t EntryLevel;
  TUSEntryTarget Target;
  std::uint8_t Tension;  // tenths of a marker
};

const TUSEntryOptionData& USEntryOptionData(TUSEntryOption Option);
// The option that must have been chosen in an earlier turn, or the option
// itself.
TUSEntryOption OptionPrerequisite(TUSEntryOption Option);

// 0 when the option may be chosen now, else the reason's code.
std::int32_t CanChooseOption(Session& session, TUSEntryOption Option);
// The short text of a code for the options dialog's "Prerequisites" column
// and the long one for its "Requirements" label.
std::string OptionCodeShortText(Session& session, TUSEntryOption Option, std::int32_t Code);
std::string OptionCodeLongText(Session& session, TUSEntryOption Option, std::int32_t Code);

// The markers a choice moves to the tension pool: the option's tension plus
// the adjustment (then forgotten), its tenths a chance on one die.
std::int32_t TensionNeeded(Session& session, TUSEntryOption Option, std::int32_t Adjustment);
// Moves the tension markers of a choice (through the pools dialog); the
// markers it cost.
std::int32_t CheckTension(Session& session, TUSEntryOption Option, bool DOWJapan,
                          std::int32_t Adjustment);
// The United States' computer chooses the option: its tension paid, then
// record 371 with the markers it cost and record 370, whose effect counts
// the pick against the option's side and applies the option.
void SendEntryOptionChoice(Session& session, TUSEntryOption Option, std::int32_t Adjustment);
// Records 371 and 370 of a choice whose tension (Cost markers) is paid.
void SendEntryOptionRecords(Session& session, TUSEntryOption Option, std::int32_t Cost);

// Applies the option on this computer (every computer alike). False when
// its effect failed and it stays unchosen.
bool ChooseOption(Session& session, TUSEntryOption Option);

// Every remaining option at once (the United States is at war with the
// powers of OTarget's side, or with all of them for usetAll): options of
// another side and those barred by more than the entry level are left.
void ChooseAllUSEOptions(Session& session, TUSEntryTarget OTarget);
// The effects of records 370 and of those that choose an option although
// no action writes them.
void ApplyEntryOptionChosen(Session& session, const TRL_EOCh& record);
void ApplyEntryOptionTension(Session& session, const TRL_EORo& record);
void ApplyEO4a(Session& session, const TRL_EO4a& record);
void ApplyEO4b(Session& session, const TRL_EO4b& record);
void ApplyEO09(Session& session, const TRL_EO09& record);
void ApplyEO24(Session& session, const TRL_EO24& record);
void ApplyEO30(Session& session, const TRL_EO30& record);
void ApplyEO44(Session& session, const TRL_EO44& record);

}  // namespace veltrana
