#pragma once
// "Create a New Trade Agreement" ("Modify Trade Agreement" when changing
// one): the values of a trade agreement the local major power lends. The
// lending dialog (economy/lending_form.h) opens it and makes record 79 from
// what it holds when it closed with OK. It offers only what is legal: the
// partners the lending dialog found, the lending limits as maxima, and
// never more minimum oil than resources. The Qt view is
// economy/forms/lending_views.h.

#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"

namespace veltrana {

class Session;
class TLendingForm;
class TMajorCountry;
class TTradeAgreement;

namespace new_trade_texts {
inline constexpr const char* kCaption = "Create a New Trade Agreement";
inline constexpr const char* kModifyCaption = "Modify Trade Agreement";
}  // namespace new_trade_texts

class TNewTradeForm : public TDialogModel {
 public:
  // The lending dialog's own dialog number (outside the table's numbers).
  static constexpr int kDialogNumber = 1071;
  static constexpr int kHelpEntry = 71;
  static constexpr int kOK = 1;
  static constexpr int kCancel = 2;

  // FormCreate. Modified is the agreement being changed, null for a new one.
  TNewTradeForm(Session& session, const TLendingForm& Lending, TTradeAgreement* Modified);

  // Fills the recipients and the values; with no recipient the dialog
  // closes at once with Cancel.
  void FormShow();
  // Chooses recipient Index of the list: the maxima and what is enabled.
  void RecipientListClick(std::int32_t Index);
  // The spin edits and the check box; values are kept within 0 and their
  // maximum, a disabled edit stays 0.
  void EResourcesChange(std::int32_t Value);
  void EMinOilChange(std::int32_t Value);
  void EBuildPointsChange(std::int32_t Value);
  void OneTurnClick(bool Checked);
  void OKClick();
  void CancelClick();
  void NewTradeHelpButClick();

  struct TRecipient {
    std::string Name;
    TMajorCountries Power;
  };
  std::string Caption = new_trade_texts::kCaption;
  std::vector<TRecipient> RecipientList;
  std::int32_t RecipientIndex = -1;
  std::int32_t EResources = 0;
  std::int32_t EMinOil = 0;
  std::int32_t EBuildPoints = 0;
  std::int32_t MaxResources = 0;
  std::int32_t MaxMinOil = 0;
  std::int32_t MaxBuildPoints = 0;
  bool ResourcesEnabled = false;
  bool BuildPointsEnabled = false;
  bool OneTurn = false;
  bool OKEnabled = false;
  // 1 OK, 2 Cancel.
  int ModResult = kCancel;

  bool Modifying() const { return FModified != nullptr; }
  // The recipient chosen, null for none.
  TMajorCountry* Recipient() const;

 private:
  void UpdateOK();

  Session& session_;
  const TLendingForm& lending_;
  TTradeAgreement* FModified;
  std::uint8_t OldResources = 0;
  std::uint8_t OldMinOilResources = 0;
  std::uint8_t OldBuildPoints = 0;
  bool OldOneTurn = false;
};

}  // namespace veltrana
