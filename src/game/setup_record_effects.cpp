#include "game/setup_record_effects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/production_phase.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/digressions.h"
#include "phases/naval_interception.h"
#include "phases/phase_sequence.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_units.h"
#include "setup/new_game.h"
#include "setup/setup_phase.h"
#include "combat/naval_combat_step.h"
#include "standins/phases.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

void ApplyMode(Session& session, const TRL_Mode& record) {
  TGRLState& grl = session.GRL();
  grl.GameMode = record.Mode;
  grl.OnlineGame = record.Mode == 2;
  grl.RandomNum = record.RandomNum;
  grl.RecordLogOn = true;
}

void ApplyScen(Session& session, const TRL_Scen& record) {
  if (record.Scenario < 0 || record.Scenario >= kScenarioCount) {
    session.Trace().Line("[UseGRL]: no scenario " + std::to_string(record.Scenario));
    return;
  }
  TGRLState& grl = session.GRL();
  grl.ProcessingGRLsOK = false;
  session.setup.scenario = static_cast<TScenarioType>(record.Scenario);
  SetScenarioDirectories(session);
  grl.GRLEntryNum = record.EntryNum;
  grl.GRLTransNum = record.TransNum;
}

void SetScenarioDirectories(Session& session) {
  const auto index = static_cast<std::size_t>(session.setup.scenario);
  session.setup.currentScenario = ScenarioTable()[index];
  session.setup.legalMajorCountries = session.setup.currentScenario.StartingLegalMajorCountries;
  // The scenario's folders, made with their parents whenever a game of it
  // is begun, joined or restored: the scrap lists, the saved games with the
  // automatic saves of each side, and the screen layouts and map views.
  const std::string scenario = session.Program().UserFolder() + "/Scenarios/" +
                               std::string(session.setup.currentScenario.Name);
  for (const char* folder : {"/Scrap Lists", "/Saved Games", "/Saved Games/AutoSave",
                             "/Saved Games/AutoSave/Axis", "/Saved Games/AutoSave/Allied", "/Map Views"}) {
    session.Files().CreateFolders(scenario + folder);
  }
}

void ApplyOptR(Session& session, const TRL_OptR& record) {
  if (record.RuleNum >= session.setup.optionalRules.size()) {
    session.Trace().Line("[UseGRL]: no optional rule " + std::to_string(record.RuleNum));
    return;
  }
  session.setup.optionalRules[record.RuleNum] = record.RuleOn;
}

void ApplyInGa(Session& session, const TRL_InGa& /*record*/) {
  // A game is started only where none is in progress: with no game, or
  // with the game made after record 2 waiting for its start. Every
  // computer refuses any other start alike.
  if (session.Game() != nullptr && !session.control.AwaitingGameStart) {
    session.Trace().Line("[UseGRL]: InGa comes in a game in progress; refused");
    return;
  }
  session.control.AwaitingGameStart = false;
  if (session.GRL().LocalPlayerIsOriginator) {
    StartNewGame(session);
    return;
  }
  // This computer creates the game after record 2 (StartReceivedNewGame),
  // numbering its records as the originator did: after this entry when it
  // follows record 2, after record 2 when it comes first, as here.
  if (session.Game() == nullptr) session.control.GameStartBeforeScenario = true;
}

TPhaseChangeFate PhaseChangeFate(const TKROVGame& game, TPhase To) {
  using enum TPhase;
  const TPhase at = game.Phase();
  const bool phasePending = game.PhaseChanging && !game.SubPhaseChanging;
  if (phasePending && game.PendingPhase == To) return TPhaseChangeFate::Repeat;
  // The set-up may be entered again (a new game); pNone stands before any.
  if (at == pSetup || at == pNone) return TPhaseChangeFate::Forward;
  if (To == at || game.PhaseEnteredFor(To) == at) return TPhaseChangeFate::Repeat;
  // The turn goes back only at the end of an action phase (the next
  // impulse) and after the victory check (the next turn).
  const bool goesBack = at == pEndOfAction || at == pVictory;
  if (static_cast<int>(To) < static_cast<int>(at) && !goesBack) {
    return game.PhaseChangeMade(To) ? TPhaseChangeFate::Late : TPhaseChangeFate::Passed;
  }
  return TPhaseChangeFate::Forward;
}

void ApplyPhDo(Session& session, const TRL_PhDo& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr || session.control.FreeingGame) return;
  if (record.NewPhase >= kPhaseCount || record.MajPow >= kMajorCountryCount ||
      record.SubPhaseKind > 5) {
    session.Trace().Line("[UseGRL]: phase change out of range");
    return;
  }
  if (!record.SubPhaseChange) {
    const auto to = static_cast<TPhase>(record.NewPhase);
    switch (PhaseChangeFate(*game, to)) {
      case TPhaseChangeFate::Repeat:
        // Two computers that both named the next phase: the second change
        // finds this one there (or on its way there) and leaves the game
        // as it is, digression and pending subphase included.
        session.Trace().Line("[UseGRL]: the change to phase " + std::to_string(record.NewPhase) +
                             " repeats one made here: ignored");
        return;
      case TPhaseChangeFate::Late:
        return;
      case TPhaseChangeFate::Passed:
        session.Trace().Line("[UseGRL]: refused: a change back to phase " +
                             std::to_string(record.NewPhase) + ", passed already in phase " +
                             std::to_string(static_cast<int>(game->Phase())));
        return;
      case TPhaseChangeFate::Forward:
        break;
    }
  }
  game->SubPhaseChanging = record.SubPhaseChange;
  if (record.SubPhaseChange) {
    switch (record.SubPhaseKind) {
      case 0:
        game->PendingReinforceMP = static_cast<TMajorCountries>(record.MajPow);
        game->PendingReinforceSubPhase = record.SubPhase;
        break;
      case 1:
        game->PendingDOWSubPhase = record.SubPhase;
        break;
      case 2:
        game->PendingAirSubPhase = record.SubPhase;
        break;
      case 3:
        game->PendingNCSubPhase = record.SubPhase;
        // A new naval-combat subphase starts a step that neither side has
        // finished, and lets the step run.
        if (record.SubPhase == 0 || record.SubPhase != game->FNCSubPhase) {
          game->AxisNavalCombatDone = false;
          game->AlliedNavalCombatDone = false;
          game->NavalCombatSubPhaseSet = record.SubPhase != 0;
          if (NavalInterceptionInProgress(session) || record.SubPhase == 0) {
            game->NavalCombatStepReady = true;
          } else if (game->Phase() == TPhase::pNavalCombatA ||
                     game->Phase() == TPhase::pNavalCombatD) {
            game->NavalCombatStepReady = true;
            if (TPhaseObj* object = game->PhaseObject(game->Phase())) object->Initialized = true;
          }
        }
        break;
      case 4:
        game->PendingLCRSubPhase = record.SubPhase;
        break;
      default:
        game->PendingVichySubPhase = record.SubPhase;
        break;
    }
  } else {
    game->DigressionInProgress = false;
    game->NotDigressing = true;
    game->PendingPhase = static_cast<TPhase>(record.NewPhase);
  }
  game->PhaseChanging = true;
  session.control.ControlStepBusy = false;
  SetIdleCheckOn(session);
}

void ApplySkpR(Session& session, const TRL_SkpR& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr || record.MajPow >= kMajorCountryCount) return;
  const TMajorCountrySet mp = MajorSetOf(static_cast<TMajorCountries>(record.MajPow));
  game->NeedToDecideMajorPowers |= mp;
  game->SkippedMajorPowers &= static_cast<TMajorCountrySet>(~mp);
}

namespace {

TMajorCountrySet SetOfBools(const std::array<bool, kGRLMajorPowerCount>& bools) {
  TMajorCountrySet set = 0;
  for (std::size_t i = 0; i < bools.size(); ++i) {
    if (bools[i]) set |= MajorSetOf(static_cast<TMajorCountries>(i));
  }
  return set;
}

TPhaseSet PhaseSetOfBools(const std::array<bool, kGRLPhaseCount>& bools) {
  TPhaseSet set;
  for (std::size_t i = 0; i < bools.size(); ++i) set[i] = bools[i];
  return set;
}

TMajorCountry* RecordMajor(Session& session, std::uint8_t majPow) {
  if (!session.countries || majPow >= kMajorCountryCount) return nullptr;
  return session.countries->Major(static_cast<TMajorCountries>(majPow));
}

// Subphase ordinals: the reinforcement subphases of the annual additions
// and of the removal of air units; the advance after combat of land combat; the
// Vichy set-up and the subphase after it.
constexpr std::uint8_t kRspAnnualAdds = 0;
constexpr std::uint8_t kRspRemoveAir = 5;
constexpr std::uint8_t kLCRspAdvanceAfterCombat = 9;
constexpr std::uint8_t kVspSetup = 11;
constexpr std::uint8_t kVspMoveFrenchVichyOffMap = 12;

void DigressionDecisionDone(Session& session, TKROVGame& game, TMajorCountries MajPow) {
  switch (static_cast<TDigression>(game.CurrentDigression)) {
    case TDigression::digRelocate:
      RelocateDigressionDecisionDone(session, MajPow);
      return;
    case TDigression::digOverrun:
      OverrunDigressionDecisionDone(session, MajPow);
      return;
    case TDigression::digReturnToBase:
      ReturnToBaseDigressionDecisionDone(session, MajPow);
      return;
    case TDigression::digNavalInterception:
      if (NavalInterceptionInProgress(session)) {
        NavalCombatMajorPowerDone(session, MajPow);
      } else {
        session.GRL().ProcessingGRLsOK = true;
        NavalInterceptionDecisionDone(session, MajPow);
      }
      return;
    case TDigression::digNavalCombatAbort:
      NavalCombatAbortDecisionDone(session, MajPow);
      return;
    default:
      return;
  }
}

// In Internet play each computer clears only its own player's list.
bool ClearsSelectableUnits(const Session& session, const TKROVGame& game, TMajorCountries MajPow) {
  if (session.GRL().GameMode != 2) return true;
  const TMajorCountry* local = game.LocalMajorPower();
  return local != nullptr && local->Player != nullptr &&
         InMajorSet(local->Player->FCountrySet, MajPow);
}

}  // namespace

void ApplyUInt(Session& session, const TRL_UInt& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  game->NavalCombatStepReady = false;
  TUnitTable* units = session.gameUnits.get();
  if (TUnit* unit = units != nullptr ? units->GetItem(record.UNum) : nullptr) {
    // The flag is set on every computer from this record: it is not sent on.
    TGRLState& grl = session.GRL();
    const bool online = OnlinePlay(grl);
    const bool sendOn = grl.SendGRLOn;
    if (online) grl.SendGRLOn = false;
    unit->SetInterception(true);
    grl.SendGRLOn = sendOn;
  }
  game->CurrNavalCombatID = static_cast<std::int32_t>(record.NCNum) - 1;
  const std::int32_t seaArea = CurrNavalCombatSeaArea(session);
  if (seaArea < 0) {
    game->CurrNavalCombatID = -1;
    return;
  }
  if (!game->DigressionInProgress &&
      seaArea < static_cast<std::int32_t>(game->SeaAreaNavalCombats.size())) {
    // The area stays marked, now as one whose combat met an interception.
    game->SeaAreaNavalCombats.reset(static_cast<std::size_t>(seaArea));
    if (seaArea <= 155) game->SeaAreaNavalCombats.set(static_cast<std::size_t>(seaArea + 100));
  }
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    if (TUnit* unit = units->GetItem(i)) unit->SetAbortedThisCombat(false);
  }
}

void ApplyCAPO(Session& session, const TRL_CAPO& record) {
  if (TMajorCountry* power = RecordMajor(session, record.MajPow)) {
    power->CAP = PhaseSetOfBools(record.Phases);
  }
}

void ApplyDisP(Session& session, const TRL_DisP& record) {
  if (TMajorCountry* power = RecordMajor(session, record.MajPow)) {
    power->DisPhases = PhaseSetOfBools(record.Phases);
  }
}

void ApplyDeci(Session& session, const TRL_Deci& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  game->NeedToDecideMajorPowers = SetOfBools(record.NeedToDecideMajorPowers);
  game->NextDeciderMPs = SetOfBools(record.NextDeciderMPs);
  game->AirReservesMPs = SetOfBools(record.AirReservesMPs);
  game->ReinforcementMPs = SetOfBools(record.ReinforcementMPs);
  game->RemoveableAirMPs = SetOfBools(record.RemoveableAirMPs);
  // The powers that decide start their reinforcement from the beginning.
  if (TPhaseObj* reinforce = game->PhaseObject(TPhase::pReinforcement)) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const auto majPow = static_cast<TMajorCountries>(mc);
      if (InMajorSet(game->NeedToDecideMajorPowers, majPow)) {
        reinforce->SetCurrentSubPhase(majPow, kRspAnnualAdds);
      }
    }
  }
  session.Shell().ShowPhase(true);
  SetDeciderGroup(session, game->NeedToDecideMajorPowers);
  EnableDone(session, false);
  SetIdleCheckOn(session);
}

void ApplyDeDo(Session& session, const TRL_DeDo& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  if (record.MajPow >= kMajorCountryCount) {
    session.Trace().Line("[UseGRL]: no major power " + std::to_string(record.MajPow));
    return;
  }
  // A power's part ends only in the phase it was played in: a line made in
  // a phase this computer has left would end the power's part of the next
  // one before it was played there.
  if (record.Phase != static_cast<std::uint8_t>(game->Phase())) {
    session.Trace().Line("[UseGRL]: refused: the end of phase " + std::to_string(record.Phase) +
                         " of major power " + std::to_string(record.MajPow) + " came in phase " +
                         std::to_string(static_cast<int>(game->Phase())));
    return;
  }
  const auto majPow = static_cast<TMajorCountries>(record.MajPow);
  if (ClearsSelectableUnits(session, *game, majPow)) ClearSelectableUnits(session);
  if (game->DigressionInProgress) {
    DigressionDecisionDone(session, *game, majPow);
    return;
  }
  const TPhase phase = game->Phase();
  TPhaseObj* object = game->PhaseObject(phase);
  switch (phase) {
    case TPhase::pSetup:
      ChangeSetupSubPhase(session, majPow);
      return;
    case TPhase::pNavalCombatA:
    case TPhase::pNavalCombatD:
      NavalCombatMajorPowerDone(session, majPow);
      return;
    case TPhase::pLandCombatResolution: {
      if (object == nullptr) return;
      // A Done made in a step this computer has left (the attacker's last
      // retreat, reaching here after the advance began) ends nothing: the
      // step it was made in has moved on without it.
      const std::uint8_t here = game->PhaseChanging && game->SubPhaseChanging
                                    ? game->PendingLCRSubPhase
                                    : object->CurrentSubPhase(majPow);
      if (record.HasSubPhase && record.SubPhaseKind == 4 && record.SubPhase != here) {
        session.Trace().Line("[UseGRL]: refused: the end of land combat step " +
                             std::to_string(record.SubPhase) + " of major power " +
                             std::to_string(record.MajPow) + " came in step " +
                             std::to_string(here));
        return;
      }
      if (here == kLCRspAdvanceAfterCombat) {
        object->TerminateMajorPower(majPow);
      } else {
        // The retreats, and every other subphase, go on with the next step.
        object->MayProcess = true;
        object->Process();
      }
      return;
    }
    case TPhase::pProduction: {
      // What the power built, as its computer counted it.
      TBuildCounters& built = session.buildCounters[record.MajPow];
      built.SavedBPs = record.SavedBPs;
      built.BuiltConvoys = record.BuiltConvoys;
      built.BuiltPilots = record.BuiltPilots;
      built.BuiltForts = record.BuiltForts;
      built.BuiltOChits = record.BuiltOChits;
      built.BuiltFactories = record.BuiltFactories;
      if (object != nullptr) object->TerminateMajorPower(majPow);
      return;
    }
    case TPhase::pMutualPeace:
      // The asked power has answered: the next question, everywhere.
      if (object != nullptr) object->TerminateMajorPower(majPow);
      return;
    case TPhase::pMinorSupport:
      if (IsMasterComputer(session)) {
        game->SetPendingPhase(TPhase::pMutualPeace);
      } else {
        SetIdleCheckOn(session);
      }
      return;
    case TPhase::pVictory:
      if (object != nullptr) object->Terminate(false);
      return;
    case TPhase::pUSEntry:
      // The United States has made all its choices: the phase ends alike
      // everywhere.
      game->AllChoicesMade = true;
      game->USEntryChitPicked = true;
      if (object != nullptr) object->Terminate(false);
      return;
    case TPhase::pReinforcement:
      // The subphase the Done was made in, not the one this computer stands
      // in: the deciding computer may make it before its own move on to the
      // removal of air units is taken, which the others may have taken
      // already.
      if (object != nullptr &&
          (record.HasSubPhase ? record.SubPhase : object->CurrentSubPhase(majPow)) == kRspRemoveAir) {
        object->TerminateMajorPower(majPow);
      } else if (game->LocalDeciding) {
        game->SetPendingReinforceSubPhase(kRspRemoveAir, game->LocalMajorPower() != nullptr
                                                             ? game->LocalMajorPower()->Value
                                                             : majPow);
      } else {
        SetIdleCheckOn(session);
      }
      return;
    case TPhase::pVichy:
      if (object != nullptr && object->CurrentSubPhase(majPow) == kVspSetup &&
          !game->VichySetupDone) {
        game->VichySetupDone = true;
        if (IsMasterComputer(session)) {
          game->SetPendingVichySubPhase(kVspMoveFrenchVichyOffMap);
        } else {
          SetIdleCheckOn(session);
        }
      }
      return;
    default:
      break;
  }
  if (PhaseObjectEndsMajorPower(phase) && object != nullptr) {
    object->TerminateMajorPower(majPow);
    return;
  }
  SetDeciderGroup(session,
                  game->DeciderMPGroup() & static_cast<TMajorCountrySet>(~MajorSetOf(majPow)));
  session.Shell().ShowPhase(true);
  SetIdleCheckOn(session);
}

void ApplySkpA(Session& session, const TRL_SkpA& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr || !session.countries || record.MajPow >= kMajorCountryCount) return;
  std::vector<TMajorCountry*> others;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (mc == record.MajPow ||
        !InMajorSet(game->LocalDeciderMPGroup(), static_cast<TMajorCountries>(mc))) {
      continue;
    }
    if (TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc))) {
      others.push_back(power);
    }
  }
  std::stable_sort(
      others.begin(), others.end(),
      [](const TMajorCountry* a, const TMajorCountry* b) { return a->Name() < b->Name(); });
  if (others.size() == 1) {
    ChangeLocalMajorPower(session, others.front());
    return;
  }
  if (others.empty()) return;
  std::vector<std::string> names;
  for (const TMajorCountry* power : others) names.push_back(power->Name());
  const TMajorCountry* skipped =
      session.countries->Major(static_cast<TMajorCountries>(record.MajPow));
  const std::string title = "Choose the new Deciding Major Power (" +
                            (skipped != nullptr ? skipped->Name() : std::string()) + ")";
  const std::optional<int> chosen =
      session.Messages().ChooseFromList("game.choose_deciding_major_power", title, names);
  if (chosen && *chosen >= 0 && static_cast<std::size_t>(*chosen) < others.size()) {
    ChangeLocalMajorPower(session, others[static_cast<std::size_t>(*chosen)]);
  }
}

void ApplyOPsP(Session& session, const TRL_OPsP& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  // At the end of production every computer keeps the player's saved oil
  // as last turn's.
  auto* production = dynamic_cast<TPhaseProduction*>(game->PhaseObject(TPhase::pProduction));
  if (production != nullptr && !production->OilPointsPlaced(session, record)) return;
  game->OilPointsPlaced = true;
}

void AttachRecordEffects_setup(TGRLKindTable& table) {
  table.Attach<&ApplyMode>();
  table.Attach<&ApplyScen>();
  table.Attach<&ApplyOptR>();
  table.Attach<&ApplyUInt>();
  table.Attach<&ApplyInGa>();
  table.Attach<&ApplyCAPO>();
  table.Attach<&ApplyDisP>();
  table.Attach<&ApplyPhDo>();
  table.Attach<&ApplyDeci>();
  table.Attach<&ApplyDeDo>();
  table.Attach<&ApplySkpA>();
  table.Attach<&ApplySkpR>();
  table.Attach<&ApplyOPsP>();
  // Kept in the log for the record of the game only.
  table.Attach<&ApplyLogOnly<TRL_AddP>>();
  table.Attach<&ApplyLogOnly<TRL_Adde>>();
  table.Attach<&ApplyLogOnly<TRL_ARDi>>();
  table.Attach<&ApplyLogOnly<TRL_YrSe>>();
  table.Attach<&ApplyLogOnly<TRL_InSe>>();
  table.Attach<&ApplyLogOnly<TRL_ImSe>>();
  table.Attach<&ApplyLogOnly<TRL_StWr>>();
  table.Attach<&ApplyLogOnly<TRL_StHs>>();
  table.Attach<&ApplyLogOnly<TRL_SEAC>>();
  table.Attach<&ApplyLogOnly<TRL_SEOC>>();
  table.Attach<&ApplyLogOnly<TRL_Scrp>>();
}

}  // namespace veltrana
