/*
 * Runs one break-down from the command to its settlement. ABreakDownExecute builds the form, shows
 * it only if the constructor found a valid pair, then reads the two divisions and ModResult back
 * from it. The clicks change just the chosen pair; game records are written after the dialog has
 * gone, first the break-down itself and then, through Finish, what becomes of the divisions on
 * offer. Finish must therefore come last, and it is reached after a cancel too.
 */
#include "economy/break_down_form.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_factory_supply.h"
#include "game/dialog_manager.h"
#include "units/broken_down_units.h"
#include "units/land_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_game_moment.h"

namespace veltrana {

TBreakDownForm::TBreakDownForm(Session& session, TLandUnit& BrokenDownU)
    : FSession(session),
      FCorps(BrokenDownU),
      FUnlimited(OptionOn(session, TOptionalRule::UnlimitedBreakdown)) {
  if (!FCorps.DivisionsAvailable(FSameTypeD, FInfMotD)) {
    Close();
    return;
  }
  // The same division can stand in both lists, so First is never accepted as its own partner.
  const auto partnerOf = [this](const TLandUnit* First) -> TLandUnit* {
    if (FUnlimited) return FInfMotD.empty() ? nullptr : FInfMotD.front();
    for (TLandUnit* other : FInfMotD) {
      if (other != First && IsPair(*First, *other)) return other;
    }
    return nullptr;
  };
  // Drops first choices that have no partner. Running from the back keeps the indexes still to be
  // visited valid after an erase.
  for (std::size_t i = FSameTypeD.size(); i-- > 0;) {
    if (partnerOf(FSameTypeD[i]) == nullptr) FSameTypeD.erase(FSameTypeD.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (FSameTypeD.empty()) {
    Close();
    return;
  }
  FFirst = FSameTypeD.front();
  FSecond = partnerOf(FFirst);
}

bool TBreakDownForm::IsPair(const TLandUnit& A, const TLandUnit& B) const {
  if (FUnlimited) return true;
  // Adding 1 before the integer division rounds the half up: a corps of 7 allows 4, so 3 + 1 fits
  // and 3 + 2 does not; a corps of 6 allows 3.
  return A.Combat() + B.Combat() <= (FCorps.Combat() + 1) / 2;
}

void TBreakDownForm::FirstDivChoicesClick(TLandUnit& U) {
  // The second division stays if it fits the new first one. Otherwise the loop below looks for
  // another partner, the last fitting one in the list winning; if none fits, the old pair stands.
  if (FUnlimited || (&U != FSecond && FSecond != nullptr && IsPair(U, *FSecond))) {
    FFirst = &U;
  } else if (FSameTypeD.size() >= 2 && FInfMotD.size() >= 2) {
    for (TLandUnit* v : FInfMotD) {
      if (v != &U && IsPair(U, *v)) {
        FFirst = &U;
        FSecond = v;
      }
    }
  }
  Notify();
}

void TBreakDownForm::SecondDivChoicesClick(TLandUnit& V) {
  // Unlike a click on the first list, this never changes the other division: a choice that does
  // not fit FFirst is ignored.
  if (FUnlimited || (&V != FFirst && FFirst != nullptr && IsPair(*FFirst, V))) FSecond = &V;
  Notify();
}

void TBreakDownForm::OKClick() {
  ModResult = 1;
  Close();
}

void TBreakDownForm::CancelClick() {
  ModResult = 2;
  Close();
}

void TBreakDownForm::Finish() {
  if (FFinished) return;
  FFinished = true;
  // Force pool divisions were not made for the dialog, so there is nothing to settle.
  if (!FUnlimited) return;
  if (ModResult == 2) {
    // Nothing of the choice stays behind.
    std::vector<TLandUnit*> made = FSameTypeD;
    made.insert(made.end(), FInfMotD.begin(), FInfMotD.end());
    for (TLandUnit* division : made) {
      RecordUnitDeleted(FSession, *division);
      PlaceUnitRemoved(FSession, *division);
    }
    return;
  }
  // The corps remembers which infantry or motorized division it broke into.
  for (std::size_t i = FInfMotD.size(); i-- > 0;) {
    if (FInfMotD[i] == FSecond) {
      // The tag is the place in FInfMotD counted from 1: the division at index 1 gives tag 2.
      RecordUnitTag(FSession, FCorps, static_cast<std::uint16_t>(i + 1), true);
    }
  }
  for (std::size_t i = FInfMotD.size(); i-- > 0;) {
    if (FInfMotD[i] != FSecond) RecordUnitDeleted(FSession, *FInfMotD[i]);
  }
}

void ABreakDownExecute(Session& session, TUnit& U) {
  auto* corps = dynamic_cast<TLandUnit*>(&U);
  if (corps == nullptr || !corps->CanBreakDown()) return;
  auto form = std::make_shared<TBreakDownForm>(session, *corps);
  session.view.breakDownForm = form;
  if (!form->Closed()) OpenGameDialog(session, TBreakDownForm::kDialogNumber);
  // The local pointer keeps the form alive for the reads below and for Finish.
  session.view.breakDownForm.reset();
  TLandUnit* first = form->FirstDivision();
  TLandUnit* second = form->SecondDivision();
  // ModResult starts at 2, so a form that closed in its constructor writes no record either.
  if (form->ModResult != 2 && first != nullptr && second != nullptr) {
    const bool unlimited = OptionOn(session, TOptionalRule::UnlimitedBreakdown);
    TRL_BrkC record;
    record.CNum = corps->Country();
    record.UNum = static_cast<std::uint16_t>(corps->ID);
    record.UNum2 = static_cast<std::uint16_t>(first->ID);
    record.UNum3 = static_cast<std::uint16_t>(second->ID);
    record.OldLoc = corps->GetUnitLocation();
    record.NewLoc = TUnitLocation{unlimited ? TUnitPlacement::upBrokenDown : TUnitPlacement::upForcePool,
                                  0, 0, TTurn::tJanFeb};
    // These values are taken before the record is made, so the set-up note describes the units as
    // they were chosen.
    const TUnitType corpsType = corps->UnitType();
    const TCountryID country = corps->Country();
    const bool secondMotorized = second->UnitType() == TUnitType::utMotorized;
    MakeGRLRecord(session, record, TGRLTransaction::New, false);
    if (PhaseNow(session) == TPhase::pSetup) {
      const CountryState* cs = session.countries.get();
      const TGovernedArea* area = corps->CountryObject();
      const bool german = cs != nullptr && (cs->Is(area, TMajorCountries::mcGermany) ||
                                            cs->Is(area, TNamedCountry::ncGermanSS));
      if (!session.brokenDownUnits) session.brokenDownUnits = std::make_unique<TBrokenDownUnits>();
      session.brokenDownUnits->Add(country, corpsType, german, secondMotorized);
    }
  }
  form->Finish();
}

}  // namespace veltrana
