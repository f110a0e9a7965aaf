#pragma once
// The unit data panel: a framed panel of title and value labels that shows
// the factors of one unit or the totals of a stack, one page per kind of
// content. What it shows is one TPanelContent, made whole by the unit and
// stack texts (ui/unit_texts.h) before the panel takes it, so that a failure
// halfway never leaves the labels of two units mixed. The Qt view lays the
// labels out from kUnitDataLayout and draws the content.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "units/unit_filter.h"

namespace veltrana {

class Session;
class TUnit;
class TUnitStack;

using TPanelColour = std::uint32_t;  // $00BBGGRR
namespace panel_colour {
inline constexpr TPanelColour Black = 0x000000, Red = 0x0000FF, Green = 0x008000,
                              Fuchsia = 0xFF00FF, Olive = 0x008080, Purple = 0x800080,
                              Blue = 0xFF0000, Maroon = 0x000080, Teal = 0x808000, Navy = 0x800000,
                              Gray = 0x808080, Orange = 0x0080FF;
}

// The pages of the panel, by their fixed indices.
enum class TUnitDataPage : std::uint8_t {
  Blank = 0,
  Summary = 1,
  Land = 2,
  Naval = 3,
  Air = 4,
  Special = 5,
  Leader = 6
};

// One value label (and the title that goes with it).
struct TPanelLabel {
  std::string Text;
  bool Visible = true;
  // A title whose caption the texts set (NCTTitleL, NSunkTitleL ...).
  std::string Title;
  bool TitleSet = false;
  // Font size in points, 0 for the panel's; pixels moved down.
  int FontSize = 0;
  int MovedDown = 0;
  friend bool operator==(const TPanelLabel&, const TPanelLabel&) = default;
};

struct TStatusText {
  std::string Text;
  std::uint32_t Colour = 0;
  friend bool operator==(const TStatusText&, const TStatusText&) = default;
};

struct TPanelContent {
  TUnitDataPage Page = TUnitDataPage::Blank;
  // By the panel's field name ("LAttL", "NCTTitleL" ...).
  std::map<std::string, TPanelLabel> Labels;
  // The status line, texts followed by a blank, and its font size.
  std::vector<TStatusText> Status;
  int StatusFontSize = 9;
  // The summary's labels are in their small form.
  bool Small = false;
  const TPanelLabel* Find(const std::string& Field) const;
  // The label's text, "" when it is not set.
  std::string Text(const std::string& Field) const;
  bool Shown(const std::string& Field) const;
};

// Where a label stands: its page, the column where its title ends, its row,
// the title's caption (empty for a title the texts set or none), the value
// colour and whether the pair is bold.
struct TUnitDataLabelPlace {
  TUnitDataPage Page;
  const char* Field;
  int X;
  int Row;
  const char* Title;
  TPanelColour Colour;
  bool Bold;
  // A title the texts set: its field name; the value then stands at X.
  const char* TitleField = nullptr;
};
std::span<const TUnitDataLabelPlace> UnitDataLayout();

// What the panel belongs to: the stack texts choose their filter, sides and
// sections by it.
enum class TUnitDataOwner : std::uint8_t {
  Other,
  MainWindow,
  SelectUnits,
  NavalCombat,
  Section,
  NavalInterception,
  NavalCombatIncludeWinner,
  NavalCombatIncludeLoser,
  SurpriseSpending,
  Production
};

// How a panel's owner filters a stack's totals: which sides it allows, the
// sea-area section it shows and whether it labels the filter.
struct TStackTextContext {
  TUnitDataOwner Owner = TUnitDataOwner::Other;
  bool Filtered = false;  // the owner shows a filter label
  bool AlliedAllowed = true;
  bool AxisAllowed = true;
  int SectionIndex = 0;
  TUnitFilter Filter;
};

class TUnitData {
 public:
  static constexpr int kWidth = 410;
  static constexpr int kHeight = 90;

  explicit TUnitData(TUnitDataOwner Owner = TUnitDataOwner::Other) : FOwner(Owner) {}

  TUnitDataOwner Owner() const { return FOwner; }
  const TPanelContent& Content() const { return FContent; }
  TUnitDataPage Page() const { return FContent.Page; }
  // Takes the content whole; the view draws it.
  void Show(TPanelContent Content);
  void ShowBlank();

  // Hides the unit's factors, leaving country, type and size.
  bool ShowGeneric() const { return FShowGeneric; }
  void SetShowGeneric(bool Value);
  bool ShowingSmall = false;

  // What is shown, to show it again: a unit by its number (it is shown only
  // while the game's unit table holds it), or a stack.
  bool ViewingUnit = false;
  bool ViewingStack = false;
  std::int32_t OldUnitID = -1;
  const TUnitStack* OldStack = nullptr;
  void Forget();

  std::function<void()> Changed;
  // The owning form's filter of a stack's totals, when the form has one
  // (a naval combat's section and sides, a selection's own filter); none:
  // no filter.
  std::function<TStackTextContext()> StackTextContext;

 private:
  void ApplyGeneric();
  TUnitDataOwner FOwner;
  TPanelContent FContent;
  // The labels the texts hid (a row of an optional rule not in force).
  std::set<std::string> FDescribedHidden;
  bool FShowGeneric = false;
};

}  // namespace veltrana
