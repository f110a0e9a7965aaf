/*
 * Carries the choice of United States units for a naval combat from the question to its recorded
 * answer. AskUSNavalCombatUnits makes the United States the decider and, on the computer where
 * they are local, fills the form from the current combat's stack and opens the dialog. Clicks
 * change only the form's own selection, so nothing reaches the game until the dialog closes.
 * USNavalCombatClosed then turns the selection into records, whose effects mark the units and let
 * the master computer move the combat on to its surprise subphase.
 */
#include "combat/us_naval_combat_form.h"

#include <algorithm>
#include <memory>

#include "game/naval_combat_hex.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_naval_combat.h"
#include "game/dialog_manager.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_naval.h"
#include "units/unit_stack.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

TMajorCountry* UnitedStates(const Session& session) {
  return session.countries ? session.countries->Major(TMajorCountries::mcUnitedStates) : nullptr;
}

// Reads session.countries untested, because the caller's US pointer was itself obtained from
// there. A missing enemy counts as no war.
bool AtWarWith(const TMajorCountry& US, const Session& session, TMajorCountries Enemy) {
  const TMajorCountry* enemy = session.countries->Major(Enemy);
  return enemy != nullptr && US.GetRelations(enemy->ID) == TRelations::crWar;
}

}  // namespace

TUSNavalCombatForm::TUSNavalCombatForm(Session& session) : session_(session) {
  if (const TMajorCountry* us = UnitedStates(session_)) {
    if (!AtWarWith(*us, session_, TMajorCountries::mcGermany) &&
        !AtWarWith(*us, session_, TMajorCountries::mcItaly)) {
      MaxSelectable = 5;
    }
  }
}

void TUSNavalCombatForm::FillFromCombat() {
  Units.clear();
  const TNavalCombatHex* combat = CurrNavalCombat(session_);
  const TUnitStack* stack = combat != nullptr ? combat->NCHStack() : nullptr;
  // The escort test reads the Allied sections of the combat.
  if (combat != nullptr) {
    UnitFilterInputs(session_).FilterCombatSections =
        combat->IncludedSections[SideIndex(TSides::sdAllied)];
  }
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    TUnit* u = stack->GetItem(i);
    if (u == nullptr) continue;
    // Cargo gets a row when its transport passes the escort test, even if the cargo itself would
    // not, so Included can later record the two together.
    const TUnit* carrier = u->AboardTransport() ? u->TransportedByWhom() : nullptr;
    if (ufilter::IsPermittedUSEscort(*u) ||
        (carrier != nullptr && ufilter::IsPermittedUSEscort(*carrier))) {
      Units.push_back(u);
    }
  }
  // Sel runs parallel to Units: the other methods use one index for both, so the two must keep the
  // same length.
  Sel.assign(Units.size(), false);
}

std::int32_t TUSNavalCombatForm::CountSelectedNavalUnits() const {
  std::int32_t n = 0;
  for (std::size_t i = 0; i < Units.size(); ++i) {
    if (Sel[i] && Units[i]->IsNavalUnit()) ++n;
  }
  return n;
}

void TUSNavalCombatForm::StackViewerUSNCClick(std::int32_t Row) {
  if (Closed() || Row < 0 || Row >= static_cast<std::int32_t>(Units.size())) return;
  const auto r = static_cast<std::size_t>(Row);
  Sel[r] = !Sel[r];
  // The row is switched first and tested afterwards, so the count includes the new choice. With a
  // limit of 5 and five naval units chosen, a sixth gives 6 > 5 and is cleared again. An air unit
  // leaves the count as it was, and switching a row off can only lower it.
  if (CountSelectedNavalUnits() > MaxSelectable || Units[r]->AboardTransport()) Sel[r] = false;
  Notify();
}

std::vector<TUnit*> TUSNavalCombatForm::Included() const {
  std::vector<TUnit*> chosen;
  for (std::size_t i = 0; i < Units.size(); ++i) {
    const TUnit* carrier = Units[i]->AboardTransport() ? Units[i]->TransportedByWhom() : nullptr;
    bool take = Sel[i];
    if (!take && carrier != nullptr) {
      // Clicks never leave a cargo row chosen, so cargo follows its transport's row. Cargo whose
      // transport has no row here is left out.
      const auto at = std::find(Units.begin(), Units.end(), carrier);
      take = at != Units.end() && Sel[static_cast<std::size_t>(at - Units.begin())];
    }
    if (take) chosen.push_back(Units[i]);
  }
  return chosen;
}

void AskUSNavalCombatUnits(Session& session) {
  TKROVGame& game = *session.Game();
  TMajorCountry* us = UnitedStates(session);
  game.ForceDeciderMP = true;
  SetDeciderMajorPower(session, us);
  // The decider is set before this test, so it is also set where no dialog opens.
  if (us == nullptr || !us->Local()) {
    if (InternetPlay(session)) ResumeGameControl(session, false);
    return;
  }
  if (session.GRL().GameMode == 1) ChangeLocalMajorPower(session, us);
  auto form = std::make_shared<TUSNavalCombatForm>(session);
  form->FillFromCombat();
  session.view.usNavalCombatForm = form;
  OpenGameDialog(session, TUSNavalCombatForm::kDialogNumber);
}

void USNavalCombatClosed(Session& session) {
  // The form is taken out of the view before anything is recorded, so a second call finds none and
  // makes no records.
  std::shared_ptr<TUSNavalCombatForm> form = std::move(session.view.usNavalCombatForm);
  session.view.usNavalCombatForm.reset();
  if (form == nullptr || session.Game() == nullptr || session.control.ClosingGame) return;
  TGRLTransaction transaction = TGRLTransaction::New;
  for (const TUnit* u : form->Included()) {
    TRL_NCUY record;
    record.UNum = static_cast<std::uint16_t>(u->ID);
    MakeGRLRecord(session, record, transaction, true);
    // The first record opens the transaction and later ones join it. Two units give New, Same and
    // Same for the closing NCUD; with no unit chosen the NCUD itself opens the transaction.
    transaction = TGRLTransaction::Same;
  }
  MakeGRLRecord(session, TRL_NCUD{}, transaction, true);
}

void ApplyUSNavalCombatUnit(Session& session, const TRL_NCUY& record) {
  TUnitTable* units = session.gameUnits.get();
  TUnit* u = units != nullptr ? units->GetItem(record.UNum) : nullptr;
  if (u == nullptr || CurrNavalCombat(session) == nullptr) {
    session.Trace().Line("[UseGRL]: refused NCUY: no such unit or no current naval combat");
    return;
  }
  u->SetUSNavalCombat(true);
}

void ApplyUSNavalCombatDone(Session& session, const TRL_NCUD&) {
  TKROVGame* game = session.Game();
  // Requiring the including subphase refuses an NCUD that arrives after the combat has moved on.
  if (game == nullptr || CurrNavalCombat(session) == nullptr ||
      game->FNCSubPhase != static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspIncludeUSUnits)) {
    session.Trace().Line("[UseGRL]: refused NCUD: no US units are being included");
    return;
  }
  if (IsMasterComputer(session)) {
    game->SetPendingNCSubPhase(static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspSurprise));
  }
}

}  // namespace veltrana
