#pragma once
// The drop-off window of a naval move: the player picks the units of the
// naval moving stack that stop at the place (a port on the way, or a sea
// area), and in a port may load further units onto a transport of the
// stack. The model; the Qt view is forms/drop_off_form_view.h, shown through
// platform::Messages::ShowDropOffForm.

#include <cstdint>
#include <string>
#include <vector>

#include "units/unit_location.h"

namespace veltrana {

class Session;
class TMovingStack;
class TUnit;

class TDropOffForm {
 public:
  static constexpr const char* kCaption = "Drop Off/Load Units from/on a Naval Transport";
  static constexpr const char* kPrompt = "Select units to drop off.";
  static constexpr const char* kLoadCaption = "Load Unit";
  // The load kind of the load command: the transporter is in port.
  static constexpr std::uint8_t luPortEnroute = 4;

  // The window over the naval moving stack Stack for the place Place.
  TDropOffForm(Session& session, TMovingStack& Stack, const TUnitLocationFull& Place);

  // Lists the stack's units in order; the units that have to stop here
  // start selected and stay so. The first row becomes current.
  void FormShow();

  // DropOffCountLab: "%d units being dropped off.".
  std::string CountText() const;
  std::int32_t SelectedCount() const;
  // The unit of Row can stop at the place.
  bool CanDropOff(std::size_t Row) const;

  // The player selects or deselects Row, which becomes current: a unit
  // that must stop stays selected, one that cannot stop here is not.
  void UnitClick(std::size_t Row, bool Select);
  // Row becomes current (the load button follows it).
  void SetCurrentRow(std::size_t Row);
  // Every unit that can stop here; only those that must.
  void SelectAllClick();
  void SelectNoneClick();
  // Loads a unit of the place's hex onto the current unit.
  void LoadButtonClick();
  // Close the window: false while it must stay open (the stack moves as a
  // whole and only some units are selected; the error is shown). Cancel
  // first leaves only the units that must stop selected.
  bool OKButClick();
  bool CancelButClick();

  std::vector<TUnit*> Units;
  std::vector<bool> Selected;
  // Per listed unit, whether it must be dropped off.
  std::vector<bool> ForceDrop;
  // The stack must move together: all units stop or none.
  bool AllTogether = false;
  // Units were loaded during the dialog.
  bool AnyLoaded = false;
  TUnitLocationFull PortLocation;
  std::uint8_t LdType = luPortEnroute;
  std::size_t CurrentRow = 0;
  // "Load Unit": shown unless the place is at sea; enabled when the current
  // unit can load and the place's hex holds a unit it can take.
  bool LoadVisible = false;
  bool LoadEnabled = false;
  // Set once OK or Cancel closed the window.
  bool Closed = false;

 private:
  bool CloseQuery();
  void FormClose();
  void UpdateLoadButton();

  Session& session_;
  TMovingStack& stack_;
};

// Shows the drop-off window for the naval moving stack at Place. True when
// the player selected a unit or loaded one: the drop-off stack then holds
// every selected unit followed by the units it carries. Otherwise false,
// with Cancelled 1 (0 on entry).
bool ChooseUnitsToDropOff(Session& session, const TUnitLocationFull& Place,
                          std::uint8_t& Cancelled);
// The same over another moving stack: the task force a naval interception
// stopped.
bool ChooseUnitsToDropOff(Session& session, TMovingStack& Stack, const TUnitLocationFull& Place,
                          std::uint8_t& Cancelled);

}  // namespace veltrana
