/*
 * Runs the set-up as a small state machine with two ways in. ProcessSetupPhase is called again and
 * again and opens the dialog or tray the current subphase needs, while flags in GameSetup keep
 * each from opening twice. ChangeSetupSubPhase handles a power or side that is done: it clears up,
 * then moves to the next country, the next subphase or the end of the phase. Flags must therefore
 * be set or reset before the next tick reads them.
 */
#include "setup/setup_phase.h"

#include <algorithm>
#include <cstddef>

#include "countries/country_state.h"
#include "countries/entry_pool_form.h"
#include "countries/major_country.h"
#include "game/lend_lease_air_form.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "game/supply_recompute.h"
#include "recordlog/grl_state.h"
#include "game/setup_groups.h"
#include "game/setup_units.h"
#include "standins/savegame.h"
#include "game/setup_tray.h"
#include "game/dialog_manager.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "world/factory_list.h"
#include "world/map.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_table.h"
#include "ui/save_commands.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

std::size_t Index(MC mc) {
  return static_cast<std::size_t>(mc);
}

TSetupSubPhase SubPhase(const TKROVGame& game) {
  return static_cast<TSetupSubPhase>(game.FSetupSubPhase);
}

TMajorCountry* Major(const Session& session, MC mc) {
  return session.countries ? session.countries->Major(mc) : nullptr;
}

bool Is(const TMajorCountry* country, MC mc) {
  return country != nullptr && country->Value == mc;
}

// The major power at a position of the set-up order, none past its end.
bool OrderEntry(const Session& session, std::size_t position, MC& mc) {
  const auto& order = SetupOrder(session);
  // Fails for a position past the end and for an entry that is no major power; mc is then left as
  // it was.
  if (position >= order.size() || order[position] >= kMajorCountryCount) return false;
  mc = static_cast<MC>(order[position]);
  return true;
}

// Vichy France, and France in Day of Infamy, set up elsewhere than in the
// major powers' turns.
bool SetsUpElsewhere(const Session& session, MC mc) {
  return mc == MC::mcVichyFrance ||
         (session.setup.scenario == TScenarioType::scDayOfInfamy && mc == MC::mcFrance);
}

bool LocalIsUSSR(const TKROVGame& game) {
  return Is(game.LocalMajorPower(), MC::mcUSSR);
}

// The tray of the current set-up country is this computer's: it plays that
// power, or it plays the USSR while China's communists set up.
bool SetsUpHere(const Session& session, const TKROVGame& game, const TMajorCountry* current) {
  // The null test matters: without it, a missing set-up country would match a missing local power.
  return (current != nullptr && current == game.LocalMajorPower()) ||
         (session.setup.SettingUpCommunistChina && LocalIsUSSR(game));
}

// Each power that set up leaves its pilots not used by an air unit placed
// from its groups to its available pilots. Only the computer where the
// power set up knows its groups: it credits the power that set up, in one
// record, and the others take that record.
void CreditLeftOverPilots(Session& session, TMajorCountry* power) {
  if (power == nullptr || !OptionOn(session, TOptionalRule::Pilots) ||
      session.control.FreeingGame || !session.setupGroups ||
      session.GRL().ReceivedGRLDepth != 0) {
    return;
  }
  // Starts from the pilot slots of the groups and takes one off for each air unit on the map.
  // Groups with 5 and 2 slots and 4 placed air units leave 5 + 2 - 4 = 3.
  std::int32_t sum = 0;
  for (const auto& stack : session.setupGroups->StartingUnitsStacks) {
    sum += stack->TotalPilots;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      // The type test is a range from fighter to air transport, so it depends on the air types
      // standing together in the enum.
      const TUnit* unit = stack->GetItem(i);
      if (unit != nullptr && unit->OnMap && unit->UnitType() >= TUnitType::utFighter &&
          unit->UnitType() <= TUnitType::utAirTransport) {
        --sum;
      }
    }
  }
  if (sum <= 0) return;
  // The record carries the new total, not the difference: 6 available and 3 left over are recorded
  // as 9. The total must fit in 16 bits.
  RecordPilots(session, power->Value, static_cast<std::uint16_t>(power->AvailablePilots + sum));
}

// The major powers are all set up: the partisans follow when the rule and
// the scenario have them, else the phase ends.
void EndMajorPowerSetup(Session& session) {
  session.Shell().HideSetupCommands();
  // The group indices point into the trays' groups, which are finished with once the major powers
  // are done.
  if (session.gameUnits) session.gameUnits->ClearSetupGroupIndices();
  if (OptionOn(session, TOptionalRule::Partisans) &&
      session.setup.currentScenario.PartisanSetupCountries > 0) {
    SetSetupSubPhase(session, TSetupSubPhase::suspPartisans);
  } else {
    EndSetupPhase(session);
  }
}

// Opens the lend-lease form for the Allied side first and, when that is done, for the Axis. A
// computer of the other side only has its Done button disabled and waits.
void ProcessLendLease(Session& session, TKROVGame& game) {
  GameSetup& setup = session.setup;
  TMajorCountry* local = game.LocalMajorPower();
  // A tick that arrives while the form is open stops here. ChangeSetupSubPhase clears the flag,
  // which lets the second side's form open.
  if (session.view.lendLeaseAirFormOpen || local == nullptr) return;
  if (!setup.AlliedLendLeaseSetupDone) {
    if (local->Side() != TSides::sdAllied) {
      EnableDone(session, false);
      return;
    }
    SetDecidersSide(session, TSides::sdAllied);
    // Set before the dialog is shown, so that a tick during the dialog does not open it again.
    session.view.lendLeaseAirFormOpen = true;
    ShowLendLeaseAirDialog(session, TSides::sdAllied);
    return;
  }
  // With both sides done nothing is left to open; the move to the major powers is made in
  // ChangeSetupSubPhase.
  if (setup.AxisLendLeaseSetupDone) return;
  if (local->Side() != TSides::sdAxis) {
    EnableDone(session, false);
    return;
  }
  EnableDone(session, false);
  SetDeciderGroup(session, MajorSetOf(MC::mcGermany, MC::mcItaly), Major(session, MC::mcItaly));
  session.view.lendLeaseAirFormOpen = true;
  ShowLendLeaseAirDialog(session, TSides::sdAxis);
}

void ProcessMajorPowers(Session& session, TKROVGame& game) {
  GameSetup& setup = session.setup;
  // Must come before the TrayOpened test below: a tray that waits for its save already has that
  // flag set, so the rest of this method would never show it.
  ShowSetupTrayAfterSave(session);
  if (setup.SettingUpCommunistChina) SetDeciderMajorPower(session, Major(session, MC::mcUSSR));
  TMajorCountry* current = CurrSetupCountry(session, game);
  if (!SetsUpHere(session, game, current)) {
    EnableDone(session, false);
    return;
  }
  // Tried on every tick until the chits are drawn; the call returns without effect unless the
  // United States is both the set-up country and the local power.
  if (!setup.StartEntryChitsDrawn) DrawStartingEntryChits(session);
  // SetsUpHere can also be true through its communist China clause, which does not look at
  // current, so null is still possible here.
  if (current == nullptr) return;
  const std::size_t mc = Index(current->Value);
  if (!setup.ScrapDialogOpened[mc]) {
    OpenGameDialog(session, kScrapDialogNumber);
    setup.ScrapDialogOpened[mc] = true;
  }
  // The game may have been freed, or the program may be closing, by the time the scrap dialog
  // returns. The game reference must not be used after that.
  if (session.control.FreeingGame || session.control.ProgramClosing || session.Game() == nullptr) {
    return;
  }
  // One tray for each power. China's entry is reset by NextSetupCountry so that its second half
  // gets a tray of its own.
  if (setup.TrayOpened[mc]) return;
  // Saving is allowed while a power sets up; enabling it once per tray is
  // enough, as nothing here disables it in between.
  EnableSave(session, true);
  setup.TrayOpened[mc] = true;
  if (SetsUpElsewhere(session, current->Value)) {
    EndMajorPowerSetup(session);
    return;
  }
  // In China's communist half the USSR has been made the decider above, and naming China here
  // would undo that. ShowSetupTray compares the decider's player with the local one.
  if (!setup.SettingUpCommunistChina) SetDeciderMajorPower(session, current);
  ShowSetupTray(session);
}

void ProcessPartisans(Session& session, TKROVGame& game) {
  GameSetup& setup = session.setup;
  const TMajorCountry* current = CurrSetupCountry(session, game);
  if (current == nullptr || setup.PartisanTrayOpened[Index(current->Value)]) return;
  // Set on every computer, also where no tray opens, so the phase display is refreshed once per
  // country. NextPartisanSetupCountry reads the same flag to pass over countries that have had
  // their turn.
  setup.PartisanTrayOpened[Index(current->Value)] = true;
  session.Shell().ShowPhase(true);
  if (SetsUpHere(session, game, current)) ShowSetupTray(session);
}

}  // namespace

bool IsSetupPartisansSubPhase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == TPhase::pSetup &&
         SubPhase(*game) == TSetupSubPhase::suspPartisans;
}

void InitializeSetupPhase(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  GameSetup& setup = session.setup;
  EnableDone(session, false);
  game->SetupOrderIndex = 0;
  // Barbarossa has no lend-lease step: it starts with the major powers, and both sides count as
  // done.
  if (setup.scenario == TScenarioType::scBarbarossa) {
    game->FSetupSubPhase = static_cast<std::uint8_t>(TSetupSubPhase::suspMajorPowers);
    setup.AlliedLendLeaseSetupDone = true;
    setup.AxisLendLeaseSetupDone = true;
  } else {
    game->FSetupSubPhase = static_cast<std::uint8_t>(TSetupSubPhase::suspLendLease);
    setup.AlliedLendLeaseSetupDone = false;
    const TMajorCountry* italy = Major(session, MC::mcItaly);
    // The Axis step takes place only from 1940 on and with Italy a legal country. In 1939 the flag
    // starts true, so finishing the Allied step leads straight to the major powers.
    setup.AxisLendLeaseSetupDone =
        !(game->Year() >= 1940 && italy != nullptr && italy->LegalCountry());
  }
  // The first country of the order does not pass through NextSetupCountry, so if it is China its
  // nationalist half is marked as begun here. SetupOrderIndex must already be 0.
  setup.ChineseNationalistPartBegun = Is(CurrSetupCountry(session, *game), MC::mcChina);
  setup.SettingUpCommunistChina = false;
  setup.ChineseCommunistPartBegun = false;
  for (std::size_t mc = 0; mc < kMajorCountryCount; ++mc) {
    // An option that is off is stored as a dialog already opened, so the tick needs to test only
    // one flag; the partisan trays below work the same way.
    setup.ScrapDialogOpened[mc] = !OptionOn(session, TOptionalRule::ScrapUnits);
    setup.TrayOpened[mc] = false;
    setup.PartisanTrayOpened[mc] = !OptionOn(session, TOptionalRule::Partisans);
    setup.OffCityInEffect[mc] = false;
  }
  // What an earlier game of this run left.
  setup.StartEntryChitsDrawn = false;
  setup.DrawingStartEntryChits = false;
  session.view.lendLeaseAirFormOpen = false;
  SetAllSupplyChanged(session);
  DetermineSupply(session, false, -1);
}

// Can be called at any rate, because the handlers return early when their dialog or tray has been
// opened.
void ProcessSetupPhase(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  switch (SubPhase(*game)) {
    case TSetupSubPhase::suspLendLease:
      ProcessLendLease(session, *game);
      break;
    case TSetupSubPhase::suspMajorPowers:
      ProcessMajorPowers(session, *game);
      break;
    case TSetupSubPhase::suspPartisans:
      ProcessPartisans(session, *game);
      break;
  }
}

void ChangeSetupSubPhase(Session& session, TMajorCountries MajPow) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  GameSetup& setup = session.setup;
  game->ModelessFormActive = 0;
  switch (SubPhase(*game)) {
    case TSetupSubPhase::suspLendLease: {
      const TMajorCountry* power = Major(session, MajPow);
      // A power that is missing or not on the Axis side counts as the Allied side being done.
      if (power != nullptr && power->Side() == TSides::sdAxis) {
        setup.AxisLendLeaseSetupDone = true;
      } else {
        setup.AlliedLendLeaseSetupDone = true;
      }
      session.view.lendLeaseAirFormOpen = false;
      if (setup.AlliedLendLeaseSetupDone && setup.AxisLendLeaseSetupDone) {
        SetSetupSubPhase(session, TSetupSubPhase::suspMajorPowers);
      } else {
        // Only the Axis step is left here, so Germany and Italy become the deciders, with Italy as
        // the named power.
        SetDeciderGroup(session, MajorSetOf(MC::mcGermany, MC::mcItaly),
                        Major(session, MC::mcItaly));
        SetIdleCheckOn(session);
      }
      break;
    }
    case TSetupSubPhase::suspMajorPowers: {
      TMajorCountry* current = CurrSetupCountry(session, *game);
      // Has to precede the clearing below, since the left-over pilots are counted from
      // StartingUnitsStacks.
      CreditLeftOverPilots(session, current);
      FreeSetupTray(session);
      if (session.setupGroups) {
        session.setupGroups->Clear();
        session.setupGroups->StartingUnitsStacks.clear();
      }
      DeleteAllUnits(session);
      // While China sets up, the flags cleared are China's whatever MajPow holds, since the USSR
      // decides for its communist half.
      const MC done = Is(current, MC::mcChina) ? MC::mcChina : MajPow;
      setup.ScrapDialogOpened[Index(done)] = true;
      setup.OffCityInEffect[Index(done)] = false;
      session.setupUnits.reset();
      UndoClearAll(session);
      // Comes last because, for China's second half, it resets the scrap flag that was just set to
      // true.
      NextSetupCountry(session);
      break;
    }
    case TSetupSubPhase::suspPartisans: {
      // The power that is done has had its tray, whether or not this
      // computer has ticked since it opened.
      if (const TMajorCountry* current = CurrSetupCountry(session, *game)) {
        setup.PartisanTrayOpened[Index(current->Value)] = true;
      }
      NextPartisanSetupCountry(session);
      break;
    }
  }
}

// Entering the major powers makes the current set-up country the decider; entering the partisans
// picks the first partisan country. The Done button starts disabled in each case.
void SetSetupSubPhase(Session& session, TSetupSubPhase SubPhaseIn) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  game->ModelessFormActive = 0;
  EnableDone(session, false);
  game->FSetupSubPhase = static_cast<std::uint8_t>(SubPhaseIn);
  session.Shell().ShowPhase(true);
  if (SubPhaseIn == TSetupSubPhase::suspMajorPowers) {
    SetDeciderMajorPower(session, CurrSetupCountry(session, *game));
    EnableDoneConditionally(session);
    SetIdleCheckOn(session);
  } else if (SubPhaseIn == TSetupSubPhase::suspPartisans) {
    NextPartisanSetupCountry(session);
  }
}

void NextSetupCountry(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  GameSetup& setup = session.setup;
  game->ModelessFormActive = 0;
  // China takes two calls at one position of the order. Arriving there starts the nationalists;
  // the next call finds the communist half not begun, keeps the position and starts it; the call
  // after that moves on.
  const bool chinaSecondHalfToCome =
      Is(CurrSetupCountry(session, *game), MC::mcChina) && !setup.ChineseCommunistPartBegun;
  if (!chinaSecondHalfToCome) {
    // Every power of the scenario's order sets up in turn; those that set
    // up elsewhere are passed over wherever the order puts them.
    const std::size_t total = session.setup.currentScenario.TotalCountries;
    std::size_t position = static_cast<std::size_t>(game->SetupOrderIndex) + 1;
    MC mc{};
    // If the index is 2 and position 3 holds Vichy France, the search goes on to 4. Several such
    // powers in a row are passed over too.
    while (position < total && OrderEntry(session, position, mc) && SetsUpElsewhere(session, mc)) {
      ++position;
    }
    game->SetupOrderIndex = static_cast<std::uint8_t>(position);
    // Reaching the end of the order, or an entry that names no major power, ends the major powers'
    // part.
    if (position >= total || !OrderEntry(session, position, mc)) {
      EndMajorPowerSetup(session);
      return;
    }
  }
  TMajorCountry* current = CurrSetupCountry(session, *game);
  if (Is(current, MC::mcChina)) {
    if (!setup.ChineseNationalistPartBegun) {
      setup.SettingUpCommunistChina = false;
      setup.ChineseNationalistPartBegun = true;
    } else {
      setup.SettingUpCommunistChina = true;
      setup.ChineseCommunistPartBegun = true;
      // The scrap dialog and the tray were used up by the nationalists, so their flags are opened
      // again for the communists.
      setup.ScrapDialogOpened[Index(MC::mcChina)] = !OptionOn(session, TOptionalRule::ScrapUnits);
      setup.TrayOpened[Index(MC::mcChina)] = false;
      setup.OffCityInEffect[Index(MC::mcChina)] = false;
    }
  } else {
    setup.SettingUpCommunistChina = false;
  }
  // A set-up can be saved and restored but in China's communist half and
  // among the partisans.
  session.Shell().OfferSetupFiles(!setup.SettingUpCommunistChina &&
                                  !IsSetupPartisansSubPhase(session));
  EnableSave(session, true);
  TMajorCountry* decider = setup.SettingUpCommunistChina ? Major(session, MC::mcUSSR) : current;
  game->SetDeciderMPGroup(decider != nullptr ? MajorSetOf(decider->Value) : 0);
  session.Shell().ShowPhase(true);
  SetAllSupplyChanged(session);
  DetermineSupply(session, false, -1);
  // The deciding power is named, so that every computer takes its player as
  // the deciding player, not only the one whose tray opens.
  SetDeciderGroup(session, game->DeciderMPGroup(), decider);
  EnableDoneConditionally(session);
  SetIdleCheckOn(session);
}

void NextPartisanSetupCountry(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  GameSetup& setup = session.setup;
  game->ModelessFormActive = 0;
  const TScenarioData& scenario = setup.currentScenario;
  const std::size_t count =
      std::min<std::size_t>(scenario.PartisanSetupCountries, scenario.PartisanSetupOrder.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t entry = scenario.PartisanSetupOrder[i];
    // Passes over invalid entries and countries whose tray has been opened. With the partisan
    // option off these flags are all true from the start, and the loop finds nobody.
    if (entry >= kMajorCountryCount || setup.PartisanTrayOpened[entry]) continue;
    const auto mc = static_cast<MC>(entry);
    // FDeciderMP holds the country whose partisans are placed, while the decider group below holds
    // the power that decides for it. The two differ for China.
    game->FDeciderMP = mc;
    setup.SettingUpCommunistChina = mc == MC::mcChina;
    // China's partisans are the communists', decided by the USSR. The group
    // is stored as it is: its write accessor would make it the set-up
    // country again.
    const MC decider = mc == MC::mcChina ? MC::mcUSSR : mc;
    game->BypassDeciderMPGroup(MajorSetOf(decider));
    SetDeciderGroup(session, game->DeciderMPGroup(), Major(session, decider));
    EnableDoneConditionally(session);
    session.Shell().ShowPhase(true);
    SetIdleCheckOn(session);
    return;
  }
  // The last country may have been China, so the flag is cleared before the phase ends.
  setup.SettingUpCommunistChina = false;
  EndSetupPhase(session);
}

void EndSetupPhase(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  if (game->Phase() == TPhase::pSetup) {
    game->LocalDeciding = false;
    EnableDone(session, false);
  }
  // Only the master computer sets the next phase; the others turn on their idle check.
  if (IsMasterComputer(session)) {
    game->SetPendingPhase(TPhase::pReinforcement);
  } else {
    SetIdleCheckOn(session);
  }
}

void DeleteAllUnits(Session& session) {
  TUnitTable* units = session.gameUnits.get();
  if (units == nullptr || session.map == nullptr) return;
  // The counters are gathered first and deleted afterwards, so the table is not changed while it
  // is being walked. Units off the map, and types other than factories and forts, are left alone.
  std::vector<TUnit*> counters;
  for (std::int32_t i = 0; i < units->Count(); ++i) {
    TUnit* unit = units->GetItem(i);
    if (unit == nullptr || units->GetDeleted(i) || !unit->OnMap) continue;
    if (unit->UnitType() == TUnitType::utFactory || dynamic_cast<TFortUnit*>(unit) != nullptr) {
      counters.push_back(unit);
    }
  }
  for (TUnit* unit : counters) {
    // The hex is read before the unit goes to the removed pool, as the factory entry and the
    // redraw still need it.
    const std::int32_t column = unit->Column();
    const std::int32_t row = unit->Row();
    if (unit->UnitType() == TUnitType::utFactory) {
      session.map->FFactoryList.FactoryAdd(column, row, !unit->Permanent());
    }
    units->Delete(unit->ID);
    unit->MoveToRemovedPool();
    session.Views().RedrawHex(column, row);
  }
}

// Acts only where the United States is both setting up and played locally; elsewhere it leaves the
// flags untouched, so a later tick can try again.
void DrawStartingEntryChits(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr || !Is(CurrSetupCountry(session, *game), MC::mcUnitedStates) ||
      !Is(game->LocalMajorPower(), MC::mcUnitedStates)) {
    return;
  }
  GameSetup& setup = session.setup;
  setup.DrawingStartEntryChits = true;
  struct Draws {
    int germanyItaly, germanyItalyToTension, japan, japanToTension;
  };
  Draws draws{};
  using enum TScenarioType;
  // The columns are the Germany-Italy draw, how many of those go to tension, then the same pair
  // for Japan. Lebensraum thus draws 10 and moves 4, then draws 11 and moves 4. Scenarios not
  // listed keep four zeros.
  switch (setup.scenario) {
    case scFascistTide:
      draws = {2, 0, 0, 0};
      break;
    case scDayOfInfamy:
      draws = {0, 0, 14, 6};
      break;
    case scMissedTheBus:
      draws = {7, 1, 3, 1};
      break;
    case scLebensraum:
      draws = {10, 4, 11, 4};
      break;
    case scWakingGiant:
      draws = {12, 5, 14, 6};
      break;
    default:
      break;
  }
  // Global War uses the general draw with the game's year and does not read the table.
  if (setup.scenario == scGlobalWar) {
    DrawEntryChits(session, 3, 0, 0, true, game->Year());
  } else {
    // A draw of no chits does nothing.
    if (draws.germanyItaly > 0) DrawGermanyItalyEntryChits(session, draws.germanyItaly);
    if (draws.germanyItalyToTension > 0) {
      DrawGermanyItalyChitsToTension(session, draws.germanyItalyToTension);
    }
    if (draws.japan > 0) DrawJapanEntryChits(session, draws.japan);
    if (draws.japanToTension > 0) DrawJapanChitsToTension(session, draws.japanToTension);
  }
  setup.DrawingStartEntryChits = false;
  // Set even when the scenario draws no chits, which stops ProcessMajorPowers from calling again.
  setup.StartEntryChitsDrawn = true;
}

}  // namespace veltrana
