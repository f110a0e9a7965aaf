#pragma once
// The game object: where the game stands in the sequence of play, who decides,
// the pending phase or subphase change, and one phase object per phase. One
// while a game exists, owned by the session.
//
// Subphase values are kept as their ordinals until their enumerations exist.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "countries/political_state.h"
#include "countries/vichy_types.h"
#include "game/decider_types.h"
#include "game/land_combat_result.h"
#include "game/surprise_state.h"
#include "game/phase_obj.h"
#include "game/phase_types.h"
#include "tables/game_date.h"
#include "units/aborting_units.h"
#include "world/hex_list.h"
#include "world/sea_area.h"
#include "world/weather_types.h"

namespace veltrana {

class Session;
class TPlayer;
class TMajorCountry;
class TSurpriseHex;
class TUnit;

class TKROVGame {
 public:
  TKROVGame();
  ~TKROVGame();
  TKROVGame(const TKROVGame&) = delete;
  TKROVGame& operator=(const TKROVGame&) = delete;

  // Position in the sequence of play.
  TDate FDate;  // the current date
  std::uint8_t FImpulse = 0;
  TPhase FPhase = TPhase::pSetup;
  TSides FSide = TSides::sdNone;
  std::uint8_t FSetupSubPhase = 0;
  // The position in the scenario's set-up order of the power being set up.
  std::uint8_t SetupOrderIndex = 0;
  std::uint8_t FAirSubPhase = 0;
  std::uint8_t FNCSubPhase = 0;
  TDate FEndDate;  // the last turn of the game
  // Vichy France and, while it is not conquered, Corsica.
  TCountrySet MetropolitanVichyFrance;
  TSides FInitiativeSide = TSides::sdNone;
  std::uint8_t FInitiativeBonus = 0;
  TSides FFirstSide = TSides::sdNone;
  TSides FPhasingSide = TSides::sdNone;
  TSides FNonPhasingSide = TSides::sdNone;
  TSides FNavalCombatSelectingSide = TSides::sdNone;

  // Deciders.
  TMajorCountrySet FDeciderMPGroup = 0;
  TMajorCountries FDeciderMP = TMajorCountries::mcGermany;
  TMajorCountrySet FLocalDeciderMPGroup = 0;
  TPlayer* FDeciderP = nullptr;
  TMajorCountry* FLocalMajorPower = nullptr;
  TDeciderTypes FDecider = TDeciderTypes::deKROV;
  TDeciderTypesSet FDeciderGroup = 0;
  bool LocalDeciding = false;
  bool ForceDeciderMP = false;

  // The pending change, applied by the next control step.
  bool PhaseChanging = false;
  bool SubPhaseChanging = false;
  TPhase PendingPhase = TPhase::pSetup;
  std::uint8_t PendingAirSubPhase = 0;
  std::uint8_t PendingDOWSubPhase = 0;
  std::uint8_t PendingReinforceSubPhase = 0;
  TMajorCountries PendingReinforceMP = TMajorCountries::mcGermany;
  std::uint8_t PendingNCSubPhase = 0;
  std::uint8_t PendingLCRSubPhase = 0;
  std::uint8_t PendingVichySubPhase = 0;
  // The phase changes that took effect here in the current turn and
  // impulse, by the phase each named: a copy of one of them that comes late
  // (both computers named it) is a duplicate, not a bad line. Only the phase
  // change check reads it; it is neither saved nor hashed.
  std::vector<TPhase> PhaseChangesMade;
  TDate PhaseChangesDate;
  std::uint8_t PhaseChangesImpulse = 0;
  void NotePhaseChangeMade(TPhase To);
  bool PhaseChangeMade(TPhase To) const;

  // Vichy France.
  TMajorCountry* VichyFranceController = nullptr;  // the Axis power that installed it
  TVichySubPhase VichySubPhase = TVichySubPhase::vspBegin;
  bool VichyAlliedMovedIn = false;
  TMajorCountry* VichyCollapser = nullptr;  // whose entry made it collapse
  // Set while the collapse of Vichy France is carried out.
  bool VichyCollapseInProgress = false;
  std::array<bool, kVichyGroupCount> VichyControl{};
  TMajorCountries VichyCountry = TMajorCountries::mcGermany;
  bool VichyCreated = false;
  // The major powers to which Vichy France is hostile.
  TMajorCountrySet VichyHostileTo = 0;
  // The Commonwealth warships the United States still gives (the US entry
  // option of the gift of destroyers sets it; production counts it down).
  std::uint8_t DestroyerGiftCount = 0;
  bool VichyHostile() const { return VichyHostileTo != 0; }

  // Working values.
  std::int32_t ModelessFormActive = 0;
  bool WeatherSetFirstTime = false;
  bool WeatherRolled = false;
  bool DeciderMPGroupChanged = false;
  bool AntiAirDamageDoneAllied = false;
  bool AntiAirDamageDoneAxis = false;
  TPhase OldPhase = TPhase::pSetup;
  TPhase OverstackedPhase = TPhase::pSetup;
  std::array<bool, kMajorCountryCount> AlignUsed{};
  std::uint8_t EntryChitsG = 0;
  std::uint8_t EntryChitsJ = 0;
  bool USEntryChitPicked = false;
  bool AllChoicesMade = false;
  bool USOccupyNorthernIrelandAnswered = false;
  bool BessarabiaChanged = false;
  bool FinnishBorderlandsChanged = false;
  // The USSR's claims on the Finnish Borderlands and on Bessarabia: 0 not
  // decided, 1 allowed, 2 denied.
  std::uint8_t FinnishClaimState = 0;
  std::uint8_t BessarabiaClaimState = 0;
  // Hungary's and Bulgaria's claims on Rumania: 0 not decided, 1 allowed,
  // 2 denied.
  std::uint8_t HungaryBulgariaClaimState = 0;
  // A claim waits for the asked major power's answer: the kind of the claim
  // record (514, 517 or 521; 0 none), the deciders to give back when the
  // answer comes and the major power that decides among them again.
  // A return of territory has been decided (record 575).
  bool ReturnDecisionMade = false;
  std::uint16_t PendingClaimQuestion = 0;
  TMajorCountrySet ClaimDeciderGroup = 0;
  TMajorCountries ClaimRestoreMP = TMajorCountries::mcGermany;
  // Questions about Rumania that the end of an impulse leaves to the next
  // declaration-of-war phase: Rumania aligns with Germany; Germany decides
  // on the Hungarian and Bulgarian claims.
  bool RumaniaAlignsPending = false;
  bool HungaryBulgariaClaimsPending = false;
  // Political state the alignment rules read: Germany has attacked the USSR
  // / Yugoslavia; peace has been enforced between the USSR and Rumania;
  // Spain has been given Gibraltar (once a game); the setting that lifts
  // the rules for declaring war and aligning; the Allied declarations of
  // war on countries of the Americas.
  bool GermanyAttackedUSSR = false;
  bool GermanyAttackedYugoslavia = false;
  bool USSRRumaniaPeaceEnforced = false;
  bool SpainGibraltarGiven = false;
  // The air transport phase's second pass (set by the air transport
  // missions); a reserved byte, the foreign troop commitment check's result
  // and the land combat window's hex, which a saved game keeps.
  bool AirTransportSecondPass = false;
  // The unit whose reorganisation points the reorganise dialog spends while
  // it is open (saved with the game).
  TUnit* CurrReorgUnit = nullptr;
  std::uint8_t SavedReservedByte = 0;
  bool FTCCompliance = false;
  TSmallPoint LandCombatWindowHex = kNoHex;
  bool UnrestrictedWarAlign = false;
  // The pact dialog of the entry phase has closed on the deciding computer
  // (cleared as it opens); the entry phase waits for it.
  bool PactDialogFinished = false;
  std::uint8_t AlliedDOWsOnAmericas = 0;
  // The rest of the political state (countries/political_state.h).
  TPoliticalState Political;
  // Communist China's own activity limits for the impulse, beside those of
  // the major powers: what the action chosen allows and what is left. Its
  // units spend these and the limits of the power that moves them.
  TLimits CommunistChinaTotalLimits;
  TLimits CommunistChinaCurrLimits;
  // The end of this impulse has been decided (record 350); cleared when the
  // game enters another phase, so a restore into pEndOfAction does not
  // decide it again.
  bool EndOfTurnDecided = false;
  std::int32_t CurrCombatID = -1;
  std::int32_t CurrNavalCombatID = -1;
  TSurpriseHex* CurrSurpriseHex = nullptr;  // not owned
  // The surprise-winner step (combat/surprise_step.h).
  TSurpriseStepState Surprise;
  // The current land combat: its result, how it was resolved, and the
  // losses still to take.
  TLandCombatResult CombatResult;
  TLandCombatResolution LandCombat;
  // The destructions each side still owes, by TSides.
  std::array<std::int32_t, 2> DestroyNeeded{};
  std::int32_t DisruptNeeded = 0;
  std::int32_t ShatterNeededOrig = 0;
  std::int32_t ShatterNeeded = 0;
  TMajorCountry* ReinforcementCountry = nullptr;
  std::array<bool, kMajorCountryCount> DeclaredWarOnMinorCountry{};
  // The sea areas fought over this impulse; an area plus 100 once its
  // combat has had an interception.
  TSeaAreaSet SeaAreaNavalCombats;
  // The naval-combat step may take its next step.
  bool NavalCombatStepReady = false;
  // Each side has finished the current step of the naval combat.
  bool AxisNavalCombatDone = false;
  bool AlliedNavalCombatDone = false;
  // A naval-combat subphase other than the first has been set.
  bool NavalCombatSubPhaseSet = false;
  // Every player's newly saved oil points are placed (record 20).
  bool OilPointsPlaced = false;
  // The ships and aircraft that abort, until the combat rules move them.
  TAbortingUnits AbortingUnits;
  // The Vichy set-up has been done (record 14 in the Vichy set-up).
  bool VichySetupDone = false;
  // Where each major power's submarines started a naval move this impulse:
  // from there a submarine moves without a naval move of its power.
  std::array<TSubStartingHexList, kMajorCountryCount> SubStartingHexes;

  // Decision bookkeeping and digressions.
  TMajorCountrySet NeedToDecideMajorPowers = 0;
  TMajorCountrySet SkippedMajorPowers = 0;
  TMajorCountries NeedToDecideMoveFirstMP = TMajorCountries::mcGermany;
  TMajorCountrySet DecidedMajorPowers = 0;
  // In the return-to-base phases: the deciding powers whose units that may
  // still return to base are all on sentry (their Done is enabled at once).
  TMajorCountrySet RTBAllSentryMPs = 0;
  TMajorCountrySet DecidedMajorPowersNSCAirSupp = 0;
  bool DigressionInProgress = false;
  bool NotDigressing = true;
  std::uint8_t CurrentDigression = 0;
  // Where the relocation digression returns to (a TDigressionReturns); its
  // value also chooses the hexes relocating units may go to.
  std::uint8_t DigRelocateReturn = 0;
  TMajorCountrySet DigressionMajorPowersToDecide = 0;
  TMajorCountrySet DigressionMajorPowersSkipped = 0;
  TMajorCountrySet DigOverrunMajorPowersToDecide = 0;
  TMajorCountrySet DigOverrunMajorPowersSkipped = 0;
  TMajorCountrySet DigRTBMajorPowersToDecide = 0;
  TMajorCountrySet DigRTBMajorPowersSkipped = 0;
  TMajorCountrySet DigNIMajorPowersToDecide = 0;
  TMajorCountrySet DigNIMajorPowersSkipped = 0;
  // The deciders when the naval interception began (FDeciderMPGroup and
  // FLocalMajorPower), given back when it ends.
  TMajorCountrySet DigNISavedMPG = 0;
  TMajorCountry* DigNISavedMP = nullptr;
  TMajorCountrySet DigNAMajorPowersToDecide = 0;
  TMajorCountrySet DigNAMajorPowersSkipped = 0;
  TMajorCountrySet DigOverstackedMajorPowersToDecide = 0;
  TMajorCountrySet DigOverstackedMajorPowersSkipped = 0;
  TMajorCountry* PriorToRelocateMP = nullptr;
  TMajorCountry* PriorToRebaseMP = nullptr;
  TMajorCountrySet PriorToRelocateMPG = 0;
  TMajorCountrySet PriorToRebaseMPG = 0;
  // The slots each kind of digression keeps when it starts: where it
  // returns (a TDigressionReturns) and the deciders it gives back.
  TMajorCountry* DigRelocateSavedMP = nullptr;
  TMajorCountrySet DigRelocateSavedMPG = 0;
  std::uint8_t DigOverrunReturn = 0;
  TMajorCountry* DigOverrunSavedMP = nullptr;
  TMajorCountrySet DigOverrunSavedMPG = 0;
  std::uint8_t DigRTBReturn = 0;
  TMajorCountry* DigRTBSavedMP = nullptr;
  TMajorCountrySet DigRTBSavedMPG = 0;
  std::uint8_t DigNIReturn = 0;
  TMajorCountry* DigCollapseVichySavedMP = nullptr;
  TMajorCountrySet DigCollapseVichySavedMPG = 0;
  // A return to base started inside a naval interception goes back to it.
  bool DigRTBInsideNI = false;
  // The players (by their number in the player table) that still have to
  // fix overstacked hexes, as this computer knows it: each computer drops
  // only its own player, so it is never compared between computers.
  std::bitset<256> DigOverstackedPlayers;
  TMajorCountrySet NextDeciderMPs = 0;
  TMajorCountrySet AirReservesMPs = 0;
  TMajorCountrySet ReinforcementMPs = 0;
  TMajorCountrySet RemoveableAirMPs = 0;

  const TDate& Date() const { return FDate; }
  std::uint8_t Impulse() const { return FImpulse; }
  std::uint8_t NCSubPhase() const { return FNCSubPhase; }
  TPhase Phase() const { return FPhase; }
  TSides Side() const { return FSide; }
  const TDate& EndDate() const { return FEndDate; }
  TTurn Turn() const { return FDate.Turn; }
  std::uint16_t Year() const { return FDate.Year; }

  // The write accessors with rules (phase_entry.cpp): entering a phase skips
  // the phases that do not apply, advances the turn and calls Initialize;
  // a new impulse or turn resets the state kept for it.
  void SetPhase(TPhase phase);
  // The phase that SetPhase(phase) would enter now, after the skips (a
  // query).
  TPhase PhaseEnteredFor(TPhase phase) const;
  void SetImpulse(std::uint8_t Value);
  void SetTurn(TTurn Value);
  void SetYear(std::uint16_t Value);
  void SetDate(const TDate& Value);
  void SetSide(TSides Value);
  // A new naval-combat subphase; choosing the sea area makes the leading
  // major powers of the selecting side decide.
  void SetNCSubPhase(std::uint8_t Value);

  // The date is the scenario's first turn.
  bool FirstTurn() const;
  // The date is the scenario's last turn.
  bool LastTurn() const;
  // The status text of the impulse ("New Game", "Axis #2").
  std::string GetImpulseString() const;

  // Stores without entering; for restore and new game.
  void BypassPhase(TPhase phase) { FPhase = phase; }
  void BypassDate(const TDate& date) { FDate = date; }
  void BypassImpulse(std::uint8_t Value) { FImpulse = Value; }
  void BypassSide(TSides Value) { FSide = Value; }
  void BypassDeciderMPGroup(TMajorCountrySet Value) { FDeciderMPGroup = Value; }

  // Deciders (deciders.cpp).
  TMajorCountrySet DeciderMPGroup() const { return FDeciderMPGroup; }
  void SetDeciderMPGroup(TMajorCountrySet G);
  TMajorCountries DeciderMP() const { return FDeciderMP; }
  TPlayer* DeciderP() const { return FDeciderP; }
  void SetDeciderP(TPlayer* P);
  TMajorCountry* LocalMajorPower() const { return FLocalMajorPower; }
  void SetLocalMajorPower(TMajorCountry* M);
  TMajorCountrySet LocalDeciderMPGroup() const { return FLocalDeciderMPGroup; }
  // The local major power's value; with none, the first of the local group
  // that was not skipped becomes it.
  TMajorCountries LocalDeciderMP();
  void SetLocalDeciderMP(TMajorCountries Value);
  // The first DeciderP change after a start or restore has been made.
  bool DeciderPChangedOnce = false;

  // The object of a phase, null for pSetup, pQuit and pNone.
  TPhaseObj* PhaseObject(TPhase phase) const {
    return FPhaseObjects[static_cast<std::size_t>(phase)].get();
  }
  // Puts another object in a phase's place (tests, and phases built later).
  void ReplacePhaseObject(TPhase phase, std::unique_ptr<TPhaseObj> object);

  // Pending-change requests: each records the change as record 12 and
  // applies it, so that every computer sets the pending fields alike.
  void SetPendingPhase(TPhase PhaseIn);
  void SetPendingAirSubPhase(std::uint8_t SubPhaseIn);
  void SetPendingDOWSubPhase(std::uint8_t SubPhaseIn);
  void SetPendingReinforceSubPhase(std::uint8_t SubPhaseIn, TMajorCountries MajPow);
  void SetPendingNCSubPhase(std::uint8_t SubPhaseIn);
  void SetPendingLCRSubPhase(std::uint8_t SubPhaseIn);
  void SetPendingVichySubPhase(std::uint8_t SubPhaseIn);

 private:
  // Entering a phase (phase_entry.cpp).
  void ResetImpulseState();
  void ResetTurnState();
  void EnterPhase(TPhase P);

  void RecordPending(bool subPhase, std::uint8_t kind, std::uint8_t value, TMajorCountries majPow,
                     TPhase phase);

  std::array<std::unique_ptr<TPhaseObj>, kPhaseCount> FPhaseObjects;
};

}  // namespace veltrana
