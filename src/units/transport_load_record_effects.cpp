// The effect of record 279: an air or naval transport takes a unit aboard,
// on every computer alike.

#include "game/game_control.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "game/supply_recompute.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_air_missions.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using enum TTransType;

// Keeps a repeated record from loading the same unit twice. With one passenger only link 1 counts;
// with two, either link may name the unit.
bool AlreadyCarries(const TUnit& T, const TUnit& P) {
  const TTransType t = T.TransType();
  if ((t == trtyIng1 || t == trtyIng1U) && T.GetTransLinkID(1) == P.ID) return true;
  return t == trtyIng2 && (T.GetTransLinkID(1) == P.ID || T.GetTransLinkID(2) == P.ID);
}

bool IsNavalCombatPhase(TPhase p) {
  return p == TPhase::pNavalCombatA || p == TPhase::pNavalCombatD;
}

void RedrawStack(Session& session, const TUnit& U) {
  // Uses the unit's present hex, so a move needs one call before it and one after to refresh both
  // hexes.
  if (!U.OnMap) return;
  if (TUnitStacks& stacks = UnitStacks(session); stacks.UnitStackTable) {
    stacks.UnitStackTable->GetItem(U.Column(), U.Row())->Changed();
  }
  session.Views().RedrawHex(U.Column(), U.Row());
}

}  // namespace

void ApplyTransportLoad(Session& session, const TRL_AEmb& record) {
  TUnit* P = RecordedUnit(session, record.UNum, "AEmb");
  TUnit* T = RecordedUnit(session, record.Transport, "AEmb");
  if (P == nullptr || T == nullptr || AlreadyCarries(*T, *P)) return;
  // What the load moves, every computer moves alike: kept here, never sent.
  TSendGRLScope quiet(session, false);
  const TKROVGame* game = session.Game();
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pNone;
  const bool settingUp = InSettingUpPhaseNow(session);
  const TMovingStack* moving = UnitStacks(session).CurrentMovingStack();
  // Saved before anything below changes the unit, so that undo returns it to its state before
  // loading. No save is made while an undo runs, during setup, in naval combat or when the moving
  // stack can no longer cancel.
  if (!session.control.UndoInProgress && !settingUp && !IsNavalCombatPhase(phase) &&
      (moving == nullptr || moving->CanCancelMove())) {
    P->UndoSave(-1, 0, 0, false);
  }
  // Without the option the plane is not loaded: the transport's state goes to none and the plane
  // stays where it is.
  if (P->IsCarrierPlane() && !OptionOn(session, TOptionalRule::CarrierPlanes)) {
    T->SetTransType(trtyNone);
    return;
  }
  RedrawStack(session, *P);
  // The first passenger takes link 1; a second one moves the transport to trtyIng2 and takes link
  // 2, leaving the first link alone.
  if (T->TransType() == trtyIng1) {
    T->SetTransType(trtyIng2);
    T->SetTransLinkID(2, static_cast<std::uint16_t>(P->ID));
  } else {
    T->SetTransType(trtyIng1);
    T->SetTransLinkID(1, static_cast<std::uint16_t>(P->ID));
  }
  const auto* plane = dynamic_cast<const TAirUnit*>(T);
  // An armoured paratroop or supply unit already carried by one transport takes this plane as its
  // second, in link 2. Otherwise link 1 is written.
  const bool secondCarrier = plane != nullptr && plane->AirTransport() == TAirTransport::atrNormal &&
                             (P->UnitType() == TUnitType::utArmoredParatroop ||
                              P->UnitType() == TUnitType::utSupply) &&
                             P->TransType() == trtyBy1;
  if (secondCarrier) {
    P->SetTransType(trtyBy2);
    P->SetTransLinkID(2, static_cast<std::uint16_t>(T->ID));
  } else {
    P->SetTransType(trtyBy1);
    P->SetTransLinkID(1, static_cast<std::uint16_t>(T->ID));
  }
  P->SetSentry(T->Sentry());
  // Read before the move and DetermineSupply, which can change the answer.
  const bool wasOutOfSupply = P->OutOfSupply();
  P->MoveToLocation(T->GetUnitLocation());
  DetermineSupply(session);
  // Outside setup the unit is disrupted only if it was out of supply before loading and the record
  // does not mark it as in supply.
  if (settingUp) {
    P->CheckSelectable();
  } else if (wasOutOfSupply && !record.InSupply) {
    P->SetDisrupted(true);
  }
  RedrawStack(session, *T);
}

void AttachRecordEffects_transport_load(TGRLKindTable& table) {
  table.Attach<&ApplyTransportLoad>();
}

}  // namespace veltrana
