#pragma once
// Plane roles: an air unit that can fly as a fighter or as a bomber takes
// one role for an air combat. A carrier plane taking off on an air mission
// is asked alone (with Cancel); at the air part of a naval combat every
// undecided air unit of the deciding major power is asked at once (with
// OK). Every role travels as record 197; the naval question ends with
// record 198 for the side.
//
// TPlaneRoleForm ("Set Air Unit's Role as Fighter or Bomber") is the model;
// its Qt view is airmissions/forms/plane_role_view.h. In the naval use the
// buttons only note pending roles in the model: nothing of the game
// changes until OK records them, so a window closed any other way leaves
// every computer alike.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"
#include "units/air_role.h"

namespace veltrana {

class Session;
class TUnit;
class TNavalCombatHex;

class TPlaneRoleForm : public TDialogModel {
 public:
  // A number of its own outside the dialog table.
  static constexpr int kDialogNumber = 1301;
  static constexpr const char* kCaption = "Set Air Unit's Role as Fighter or Bomber";
  static constexpr const char* kToBeDecidedLab = "Units whose roles as Fighter/Bomber need to be decided:";
  static constexpr const char* kFriendlyLab = "Other Friendly Units in this Naval Combat Round";
  static constexpr const char* kEnemyLab = "Enemy Units in this Naval Combat Round";
  static constexpr const char* kMaxAttackLab = "Anti-aircraft result ...";
  static constexpr const char* kIfFighterLab = "... if fighter:";
  static constexpr const char* kMaxAttackBLab = "... if bomber:";
  static constexpr const char* kFighterHint =
      "Click on this button to assign the current air unit to fly as a Fighter.";
  static constexpr const char* kBomberHint =
      "Click on this button to assign the current air unit to fly as a Bomber.";

  // AirUnit null: the naval combat use.
  TPlaneRoleForm(Session& session, TUnit* AirUnit);

  bool NavalUse() const { return FNaval; }
  // FormShow: fills the three lists (and, in the naval use, records the
  // roles that need no question).
  void FormShow();

  // The Fighter and Bomber buttons.
  void ButtonClick(bool Fighter);
  void OKButClick();
  void CancelButClick();
  // The title bar: in the air-mission use as Cancel; in the naval use as
  // OK when OK is enabled, refused otherwise (false: the window stays).
  bool CloseQuery();
  // A click on the to-be-decided list makes that unit the current one.
  void SVToBeDecidedClick(std::size_t Row);

  // The role shown for a listed unit: the pending one in the naval use.
  TAirRole RoleOf(const TUnit& U) const;
  bool OKEnabled() const;

  TUnit* AirUnit = nullptr;
  TUnit* UnitUnderCursor = nullptr;
  TAirRole Role = TAirRole::rUndecided;
  // 2 at creation and after Cancel, 1 after OK.
  int ModResult = 2;
  bool CancelVisible = true;
  bool AntiAirVisible = false;
  std::string MaxA2AAttackF;
  std::string MaxA2AAttackB;
  std::vector<TUnit*> ToBeDecided;
  std::vector<TUnit*> Friendly;
  std::vector<TUnit*> Enemy;

 private:
  void FillNaval();
  void FillHex();

  Session& session_;
  bool FNaval = false;
  std::map<const TUnit*, TAirRole> FPending;
};

// Asks the role of an air unit taking off (U), or, with null, the naval
// combat's question for the local deciding major powers ending with
// record 198.
void AskPlaneRole(Session& session, TUnit* U);

// The air-role step of a naval air combat after the units are prepared:
// the major powers that must give their fighters a role decide, on the
// computers that play them. False when nobody has to decide (the combat
// starts at once).
bool AssignNavalAirRoleDeciders(Session& session, TNavalCombatHex& Combat);

// Record 198's part in the deciders: the side's major powers have given
// their roles, on every computer alike (the deciding computer has already
// passed them over as it asked).
void SideAssignedAirRoles(Session& session, TSides Side);

}  // namespace veltrana
