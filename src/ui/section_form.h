#pragma once
// The "Choose Sea Section Box" window: when units move into a sea area, or
// intercept there, the player picks the section box (0 to 4) they enter, up
// to the highest one they can reach; sets the sentry mode of the units; may
// let air units fly at extended range; and, with a naval move, may load
// units from a coastal hex onto a moving transport first. The model; the Qt
// view is forms/section_form_view.h, shown through
// platform::Messages::ShowSectionForm.
//
// The choice is made here, on the deciding computer, before the move's
// record: the box, the sentry mode and the extended range travel in it.
// Loads made in the window go through their records (the unit menu's load),
// and so does putting them back when the window is cancelled.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "countries/unit_colors.h"
#include "panels/unit_data_panel.h"
#include "units/unit_stack.h"

namespace veltrana {

class Session;
class TMovingStack;
class TSeaArea;
class TUnit;

// Who shows the window, and what it allows.
namespace section_kind {
// A move into a sea area from a minor port (the set-up's placement).
inline constexpr std::uint8_t kFromMinorPort = 0;
// Air units flying a naval air mission: the extended range may be offered.
inline constexpr std::uint8_t kNavalAir = 1;
// A naval move the enemy was not asked to intercept: loading possible.
inline constexpr std::uint8_t kNavalMove = 2;
// A naval move the enemy was asked to intercept: loading, no cancel.
inline constexpr std::uint8_t kInterceptAsked = 3;
// The task force fighting through an interception: no loading, no cancel.
inline constexpr std::uint8_t kFightThrough = 4;
}  // namespace section_kind

class TSectionForm {
 public:
  static constexpr const char* kCaption = "Choose Sea Area Section Box";
  static constexpr const char* kPrompt =
      "Choose a sea area section box for the moving units, or Select a moving unit and click on "
      "Load from Coastal Hex.";
  static constexpr const char* kMovingStackCaption = "Moving stack";
  static constexpr const char* kUnitsInHexCaption = "Units in sea area";
  static constexpr const char* kWeatherCaption = "Weather:";
  static constexpr const char* kSentryCaption = "Set Sentry Mode";
  static constexpr std::array<const char*, 4> kSentryModes{
      "No units", "Convoy units only", "Non-transported units only", "All units"};
  static constexpr const char* kExtendedCaption = "Fly at extended range";
  static constexpr const char* kLoadCaption = "Load from Coastal Hex";
  static constexpr const char* kCannotLoad = "The selected unit cannot load other units.";
  static constexpr const char* kCannotLoadId = "section.cannot_load";
  // The load kind of the load command: the candidates stand in the coastal
  // hexes of the transporter's sea area.
  static constexpr std::uint8_t luAtSeaStop = 5;
  static constexpr int kHelpContext = 77;
  static constexpr int kSections = 5;

  // The window for the units of Moving entering Area. Id names the
  // question for logs and scripted answers. MaxSection and MaxExtSection
  // are capped at 4.
  TSectionForm(Session& session, std::string Id, std::uint8_t Kind, const TSeaArea& Area,
               std::int32_t MaxSection, std::int32_t MaxExtSection, std::uint8_t SentryMode,
               bool Extended);
  ~TSectionForm();
  TSectionForm(const TSectionForm&) = delete;
  TSectionForm& operator=(const TSectionForm&) = delete;

  // Fills the window before it is shown: the moving units (Moving; for the
  // naval kinds it is the stack that loading adds to), the other units in
  // the sea area, the section buttons by reach, the extended-range box and
  // the load button.
  void Prepare(TMovingStack& Moving);

  // The highest box the units reach as things stand (the extended reach
  // while "Fly at extended range" is ticked); at least 0. An unknown reach
  // (-1) reaches box 3.
  std::int32_t Reach() const;
  std::uint8_t ReachByte() const;
  // The player's clicks. A disabled section or box is left alone.
  void SectionClick(std::int32_t Section);
  void ExtendedClick(bool Checked);
  void SentryModeClick(std::uint8_t Mode);
  // The moving unit of Row becomes the selected one (the load button's).
  void MovingUnitClick(std::int32_t Row);
  // Pointing at a row of either list shows its unit in that list's panel;
  // -1 (off the units) shows the list's summary.
  void PointAtMovingUnit(std::int32_t Row);
  void PointAtSeaAreaUnit(std::int32_t Row);
  // "Load from Coastal Hex" with the selected moving unit.
  void LoadButClick();
  // "OK": only while a section is chosen.
  bool OKClick();
  // "Cancel": only while cancelling is allowed.
  bool CancelClick();
  // The window may close: "Cancel" is there or "OK" was pressed.
  bool CloseQuery() const;
  Session& session() const { return session_; }

  std::string Id;
  std::uint8_t Kind = 0;
  std::string Caption;
  std::string WeatherName;

  bool FCancelAllowed = true;
  // 1 after "OK", 2 otherwise.
  std::int32_t ModResult = 2;
  bool OKPressed = false;
  std::int32_t MaxExtSection = 0;
  // -1 when no box is reachable at normal range.
  std::int32_t MaxSection = 0;
  bool MayNotLoad = true;
  bool AnyLoaded = false;
  bool Cancelled = true;
  // The moving stack that loading adds to (not owned); none for kinds 0, 1.
  TMovingStack* LoadingStack = nullptr;
  // The form's copy of the moving units, and the other units in the sea area.
  TUnitStack MStack;
  TUnitStack SectStack;
  // The units loaded from coastal hexes during the dialog, in load order.
  TUnitStack LoadedUnits;
  TUnitData UnitDataM;
  TUnitData UnitDataS;

  // The controls' state.
  std::array<bool, kSections> SectionEnabled{};
  // The checked section button, -1 for none.
  std::int32_t Section = -1;
  bool OKEnabled = false;
  std::uint8_t SentryMode = 0;
  bool ExtendedOnEntry = false;
  bool ExtendedVisible = false;
  bool ExtendedEnabled = false;
  bool ExtendedChecked = false;
  bool LoadEnabled = false;
  // The selected row of the moving units, -1 for none.
  std::int32_t MovingRow = -1;
  bool Closed = false;
  // The theme of this computer's major power: the section buttons, the
  // sentry modes and the extended-range box always take its colours; the
  // prompt and the list captions too, unless it is the United States.
  TColor PanelColor = 0;
  TColor FontColor = 0;
  bool LabelsInPowerColours = false;

 private:
  // The section buttons follow the reach: all cleared, "OK" disabled, and
  // "Section 0" chosen again when it is the only one.
  void ApplyExtendedRange();
  void UpdateLoadButton();
  TUnit* MovingUnit(std::int32_t Row) const;

  Session& session_;
  const TSeaArea& area_;
};

// Shows the window for the units of Moving entering Area and applies its
// outcome. True when "OK" closed it: Section holds the chosen box; after a
// cancel Section is 0, the loads made in the window are put back through
// their records and the stack move is cancelled. SentryMode takes the
// window's choice; Extended is true when it was so or the box was ticked.
bool ChooseSeaSectionBox(Session& session, std::string_view Id, std::uint8_t Kind,
                         const TSeaArea& Area, TMovingStack& Moving, std::int32_t& MaxSection,
                         std::uint8_t& SentryMode, bool& Extended, std::int32_t& MaxExtSection,
                         std::int32_t& Section);

}  // namespace veltrana
