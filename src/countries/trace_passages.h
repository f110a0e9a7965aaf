#pragma once
// The passages that supply and ships use where the land beside them decides:
// the canals and straits between a port and a sea area or between two sea
// areas, the border of a neutrality pact, and Germany's way through neutral
// Sweden.

#include <cstdint>
#include <utility>
#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class THexList;
class TMajorCountry;
class TSubCountry;

// The places the passages depend on, looked up by name once: a search that
// asks about many steps takes them once (SeaPassagePlaces) and hands them in.
struct TSeaPassagePlaces {
  TSmallPoint Kiel = kNoHex, Suez = kNoHex, PanamaCity = kNoHex, Colon = kNoHex,
              Istanbul = kNoHex, Panderma = kNoHex, Oslo = kNoHex, Copenhagen = kNoHex,
              Frederikshavn = kNoHex, Kristiansand = kNoHex, Gibraltar = kNoHex,
              Tangier = kNoHex, London = kNoHex, Brest = kNoHex, Plymouth = kNoHex;
  std::uint8_t NorthSea = 255, BalticSea = 255, EasternMediterranean = 255,
               WesternMediterranean = 255, RedSea = 255, BlackSea = 255, CapeStVincent = 255,
               BayOfBiscay = 255, CaribbeanSea = 255, GulfOfPanama = 255;
  // The canal hexes; null while the map has no named places (every passage
  // is then open).
  const THexList* KielCanal = nullptr;
  const THexList* PanamaCanal = nullptr;
  const THexList* SuezCanal = nullptr;
};
TSeaPassagePlaces SeaPassagePlaces(const Session& session);
// Only what the passages between a port and a sea area ask: the canal ports,
// their seas and the canals (not the stops of CanMoveTwixtSeaAndPort).
TSeaPassagePlaces PortPassagePlaces(const Session& session);

// The country may move (or trace) between the port hex and the sea area:
// Kiel and the North Sea, Suez and the Eastern Mediterranean, the two
// Panama ports and their seas depend on who holds the canal.
bool CanMoveBetweenPortSeaArea(const Session& session, const TSubCountry& Country,
                               TSmallPoint MPort, std::uint8_t MSeaArea);
bool CanMoveBetweenPortSeaArea(const Session& session, const TSeaPassagePlaces& Places,
                               const TSubCountry& Country, TSmallPoint MPort,
                               std::uint8_t MSeaArea);
// The country may move (or trace) between the two sea areas, in either order.
bool CanMoveBetweenSeaAreas(const Session& session, const TSubCountry& Country,
                            std::uint8_t MSeaArea1, std::uint8_t MSeaArea2, bool IsSubmarine);
bool CanMoveBetweenSeaAreas(const Session& session, const TSeaPassagePlaces& Places,
                            const TSubCountry& Country, std::uint8_t MSeaArea1,
                            std::uint8_t MSeaArea2, bool IsSubmarine);
// The country's ships may move from the sea area into the port (or out of
// it): not into an enemy-held port, not past a closed canal, not into a
// hex that breaks a neutrality pact of its controlling major power. DoStop
// tells that a ship entering there must stop: the ports beside the Turkish
// and Danish straits, Gibraltar and the Channel while the land that closes
// them is held against the country.
bool CanMoveTwixtSeaAndPort(const Session& session, const TSeaPassagePlaces& Places,
                            const TSubCountry& Country, std::uint8_t MSeaArea, TSmallPoint MPort,
                            bool IsSubmarine, bool& DoStop);
// The same without the stop: whether the port is open to the country from
// the sea area.
bool PortOpenFromSeaArea(const Session& session, const TSeaPassagePlaces& Places,
                         const TSubCountry& Country, std::uint8_t MSeaArea, TSmallPoint MPort);

// The neutrality pacts in force, each between two major powers.
using TNeutralityPactPairs = std::vector<std::pair<TMajorCountries, TMajorCountries>>;
// The pairs of the game's pact table, none without one.
const TNeutralityPactPairs& GameNeutralityPacts(const Session& session);

// The land hex is held by a major power of Power's side, other than Power,
// that has a pact with a power at war with Power which holds a hex within
// three hexes of it.
bool HexViolatesPact(const Session& session, const TMajorCountry& Power, TSmallPoint Hex,
                     const TNeutralityPactPairs& Pacts);

// Germany may trace through neutral Sweden: Norway is not neutral and
// German units stand both in Finland and in Norway. StacksSeen is the map
// scan's part (units in both), which callers may keep while no unit moves.
bool AllowTraceThroughSweden(const Session& session, const TMajorCountry& Power);
bool GermanUnitsInFinlandAndNorway(const Session& session);
bool AllowTraceThroughSweden(const Session& session, const TMajorCountry& Power, bool StacksSeen);

}  // namespace veltrana
