// Where the game moves forward: entering a phase, and the new impulse, turn,
// year, date and side, each with the state it resets.

#include <cstdio>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry.h"
#include "economy/production_compute.h"
#include "economy/production_phase.h"
#include "economy/resource_routes.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "recordlog/grl_state.h"
#include "combat/naval_combat_step.h"
#include "game/supply_recompute.h"
#include "savegame/saved_game.h"
#include "standins/savegame.h"
#include "game/dialog_manager.h"
#include "units/unit_vocabulary.h"
#include "world/map.h"
#include "ui/save_commands.h"

namespace veltrana {

namespace {

using enum TPhase;

// The game dialog of the reorganization of a unit.
constexpr int kReorganizationDialog = 35;

// Both ends are included, and the comparison follows the order in which TPhase is declared. Moving
// a phase in that enum changes each range test in this file, including the texts of
// GetImpulseString.
bool Between(TPhase p, TPhase first, TPhase last) {
  return p >= first && p <= last;
}

// Entering one of these phases clears every unit's undo data.
bool ClearsUndo(TPhase p) {
  switch (p) {
    case pPortAttack:
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
    case pAirTransport:
    case pUnloadLandUnits:
    case pInvasion:
    case pParadrop:
    case pShoreBombardmentD:
    case pShoreBombardmentA:
    case pHQSupportD:
    case pHQSupportA:
    case pGroundSupport:
    case pAirRebase:
    case pAirReorganization:
    case pReturnToBaseA:
    case pReturnToBaseD:
      return true;
    default:
      return false;
  }
}

// What SetPhase must do about the phase being left: clearUndo drops the units' undo data, and
// leavingStep allows the starting countries to be recorded when a movement phase follows.
struct TLeaving {
  bool clearUndo = false;
  bool leavingStep = false;
};

TLeaving Leaving(TPhase left, TPhase to) {
  switch (left) {
    case pSetup:
      // Leaving the set-up counts as leaving a step only when another set-up phase follows, and it
      // never clears undo data.
      return {false, to == pSetup};
    case pPortAttack:
    case pNavalAir:
    case pGroundStrike:
    case pRailMovement:
    case pUnloadLandUnits:
    case pInvasion:
    case pReturnToBaseA:
    case pReturnToBaseD:
      return {true, true};
    case pQuit:
    case pNone:
      return {ClearsUndo(to), false};
    default:
      break;
  }
  if (left == pNavalCombatA || left == pNavalCombatD || left == pLandCombatResolution ||
      left == pHQReorganization || Between(left, pPartisan, pStayAtSeaD) ||
      Between(left, pUseOil, pSurrender)) {
    // For these phases the one being entered decides about undo. Going from pUseOil to pAirRebase
    // clears it, while going from pUseOil to pFinalReorganization does not.
    return {ClearsUndo(to), true};
  }
  return {false, true};
}

bool VichyPhaseApplies(const Session& session) {
  // The Vichy phase runs only while Vichy France is out of play and France
  // stands unconquered: that is when Vichy France can still be created.
  if (!session.countries) return false;
  const TMajorCountry* vichy = session.countries->Major(TMajorCountries::mcVichyFrance);
  const TMajorCountry* france = session.countries->Major(TMajorCountries::mcFrance);
  const bool vichyLegal = vichy != nullptr && vichy->LegalCountry();
  // An unconquered France that is legal and a Vichy France that is not must come together. If
  // either fails, SkipPhase sends pVichy on to pLiberation.
  return !vichyLegal && france != nullptr && france->LegalCountry() && !france->Conquered();
}

TPhase SkipPhase(const Session& session, const TKROVGame& game, TPhase P) {
  const TScenarioType scenario = session.setup.scenario;
  const bool guadalcanal = scenario == TScenarioType::scGuadalcanal;
  const bool last = game.LastTurn();
  // Each call makes one jump only, and PhaseEnteredFor repeats it until the phase stays the same.
  // In Guadalcanal, when no US entry is needed, pUSEntry leads to pProdPlanningPrelim and from
  // there to pStayAtSeaA.
  switch (P) {
    case pReinforcement:
      return game.FirstTurn() && game.Impulse() < 2 ? pInitiative : P;
    case pLending:
      return static_cast<int>(scenario) < 2 ? pInitiative : P;
    case pEntry:
      return last ? pConquest : P;
    case pUSEntry:
      if (last) return pConquest;
      return USEntryNeeded(session) ? P : pProdPlanningPrelim;
    case pProdPlanningPrelim:
      if (last) return pConquest;
      return guadalcanal ? pStayAtSeaA : P;
    case pProdPlanningFinal:
      if (last) return pConquest;
      return guadalcanal ? pSearchAndSeizure : P;
    case pNavalRepair:
      if (last) return pConquest;
      return guadalcanal ? P : pProduction;
    case pProduction:
      if (last) return pConquest;
      return guadalcanal ? pReform : P;
    case pVichy:
      return VichyPhaseApplies(session) ? P : pLiberation;
    default:
      return P;
  }
}

// A new year: a country that has been at war is no longer neutral this year.
void NewYearNeutrality(Session& session) {
  if (!session.countries) return;
  const CountryState& countries = *session.countries;
  const TCountryTable& all = countries.AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    TGovernedArea* area = all.GetItem(i);
    TMinorCountry* minor = area != nullptr ? area->AsMinorCountry() : nullptr;
    // Major powers give null from AsMinorCountry and are passed over. A minor that has never been
    // at war keeps its flag.
    if (minor != nullptr && !minor->NeverInWar()) minor->SetNeutralThisYear(false);
  }
}

// The Soviet resources of Barbarossa last one turn; the next turn may add
// them again.
void DeleteBarbarossaResources(Session& session) {
  if (!session.map) return;
  TGameResList& resources = session.map->FResourceList;
  resources.BarbarossaResourcesAdded = false;
  // The walk runs from the end so that a deletion cannot shift an entry still to be visited.
  // Entries already deleted are skipped before their resource is read.
  for (std::int32_t i = resources.Count() - 1; i >= 0; --i) {
    if (resources.GetDeleted(i)) continue;
    const TGameRes* resource = resources.GetItem(i)->AsResource();
    if (resource != nullptr && resource->IsUSSR()) resources.Delete(i);
  }
}

// Runs Initialize; false when the phase ended the game there.
bool InitializePhase(Session& session, TKROVGame* game, TPhase P) {
  if (TPhaseObj* object = game->PhaseObject(P)) object->Initialize();
  // The game pointer is only compared here, not followed, because Initialize may have replaced or
  // ended the game. After false, a caller must not touch the phase object or any member of the
  // game.
  return session.Game() == game;
}

}  // namespace

TPhase TKROVGame::PhaseEnteredFor(TPhase phase) const {
  const Session& session = CurrentSession();
  TPhase P = phase;
  // The loop ends only because the jumps lead to a phase that maps to itself. A new rule in
  // SkipPhase that pointed back to an earlier phase of the chain would never finish.
  for (TPhase skipped = SkipPhase(session, *this, P); skipped != P;
       skipped = SkipPhase(session, *this, P)) {
    P = skipped;
  }
  return P;
}

void TKROVGame::SetPhase(TPhase phase) {
  Session& session = CurrentSession();
  const bool restoring = session.control.RestoringGame;
  TPhase P = phase;
  TLeaving leaving;
  // The phase asked for is judged here, before any skipping, and FPhase still holds the one being
  // left. When quitting or restoring, both flags stay false.
  if (P != pQuit && !restoring) leaving = Leaving(FPhase, P);
  if (leaving.clearUndo) UndoClearAll(session);
  P = PhaseEnteredFor(P);
  // Entering the current phase again does nothing, also when skipping has led back to it. The
  // set-up is the exception, since it may follow itself.
  if (P == FPhase && P != pSetup) return;
  if (leaving.leavingStep && (P == pNavalMovement || P == pRailMovement || P == pLandMovement)) {
    // The commitment check of the coming moves compares against where each
    // unit stands now.
    SetStartingCountriesFromHexes(session);
  }
  if (!restoring) session.Shell().SetGameSaved(false);
  // The new phase is stored before EnterPhase runs, because the steps there already read it.
  // SetImpulse, for one, shows a text that GetImpulseString chooses by FPhase.
  FPhase = P;
  session.control.GameStateSettled = true;
  if (P != pEndOfAction) EndOfTurnDecided = false;
  if (!IsAirMissionPhase(P)) session.Shell().ShowPhase(true);
  session.Shell().EnableActivities(FLocalMajorPower != nullptr &&
                                   Between(P, pPortAttack, pAirReorganization));
  if (restoring) {
    // A restored phase is not entered again; only what its dialogs show is
    // brought back.
    if (P == pProdPlanningPrelim || P == pProdPlanningFinal)
      Political.NeedsProductionCompute = true;
    if (P == pHQReorganization && session.view.reorganizationUnit >= 0) {
      OpenGameDialog(session, kReorganizationDialog);
    }
    return;
  }
  EnterPhase(P);
  // Initialize may have ended this game, so the member is left at once if another game, or none,
  // is current.
  if (session.Game() != this) return;
  EnableSave(session, true);
}

void TKROVGame::EnterPhase(TPhase P) {
  Session& session = CurrentSession();
  TPhaseObj* object = PhaseObject(P);
  // The automatic save comes after the steps before Initialize.
  auto autoSave = [&session](bool override) { AutoSaveGame(session, override, true); };
  if (IsAirMissionPhase(P)) {
    // The air-mission phases keep their current subphase on the game.
    FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspCAP);
    autoSave(false);
    InitializePhase(session, this, P);
    return;
  }
  switch (P) {
    case pSetup:
      return;
    case pReinforcement:
      // A new turn.
      if (FDate.Turn == TTurn::tNovDec) {
        SetYear(static_cast<std::uint16_t>(FDate.Year + 1));
        NewYearNeutrality(session);
        SetTurn(TTurn::tJanFeb);
      } else {
        SetTurn(static_cast<TTurn>(static_cast<int>(FDate.Turn) + 1));
      }
      SetImpulse(1);
      // The computers walk their powers as soon as the phase starts: each
      // saves its entry for itself (see AutoSaveGameAlike).
      AutoSaveGameAlike(session, false, true);
      InitializePhase(session, this, P);
      return;
    case pInitiative:
    case pEndOfAction:
      autoSave(true);
      InitializePhase(session, this, P);
      return;
    case pWeather:
    case pDeclareWar:
      autoSave(false);
      if (InitializePhase(session, this, P)) session.Shell().ShowPhase(true);
      return;
    case pProdPlanningPrelim:
    case pProdPlanningFinal:
      ResetResourceRouteHexGrid(session);
      autoSave(false);
      InitializePhase(session, this, P);
      return;
    case pProduction:
      // Each turn's production phase does its entry work anew.
      if (auto* production = dynamic_cast<TPhaseProduction*>(object)) {
        // The flags are cleared before the save and before Initialize; left set from last turn,
        // they would mark this turn's production as already begun or done.
        production->InitializingProd = false;
        production->InitializedProd = false;
      }
      autoSave(false);
      InitializePhase(session, this, P);
      return;
    case pUseOil:
      session.GRL().SendGRLOn = true;
      autoSave(true);
      InitializePhase(session, this, P);
      return;
    case pFinalReorganization:
    case pMinorSupport:
    case pMutualPeace:
    case pVichy:
    case pLiberation:
    case pSurrender:
    case pVictory:
    case pGameEnd:
    case pFactoryDestruction:
      autoSave(P != pFactoryDestruction);
      // Initialized stays false while Initialize runs and turns true only if the game is still the
      // current one. Otherwise object may no longer exist.
      if (object != nullptr) object->Initialized = false;
      if (InitializePhase(session, this, P) && object != nullptr) object->Initialized = true;
      return;
    case pConquest:
      autoSave(true);
      if (object != nullptr) object->Initialized = false;
      InitializePhase(session, this, P);
      return;
    case pQuit:
      session.Shell().ShowPhase(true);
      autoSave(true);
      return;
    case pNone:
      session.Shell().ShowPhase(true);
      SetSide(FPhasingSide);
      autoSave(true);
      return;
    default:
      autoSave(false);
      InitializePhase(session, this, P);
      return;
  }
}

void TKROVGame::SetImpulse(std::uint8_t Value) {
  Session& session = CurrentSession();
  FImpulse = Value;
  session.Shell().ShowImpulse(GetImpulseString());
  // While a game is restored, the impulse is stored and shown but nothing is reset, so the
  // restored state of the impulse is kept.
  if (!session.control.RestoringGame) ResetImpulseState();
}

void TKROVGame::ResetImpulseState() {
  Session& session = CurrentSession();
  if (session.countries) {
    TCountryTable& all = session.countries->AllCountries;
    for (int i = 0; i < all.Count(); ++i) {
      TGovernedArea* area = all.GetItem(i);
      if (area == nullptr) continue;
      if (TMinorCountry* minor = area->AsMinorCountry()) minor->SurprisedBy.reset();
      if (TMajorCountry* major = area->AsMajorCountry()) major->DeclaredWarThisImpulse.reset();
    }
  }
  CurrCombatID = -1;
  CurrNavalCombatID = -1;
  DeclaredWarOnMinorCountry.fill(false);
  Political.USDOWTriedGermanyItaly = false;
  Political.USDOWTriedJapan = false;
  SeaAreaNavalCombats.reset();
  // Supply follows only when the reset of the units reports that it is needed. While a new game is
  // being created both sides are still marked as changed, but the computation is left out.
  if (ResetUnitsForImpulse(session, FImpulse)) {
    MarkSupplyChangedBothSides(session);
    if (!session.control.CreatingNewGame) DetermineSupply(session);
  }
  WeatherRolled = false;
}

void TKROVGame::SetTurn(TTurn Value) {
  Session& session = CurrentSession();
  // Setting the same turn again only refreshes the display. SetDate needs the reset even then,
  // which is why it does not go through here.
  if (Value != FDate.Turn) {
    FDate.Turn = Value;
    session.Shell().ShowTurn(FDate.AsString());
    if (!session.control.RestoringGame) ResetTurnState();
    return;
  }
  session.Shell().ShowTurn(FDate.AsString());
}

void TKROVGame::ResetTurnState() {
  Session& session = CurrentSession();
  NewTurnPolitics(session, static_cast<std::uint8_t>(FDate.Turn));
  NewTurnEconomy(session);
  DeleteBarbarossaResources(session);
  if (session.setup.scenario != TScenarioType::scFascistTide || FDate.Year <= 1941 ||
      !session.countries) {
    return;
  }
  // From 1942 on the Western Allies' activity limits halve every turn.
  auto halve = [](std::uint8_t v) { return static_cast<std::uint8_t>((v + 1) / 2); };
  for (TMajorCountries mc : {TMajorCountries::mcUnitedStates, TMajorCountries::mcCommonwealth}) {
    TMajorCountry* power = session.countries->Major(mc);
    if (power == nullptr) continue;
    for (bool total : {false, true}) {
      TLimits limits = total ? power->TotalLimits() : power->CurrLimits();
      limits.AirMissions = halve(limits.AirMissions);
      limits.NavalMoves = halve(limits.NavalMoves);
      limits.RailMoves = halve(limits.RailMoves);
      limits.LandMoves = halve(limits.LandMoves);
      if (total) {
        power->SetTotalLimits(limits);
      } else {
        power->SetCurrLimits(limits);
      }
    }
  }
}

void TKROVGame::SetYear(std::uint16_t Value) {
  if (Value != FDate.Year) FDate.Year = Value;
  CurrentSession().Shell().ShowTurn(FDate.AsString());
}

void TKROVGame::SetDate(const TDate& Value) {
  // Through the accessors, as a change of year and turn even when neither
  // changes, so that the turn's state is always reset.
  Session& session = CurrentSession();
  // The copy is needed because Value may refer to FDate itself, and the next line would then wipe
  // the year before it is read.
  const TDate date = Value;
  FDate.Year = 0;
  SetYear(date.Year);
  FDate.Turn = date.Turn;
  session.Shell().ShowTurn(FDate.AsString());
  if (!session.control.RestoringGame) ResetTurnState();
}

void TKROVGame::SetSide(TSides Value) {
  FSide = Value;
  Session& session = CurrentSession();
  // While restoring, only the side is stored; the deciders are not chosen anew.
  if (session.control.RestoringGame) return;
  if (Value == TSides::sdNone) {
    SelectLocalDeciderMP(session);
  } else {
    SetDecidersSide(session, Value);
  }
}

void TKROVGame::SetNCSubPhase(std::uint8_t Value) {
  Session& session = CurrentSession();
  using enum TNavalCombatSubPhase;
  const auto subPhase = static_cast<TNavalCombatSubPhase>(Value);
  // A new round of air support starts with no major power having decided. Without this, decisions
  // from the round before would still count.
  if (subPhase == NCspNavalAirSupportA || subPhase == NCspNavalAirSupportD) {
    DecidedMajorPowersNSCAirSupp = 0;
  }
  FNCSubPhase = Value;
  NavalCombatSubPhaseApplied(session, Value);
  if (subPhase != NCspChooseSeaArea) {
    NavalCombatStepReady = true;
  } else {
    // The side that chooses where to fight next: its leader in each combat
    // decides.
    FNavalCombatSelectingSide = FPhase == pNavalCombatA ? FPhasingSide : FNonPhasingSide;
    NeedToDecideMajorPowers = NavalCombatSideLeaders(session, FNavalCombatSelectingSide);
    SetDeciderGroup(session, NeedToDecideMajorPowers);
    if (FPhase == pNavalCombatA || FPhase == pNavalCombatD) {
      if (TPhaseObj* object = PhaseObject(FPhase)) object->Initialized = true;
    }
    // Online only the selecting side's computers take the step.
    if (session.GRL().GameMode != 2 ||
        (FLocalMajorPower != nullptr && FLocalMajorPower->Side() == FNavalCombatSelectingSide)) {
      NavalCombatStepReady = true;
    }
  }
  session.Shell().ShowPhase(false);
}

bool TKROVGame::FirstTurn() const {
  const TScenarioData& scenario = CurrentSession().setup.currentScenario;
  return FDate.Year == scenario.StartYear && FDate.Turn == scenario.StartTurn;
}

bool TKROVGame::LastTurn() const {
  return FDate.EqualsDate(FEndDate);
}

std::string TKROVGame::GetImpulseString() const {
  // The phase tests come before the impulse, so a new turn reads "New Turn" although its impulse
  // is already 1. Elsewhere the third impulse of the Axis reads "Axis #3", and impulse 0 or no
  // phasing side gives an empty text.
  if (FPhase == pSetup) return "New Game";
  if (Between(FPhase, pReinforcement, pInitiative)) return "New Turn";
  if (Between(FPhase, pPartisan, pVictory)) return "End of Turn";
  if (FPhase == pGameEnd) return "Game Over";
  if (FImpulse != 0 && FPhasingSide != TSides::sdNone) {
    char text[32];
    std::snprintf(text, sizeof text, "%s #%d", FPhasingSide == TSides::sdAxis ? "Axis" : "Allied",
                  static_cast<int>(FImpulse));
    return text;
  }
  return "";
}

}  // namespace veltrana
