// The effects of the try records of a land attack (576), a land move (577)
// and a rail move (579): every computer checks the move again against the
// activity limits and the hexes that cooperating players may have used
// meanwhile, answers in TryMoveSucceeded, and when the move stands builds
// the record that carries it out. In Internet and e-mail play the records
// built on the way are logged but not sent: every computer builds them.

#include <memory>
#include <vector>

#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/land_move_overruns.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "game/digressions.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_toggles.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_unit_move.h"
#include "recordlog/records_units.h"
#include "tables/undo_data.h"
#include "standins/phases.h"
#include "units/map_stack.h"
#include "units/overrun_rolls.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/rail_hex_table.h"

namespace veltrana {

namespace {

using enum TPhase;

bool SendingOffWhileApplied(const Session& session) {
  return OnlinePlay(session.GRL());
}

// The record's units as a stack for the checks; false (and the stack as far
// as it got) when a unit is not in the table, which every computer refuses
// alike.
bool StackOfUnits(Session& session, const std::vector<TGRLUnitItem>& Units, TMovingStack& S) {
  if (!session.gameUnits) return false;
  for (const TGRLUnitItem& item : Units) {
    TUnit* U = session.gameUnits->GetItem(item.UNum);
    if (U == nullptr) {
      session.Trace().Line("[TryMove]: no unit " + std::to_string(item.UNum) +
                           "; the move is refused");
      return false;
    }
    S.Add(U);
  }
  S.SetStackValues(false, false);
  return true;
}

// The unit's major power has none of the activity left: Communist China
// counts its own.
bool PowerOutOfActivity(const Session& session, const TUnit& U, std::uint8_t TLimits::*Activity) {
  const TKROVGame* game = session.Game();
  if (session.countries && game != nullptr &&
      session.countries->Is(U.CountryObject(), TNamedCountry::ncCommunistChina)) {
    return game->CommunistChinaCurrLimits.*Activity == 0;
  }
  const TMajorCountry* major = UnitMajorCountry(U);
  return major != nullptr && major->CurrLimits().*Activity == 0;
}

// The stack used in a phase that counts activities is out of them: a unit
// that has not moved yet and does not move for free, whose major power has
// none left of the kind.
bool UnitOutOfActivities(const Session& session, const TUnit& U,
                         std::uint8_t TLimits::*Activity) {
  if (U.MPUsed() != 0 || U.LandMovesForFree()) return false;
  return PowerOutOfActivity(session, U, Activity);
}

TMapStack* MapStackAt(Session& session, std::int32_t Column, std::int32_t Row) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  if (!TMap::LegalHex(Column, Row)) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(Column, Row);
}

// --- 577: the stack check ------------------------------------------------------------

bool LandMoveStands(Session& session, const TRL_TLM& record, const TMovingStack& S) {
  if (InSettingUpPhaseNow(session)) return true;
  const TPhase phase = PhaseNow(session);
  if (phase == pLandMovement) {
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      const TUnit* U = S.GetItem(i);
      if (U != nullptr && UnitOutOfActivities(session, *U, &TLimits::LandMoves)) return false;
    }
  }
  TMapStack* dest = MapStackAt(session, record.ToColumn, record.ToRow);
  if (dest == nullptr) return false;
  const bool enemy = (dest->Count() > 0 && S.EnemyHex(record.ToColumn, record.ToRow)) ||
                     dest->EnemyStack(S);
  if (record.Overran && !enemy) return false;
  const TUnit* first = S.GetItem(0);
  if (first == nullptr) return false;
  if (RetreatSubphase(session) && first->IsLandUnit()) return true;
  return S.CanStack(*dest, phase == pInvasion, nullptr, false, false, first->Side()) == TMoveResult::mvOK;
}

// The overruns of the move: the movers' undo goes, their doubled attack
// factors end, and the units of the hexes they overrun meet their fate.
void Overruns(Session& session, const TRL_TLM& record, const TMovingStack& S, bool Advance) {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    TUnit* U = S.GetItem(i);
    if (U == nullptr) continue;
    U->UndoClear();
    if (U->IsLandUnit() && U->Doubled()) {
      if (!record.Overran) U->Send_Undo_Save(-1, 0, 0, false);
      RecordDoubleAttackFactors(session, *U, false);
    }
  }
  const TOverrunners by = OverrunnersOf(S);
  const TSmallPoint to{static_cast<std::int16_t>(record.ToColumn),
                       static_cast<std::int16_t>(record.ToRow)};
  for (const TSmallPoint hex : OverrunHexes(session, S, record.Path, to, Advance)) {
    OverrunHexUnits(session, hex, by);
  }
}

// The digression the overruns need once the move is made: the overrun
// digression of the rebase stack (started by the master), else, outside a
// digression, the relocation of the relocate stack, which the move waits
// for.
void DigressionsAfterOverruns(Session& session) {
  const TUnitStacks& stacks = UnitStacks(session);
  const TKROVGame* game = session.Game();
  const bool digressing = game != nullptr && game->DigressionInProgress;
  if (stacks.RelocateStack.Count() == 0) {
    if (stacks.RebaseStack.Count() > 0 && IsMasterComputer(session)) {
      StartDigression(session, TDigression::digOverrun, TDigressionReturns::drOverrun);
    }
  } else if (!digressing) {
    RelocateAndWait(session, TDigressionReturns::drOverrun);
  }
}

// --- 576: the attack limits ------------------------------------------------------------

// Whether a unit may not join the attack on the combat's hex (null while the
// hex has none): its major power (Communist China counting its own) has no
// land attack left and no unit of that power attacks the hex yet.
bool OverAttackLimit(const Session& session, const TUnit& U, const TLandCombatHex* Combat) {
  if (!PowerOutOfActivity(session, U, &TLimits::LandAttacks)) return false;
  if (Combat == nullptr) return true;
  const bool chinese = session.countries &&
                       session.countries->Is(U.CountryObject(), TNamedCountry::ncCommunistChina);
  const TMajorCountry* major = UnitMajorCountry(U);
  return !Combat->CombatHexUnits.HasUnit([&](const TUnit& In) {
    return chinese ? session.countries->Is(In.CountryObject(), TNamedCountry::ncCommunistChina)
                   : UnitMajorCountry(In) == major;
  });
}

}  // namespace

// --- 576 -------------------------------------------------------------------------------

void ApplyTLA(Session& session, const TRL_TLA& record) {
  const TSendGRLScope sending(session, SendingOffWhileApplied(session)
                                           ? false
                                           : session.GRL().SendGRLOn);
  TGameControl& control = session.control;
  if (PhaseNow(session) == pLandCombatDeclaration) {
    const TLandCombatHex* combat =
        session.landCombats ? session.landCombats->FindCombat(record.Hex) : nullptr;
    TMovingStack S(false);
    bool stands = StackOfUnits(session, record.Units, S);
    for (std::int32_t i = 0; stands && i < S.Count(); ++i) {
      const TUnit* U = S.GetItem(i);
      if (U != nullptr && OverAttackLimit(session, *U, combat)) stands = false;
    }
    S.TUnitStack::Clear();
    control.StackChecked = true;
    control.TryMoveSucceeded = stands;
    if (!stands) return;
  } else {
    control.TryMoveSucceeded = true;
  }
  TRL_LAAd attack;
  attack.Hex = record.Hex;
  for (const TGRLUnitItem& item : record.Units) attack.Units.push_back({item.UNum, 0, 0});
  attack.Count = static_cast<std::uint16_t>(attack.Units.size());
  MakeGRLRecord(session, attack, TGRLTransaction::New, false);
}

// --- 577 -------------------------------------------------------------------------------

void ApplyTLM(Session& session, const TRL_TLM& record) {
  // The ships' fates were rolled before this record: the overruns take them.
  const TOverrunsOfMove overruns(session);
  const TSendGRLScope sending(session, SendingOffWhileApplied(session)
                                           ? false
                                           : session.GRL().SendGRLOn);
  TGameControl& control = session.control;
  TMovingStack S(false);
  bool stands = StackOfUnits(session, record.Units, S) && S.Count() > 0 &&
                LandMoveStands(session, record, S);
  control.StackChecked = true;
  control.TryMoveSucceeded = stands;
  if (!stands) {
    S.TUnitStack::Clear();
    return;
  }
  const TPhase phase = PhaseNow(session);
  const bool advance = AdvanceSubphase(session);
  bool disorganized = false;
  if (phase == pLandMovement || advance) {
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      const TUnit* U = S.GetItem(i);
      if (U != nullptr && U->IsLandUnit() && U->SupplyStatus() != TSupplyStatus::ussInSupply &&
          U->MPUsed() == 0) {
        disorganized = true;
      }
    }
  }
  TRL_UMov move;
  move.BecomesDisorganized = disorganized;
  move.EntersVichy = record.EntersVichy;
  move.SaveUndo = !record.Overran && !record.EntersVichy;
  move.HQMovedOffRail = record.MovedOffRail;
  CopyMovePlaces(record, move);
  const std::size_t pathCount = std::min(record.Path.size(), kGRLMovePathHexes);
  for (std::size_t k = 0; k < pathCount; ++k) move.Path[k] = record.Path[k];
  move.PathCount = static_cast<std::uint8_t>(pathCount);
  move.Units = record.Units;
  move.UnitCount = static_cast<std::uint16_t>(move.Units.size());
  if (advance || record.Overran) {
    // A unit the move captures goes to the mover: the capture reads the
    // move being made from the move record, so the move is staged there
    // first (else it would read the move made before this one).
    session.GRL().SetRecord(*GRLKinds().Find(TRL_UMov::Kind), move);
    Overruns(session, record, S, advance);
  }
  // The deciders the overrun's digressions return to: the mover's major
  // power, taken from the record's units so that every computer keeps the
  // same one (this computer's local major power would differ).
  if (TKROVGame* game = session.Game()) {
    TMajorCountry* mover = S.GetItem(0) != nullptr ? UnitMajorCountry(*S.GetItem(0)) : nullptr;
    game->PriorToRelocateMP = mover;
    game->PriorToRebaseMP = mover;
    game->PriorToRelocateMPG = game->DeciderMPGroup();
    game->PriorToRebaseMPG = game->DeciderMPGroup();
  }
  S.TUnitStack::Clear();
  control.LandMoveApplied = false;
  MakeGRLRecord(session, move, TGRLTransaction::New, true);
  session.Views().SelectHex(record.ToColumn, record.ToRow);
  DigressionsAfterOverruns(session);
}

// --- 579 -------------------------------------------------------------------------------

void ApplyTRM(Session& session, const TRL_TRM& record) {
  const TSendGRLScope sending(session, SendingOffWhileApplied(session)
                                           ? false
                                           : session.GRL().SendGRLOn);
  TGameControl& control = session.control;
  control.TryMoveSucceeded = false;
  control.StackChecked = true;
  TUnit* U = session.gameUnits ? session.gameUnits->GetItem(record.UNum) : nullptr;
  TMapStack* dest = MapStackAt(session, record.ToColumn, record.ToRow);
  if (U == nullptr || dest == nullptr || session.map == nullptr) {
    session.Trace().Line("[TryRailMove]: no unit or destination; the move is refused");
    return;
  }
  // A straits hexside crossed once per turn by each side.
  const std::size_t sideIndex = record.Side == static_cast<std::uint8_t>(TSides::sdAllied) ? 1 : 0;
  const TMap& map = *session.map;
  for (const TGRLHexsideItem& crossing : record.Straits) {
    const TRailHexData* node = map.GetRailHexData(crossing.Column, crossing.Row);
    if (node == nullptr || crossing.Hexside >= 6) continue;
    if (node->RStraitsUsed[sideIndex] & (1u << crossing.Hexside)) return;
  }
  if (PhaseNow(session) == pRailMovement &&
      UnitOutOfActivities(session, *U, &TLimits::RailMoves)) {
    return;
  }
  TMovingStack S(false);
  S.Add(U);
  S.SetStackValues(false, false);
  const bool stacks = S.CanStack(*dest, false, nullptr, false, false, U->Side()) == TMoveResult::mvOK;
  S.TUnitStack::Clear();
  if (!stacks) return;
  control.TryMoveSucceeded = true;

  // Record 80 marks the straits, on every computer alike, and keeps them for
  // the undo of the move.
  std::int32_t straitsID = -1;
  if (!record.Straits.empty()) {
    TRL_StrX crossed;
    crossed.Side = record.Side;
    crossed.Crossings = record.Straits;
    crossed.Count = static_cast<std::uint8_t>(crossed.Crossings.size());
    if (MakeGRLRecord(session, crossed, TGRLTransaction::New, false) != nullptr &&
        session.straitsUndo) {
      straitsID = session.straitsUndo->LastAllocated;
    }
  }
  TRL_UMov move;
  move.SaveUndo = true;
  move.StraitsID = straitsID;
  move.EntersVichy = record.RHostile;
  const TUnitLocation from = GetUnitLocation(*U);
  move.FromUnitPlace = static_cast<std::uint8_t>(TUnitPlacement::upOnMap);
  move.FromColumn = record.FromColumn;
  move.FromRow = record.FromRow;
  move.FromProdTurn = static_cast<std::uint8_t>(from.ProdTurn);
  move.ToUnitPlace = static_cast<std::uint8_t>(TUnitPlacement::upOnMap);
  move.ToColumn = record.ToColumn;
  move.ToRow = record.ToRow;
  move.ToProdTurn = 0;
  move.Units.push_back({record.UNum, record.RailCost, 0});
  move.UnitCount = 1;
  MakeGRLRecord(session, move, TGRLTransaction::New, true);
}

// The answer of a stack's move check, told to every computer.
void ApplyCnMo(Session& session, const TRL_CnMo& record) {
  session.control.StackChecked = true;
  session.control.TryMoveSucceeded = record.Value;
}

void ApplyStrX(Session& session, const TRL_StrX& record) {
  const std::size_t sideIndex = record.Side == static_cast<std::uint8_t>(TSides::sdAllied) ? 1 : 0;
  auto kept = std::make_unique<TStraitsUndo>();
  for (const TGRLHexsideItem& crossing : record.Crossings) {
    TStraitsUndoRecord entry;
    entry.SHex = {static_cast<std::int16_t>(crossing.Column),
                  static_cast<std::int16_t>(crossing.Row)};
    entry.SHexside = static_cast<THexsideRange>(crossing.Hexside);
    kept->Add(entry);
    TRailHexData* node =
        session.map ? session.map->GetRailHexData(crossing.Column, crossing.Row) : nullptr;
    if (node != nullptr && crossing.Hexside < 8) {
      node->RStraitsUsed[sideIndex] |= static_cast<std::uint8_t>(1u << crossing.Hexside);
    }
  }
  if (session.straitsUndo) session.straitsUndo->Add(kept.release());
}

void AttachRecordEffects_try_move(TGRLKindTable& table) {
  table.Attach<&ApplyStrX>();
  table.Attach<&ApplyCnMo>();
  table.Attach<&ApplyTLA>();
  table.Attach<&ApplyTLM>();
  table.Attach<&ApplyTRM>();
}

}  // namespace veltrana
