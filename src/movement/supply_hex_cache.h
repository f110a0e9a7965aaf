#pragma once
// What the searches of one recompute ask of a hex again and again, worked
// out once per hex: its terrain and weather, its six hexsides under the
// weather, and for each tracing country whether an enemy zone of control
// reaches it. Nothing these answers read changes while a recompute runs (no
// unit moves, no hex changes hands, the weather stays), so the recompute
// opens the cache and closes it at its end; closed, every question is asked
// of the map afresh.

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "countries/trace_passages.h"
#include "tables/sides.h"
#include "world/coast.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

class Session;
class TSubCountry;

class TSupplyHexCache {
 private:
  // Bits per hex for one country, kept for the recompute. Only the hexes
  // marked are cleared for the next one (a recompute asks a few thousand
  // of the map's hexes).
  struct TCountryMarks {
    std::vector<std::uint8_t> Bits;
    std::vector<std::uint32_t> Marked;
    std::uint32_t Epoch = 0;
    void Set(std::size_t Slot, std::uint8_t Mask) {
      std::uint8_t& bits = Bits[Slot];
      if (bits == 0) Marked.push_back(static_cast<std::uint32_t>(Slot));
      bits |= Mask;
    }
  };

 public:
  struct THex {
    TMap::THexWeather Weather;
    std::array<THexsideTerrainSet, 6> Sides{};
  };

  void Open();
  void Close() { FOpen = false; }
  bool IsOpen() const { return FOpen; }
  // Tests: never opened, every answer asked afresh.
  bool NeverOpen = false;

  // The terrain and weather of the hex (on the map), and its hexside under
  // the weather, as TMap's getters give them for the zones' weather.
  // (The searches ask these for every hexside they weigh: what is known
  // already is answered inline.)
  TMap::THexWeather WeatherOf(const TMap& Map, const TMap::TZoneWeather& Zones, std::int32_t Column,
                              std::int32_t Row) {
    const std::size_t slot = KnownSlot(Column, Row);
    if (slot != kNoSlot && FWeatherStamp[slot] == FEpoch) return FHexes[slot].Weather;
    return WeatherAsked(Map, Zones, Column, Row);
  }
  THexsideTerrainSet SideOf(const TMap& Map, const TMap::TZoneWeather& Zones, std::int32_t Column,
                            std::int32_t Row, THexsideRange Hexside) {
    const std::size_t slot = KnownSlot(Column, Row);
    if (slot != kNoSlot && FStamp[slot] == FEpoch) return FHexes[slot].Sides[Hexside];
    return SideAsked(Map, Zones, Column, Row, Hexside);
  }
  // TMap::SupplyRailInHex: a rail line, road or the Burma Road on one of
  // the hex's hexsides.
  bool SupplyRail(const TMap& Map, std::int32_t Column, std::int32_t Row) {
    const std::size_t slot = KnownSlot(Column, Row);
    if (slot != kNoSlot && FRail[slot] != 0) return FRail[slot] == 2;
    return SupplyRailAsked(Map, Column, Row);
  }

  // The places of the sea passages (the canals, straits and their seas),
  // looked up by name once in a recompute.
  const TSeaPassagePlaces& SeaPlaces(const Session& Session);

  // Whether a port stands within Reach hexes of the hex (plain distance):
  // false only when surely none does, which the open cache knows for a
  // reach of up to kPortReach; closed, or farther, the answer is true.
  static constexpr std::int32_t kPortReach = 3;
  bool PortWithin(const TMap& Map, TSmallPoint Hex, std::int32_t Reach);

  // TSubCountry::EnemyUnitZOC of the country for the hex. A hex with no
  // unit in it nor (CheckAdjacent) next to it is answered without asking.
  bool EnemyUnitZOC(const TSubCountry& Country, std::int32_t Column, std::int32_t Row,
                    bool CheckAdjacent);
  // A hex's verdict for the country on a supply path (ValidateHex, with or
  // without the neighbours' zones of control), worked out by Judge() the
  // first time it is asked in the recompute; closed, always by Judge().
  template <class Judge>
  bool HexValid(const TSubCountry& Country, TSmallPoint Hex, bool CheckAdjacent, Judge&& judge) {
    const auto knownBit = static_cast<std::uint8_t>(CheckAdjacent ? 4 : 1);
    const auto valueBit = static_cast<std::uint8_t>(CheckAdjacent ? 8 : 2);
    TCountryMarks* known = ValidityOf(Country, Hex);
    if (known == nullptr) return judge();
    const std::size_t slot = Slot(Hex.x, Hex.y);
    if ((known->Bits[slot] & knownBit) == 0) {
      const bool valid = judge();
      known->Set(slot, static_cast<std::uint8_t>(knownBit | (valid ? valueBit : 0)));
    }
    return (known->Bits[slot] & valueBit) != 0;
  }

  // What the searches ask of a country (or of the whole game, under id 0)
  // and nothing in a recompute changes: asked once per recompute by Ask(),
  // closed (or for a country with no id), every time.
  enum TCountryQuestion : std::uint8_t { cqNotAtWar, cqNeutral, cqSovietPeace, cqQuestions };
  template <class Ask>
  bool CountryAnswer(TCountryQuestion Question, std::size_t CountryID, Ask&& ask) {
    if (!FOpen || CountryID >= kAnsweredCountries) return ask();
    TAnswer& answer = FAnswers[Question][CountryID];
    if (answer.Epoch != FEpoch) {
      answer.Value = ask();
      answer.Epoch = FEpoch;
    }
    return answer.Value;
  }

  // HexValid's verdict when it was given already in this recompute (read
  // inline: kept paths ask the same hexes again and again); -1 else.
  int KnownValid(std::size_t CountryID, TSmallPoint Hex, bool CheckAdjacent) const {
    const std::size_t slot = KnownSlot(Hex.x, Hex.y);
    if (slot == kNoSlot || CountryID >= FValid.size() || FValid[CountryID].Epoch != FEpoch)
      return -1;
    const std::uint8_t bits = FValid[CountryID].Bits[slot];
    if ((bits & (CheckAdjacent ? 4 : 1)) == 0) return -1;
    return (bits & (CheckAdjacent ? 8 : 2)) != 0 ? 1 : 0;
  }

  // A land combat unit of the side stands in the hex (its stack's
  // HasLandCombatUnitSide).
  bool LandCombatUnitOfSide(const Session& Session, TSmallPoint Hex, TSides Side) {
    const std::size_t slot = KnownSlot(Hex.x, Hex.y);
    const int shift = Side == TSides::sdAxis ? 0 : Side == TSides::sdAllied ? 2 : -1;
    if (slot != kNoSlot && shift >= 0 && (FUnits[slot] & (1 << shift)) != 0)
      return (FUnits[slot] & (2 << shift)) != 0;
    return LandCombatUnitAsked(Session, Hex, Side);
  }

  // A walk over one connection of a supply path being validated
  // (ValidateSupplyPath), which nothing in a recompute changes: from where
  // it was walked, whether it holds, and the last sea area and land hex it
  // hands on to the next connection.
  struct TConnectionWalk {
    TSmallPoint Start{};
    bool Valid = false;
    std::uint8_t LastSea = 255;
    TSmallPoint LastLand{};
  };
  // The walks are kept only between KeepWalks(true) and KeepWalks(false),
  // around a pass over the units (the sources' paths, which a walk reads,
  // change between the steps of a recompute).
  void KeepWalks(bool On) {
    FWalks.clear();
    FWalksOn = On;
    FWalksEpoch = FEpoch;
  }
  // The walk kept under the key; null when none is, and while the cache is
  // closed or keeps no walks.
  const TConnectionWalk* KnownWalk(std::uint64_t Key) const {
    if (!FOpen || !FWalksOn || FWalksEpoch != FEpoch) return nullptr;
    const auto known = FWalks.find(Key);
    return known != FWalks.end() ? &known->second : nullptr;
  }
  void KeepWalk(std::uint64_t Key, const TConnectionWalk& Walk);

  // A search's own answers about a hex's six hexsides, which depend only on
  // who searches (the Key) and on the map: a table of one entry per hex,
  // kept for the recompute, every entry 0 until the search fills it (it
  // marks an entry filled with bit 15). Null while the cache is closed.
  struct TVerdicts {
    std::uint64_t Key = 0;
    std::uint32_t Epoch = 0;
    std::vector<std::uint16_t> Hexes;
    // The entries filled, emptied again when the table serves another
    // recompute (cheaper than clearing the whole map).
    std::vector<std::uint32_t> Filled;
  };
  TVerdicts* Verdicts(std::uint64_t Key);
  // TMap::GetAdjacentSeaAreaData of the hex, looked up once per recompute.
  TCoastalData CoastOf(TMap& Map, std::int32_t Column, std::int32_t Row);
  static std::size_t Slot(std::int32_t Column, std::int32_t Row);
  // What a search's neighbour rules say of a hexside, without the test of
  // the search's own list, which comes between the two halves: closed, or
  // a bad hex whatever the list holds; else a bad hex or open for a
  // neighbour not yet listed.
  enum TNeighbourVerdict : std::uint16_t { nvClosed, nvBadTerrain, nvBadHolder, nvOpen };
  static constexpr std::uint16_t kVerdictsFilled = 0x8000;
  static TNeighbourVerdict VerdictOf(std::uint16_t Entry, int Hexside) {
    return static_cast<TNeighbourVerdict>((Entry >> (2 * Hexside)) & 3);
  }
  // The hex's entry of a verdicts table, filled by Judge(hexside) the first
  // time the hex is asked.
  template <class Judge>
  static std::uint16_t EntryOf(TVerdicts& Table, std::int32_t Column, std::int32_t Row,
                               Judge&& judge) {
    const std::size_t slot = Slot(Column, Row);
    std::uint16_t& known = Table.Hexes[slot];
    if ((known & kVerdictsFilled) == 0) {
      known = kVerdictsFilled;
      for (int h = 0; h < 6; ++h) known |= static_cast<std::uint16_t>(judge(h) << (2 * h));
      Table.Filled.push_back(static_cast<std::uint32_t>(slot));
    }
    return known;
  }
  // A search's verdicts on one hex: the entry of its table (0 with none),
  // then each hexside's verdict and the neighbour across it (left as it is
  // when closed), read from the entry, or, with no table, asked of
  // Judge(hexside, neighbour) itself.
  template <class Judge>
  static std::uint16_t EntryOrNone(TVerdicts* Table, std::int32_t Column, std::int32_t Row,
                                   Judge&& judge) {
    if (Table == nullptr) return 0;
    return EntryOf(*Table, Column, Row, [&](int h) {
      TSmallPoint nb{};
      return judge(h, nb);
    });
  }
  template <class Judge>
  static TNeighbourVerdict VerdictAt(const TVerdicts* Table, std::uint16_t Entry,
                                     std::int32_t Column, std::int32_t Row, int Hexside,
                                     TSmallPoint& Neighbour, Judge&& judge) {
    if (Table == nullptr) return judge(Hexside, Neighbour);
    const TNeighbourVerdict verdict = VerdictOf(Entry, Hexside);
    if (verdict != nvClosed)
      TMap::AdjacentHexLegal(Column, Row, static_cast<THexsideRange>(Hexside), Neighbour);
    return verdict;
  }

 private:
  static constexpr std::size_t kNoSlot = ~std::size_t{0};
  // The hex's slot while the cache is open and the hex on the map (its
  // column unwrapped); kNoSlot else.
  std::size_t KnownSlot(std::int32_t Column, std::int32_t Row) const {
    if (!FOpen || Column < 0 || Column >= kMapColumns || Row < 0 || Row >= kMapRows) return kNoSlot;
    return static_cast<std::size_t>(Row) * kMapColumns + static_cast<std::size_t>(Column);
  }
  // The answers above for what is not known yet (or off the map, or with
  // the cache closed).
  TMap::THexWeather WeatherAsked(const TMap& Map, const TMap::TZoneWeather& Zones,
                                 std::int32_t Column, std::int32_t Row);
  THexsideTerrainSet SideAsked(const TMap& Map, const TMap::TZoneWeather& Zones,
                               std::int32_t Column, std::int32_t Row, THexsideRange Hexside);
  bool SupplyRailAsked(const TMap& Map, std::int32_t Column, std::int32_t Row);
  bool LandCombatUnitAsked(const Session& Session, TSmallPoint Hex, TSides Side);
  const THex& Hex(const TMap& Map, const TMap::TZoneWeather& Zones, std::int32_t Column,
                  std::int32_t Row);
  // The hex's weather alone, which its neighbours' hexsides read too.
  const TMap::THexWeather& HexWeather(const TMap& Map, const TMap::TZoneWeather& Zones,
                                      std::int32_t Column, std::int32_t Row);

  bool FOpen = false;
  std::uint32_t FEpoch = 0;
  struct TAnswer {
    std::uint32_t Epoch = 0;
    bool Value = false;
  };
  // Ids 0..254: 255 is no country's.
  static constexpr std::size_t kAnsweredCountries = 255;
  std::array<std::array<TAnswer, kAnsweredCountries>, cqQuestions> FAnswers{};
  std::vector<THex> FHexes;
  // Per hex: the epoch its hexsides, respectively its weather, were worked
  // out in.
  std::vector<std::uint32_t> FStamp;
  std::vector<std::uint32_t> FWeatherStamp;
  // Per country id: per hex, bit 0 and 1 the hex's own answer known and
  // given, bits 2 and 3 the same with the neighbours counted; bits 4 and 5
  // known and set when the hex holds an enemy unit with a zone of control,
  // bits 6 and 7 the same for one that exerts it next door.
  std::array<TCountryMarks, 256> FZOC;
  // The marks emptied for this recompute.
  TCountryMarks& Fresh(TCountryMarks& Marks) {
    return Marks.Epoch == FEpoch ? Marks : Emptied(Marks);
  }
  TCountryMarks& Emptied(TCountryMarks& Marks);
  std::unordered_map<std::uint64_t, TConnectionWalk> FWalks;
  std::uint32_t FWalksEpoch = 0;
  bool FWalksOn = false;
  std::deque<TVerdicts> FVerdicts;
  // Where in FVerdicts a key's table was last given: a hint, taken only
  // while that table still holds the key in this recompute.
  std::unordered_map<std::uint64_t, std::size_t> FVerdictsOfKey;
  // The table last given (FVerdicts never moves its tables).
  TVerdicts* FLastVerdicts = nullptr;
  TVerdicts* VerdictsOf(std::uint64_t Key);
  // Per hex: its coastal data, and the epoch it was looked up in.
  std::vector<TCoastalData> FCoast;
  std::vector<std::uint32_t> FCoastStamp;
  // Per country id: per hex, the verdicts of HexValid (bits 0 and 1 known
  // and valid, 2 and 3 the same with the neighbours' zones of control).
  std::array<TCountryMarks, 256> FValid;
  // The country's table, emptied for this recompute; null while closed or
  // for a hex off the map.
  TCountryMarks* ValidityOf(const TSubCountry& Country, TSmallPoint Hex);
  // Per hex: 0 not asked yet in this recompute, 1 no supply rail, 2 one.
  std::vector<std::uint8_t> FRail;
  // Per hex, per side (two bits each, Axis low): known, and a land combat
  // unit of the side there; bit 6 known and bit 7 set when the hex holds
  // any unit at all.
  std::vector<std::uint8_t> FUnits;
  bool AnyUnitIn(std::int32_t Column, std::int32_t Row) {
    const std::size_t slot = KnownSlot(Column, Row);
    if (slot != kNoSlot && (FUnits[slot] & 0x40) != 0) return (FUnits[slot] & 0x80) != 0;
    return AnyUnitAsked(Column, Row);
  }
  bool AnyUnitAsked(std::int32_t Column, std::int32_t Row);
  // Whether the hex's stack holds an enemy unit of the country with a zone
  // of control (Adjacent: one exerted next door), asked once per recompute.
  bool EnemyUnitHere(const TSubCountry& Country, TCountryMarks& Known,
                     std::int32_t Column, std::int32_t Row, bool Adjacent);
  // Per hex: the plain distance to the nearest port, kPortReach + 1 for
  // farther; filled when first asked in a recompute.
  std::vector<std::uint8_t> FPortDistance;
  std::uint32_t FPortEpoch = 0;
  TSeaPassagePlaces FPlaces;
  std::uint32_t FPlacesEpoch = 0;
};

}  // namespace veltrana
