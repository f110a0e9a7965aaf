#pragma once
// The surprise spending dialog (game dialog 27, "Spend Surprise Points"):
// the winner of a search buys, with the points won, what the surprise step
// opened at this moment, and sees the results before and after. The
// purchases stay here until the dialog closes; record 191 then carries them
// and only its effect changes the surprise hex. This computer's view only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/surprise_state.h"
#include "game/dialog_model.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;

class TSpendSurpriseForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 27;

  explicit TSpendSurpriseForm(Session& session);

  // The list text and the button caption of a purchase.
  static const char* ListText(TSurpriseSpendType T);
  static const char* ButtonCaption(TSurpriseSpendType T);

  TSmallPoint HexLocation() const { return FHexLocation; }
  std::uint8_t SurpPoints() const { return FSurpPoints; }
  std::uint8_t PointsBefore() const { return FPointsBefore; }
  const std::vector<TSurpriseSpendType>& Spent() const { return FSpent; }
  bool Avoided() const { return FAvoided; }
  bool TargetSelected() const { return FTargetSelected; }
  // The entry of the "Points Spent:" list that is selected (-1 none).
  std::int32_t SelectedSpent() const { return FSelected; }
  std::vector<std::string> SpentTexts() const;

  bool ButtonEnabled(TSurpriseSpendType T) const;
  bool UndoEnabled() const { return !FSpent.empty(); }
  // "Air-to-air CRT" shows where avoid, choose type or an air-to-air
  // purchase is open.
  bool AirToAirChartVisible() const;
  // "Show Damage" is preset when a target may be selected.
  bool ShowDamagePreset() const;

  // The four result panels.
  std::string OriginalResult;
  std::string CurrentResult;
  std::string ExpectedAxisLosses;
  std::string ExpectedAlliedLosses;
  // The side whose expected losses the current result is (written red).
  TSides CurrentResultTarget = TSides::sdNone;

  void SpendClick(TSurpriseSpendType T);
  void SelectSpent(std::int32_t Index);
  void UndoLastClick();
  void UndoAllClick();
  void OKClick() { Close(); }

  // The preview again, after every change.
  void Refresh();

 private:
  Session& session_;
  TSmallPoint FHexLocation;
  std::uint8_t FSurpPoints = 0;
  std::uint8_t FPointsBefore = 0;
  TSurpriseSpendTypes FAllowed = 0;
  std::vector<TSurpriseSpendType> FSpent;
  bool FAvoided = false;
  bool FTargetSelected = false;
  std::int32_t FSelected = -1;

  std::int32_t CountOf(TSurpriseSpendType T) const;
  void NavalPreview();
  void ColumnPreview();
  void AirToAirPreview();
  void AntiAirPreview();
};

}  // namespace veltrana
