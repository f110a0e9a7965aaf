// Whether one unit may act now: in the current phase, subphase and
// digression, for the major power that decides for it. One pure test; the
// air-mission phases have their own file.

#include "game/land_combat.h"
#include "game/land_combat_phase.h"
#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/emergency_hq_supply.h"
#include "units/air_unit_rebase.h"
#include "standins/phases.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_eligibility.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_relations.h"
#include "units/unit_game_moment.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TUnitType;
using enum TAirSubPhase;

bool Is(TPhase P, std::initializer_list<TPhase> Set) {
  for (TPhase p : Set) {
    if (p == P) return true;
  }
  return false;
}

// The phases in which disrupted units and units on sentry pass PassesOrganisationGate outright.
// Passing here only lifts that one bar; the side, action and phase tests still follow.
bool GatePhase(TPhase P) {
  return Is(P, {pDeclareWar, pLandCombatDeclaration, pShoreBombardmentD, pShoreBombardmentA,
                pHQSupportD, pHQSupportA, pStayAtSeaA, pStayAtSeaD, pReturnToBaseA, pReturnToBaseD,
                pBreakDown, pReform, pFactoryDestruction});
}

// In these phases SidePasses turns away a unit whose deciding power is not on the phasing side. A
// phase left out of the list is open to both sides unless the switch in SidePasses or
// NavalCombatSidePasses narrows it.
bool PhasingSidePhase(TPhase P) {
  return Is(P, {pPortAttack, pNavalAir, pNavalMovement, pRailMovement, pLandMovement,
                pUnloadLandUnits, pInvasion, pParadrop, pLandCombatDeclaration, pShoreBombardmentA,
                pHQSupportA, pAirRebase, pHQReorganization, pTRSSupply});
}

bool NoUndo(const TUnit& U) {
  return U.UndoData == nullptr;
}

// An air unit without an undo record, or a ship that has not moved or is at sea.
bool MayComeBack(const TUnit& U) {
  // For an air unit the undo record alone decides. A unit that is neither air nor naval ends as
  // false, which keeps land units out of the overrun and return-to-base digressions.
  if (U.IsAirUnit()) return NoUndo(U);
  return U.IsNavalUnit() && (U.MPUsed() == 0 || U.AtSea);
}

// While a digression runs, this answer replaces the whole phase table, so neither organisation,
// side nor action limits are looked at. The cases that depend on a stack refuse every unit when
// the session has no unit stacks. SP matters only to naval interception, which passes it on to the
// rebase test.
bool DigressionAdmits(const TUnit& U, const Session& session, const TKROVGame& game,
                      TAirSubPhase SP) {
  const TUnitStacks* stacks = session.unitStacks.get();
  switch (static_cast<TDigression>(game.CurrentDigression)) {
    case TDigression::digRelocate:
      return stacks && stacks->RelocateStack.UnitInStack(&U) && NoUndo(U);
    case TDigression::digOverrun:
      return U.Rebasing() && MayComeBack(U);
    case TDigression::digReturnToBase:
      return stacks && stacks->ReturnToBaseStack.UnitInStack(&U) && !U.IsTempCarrierPlane() &&
             MayComeBack(U);
    case TDigression::digNavalInterception:
      if (!NavalAirSupportSubphase(session) || !U.IsAirUnit() || !U.CanNavalAir()) return false;
      return CanAirUnitRebase(SP, U);
    case TDigression::digNavalCombatAbort:
      return stacks && stacks->NavalAbortMoveUnits.UnitInStack(&U) && !U.AboardTransport() &&
             U.AtSea;
    default:
      return false;
  }
}

bool OnCarrier(const TUnit& U) {
  // The cast gives null for a unit that is not a TAirUnit, so any other unit counts as not on a
  // carrier.
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  return plane && plane->OnCarrier();
}

bool AdvanceSubphase(const TKROVGame& game) {
  if (game.Phase() != pLandCombatResolution) return false;
  const auto* phase = dynamic_cast<const TPhaseLandCombatResolution*>(
      game.PhaseObject(pLandCombatResolution));
  return phase != nullptr && phase->SubPhase() == TLandCombatResSubPhase::LCRspAdvanceAfterCombat;
}

// Disorganised units and units on sentry act only where the phase allows it.
bool PassesOrganisationGate(const TUnit& U, const Session& session, const TKROVGame& game,
                            TAirSubPhase SP) {
  const TPhase phase = game.Phase();
  // This exemption lifts sentry only. A disrupted land unit at sea gains nothing from it, because
  // the next test asks for Disrupted to be false first.
  const bool sentryAllowed =
      U.IsLandUnit() && U.AtSea && (phase == pUnloadLandUnits || phase == pInvasion);
  if (!U.Disrupted() && (!U.Sentry() || sentryAllowed)) return true;
  if (GatePhase(phase)) return true;
  // A unit that has already spent movement points may go on with its land move although it is now
  // disrupted or on sentry.
  if (phase == pLandMovement && U.MPUsed() > 0) return true;
  if (phase == pNavalCombatA || phase == pNavalCombatD) return true;
  // Both ways through this block require the unit not to be disrupted, so here they help only
  // units on sentry. With the CarrierPlanes option on, the plane on the carrier passes at sea;
  // with it off, the carrier itself does.
  if (IsAirMissionPhase(phase)) {
    if (U.AtSea && !U.Disrupted()) {
      const bool carrierPlanes = OptionOn(session, TOptionalRule::CarrierPlanes);
      if (carrierPlanes ? OnCarrier(U) : IsCarrierType(U.UnitType())) return true;
    }
    if ((SP == AspAntiAirD || SP == AspAntiAirA) && !U.Disrupted()) return true;
  }
  return AdvanceSubphase(game);
}

// The phasing list is checked first, then the switch adds the phases tied to another side. Staying
// at sea and returning to base go by the initiative side, not the phasing side: in pStayAtSeaD a
// unit of the initiative side is refused even if that side is phasing.
bool SidePasses(const TKROVGame& game, TPhase Phase, TSides Side) {
  if (PhasingSidePhase(Phase) && Side != game.FPhasingSide) return false;
  switch (Phase) {
    case pEmergencyHQSupply:
    case pShoreBombardmentD:
    case pHQSupportD:
      return Side == game.FNonPhasingSide;
    case pStayAtSeaA:
    case pReturnToBaseA:
      return Side == game.FInitiativeSide;
    case pStayAtSeaD:
    case pReturnToBaseD:
      return Side != game.FInitiativeSide;
    default:
      return true;
  }
}

// Naval combat is split by subphase because its two phases are not in the phasing list. Nobody
// acts while the sea area is being chosen, and each air support subphase belongs to one side;
// outside naval combat the test lets everyone by.
bool NavalCombatSidePasses(const TKROVGame& game, TSides Side) {
  if (game.Phase() != pNavalCombatA && game.Phase() != pNavalCombatD) return true;
  using enum TNavalCombatSubPhase;
  switch (static_cast<TNavalCombatSubPhase>(game.FNCSubPhase)) {
    case NCspChooseSeaArea:
      return false;
    case NCspNavalAirSupportA:
      return Side == game.FPhasingSide;
    case NCspNavalAirSupportD:
      return Side == game.FNonPhasingSide;
    default:
      return true;
  }
}

bool CommunistChinese(const Session& session, const TUnit& U) {
  return session.countries &&
         session.countries->Is(U.CountryObject(), TNamedCountry::ncCommunistChina);
}

// The set-up rule: a unit of a set-up group, on a carrier or not aboard.
bool SetupRule(const TUnit& U, const Session& session, const TKROVGame& game) {
  // A group index of 0 means the unit belongs to no set-up group, so it cannot be placed.
  if (!session.view.setupFormExists || U.SetupGroupIndex() == 0) return false;
  if (!OnCarrier(U) && U.AboardTransport()) return false;
  const TMajorCountry* setting = CurrSetupCountry(session, game);
  const TMajorCountry* china =
      session.countries ? session.countries->Major(TMajorCountries::mcChina) : nullptr;
  // While China is being set up by a local power other than China, only Communist Chinese units
  // may be placed. Testing setting first keeps two null pointers from counting as a match.
  if (setting && setting == china && game.FLocalMajorPower != china)
    return CommunistChinese(session, U);
  return true;
}

// The tests run from the power's choice of action to the unit's own hex, and all must hold. The
// session must have a map, which is read once the action and the rail moves have passed.
bool CanActInRail(const TUnit& U, const Session& session, const TMajorCountry& P) {
  if (!U.CanRailMove()) return false;
  const bool air = U.IsAirUnit();
  // A factory is railed as a land unit, so it needs a land or combined action. A unit that is
  // neither land, factory nor air is refused below.
  const bool land = U.IsLandUnit() || U.UnitType() == utFactory;
  const TMPAction action = P.Action_Choice;
  if (land) {
    if (action != TMPAction::aLand && action != TMPAction::aCombined) return false;
  } else if (air) {
    if (action != TMPAction::aAir && action != TMPAction::aCombined) return false;
  } else {
    return false;
  }
  // A Communist Chinese unit spends Communist China's own rail moves.
  const TKROVGame* game = session.Game();
  const std::uint8_t railMoves = CommunistChinese(session, U) && game != nullptr
                                     ? game->CommunistChinaCurrLimits.RailMoves
                                     : P.CurrLimits().RailMoves;
  if (railMoves == 0) return false;
  const TMap& map = *session.map;
  // Headquarters and railway guns need only a railway in the hex, where other units need a
  // station.
  const bool station = map.IsStationHex(U.Column(), U.Row()) ||
                       ((IsHQType(U.UnitType()) || U.UnitType() == utRailwayGun) &&
                        map.RailInHex(U.Column(), U.Row()));
  if (!station) return false;
  // An enemy zone of control blocks the rail move unless another land unit shares the hex.
  if (!U.OtherLandUnitInHex() && U.InEnemyZOC()) return false;
  return U.HasRailDestination();
}

bool CanActInLandMovement(const TUnit& U, const Session& session, const TMajorCountry& P) {
  if (!U.CanLandMove() || U.CurrMove() == 0) return false;
  // A Communist Chinese unit spends Communist China's own land moves.
  const TKROVGame* game = session.Game();
  const std::uint8_t landMoves = CommunistChinese(session, U) && game != nullptr
                                     ? game->CommunistChinaCurrLimits.LandMoves
                                     : P.CurrLimits().LandMoves;
  // Running out of land moves stops only a unit that has not started. With landMoves 0, a unit
  // with MPUsed 2 passes this line, while one with MPUsed 0 needs LandMovesForFree.
  if (landMoves == 0 && U.MPUsed() == 0 && !U.LandMovesForFree()) return false;
  if (!U.CanLandMoveFromHex()) return false;
  // A fresh unit is done here. One that has begun to move may continue only if it is in the last
  // land move of the local major power, so starting another stack's move ends its chance to go on.
  if (U.MPUsed() == 0) return true;
  const TMajorCountry* local = game ? game->FLocalMajorPower : nullptr;
  if (!local || !session.unitStacks) return false;
  return session.unitStacks->LastLandMove[static_cast<std::size_t>(local->Value)].UnitInStack(&U);
}

bool CanActInInvasion(const TUnit& U, const Session& session, const TMajorCountry& P) {
  if (P.CurrLimits().LandMoves == 0 || !U.CanInvade()) return false;
  // The sea area number is checked against the count before it is used as an index.
  if (!session.seaAreas || U.SeaArea() >= session.seaAreas->Count()) return false;
  THexList& adjacent = session.seaAreas->GetItem(U.SeaArea())->AdjacentHexes();
  // The loop stops at the first adjacent hex the unit can invade, as one is enough.
  bool any = false;
  for (std::int32_t i = 0; !any && i < adjacent.Count(); ++i)
    any = U.CanInvadeIntoHex(adjacent.GetItem(i));
  if (!any) return false;
  if (P.CurrLimits().LandAttacks != 0) return true;
  // Without land attacks left, only to join a combat declared beside the sea area.
  const TLandCombatHexList* combats = session.landCombats.get();
  for (std::int32_t i = 0; combats != nullptr && i < combats->Count(); ++i) {
    const TLandCombatHex* combat = combats->GetItem(i);
    // The combat's hex must border the unit's own sea area and be one it can invade; a combat
    // declared on another coast does not help.
    if (combat != nullptr && adjacent.SearchHex(combat->Hex) && U.CanInvadeIntoHex(combat->Hex))
      return true;
  }
  return false;
}

bool CanActInLandCombatDeclaration(const TUnit& U) {
  if (!U.CanLandAttack()) return false;
  // Sides 0 to 5 are tried in turn. The hex is read only after AdjacentHexLegal has returned true,
  // because && skips CanLandAttackHex otherwise.
  for (THexsideRange side = 0; side < 6; ++side) {
    TSmallPoint hex;
    if (TMap::AdjacentHexLegal(U.Column(), U.Row(), side, hex) && U.CanLandAttackHex(hex))
      return true;
  }
  return false;
}

bool CanActInEmergencyHQSupply(const TUnit& U, const TKROVGame& game, const TMajorCountry& P) {
  if (!U.OnMap || !IsHQType(U.UnitType()) || U.Disrupted() || U.EmergencySupplyHQ()) return false;
  if (P.Side() != game.FNonPhasingSide) return false;
  // Stays null when the unit has no country, the country has no home, or the home is not a minor
  // country; the surprise test is then skipped. A minor home country surprised by anyone bars its
  // headquarters.
  const TMinorCountry* home = nullptr;
  if (const TGovernedArea* area = U.CountryObject()) {
    const TGovernedArea* h = area->HomeCountry();
    home = h ? h->AsMinorCountry() : nullptr;
  }
  if (home && home->SurprisedBy.any()) return false;
  Session& session = U.GameSession();
  // The invasion test is made only when no unit traces supply to this headquarters; either one is
  // enough.
  return SomeUnitTracesSupplyTo(session, U) || HQSuppliesAnInvasionNotional(session, U);
}

// The unit already supports a land combat as its attacking or defending HQ.
bool SupportsALandCombat(const TUnit& U, const Session& session, bool Defending) {
  // The match is by address, so it finds this very unit and not another of the same type. The
  // phase table uses it to keep a headquarters already committed on that side of a combat from
  // being chosen again.
  const TLandCombatHexList* combats = session.landCombats.get();
  for (std::int32_t i = 0; combats != nullptr && i < combats->Count(); ++i) {
    const TLandCombatHex* combat = combats->GetItem(i);
    if (combat == nullptr) continue;
    const TUnit* hq = Defending ? combat->HQD : combat->HQA;
    if (hq == &U) return true;
  }
  return false;
}

// Air units are removed in the removal subphase; otherwise the units of
// the tray are placed.
bool CanActInReinforcement(const TUnit& U, const Session& session, const TKROVGame& game) {
  const TReinforceSubPhase sub = ReinforceSubPhaseNow(session);
  const TMajorCountry* local = game.LocalMajorPower();
  // If the local power is absent or not among those still to decide, the removal subphase falls
  // through to the set-up rule below, since it is not RspDone either.
  if (sub == TReinforceSubPhase::RspRemoveAir && local != nullptr &&
      InMajorSet(game.NeedToDecideMajorPowers, local->Value)) {
    return U.CanRemoveAir();
  }
  return sub != TReinforceSubPhase::RspDone && SetupRule(U, session, game);
}

// The phase table, once the side gates and the limits have let the unit by.
bool CanActInPhase(const TUnit& U, const Session& session, const TKROVGame& game,
                   const TMajorCountry& P) {
  const TPhase phase = game.Phase();
  switch (phase) {
    case pSetup:
    case pDeclareWar:
    case pPartisan:
      return SetupRule(U, session, game);
    case pReinforcement:
      return CanActInReinforcement(U, session, game);
    case pNavalAir:
      // An air unit already flying at sea is accepted before CanNavalAir and the rebase test are
      // asked.
      if (U.IsAirUnit() && U.Flying() && U.AtSea) return true;
      return U.CanNavalAir() && CanAirUnitRebase(AspNone, U);
    case pNavalMovement: {
      if (!U.CanNavalMove() || U.MovedInImpulse() || U.AboardTransport()) return false;
      // A ship at sea in a section other than 0 passes without the movement and range tests. In
      // section 0 or off the sea it needs both above zero, and a unit that is not a TNavalUnit
      // fails on the null cast.
      if (U.AtSea && U.Section() != 0) return true;
      const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
      return U.CurrMove() > 0 && ship && ship->CurrRange() > 0;
    }
    case pNavalCombatA:
    case pNavalCombatD:
      return NavalAirSupportSubphase(session) && U.CanNavalAir() && CanAirUnitRebase(AspNone, U);
    case pRailMovement:
      return CanActInRail(U, session, P);
    case pLandMovement:
      return CanActInLandMovement(U, session, P);
    case pUnloadLandUnits:
      return U.CanUnloadFrom(pUnloadLandUnits);
    case pInvasion:
      return CanActInInvasion(U, session, P);
    case pLandCombatDeclaration:
      return CanActInLandCombatDeclaration(U);
    case pEmergencyHQSupply:
      return CanActInEmergencyHQSupply(U, game, P);
    case pShoreBombardmentD:
    case pShoreBombardmentA:
      return U.CanShoreBombard(phase == pShoreBombardmentA);
    case pHQSupportD:
      return U.CanHQSupportD() && !SupportsALandCombat(U, session, true);
    case pHQSupportA:
      return U.CanHQSupportA() && !SupportsALandCombat(U, session, false);
    case pLandCombatResolution: {
      if (!session.unitStacks) return false;
      const TUnitStacks& stacks = *session.unitStacks;
      // Membership of the stack for the current subphase is the whole test; the other subphases of
      // the resolution let no unit act.
      switch (LandCombatSubPhaseNow(session)) {
        case TLandCombatResSubPhase::LCRspRetreats:
          return stacks.RetreatStack.UnitInStack(&U);
        case TLandCombatResSubPhase::LCRspAdvanceAfterCombat:
          return stacks.AdvanceStack.UnitInStack(&U);
        default:
          return false;
      }
    }
    case pAirRebase:
      // An air unit that cannot rebase, like any other unit, may still qualify by unloading in
      // this phase.
      if (U.CanRebase() && CanAirUnitRebase(AspNone, U)) return true;
      return U.CanUnloadFrom(pAirRebase);
    case pHQReorganization:
      return U.CanReorganize();
    case pTRSSupply:
      return U.CanTRSSupply();
    case pStayAtSeaA:
    case pStayAtSeaD:
      return U.StayingAtSea() || U.CanStayAtSea();
    case pReturnToBaseA:
    case pReturnToBaseD:
      return U.CanReturnToBase();
    case pUseOil:
      return U.Disrupted() && U.OilNeeded() != TCurrency{};
    case pBreakDown:
      return U.CanBreakDown();
    case pNavalRepair: {
      const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
      return ship && ship->Damaged();
    }
    case pReform:
      return U.CanReform();
    case pVichy: {
      if (game.VichySubPhase != TVichySubPhase::vspSetup) return false;
      // The controller is asked again because P no longer shows Vichy France: CanMoveInPhase has
      // replaced it by the power that controls Vichy France.
      const TMajorCountry* controller = U.ControllingMajorPower();
      return controller && controller->Value == TMajorCountries::mcVichyFrance &&
             SetupRule(U, session, game);
    }
    case pFactoryDestruction:
      return CanDestroyFactories(U, session, P);
    default:
      return false;
  }
}

}  // namespace

// The gates run from general to particular: on the map, digression, organisation, deciding power,
// side, actions, supply, then the phase table. A digression and an air-mission phase each return
// early with their own answer, so the gates after those points do not apply to them. Without a
// game or a deciding power the answer is false.
bool TUnit::CanMoveInPhase(TAirSubPhase SP) const {
  if (!OnMap) return false;
  const Session& session = GameSession();
  const TKROVGame* game = session.Game();
  if (!game) return false;
  if (game->DigressionInProgress) return DigressionAdmits(*this, session, *game, SP);
  if (!PassesOrganisationGate(*this, session, *game, SP)) return false;

  const TMajorCountry* P = ControllingMajorPower();
  if (!P) return false;
  if (P->Value == TMajorCountries::mcVichyFrance) {
    if (!P->LegalCountry()) return false;
    // From here on side, actions and limits are those of the power controlling Vichy France, not
    // of Vichy France itself.
    P = game->VichyFranceController;
    if (!P) return false;
  }
  const TPhase phase = game->Phase();
  if (IsAirMissionPhase(phase)) return CanActInAirPhase(*this, session, *game, *P, SP);

  const TSides side = P->Side();
  if (!SidePasses(*game, phase, side) || !NavalCombatSidePasses(*game, side)) return false;
  // The exception covers a submarine in naval movement that stands in one of its power's recorded
  // starting hexes, and it is void when NeutralNavalMoves holds. Passing it skips only the action
  // limit; the naval movement tests still apply.
  if (!P->HasActions(*this)) {
    // A submarine may leave its power's starting hexes without a naval move.
    if (UnitType() != utSubmarine || phase != pNavalMovement || P->NeutralNavalMoves() ||
        !game->SubStartingHexes[static_cast<std::size_t>(P->Value)].Find(Column(), Row())) {
      return false;
    }
  }
  // Lack of supply is checked here just for naval air missions and naval air support; other phases
  // leave it to their own tests.
  if (OutOfSupply() && (phase == pNavalAir || NavalAirSupportSubphase(session))) return false;
  return CanActInPhase(*this, session, *game, *P);
}

}  // namespace veltrana
