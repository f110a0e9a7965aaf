// The facts of the hint line for the moving stack over a hex, gathered from
// the game for the pure feedback (status_feedback.h), and the two outcomes
// of a refusal that last: a factory with no place to set up is lost, a
// partisan with none marks the stack. Gathering reads only.

#include <algorithm>

#include "combat/land_combat_odds.h"
#include "countries/country_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/combat_preview.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "mapview/status_feedback.h"
#include "movement/move_control.h"
#include "movement/move_legality.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/rail_hex_table.h"

namespace veltrana {

namespace {

using enum TPhase;

// The test is a range over TUnitType, so it holds only while the air types sit together in the
// enum, from utFighter to utABomb. Null gives false, which lets callers pass the first unit of an
// empty stack.
bool StatusAirType(const TUnit* U) {
  return U != nullptr && U->UnitType() >= TUnitType::utFighter && U->UnitType() <= TUnitType::utABomb;
}

// The phase list only matters for a stack that holds an air unit: without one the last term is
// true in every phase. In.HoldsAirUnit must therefore be filled in before the call.
bool NeedsCombatFactors(TPhase P, const TStatusInputs& In) {
  return P == pInvasion || P == pLandCombatDeclaration || P == pShoreBombardmentD ||
         P == pShoreBombardmentA || P == pHQSupportD || P == pHQSupportA || P == pGroundSupport ||
         P == pParadrop || P == pStrategicBombardment || P == pCarpetBombing ||
         P == pGroundStrike || !In.HoldsAirUnit;
}

bool DOWSetup(const Session& S) {
  const TDOWSubPhase sub = DOWSubPhaseNow(S);
  return sub == TDOWSubPhase::DspReserves || sub == TDOWSubPhase::DspSetupAttackedMinor ||
         sub == TDOWSubPhase::DspSetupAlignedMinor;
}

// Reads Phase, NavalAirSupportSubphase and NavalCombatAbortDigress back from In, so the caller has
// to set them first.
void GatherAirRange(Session& S, const TMovingStack& M, const TUnitLocationFull& Loc,
                    TMoveResult Res, TStatusInputs& In) {
  TStatusInputs::TAirRange& a = In.Air;
  const TUnit* first = M.FirstMovingUnit();
  const TPhase phase = In.Phase;
  const bool flight = phase == pStayAtSeaA || phase == pStayAtSeaD || phase == pReturnToBaseA ||
                      phase == pReturnToBaseD || IsAirMissionPhase(phase) || phase == pNavalAir ||
                      phase == pAirRebase;
  const bool digressing = DigressionIs(S, TDigression::digOverrun) ||
                          DigressionIs(S, TDigression::digReturnToBase) ||
                          DigressionIs(S, TDigression::digNavalCombatAbort);
  // Two things must hold together: the first unit is an air type, and the moment is one for
  // flying, by phase, naval air support or digression. A bomber outside all of these gets no range
  // facts, and neither does a land unit during pNavalAir.
  a.IsAirFlight = M.Count() > 0 && Res != TMoveResult::mvNeutral && StatusAirType(first) &&
                  (flight || In.NavalAirSupportSubphase || In.NavalCombatAbortDigress || digressing);
  // The remaining fields of In.Air keep their defaults, so IsAirFlight has to be looked at before
  // them.
  if (!a.IsAirFlight) return;
  std::int32_t index = -1;
  TAirHexRecord record;
  const TAirHexRecordList* list = M.AirHexList();
  // The lookup goes by the location's reference column and row, not by the hex under the mouse.
  // With no list the search is skipped and record stays as constructed, so the two MP values mean
  // something only when RecordFound is true.
  a.RecordFound = list != nullptr && list->Search(Loc.RefCol, Loc.RefRow, index, record);
  a.RecordMP = record.MP;
  a.RecordAvoidMP = record.AvoidMP;
  a.StackAtSea = M.AtSea();
  a.ListNotEmpty = list != nullptr && list->Count() > 0;
  if (a.ListNotEmpty) {
    const TAirHexRecord& head = list->GetItemData(0);
    a.FirstX = head.X;
    a.FirstY = head.Y;
  }
  // The cast of a null first unit is null too, and the range is then 0. The call needs triple and
  // doubled as arguments, but nothing here reads them afterwards.
  const auto* plane = dynamic_cast<const TAirUnit*>(first);
  bool triple = false;
  std::int32_t doubled = 0;
  a.RebaseRange = plane != nullptr ? plane->RebaseRange(triple, doubled) : 0;
  // RebaseRange is an argument here and so must be worked out first. The distance runs from the
  // pick-up hex to the stack's own NewLocation, not to Loc.
  a.Distance = M.AirDistanceFromTo(M.PickUpPoint.Hex, M.NewLocation.Hex, a.RebaseRange);
  a.StartedAtSea = M.StartedAtSea;
  a.DigressionReturnToBase = DigressionIs(S, TDigression::digReturnToBase);
  a.WasAboardTransport = first != nullptr && first->WasAboardTransport();
  a.WasOnCarrier = first != nullptr && first->WasOnCarrier();
  a.PickUpSection = M.PickUpPoint.Section;
}

}  // namespace

TStatusInputs StatusInputsFor(Session& S, TSmallPoint Hex, std::uint16_t Shift, TMoveResult Res,
                              const TUnitLocationFull& Location) {
  TStatusInputs In;
  In.Res = Res;
  const TKROVGame* game = S.Game();
  TMovingStack* moving = S.unitStacks ? S.unitStacks->MovingStack.get() : nullptr;
  // Without a game or a moving stack the caller gets the defaults with only Res filled in.
  if (game == nullptr || moving == nullptr) return In;
  TMovingStack& M = *moving;
  // A bit test, unlike the whole-value gestures: Ctrl + left is 12, and 12 & 4 is not zero, while
  // a plain left press of 8 gives false.
  In.CtrlHeld = (Shift & mouse_shift::ssCtrl) != 0;
  In.Phase = game->Phase();
  In.AirSubPhase = AirSubPhaseNow(S);
  In.VichySubPhase = game->VichySubPhase;
  In.DigressionInProgress = game->DigressionInProgress;
  In.CurrentDigression = static_cast<TDigression>(game->CurrentDigression);
  In.AdvanceSubphase = AdvanceSubphase(S);
  In.RetreatSubphase = RetreatSubphase(S);
  In.NavalStackMovingPossible = NavalStackMovingPossible(S);
  In.NavalAirSupportSubphase = NavalAirSupportSubphase(S);
  In.NavalCombatAbortDigress = DigressionIs(S, TDigression::digNavalCombatAbort);
  In.SectionRangePhase = In.Phase == pNavalAir || In.Phase == pAirRebase ||
                         In.Phase == pReturnToBaseA || In.Phase == pReturnToBaseD ||
                         In.NavalAirSupportSubphase || In.NavalCombatAbortDigress;
  In.DOWSetupSubphase = In.Phase == pDeclareWar && DOWSetup(S);
  In.VichySetup = In.Phase == pVichy && InSettingUpPhaseNow(S);
  In.LocationAtSea = Location.AtSea;

  // Off the map the same placement is enough; on the map the column and row must match as well.
  In.OnPickUpPoint = M.PickUpPoint.UnitPlace == Location.UnitPlace &&
                     (Location.UnitPlace != TUnitPlacement::upOnMap ||
                      (M.PickUpPoint.Column == Location.Column && M.PickUpPoint.Row == Location.Row));
  In.CantCancelMove = M.CantCancelMove();
  In.SingleMove = TMovingStack::SingleMove(S);
  const TUnit* first = M.FirstMovingUnit();
  In.FirstUnitAir = StatusAirType(first);
  In.FirstUnitLand = dynamic_cast<const TLandUnit*>(first) != nullptr;
  In.HoldsAirUnit = M.HasAirUnit();
  In.HoldsBomber = M.Bombers() > 0;
  // Low and High start from the defaults of TStatusInputs, so an empty stack leaves both
  // untouched.
  for (std::int32_t i = 0; i < M.Count(); ++i) {
    if (const TUnit* U = M.GetItem(i)) {
      In.LowCurrMove = std::min(In.LowCurrMove, U->CurrMove());
      In.HighCurrMove = std::max(In.HighCurrMove, U->CurrMove());
    }
  }
  In.CanUseEsc = M.CanUseEsc();
  std::int32_t index = -1;
  // Land records are found by the hex itself, naval ones below by the location's reference column
  // and row. A miss leaves the defaults in place.
  if (TLandHexRecord land; M.LandHexList() && M.LandHexList()->Search(Hex.x, Hex.y, index, land)) {
    In.LandMP = land.MP;
    In.LandHighMP = land.HighMP;
  }
  if (TNavalHexRecord naval;
      M.NavalHexList() && M.NavalHexList()->Search(Location.RefCol, Location.RefRow, index, naval)) {
    In.DirectMP = naval.DirectMP;
    In.AvoidMP = naval.AvoidMP;
    In.DirectRange = naval.DirectRange;
    In.AvoidRange = naval.AvoidRange;
  }
  if (In.Phase == pRailMovement && S.map && first != nullptr) {
    const TRailHexData* rail = S.map->GetRailHexData(Hex.x, Hex.y);
    In.RailHexes = rail != nullptr ? rail->RHexCount : 0;
    // A hex of no country is not Siberia, even in a game without one.
    const bool siberia =
        S.countries && S.countries->Is(S.map->GetHexHomeCountry(Hex.x, Hex.y), TNamedCountry::ncSiberia);
    // The whole && chain is the condition: a factory going to a Siberian hex in that scenario
    // costs a flat 3, anything else goes by the rail hex count, which is 0 where the hex has no
    // rail data.
    In.RailCost = S.setup.scenario == TScenarioType::scFascistTide &&
                          first->UnitType() == TUnitType::utFactory && siberia
                      ? 3
                      : first->RailMoveCost(In.RailHexes);
  }
  // Needs Phase and HoldsAirUnit from above. A refused move gets no factors and leaves Odds unset.
  if (MoveResultLegal(Res) && NeedsCombatFactors(In.Phase, In)) {
    In.Factors = CombatPreview(S, Hex, Location);
    // Hex is copied because the parameter is gone once this function returns; S is held by
    // reference, so Odds must not be called after the session ends.
    In.Odds = [&S, Hex](double A, double D) { return LandCombatOddsText(S, Hex, false, A, D); };
  }
  In.CanUseBackspace = M.CanUseBackspace(S, Res);
  if (!MoveResultLegal(Res)) In.RefusalText = MoveResultMessage(Res, MoveMessageFactsFor(S, M, Location, Res));
  GatherAirRange(S, M, Location, Res, In);
  return In;
}

void MapMoveOutcomes(Session& S, TMovingStack& Stack, const TUnitLocationFull& Location,
                     TMoveResult Res) {
  if (MoveResultLegal(Res)) return;
  const TKROVGame* game = S.Game();
  // On a computer that is not deciding, nothing is marked, so OutcomePickUp stays as it was.
  if (game == nullptr || !game->LocalDeciding) return;
  // What a refusal costs happens once per pick-up, on the deciding computer.
  TMapMouseState& state = MapMouseStateOf(S);
  const TUnit* first = Stack.GetItem(0);
  // An empty stack gives -1, which equals the initial OutcomePickUp and so ends at the next test.
  const std::int32_t pickUp = first != nullptr ? first->ID : -1;
  // With OutcomePickUp at -1, a refusal of unit 42 passes; once 42 is stored, further refusals
  // with that first unit stop here.
  if (state.OutcomePickUp == pickUp) return;
  // Only the branches that take an outcome store the pick-up. Any other refusal leaves it open, so
  // a later hex can still bring the outcome about.
  if (Res == TMoveResult::mvNoHomeCity && game->Phase() != pRailMovement) {
    state.OutcomePickUp = pickUp;
    CheckFactorySetupPlaces(S, Stack);
  } else if (Res == TMoveResult::mvSetupPartisan &&
             PartisanHasNoSetupPlace(Res, MoveMessageFactsFor(S, Stack, Location, Res))) {
    state.OutcomePickUp = pickUp;
    Stack.NoValidAirRTBHex = true;
  }
}

}  // namespace veltrana
