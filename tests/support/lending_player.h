#pragma once
// The player at the lending dialog (game dialog 7) of a computer: whenever
// the dialog shows, the player may make one trade agreement (at most one
// in the game at this computer, when the seed's dice say so: a recipient the
// dialog offers, one to three resources or build points, some of them oil,
// for one turn or until changed) and then presses "OK - Done". Without a
// seed the player only presses "OK - Done". The choices come from the new-
// trade dialog's own offers, never from state set by hand.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include "economy/lending_form.h"
#include "economy/new_trade_form.h"
#include "support/session_fixture.h"

namespace veltrana::testing {

// What the lending player did at one computer.
struct LendingPlay {
  int shown = 0;
  int agreementsMade = 0;
};

inline std::shared_ptr<LendingPlay> PlayLendingDialogs(Computer& c,
                                                      std::optional<std::uint32_t> tradeSeed = std::nullopt) {
  auto play = std::make_shared<LendingPlay>();
  auto dice = std::make_shared<std::mt19937>(tradeSeed.value_or(0));
  const bool mayTrade = tradeSeed.has_value();
  const auto roll = [dice](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, std::max(low, high))(*dice);
  };
  c.shell().dialogFakes[TNewTradeForm::kDialogNumber] = [&c, roll] {
    const std::shared_ptr<TNewTradeForm> form = c.session.view.newTradeForm;
    if (!form) return 0;
    if (form->RecipientList.empty()) {
      form->CancelClick();
      return form->ModResult;
    }
    form->RecipientListClick(roll(0, static_cast<std::int32_t>(form->RecipientList.size()) - 1));
    if (form->ResourcesEnabled && form->MaxResources > 0) {
      form->EResourcesChange(roll(1, std::min(form->MaxResources, 3)));
      form->EMinOilChange(roll(0, form->MaxMinOil));
    } else if (form->BuildPointsEnabled && form->MaxBuildPoints > 0) {
      form->EBuildPointsChange(roll(1, std::min(form->MaxBuildPoints, 3)));
    }
    form->OneTurnClick(roll(0, 1) == 1);
    if (form->OKEnabled) {
      form->OKClick();
    } else {
      form->CancelClick();
    }
    return form->ModResult;
  };
  c.shell().dialogFakes[TLendingForm::kDialogNumber] = [&c, play, roll, mayTrade] {
    const std::shared_ptr<TLendingForm> form = c.session.view.lendingForm;
    if (!form) return 0;
    ++play->shown;
    if (mayTrade && play->agreementsMade == 0 && form->NewVisible && form->NewEnabled && roll(0, 1) == 1) {
      const std::int32_t before = form->TradeCount;
      form->NewButClick();
      if (form->TradeCount > before) ++play->agreementsMade;
    }
    if (!form->Closed()) form->OKButClick();
    return form->ModalResult;
  };
  return play;
}

}  // namespace veltrana::testing
