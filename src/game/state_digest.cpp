#include "game/state_digest.h"
#include "combat/surprise_step.h"

#include <array>
#include <bit>
#include <cstring>
#include <functional>

#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "combat/naval_combat_step.h"
#include "game/air_mission_state.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "movement/supply_digest.h"
#include "savegame/saved_game.h"
#include "savegame/saved_game_writer.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/rail_hex_table.h"
#include "world/sea_area.h"

namespace veltrana {

void TStateDigest::Add(std::uint64_t value, int bytes) {
  std::uint64_t hash = hash_;
  for (int i = 0; i < bytes; ++i) {
    hash ^= (value >> (8 * i)) & 0xFF;
    hash *= 1099511628211ull;
  }
  hash_ = hash;
}

void TStateDigest::Mark(std::string_view part) {
  if (parts != nullptr) parts->emplace_back(std::string(part), hash_);
}

void TStateDigest::AddText(std::string_view text) {
  Add(text.size(), 4);
  AddBytes(text);
}

namespace {

// The saved game's text goes into the digest as the writer hands it on.
class TDigestSink : public TSavedGameWriter::TSink {
 public:
  explicit TDigestSink(TStateDigest& digest) : digest_(digest) {}
  void Write(std::string_view text) override { digest_.AddBytes(text); }

 private:
  TStateDigest& digest_;
};

std::uint32_t OwnerId(const TSite& site) {
  return site.Owner() == nullptr ? 255 : site.Owner()->ID;
}

// Every hex record as play changed it (terrain changes, captured ports,
// forts).
void DigestHexRecords(TStateDigest& d, const TMap& map) {
  // Packed a few hundred at a time and hashed a word at a step: a digest is
  // taken at every record in the two-computer tests.
  constexpr std::size_t kHexesAtOnce = 512;
  std::array<std::uint8_t, kHexesAtOnce * kPackedHexDataSize> packed;
  std::size_t used = 0;
  const auto hashPacked = [&] {
    d.AddBytes({reinterpret_cast<const char*>(packed.data()), used});
    used = 0;
  };
  for (const THexData& hex : map.Grid()) {
    const TPackedHexData bytes = PackHexData(hex);
    std::memcpy(packed.data() + used, bytes.data(), bytes.size());
    used += bytes.size();
    if (used == packed.size()) hashPacked();
  }
  hashPacked();
}

// The map as the load builds it and play changes it: every hex record, the
// control bytes, the Burma Road, and the resources and factories with their
// owners and damage.
void DigestMap(TStateDigest& d, const TMap* map) {
  d.AddBool(map != nullptr);
  if (map == nullptr) return;
  DigestHexRecords(d, *map);
  d.AddBytes({reinterpret_cast<const char*>(map->HexControl().data()), map->HexControl().size()});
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

void DigestStack(TStateDigest& d, const TUnitStack* stack) {
  d.AddBool(stack != nullptr);
  if (stack == nullptr) return;
  d.Add(static_cast<std::uint32_t>(stack->Count()), 4);
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    d.Add(static_cast<std::uint32_t>(u != nullptr ? u->ID : -1), 4);
  }
}

// What a saved game has no place for, though two computers hold it alike.
// A restore rebuilds it (the stacks from the units' places, the hexes from
// the map and the log of their changes, supply by a new computation) or the
// file simply does not keep it (the pending phase change, the digression
// under way, the players' numbers, rule flags of no section).
void DigestOutsideSavedGame(TStateDigest& d, const Session& session, bool WithSupply) {
  const GameSetup& setup = session.setup;
  d.Mark("saved game");
  for (const auto& row : setup.ActivityLimitTable) {
    for (std::uint8_t limit : row) d.Add(limit, 1);
  }
  d.AddBool(setup.AlliedLendLeaseSetupDone);
  d.AddBool(setup.AxisLendLeaseSetupDone);
  // Which half of China has begun its set-up is read only while the set-up
  // runs; past it the flags hold whatever the set-up left, which a saved
  // game has no place for and no rule reads.
  const TKROVGame* inGame = session.Game();
  if (inGame != nullptr && inGame->Phase() == TPhase::pSetup) {
    d.AddBool(setup.ChineseNationalistPartBegun);
    d.AddBool(setup.ChineseCommunistPartBegun);
  }
  d.Mark("activity limits and set-up flags");
  for (const TWeatherTypes weather : session.weather) d.AddEnum(weather);
  d.Mark("weather");
  // The naval move numbers still free decide the number the next naval
  // move of each power takes, which its ships keep.
  for (const bool free : session.control.NavalMoveNumberFree) d.AddBool(free);
  d.Mark("naval move numbers");

  TPlayerTable* players = session.players.get();
  const auto playerIndex = [players](const TPlayer* player) {
    return static_cast<std::uint32_t>(players != nullptr ? players->IndexOfPlayer(player) : -1);
  };
  if (const TKROVGame* game = session.Game()) {
    const TKROVGame& g = *game;
    d.AddEnum(g.FNavalCombatSelectingSide);
    d.AddBool(g.PhaseChanging);
    d.AddBool(g.SubPhaseChanging);
    d.AddEnum(g.PendingPhase);
    for (std::uint8_t sub : {g.PendingAirSubPhase, g.PendingDOWSubPhase, g.PendingReinforceSubPhase,
                             g.PendingNCSubPhase, g.PendingLCRSubPhase, g.PendingVichySubPhase}) {
      d.Add(sub, 1);
    }
    d.AddEnum(g.PendingReinforceMP);
    d.Add(g.DecidedMajorPowers, 2);
    d.Add(g.DecidedMajorPowersNSCAirSupp, 2);
    d.Add(g.RTBAllSentryMPs, 2);
    d.AddBool(g.DigressionInProgress);
    d.AddBool(g.NotDigressing);
    d.Add(g.CurrentDigression, 1);
    d.Add(playerIndex(g.FDeciderP), 4);
    // Whether the naval-combat step may run is this computer's: online only
    // the computers of the side that chooses the sea area take that step.
    for (bool flag : {g.AxisNavalCombatDone, g.AlliedNavalCombatDone, g.NavalCombatSubPhaseSet,
                      g.OilPointsPlaced, g.VichySetupDone, g.GermanyAttackedUSSR,
                      g.GermanyAttackedYugoslavia, g.USSRRumaniaPeaceEnforced,
                      g.UnrestrictedWarAlign, g.EndOfTurnDecided}) {
      d.AddBool(flag);
    }
    d.Add(g.AlliedDOWsOnAmericas, 1);
    d.Add(g.PendingClaimQuestion, 2);
    d.AddBool(g.ReturnDecisionMade);
    d.Add(g.ClaimDeciderGroup, 2);
    d.AddEnum(g.ClaimRestoreMP);
    d.Add(g.CombatResult.LUnitsInvading, 1);
    d.Mark("game flags");
    g.LandCombat.Digest(d);
    d.Mark("land combat");
    // The political state the file has no place for yet: the options the
    // game started with (until the United States entry keeps them), the
    // Communist Chinese cities, the US declaration attempts.
    const TPoliticalState& p = g.Political;
    d.Add(static_cast<std::uint32_t>(p.OptionsChosen), 4);
    d.Add(static_cast<std::uint32_t>(p.OptionsChosen >> 32), 4);
    d.Add(p.CommunistChineseCityCount, 1);
    for (std::uint8_t i = 0; i < p.CommunistChineseCityCount; ++i) {
      d.Add(p.CommunistChineseCities[i].Packed(), 4);
    }
    for (bool flag : {p.USDOWBothGermanyItaly, p.USDOWTriedGermanyItaly, p.USDOWTriedJapan,
                      p.ProductionComputed}) {
      d.AddBool(flag);
    }
    d.AddEnum(p.AutomaticVictorySide);
    d.Mark("political state");
    if (const TUSEntry* entry = USEntry(session)) entry->Digest(d);
    d.Mark("US entry");
    for (int phase = 0; phase < kPhaseCount; ++phase) {
      if (const TPhaseObj* object = g.PhaseObject(static_cast<TPhase>(phase))) object->Digest(d);
    }
    d.Mark("phase objects");
    // The file writes it only while Vichy France takes part in the game.
    const TMajorCountry* vichy =
        session.countries ? session.countries->Major(TMajorCountries::mcVichyFrance) : nullptr;
    if (vichy == nullptr || !vichy->LegalCountry()) d.Add(g.VichyHostileTo, 2);
  }
  d.Mark("Vichy hostility");
  if (players != nullptr) {
    for (std::int32_t i = 0; i < players->Count(); ++i) {
      const TPlayer& p = *players->GetItem(i);
      d.Add(static_cast<std::uint32_t>(p.FID), 4);
      d.AddBool(p.FGameOriginator);
      d.AddBool(p.TeamLeader());
    }
  }
  d.Mark("players");
  if (const CountryState* countries = session.countries.get()) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* power = countries->Major(static_cast<TMajorCountries>(mc));
      d.Add(power != nullptr ? playerIndex(power->Player) : 0xFFFFFFFEu, 4);
    }
    const TCountryTable& all = countries->AllCountries;
    for (int i = 0; i < all.Count(); ++i) {
      const TGovernedArea* area = all.GetItem(i);
      if (area == nullptr) continue;
      d.AddEnum(area->ClassKind());
      // A minor country's last captured city or port has no line of its own.
      if (area->AsMinorCountry() != nullptr) {
        d.Add(area->LastCityPortCaptured != nullptr ? area->LastCityPortCaptured->ID : 255, 1);
      }
    }
  }

  d.Mark("countries");
  if (const TUnitStacks* stacks = session.unitStacks.get()) {
    for (const auto& stack : stacks->ProductionStacks) DigestStack(d, stack.get());
    for (const TUnitStack* stack : std::initializer_list<const TUnitStack*>{
             stacks->ReservePoolStack.get(), stacks->TransferPoolStack.get(),
          stacks->ConstructionStack.get(), stacks->RepairStack.get(), stacks->ForcePoolStack.get(),
          stacks->FutureForcePoolStack.get(), stacks->LendLeasePoolStack.get(),
          stacks->BrokenDownStack.get(), stacks->InternmentStack.get(),
          stacks->ConqueredStack.get(), stacks->ScrappedStack.get(), stacks->RemovedStack.get(),
          &stacks->RetreatStack, &stacks->AdvanceStack, &stacks->RelocateStack, &stacks->RebaseStack,
          &stacks->ReturnToBaseStack, &stacks->WorkingStacks[2], &stacks->WorkingStacks[3]}) {
      DigestStack(d, stack);
    }
    for (const auto& stack : stacks->SeaAreaStacks) DigestStack(d, stack.get());
    d.Mark("global stacks");
    if (stacks->UnitStackTable) {
      stacks->UnitStackTable->ForEachStack([&d](TMapStack& stack) {
        d.Add(stack.Location().Packed(), 4);
        DigestStack(d, &stack);
      });
    }
  }
  d.Mark("map stacks");
  if (const TMap* map = session.map.get()) {
    DigestHexRecords(d, *map);
    // The file names resources by kind and place; their numbers stay here.
    const TGameResList& resources = map->FResourceList;
    for (std::int32_t i = 0; i < resources.Count(); ++i) {
      if (!resources.GetDeleted(i)) {
        d.Add(static_cast<std::uint32_t>(resources.GetItem(i)->AsResource()->UniqID), 4);
      }
    }
  }
  d.Mark("hexes and resources");
  if (WithSupply) DigestSupply(d, session);
  d.Mark("supply");
}

}  // namespace

// The saved game's megabytes go in eight bytes at a step (read in the same
// order on every machine); a shift folds each step's high bits back down,
// so that every byte reaches every bit. The few bytes left over go in one
// at a time.
void TStateDigest::AddBytes(std::string_view bytes) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  std::uint64_t hash = hash_;
  for (; left >= 8; left -= 8, at += 8) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, at, 8);
    } else {
      for (int i = 7; i >= 0; --i) word = (word << 8) | at[i];
    }
    hash = (hash ^ word) * 1099511628211ull;
    hash ^= hash >> 29;
  }
  for (; left > 0; --left, ++at) {
    hash ^= *at;
    hash *= 1099511628211ull;
  }
  hash_ = hash;
}

namespace {

std::uint64_t DigestInto(const Session& session, TDigestScope scope, TStateDigest& d) {
  // The writer's country and rule queries read the current session.
  SessionScope current(const_cast<Session&>(session));
  TDigestSink sink(d);
  TSavedGameWriter writer(&sink);
  WriteSharedSavedGame(session, writer);
  DigestOutsideSavedGame(d, session, scope != TDigestScope::SharedButSupply);
  DigestAirToAirStep(d, session);
  DigestAntiAirCombat(d, session);
  d.Mark("air combat steps");
  DigestNavalCombatSteps(d, session);
  DigestSurpriseStep(d, session);
  d.Mark("naval combat steps");
  DigestAirMissions(d, session);
  d.Mark("air missions");
  if (scope == TDigestScope::Whole) session.Dice().Digest(d);
  d.Mark("dice");
  return d.Value();
}

}  // namespace

std::uint64_t StateDigest(const Session& session, TDigestScope scope) {
  TStateDigest d;
  return DigestInto(session, scope, d);
}

std::vector<std::pair<std::string, std::uint64_t>> StateDigestParts(const Session& session,
                                                                    TDigestScope scope) {
  std::vector<std::pair<std::string, std::uint64_t>> parts;
  TStateDigest d;
  d.parts = &parts;
  DigestInto(session, scope, d);
  return parts;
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
    d.Add(static_cast<std::uint8_t>(rail.RControl), 1);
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
