/*
 * Lets the local major power hand waiting units to powers of its own side, with a recorded country
 * change for each unit given. The constructor fills Rows from session.control.NewOwnerUnits,
 * records the change to the default owner for those rows, then selects the first one; flag clicks
 * later record further changes for the selected rows. SelectRow leads into StackViewerDUClick,
 * which refreshes the flag, location and map fields and then calls Notify.
 */
#include "countries/new_owner_form.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "tables/game_date.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// Entries stand in major-power index order, since the constructor copies them by position into
// FlagHint; it then replaces the one for mcFrance.
constexpr std::array<const char*, kMajorCountryCount> kFlagHints{
    "Click on this flag to see German production.",
    "Click on this flag to see Italian production.",
    "Click on this flag to see Japanese production.",
    "Click on this flag to see Vichy France production.",
    "Click on this flag to see Chinese production.",
    "Click on this flag to see Commonwealth production.",
    "",
    "Click on this flag to see United States production.",
    "Click on this flag to see USSR production.",
};

// The first test that holds wins, so a unit with both InConstruction and NeedsRepair set reads
// "Cons Pool". The text is taken once, when the row is made.
std::string RowPlace(const TUnit& U) {
  if (U.InConstruction) return "Cons Pool";
  if (U.InTransferPool) return "Tran Pool";
  if (U.NeedsRepair) return "Repr Pool";
  if (U.OnMap) return "On Map";
  return std::string(TurnName(U.ProductionTurn));
}

}  // namespace

TNewOwnerForm::TNewOwnerForm(Session& session) : session_(session) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  Caption = std::string(kTitle) + " (" + (local != nullptr ? local->Name() : std::string()) + ").";
  // Stops at the first eligible index: with 0 and 1 ineligible and 2 eligible, DefaultOwner
  // becomes 2. If it stays -1, no change is recorded below.
  for (int i = 0; i < kMajorCountryCount && DefaultOwner < 0; ++i) {
    if (Eligible(i)) DefaultOwner = i;
  }
  for (const std::int32_t id : session.control.NewOwnerUnits) {
    TUnit* U = session.gameUnits != nullptr ? session.gameUnits->GetItem(id) : nullptr;
    // Working8Bits is matched against the local power's index, which leaves out units that other
    // powers hand out. Without a local power the list stays empty.
    if (U != nullptr && local != nullptr && U->Working8Bits() == static_cast<std::uint8_t>(local->Value)) {
      Rows.push_back(Row{U, RowPlace(*U)});
    }
  }
  const TMajorCountry* D =
      DefaultOwner >= 0 && session.countries ? session.countries->Major(static_cast<MC>(DefaultOwner)) : nullptr;
  // The rows' waiting marks are cleared alike on every computer by the
  // decider's 374.
  for (Row& row : Rows) {
    if (D != nullptr) RecordUnitCountryChange(session, *row.Unit, D->ID, false);
  }
  OKEnabled = true;
  for (int i = 0; i < kMajorCountryCount; ++i) FlagHint[static_cast<std::size_t>(i)] = kFlagHints[static_cast<std::size_t>(i)];
  const TMajorCountry* france = session.countries ? session.countries->Major(MC::mcFrance) : nullptr;
  FlagHint[static_cast<std::size_t>(MC::mcFrance)] =
      "Gives control of the selected unit to " + (france != nullptr ? france->Name() : std::string()) + ".";
  // FormShow: the first row becomes current.
  if (!Rows.empty()) SelectRow(0);
}

const TMajorCountry* TNewOwnerForm::FlagName(int Index) const {
  return Index >= 0 && Index < kMajorCountryCount && session_.countries
             ? session_.countries->Major(static_cast<MC>(Index))
             : nullptr;
}

// Index must be within the power table, as the callers' loops ensure. The local power itself is
// not ruled out.
bool TNewOwnerForm::Eligible(int Index) const {
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  const TMajorCountry* P = session_.countries ? session_.countries->Major(static_cast<MC>(Index)) : nullptr;
  return P != nullptr && local != nullptr && P->LegalMajorCountry() && !P->CompletelyConquered &&
         P->Side() == local->Side();
}

// A bad index changes nothing. Current moves to the new row with or without Add: SelectRow(0),
// then SelectRow(2, true), leaves rows 0 and 2 selected and Current at 2.
void TNewOwnerForm::SelectRow(int Index, bool Add) {
  if (Index < 0 || Index >= static_cast<int>(Rows.size())) return;
  if (!Add) {
    for (Row& row : Rows) row.Selected = false;
  }
  Rows[static_cast<std::size_t>(Index)].Selected = true;
  Current = Index;
  StackViewerDUClick();
}

void TNewOwnerForm::StackViewerDUClick() {
  if (Current < 0 || Current >= static_cast<int>(Rows.size())) return;
  for (int i = 0; i < kMajorCountryCount; ++i) FlagVisible[static_cast<std::size_t>(i)] = Eligible(i);
  const TUnit& U = *Rows[static_cast<std::size_t>(Current)].Unit;
  ShowUnitLocation(U);
  Center(U);
  Notify();
}

void TNewOwnerForm::BDCountryClick(int Tag) {
  const TMajorCountry* P = Tag >= 0 && Tag < kMajorCountryCount && session_.countries
                               ? session_.countries->Major(static_cast<MC>(Tag))
                               : nullptr;
  if (P == nullptr) return;
  // Acts on the whole selection, which may hold more rows than Current.
  for (const Row& row : Rows) {
    if (row.Selected) RecordUnitCountryChange(session_, *row.Unit, P->ID, false);
  }
  StackViewerDUClick();
  OKEnabled = true;
  Notify();
}

std::string TNewOwnerForm::UnitLocationText(const TUnit& U) const {
  if (U.InConstruction) return "the Construction Pool";
  if (U.InTransferPool) return "the Transfer Pool";
  if (U.NeedsRepair) return "the Repair Pool";
  // ShowUnitLocation handles units on the map itself, so this branch serves other callers.
  if (U.OnMap) return HexLocationText(TSmallPoint{static_cast<std::int16_t>(U.Column()),
                                                  static_cast<std::int16_t>(U.Row())});
  return "Production: " + std::string(TurnName(U.ProductionTurn));
}

void TNewOwnerForm::ShowUnitLocation(const TUnit& U) {
  if (U.OnMap) {
    LocationVisible = false;
    LocationText.clear();
    session_.Views().CenterOnHex(U.Column(), U.Row());
    return;
  }
  LocationVisible = true;
  LocationText = U.ViewName() + " is currently in " + UnitLocationText(U) + ".";
}

void TNewOwnerForm::Center(const TUnit& U) {
  if (U.OnMap) {
    MapCenter = TSmallPoint{static_cast<std::int16_t>(U.Column()), static_cast<std::int16_t>(U.Row())};
    return;
  }
  const TGovernedArea* country = U.CountryObject();
  const TMinorCountry* home = country != nullptr ? country->HomeCountry() : nullptr;
  // Without a home country the map stays centred where it was.
  if (home != nullptr) MapCenter = home->Capital();
}

}  // namespace veltrana
