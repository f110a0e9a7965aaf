// The effects of the supports given to a declared land combat: the shore
// bombardment of naval units (315) and the HQ supporting the attack (559) or
// the defence (560). The mover has checked what it could; a line that names
// no combat, or a unit that cannot give the support, changes nothing and
// leaves a trace line, for a received line is never trusted.

#include "units/combat_support_record_effects.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/land_combat.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_land_combat.h"
#include "tables/number_text.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit_game_moment.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using enum TPhase;

std::string HexText(TSmallPoint Hex) {
  return "[" + std::to_string(Hex.y) + ", " + std::to_string(Hex.x) + "]";
}

void RedrawUnit(Session& session, const TUnit& U) {
  if (!U.OnMap) return;
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    if (TMapStack* stack = session.unitStacks->UnitStackTable->OwnStack(U.Column(), U.Row())) {
      stack->Changed();
    }
  }
  session.Views().RedrawHex(U.Column(), U.Row());
}

// The ships a bombardment line names, or none when one of them is not a
// naval unit of the game.
std::vector<TNavalUnit*> BombardingShips(Session& session, const TRL_LASB& record) {
  std::vector<TNavalUnit*> ships;
  for (const TGRLUnitItem& item : record.Units) {
    TUnit* unit = RecordedUnit(session, item.UNum, "LASB");
    auto* ship = dynamic_cast<TNavalUnit*>(unit);
    if (ship == nullptr) {
      if (unit != nullptr) {
        session.Trace().Line("[ApplyShoreBombardment]: unit " + std::to_string(item.UNum) +
                             " is not a naval unit; the bombardment is refused");
      }
      return {};
    }
    ships.push_back(ship);
  }
  return ships;
}

// The combat an HQ support line names by its place in the list.
TLandCombatHex* CombatAtIndex(Session& session, std::uint16_t Index) {
  const TLandCombatHexList* combats = session.landCombats.get();
  if (combats != nullptr && Index < combats->Count()) return combats->GetItem(Index);
  session.Trace().Line("[UseGRL]: HQAt names no land combat " + std::to_string(Index));
  return nullptr;
}

void ApplyHQSupport(Session& session, std::uint16_t UNum, std::uint16_t CombatIndex,
                    TLandUnit* TLandCombatHex::*Side) {
  TLandCombatHex* combat = CombatAtIndex(session, CombatIndex);
  if (combat == nullptr) return;
  TUnit* unit = RecordedUnit(session, UNum, "HQAt");
  auto* hq = dynamic_cast<TLandUnit*>(unit);
  if (hq == nullptr) {
    if (unit != nullptr) {
      session.Trace().Line("[UseGRL]: HQAt names unit " + std::to_string(UNum) +
                           ", which is not a land unit");
    }
    return;
  }
  hq->SetSelectable(false);
  combat->*Side = hq;
  session.Views().RedrawHex(combat->Hex.x, combat->Hex.y);
  session.Views().RefreshSelectableUnits();
}

}  // namespace

std::int64_t ShoreSupportTenThousandths(double Factor) {
  return std::llround(Factor * 10000.0);
}

void ApplyLASB(Session& session, const TRL_LASB& record) {
  TLandCombatHex* combat =
      session.landCombats ? session.landCombats->FindCombat(record.Hex) : nullptr;
  if (combat == nullptr) {
    session.Trace().Line("[ApplyShoreBombardment]: no land combat in hex " + HexText(record.Hex) +
                         "; the bombardment is refused");
    return;
  }
  const std::vector<TNavalUnit*> ships = BombardingShips(session, record);
  if (ships.size() != record.Units.size()) return;
  const TPhase phase = PhaseNow(session);
  // The hex the ships bombard is what their undo takes back from.
  const std::int32_t bombarded = static_cast<std::int32_t>(record.Hex.Packed());
  std::int64_t points = 0;
  for (TNavalUnit* ship : ships) {
    points += ShoreSupportTenThousandths(ship->GetBombardmentHex(record.Hex.x, record.Hex.y));
    if (phase == pShoreBombardmentA && !combat->AllAttUnits.UnitInStack(ship)) {
      combat->AllAttUnits.Add(ship);
    }
    ship->UndoSave(bombarded, 0, 0, false);
    ship->SetDisrupted(true);
    RedrawUnit(session, *ship);
  }
  double& support = phase == pShoreBombardmentD ? combat->DShoreSupport : combat->AShoreSupport;
  support = (support * 10000.0 + static_cast<double>(points)) / 10000.0;
  ShowInformativeMessage(session, "combat.shore_bombardment_added",
                         FloatToStr(static_cast<double>(points) / 10000.0) +
                             " shore bombardment points have been added to the land combat in "
                             "hex (" +
                             std::to_string(record.Hex.y) + ", " + std::to_string(record.Hex.x) +
                             ").");
}

void ApplyHQAtA(Session& session, const TRL_HQAtA& record) {
  ApplyHQSupport(session, record.UNum, record.CombatIndex, &TLandCombatHex::HQA);
}

void ApplyHQAtD(Session& session, const TRL_HQAtD& record) {
  ApplyHQSupport(session, record.UNum, record.CombatIndex, &TLandCombatHex::HQD);
}

void AttachRecordEffects_combat_support(TGRLKindTable& table) {
  table.Attach<&ApplyLASB>();
  table.Attach<&ApplyHQAtA>();
  table.Attach<&ApplyHQAtD>();
}

}  // namespace veltrana
