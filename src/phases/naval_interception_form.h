#pragma once
// The naval interception dialog (TNavalInterceptionForm, game dialog 25):
// on the computer whose power may search for an enemy task force it shows
// the moving units, the units in the sea area, the weather, the deepest
// section the task force may reach and the roll the search needs, with
// "Commit Subs" where an enemy submarine is there. "&Intercept" and
// "&Do not intercept" close it; the close makes the search (record 174)
// or the power's Done (record 14). The model; the interception keeps it in
// the session's view while it shows.

#include <cstdint>
#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TUnit;

class TNavalInterceptionForm : public TDialogModel {
 public:
  static constexpr const char* kCaption = "Decide whether or not to intercept enemy naval units";
  static constexpr int kDialogNumber = 25;
  // ModResult.
  static constexpr int kDoNotIntercept = 2;
  static constexpr int kIntercept = 6;

  explicit TNavalInterceptionForm(Session& session);

  std::string Caption;
  // "Units moving to %s:".
  std::string MovingUnitsText;
  // "Maximum section: %d".
  std::string MaxSectionText;
  std::string WeatherText;
  // "Intercept the moving naval units?  You need to roll %d or less ...".
  std::string InterceptText;
  std::vector<TUnit*> MovingUnits;
  std::vector<TUnit*> SeaAreaUnits;
  bool CommitVisible = false;
  bool Commit = false;
  // "Center linked map on interception sea area".
  bool CenterLinked = true;
  int ModResult = kDoNotIntercept;

  void CommitClick(bool Checked);
  void CenterClick(bool Checked);
  // "&Intercept": with "Commit Subs" shown and not ticked the player is
  // asked whether to commit them (Cancel keeps the dialog open).
  void YesClick();
  // "&Do not intercept", and the close box.
  void NoClick();

 private:
  void UpdateInterceptionText();
  void CentreOnSeaArea();
  void Finish(int Result);

  Session& session_;
  std::int32_t FSeaArea = -1;
};

// Makes the dialog's model and opens dialog 25 on this computer.
void OpenNavalInterceptionDialog(Session& session);

}  // namespace veltrana
