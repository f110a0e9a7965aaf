#include "game/state_digest.h"

#include <bit>
#include <functional>

#include "countries/country_digest.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/trade_agreement.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "movement/supply_digest.h"
#include "recordlog/grl_state.h"
#include "units/change_control_table.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/changed_terrain.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/rail_hex_table.h"
#include "world/sea_area.h"

namespace veltrana {

void TStateDigest::Add(std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    hash_ ^= (value >> (8 * i)) & 0xFF;
    hash_ *= 1099511628211ull;
  }
}

void TStateDigest::AddText(std::string_view text) {
  Add(text.size(), 4);
  for (char c : text) Add(static_cast<unsigned char>(c), 1);
}

namespace {

void DigestSetup(TStateDigest& d, const GameSetup& setup) {
  d.AddEnum(setup.scenario);
  for (bool rule : setup.optionalRules) d.AddBool(rule);
  for (const auto& row : setup.ActivityLimitTable) {
    for (std::uint8_t limit : row) d.Add(limit, 1);
  }
  // Where the set-up stands; which trays and dialogs were opened is each
  // computer's own.
  for (bool done : {setup.AlliedLendLeaseSetupDone, setup.AxisLendLeaseSetupDone,
                    setup.SettingUpCommunistChina, setup.ChineseNationalistPartBegun,
                    setup.ChineseCommunistPartBegun}) {
    d.AddBool(done);
  }
}

void DigestRecordLog(TStateDigest& d, const TGRLState& grl) {
  d.Add(static_cast<std::uint32_t>(grl.GRLEntryNum), 4);
  // GRLTransNum stays out: a computer that receives a kind written with
  // transaction 0 takes 0, the sender keeps its count, and no rule reads it.
  d.Add(static_cast<std::uint32_t>(grl.RandomNum), 4);
  d.Add(grl.GameMode, 1);
}

std::int32_t PlayerIndex(const Session& session, const TPlayer* player) {
  return session.players ? session.players->IndexOfPlayer(player) : -1;
}

// What is only this computer's (which entry sits here, the screen layout,
// the selected hex, the network addresses) stays out.
void DigestPlayers(TStateDigest& d, const Session& session) {
  d.AddBool(session.players != nullptr);
  if (!session.players) return;
  const TPlayerTable& players = *session.players;
  d.Add(static_cast<std::uint32_t>(players.Count()), 4);
  for (std::int32_t i = 0; i < players.Count(); ++i) {
    const TPlayer& p = *players.GetItem(i);
    d.AddText(p.Name());
    d.Add(static_cast<std::uint32_t>(p.FID), 4);
    d.AddBool(p.FGameOriginator);
    d.AddBool(p.FAIPlayer);
    d.AddBool(p.FWatch);
    d.Add(p.FCountrySet, 2);
    d.Add(static_cast<std::uint8_t>(p.FBid), 1);
    d.Add(std::bit_cast<std::uint64_t>(p.FVictoryPoints), 8);
    d.AddBool(p.FHasMail);
    d.AddBool(p.FReorganized);
    d.AddBool(p.TeamLeader());
    d.Add(p.FUnitNotes.Items().size(), 4);
    for (const auto& [id, note] : p.FUnitNotes.Items()) {
      d.Add(id, 2);
      d.AddText(note);
    }
  }
  for (int mc = 0; session.countries && mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc));
    d.Add(static_cast<std::uint32_t>(power ? PlayerIndex(session, power->Player) : -2), 4);
  }
}

void DigestGame(TStateDigest& d, const Session& session, const TKROVGame* game) {
  d.AddBool(game != nullptr);
  if (game == nullptr) return;
  const TKROVGame& g = *game;
  d.Add(static_cast<std::uint64_t>(g.FDate.Position()), 4);
  d.Add(static_cast<std::uint64_t>(g.FEndDate.Position()), 4);
  d.Add(g.FImpulse, 1);
  d.AddEnum(g.FPhase);
  d.AddEnum(g.FSide);
  d.Add(g.FSetupSubPhase, 1);
  d.Add(g.FAirSubPhase, 1);
  d.Add(g.FNCSubPhase, 1);
  d.AddEnum(g.FInitiativeSide);
  d.Add(g.FInitiativeBonus, 1);
  d.AddEnum(g.FFirstSide);
  d.AddEnum(g.FPhasingSide);
  d.AddEnum(g.FNonPhasingSide);
  d.AddEnum(g.FNavalCombatSelectingSide);
  // In the lend-lease set-up each computer's side sets up at once, each
  // with its own deciding group.
  if (g.FPhase != TPhase::pSetup || g.FSetupSubPhase != 0) d.Add(g.FDeciderMPGroup, 2);
  // DeciderMP, the local group and the local major power are this
  // computer's: each computer picks its own from the group.
  d.AddBool(g.PhaseChanging);
  d.AddBool(g.SubPhaseChanging);
  d.AddEnum(g.PendingPhase);
  d.Add(g.PendingAirSubPhase, 1);
  d.Add(g.PendingDOWSubPhase, 1);
  d.Add(g.PendingReinforceSubPhase, 1);
  d.AddEnum(g.PendingReinforceMP);
  d.Add(g.PendingNCSubPhase, 1);
  d.Add(g.PendingLCRSubPhase, 1);
  d.Add(g.PendingVichySubPhase, 1);
  d.AddBool(g.WeatherSetFirstTime);
  d.AddBool(g.WeatherRolled);
  d.Add(static_cast<std::uint32_t>(g.CurrCombatID), 4);
  d.Add(static_cast<std::uint32_t>(g.CurrNavalCombatID), 4);
  d.Add(g.NeedToDecideMajorPowers, 2);
  d.Add(g.SkippedMajorPowers, 2);
  d.Add(g.DecidedMajorPowers, 2);
  d.AddBool(g.DigressionInProgress);
  d.AddBool(g.NotDigressing);
  d.Add(g.CurrentDigression, 1);
  d.Add(g.NextDeciderMPs, 2);
  d.Add(g.AirReservesMPs, 2);
  d.Add(g.ReinforcementMPs, 2);
  d.Add(g.RemoveableAirMPs, 2);
  d.Add(static_cast<std::uint32_t>(PlayerIndex(session, g.FDeciderP)), 4);
  for (std::size_t area = 0; area < g.SeaAreaNavalCombats.size(); ++area) {
    if (g.SeaAreaNavalCombats.test(area)) d.Add(area, 2);
  }
  // Whether the naval-combat step may run is this computer's: online only
  // the computers of the side that chooses the sea area take that step.
  d.AddBool(g.AxisNavalCombatDone);
  d.AddBool(g.AlliedNavalCombatDone);
  d.AddBool(g.NavalCombatSubPhaseSet);
  d.Add(g.DecidedMajorPowersNSCAirSupp, 2);
  for (const bool declared : g.DeclaredWarOnMinorCountry) d.AddBool(declared);
  d.AddBool(g.OilPointsPlaced);
  d.AddBool(g.VichySetupDone);
  d.Add(g.SetupOrderIndex, 1);
  d.Add(g.VichyHostileTo, 2);
  d.Add(g.DestroyerGiftCount, 1);
  d.Add(g.FinnishClaimState, 1);
  d.Add(g.BessarabiaClaimState, 1);
  d.Add(g.HungaryBulgariaClaimState, 1);
  d.AddBool(g.RumaniaAlignsPending);
  d.AddBool(g.HungaryBulgariaClaimsPending);
  d.AddBool(g.GermanyAttackedUSSR);
  d.AddBool(g.GermanyAttackedYugoslavia);
  d.AddBool(g.USSRRumaniaPeaceEnforced);
  d.AddBool(g.SpainGibraltarGiven);
  d.AddBool(g.UnrestrictedWarAlign);
  d.Add(g.AlliedDOWsOnAmericas, 1);
  for (const TLimits* l : {&g.CommunistChinaTotalLimits, &g.CommunistChinaCurrLimits}) {
    for (std::uint8_t v :
         {l->AirMissions, l->NavalMoves, l->RailMoves, l->LandMoves, l->LandAttacks}) {
      d.Add(v, 1);
    }
  }
  d.AddBool(g.EndOfTurnDecided);
}

// The bits of the packed words that only this computer keeps: the counter's
// picture, and the units the local player may select or has picked.
std::uint32_t SharedBits(int word) {
  std::uint32_t local = 0;
  auto drop = [&local, word](TUnitField f) {
    if (f.Word == word) local |= f.Mask();
  };
  drop(TUnit::kBitmapLoaded);
  drop(TUnit::kBitmapPage);
  drop(TUnit::kBitmapCell);
  drop(TUnit::kSelectable);
  drop(TUnit::kSelectableCleared);
  drop(TUnit::kPicked);
  // The tray group a unit is shown in exists on the computer setting up only.
  drop(TUnit::kSetupGroupIndex);
  return ~local;
}

// Where each unit is and what the records did to it. The moving stack and
// the supply paths found are left out: the first is one computer's work in
// progress, the second is worked out again from the rest.
void DigestUnits(TStateDigest& d, const TUnitTable* units) {
  d.AddBool(units != nullptr);
  if (units == nullptr) return;
  d.Add(static_cast<std::uint32_t>(units->Count()), 4);
  for (std::int32_t i = 0; i < units->Count(); ++i) {
    const TUnit* u = units->GetItem(i);
    d.AddBool(u != nullptr);
    if (u == nullptr) continue;
    for (int word = 0; word < 8; ++word) d.Add(u->GetData(word) & SharedBits(word), 4);
    d.AddText(u->Name());
    d.Add(u->FStartingCountry, 1);
    d.AddEnum(u->ProductionTurn);
    for (bool flag :
         {u->AtSea, u->OnMap, u->InReservePool, u->InProduction, u->InConstruction, u->NeedsRepair,
          u->InTransferPool, u->InForcePool, u->InFutureForcePool, u->InLendLeasePool,
          u->BrokenDown, u->Interned, u->BeenConquered, u->BeenScrapped, u->BeenRemoved}) {
      d.AddBool(flag);
    }
  }
}

std::uint32_t OwnerId(const TSite& site) {
  return site.Owner() == nullptr ? 255 : site.Owner()->ID;
}

// The map as play changes it: every hex record (terrain changes, captured
// ports, forts), the control bytes, the Burma Road, and the resources and
// factories with their owners and damage.
void DigestMap(TStateDigest& d, const TMap* map) {
  d.AddBool(map != nullptr);
  if (map == nullptr) return;
  for (const THexData& hex : map->Grid()) {
    for (const std::uint8_t b : PackHexData(hex)) d.Add(b, 1);
  }
  for (const std::uint8_t control : map->HexControl()) d.Add(control, 1);
  d.AddBool(map->BurmaRoadOpen());
  const TGameResList& resources = map->FResourceList;
  d.Add(static_cast<std::uint32_t>(resources.Count()), 4);
  for (std::int32_t i = 0; i < resources.Count(); ++i) {
    if (resources.GetDeleted(i)) continue;
    const TGameRes& res = *resources.GetItem(i)->AsResource();
    d.AddEnum(res.ClassKind());
    d.Add(res.Location.Packed(), 4);
    d.Add(OwnerId(res), 1);
    d.Add(static_cast<std::uint32_t>(res.UniqID), 4);
    if (res.ClassKind() == TSiteClass::OilResource)
      d.AddBool(static_cast<const TOilResource&>(res).Damaged);
  }
  const TFactoryList& factories = map->FFactoryList;
  for (std::int32_t i = 0; i < factories.Count(); ++i) {
    if (factories.GetDeleted(i)) continue;
    const auto& f = static_cast<const TFactoryHex&>(*factories.GetItem(i));
    d.Add(f.Location.Packed(), 4);
    d.Add(OwnerId(f), 1);
    for (const std::uint8_t n : {f.RedFact, f.BlueFact, f.GreenFact, f.RedDamaged, f.BlueDamaged})
      d.Add(n, 1);
    d.AddBool(f.GreenDestroyed);
    d.AddBool(f.Captured);
  }
}

// Which units each stack holds, in order: the pools, production, the units at
// sea by sea area, the map stacks by hex and the units waiting for an action.
// The moving stacks are one computer's work in progress and stay out.
void DigestStack(TStateDigest& d, const TUnitStack* stack) {
  d.AddBool(stack != nullptr);
  if (stack == nullptr) return;
  d.Add(static_cast<std::uint32_t>(stack->Count()), 4);
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    d.Add(static_cast<std::uint32_t>(u != nullptr ? u->ID : -1), 4);
  }
}

void DigestUnitStacks(TStateDigest& d, const TUnitStacks* stacks) {
  d.AddBool(stacks != nullptr);
  if (stacks == nullptr) return;
  for (const auto& stack : stacks->ProductionStacks) DigestStack(d, stack.get());
  for (const TUnitStack* stack :
       {stacks->SetupTrayStack.get(), stacks->ReservePoolStack.get(),
        stacks->TransferPoolStack.get(), stacks->ConstructionStack.get(), stacks->RepairStack.get(),
        stacks->ForcePoolStack.get(), stacks->FutureForcePoolStack.get(),
        stacks->LendLeasePoolStack.get(), stacks->BrokenDownStack.get(),
        stacks->InternmentStack.get(), stacks->ConqueredStack.get(), stacks->ScrappedStack.get(),
        stacks->RemovedStack.get(), stacks->DestroyedStack.get()}) {
    DigestStack(d, stack);
  }
  for (const auto& stack : stacks->SeaAreaStacks) DigestStack(d, stack.get());
  d.AddBool(stacks->UnitStackTable != nullptr);
  if (stacks->UnitStackTable) {
    stacks->UnitStackTable->ForEachStack([&d](TMapStack& stack) {
      d.Add(stack.Location().Packed(), 4);
      DigestStack(d, &stack);
    });
  }
  for (const TUnitStack* stack :
       {&stacks->RetreatStack, &stacks->RelocateStack, &stacks->RebaseStack,
        &stacks->ReturnToBaseStack, &stacks->WorkingStacks[0], &stacks->WorkingStacks[3]}) {
    DigestStack(d, stack);
  }
  // The task forces that naval interceptions put aside, with the occasion
  // and the deciders kept with each.
  const TMovingStackTable* table = stacks->MovingStackTable.get();
  const std::int32_t pushed = table != nullptr ? table->Count() : 0;
  d.Add(static_cast<std::uint32_t>(pushed), 4);
  for (std::int32_t i = 0; i < pushed; ++i) {
    d.AddEnum(table->NavalMovementOccasion(i));
    d.Add(table->MPGBeforeNavalIntercept(pushed - i), 2);
    const TMajorCountry* power = table->MPBeforeNavalIntercept(pushed - i);
    d.Add(power != nullptr ? static_cast<std::uint32_t>(power->Value) : 255u, 1);
    DigestStack(d, table->GetItem(i));
  }
}

// The log a saved game keeps of the map's changes, in its order.
void DigestChangedTerrain(TStateDigest& d, const TChangedTerrainTable* log) {
  d.Add(static_cast<std::uint32_t>(log != nullptr ? log->Count() : 0), 4);
  for (std::int32_t i = 0; log != nullptr && i < log->Count(); ++i) {
    const TChangedTerrainRecord& entry = log->GetItemData(i);
    d.AddEnum(entry.CType);
    d.Add(entry.Hex.Packed(), 4);
    d.Add(entry.Hexside, 1);
    d.Add(entry.Index, 1);
  }
}

void DigestTradeAgreements(TStateDigest& d, const TTradeAgreementTable* agreements) {
  d.AddBool(agreements != nullptr);
  if (agreements == nullptr) return;
  d.AddBool(agreements->TraceSort());
  for (std::int32_t i = 0; i < agreements->Count(); ++i) {
    if (agreements->GetDeleted(i)) continue;
    const TTradeAgreement& a = *agreements->GetItem(i);
    d.Add(a.CountrySource != nullptr ? a.CountrySource->ID : 255, 1);
    d.Add(a.CountryDest != nullptr ? a.CountryDest->ID : 255, 1);
    d.Add(a.TradeResources(), 1);
    d.Add(a.MinOilResources(), 1);
    d.Add(a.TradeBuildPoints(), 1);
    d.AddEnum(a.TradeLength);
    d.AddBool(a.MadeThisTurn);
  }
  for (std::size_t id = 0; id < agreements->AgreementReduced.size(); ++id) {
    if (agreements->AgreementReduced.test(id)) d.Add(id, 1);
  }
}

void DigestHexControlChanges(TStateDigest& d, const TChangeControlTable* changes) {
  d.AddBool(changes != nullptr);
  if (changes == nullptr) return;
  for (std::int32_t i = 0; i < changes->Count(); ++i) {
    if (changes->GetDeleted(i)) continue;
    const TChangeControlData& record = *changes->GetItem(i);
    d.Add(record.CColumn, 2);
    d.Add(record.CRow, 2);
    d.Add(record.COldCountry, 1);
    d.AddBool(record.CNoControl);
    d.Add(record.CFortHexsides, 1);
    d.AddBool(record.CCaptured);
    for (std::int32_t c = 0; c < record.CCountryData.Count(); ++c) {
      d.Add(record.CCountryData.GetItem(c).Country, 1);
      d.Add(record.CCountryData.GetItem(c).Factors, 2);
    }
  }
}

}  // namespace

std::uint64_t StateDigest(const Session& session, TDigestScope scope) {
  TStateDigest d;
  DigestSetup(d, session.setup);
  for (const TWeatherTypes weather : session.weather) d.AddEnum(weather);
  d.Add(session.impulseAdvance, 1);
  for (const TBuildCounters& built : session.buildCounters) {
    for (const std::int32_t n : {built.SavedBPs, built.BuiltConvoys, built.BuiltPilots,
                                 built.BuiltForts, built.BuiltOChits, built.BuiltFactories}) {
      d.Add(static_cast<std::uint32_t>(n), 4);
    }
  }
  DigestRecordLog(d, session.GRL());
  DigestGame(d, session, session.Game());
  DigestPlayers(d, session);
  DigestCountries(d, session);
  DigestUnits(d, session.gameUnits.get());
  DigestUnitStacks(d, session.unitStacks.get());
  DigestMap(d, session.map.get());
  DigestChangedTerrain(d, session.changedTerrain.get());
  DigestTradeAgreements(d, session.tradeAgreements.get());
  DigestHexControlChanges(d, session.hexControlChanges.get());
  DigestSupply(d, session);
  if (scope == TDigestScope::Whole) session.Dice().Digest(d);
  return d.Value();
}

namespace {

void DigestHexes(TStateDigest& d, const TSmallPointTable& hexes) {
  d.Add(static_cast<std::uint32_t>(hexes.Count()), 4);
  for (std::int32_t i = 0; i < hexes.Count(); ++i) d.Add(hexes.GetItem(i).Packed(), 4);
}

void DigestSites(TStateDigest& d, const TSiteList& sites) {
  d.Add(static_cast<std::uint32_t>(sites.Count()), 4);
  for (std::int32_t i = 0; i < sites.Count(); ++i) {
    d.AddBool(sites.GetDeleted(i));
    if (sites.GetDeleted(i)) continue;
    const TSite& site = *sites.GetItem(i);
    d.AddEnum(site.ClassKind());
    d.Add(site.Location.Packed(), 4);
    d.Add(OwnerId(site), 1);
    if (const TGameRes* res = site.AsResource()) {
      d.Add(res->OilWells, 1);
      d.Add(res->Mines, 1);
      d.Add(static_cast<std::uint32_t>(res->ResourceIndex), 4);
    }
  }
}

void DigestCoast(TStateDigest& d, const TArrayOfCHexRows& coast) {
  coast.ForEach([&d](const TCoastalData& record) {
    d.Add(static_cast<std::uint16_t>(record.Column), 2);
    d.Add(static_cast<std::uint16_t>(record.Row), 2);
    d.Add(record.AdjacentTotal, 1);
    for (const std::uint8_t id : record.Adjacent) d.Add(id, 1);
  });
}

template <class Table, class Extra>
void DigestGeography(TStateDigest& d, const Table& table, Extra&& extra) {
  d.Add(static_cast<std::uint32_t>(table.Count()), 4);
  for (std::int32_t i = 0; i < table.Count(); ++i) {
    const auto& item = *table.GetItem(i);
    d.AddText(item.Name());
    d.Add(static_cast<std::uint32_t>(item.ID), 4);
    extra(item);
  }
}

}  // namespace

std::uint64_t WorldDigest(const Session& session) {
  TStateDigest d;
  const TMap* map = session.map.get();
  DigestMap(d, map);
  if (map == nullptr) return d.Value();
  d.Add(static_cast<std::uint32_t>(map->Labels.Count()), 4);
  for (std::int32_t i = 0; i < map->Labels.Count(); ++i) {
    const TMapLabel& label = *map->Labels.GetItem(i);
    d.AddText(label.Text());
    d.AddText(label.ShortPortName());
    d.Add(static_cast<std::uint32_t>(label.Loc.Left), 4);
    d.Add(static_cast<std::uint32_t>(label.Loc.Top), 4);
    for (const std::uint8_t b : {label.OfsX, label.OfsY, label.CityClockPos, label.PortClockPos,
                                 label.FactoryClockPos, label.ResourceClockPos, label.Color()}) {
      d.Add(b, 1);
    }
    d.Add(static_cast<std::uint16_t>(label.Size()), 2);
  }
  DigestCoast(d, map->Coast);
  DigestCoast(d, map->NoInvasions);
  for (const TSiteList* sites :
       {&map->FCityList, &map->FPortList, static_cast<const TSiteList*>(&map->FFactoryList),
        static_cast<const TSiteList*>(&map->FObjectiveList),
        static_cast<const TSiteList*>(&map->FPermResourceList),
        static_cast<const TSiteList*>(&map->FResourceList), &map->FShippingList}) {
    DigestSites(d, *sites);
  }
  DigestHexes(d, map->Qattara);
  d.Add(static_cast<std::uint32_t>(map->FRailHexes.Count()), 4);
  for (std::int32_t i = 0; i < map->FRailHexes.Count(); ++i) {
    const TRailHexData& rail = *map->FRailHexes.GetItem(i);
    d.Add(static_cast<std::uint16_t>(rail.RColumn), 2);
    d.Add(static_cast<std::uint16_t>(rail.RRow), 2);
    d.Add(rail.RStraits, 1);
    for (const TRailHexData* n : rail.RAdjacent) {
      d.Add(n == nullptr ? 0xFFFFFFFFu : TSmallPoint{n->RColumn, n->RRow}.Packed(), 4);
    }
  }
  DigestGeography(d, map->TheatersOfOperations,
                  [&d](const TTheaterOfOperation& t) { d.AddText(t.Abbrev); });
  DigestGeography(d, map->AreasOfOperations, [&d](const TAreaOfOperation& a) {
    d.Add(static_cast<std::uint32_t>(a.TO_ID), 4);
  });
  DigestGeography(d, map->LandRegions,
                  [&d](const TLandRegion& l) { d.Add(static_cast<std::uint32_t>(l.AO_ID), 4); });
  DigestGeography(d, map->SeaAreaGroups,
                  [&d](const TSeaAreaGroup& g) { d.Add(static_cast<std::uint32_t>(g.TO_ID), 4); });
  d.Add(static_cast<std::uint32_t>(map->AlternateControl.Count()), 4);
  for (std::int32_t i = 0; i < map->AlternateControl.Count(); ++i) {
    const TAlternateControlRecord& alt = map->AlternateControl.GetItemData(i);
    d.Add(alt.Column, 2);
    d.Add(alt.Row, 2);
    d.Add(alt.Country, 1);
    d.Add(alt.Years, 2);
  }
  d.AddBool(map->NamedPlaces != nullptr);
  if (const TNamedPlaces* places = map->NamedPlaces.get()) {
    for (const TSmallPoint hex : places->Hexes) d.Add(hex.Packed(), 4);
    for (const THexList* list : {&places->ResourceRouteGateHexes, &places->ResourceRouteBarredHexes,
                                 &places->KielCanalHexes, &places->PanamaCanalHexes,
                                 &places->SuezCanalHexes, &places->FascistTideSiberiaHexes}) {
      DigestHexes(d, *list);
    }
    for (std::size_t mc = 0; mc < places->MajorPowerSupplyPorts.size(); ++mc) {
      DigestSites(d, *places->MajorPowerSupplyPorts[mc]);
      DigestSites(d, *places->MajorPowerSupplyPortsInOrder[mc]);
    }
  }
  d.AddBool(session.seaAreas != nullptr);
  if (const TSeaAreaTable* seaAreas = session.seaAreas.get()) {
    d.Add(static_cast<std::uint32_t>(seaAreas->Count()), 4);
    for (std::int32_t i = 0; i < seaAreas->Count(); ++i) {
      TSeaArea& seaArea = *seaAreas->GetItem(i);
      d.AddText(seaArea.Name());
      d.Add(seaArea.ID, 1);
      d.AddBool(seaArea.LegalSeaArea);
      const TAdjacentSeaAreaTable& adjacent = seaArea.AdjacentSeaAreas();
      d.Add(static_cast<std::uint32_t>(adjacent.Count()), 4);
      for (std::int32_t k = 0; k < adjacent.Count(); ++k) d.Add(adjacent.GetItem(k), 1);
      DigestHexes(d, seaArea.AdjacentHexes());
      DigestHexes(d, seaArea.AdjacentPorts());
      DigestHexes(d, seaArea.EdgeHexes());
      DigestHexes(d, seaArea.LandHexes());
    }
  }
  if (session.countries) {
    const TCountryTable& countries = session.countries->AllCountries;
    d.Add(static_cast<std::uint32_t>(countries.Count()), 4);
    for (std::int32_t id = 0; id < countries.Count(); ++id) {
      const TGovernedArea* country = countries.GetItem(id);
      d.AddBool(country != nullptr);
      if (country == nullptr) continue;
      d.AddBool(country->HasHexes);
      for (std::size_t b = 0; b < country->Adjacent.size(); ++b) d.AddBool(country->Adjacent[b]);
    }
  }
  return d.Value();
}

}  // namespace veltrana
