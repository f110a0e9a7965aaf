#pragma once
// The submarine commitment question (game dialog 26, "Commit Submarines to
// Naval Combat Decision"): asked of a side's leader in a naval combat and of
// a port's owner in a port attack, on that power's computer only. The
// window shows the units of the sea area (or of the port hex) and answers
// Yes or No; its title bar answers No. The caller records the answer
// (record 180): the window itself changes nothing.

#include <string>
#include <vector>

#include "game/dialog_model.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TSeaArea;
class TUnit;

class TCommitSubsForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 26;
  static constexpr int kYes = 6;
  static constexpr int kNo = 7;

  // Area null: the port at Port.
  TCommitSubsForm(Session& session, const TSeaArea* Area, TSmallPoint Port);

  std::string Caption;
  std::string LUnits;
  std::string LQuestion;
  std::string LWeather;
  std::vector<TUnit*> Units;
  int ModResult = kNo;

  void YesClick();
  void NoClick();
  // The title bar: No.
  void CloseBox() { NoClick(); }
};

// Asks the local major power whether its side's submarines take part in
// the combat of Area (or, with Area null, the attack on the port at Port).
bool AskCommitSubs(Session& session, const TSeaArea* Area, TSmallPoint Port);

}  // namespace veltrana
