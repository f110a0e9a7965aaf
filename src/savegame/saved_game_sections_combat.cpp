// Sections 38 to 73: oil use, surprise and air attacks, sea areas, combats,
// the combat stacks, reorganisation, partisans, production, the set-up, the
// moving stacks, straits undo, changes of control, the US entry, the unit
// filter and the last line.

#include <array>
#include <bitset>
#include <vector>

#include "game/land_combat_phase.h"
#include "countries/major_country.h"
#include "countries/us_entry.h"
#include "economy/production_form.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "phases/air_reserves_form.h"
#include "recordlog/grl_state.h"
#include "savegame/land_combat_section.h"
#include "savegame/naval_combat_section.h"
#include "savegame/restore_sections.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_versions.h"
#include "savegame/saved_game_writer.h"
#include "savegame/setup_tray_section.h"
#include "tables/undo_data.h"
#include "ui/reorganize_form.h"
#include "economy/oil_ledger.h"
#include "units/broken_down_units.h"
#include "economy/search_and_seizure.h"
#include "units/unit.h"
#include "units/change_control_table.h"
#include "units/unit_filter_data.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

constexpr int kForcePoolCount = 82;

// The use-oil phase's ledger: per entry its hex, type, unit number or
// resource index, oil used (a real: millionths, here exact hundreds of them)
// and use flag.
void WriteOilUsed(TSaveContext& c) {
  // Releases before 2.2.8 b5 kept no oil-location table.
  if (c.Older(TSavedBefore::SavedBefore_2_2_8_Build5)) return;
  const TOilLedger* ledger = PhaseOilLedger(const_cast<Session&>(c.session));
  if (ledger == nullptr) {
    c.w.Absent("OilUsedLoc");
    return;
  }
  c.w.CountLine(static_cast<std::int64_t>(ledger->Entries().size()));
  for (const TOilLedgerEntry& e : ledger->Entries()) {
    c.w.Point(e.Location);
    c.w.Int(static_cast<std::int64_t>(e.OilType));
    c.w.Int(e.Index);
    c.w.Int(e.OilUsed.Raw * (1000000 / TCurrency::kScale));
    c.w.Bool(e.UseOilFlag);
    c.w.End();
  }
}

// The overstacking correction's hexes (not kept), then the hexes whose air
// combat was avoided and those where a bombing met defending fighters.
void WriteHexLists(TSaveContext& c) {
  WriteHexList(c.w, nullptr);
  WriteHexList(c.w, c.session.avoidedCombatHexes.get());
  WriteHexList(c.w, c.session.interceptedBombingHexes.get());
}

void WriteSurpriseHexes(TSaveContext& c) {
  const TSurpriseHexes* hexes = c.session.surpriseHexes.get();
  if (hexes == nullptr) {
    c.w.Absent("SurpriseHex");
    return;
  }
  c.w.CountLine(hexes->Count());
  for (std::int32_t i = 0; i < hexes->Count(); ++i) {
    const TSurpriseHex& h = *hexes->GetItem(i);
    c.w.Point(h.Location);
    c.w.Int(h.WinningRoll);
    c.w.Int(h.LosingRoll);
    c.w.ShortInt(static_cast<std::int8_t>(h.WinningMajorPower));
    c.w.Int(h.SurprisePointsAvail);
    c.w.Bool(h.AvoidAsked);
    c.w.Bool(h.AvoidCombat);
    c.w.Bool(h.ChooseCombatType);
    c.w.Bool(h.SelectTarget);
    c.w.Int(h.IncreaseColumn);
    c.w.Int(h.DecreaseColumn);
    c.w.Int(h.ColumnShiftWinner);
    c.w.Int(h.ColumnShiftLoser);
    c.w.Int(h.IncreaseAirAir);
    c.w.Int(h.DecreaseAirAir);
    c.w.Int(h.IncreaseAA);
    c.w.Int(h.DecreaseAA);
    c.w.End();
  }
}

void WriteCurrentSurpriseHex(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  c.w.Point(game == nullptr || game->CurrSurpriseHex == nullptr ? kNoHex
                                                                : game->CurrSurpriseHex->Location);
  c.w.End();
}

void WriteAirAttackHexes(TSaveContext& c) {
  const TAirAttackHexes* hexes = c.session.airAttackHexes.get();
  if (hexes == nullptr) {
    c.w.Absent("AirAttackHexes");
    return;
  }
  c.w.CountLine(hexes->Count());
  for (std::int32_t i = 0; i < hexes->Count(); ++i) {
    const TAirAttackHex& h = hexes->GetItemData(i);
    c.w.Point(h.ALocation);
    c.w.ShortInt(static_cast<std::int8_t>(h.AType));
    c.w.Real(h.AAFactorsTotal);
    // Releases before 0.4.2 b7 kept no AAFactorsNew.
    if (!c.Older(TSavedBefore::SavedBefore_0_4_2_Build7)) c.w.Real(h.AAFactorsNew);
    c.w.Bool(h.AIncludeSubs);
    // Releases before 0.10.3 b3 kept no SubsDecided.
    if (!c.Older(TSavedBefore::SavedBefore_0_10_3_Build3)) c.w.Bool(h.SubsDecided);
    c.w.End();
  }
}

// The search-and-seizure records: per record its sea area, owner,
// recipient and counts, then its searching powers.
void WriteSearchAndSeizure(TSaveContext& c) {
  // Releases before 0.7.0 wrote nothing here.
  if (c.Older(TSavedBefore::SavedBefore_0_7_0)) return;
  const TSASRecordList* list = SearchAndSeizureList(const_cast<Session&>(c.session));
  if (list == nullptr) {
    c.w.Absent("SearchAndSeizureRecords");
    return;
  }
  c.w.CountLine(list->Count());
  for (const TSearchAndSeizureRec& rec : list->Records()) {
    for (const std::uint8_t v : {rec.SAID, rec.ConvoyOwner, rec.Recipient, rec.NonOil, rec.Oil, rec.BuildPts}) {
      c.w.ShortInt(static_cast<std::int8_t>(v));
    }
    c.w.End();
    c.w.SetBits(rec.Interceptors, kMajorCountryCount, "MCSet");
  }
}

void WriteSubStartingHexes(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    WriteSubStartingHexList(
        c.w, game == nullptr ? nullptr : &game->SubStartingHexes[static_cast<std::size_t>(mp)]);
  }
}

void WriteSeaAreas(TSaveContext& c) {
  const TSeaAreaTable* areas = c.session.seaAreas.get();
  if (areas == nullptr) return;
  for (std::int32_t i = 0; i < areas->Count(); ++i) {
    const TSeaArea* area = areas->GetItem(i);
    if (area == nullptr) continue;
    // Releases before 0.9.7 b5 kept one more value before each hex.
    const bool before = c.Older(TSavedBefore::SavedBefore_0_9_7_Build5);
    for (TSmallPoint hex : area->DefaultConvoyHex) {
      if (before) c.w.Int(1);
      c.w.Point(hex);
    }
    c.w.EndTag("SeaAreas");
  }
}

void WriteLandCombats(TSaveContext& c) {
  WriteLandCombatSection(c.session, c.w, !c.Older(TSavedBefore::SavedBefore_0_4_2_Build7),
                         !c.Older(TSavedBefore::SavedBefore_0_8_0_Build3));
}

void WriteLandCombatResult(TSaveContext& c) {
  WriteLandCombatResultSection(c.session, c.w);
}

void WriteNavalCombats(TSaveContext& c) {
  WriteNavalCombatSection(c.session, c.w, !c.Older(TSavedBefore::SavedBefore_0_9_8_Build4));
}

// The phases in which a naval combat id may stand from one phase to the next.
bool KeepsNavalCombatID(TPhase p) {
  switch (p) {
    case TPhase::pSetup:
    case TPhase::pDeclareWar:
    case TPhase::pPortAttack:
    case TPhase::pNavalMovement:
    case TPhase::pNavalCombatA:
    case TPhase::pNavalCombatD:
    case TPhase::pRailMovement:
    case TPhase::pLandMovement:
    case TPhase::pLandCombatResolution:
    case TPhase::pEndOfAction:
    case TPhase::pPartisan:
    case TPhase::pStayAtSeaA:
    case TPhase::pStayAtSeaD:
    case TPhase::pReturnToBaseA:
    case TPhase::pReturnToBaseD:
    case TPhase::pFinalReorganization:
    case TPhase::pUkraine:
    case TPhase::pConquest:
    case TPhase::pMinorSupport:
    case TPhase::pMutualPeace:
    case TPhase::pVichy:
    case TPhase::pLiberation:
    case TPhase::pSurrender:
    case TPhase::pGameEnd:
    case TPhase::pQuit:
    case TPhase::pNone:
      return true;
    default:
      return false;
  }
}

void WriteCombatIDs(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  c.w.Int(game == nullptr ? -1 : game->CurrCombatID);
  // The naval abort queue number being served.
  c.w.Int(game == nullptr ? 0 : game->AbortingUnits.CurrentAbortQueueNumber);
  // Releases from 0.7.4 b1 to 0.8.4 b2 kept the next naval queue number.
  if (!c.Older(TSavedBefore::SavedBefore_0_7_4_Build1) &&
      c.Older(TSavedBefore::SavedBefore_0_8_4_Build3)) {
    c.w.Int(game == nullptr ? 0 : game->AbortingUnits.AbortQueueCounter);
  }
  // A stale id is cleared before the save writes (ClearStaleNavalCombatID);
  // the writer only writes what the game holds.
  c.w.Int(game == nullptr ? -1 : game->CurrNavalCombatID);
  c.w.End();
}

// Units the game keeps by number, written as the stack they stand for.
void WriteUnitsAsStack(TSavedGameWriter& w, const std::vector<std::uint16_t>& ids) {
  w.CountLine(static_cast<std::int64_t>(ids.size()));
  w.Bool(false);
  w.Int(0);
  w.End();
  if (ids.empty()) return;
  for (std::uint16_t id : ids) w.Int(id);
  w.EndTag("Stack");
}

void WriteSixStacks(TSaveContext& c) {
  const TUnitStacks* stacks = c.session.unitStacks.get();
  const TKROVGame* game = c.session.Game();
  WriteStack(c.w, stacks == nullptr ? nullptr : &stacks->WorkingStacks[0]);
  WriteStack(c.w, stacks == nullptr ? nullptr : stacks->SetupTrayStack.get());
  WriteStack(c.w, stacks == nullptr ? nullptr : &stacks->WorkingStacks[1]);
  // The ships of each side that abort the naval combat.
  if (game == nullptr) {
    WriteStack(c.w, nullptr);
    WriteStack(c.w, nullptr);
  } else {
    WriteUnitsAsStack(c.w, game->AbortingUnits.AxisAbortingShips);
    WriteUnitsAsStack(c.w, game->AbortingUnits.AlliedAbortingShips);
  }
  WriteStack(c.w, stacks == nullptr ? nullptr : stacks->KeptCombatStacks[0].get());
}

void WriteLandCombatChoices(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  const TPhaseLandCombatResolution* phase = LandCombatPhase(c.session);
  c.w.Country(phase == nullptr ? nullptr : phase->State.AttackerLeader);
  c.w.Country(phase == nullptr ? nullptr : phase->State.DefenderLeader);
  for (std::size_t side = 0; side < 2; ++side) {
    c.w.ShortInt(static_cast<std::int8_t>(game == nullptr ? 0 : game->DestroyNeeded[side]));
  }
  c.w.ShortInt(static_cast<std::int8_t>(game == nullptr ? 0 : game->ShatterNeeded));
  c.w.ShortInt(static_cast<std::int8_t>(game == nullptr ? 0 : game->DisruptNeeded));
  // This release also keeps the power choosing the combat and which sides
  // have assigned their losses, so that a game saved while losses are
  // assigned goes on.
  if (c.olderRelease.empty() || !SavedBeforeThisRelease(c.olderRelease)) {
    c.w.Country(phase == nullptr ? nullptr : phase->State.SelectingLeader);
    c.w.Bool(phase != nullptr && phase->State.AxisLossesDone);
    c.w.Bool(phase != nullptr && phase->State.AlliedLossesDone);
  }
  c.w.End();
}

void WriteFiveStacks(TSaveContext& c) {
  const TUnitStacks* stacks = c.session.unitStacks.get();
  WriteStack(c.w, stacks == nullptr ? nullptr : stacks->DestroyedStack.get());
  // The land combat window's stack: the defenders still to retreat.
  const bool retreating = stacks != nullptr && stacks->RetreatStack.Count() > 0;
  WriteStack(c.w, retreating ? &stacks->RetreatStack : nullptr);
  for (std::size_t i = 1; i < 3; ++i) {
    WriteStack(c.w, stacks == nullptr ? nullptr : stacks->KeptCombatStacks[i].get());
  }
  // The phase's stack exists while a combat's attackers may advance.
  const bool advancing = stacks != nullptr && stacks->AdvanceStack.Count() > 0;
  WriteStack(c.w, advancing ? &stacks->AdvanceStack : nullptr);
}

void WriteCurrReorgUnit(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  if (game == nullptr || game->CurrReorgUnit == nullptr) {
    c.w.Absent("CurrReorgUnit");
    return;
  }
  c.w.Int(game->CurrReorgUnit->ID);
  c.w.End();
}

void WriteReorgForm(TSaveContext& c) {
  const TReorganizeForm* form = c.session.view.reorganizeForm.get();
  if (form == nullptr || form->Closed()) {
    c.w.Absent("ReorgForm");
    return;
  }
  c.w.Present("ReorgForm");
  const std::vector<std::uint16_t> none;
  const std::vector<std::uint16_t>& tags = form->OldTags ? *form->OldTags : none;
  c.w.Int(static_cast<std::int64_t>(tags.size()));
  for (std::uint16_t tag : tags) c.w.Int(tag);
  c.w.Int(0);
  c.w.End();
}

void WritePartisans(TSaveContext& c) {
  const TPartisanState& p = c.session.partisans;
  c.w.Bool(p.PartisansChecked);
  c.w.Int(p.CurrPartisanCountry);
  c.w.Country(p.PartisanCountry);
  c.w.Int(p.PartisanAmt);
  c.w.End();
  c.w.Set(p.PartisanEligible, "PartisanE");
  for (std::uint8_t max : p.PartisanMaxCount) c.w.Int(max);
  c.w.EndTag("PartisanMax");
}

void WriteBuildCounters(TSaveContext& c) {
  constexpr std::array<std::string_view, 6> kTags{"SavedBPs",   "BuiltConvoys",   "BuiltPilots",
                                                  "BuiltForts", "BuiltOChits", "BuiltFactories"};
  // Releases before 2.4.1 b2 kept the saved build points only, those before
  // 1.4.5 b3 none of these lines.
  const std::size_t lines = c.Older(TSavedBefore::SavedBefore_1_4_5_Build3)   ? 0
                            : c.Older(TSavedBefore::SavedBefore_2_4_1_Build2) ? 1
                                                                               : kTags.size();
  for (std::size_t line = 0; line < lines; ++line) {
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      const auto& counters = c.session.buildCounters[static_cast<std::size_t>(mp)];
      std::int64_t value = 0;
      switch (line) {
        case 0: value = counters.SavedBPs; break;
        case 1: value = counters.BuiltConvoys; break;
        case 2: value = counters.BuiltPilots; break;
        case 3: value = counters.BuiltForts; break;
        case 4: value = counters.BuiltOChits; break;
        default: value = counters.BuiltFactories; break;
      }
      c.w.Int(value);
    }
    c.w.EndTag(kTags[line]);
  }
}

void WriteProductionForm(TSaveContext& c) {
  // The dialog is this computer's: the computers' shared state leaves it out.
  const TProductionForm* form = c.session.view.productionForm.get();
  if (c.sharedOnly || form == nullptr || form->Closed()) {
    c.w.Absent("ProductionForm");
    return;
  }
  c.w.Present("Production");
  const TForcePoolLayout layout = c.ForcePools();
  // A category's values in the file's numbering (older files: none for a
  // category they lack, three in the place of the fort row).
  const auto perPool = [&](auto&& write) {
    for (int fp = 0; fp < kForcePoolCount; ++fp) {
      const int held = ForcePoolValuesHeld(static_cast<TForcePool>(fp), layout);
      if (held > 0) write(static_cast<std::size_t>(fp));
      for (int k = 1; k < held; ++k) write(std::size_t{kForcePoolCount});
    }
  };
  // 255 stands for an unlimited count, so a real count stops below it.
  const auto available = [form](std::size_t fp) -> std::int64_t {
    if (fp >= kForcePoolCount) return 0;
    const std::optional<int>& n = form->AvailableUnits[fp];
    return n ? std::clamp(*n, 0, 254) : 255;
  };
  const auto at = [](const auto& values, std::size_t fp) -> std::int64_t {
    return fp < values.size() ? values[fp] : 0;
  };
  c.w.Int(form->RemainingBuildPoints);
  perPool([&](std::size_t fp) { c.w.Int(available(fp)); });
  c.w.EndTag("AvailableU");
  perPool([&](std::size_t fp) { c.w.Int(at(form->BuildAheadYears, fp)); });
  c.w.EndTag("BuildAhead");
  perPool([&](std::size_t fp) { c.w.Int(std::clamp<std::int64_t>(at(form->Built, fp), 0, 255)); });
  c.w.EndTag("Built");
  if (c.Older(TSavedBefore::SavedBefore_0_7_4_Build4)) c.w.Int(0);
  c.w.Int(form->UpdatingUnitCount);
  for (const int n : form->GearingBuilt) c.w.Int(std::clamp(n, 0, 255));
  c.w.EndTag("GearingUsed");
  c.w.Int(static_cast<int>(form->OldForcePool));
  c.w.Real(form->ShipHalvesBuilt / 2.0);
  c.w.Int(std::clamp(form->SupplyUnitsCost, 0, 255));
  c.w.End();
  perPool([&](std::size_t fp) {
    c.w.Int(at(form->MinCost, fp));
    c.w.Int(at(form->MaxCost, fp));
    c.w.Int(at(form->MinTime, fp));
    c.w.Int(at(form->MaxTime, fp));
    c.w.End();
  });
  c.w.CountLine(form->UndoTable.Count());
  const bool olderNumbers = c.Older(TSavedBefore::SavedBefore_0_10_0_Build4);
  for (const TProductionUndo& entry : form->UndoTable.Items()) {
    int pool = static_cast<int>(entry.UForcePool);
    int type = static_cast<int>(entry.UForcePoolType);
    // Older files number the categories from the warlord's on one lower.
    if (olderNumbers && pool >= 40) --pool;
    if (olderNumbers && type >= 23) --type;
    c.w.Int(entry.UUnit != nullptr ? entry.UUnit->ID : -1);
    c.w.Int(pool);
    c.w.Int(type);
    c.w.Int(static_cast<int>(entry.UGearing));
    c.w.Bool(entry.UBuiltAhead);
    c.w.Bool(entry.UCWGift);
    c.w.Int(entry.UCost);
    c.w.End();
  }
}

void WriteSetupState(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  const TScenarioData& scenario = c.session.setup.currentScenario;
  c.w.Bare("");
  for (int i = 0; i < kMajorCountryCount; ++i) {
    c.w.ShortInt(static_cast<std::int8_t>((c.session.GRL().GameMode == 4 ? scenario.PBEMSetupOrder : scenario.RegSetupOrder)[static_cast<std::size_t>(i)]));
  }
  // Which dialogs and trays each power's set-up has opened: this
  // computer's own.
  const GameSetup& setup = c.session.setup;
  // Older releases: one more flag after the second (before 0.9.6 b5), no
  // fourth (before 0.7.0 b4).
  const bool extraFlag = c.Older(TSavedBefore::SavedBefore_0_9_6_Build5);
  const bool fourthFlag = !c.Older(TSavedBefore::SavedBefore_0_7_0_Build4);
  for (std::size_t mp = 0; mp < kMajorCountryCount; ++mp) {
    c.w.Bool(!c.sharedOnly && setup.ScrapDialogOpened[mp]);
    c.w.Bool(!c.sharedOnly && setup.TrayOpened[mp]);
    if (extraFlag) c.w.Bool(true);
    c.w.Bool(!c.sharedOnly && setup.PartisanTrayOpened[mp]);
    if (fourthFlag) c.w.Bool(!c.sharedOnly && setup.OffCityInEffect[mp]);
  }
  const bool before096b7 = c.Older(TSavedBefore::SavedBefore_0_9_6_Build7);
  if (before096b7) {
    // Three flags in place of the subphase.
    for (int i = 0; i < 3; ++i) c.w.Bool(true);
  } else {
    c.w.Int(game == nullptr ? 0 : game->FSetupSubPhase);
  }
  c.w.Bool(false);
  c.w.Bool(c.session.setup.SettingUpCommunistChina);
  c.w.Bool(false);
  c.w.Bool(false);
  if (!c.Older(TSavedBefore::SavedBefore_0_5_0_Build7) && before096b7) c.w.Bool(true);
  c.w.Bool(false);
  c.w.Bool(false);
  // Releases from 0.9.6 b6 to 0.9.7 b1 kept the position one higher.
  const int position = game == nullptr ? 0 : game->SetupOrderIndex;
  const bool higher = !c.Older(TSavedBefore::SavedBefore_0_9_6_Build6) &&
                      c.Older(TSavedBefore::SavedBefore_0_9_7_Build2);
  c.w.Int(higher ? position + 1 : position);
  c.w.End();
}

void WriteReturnToBase(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  if (game == nullptr) return;
  if (game->FPhase != TPhase::pReturnToBaseA && game->FPhase != TPhase::pReturnToBaseD) return;
  if (c.Older(TSavedBefore::SavedBefore_2_0_1_Build5)) return;
  c.w.SetBits(game->RTBAllSentryMPs, kMajorCountryCount, "MCSet");
}

// The list is this computer's set-up's: written by the computer that made
// it, never as shared state.
void WriteBrokenDownUnits(TSaveContext& c) {
  const TBrokenDownUnits* list = c.session.brokenDownUnits.get();
  if (c.sharedOnly || list == nullptr) {
    c.w.Absent("BDUnits");
    return;
  }
  c.w.CountLine(list->Count());
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    const TBrokenDownUnitRecord& r = list->GetItemData(i);
    c.w.Int(r.Country);
    c.w.ShortInt(static_cast<std::int8_t>(r.UnitType));
    c.w.Bool(r.German);
    c.w.Bool(r.Reformed);
    c.w.Bool(r.Motorized);
    c.w.End();
  }
}

// The air reserves window is open on the deciding computer only.
void WriteAirReservesForm(TSaveContext& c) {
  const auto& form = c.session.view.airReservesForm;
  if (c.sharedOnly || !form || form->Closed()) {
    c.w.Absent("AirResForm");
    return;
  }
  c.w.Present("AirResForm");
  c.w.Int(form->ARPilots);
  c.w.Int(form->ARGroup);
  c.w.End();
}

const TMovingStackTable* MovingStackTable(const Session& session) {
  return session.unitStacks == nullptr ? nullptr : session.unitStacks->MovingStackTable.get();
}

// The task forces that naval interceptions put aside, the top first.
void WriteNavalMovingStacks(TSaveContext& c) {
  // Releases before 0.7.4 kept one more list here: a count line and as
  // many lines.
  if (c.Older(TSavedBefore::SavedBefore_0_7_4)) {
    c.w.CountLine(1);
    c.w.CountLine(0);
  }
  const TMovingStackTable* table = MovingStackTable(c.session);
  if (table == nullptr) {
    c.w.Absent("NMStacks");
    return;
  }
  c.w.CountLine(table->Count());
  for (std::int32_t i = 0; i < table->Count(); ++i) {
    WriteMStack(c.w, table->GetItem(i), c.olderRelease, c.olderBuild);
  }
}

// Sections 64 and 65 belong to the table of section 63: without it they are
// not written.
void WriteNavalMovementOccasions(TSaveContext& c) {
  const TMovingStackTable* table = MovingStackTable(c.session);
  if (table == nullptr) return;
  c.w.CountLine(table->Count());
  if (table->Count() == 0) return;
  for (std::int32_t i = 0; i < table->Count(); ++i) {
    c.w.Int(static_cast<int>(table->NavalMovementOccasion(i)));
  }
  c.w.EndTag("NavalMovementOccasions");
}

// The deciders kept with the first twenty task forces pushed.
constexpr std::int32_t kInterceptSlots = 20;

void WriteBeforeNavalIntercept(TSaveContext& c) {
  const TMovingStackTable* table = MovingStackTable(c.session);
  // Releases before 0.10.5 b1 kept no deciders with the task forces.
  if (table == nullptr || c.Older(TSavedBefore::SavedBefore_0_10_5_Build1)) return;
  for (std::int32_t k = 1; k <= kInterceptSlots; ++k) {
    c.w.SetBits(table->MPGBeforeNavalIntercept(k), kMajorCountryCount, "MCSet");
  }
  // Each computer's own local major power: not in the text the computers
  // share.
  for (std::int32_t k = 1; k <= kInterceptSlots; ++k) {
    c.w.Country(c.sharedOnly ? nullptr : table->MPBeforeNavalIntercept(k));
  }
  c.w.EndTag("MPBeforeNavalIntercept");
}

void WriteAlignAndDeclared(TSaveContext& c) {
  // Releases before 0.2.1 b4 wrote one more line before this section.
  if (c.Older(TSavedBefore::SavedBefore_0_2_1_Build4)) c.w.CountLine(0);
  const TKROVGame* game = c.session.Game();
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    c.w.Bool(game != nullptr && game->AlignUsed[static_cast<std::size_t>(mp)]);
  }
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    c.w.Bool(game != nullptr && game->DeclaredWarOnMinorCountry[static_cast<std::size_t>(mp)]);
  }
  c.w.Absent("Declared war On Minor Country");
}

void WriteStraitsUndo(TSaveContext& c) {
  const TStraitsUndoTable* table = c.session.straitsUndo.get();
  if (table == nullptr) {
    c.w.Absent("StraitsUndo");
    return;
  }
  c.w.Int(table->Count());
  c.w.Int(table->LastAllocated);
  c.w.End();
  for (std::int32_t i = 0; i < table->Count(); ++i) {
    const TStraitsUndo* entry = table->GetItem(i);
    if (entry == nullptr) {
      c.w.Absent("SUndoItem");
      continue;
    }
    c.w.CountLine(entry->Count());
    for (std::int32_t k = 0; k < entry->Count(); ++k) {
      const TStraitsUndoRecord& r = entry->GetItemData(k);
      c.w.Point(r.SHex);
      c.w.ShortInt(static_cast<std::int8_t>(r.SHexside));
      c.w.EndTag("StraitsUndo");
    }
  }
}

void WriteChangeControl(TSaveContext& c) {
  const TChangeControlTable* table = c.session.hexControlChanges.get();
  if (table == nullptr) {
    c.w.Absent("ChangeControl");
    return;
  }
  c.w.CountLine(LiveCount(*table));
  for (std::int32_t i = 0; i < table->Count(); ++i) {
    if (table->GetDeleted(i)) continue;
    const TChangeControlData& d = *table->GetItem(i);
    c.w.Int(d.CColumn);
    c.w.Int(d.CRow);
    c.w.CountryID(d.COldCountry);
    c.w.Bool(d.CNoControl);
    c.w.End();
    for (int side = 0; side < 6; ++side) {
      if ((d.CFortHexsides >> side) & 1u) c.w.Int(side);
    }
    c.w.Absent("FortHexSides");
    c.w.Bool(d.CCaptured);
    c.w.End();
    c.w.CountLine(d.CCountryData.Count());
    for (std::int32_t k = 0; k < d.CCountryData.Count(); ++k) {
      const TChangeControlClaim& claim = d.CCountryData.GetItem(k);
      c.w.Int(claim.Country);
      c.w.Int(claim.Factors);
      c.w.End();
    }
  }
}

void WriteUSEntry(TSaveContext& c) {
  const TUSEntry* entry = USEntry(c.session);
  const TKROVGame* game = c.session.Game();
  if (entry == nullptr || game == nullptr) {
    c.w.Absent("USEntry");
    return;
  }
  c.w.Present("USEntry");
  c.w.Bool(true);
  for (int option = 0; option < kUSEntryOptionCount; ++option) {
    if ((game->Political.OptionsChosen >> option) & 1u) c.w.Int(option);
  }
  c.w.Int(-1);
  c.w.EndTag("USEOptions");
  for (const auto* pools : {&entry->EntryPool, &entry->TensionPool}) {
    for (const TEntryPool& pool : *pools) {
      WriteByteTable(c.w, pool.Items().data(), pool.Count(), true);
    }
  }
  c.w.Int(entry->ExtraChits[0]);
  c.w.Int(entry->ExtraChits[1]);
  c.w.End();
}

void WriteSeaAreaNavalCombats(TSaveContext& c) {
  const TKROVGame* game = c.session.Game();
  if (game != nullptr) {
    for (std::size_t id = 0; id < game->SeaAreaNavalCombats.size(); ++id) {
      if (game->SeaAreaNavalCombats[id]) c.w.Int(static_cast<std::int64_t>(id));
    }
  }
  c.w.Absent("SANCombats");
}

void WriteTwoMStacks(TSaveContext& c) {
  // The move kept aside while a US entry action places its chits.
  WriteMStack(
      c.w, c.session.unitStacks == nullptr ? nullptr : c.session.unitStacks->SavedMovingStack.get(),
      c.olderRelease, c.olderBuild);
  // The partisan, overstacking and air-mission rules keep no moving stack
  // of their own yet.
  WriteMStack(c.w, nullptr, c.olderRelease, c.olderBuild);
}

void WriteFilter(TSaveContext& c) {
  const TUnitFilterData* filter = c.session.gameFilterData.get();
  if (filter == nullptr) {
    c.w.Absent("GameFilterData");
    return;
  }
  c.w.Present("GameFilterData");
  // The byte sets keep their members below 128, the controlling countries
  // theirs up to 9.
  const auto below = [](const auto& members, std::size_t limit) {
    std::bitset<256> kept;
    for (std::size_t i = 0; i < limit && i < members.size(); ++i) kept[i] = members[i];
    return kept;
  };
  c.w.Set(below(filter->CostFilter, 128), "CostFilter");
  c.w.Set(below(filter->SizeFilter, 128), "SizeFilter");
  c.w.Set(filter->TypeFilter, "TypeFilter");
  c.w.Set(below(filter->YearFilter, 128), "YearFilter");
  c.w.Set(below(filter->ControlFilter, kNoControllerClass + 1), "ControlFilter");
  for (int i = 0; i < kSavedUnitFilterFlagCount; ++i) {
    switch (filter->Flags[static_cast<std::size_t>(i)]) {
      case TCheckBoxState::cbChecked: c.w.Int(1); break;
      case TCheckBoxState::cbUnchecked: c.w.Int(2); break;
      case TCheckBoxState::cbGrayed: c.w.Int(3); break;
    }
  }
  c.w.End();
}

void WriteLastLine(TSaveContext& c) {
  const TMap* map = c.session.map.get();
  c.w.Bool(map != nullptr && map->BurmaRoadOpen());
  // Whether the production figures wait for a recompute: game state, set
  // alike on every computer.
  const TKROVGame* game = c.session.Game();
  c.w.Bool(game != nullptr && game->Political.NeedsProductionCompute);
  c.w.End();
}

constexpr std::array<TSavedGameSection, 36> kSections{{
    {38, "oil used", WriteOilUsed, ReadOilUsed},
    {39, "overstacking, air attack and bombing hexes", WriteHexLists, ReadHexLists},
    {40, "surprise hexes", WriteSurpriseHexes, ReadSurpriseHexes},
    {41, "current surprise hex", WriteCurrentSurpriseHex, ReadCurrentSurpriseHex},
    {42, "air attack hexes", WriteAirAttackHexes, ReadAirAttackHexes},
    {43, "search and seizure", WriteSearchAndSeizure, ReadSearchAndSeizure},
    {44, "submarine starting hexes", WriteSubStartingHexes, ReadSubStartingHexes},
    {45, "sea areas", WriteSeaAreas, ReadSeaAreas},
    {46, "land combats", WriteLandCombats, ReadLandCombats},
    {47, "land combat result", WriteLandCombatResult, ReadLandCombatResult},
    {48, "naval combats", WriteNavalCombats, ReadNavalCombats},
    {49, "combat ids", WriteCombatIDs, ReadCombatIDs},
    {50, "six combat stacks", WriteSixStacks, ReadSixStacks},
    {51, "land combat choices", WriteLandCombatChoices, ReadLandCombatChoices},
    {52, "five combat stacks", WriteFiveStacks, ReadFiveStacks},
    {53, "unit being reorganised", WriteCurrReorgUnit, ReadCurrReorgUnit},
    {54, "reorganisation window", WriteReorgForm, ReadReorgForm},
    {55, "partisans", WritePartisans, ReadPartisans},
    {56, "build counters", WriteBuildCounters, ReadBuildCounters},
    {57, "production window", WriteProductionForm, ReadProductionForm},
    {58, "set-up state", WriteSetupState, ReadSetupState},
    {59, "set-up phase block", WriteSetupPhase, ReadSetupPhase},
    {60, "return to base", WriteReturnToBase, ReadReturnToBase},
    {61, "broken-down units", WriteBrokenDownUnits, ReadBrokenDownUnits},
    {62, "air reserves window", WriteAirReservesForm, ReadAirReservesForm},
    {63, "naval moving stacks", WriteNavalMovingStacks, ReadNavalMovingStacks},
    {64, "naval movement occasions", WriteNavalMovementOccasions, ReadNavalMovementOccasions},
    {65, "sets before naval interception", WriteBeforeNavalIntercept, ReadBeforeNavalIntercept},
    {66, "alignments and declarations on minors", WriteAlignAndDeclared, ReadAlignAndDeclared},
    {67, "straits undo", WriteStraitsUndo, ReadStraitsUndo},
    {68, "changes of control", WriteChangeControl, ReadChangeControl},
    {69, "entry of the United States", WriteUSEntry, ReadUSEntry},
    {70, "sea-area naval combats", WriteSeaAreaNavalCombats, ReadSeaAreaNavalCombats},
    {71, "US entry and working moving stacks", WriteTwoMStacks, ReadTwoMStacks},
    {72, "unit filter", WriteFilter, ReadFilter},
    {73, "last line", WriteLastLine, ReadLastLine},
}};

}  // namespace

bool KeepsNavalCombatIDInPhase(TPhase phase) {
  return KeepsNavalCombatID(phase);
}

std::span<const TSavedGameSection> CombatAndProductionSections() {
  return kSections;
}

}  // namespace veltrana
