#pragma once
// The question of the notional phase, without its window: whether the
// notional defender of an invaded hex takes part in its combat. It shows
// the notional factors and the odds of the combat without and with the
// notional unit, both worked out on a copy of the combat so that asking
// changes nothing of the game. The view (phases/forms/) shows it modally
// through platform::Messages::ShowIncludeNotionalForm.

#include <string>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TLandCombatHex;

class TIncludeNotionalForm {
 public:
  // The answers as the window returns them.
  enum class TResult { mrNone = 0, mrYes = 6, mrNo = 7 };

  TIncludeNotionalForm(Session& session, const TLandCombatHex& Combat);

  std::string Caption;
  std::string Prompt;
  // "Notional Factors = " and the hex's notional factors.
  std::string L;
  // The odds without and with the notional unit.
  std::string LNoNotional;
  std::string LNotional;
  TSmallPoint Hex;
  // "Center linked map on combat hex": the shared centring setting.
  bool Center() const;
  void CenterClick(bool Checked);

  void YesClick() { ModalResult = TResult::mrYes; }
  void NoClick() { ModalResult = TResult::mrNo; }
  void HelpButClick();
  // Closed by Yes, and only by Yes, the notional unit is included.
  bool Included() const { return ModalResult == TResult::mrYes; }

  TResult ModalResult = TResult::mrNone;

 private:
  Session& FSession;
};

}  // namespace veltrana
