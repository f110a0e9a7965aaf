#pragma once
// The naval replacement question (game dialog 4, "Replacement Unit
// Decision"), asked in the reinforcement phase of the power whose naval
// units may replace others: for each pair in turn, Yes removes the
// replaced unit and sends the replacement to the force pool (when the
// replaced unit was there or in its first cycle) or to construction; No
// sends the replacement to the reserve. Each answer is recorded at once;
// the window cannot be closed while pairs remain. Its caller moves the
// reinforcement phase on once it reports done.

#include <string>
#include <vector>

#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TUnit;

class TReplacementsForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 4;
  static constexpr int kAllDoneWithYes = 1;
  static constexpr int kOtherwise = 7;

  // Replacements: the units that may replace another, asked in order.
  TReplacementsForm(Session& session, std::vector<TUnit*> Replacements);

  int ModResult = kOtherwise;
  TUnit* ReplacedUnit = nullptr;
  TUnit* ReplacementUnit = nullptr;
  std::string CurrentUnitLoc;
  std::string ReplacementUnitLoc;
  static constexpr const char* kQuestion = "Replace the current unit with the available replacement?";

  void FormShow() { ShowNextReplacement(); }
  void YesButClick();
  void NoButClick();
  // The title bar: only once every pair is answered.
  bool CanClose() const { return FPending.empty() && ReplacementUnit == nullptr; }
  std::size_t PairsLeft() const { return FPending.size() + (ReplacementUnit != nullptr ? 1 : 0); }

 private:
  void ShowNextReplacement();
  void Next(int ResultWhenDone);

  Session& session_;
  std::vector<TUnit*> FPending;
};

// Shows dialog 4 for the replacements; returns once every pair is answered
// (or the game went).
void AskNavalReplacements(Session& session, std::vector<TUnit*> Replacements);

}  // namespace veltrana
