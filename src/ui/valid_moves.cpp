/*
 * Works out where the moving stack may go in two stages: a cheap choice of candidate hexes, then a
 * ruling on each from the stack's CanMoveTo. ValidMoveCandidates picks the source, letting a
 * digression outrank the phase and the phase outrank the kind of unit. ValidMovesFrom feeds that
 * source through TCandidateCheck, which appends the accepted places in the order asked.
 * AValidMovesExecute runs both stages, lists the texts and centres the map on the chosen hex. The
 * stack is looked up afresh at each stage, and an absent one gives an empty result.
 */
#include "ui/valid_moves.h"

#include <algorithm>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "units/moving_stack.h"
#include "movement/relocation_hexes.h"
#include "units/unit_locations.h"
#include "game/phase_obj.h"
#include "game/phase_types.h"
#include "platform/messages.h"
#include "ui/main_form.h"
#include "game/questions.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/rail_hex_table.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TPhase;

// A stack object that holds no units counts as no stack, so callers need test only for null.
TMovingStack* MovingStackOf(Session& session) {
  TUnitStacks* stacks = session.unitStacks.get();
  TMovingStack* stack = stacks != nullptr ? stacks->MovingStack.get() : nullptr;
  return stack != nullptr && stack->Count() > 0 ? stack : nullptr;
}

// A template because the air, land and naval lists are separate arguments that need share only
// Count, GetItemData and records with X and Y. A null list yields no hexes.
template <class TList>
std::vector<TSmallPoint> ListHexes(const TList* List) {
  std::vector<TSmallPoint> hexes;
  if (List == nullptr) return hexes;
  hexes.reserve(static_cast<std::size_t>(List->Count()));
  for (std::int32_t i = 0; i < List->Count(); ++i) {
    const auto& record = List->GetItemData(i);
    hexes.push_back({static_cast<std::int16_t>(record.X), static_cast<std::int16_t>(record.Y)});
  }
  return hexes;
}

TValidMoveCandidates AllPlaces() {
  TValidMoveCandidates all;
  all.AllPlaces = true;
  return all;
}

TValidMoveCandidates FromHexes(std::vector<TSmallPoint> Hexes) {
  TValidMoveCandidates some;
  some.Hexes = std::move(Hexes);
  return some;
}

// By the kind of the unit that stands for the stack.
TValidMoveCandidates ByUnitKind(const TMovingStack& Stack) {
  const TUnit* first = Stack.FirstMovingUnit();
  if (first == nullptr) return {};
  if (first->IsAirUnit()) return FromHexes(ListHexes(Stack.AirHexList()));
  if (first->IsLandUnit()) return FromHexes(ListHexes(Stack.LandHexList()));
  if (first->IsNavalUnit()) return FromHexes(ListHexes(Stack.NavalHexList()));
  return {};
}

// Phases with a fixed source return from inside the switch; the others break out to the tests
// below it, whose order matters, and end at the kind of the first moving unit.
TValidMoveCandidates ByPhase(Session& session, const TKROVGame& game, const TMovingStack& Stack) {
  const TPhase phase = game.Phase();
  switch (phase) {
    case pSetup:
    case pNavalAir:
    case pUnloadLandUnits:
    case pInvasion:
    case pLandCombatDeclaration:
    case pShoreBombardmentD:
    case pShoreBombardmentA:
    case pHQSupportD:
    case pHQSupportA:
    case pPartisan:
      return AllPlaces();
    case pReinforcement:
      // Empty candidates here mean that no place is asked about at all, unlike AllPlaces, which
      // also leaves Hexes empty but asks about the whole map.
      if (ReinforceSubPhaseNow(session) == TReinforceSubPhase::RspRemoveAir) return {};
      return AllPlaces();
    case pDeclareWar: {
      const TDOWSubPhase sub = DOWSubPhaseNow(session);
      if (sub == TDOWSubPhase::DspReserves || sub == TDOWSubPhase::DspSetupAttackedMinor ||
          sub == TDOWSubPhase::DspSetupAlignedMinor) {
        return AllPlaces();
      }
      return {};
    }
    case pRailMovement: {
      std::vector<TSmallPoint> rail;
      if (const TMap* map = session.map.get()) {
        rail.reserve(static_cast<std::size_t>(map->FRailHexes.Count()));
        for (std::int32_t i = 0; i < map->FRailHexes.Count(); ++i) {
          const TRailHexData* hex = map->FRailHexes.GetItem(i);
          if (hex != nullptr) rail.push_back({hex->RColumn, hex->RRow});
        }
      }
      return FromHexes(std::move(rail));
    }
    case pAirRebase:
      return FromHexes(ListHexes(Stack.AirHexList()));
    default:
      break;
  }
  // Tested ahead of IsAirMissionPhase so that a plane returning to base is held to its own air
  // list, whatever that function answers for these two phases.
  const TUnit* first = Stack.FirstMovingUnit();
  if ((phase == pReturnToBaseA || phase == pReturnToBaseD) && first != nullptr &&
      first->IsAirUnit()) {
    return FromHexes(ListHexes(Stack.AirHexList()));
  }
  if (phase == pVichy && game.VichySubPhase == TVichySubPhase::vspSetup) return AllPlaces();
  if (IsAirMissionPhase(phase)) return AllPlaces();
  return ByUnitKind(Stack);
}

// Holds references to the stack and the result list, so it must not outlive either; ValidMovesFrom
// keeps it on its own call frame.
struct TCandidateCheck {
  Session& session;
  TMovingStack& stack;
  TSides side;
  bool allPlaces;
  std::vector<TValidMove>& out;

  void Try(std::int32_t Column, std::int32_t Row) {
    const TUnitLocationFull place = MapLocationFullForSideXY(side, Column, Row);
    // Compares reference coordinates, not the hex passed in, so any hex that resolves to the
    // pick-up place is dropped. Only listed candidates are filtered this way.
    if (!allPlaces && place.RefCol == stack.PickUpPoint.RefCol &&
        place.RefRow == stack.PickUpPoint.RefRow) {
      return;
    }
    bool disrupt = false;
    // An mvDisruptedExt answer counts as a legal move beside mvOK; every other answer drops the
    // place. The disrupt flag is not read afterwards.
    const TMoveResult answer = stack.CanMoveTo(place, disrupt, true, TMoveKeys{true});
    if (answer != TMoveResult::mvOK && answer != TMoveResult::mvDisruptedExt) return;
    const TSmallPoint ref{static_cast<std::int16_t>(place.RefCol),
                          static_cast<std::int16_t>(place.RefRow)};
    // The text is built from the reference coordinates, while the entry keeps the column and row
    // asked about, which are what the map is later centred from.
    out.push_back({HexLocationText(ref),
                   {static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)}});
  }
};

}  // namespace

TValidMoveCandidates ValidMoveCandidates(Session& session) {
  const TKROVGame* game = session.Game();
  const TMovingStack* stack = MovingStackOf(session);
  if (game == nullptr || stack == nullptr) return {};
  if (game->DigressionInProgress) {
    switch (static_cast<TDigression>(game->CurrentDigression)) {
      case TDigression::digRelocate:
        return FromHexes(RelocationHexes(session));
      case TDigression::digOverrun:
      case TDigression::digReturnToBase: {
        // The relocation hexes where the digression searched them (Vichy
        // France's units), and the places the unit's own move values found
        // (an overrun ship's ports and sea areas, a plane's bases).
        std::vector<TSmallPoint> hexes = RelocationHexes(session);
        // Appends only hexes not yet present, so relocation hexes keep their place in front. With
        // (3,4), (5,6) from relocation and (5,6), (7,8) from the unit, the result is (3,4), (5,6),
        // (7,8).
        for (const TSmallPoint hex : ByUnitKind(*stack).Hexes) {
          if (std::find(hexes.begin(), hexes.end(), hex) == hexes.end()) hexes.push_back(hex);
        }
        return FromHexes(std::move(hexes));
      }
      case TDigression::digNavalCombatAbort:
        return FromHexes(ListHexes(stack->NavalHexList()));
      default:
        return {};
    }
  }
  // Comes before the phase switch, so during this subphase the phase's own choice is never
  // consulted.
  if (NavalAirSupportSubphase(session)) return AllPlaces();
  return ByPhase(session, *game, *stack);
}

std::vector<TValidMove> ValidMoves(Session& session) {
  return ValidMovesFrom(session, ValidMoveCandidates(session));
}

std::vector<TValidMove> ValidMovesFrom(Session& session, const TValidMoveCandidates& candidates) {
  std::vector<TValidMove> moves;
  TMovingStack* stack = MovingStackOf(session);
  if (stack == nullptr) return moves;
  TCandidateCheck check{session, *stack, stack->Side(), candidates.AllPlaces, moves};
  // Listed candidates need no map, so this branch returns before the map is fetched.
  if (!candidates.AllPlaces) {
    for (const TSmallPoint hex : candidates.Hexes) check.Try(hex.x, hex.y);
    return moves;
  }
  const TMap* map = session.map.get();
  if (map == nullptr) return moves;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      // All-sea hexes are passed over because the loop below asks about each sea area once,
      // through its box zero for the stack's side.
      if (map->GetTerrain(column, row) != TTerrainTypes::teSea) check.Try(column, row);
    }
  }
  if (const TSeaAreaTable* areas = session.seaAreas.get()) {
    for (std::int32_t id = 0; id < areas->Count(); ++id) {
      const TSmallPoint zero = areas->GetItem(id)->BoxZero(check.side);
      check.Try(zero.x, zero.y);
    }
  }
  return moves;
}

TSmallPoint ValidMoveCentre(TSmallPoint Hex) {
  return SeaBoxMiddleOfLocation(Hex);
}

void AValidMovesExecute(Session& session) {
  if (GameBusy(session) || MovingStackOf(session) == nullptr) return;
  // Declared outside the block so the moves survive it, while the wait cursor object is destroyed
  // before the message or the list opens.
  std::vector<TValidMove> moves;
  {
    const TWaitCursor busy(session);
    moves = ValidMoves(session);
  }
  if (moves.empty()) {
    ShowInformativeMessage(session, valid_moves_ids::kNone, kNoValidMoves);
    return;
  }
  platform::Messages::ListRequest request;
  request.caption = "Valid Moves";
  request.prompt = "Places the stack may move to:";
  request.itemIndex = -1;
  // Rows go in the same order as the moves, so the picked index leads straight back to its move:
  // row 2 is moves[2].
  for (const TValidMove& move : moves) request.items.push_back(move.Text);
  const std::optional<int> picked = session.Messages().ChooseFromList(valid_moves_ids::kList, request);
  // No choice, or an index outside the list, leaves the map view as it was.
  if (!picked || *picked < 0 || *picked >= static_cast<int>(moves.size())) return;
  const TSmallPoint centre = ValidMoveCentre(moves[static_cast<std::size_t>(*picked)].Hex);
  session.Views().CenterOnHex(centre.x, centre.y);
}

}  // namespace veltrana
