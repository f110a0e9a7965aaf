/*
 * Works out which panels of the sequence of play are open, where the marker for the current step
 * stands and which help text belongs to a row. RedetermineDisplay rebuilds the state from the
 * game's phase and subphase: it keeps the first entry of Shown, appends a chain of panels from
 * parent to child, and puts the marker on one row. Rows are positions in the caption lists, and
 * many are computed as distances between TPhase values, so captions, phase order and row numbers
 * must change together. A click runs the other way: RowClick asks RowHelp for a group and slot,
 * and ShowHelp opens that text.
 */
#include "panels/seq_of_play_form.h"

#include <algorithm>
#include <array>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/land_combat_phase.h"
#include "game/naval_combat_hex.h"
#include "game/phase_obj.h"
#include "game/session.h"
#include "phases/naval_interception.h"
#include "standins/help.h"
#include "units/unit_game_moment.h"

namespace veltrana {

namespace {

using SopP = TSOPPanel;
using MC = TMajorCountries;

using TSopItems = std::vector<std::string>;

// Indexed by the value of TSOPPanel, so the lists must stand in the order of that enum. Inserting
// a caption shifts the rows after it, which the literal row numbers in RedetermineDisplay and
// RowHelp rely on. AirMissions does not read its entry, as Items answers from airMissionItems_.
// Built on the first call and kept, so references into it stay valid.
const std::array<TSopItems, kSOPPanelCount>& SopPanelItems() {
  static const std::array<TSopItems, kSOPPanelCount> items{
      TSopItems{"New Game", "New Turn", "New Impulse", "Naval", "Air", "Land", "Air Rebase", "Impulse End",
             "Turn End"},
      TSopItems{"Mode of Play", "Scenario", "Optional Rules", "Player Names", "Major Power Groups",
             "Lend Lease (by Side)", "Scrap (by MP)", "Setup (by MP)"},
      TSopItems{"Annual Additions", "Scrap", "Replacements", "Air Reserve", "Reinforcements", "Remove Air",
             "Trade (Lending)", "Initiative"},
      TSopItems{"Weather", "Declare War Majors", "Declare War Minors", "US Entry", "Neutrality Pacts",
             "Call Out Reserves", "Choose Aligner", "Setup Attacked Minors", "Align Minors",
             "Setup Aligned Minors", "Choose Action"},
      TSopItems{"Port Attacks", "Naval Air Missions", "Naval Movement", "Phasing Combat", "Non-phasing Combat"},
      TSopItems{"Strategic Bombing", "Carpet Bombing", "Ground Strikes"},
      TSopItems{"Land Movement", "Land Combat"},
      TSopItems{"Air Reorganization", "HQ Reorganization", "Sea Reorganization", "End of Turn Check"},
      TSopItems{"Partisans", "Entry", "US Entry", "Prod. Planning Preliminary", "Stay At Sea (Phasing)",
             "Stay At Sea (Non-Phasing)", "Return To Base (Phasing)", "Return To Base (Non-Phasing)", "Use Oil",
             "Final Reorganization", "Breakdown Units", "Prod. Planning Final", "Search & Seizure",
             "Scrap Destroyed Units", "Naval Repair", "Build Units", "Reform Units", "Intelligence", "Peace",
             "Factory Destruction", "Victory Check", "End of Game"},
      TSopItems{"Naval Moves", "Intercepts", "Search", "Stop or Fight", "Interception Combat"},
      TSopItems{"Select Sea Area", "Att. Naval Air Support", "Def. Naval Air Support", "Commit Subs", "Search",
             "Abort Before Combat", "Include Sea Boxes", "Include US Units", "Surprise", "Choose Combat Type",
             "Air-to-Air Combat", "Kamikaze", "Def. AntiAircraft Fire", "Att. Naval Air Bombs",
             "Att. AntiAircraft Fire", "Def. Naval Air Bombs", "Def. ASW Pre-Fire", "Att. ASW Pre-Fire",
             "Att. Surface Fire", "Def. Surface Fire", "Def. ASW Fire", "Att. Sub Fire", "Att. ASW Fire",
             "Def. Sub Fire", "End of Round", "Att. Abort", "Def. Abort", "Next Combat Round"},
      TSopItems{"Rail Moves", "Land Moves", "Air Transport", "Debark Units", "Invasions", "Paradrops"},
      TSopItems{"Declare Attacks", "Notional Units", "HQ Emergency Supply", "Def. Shore Bombardment",
             "Att. Shore Bombardment", "Def. HQ Support", "Att. HQ Support", "Ground Support",
             "Resolve Land Combats"},
      TSopItems{"Select Land Combat", "Def. Snow Units", "Att. Snow Units", "Choose Assault or Blitz",
             "Combat Die Rolls", "Convert Shattered", "Assign Losses", "Hex Control", "Retreat",
             "Advance After Combat"},
      TSopItems{},
      TSopItems{"Select Location", "Arrange Units", "Defender Rolls", "Choose Att. Unit", "Apply Def. Roll",
             "Attacker Rolls", "Choose Def. Unit", "Apply Att. Roll", "Att. Abort or Stay", "Def. Abort or Stay",
             "Both Staying"},
      TSopItems{"Plot Anti-Aircraft Fire", "Anti-Aircraft Fire Result", "Assign AA Fire Damage"},
      TSopItems{"Ukraine", "Conquest", "Support Minor", "Mutual Peace", "Vichy", "Liberation", "Surrender"},
      TSopItems{"Vichy Declaration", "Vichy Control", "Move Non-French Land/Air", "Move Non-French Naval",
             "Move French At Sea", "Axis French Land/Air", "Axis French Naval", "Destroy French Units",
             "Allied French Land/Air", "Allied French Naval", "Vichy Production", "Vichy Setup",
             "French Units Off Map", "Unit Control", "Conquer France"},
  };
  return items;
}

// Indexed by the value of TAirSubPhase, so the order must follow that enum.
constexpr std::array<const char*, 14> kSopAirCaptions{
    "Combat Air Patrol", "Att. Bombers & Escorts", "Def. Bombers & Escorts", "Def. Interceptors",
    "Att. Interceptors", "Calculate Surprise",    "Air-to-Air Combat",      "Def. Anti-Aircraft Fire",
    "Att. Anti-Aircraft Fire", "Perform Mission", "Att. Return To Base",    "Def. Return To Base",
    "None",              "Done"};

int SopOrd(TPhase p) { return static_cast<int>(p); }

// Help slots count from 1 and phases from 0, so the phase with value 4 has slot 5 in group 2.
TSOPHelp SopPhaseHelp(TPhase p) { return {2, SopOrd(p) + 1}; }
TSOPHelp SopPhaseHelp(int ordinal) { return {2, ordinal + 1}; }

// The mission kind of an air-mission phase, 0 for another phase.
int SopKindOf(TPhase p) {
  using enum TPhase;
  // The numbers are the Kind that MissionSubPhases understands; a phase added here needs its list
  // of steps there too.
  switch (p) {
    case pPortAttack: return 1;
    case pStrategicBombardment: return 2;
    case pCarpetBombing: return 3;
    case pGroundStrike: return 4;
    case pAirTransport: return 5;
    case pParadrop: return 6;
    case pGroundSupport: return 7;
    case pAirReorganization: return 8;
    default: return 0;
  }
}

}  // namespace

TSeqOfPlayForm::TSeqOfPlayForm(Session& session) : session_(session) {}

// For AirMissions the result is the form's own list, which the next mission display refills in
// place; the other panels have fixed captions.
const std::vector<std::string>& TSeqOfPlayForm::Items(TSOPPanel Panel) const {
  if (Panel == SopP::AirMissions) return airMissionItems_;
  return SopPanelItems()[static_cast<std::size_t>(Panel)];
}

// The position in the returned list is the row in the AirMissions panel, so the same step can sit
// on different rows: AspAirAir is row 5 for kinds 1 and 7 but row 4 for the others. Kind 1 adds
// the surprise step; kind 7 adds the defender's flight and the attacker's anti-aircraft fire. An
// unknown kind gives an empty list.
std::vector<TAirSubPhase> TSeqOfPlayForm::MissionSubPhases(int Kind) {
  using enum TAirSubPhase;
  switch (Kind) {
    case 1:
      return {AspCAP,   AspFlyA,    AspInterceptD, AspInterceptA, AspSurprise, AspAirAir,
              AspAntiAirD, AspAttack, AspReturnA,    AspReturnD,    AspDone};
    case 7:
      return {AspCAP,      AspFlyA,     AspFlyD,   AspInterceptD, AspInterceptA, AspAirAir,
              AspAntiAirD, AspAntiAirA, AspAttack, AspReturnA,    AspReturnD,    AspDone};
    case 2: case 3: case 4: case 5: case 6: case 8:
      return {AspCAP,      AspFlyA,   AspInterceptD, AspInterceptA, AspAirAir,
              AspAntiAirD, AspAttack, AspReturnA,    AspReturnD,    AspDone};
    default:
      return {};
  }
}

// A value beyond the table gives an empty caption instead of reading past its end.
const char* TSeqOfPlayForm::AirSubPhaseCaption(TAirSubPhase Sub) {
  const auto i = static_cast<std::size_t>(Sub);
  return i < kSopAirCaptions.size() ? kSopAirCaptions[i] : "";
}

bool TSeqOfPlayForm::IsShown(TSOPPanel Panel) const {
  return std::any_of(Shown.begin(), Shown.end(), [Panel](const TSOPShown& s) { return s.Panel == Panel; });
}

// Appends without looking for duplicates, which is why RedetermineDisplay first cuts Shown back to
// one entry. Callers open the parent before the child.
void TSeqOfPlayForm::Show(TSOPPanel Panel, TSOPPanel Parent, int ParentRow) {
  Shown.push_back({Panel, Parent, ParentRow});
}

// There is one marker for the whole form, so a later call replaces an earlier one.
void TSeqOfPlayForm::PutFlag(TSOPPanel Panel, int Row) {
  FlagPanel = Panel;
  FlagRow = Row;
}

// Needs a running game. Returns false when the current air subphase is not among the steps of this
// kind; the panels the caller opened on the way here are then dropped as well.
bool TSeqOfPlayForm::AirMissions(int Kind, TSOPPanel Parent, int ParentRow) {
  const TKROVGame& game = *session_.Game();
  const std::vector<TAirSubPhase> subs = MissionSubPhases(Kind);
  const auto current = static_cast<TAirSubPhase>(game.FAirSubPhase);
  const auto at = std::find(subs.begin(), subs.end(), current);
  if (at == subs.end()) {
    // Only the main panel stays.
    Shown.resize(1);
    return false;
  }
  // Recorded only once the step is found, so MissionKind stays 0 after RedetermineDisplay when no
  // mission panel is shown.
  MissionKind = Kind;
  airMissionItems_.clear();
  for (TAirSubPhase s : subs) airMissionItems_.emplace_back(AirSubPhaseCaption(s));
  Show(SopP::AirMissions, Parent, ParentRow);
  // Position of the current step in this mission's list. In a port attack at AspAirAir it is 5:
  // the AirToAir panel hangs on row 5 and the marker goes to row 0 of that inner panel, not to the
  // mission's row.
  const int b = static_cast<int>(at - subs.begin());
  switch (current) {
    case TAirSubPhase::AspAirAir:
      Show(SopP::AirToAir, SopP::AirMissions, b);
      PutFlag(SopP::AirToAir, 0);
      break;
    case TAirSubPhase::AspAntiAirD:
    case TAirSubPhase::AspAntiAirA:
      Show(SopP::AntiAircraft, SopP::AirMissions, b);
      PutFlag(SopP::AntiAircraft, 0);
      break;
    case TAirSubPhase::AspNone:
      break;
    default:
      // Steps without a panel of their own carry the marker on the mission's row.
      PutFlag(SopP::AirMissions, b);
  }
  return true;
}

void TSeqOfPlayForm::NavalCombat(TSOPPanel Parent, int ParentRow) {
  Show(SopP::NavalCombat, Parent, ParentRow);
  // Without a current combat the panel still opens, but the marker is not moved onto it.
  if (CurrNavalCombat(session_) == nullptr) return;
  const auto sub = static_cast<TNavalCombatSubPhase>(session_.Game()->NCSubPhase());
  int row = static_cast<int>(sub);
  // The panel lists the attacker's bombs (row 13) before the attacker's anti-aircraft fire (row
  // 14), so these two get their rows by hand, while the other subphases use their own value. Both
  // tests look at sub, not row, so the second cannot undo the first.
  if (sub == TNavalCombatSubPhase::NCspAntiAirA) row = 14;
  if (sub == TNavalCombatSubPhase::NCspNavalAirA) row = 13;
  PutFlag(SopP::NavalCombat, row);
}

void TSeqOfPlayForm::RedetermineDisplay() {
  using enum TPhase;
  const TKROVGame* game = session_.Game();
  // Without a game, a local power or a decider the last display stays as it was, and Generation
  // does not move.
  if (game == nullptr || game->LocalMajorPower() == nullptr || game->FDeciderP == nullptr) return;
  ++Generation;
  const TPhase phase = game->Phase();
  const TMajorCountry* local = game->LocalMajorPower();
  // The flag.
  FreeFranceFlag = false;
  const CountryState* countries = session_.countries.get();
  const auto major = [countries](MC mc) { return countries != nullptr ? countries->Major(mc) : nullptr; };
  if (phase != pSetup) {
    // A local power that belongs to the deciding group sees its own flag; otherwise the flag of
    // the deciding power shows. If neither can be found the previous flag remains.
    const TMajorCountry* shown =
        InMajorSet(game->FLocalDeciderMPGroup, local->Value) ? local : major(game->DeciderMP());
    if (shown != nullptr) Flag = shown->EnabledFlag();
  } else {
    const MC setting = game->DeciderMP();
    const TMajorCountry* vichy = major(MC::mcVichyFrance);
    if (setting == MC::mcChina && session_.setup.SettingUpCommunistChina) {
      Flag = TFlagPicture{TFlagOwner::foCommunistChina, MC::mcChina, TFlagForm::ffFlag};
    } else if (setting == MC::mcFrance && vichy != nullptr && vichy->LegalCountry()) {
      Flag = TFlagPicture{TFlagOwner::foFreeFrance, MC::mcFrance, TFlagForm::ffFlag};
      FreeFranceFlag = true;
    } else if (const TMajorCountry* power = major(setting)) {
      Flag = power->EnabledFlag();
    }
  }
  // Keeps the main panel and drops what the last display opened; the code below only ever adds.
  Shown.resize(1);
  MissionKind = 0;
  const int o = SopOrd(phase);
  // Goes before the phase switch, because an interception fight is shown under the Interception
  // Combat row (4) of naval movement whatever the phase would open.
  if (NavalInterceptionInProgress(session_)) {
    Show(SopP::Naval, SopP::Main, 3);
    Show(SopP::NavalMovement, SopP::Naval, 2);
    NavalCombat(SopP::NavalMovement, 4);
    return;
  }
  switch (phase) {
    case pSetup:
      Show(SopP::NewGame, SopP::Main, 0);
      // Rows 5 to 7 are lend lease, scrap and setup. An open lend-lease form takes precedence over
      // an open scrap form.
      PutFlag(SopP::NewGame, session_.view.lendLeaseAirFormOpen ? 5 : session_.view.scrapFormOpen ? 6 : 7);
      break;
    case pReinforcement: {
      Show(SopP::NewTurn, SopP::Main, 1);
      const TPhaseObj* obj = game->PhaseObject(pReinforcement);
      const int sub = obj != nullptr ? obj->CurrentSubPhase(local->Value) : 0;
      // Up to RspRemoveAir the subphase value is the row itself. Later values have no row of their
      // own here, so the marker is not moved. A missing phase object counts as subphase 0.
      if (sub <= static_cast<int>(TReinforceSubPhase::RspRemoveAir)) PutFlag(SopP::NewTurn, sub);
      break;
    }
    case pLending:
    case pInitiative:
      Show(SopP::NewTurn, SopP::Main, 1);
      PutFlag(SopP::NewTurn, phase == pLending ? 6 : 7);
      break;
    case pWeather:
      Show(SopP::NewImpulse, SopP::Main, 2);
      PutFlag(SopP::NewImpulse, 0);
      break;
    case pDeclareWar: {
      Show(SopP::NewImpulse, SopP::Main, 2);
      const TPhaseObj* obj = game->PhaseObject(pDeclareWar);
      const int s = obj != nullptr ? obj->CurrentSubPhase(local->Value) : 0;
      // Row 0 is the weather, so subphases are shifted by one: 0 marks row 1, Declare War Majors.
      // Values past DspAlignMinor share row 9, Setup Aligned Minors.
      PutFlag(SopP::NewImpulse, s <= static_cast<int>(TDOWSubPhase::DspAlignMinor) ? s + 1 : 9);
      break;
    }
    case pChooseAction:
      Show(SopP::NewImpulse, SopP::Main, 2);
      PutFlag(SopP::NewImpulse, 10);
      break;
    case pPortAttack:
      Show(SopP::Naval, SopP::Main, 3);
      AirMissions(1, SopP::Naval, 0);
      break;
    case pNavalAir:
      Show(SopP::Naval, SopP::Main, 3);
      PutFlag(SopP::Naval, 1);
      break;
    case pNavalMovement:
      Show(SopP::Naval, SopP::Main, 3);
      Show(SopP::NavalMovement, SopP::Naval, 2);
      // Row 1 is Intercepts and row 0 the ordinary naval moves.
      PutFlag(SopP::NavalMovement, NavalInterceptionDigression(session_) ? 1 : 0);
      break;
    case pNavalCombatA:
    case pNavalCombatD:
      Show(SopP::Naval, SopP::Main, 3);
      NavalCombat(SopP::Naval, phase == pNavalCombatA ? 3 : 4);
      break;
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
      Show(SopP::Air, SopP::Main, 4);
      // The row is the distance from pStrategicBombardment, so the three phases must follow one
      // another in TPhase in the order of the Air panel's captions.
      AirMissions(SopKindOf(phase), SopP::Air, o - SopOrd(pStrategicBombardment));
      break;
    case pRailMovement:
    case pLandMovement:
    case pUnloadLandUnits:
    case pInvasion:
      Show(SopP::Land, SopP::Main, 5);
      Show(SopP::LandMoves, SopP::Land, 0);
      // Rows 2 and 5 are missing here because air transport and paradrops open a mission panel
      // below them in the next case.
      PutFlag(SopP::LandMoves, phase == pRailMovement ? 0 : phase == pLandMovement ? 1 : phase == pUnloadLandUnits ? 3 : 4);
      break;
    case pAirTransport:
    case pParadrop:
      Show(SopP::Land, SopP::Main, 5);
      Show(SopP::LandMoves, SopP::Land, 0);
      AirMissions(SopKindOf(phase), SopP::LandMoves, phase == pAirTransport ? 2 : 5);
      break;
    case pLandCombatDeclaration:
    case pIgnoreNotional:
    case pEmergencyHQSupply:
    case pShoreBombardmentD:
    case pShoreBombardmentA:
    case pHQSupportD:
    case pHQSupportA:
      Show(SopP::Land, SopP::Main, 5);
      Show(SopP::LandCombat, SopP::Land, 1);
      // These seven phases fill rows 0 to 6 by their distance from the declaration. Ground support
      // (7) and resolution (8) open panels of their own and name their rows directly.
      PutFlag(SopP::LandCombat, o - SopOrd(pLandCombatDeclaration));
      break;
    case pGroundSupport:
      Show(SopP::Land, SopP::Main, 5);
      Show(SopP::LandCombat, SopP::Land, 1);
      AirMissions(7, SopP::LandCombat, 7);
      break;
    case pLandCombatResolution:
      Show(SopP::Land, SopP::Main, 5);
      Show(SopP::LandCombat, SopP::Land, 1);
      Show(SopP::ResolveLandCombat, SopP::LandCombat, 8);
      PutFlag(SopP::ResolveLandCombat, static_cast<int>(LandCombatSubPhaseNow(session_)));
      break;
    case pAirRebase:
      // Air rebase has no panel below it, so the marker sits on the main panel's own row.
      PutFlag(SopP::Main, 6);
      break;
    case pAirReorganization:
      Show(SopP::ImpulseEnd, SopP::Main, 7);
      AirMissions(8, SopP::ImpulseEnd, 0);
      break;
    case pHQReorganization:
    case pTRSSupply:
    case pEndOfAction:
      Show(SopP::ImpulseEnd, SopP::Main, 7);
      // Counted from pAirReorganization, which has row 0 but is handled above because it opens a
      // mission panel.
      PutFlag(SopP::ImpulseEnd, o - SopOrd(pAirReorganization));
      break;
    case pUkraine:
    case pConquest:
    case pMinorSupport:
    case pMutualPeace:
    case pLiberation:
    case pSurrender:
      Show(SopP::TurnEnd, SopP::Main, 8);
      Show(SopP::Peace, SopP::TurnEnd, 18);
      // The distance gives the right rows only with pVichy lying between pMutualPeace and
      // pLiberation, just as the Vichy caption takes row 4 between theirs.
      PutFlag(SopP::Peace, o - SopOrd(pUkraine));
      break;
    case pVichy:
      Show(SopP::TurnEnd, SopP::Main, 8);
      Show(SopP::Peace, SopP::TurnEnd, 18);
      Show(SopP::Vichy, SopP::Peace, 4);
      PutFlag(SopP::Vichy, static_cast<int>(game->VichySubPhase));
      break;
    case pFactoryDestruction:
    case pVictory:
    case pGameEnd:
      Show(SopP::TurnEnd, SopP::Main, 8);
      // Starts at 19 because Peace holds row 18: pFactoryDestruction marks row 19, and a phase two
      // places later marks row 21, End of Game.
      PutFlag(SopP::TurnEnd, 19 + o - SopOrd(pFactoryDestruction));
      break;
    case pQuit:
    case pNone:
      Show(SopP::NewTurn, SopP::Main, 1);
      PutFlag(SopP::NewTurn, 7);
      break;
    default:
      // pPartisan .. pIntelligence.
      if (o >= SopOrd(pPartisan) && o <= SopOrd(pIntelligence)) {
        Show(SopP::TurnEnd, SopP::Main, 8);
        // The distance from pPartisan is the row, 0 to 17 for the steps before Peace. A phase
        // outside this range opens nothing beyond the main panel.
        PutFlag(SopP::TurnEnd, o - SopOrd(pPartisan));
      }
  }
}

TSOPHelp TSeqOfPlayForm::BackgroundHelp() const {
  using enum TPhase;
  const TKROVGame* game = session_.Game();
  // Without a game the text for pNone is named.
  return SopPhaseHelp(game != nullptr ? game->Phase() : pNone);
}

// The counterpart of RedetermineDisplay: where that turns phases into rows, this turns rows back
// into phases or slots of a help group. The row is not checked here; RowClick does that first.
TSOPHelp TSeqOfPlayForm::RowHelp(TSOPPanel Panel, int Row) const {
  using enum TPhase;
  switch (Panel) {
    case SopP::Main:
      return {11, Row + 1};
    case SopP::NewGame:
      // The first five rows have neighbouring slots, 147 to 151; the other three are picked one by
      // one.
      if (Row <= 4) return {1, 147 + Row};
      return {1, Row == 5 ? 41 : Row == 6 ? 75 : 81};
    case SopP::NewTurn:
      if (Row <= 5) return {3, Row + 1};
      return SopPhaseHelp(Row == 6 ? pLending : pInitiative);
    case SopP::NewImpulse:
      if (Row == 0) return SopPhaseHelp(pWeather);
      // Not shifted by one as elsewhere, since row 0 is the weather: row 1 already has slot 1.
      if (Row <= 9) return {4, Row};
      return SopPhaseHelp(pChooseAction);
    case SopP::Naval:
      return SopPhaseHelp(SopOrd(pPortAttack) + Row);
    case SopP::Air:
      return SopPhaseHelp(SopOrd(pStrategicBombardment) + Row);
    case SopP::LandMoves:
      // Here the six rows are counted without gaps from pRailMovement, so TPhase must hold these
      // phases in the order of the captions.
      return SopPhaseHelp(SopOrd(pRailMovement) + Row);
    case SopP::LandCombat:
      return SopPhaseHelp(SopOrd(pLandCombatDeclaration) + Row);
    case SopP::ImpulseEnd:
      return SopPhaseHelp(SopOrd(pAirReorganization) + Row);
    case SopP::TurnEnd:
      if (Row <= 17) return SopPhaseHelp(SopOrd(pPartisan) + Row);
      // Peace is a heading with no phase of its own, so it takes its text from group 12.
      if (Row == 18) return {12, 8};
      return SopPhaseHelp(SopOrd(pFactoryDestruction) + Row - 19);
    case SopP::Peace:
      return SopPhaseHelp(SopOrd(pUkraine) + Row);
    case SopP::Land:
      // Group 12 is shared: Land uses slots 1 and 2, NavalMovement 3 to 7, Peace 8 and
      // AntiAircraft 9 to 11. A row added to one of these panels would run into the slots of the
      // next.
      return {12, Row + 1};
    case SopP::NavalMovement:
      return {12, Row + 3};
    case SopP::AntiAircraft:
      return {12, Row + 9};
    case SopP::NavalCombat:
      return {6, Row + 1};
    case SopP::ResolveLandCombat:
      return {7, Row + 1};
    case SopP::Vichy:
      return {8, Row + 1};
    case SopP::AirToAir:
      return {10, Row + 1};
    case SopP::AirMissions: {
      const TKROVGame* game = session_.Game();
      // The kind comes from the phase and not from MissionKind; outside an air-mission phase the
      // steps of kind 1 are used.
      int kind = game != nullptr ? SopKindOf(game->Phase()) : 0;
      if (kind == 0) kind = 1;
      const std::vector<TAirSubPhase> subs = MissionSubPhases(kind);
      const int sub = Row >= 0 && Row < static_cast<int>(subs.size())
                          ? static_cast<int>(subs[static_cast<std::size_t>(Row)])
                          : 0;
      // The slot follows the subphase and not the row, so a step has the same text in every
      // mission. Row 2 is AspFlyD in ground support but AspInterceptD in a port attack, and each
      // finds its own text.
      return {5, sub + 1};
    }
  }
  return {};
}

void TSeqOfPlayForm::ShowHelp(TSOPHelp Help) {
  static constexpr std::array<const char*, 13> kGroups{
      "",           "GeneralHelpTexts", "PhaseHelpTexts",   "ReinforcementHelpTexts", "DeclareWarHelpTexts",
      "AirMissionHelpTexts", "NavalCombatHelpTexts", "LandCombatHelpTexts", "VichyHelpTexts", "",
      "AirToAirHelpTexts", "SequenceOfPlayHelpTexts", "SequenceStepHelpTexts"};
  // Groups index the table above, so its order is fixed by the numbers RowHelp returns. A group
  // outside the table opens nothing.
  if (Help.Group < 1 || Help.Group >= static_cast<int>(kGroups.size())) return;
  ShowHelpMessage(session_, kGroups[static_cast<std::size_t>(Help.Group)], Help.Slot);
}

void TSeqOfPlayForm::RowClick(TSOPPanel Panel, int Row) {
  // The limit comes from the captions now in use, so clicks on AirMissions are ignored until a
  // mission has filled its list.
  if (Row < 0 || Row >= static_cast<int>(Items(Panel).size())) return;
  ShowHelp(RowHelp(Panel, Row));
}

void TSeqOfPlayForm::BackgroundClick() { ShowHelp(BackgroundHelp()); }

void TSeqOfPlayForm::HelpButClick() { ShowHelp({1, kGeneralHelp}); }

}  // namespace veltrana
