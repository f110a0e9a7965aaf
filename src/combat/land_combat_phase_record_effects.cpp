// The effects of the land combat resolution's records: the combat chosen
// (318), its type (319), the resolve (320), the conversion (321), the odds
// recorded (323), the winterized leads (325, 326), the HQ support rolls
// (327 to 329), a disorganized attacker (336), a retreat (338) and a side
// done with its losses (339).

#include <string>

#include "game/land_combat.h"
#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "combat/land_combat_result.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_land_combat.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TLandCombatResSubPhase;

// The phase the records belong to, or null (refused) outside it.
TPhaseLandCombatResolution* PhaseOfRecord(Session& session, std::string_view Code) {
  // Each effect except ApplyLCDi calls this first and returns on null, so a record that comes at
  // the wrong time leaves a trace line and changes no game state. The phase object alone is not
  // enough: the game's current phase must be the land combat resolution too.
  TPhaseLandCombatResolution* phase = LandCombatPhase(session);
  if (phase == nullptr || session.Game()->Phase() != TPhase::pLandCombatResolution) {
    session.Trace().Line("[UseGRL]: " + std::string(Code) +
                         " comes outside the land combat resolution; refused");
    return nullptr;
  }
  return phase;
}

// Bounds are checked before GetItem, because the index comes out of a record. With three combats,
// 0 to 2 are accepted, while 3 and -1 are traced and give null.
TLandCombatHex* CombatAt(Session& session, std::int32_t Index, std::string_view Code) {
  TLandCombatHexList* combats = session.landCombats.get();
  if (combats == nullptr || Index < 0 || Index >= combats->Count()) {
    session.Trace().Line("[UseGRL]: " + std::string(Code) + " names no land combat; refused");
    return nullptr;
  }
  return combats->GetItem(Index);
}

}  // namespace

void ApplyLCHx(Session& session, const TRL_LCHx& record) {
  if (PhaseOfRecord(session, "LCHx") == nullptr) return;
  if (CombatAt(session, record.CombatIndex, "LCHx") == nullptr) return;
  // CombatChosen does the real work: it makes this the current combat, clears both sides'
  // losses-done marks and the retreat and advance stacks, then works out the odds. It must
  // therefore come before any step that fills those stacks for this combat.
  CombatChosen(session, record.CombatIndex);
}

void SetIsAssault(Session& session, const TRL_LCAB& record) {
  TPhaseLandCombatResolution* phase = PhaseOfRecord(session, "LCAB");
  if (phase == nullptr) return;
  // The game state is set outside the dialog block, so a computer that has no dialog still holds
  // the chosen type.
  session.Game()->LandCombat.IsAssault = record.Value;
  if (LandCombatDialogModel* dialog = phase->Dialog()) {
    dialog->ChartsEnabled = true;
    dialog->BlitzShown = dialog->AssaultShown = false;
    dialog->CombatType = record.Value ? "Assault" : "Blitzkrieg";
    const std::uint8_t mode = session.GRL().GameMode;
    dialog->Prompt = mode == 4   ? "Waiting for eKROV to roll the dice."
                     : mode == 2 ? "Waiting for Allied team leader's computer to roll the dice."
                                 : "Waiting for program to roll the dice.";
    // Every dialog shows the prompt, but the resolve button appears on the master computer alone.
    dialog->ResolveShown = IsMasterComputer(session);
  }
}

// Nothing is rolled here. The effect plays the sound, takes the button and prompt away, and asks
// for the next sub-phase, where the resolution goes on.
void ResolveLandCombat(Session& session, const TRL_LCRS&) {
  TPhaseLandCombatResolution* phase = PhaseOfRecord(session, "LCRS");
  if (phase == nullptr) return;
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  if (session.view.options.BattleSoundsOn) {
    bool partisan = false;
    bool armor = false;
    for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
      const TUnitType t = combat->CombatHexUnits.GetItem(i)->UnitType();
      partisan = partisan || t == TUnitType::utPartisan;
      armor = armor || t == TUnitType::utArmor;
    }
    std::int32_t defenders = 0;
    if (session.unitStacks && session.unitStacks->UnitStackTable) {
      const TUnitStack& stack =
          *session.unitStacks->UnitStackTable->GetItem(combat->Hex.x, combat->Hex.y);
      for (std::int32_t i = 0; i < stack.Count(); ++i) {
        const TUnit* U = stack.GetItem(i);
        // Armor in the defended hex counts whichever side it belongs to, whereas partisans are
        // looked for among the attackers only.
        armor = armor || U->UnitType() == TUnitType::utArmor;
        // This relies on the order of TUnitType: types declared before utSupply count as
        // defenders, so moving an enumerator changes the count.
        if (U->Side() == session.Game()->FNonPhasingSide && U->UnitType() < TUnitType::utSupply) {
          ++defenders;
        }
      }
    }
    // The first match wins, so a partisan attack with armor present still gets the partisan sound.
    // Without either, three attackers against one defender give RifleFire, and two against two
    // give MachineGuns. If there is no stack table, defenders stays 0 and the choice falls to
    // RifleFire.
    const char* sound = partisan                                              ? "PartisanAttack"
                        : armor                                               ? "TankMainGunFiring"
                        : combat->CombatHexUnits.Count() < 2 || defenders < 2 ? "RifleFire"
                                                                              : "MachineGuns";
    session.Views().PlaySoundEffect(sound, false);
  }
  if (LandCombatDialogModel* dialog = phase->Dialog()) {
    dialog->ResolveShown = false;
    dialog->Prompt.clear();
  }
  MasterSetsLCRSubPhase(session, LCRspLandCombatResolution);
}

void SetConvertedToRetreat(Session& session, const TRL_LCCo& record) {
  TPhaseLandCombatResolution* phase = PhaseOfRecord(session, "LCCo");
  if (phase == nullptr || CurrLandCombat(session) == nullptr) return;
  TKROVGame& game = *session.Game();
  if (LandCombatDialogModel* dialog = phase->Dialog()) dialog->ConvertShown = false;
  game.LandCombat.ConvertedToRetreat = record.Value;
  if (record.Value) {
    // An accepted conversion overwrites the retreat result on every computer, but only the master
    // transmits the changed result. This path returns without setting a sub-phase; a declined
    // conversion leaves the result as it was and goes straight to the losses.
    game.CombatResult.LRetreat = TLandCombatRetreat::lcrRetreat;
    if (IsMasterComputer(session)) TransmitLCSR(session, game.CombatResult);
    return;
  }
  MasterSetsLCRSubPhase(session, LCRspAssignLosses);
}

void ApplyLCDO(Session& session, const TRL_LCDO& record) {
  TPhaseLandCombatResolution* phase = PhaseOfRecord(session, "LCDO");
  if (phase == nullptr || CombatAt(session, record.CombatIndex, "LCDO") == nullptr) return;
  TKROVGame& game = *session.Game();
  game.CurrCombatID = record.CombatIndex;
  game.LandCombat.AutomaticVictory = false;
  // The sub-phase is read before it is changed, since it decides the next one. The same record
  // thus serves three steps: from the selection it leads to the defender's snow units, from there
  // to the attacker's, and from there, or from any other sub-phase, to the choice of combat type.
  const TLandCombatResSubPhase sub = phase->SubPhase();
  MasterSetsLCRSubPhase(session, sub == LCRspLandCombatSelection ? LCRspDefSnowUnits
                                 : sub == LCRspDefSnowUnits      ? LCRspAttSnowUnits
                                                                 : LCRspChooseCombatType);
}

void ApplyLCSA(Session& session, const TRL_LCSA&) {
  if (PhaseOfRecord(session, "LCSA") == nullptr) return;
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  // The record's content is not used: the mark goes to the current combat, so an earlier record
  // must have set CurrCombatID. The mark is set before the odds are worked out again so that they
  // can take it into account.
  combat->ASnowUnits = true;
  CalculateCurrentOdds(session);
}

void ApplyLCSD(Session& session, const TRL_LCSD&) {
  if (PhaseOfRecord(session, "LCSD") == nullptr) return;
  TLandCombatHex* combat = CurrLandCombat(session);
  if (combat == nullptr) return;
  combat->DSnowUnits = true;
  CalculateCurrentOdds(session);
}

void SetHQSupportA(Session& session, const TRL_LCHA& record) {
  if (PhaseOfRecord(session, "LCHA") == nullptr) return;
  TLandCombatHex* combat = CombatAt(session, record.CombatIndex, "LCHA");
  if (combat == nullptr) return;
  // The roll's combat becomes the current one, whatever was current before; SetHQSupportDone ends
  // this.
  session.Game()->CurrCombatID = record.CombatIndex;
  // A supporting HQ stays attached to the combat and is flagged as disrupted. Otherwise the
  // pointer is cleared, so the combat goes on without an attacking HQ; the unit itself is not
  // touched here.
  if (record.Supported) {
    combat->HQADisrupted = true;
  } else {
    combat->HQA = nullptr;
  }
}

void SetHQSupportD(Session& session, const TRL_LCHD& record) {
  if (PhaseOfRecord(session, "LCHD") == nullptr) return;
  TLandCombatHex* combat = CombatAt(session, record.CombatIndex, "LCHD");
  if (combat == nullptr) return;
  session.Game()->CurrCombatID = record.CombatIndex;
  // This mirrors SetHQSupportA for the defender, with its own flag and pointer, so the two rolls
  // do not disturb each other.
  if (record.Supported) {
    combat->HQDDisrupted = true;
  } else {
    combat->HQD = nullptr;
  }
}

void SetHQSupportDone(Session& session, const TRL_HQDo&) {
  if (PhaseOfRecord(session, "HQDo") == nullptr) return;
  // The support rolls left CurrCombatID on the last combat they named. -1 is no valid index, so no
  // combat counts as current until a later record names one.
  session.Game()->CurrCombatID = -1;
  MasterSetsLCRSubPhase(session, LCRspLandCombatSelection);
}

void ApplyLCDi(Session& session, const TRL_LCDi& record) {
  // The effect needs only the unit, not the current combat; a number that yields no unit ends it
  // without change.
  TUnit* unit = RecordedUnit(session, record.UNum, "LCDi");
  if (unit == nullptr) return;
  unit->ChangeDisOrgStatus(true, true);
}

void ApplyLCRe(Session& session, const TRL_LCRe& record) {
  TPhaseLandCombatResolution* phase = PhaseOfRecord(session, "LCRe");
  if (phase == nullptr) return;
  TUnit* unit = RecordedUnit(session, record.UNum, "LCRe");
  if (unit == nullptr) return;
  TUnitStacks& stacks = UnitStacks(session);
  const TSmallPoint to{static_cast<std::int16_t>(record.NewLoc.Column),
                       static_cast<std::int16_t>(record.NewLoc.Row)};
  // Only a unit still waiting in the retreat stack may move. As the unit is deleted from that
  // stack below, a second record for the same retreat is refused.
  if (!stacks.RetreatStack.UnitInStack(unit) ||
      record.NewLoc.UnitPlace != TUnitPlacement::upOnMap || !TMap::LegalHex(to.x, to.y)) {
    session.Trace().Line("[UseGRL]: LCRe names no retreating unit or hex; refused");
    return;
  }
  // The old hex must be read before the move, or the message would name the new hex as both start
  // and end.
  const TSmallPoint from{static_cast<std::int16_t>(unit->Column()),
                         static_cast<std::int16_t>(unit->Row())};
  unit->MoveAUnitTo(MapLocationFullForSide(unit->Side(), to));
  // TakeOverRetreatHex stands last because it has effects: it can change the hex's control and
  // start an overrun. It runs only for a unit that can control a hex, and only on land, and
  // returns true only when an overrun was started.
  const bool overrunning = unit->CanControlHex() && !session.map->SeaHex(to.x, to.y) &&
                           TakeOverRetreatHex(session, *unit, to);
  session.Views().CenterOnHex(to.x, to.y);
  ShowInformativeMessage(session, "landcombat.retreated",
                         unit->ViewName() + " retreated from " + HexLocationText(from) + " to " +
                             HexLocationText(to) + ".");
  // TakeUpRetreatingUnit always takes the stack's first unit and moves on to the advance once the
  // stack is empty. A unit left in here would be taken up again.
  stacks.RetreatStack.DeleteUnit(unit);
  // The next retreat waits for the overrun digression's return; the control
  // step is woken either way (the record comes from a drop on the map or a
  // step that has already run, and no one else would wake it).
  phase->MayProcess = !overrunning;
  SetIdleCheckOn(session);
}

void ApplyLCDn(Session& session, const TRL_LCDn& record) {
  if (PhaseOfRecord(session, "LCDn") == nullptr) return;
  // Losses are finished side by side, so the record's side is handed on instead of the whole
  // combat being closed here.
  LandCombatDone(session, record.Side);
}

void AttachRecordEffects_land_combat_phase(TGRLKindTable& table) {
  // Attach is given nothing but the function, so the record type in the handler's signature is the
  // only tie shown here between a record and its effect. A new effect needs its own line in this
  // list.
  table.Attach<&ApplyLCHx>();
  table.Attach<&SetIsAssault>();
  table.Attach<&ResolveLandCombat>();
  table.Attach<&SetConvertedToRetreat>();
  table.Attach<&ApplyLCDO>();
  table.Attach<&ApplyLCSA>();
  table.Attach<&ApplyLCSD>();
  table.Attach<&SetHQSupportA>();
  table.Attach<&SetHQSupportD>();
  table.Attach<&SetHQSupportDone>();
  table.Attach<&ApplyLCDi>();
  table.Attach<&ApplyLCRe>();
  table.Attach<&ApplyLCDn>();
}

}  // namespace veltrana
