/*
 * Holds what the unit data panel displays: a fixed table of label places for six pages, and the
 * current content with each label's text and visibility. Content arrives whole through Show, which
 * stores it, notes which labels came hidden and lays the generic view over it when that is on.
 * SetShowGeneric switches the view later on the same stored content, so nothing has to be
 * described again. Both then call Changed, if set. Field names are the only link between the
 * table, the list of hidden labels and the content.
 */
#include "panels/unit_data_panel.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace veltrana {

namespace {

using P = TUnitDataPage;
namespace c = panel_colour;

// Tell labels apart by field name, not by place or caption: NBombL, NAirCapL and NConvoyL all
// stand at 62, 5 of the naval page, and the last two are both captioned "Capacity:". Apart from
// SFilterL, an entry with an empty caption names a second label at its end, such as NCTTitleL for
// NCostTimeL. That title is a field of its own, so hiding the value does not hide it:
// kGenericHidden has to list both.
constexpr TUnitDataLabelPlace kLayout[] = {
    // The stack summary.
    {P::Summary, "SLAttL", 42, 0, "LAtt:", c::Red, false},
    {P::Summary, "SLDefL", 42, 1, "LDef:", c::Green, false},
    {P::Summary, "SLBmbL", 42, 2, "LBmb:", c::Fuchsia, false},
    {P::Summary, "SLMovL", 42, 3, "LMov:", c::Olive, false},
    {P::Summary, "SLRrgL", 42, 4, "LRrg:", c::Purple, false},
    {P::Summary, "SLAAL", 42, 5, "LAA:", c::Blue, false},
    {P::Summary, "SAAttL", 125, 0, "AAtt:", c::Red, false},
    {P::Summary, "SADefL", 125, 1, "ADef:", c::Green, false},
    {P::Summary, "SANavL", 125, 2, "ANav:", c::Blue, false},
    {P::Summary, "SATacL", 125, 3, "ATac:", c::Maroon, false},
    {P::Summary, "SAStrL", 125, 4, "AStr:", c::Fuchsia, false},
    {P::Summary, "SATrsL", 125, 5, "ATrs:", c::Purple, false},
    {P::Summary, "SCountryL", 210, 0, "Country:", c::Black, true},
    {P::Summary, "SARngL", 210, 2, "ARng:", c::Teal, false},
    {P::Summary, "SNACpL", 210, 4, "NACp:", c::Navy, false},
    {P::Summary, "SNSearchL", 210, 5, "NSrch:", c::Gray, false},
    {P::Summary, "SNAttL", 300, 1, "NAtt:", c::Red, false},
    {P::Summary, "SNDefL", 300, 2, "Ships:", c::Green, false},
    {P::Summary, "SNAAL", 300, 3, "NAA:", c::Blue, false},
    {P::Summary, "SNASWL", 300, 4, "NASW:", c::Orange, false},
    {P::Summary, "SNBmbL", 390, 1, "NBmb:", c::Fuchsia, false},
    {P::Summary, "SNMovL", 390, 2, "NMov:", c::Olive, false},
    {P::Summary, "SNRngL", 390, 3, "NRng:", c::Teal, false},
    {P::Summary, "SNTrsL", 390, 4, "NTrs:", c::Purple, false},
    {P::Summary, "SFilterL", 4, 6, "", c::Navy, false},
    // A land unit.
    {P::Land, "LCountryL", 70, 0, "Country:", c::Gray, false},
    {P::Land, "LAttL", 70, 1, "Attack:", c::Red, false},
    {P::Land, "LDefL", 70, 2, "Defense:", c::Green, false},
    {P::Land, "LBmbL", 70, 3, "Bombard:", c::Fuchsia, false},
    {P::Land, "LAAL", 70, 4, "Anti-Air:", c::Blue, false},
    {P::Land, "LReorganizationL", 70, 5, "Reorg Pts:", c::Purple, false},
    {P::Land, "LMoveL", 200, 1, "Move:", c::Olive, false},
    {P::Land, "LEliteL", 200, 2, "Elite:", c::Gray, false},
    {P::Land, "LReorgL", 200, 3, "Reorg Cost:", c::Purple, false},
    {P::Land, "LOilL", 200, 4, "Oil:", c::Gray, false},
    {P::Land, "LCostTurnsL", 200, 5, "Cost/Turns:", c::Gray, false},
    {P::Land, "LNameL", 270, 0, "Name:", c::Black, true},
    {P::Land, "LTypeL", 270, 1, "Type:", c::Gray, false},
    {P::Land, "LSizeL", 270, 2, "Size:", c::Gray, false},
    {P::Land, "LYearL", 270, 3, "Year:", c::Gray, false},
    // A ship.
    {P::Naval, "NCountryL", 62, 0, "Country:", c::Gray, false},
    {P::Naval, "NAttL", 62, 1, "Attack:", c::Red, false},
    {P::Naval, "NDefL", 62, 2, "Defense:", c::Green, false},
    {P::Naval, "NAAL", 62, 3, "Anti-Air:", c::Blue, false},
    {P::Naval, "NASWL", 62, 4, "ASW:", c::Orange, false},
    {P::Naval, "NBombL", 62, 5, "Bombard:", c::Fuchsia, false},
    {P::Naval, "NAirCapL", 62, 5, "Capacity:", c::Navy, false},
    {P::Naval, "NConvoyL", 62, 5, "Capacity:", c::Gray, false},
    {P::Naval, "NMoveL", 188, 1, "Move:", c::Olive, false},
    {P::Naval, "NRangeL", 188, 2, "Range:", c::Teal, false},
    {P::Naval, "NReorgL", 188, 3, "Reorg Cost:", c::Purple, false},
    {P::Naval, "NOilL", 188, 4, "Oil:", c::Gray, false},
    {P::Naval, "NCostTimeL", 188, 5, "", c::Gray, false, "NCTTitleL"},
    {P::Naval, "NNameL", 260, 0, "Name:", c::Black, true},
    {P::Naval, "NTypeL", 260, 1, "Type:", c::Gray, false},
    {P::Naval, "NYearL", 260, 2, "Year:", c::Gray, false},
    {P::Naval, "NSunkL", 260, 3, "", c::Gray, false, "NSunkTitleL"},
    {P::Naval, "NTactL", 380, 4, "", c::Gray, false, "NTactTitleL"},
    {P::Naval, "NStratL", 380, 5, "", c::Gray, false, "NStratTitleL"},
    // An aircraft.
    {P::Air, "ACountryL", 62, 0, "Country:", c::Gray, false},
    {P::Air, "AAttackL", 62, 1, "Attack:", c::Red, false},
    {P::Air, "ADefenseL", 62, 2, "Defense:", c::Green, false},
    {P::Air, "ANavalL", 62, 3, "Air-Sea:", c::Blue, false},
    {P::Air, "ATacL", 62, 4, "Tactical:", c::Maroon, false},
    {P::Air, "AStrL", 62, 5, "Strategic:", c::Fuchsia, false},
    {P::Air, "ANameL", 240, 0, "Name:", c::Black, true},
    {P::Air, "ATypeL", 240, 1, "Type:", c::Gray, false},
    {P::Air, "ARangeL", 240, 2, "Range:", c::Teal, false},
    {P::Air, "AASWL", 240, 3, "ASW:", c::Orange, false},
    {P::Air, "ATransL", 240, 4, "Air Transport:", c::Purple, false},
    {P::Air, "AYearL", 370, 1, "Year:", c::Gray, false},
    {P::Air, "ASpecialL", 370, 2, "Special:", c::Gray, false},
    {P::Air, "AReorgL", 370, 3, "Reorg Cost:", c::Gray, false},
    {P::Air, "AOilL", 370, 4, "Oil:", c::Gray, false},
    {P::Air, "AClassMoveL", 370, 5, "", c::Gray, false, "ACMTitleL"},
    // A special unit.
    {P::Special, "SPCountryL", 100, 0, "Country:", c::Gray, false},
    {P::Special, "SPTypeL", 100, 1, "Type:", c::Gray, false},
    {P::Special, "SPYearL", 100, 2, "Year:", c::Gray, false},
    {P::Special, "SPCostTurnsL", 100, 3, "", c::Gray, false, "SPCTTitleL"},
    {P::Special, "SPArrival", 100, 4, "Arrival:", c::Green, false},
    {P::Special, "SPDestination", 100, 5, "Destination:", c::Maroon, false},
    {P::Special, "SPNameL", 300, 0, "Name:", c::Black, true},
    // A leader.
    {P::Leader, "LDCountryL", 60, 0, "Country:", c::Gray, false},
    {P::Leader, "LDYearL", 60, 1, "Year:", c::Gray, false},
    {P::Leader, "LDRankL", 60, 2, "Rank:", c::Gray, false},
    {P::Leader, "LDAbility1L", 60, 3, "Ability 1:", c::Gray, false},
    {P::Leader, "LDAbility2L", 60, 4, "Ability 2:", c::Gray, false},
    {P::Leader, "LDNameL", 280, 0, "Name:", c::Gray, true},
    {P::Leader, "LDTypeL", 280, 1, "Type:", c::Gray, false},
    {P::Leader, "LDAbility3L", 280, 2, "Ability 3:", c::Gray, false},
    {P::Leader, "LDAbility4L", 280, 3, "Ability 4:", c::Gray, false},
    {P::Leader, "LDAbility5L", 280, 4, "Ability 5:", c::Gray, false},
};

// The value labels ShowGeneric hides: every factor, none of the countries,
// types, the land size, the naval tactical and strategic pairs, nor the
// summary's country and filter.
constexpr std::string_view kGenericHidden[] = {"LNameL",      "LYearL",       "LEliteL",
                                               "LAttL",       "LDefL",        "LBmbL",
                                               "LMoveL",      "LAAL",         "LReorganizationL",
                                               "LOilL",       "LCostTurnsL",  "ANameL",
                                               "AYearL",      "AAttackL",     "ADefenseL",
                                               "ANavalL",     "ATacL",        "AStrL",
                                               "ARangeL",     "AASWL",        "ATransL",
                                               "ACMTitleL",   "AReorgL",      "AClassMoveL",
                                               "ASpecialL",   "AOilL",        "NNameL",
                                               "NYearL",      "NAttL",        "NDefL",
                                               "NASWL",       "NAAL",         "NAirCapL",
                                               "NBombL",      "NConvoyL",     "NMoveL",
                                               "NRangeL",     "NOilL",        "NReorgL",
                                               "NCTTitleL",   "NCostTimeL",   "NSunkTitleL",
                                               "NSunkL",      "SPNameL",      "SPYearL",
                                               "SPCTTitleL",  "SPCostTurnsL", "SPDestination",
                                               "SPArrival",   "LDNameL",      "LDYearL",
                                               "LDRankL",     "LDAbility1L",  "LDAbility2L",
                                               "LDAbility3L", "LDAbility4L",  "LDAbility5L",
                                               "SLAttL",      "SLDefL",       "SLBmbL",
                                               "SLMovL",      "SLRrgL",       "SLAAL",
                                               "SAAttL",      "SADefL",       "SANavL",
                                               "SATacL",      "SAStrL",       "SARngL",
                                               "SATrsL",      "SNAttL",       "SNDefL",
                                               "SNAAL",       "SNASWL",       "SNACpL",
                                               "SNBmbL",      "SNMovL",       "SNRngL",
                                               "SNTrsL",      "SNSearchL"};

// Compares the whole name, case included, so "LAttL" is found and "LTypeL" is not. A name missing
// from the list is no error: its label simply stays as it is in the generic view. A new label that
// should vanish there must therefore be added to the list as well as to the layout.
bool HiddenWhenGeneric(std::string_view Field) {
  return std::find(std::begin(kGenericHidden), std::end(kGenericHidden), Field) !=
         std::end(kGenericHidden);
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run and callers may keep it.
std::span<const TUnitDataLabelPlace> UnitDataLayout() {
  return kLayout;
}

// Returns null for a field the content does not have. The pointer leads into Labels, so do not
// keep it once that entry or the whole content may be replaced.
const TPanelLabel* TPanelContent::Find(const std::string& Field) const {
  const auto it = Labels.find(Field);
  return it == Labels.end() ? nullptr : &it->second;
}

// Gives the text even of a hidden label. A missing field and an empty text both come back as an
// empty string; use Find where the difference matters.
std::string TPanelContent::Text(const std::string& Field) const {
  const TPanelLabel* l = Find(Field);
  return l != nullptr ? l->Text : std::string();
}

// A field the content lacks counts as not shown, so callers need no check of their own.
bool TPanelContent::Shown(const std::string& Field) const {
  const TPanelLabel* l = Find(Field);
  return l != nullptr && l->Visible;
}

// Takes the content by value and moves it in, replacing the previous one entirely; no label is
// merged. Changed is called each time, even when the new content equals the old.
void TUnitData::Show(TPanelContent Content) {
  FContent = std::move(Content);
  // Without this, names hidden for the previous content would stay hidden for this one after a
  // return from the generic view.
  FDescribedHidden.clear();
  // Must run before ApplyGeneric, which overwrites Visible: afterwards, labels hidden by the
  // content could no longer be told from those hidden by the generic view.
  for (const auto& [field, label] : FContent.Labels) {
    if (!label.Visible) FDescribedHidden.insert(field);
  }
  ShowingSmall = FContent.Small;
  // With the generic view off, the labels already have the visibility they came with, so there is
  // nothing to apply.
  if (FShowGeneric) ApplyGeneric();
  // Comes last so that the listener sees the final visibility and ShowingSmall.
  if (Changed) Changed();
}

// Goes through Show so that the hidden names are rebuilt too. The generic setting is kept and
// applies to the next content.
void TUnitData::ShowBlank() {
  Show(TPanelContent{});
}

void TUnitData::SetShowGeneric(bool Value) {
  // Setting the same value again neither touches the labels nor calls Changed.
  if (Value == FShowGeneric) return;
  FShowGeneric = Value;
  // Needed in both directions: switching on hides the listed labels, switching off brings them
  // back.
  ApplyGeneric();
  if (Changed) Changed();
}

// Works out each listed label from the flag and FDescribedHidden, not from its present Visible, so
// repeated calls give the same result. Say LOilL came hidden and LAttL visible: with the generic
// view on, both are hidden; with it off, LAttL returns while LOilL stays hidden because its name
// is in the set. Labels outside the list, such as LTypeL, are never touched.
void TUnitData::ApplyGeneric() {
  for (auto& [field, label] : FContent.Labels) {
    // Back from the generic view a label shows as the texts left it: a
    // row an optional rule hides stays hidden.
    if (HiddenWhenGeneric(field)) label.Visible = !FShowGeneric && !FDescribedHidden.contains(field);
  }
}

// Resets only the record of what was viewed. The content stays as it is and Changed is not called,
// so this does not blank the panel; ShowBlank does that.
void TUnitData::Forget() {
  ViewingUnit = ViewingStack = false;
  OldUnitID = -1;
  // Only the pointer is dropped; the stack itself is not freed here.
  OldStack = nullptr;
}

}  // namespace veltrana
