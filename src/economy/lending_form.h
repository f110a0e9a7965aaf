#pragma once
// "Lending Resources": the lending dialog (game dialog 7). It lists every
// trade agreement, shows for the chosen one which of the lender's resource
// sites are expected to fill it and with which setting (override "O",
// default "D" or the current plan "C"; in brackets where the site goes
// elsewhere now), and in the lending phase lets the local major power make,
// change and end the agreements it lends (record 79, economy/new_trade_form.h
// for the values). Opened outside the phase it only shows. Its close (never
// its view's) ends the power's part of the phase with record 14. The Qt view
// is economy/forms/lending_views.h.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "game/dialog_model.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TMinorCountry;
class TTradeAgreement;
class TNewTradeForm;
class TTradePreferredResData;

// The texts the dialog shows.
namespace lending_form_texts {
inline constexpr const char* kCaption = "Lending Resources";
inline constexpr const char* kTradeAgreements = "Trade Agreements";
inline constexpr const char* kInfo =
    "A Build Point source can be any city with a factory. Routes are not calculated - that only "
    "happens when Production is computed (e.g., Recompute in the Production Planning form).  "
    "[O] [D] [C] imply possible values.";
inline constexpr const char* kPreferences = "Computed (C), Default (D), or Override (O) Settings";
inline constexpr const char* kNoAgreements = "The are no trade agreements.";
inline constexpr const char* kAskDelete = "Are you sure that you want to delete the trade agreement?";
inline constexpr const char* kResourceHint = "Click on a row to reposition the map insert.";
inline constexpr const char* kSoundEffect = "TradeAgreements";
}  // namespace lending_form_texts

namespace lending_form_ids {
inline constexpr const char* kNoAgreements = "lending.no_agreements";
inline constexpr const char* kAskDelete = "lending.ask_delete";
}  // namespace lending_form_ids

// The colour of a resource row's text, by its setting.
enum class TLendingCellColour : std::uint8_t { lcBlack, lcBlue, lcGreen };

class TLendingForm : public TDialogModel {
 public:
  static constexpr int kDialogNumber = 7;
  static constexpr int kHelpEntry = 7;
  // The modal result of "Switch Major Power".
  static constexpr int kSkipResult = 5;

  // FormCreate: the caption with the local major power, the buttons the
  // phase allows.
  explicit TLendingForm(Session& session);

  // The dialog is worth showing: the local power may offer an agreement or
  // change one it lends.
  bool WorthShowing() const;

  void FormShow();
  // The dialog goes: its sound stops and, in the lending phase, the local
  // major power's part ends (record 14) unless it switched to another
  // power. Once only.
  void FormDestroy();
  void OKButClick();
  // Make, change or end an agreement of the local major power (record 79);
  // the list is made again after.
  void NewButClick();
  void ModifyButClick();
  void DeleteButClick();
  // "Switch Major Power": record 15 for the local power, kept on this
  // computer; the dialog closes and opens again for the next power.
  void SkipButClick();
  void LendingHelpButClick();
  // A click on row Row of the agreements (1 to TradeCount) chooses it.
  void TradeListMouseDown(std::int32_t Row);
  // A click on row Row of the resources chooses that entry.
  void ResourceViewClick(std::int32_t Row);
  // Every map window centres on the chosen entry's hex.
  void Change_Selected_Site();
  // The chosen entry's hex; kNoHex with none chosen or no hex.
  TSmallPoint SelectedSiteHex() const;

  // The agreements' rows, row 0 the captions, and the powers the local one
  // may still lend to; the first agreement chosen.
  void ListCurrentTrades();
  void SetLegalPartners();
  // Each agreement's entries, one per unit it lends (see Trade_Res).
  void Init_TA_Arrays();

  // The texts of the agreement rows: row 0 "Lender", "Recipient", "Status",
  // "Resources".
  const std::vector<std::array<std::string, 4>>& TradeList() const { return FTradeList; }
  std::int32_t TradeRow() const { return FTradeRow; }
  // The rows of the resource grid, row 0 the captions; rows beyond the
  // chosen agreement's entries are empty.
  std::int32_t ResourceRowCount() const { return FResourceRows; }
  std::array<std::string, 5> ResourceRow(std::int32_t Row) const;
  TLendingCellColour ResourceColour(std::int32_t Row) const;

  std::string Caption;
  std::string PreferencesLabel;
  bool NewVisible = false;
  bool NewEnabled = false;
  bool ModifyEnabled = false;
  bool DeleteEnabled = false;
  bool SkipEnabled = false;
  // Delete, Modify and Switch show exactly when New does.
  bool DeleteVisible() const { return NewVisible; }
  bool ModifyVisible() const { return NewVisible; }
  bool SkipVisible() const { return NewVisible; }

  std::int32_t TradeCount = 0;
  TTradeAgreement* Curr_T_A = nullptr;
  std::int32_t Selected_Site_Index = 0;
  TMajorCountrySet LegalPartners = 0;
  TMajorCountrySet LegalResources = 0;
  TMajorCountrySet LegalBuildPoints = 0;
  std::int32_t ModalResult = 0;
  // Closed by "Switch Major Power".
  bool Skipped() const { return FSkipped; }

 private:
  // Lending: the local major power is to decide in the lending phase.
  bool Deciding() const;
  TMajorCountry* Local() const;
  void ChooseAgreement(std::int32_t Row);
  void AgreementButtons();
  // Record 79 as this dialog makes it, in a new transaction.
  void RecordTrade(const TMinorCountry& Lender, const TMajorCountry& Receiver,
                   std::uint8_t Resources, std::uint8_t MinOil, std::uint8_t BuildPoints,
                   bool OneTurn, bool Modify);
  // Shows the new-trade dialog modally: its result (1 OK, 2 Cancel).
  int ShowNewTrade(const std::shared_ptr<TNewTradeForm>& Form);

  Session& session_;
  std::vector<std::array<std::string, 4>> FTradeList;
  std::int32_t FTradeRow = 1;
  std::int32_t FResourceRows = 1;
  bool FDestroyed = false;
  bool FSkipped = false;
};

// The type column of a resource row: "Non-oil Res.", "Oil Resource", ...
std::string TradeEntryTypeText(const TTradePreferredResData& Entry);

// Where lent build points without a destination are delivered: column 130,
// row 89 for China, Canada's capital for a United States-to-Commonwealth
// agreement, else the receiver's capital.
TSmallPoint BuildPointDelivery(Session& session, const TMinorCountry& Lender,
                               const TMajorCountry& Receiver);

// The lending dialog of this computer goes (its close). Nothing when none
// is open.
void FreeLendingForm(Session& session);

}  // namespace veltrana
