// The effects of units joining (561) and leaving (562) a land attack. Each
// computer changes its own list of land combats alike; what depends on the
// major power played here is only the view: the redraws, the cursor and
// which units are selectable.

#include <string>
#include <vector>

#include "game/land_combat.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/unit_hex_controller.h"
#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "game/questions.h"
#include "units/change_control_table.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;

TMapStack* MapStackOf(Session& session, const TUnit& U) {
  if (!U.OnMap || !session.unitStacks || !session.unitStacks->UnitStackTable) return nullptr;
  return session.unitStacks->UnitStackTable->GetItem(U.Column(), U.Row());
}

void RedrawUnitStack(Session& session, const TUnit& U) {
  if (U.OnMap) session.Views().RedrawHex(U.Column(), U.Row());
}

void ComputeSelectableOnMap(Session& session) {
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
}

// The unit's major power is played on this computer and has no land attack
// left: the units it may still select change.
bool LocalPowerOutOfLandAttacks(const Session& session, const TUnit& U) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* major = UnitMajorCountry(U);
  return game != nullptr && major != nullptr && major == game->LocalMajorPower() &&
         major->CurrLimits().LandAttacks == 0;
}

void Refuse(Session& session, std::string_view Kind, const std::string& Why) {
  session.Trace().Line("[" + std::string(Kind) + "]: " + Why + "; the record changes nothing");
}

// An invading unit whose invasion ends with its combat: a unit that landed
// from the sea or dropped without the movement to enter its hex is
// disorganised.
void EndInvasionState(TUnit& U) {
  if ((U.SeaInvading() || U.Paradropping()) && U.CurrMove() < U.GetTerrainMP(U.Column(), U.Row())) {
    U.ChangeDisOrgStatus(true, true);
  }
  U.SetInvading(false);
  U.SetSeaInvading(false);
  U.SetParadropping(false);
  U.SetNoAdjacentZOC(false);
}

// The attack is gone, and with it the invasion of the hex: its invaders end
// their invasion and claim the hex again by their land combat factors.
void EndInvasionOfHex(Session& session, const TUnit& U, TSmallPoint CombatHex) {
  TMapStack* hex = MapStackOf(session, U);
  if (hex == nullptr) return;
  std::vector<TUnit*> ended;
  for (std::int32_t i = 0; i < hex->Count(); ++i) {
    TUnit* invader = hex->GetItem(i);
    if (invader == nullptr || !invader->Invading()) continue;
    EndInvasionState(*invader);
    ended.push_back(invader);
  }
  if (session.control.RestoringGame || !session.hexControlChanges) return;
  for (const TUnit* invader : ended) {
    TGovernedArea* controller = HexControllerForUnit(*invader, CombatHex);
    TSubCountry* claimant = controller != nullptr ? controller->AsSubCountry() : nullptr;
    if (claimant == nullptr) continue;
    session.hexControlChanges->Add(static_cast<std::uint16_t>(CombatHex.x),
                                   static_cast<std::uint16_t>(CombatHex.y), claimant,
                                   invader->LandCombat());
  }
}

}  // namespace

// --- 561: units join the attack on the hex ---------------------------------------------

void ApplyLAAd(Session& session, const TRL_LAAd& record) {
  if (!session.landCombats || !session.gameUnits || !TMap::LegalHex(record.Hex.x, record.Hex.y)) {
    Refuse(session, "LandAttack", "no land combats or no such hex");
    return;
  }
  // Every unit is checked before any joins, so that a damaged line changes
  // nothing on any computer.
  std::vector<TLandUnit*> units;
  for (const TGRLUnitItem& item : record.Units) {
    auto* land = dynamic_cast<TLandUnit*>(session.gameUnits->GetItem(item.UNum));
    if (land == nullptr) {
      Refuse(session, "LandAttack", "no land unit " + std::to_string(item.UNum));
      return;
    }
    units.push_back(land);
  }
  // Every computer joins the units itself: in Internet and e-mail play what
  // the joining records on the way (the units made active, the land attack
  // spent) stays on each, or the other computers would spend it again.
  const TGRLState& grl = session.GRL();
  const TSendGRLScope sending(session, grl.SendGRLOn && !OnlinePlay(grl));
  const TPhase phase = PhaseNow(session);
  const bool bombarding = phase == pGroundStrike || phase == pGroundSupport;
  bool listChanged = false;
  bool recompute = false;
  for (TLandUnit* U : units) {
    if (bombarding) U->SetBombarding(true);
    if (session.landCombats->AddLAUnit(session, *U, record.Hex)) listChanged = true;
    if (LocalPowerOutOfLandAttacks(session, *U)) recompute = true;
    RedrawUnitStack(session, *U);
    session.Views().UpdateCursors();
  }
  if (listChanged) session.Views().RedrawHex(record.Hex.x, record.Hex.y);
  if (recompute) ComputeSelectableOnMap(session);
}

// --- 562: a unit leaves its attack -----------------------------------------------------

void ApplyLADl(Session& session, const TRL_LADl& record) {
  TUnit* U = session.gameUnits ? session.gameUnits->GetItem(record.UNum) : nullptr;
  if (U == nullptr) {
    Refuse(session, "LeaveLandAttack", "no unit " + std::to_string(record.UNum));
    return;
  }
  // An invader stays in its attack unless the invasion is taken back too.
  if (!record.DeleteInvading && (U->SeaInvading() || U->Paradropping())) return;
  TMapStack* stack = MapStackOf(session, *U);
  if (ufilter::IsEngineerType(*U) && OptionOn(session, TOptionalRule::CombatEngineers) &&
      stack != nullptr) {
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      TUnit* other = stack->GetItem(i);
      if (other != nullptr && other->IsLandUnit()) other->SetCombatEngineer(false);
    }
  }
  U->SetBombarding(false);
  U->SetActiveUnit(false);
  U->UndoClear();
  RedrawUnitStack(session, *U);
  if (stack != nullptr) stack->Changed();
  const bool wasOutOfAttacks = LocalPowerOutOfLandAttacks(session, *U);

  TSmallPoint combatHex = kNoHex;
  bool combatDeleted = false;
  if (session.landCombats && session.landCombats->Count() > 0) {
    session.landCombats->DeleteAttackingUnit(session, *U, combatHex, combatDeleted);
  }
  if (combatDeleted) {
    if (record.DeleteInvading) {
      EndInvasionOfHex(session, *U, combatHex);
    } else if (record.OutOfSupply) {
      SetIdleCheckOff(session);
      const std::string name =
          session.map ? session.map->GetSimpleHexNameHex(combatHex) : std::string();
      ShowInformativeMessage(session, "combat.attack_out_of_supply",
                             "The land combat in " + name +
                                 " was cancelled because all of the attacking units are out of "
                                 "supply.");
      SetIdleCheckOn(session);
    }
  }
  const TPhase phase = PhaseNow(session);
  if (phase != pGroundStrike && phase != pIgnoreNotional && phase != pLandCombatResolution &&
      wasOutOfAttacks && !LocalPowerOutOfLandAttacks(session, *U)) {
    ComputeSelectableOnMap(session);
  }
  session.Views().UpdateCursors();
}

void AttachRecordEffects_land_attack(TGRLKindTable& table) {
  table.Attach<&ApplyLAAd>();
  table.Attach<&ApplyLADl>();
}

}  // namespace veltrana
