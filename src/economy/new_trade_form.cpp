/*
 * Holds the state and rules behind the dialog for making or changing a trade agreement. FormShow
 * loads the recipients and starting values and selects the first recipient, which sets the maxima
 * and the enabled fields. The edit handlers clamp input against those maxima and finish in
 * UpdateOK, which decides OKEnabled and notifies. The outcome is left in ModResult and the value
 * fields; the agreement itself is not altered here.
 */
#include "economy/new_trade_form.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_economy.h"
#include "economy/lending_form.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "standins/help.h"

namespace veltrana {

namespace {

// A record carries a byte: no limit means the most a byte holds.
std::int32_t LendingByteLimit(std::int32_t Limit) { return std::clamp<std::int32_t>(Limit, 0, 255); }

bool TradeSetHas(TMajorCountrySet Set, TMajorCountries MC) { return InMajorSet(Set, MC); }

}  // namespace

TNewTradeForm::TNewTradeForm(Session& session, const TLendingForm& Lending,
                             TTradeAgreement* Modified)
    : session_(session), lending_(Lending), FModified(Modified) {}

// Null also covers a session without countries and an index outside the list, such as the starting
// value -1.
TMajorCountry* TNewTradeForm::Recipient() const {
  if (RecipientIndex < 0 || RecipientIndex >= static_cast<std::int32_t>(RecipientList.size()) ||
      !session_.countries) {
    return nullptr;
  }
  return session_.countries->Major(RecipientList[static_cast<std::size_t>(RecipientIndex)].Power);
}

void TNewTradeForm::FormShow() {
  RecipientList.clear();
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  // For a change the receiver is fixed, so the list holds just that power. The old values are kept
  // apart from the edited ones so that UpdateOK can tell whether anything differs.
  if (FModified != nullptr) {
    Caption = new_trade_texts::kModifyCaption;
    if (FModified->CountryDest != nullptr) {
      RecipientList.push_back({FModified->CountryDest->Name(), FModified->CountryDest->Value});
    }
    OldResources = FModified->TradeResources();
    OldMinOilResources = FModified->MinOilResources();
    OldBuildPoints = FModified->TradeBuildPoints();
    OldOneTurn = FModified->TradeLength == TTradeLength::tlOneTurn;
    EResources = OldResources;
    EMinOil = OldMinOilResources;
    EBuildPoints = OldBuildPoints;
    OneTurn = OldOneTurn;
  } else if (session_.countries && local != nullptr) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const auto power = static_cast<TMajorCountries>(mc);
      if (!TradeSetHas(lending_.LegalPartners, power)) continue;
      const TMajorCountry* other = session_.countries->Major(power);
      if (other == nullptr) continue;
      // A partner on the local power's own side is listed whatever the relations; one on another
      // side is left out only while the two are at war.
      if (other->Side() != local->Side() && local->GetRelations(other->ID) == TRelations::crWar) {
        continue;
      }
      RecipientList.push_back({other->Name(), power});
    }
  }
  if (RecipientList.empty()) {
    CancelClick();
    return;
  }
  RecipientListClick(0);
}

// The steps build on each other: limits first, then which fields are enabled, then the values
// clamped to both. Values survive a change of recipient as far as the new maxima allow.
void TNewTradeForm::RecipientListClick(std::int32_t Index) {
  if (Index < 0 || Index >= static_cast<std::int32_t>(RecipientList.size())) return;
  RecipientIndex = Index;
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  const TMajorCountry* recipient = Recipient();
  if (local != nullptr && recipient != nullptr) {
    MaxResources = LendingByteLimit(ResourceLendingLimit(*local, *recipient));
    MaxBuildPoints = LendingByteLimit(BuildPointLendingLimit(*local, *recipient));
  } else {
    MaxResources = 0;
    MaxBuildPoints = 0;
  }
  const TMajorCountries power = RecipientList[static_cast<std::size_t>(Index)].Power;
  ResourcesEnabled = TradeSetHas(lending_.LegalResources, power) ||
                     (FModified != nullptr && FModified->TradeResources() > 0);
  BuildPointsEnabled = TradeSetHas(lending_.LegalBuildPoints, power) ||
                       (FModified != nullptr && FModified->TradeBuildPoints() > 0);
  // An agreement being changed keeps what it has even above today's limit.
  if (FModified != nullptr) {
    // With a limit of 3 today and an agreement of 5 resources the maximum becomes 5, so the clamp
    // below does not cut the agreement down.
    MaxResources = std::max<std::int32_t>(MaxResources, FModified->TradeResources());
    MaxBuildPoints = std::max<std::int32_t>(MaxBuildPoints, FModified->TradeBuildPoints());
  }
  if (!ResourcesEnabled) {
    EResources = 0;
    EMinOil = 0;
  }
  if (!BuildPointsEnabled) EBuildPoints = 0;
  EResources = std::clamp(EResources, 0, MaxResources);
  // The resources must be clamped before they serve as the ceiling for minimum oil: if they drop
  // from 6 to 4, a minimum of 5 follows down to 4.
  MaxMinOil = EResources;
  EMinOil = std::clamp(EMinOil, 0, MaxMinOil);
  EBuildPoints = std::clamp(EBuildPoints, 0, MaxBuildPoints);
  UpdateOK();
}

void TNewTradeForm::EResourcesChange(std::int32_t Value) {
  EResources = ResourcesEnabled ? std::clamp(Value, 0, MaxResources) : 0;
  MaxMinOil = EResources;
  // Lowering the resources pulls the minimum oil down with them; raising them again does not
  // restore it.
  EMinOil = std::min(EMinOil, MaxMinOil);
  UpdateOK();
}

void TNewTradeForm::EMinOilChange(std::int32_t Value) {
  EMinOil = ResourcesEnabled ? std::clamp(Value, 0, MaxMinOil) : 0;
  UpdateOK();
}

void TNewTradeForm::EBuildPointsChange(std::int32_t Value) {
  EBuildPoints = BuildPointsEnabled ? std::clamp(Value, 0, MaxBuildPoints) : 0;
  UpdateOK();
}

void TNewTradeForm::OneTurnClick(bool Checked) {
  OneTurn = Checked;
  UpdateOK();
}

void TNewTradeForm::UpdateOK() {
  // OK needs something to lend and, for a change, at least one difference from the old values. An
  // existing agreement therefore cannot be set to zero through OK.
  OKEnabled = EResources > 0 || EBuildPoints > 0;
  if (OKEnabled && FModified != nullptr) {
    OKEnabled = EResources != OldResources || EMinOil != OldMinOilResources ||
                EBuildPoints != OldBuildPoints || OneTurn != OldOneTurn;
  }
  Notify();
}

void TNewTradeForm::OKClick() {
  if (!OKEnabled) return;
  ModResult = kOK;
  Close();
}

void TNewTradeForm::CancelClick() {
  ModResult = kCancel;
  Close();
}

void TNewTradeForm::NewTradeHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kHelpEntry);
}

}  // namespace veltrana
