/*
 * Checks whether a supply path found earlier still holds for a country, and whether one supply
 * source draws on another. ValidateSupplyPath follows the chain from the start hex, one connection
 * after another, until one ends at a primary source; TWalk checks each connection's hexes,
 * hexsides and sea areas, and the first failure ends it all. The judgements on hexes and whole
 * connections are kept in the hex cache of the current search, so units that share a route do not
 * pay for it again. Those kept answers hold only as long as units, control and weather stay as
 * they were when they were given.
 */
#include "movement/supply_validation.h"

#include <array>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "countries/trace_passages.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/supply_search.h"
#include "game/supply_tables.h"
#include "tables/sides.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_types.h"

namespace veltrana {

namespace {

bool Frozen(TWeatherTypes Weather) {
  return Weather == TWeatherTypes::wSnow || Weather == TWeatherTypes::wBlizzard;
}

bool Aligned(TRelations r) {
  return r == TRelations::crAligned || r == TRelations::crForcePool;
}

TMajorCountry* PowerOf(const CountryState& Countries, TGovernedArea& Country) {
  // Communist China is tested first, so that it answers with China whatever it would say of
  // itself. For a minor country without a controlling power the result is null.
  if (Countries.Is(&Country, TNamedCountry::ncCommunistChina))
    return Countries.Major(TMajorCountries::mcChina);
  if (TMajorCountry* major = Country.AsMajorCountry()) return major;
  return Country.ControllingMajorPower();
}

// One walk over a chain of connections.
struct TWalk {
  Session& session;
  TSupplyTables& tables;
  TSubCountry& country;
  TMinorCountry* minor;
  bool ski;
  std::int32_t range;
  TSmallPoint start;
  // 255 means that no sea area has been walked yet. The last sea area and land hex carry over from
  // one connection to the next.
  std::uint8_t lastSea = 255;
  TSmallPoint lastLand = kNoHex;

  bool Hex(TSmallPoint Hex, bool CheckAdjacent) {
    return ValidateHex(session, Hex, country, CheckAdjacent);
  }
  // The hexside crossed into the link hex from the one before it.
  bool Crossed(const TLinkHex& H) {
    // A value of 6 or more means that no hexside was crossed to get here.
    if (H.HexSide >= 6) return true;
    return CanTraceThroughHexside(
        session, {static_cast<std::int16_t>(H.Column), static_cast<std::int16_t>(H.Row)},
        (H.HexSide + 3) % 6, country);
  }

  // Connection(), or what it gave for the same connection, country,
  // range and sea area walked from before, from the same start, in this
  // recompute (the kept paths of a side's units share the connections of
  // their sources).
  bool KeptConnection(std::int32_t Index, const TSupplyConnection& Conn) {
    TSupplyHexCache& cache = tables.Search().HexCache;
    // The range has eight bits in the key, so a walk with one that does not fit is done without
    // being kept.
    if (Index < 0 || range < 0 || range > 255) return Connection(Conn);
    // From the low end the key holds the connection number (32 bits), the country (8), ski (1),
    // the range (8) and the last sea area (8).
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(Index)) |
                              static_cast<std::uint64_t>(country.ID) << 32 |
                              static_cast<std::uint64_t>(ski) << 40 |
                              static_cast<std::uint64_t>(range) << 41 |
                              static_cast<std::uint64_t>(lastSea) << 49;
    // The start hex is not in the key, so it is compared here. A hit must also set lastSea and
    // lastLand as the walk itself would have, since the next connection goes on from them.
    if (const TSupplyHexCache::TConnectionWalk* known = cache.KnownWalk(key);
        known != nullptr && known->Start == start) {
      lastSea = known->LastSea;
      lastLand = known->LastLand;
      return known->Valid;
    }
    const TSmallPoint from = start;
    const bool valid = Connection(Conn);
    cache.KeepWalk(key, {from, valid, lastSea, lastLand});
    return valid;
  }

  // The cheap tests on the start, the end source and the length come before the walk over the
  // hexes, which asks the map about each of them.
  bool Connection(const TSupplyConnection& Conn) {
    const TSupplyLink* first = Conn.Links.Count() > 0 ? Conn.Links.GetItem(0) : nullptr;
    if (first == nullptr || !first->LandLink || first->LandLink->empty()) return false;
    const TLinkHex& head = first->LandLink->front();
    // The connection has to begin where the walk stands. A unit that has moved off its first hex
    // fails here even if the route itself is still open.
    if (head.Column != start.x || head.Row != start.y) return false;
    const TSupply_Source* src = tables.Sources.GetItem(Conn.EndSupplySource);
    if (src == nullptr) return false;
    // A source that is not primary is worth something only while it is itself supplied for this
    // country.
    if (!src->PrimarySupply && (minor == nullptr || src->FindCountryConnection(tables, *minor) < 0))
      return false;
    // Ski drops the check of adjacent hexes, and JudgeHex heeds that only in snow or blizzard.
    if (!Hex(start, !ski)) return false;
    // Range counts steps: a basic link of n hexes is n - 1 steps, as the
    // search counted it; a sea crossing 1; a rail link nothing.
    std::int32_t length = 0;
    // A basic link of 4 hexes, a sea crossing and a basic link of 3 hexes count 3 + 1 + 2 = 6, too
    // long for a range of 5. This pass also rules out null links, which lets the next one use them
    // unchecked.
    for (std::int32_t i = 0; i < Conn.Links.Count(); ++i) {
      const TSupplyLink* link = Conn.Links.GetItem(i);
      if (link == nullptr) return false;
      if (link->LinkType == TSupplyLinkTypes::sltBasic && link->LandLink)
        length += std::max<std::int32_t>(0, static_cast<std::int32_t>(link->LandLink->size()) - 1);
      else if (link->LinkType == TSupplyLinkTypes::sltOverseas)
        length += 1;
    }
    if (length > range) return false;
    for (std::int32_t i = 0; i < Conn.Links.Count(); ++i) {
      const TSupplyLink& link = *Conn.Links.GetItem(i);
      if (link.LinkType == TSupplyLinkTypes::sltBasic && link.LandLink) {
        bool firstHex = true;
        for (const TLinkHex& h : *link.LandLink) {
          const TSmallPoint hex{static_cast<std::int16_t>(h.Column),
                                static_cast<std::int16_t>(h.Row)};
          // Once a sea area has been walked, the first hex of a basic link must be open from the
          // last one.
          if (firstHex && lastSea != 255 &&
              !CanTraceBetweenSeaAreaAndHex(session, lastSea, hex, country))
            return false;
          firstHex = false;
          if (!Hex(hex, !ski) || !Crossed(h)) return false;
          lastLand = hex;
        }
      } else if (link.LinkType == TSupplyLinkTypes::sltRail && link.LandLink) {
        for (const TLinkHex& h : *link.LandLink) {
          const TSmallPoint hex{static_cast<std::int16_t>(h.Column),
                                static_cast<std::int16_t>(h.Row)};
          // Rail hexes get the full adjacency check, with or without ski.
          if (!Hex(hex, true) || !Crossed(h)) return false;
          lastLand = hex;
        }
      } else if (link.LinkType == TSupplyLinkTypes::sltOverseas && link.SeaLink) {
        bool firstSea = true;
        for (std::uint8_t sea : *link.SeaLink) {
          // The first sea area must be open from the last land hex, and each later one from the
          // sea area before it. The country must also be able to trace through every one of them.
          if (firstSea) {
            if (!CanTraceBetweenSeaAreaAndHex(session, sea, lastLand, country)) return false;
          } else if (!CanMoveBetweenSeaAreas(
                         session, SupplyTables(session).Search().HexCache.SeaPlaces(session),
                         country, sea, lastSea, false)) {
            return false;
          }
          if (!country.CanTraceThroughSeaArea(sea)) return false;
          firstSea = false;
          lastSea = sea;
        }
      }
    }
    return true;
  }
};

}  // namespace

// A chain may run from a unit to a tertiary source, on to a secondary and then to a primary one.
// Each connection is measured against Range on its own; the lengths are not added up.
bool ValidateSupplyPath(Session& session, const TSupplyPath& Path, TSubCountry& Country, bool Ski,
                        std::int32_t Range, TSmallPoint StartHex) {
  if (!Path.Defined || Path.Connection < 0) return false;
  TSupplyTables& tables = SupplyTables(session);
  TWalk walk{session, tables, Country, Country.AsMinorCountry(), Ski, Range, StartHex};
  // The connections walked so far (99 at most), kept on the stack: every
  // kept path of every unit is walked in a recompute.
  std::array<std::int32_t, 99> visited{};
  std::size_t walked = 0;
  visited[walked++] = Path.Connection;
  std::int32_t index = Path.Connection;
  for (;;) {
    const TSupplyConnection* conn = tables.Connections.GetItem(index);
    if (conn == nullptr || !walk.KeptConnection(index, *conn)) return false;
    // These two kinds end at a primary source, so the chain is complete.
    if (conn->ConnectionType == TConnectionTypes::ptUnitPrimary ||
        conn->ConnectionType == TConnectionTypes::ptSecondaryPrimary)
      return true;
    const TSupply_Source* src = tables.Sources.GetItem(conn->EndSupplySource);
    if (src == nullptr || walk.minor == nullptr) return false;
    // The next connection starts at the hex of the source just reached. Ski belongs to the unit at
    // the start and so counts for the first connection only.
    walk.start = {static_cast<std::int16_t>(src->Column), static_cast<std::int16_t>(src->Row)};
    walk.ski = false;
    index = src->FindCountryConnection(tables, *walk.minor);
    if (index < 0) return false;
    // Two sources could name each other as their supply; meeting a connection a second time means
    // the chain never reaches a primary source.
    for (std::size_t i = 0; i < walked; ++i)
      if (visited[i] == index) return false;
    // A chain that would overrun the array counts as invalid.
    if (walked >= visited.size()) return false;
    visited[walked++] = index;
  }
}

// Asks whether any defined path of Source1 ends at Source2 or, except for the mixed path, goes
// back to a primary source of the same owner. Owners are compared through CountryCommonwealth, so
// countries it maps to one owner count as the same.
bool ConnectionServesSource(Session& session, const TSupply_Source& Source1,
                            const TSupply_Source& Source2) {
  TSupplyTables& tables = SupplyTables(session);
  const TGovernedArea* owner2 = CountryCommonwealth(Source2.BelongsTo);
  // Path 'Index' ends at Source2 or, with ByOwner, at a source of its owner;
  // Defined: the path is defined.
  const auto serves = [&](std::int32_t Index, bool ByOwner, bool& Defined) {
    const TSupplyPath* path = Index >= 0 ? tables.Paths.GetItem(Index) : nullptr;
    Defined = path != nullptr && path->Defined;
    if (!Defined) return false;
    const TSupplyConnection* conn =
        path->Connection >= 0 ? tables.Connections.GetItem(path->Connection) : nullptr;
    // Defined stays true here, so a path whose connection is missing does not end the loops over
    // the slots below.
    if (conn == nullptr) return false;
    if (conn->EndSupplySource == Source2.MasterIndex) return true;
    if (!ByOwner || owner2 == nullptr || conn->PriSupplySource < 0) return false;
    const TSupply_Source* primary = tables.Sources.GetItem(conn->PriSupplySource);
    return primary != nullptr && CountryCommonwealth(primary->BelongsTo) == owner2;
  };
  bool defined = false;
  if (serves(Source1.PurePathIndex, true, defined)) return true;
  if (serves(Source1.MixedPathIndex, false, defined)) return true;
  for (std::int32_t index : Source1.CoopPath) {
    if (serves(index, true, defined)) return true;
    // The slots are taken as filled from the front: the first one without a defined path ends the
    // search. The aligned slots are read the same way.
    if (!defined) break;
  }
  for (std::int32_t index : Source1.AlignedPath) {
    if (serves(index, true, defined)) return true;
    if (!defined) break;
  }
  return false;
}

namespace {

// Judges one hex for tracing supply, in the order terrain, holder, enemy zones of control and
// Soviet relations. ValidateHex calls it only for a legal hex and with the map and countries
// present.
bool JudgeHex(Session& session, TSupplyHexCache& cache, TSmallPoint Hex, TSubCountry& Country,
              bool CheckAdjacent) {
  const TMap& map = *session.map;
  const CountryState& countries = *session.countries;
  const TMap::THexWeather here = cache.WeatherOf(map, session.weather, Hex.x, Hex.y);
  const TTerrainTypes terrain = TMap::WeatherTerrain(here);
  const TWeatherTypes weather = here.Weather;
  if (terrain == TTerrainTypes::teQattaraDepression) return false;
  if (terrain == TTerrainTypes::teLake && !Frozen(weather)) return false;
  TGovernedArea* holder = map.GetHexControl(Hex.x, Hex.y);
  // A hex that nobody controls is judged by its home country. If there is none either, the tests
  // on the holder fall away.
  if (holder == nullptr) holder = map.GetHexHomeCountryCommonwealth(Hex.x, Hex.y);
  const TSides side = Country.Side();
  TMajorCountry* power = PowerOf(countries, Country);
  if (holder != nullptr) {
    if (holder->Side() == OppositeSide(side) && side != TSides::sdNone) return false;
    TMajorCountry* holderPower = holder->AsMajorCountry() != nullptr
                                     ? holder->AsMajorCountry()
                                     : holder->ControllingMajorPower();
    const bool samePower = holderPower != nullptr && holderPower == Country.ControllingMajorPower();
    if (!samePower) {
      TMajorCountry* germany = countries.Major(TMajorCountries::mcGermany);
      const TKROVGame* game = session.Game();
      // Two exceptions let supply pass without the test for neutrality: Sweden, for countries
      // whose home is Germany when SupplySwedenOK agrees, and Axis Vichy France while its collapse
      // is under way.
      const bool sweden = countries.Is(holder, TNamedCountry::ncSweden) && germany != nullptr &&
                          Country.HomeCountry() == germany && SupplySwedenOK(session, *germany);
      const bool vichy = countries.Is(holder, TMajorCountries::mcVichyFrance) &&
                         holder->Side() == TSides::sdAxis && game != nullptr &&
                         game->VichyCollapseInProgress;
      if (!sweden && !vichy) {
        // The answer is kept under the holder's number. A holder that is no sub-country is as
        // neutral as its home country.
        const bool neutral = cache.CountryAnswer(TSupplyHexCache::cqNeutral, holder->ID, [&] {
          const TSubCountry* sub = holder->AsSubCountry();
          const TMinorCountry* home = holder->HomeCountry();
          return sub != nullptr ? sub->Neutral() : home != nullptr && home->Neutral();
        });
        if (neutral) return false;
      }
    }
  }
  // A land combat unit of the country's own side in the hex cancels enemy zones of control, and a
  // country not at war ignores them. Without CheckAdjacent the zone test still looks at adjacent
  // hexes unless the weather is snow or blizzard.
  if (!cache.LandCombatUnitOfSide(session, Hex, side) &&
      !cache.CountryAnswer(TSupplyHexCache::cqNotAtWar, Country.ID,
                           [&] { return Country.NotAtWar(); }) &&
      cache.EnemyUnitZOC(Country, Hex.x, Hex.y, CheckAdjacent || !Frozen(weather)))
    return false;
  TMajorCountry* ussr = countries.Major(TMajorCountries::mcUSSR);
  TMajorCountry* germany = countries.Major(TMajorCountries::mcGermany);
  // As long as the USSR and Germany are not at war and Germany is not completely conquered, the
  // USSR traces only through its own hexes and those of countries aligned with it, and other
  // Allied powers not through Soviet ones unless aligned.
  if (ussr != nullptr && germany != nullptr && power != nullptr && holder != nullptr &&
      ussr->GetRelations(germany->ID) != TRelations::crWar && !germany->CompletelyConquered) {
    const bool holderIsUSSR = holder == ussr;
    if (power == ussr && !holderIsUSSR && !Aligned(ussr->GetRelations(holder->ID))) return false;
    if (holderIsUSSR && power != ussr && power->Side() == TSides::sdAllied &&
        !Aligned(ussr->GetRelations(power->ID)))
      return false;
  }
  return true;
}

}  // namespace

bool ValidateHex(Session& session, TSmallPoint Hex, TSubCountry& Country, bool CheckAdjacent) {
  if (!session.map || !session.countries || !TMap::LegalHex(Hex.x, Hex.y)) return false;
  TSupplyHexCache& cache = SupplyTables(session).Search().HexCache;
  // Kept paths of many units run over the same hexes: in a recompute each
  // hex is judged once per country.
  if (const int known = cache.KnownValid(Country.ID, Hex, CheckAdjacent); known >= 0)
    return known == 1;
  return cache.HexValid(Country, Hex, CheckAdjacent,
                        [&] { return JudgeHex(session, cache, Hex, Country, CheckAdjacent); });
}

bool CanTraceThroughHexside(Session& session, TSmallPoint Hex, std::int32_t Hexside,
                            const TSubCountry& Country) {
  using enum THexsideTerrainTypes;
  // With no map or no real hexside there is nothing to cross, so the answer is yes, whereas
  // ValidateHex answers no without a map.
  if (!session.map || Hexside < 0 || Hexside > 5) return true;
  const THexsideTerrainSet set = SupplyTables(session).Search().HexCache.SideOf(
      *session.map, session.weather, Hex.x, Hex.y, static_cast<THexsideRange>(Hexside));
  if (InSet(set, hsLake)) return false;
  // A hexside without coast is open. A coastal one is closed unless it is a strait, and then the
  // country decides for the two hexes on either side.
  if (!InSet(set, hsCoast)) return true;
  if (!InSet(set, hsStraits)) return false;
  TSmallPoint other{};
  if (!TMap::AdjacentHexLegal(Hex.x, Hex.y, static_cast<THexsideRange>(Hexside), other))
    return false;
  return Country.CanTraceAcrossStraits(Hex, other);
}

bool CanTraceBetweenSeaAreaAndHex(Session& session, std::uint8_t SeaArea, TSmallPoint Hex,
                                  const TSubCountry& Country) {
  return PortOpenFromSeaArea(session, SupplyTables(session).Search().HexCache.SeaPlaces(session),
                             Country, SeaArea, Hex);
}

// Only Germany can get a yes. During a recompute the scan for German units and the final answer
// are kept on the search, with -1 for not known yet; outside one, every call works both out anew.
bool SupplySwedenOK(Session& session, const TMajorCountry& Power) {
  if (!session.countries || !session.countries->Is(&Power, TMajorCountries::mcGermany))
    return false;
  TSupplySearch& search = SupplyTables(session).Search();
  if (search.InRecompute && search.SwedenStacksSeen >= 0 && search.SwedenOKAnswer >= 0)
    return search.SwedenOKAnswer == 1;
  bool seen = false;
  if (search.InRecompute && search.SwedenStacksSeen >= 0) {
    seen = search.SwedenStacksSeen == 1;
  } else {
    seen = GermanUnitsInFinlandAndNorway(session);
    if (search.InRecompute) search.SwedenStacksSeen = seen ? 1 : 0;
  }
  const bool allowed = AllowTraceThroughSweden(session, Power, seen);
  if (search.InRecompute) search.SwedenOKAnswer = allowed ? 1 : 0;
  return allowed;
}

// Call this when German units in Finland or Norway may have changed during a recompute, or the old
// answer stays in force. Both values go, because the answer rests on the scan.
void ForgetSupplySwedenScan(Session& session) {
  TSupplySearch& search = SupplyTables(session).Search();
  search.SwedenStacksSeen = -1;
  search.SwedenOKAnswer = -1;
}

}  // namespace veltrana
