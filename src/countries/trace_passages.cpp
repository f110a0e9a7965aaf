/*
 * Decides whether a country may pass between two sea areas, or between a port and a sea area, from
 * who holds the canals and the cities that guard the straits. Places are looked up by name into a
 * TSeaPassagePlaces, which the checks then share; a null KielCanal in it means that it was never
 * filled, and the canal and strait checks then answer open. Entering a port also depends on enemy
 * control and on neutrality pacts. The last functions answer when Germany may trace through
 * Sweden, using Norway's neutrality and the German units on the map.
 */
#include "countries/trace_passages.h"

#include <string_view>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/sub_country.h"
#include "countries/us_entry_options.h"
#include "game/session.h"
#include "tables/sides.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Without a table of sea areas the answer is 255, which the passage tests refuse to match with
// anything.
std::uint8_t SeaArea(const Session& session, std::string_view Name) {
  return session.seaAreaIDs ? session.seaAreaIDs->Of(Name) : std::uint8_t{255};
}

// A major power in control is returned itself, and for other controllers the major power behind
// them. Null covers a hex off the map, one without a controller, and one whose controller has no
// major power.
TMajorCountry* HexHolder(const Session& session, TSmallPoint Hex) {
  if (!session.map || !TMap::LegalHex(Hex.x, Hex.y)) return nullptr;
  TGovernedArea* controller = session.map->GetHexControl(Hex.x, Hex.y);
  if (controller == nullptr) return nullptr;
  if (TMajorCountry* major = controller->AsMajorCountry()) return major;
  return controller->ControllingMajorPower();
}

// One enemy hex is enough to close a canal; an empty list closes nothing.
bool AnyEnemyControlled(const TSubCountry& Country, const THexList& Hexes) {
  for (std::int32_t i = 0; i < Hexes.Count(); ++i)
    if (Country.EnemyControlledHex(Hexes.GetItem(i))) return true;
  return false;
}

// A hex of the list is held by a major power of a side other than the
// country's.
bool OtherSideControlled(const Session& session, const TSubCountry& Country,
                         const THexList& Hexes) {
  for (std::int32_t i = 0; i < Hexes.Count(); ++i) {
    const TMajorCountry* holder = HexHolder(session, Hexes.GetItem(i));
    // Sides are compared here, not wars, so a major power of another side counts even while at
    // peace with the country. A hex without a holder does not count.
    if (holder != nullptr && holder->Side() != Country.Side()) return true;
  }
  return false;
}

// The canal closed to the Axis by the United States' entry option.
bool CanalClosedToAxis(const Session& session, const TSubCountry& Country) {
  // The side is tested first, so the entry options are consulted only for an Axis country.
  return Country.Side() == TSides::sdAxis &&
         USEntryOptions(const_cast<Session&>(session)).OptionChosen(TUSEntryOption::useCloseCanal);
}

// Matches the two areas in either order. The 255 tests keep a passage whose sea areas are unknown
// from matching a move that also carries 255.
bool Pair(std::uint8_t A, std::uint8_t B, std::uint8_t X, std::uint8_t Y) {
  return X != 255 && Y != 255 && ((A == X && B == Y) || (A == Y && B == X));
}

// A place that the map lacks is kNoHex and matches no port, not even a port that is kNoHex itself.
bool Is(TSmallPoint Hex, TSmallPoint Place) { return Place != kNoHex && Hex == Place; }

bool EnemyAt(const TSubCountry& Country, TSmallPoint Place) {
  return Place != kNoHex && Country.EnemyControlledHex(Place);
}

// Istanbul is held by a major power of the country's side.
bool StraitsHeld(const Session& session, const TSeaPassagePlaces& P, const TSubCountry& Country) {
  // With Istanbul unheld, or held by the other side, the straits are closed; being at peace with
  // the holder does not open them.
  const TMajorCountry* holder = HexHolder(session, P.Istanbul);
  return holder != nullptr && holder->Side() == Country.Side();
}

// Two or more of Oslo, Copenhagen and Kiel are held by major powers at war
// with the country's controlling major power.
bool DanishStraitsClosed(const Session& session, const TSeaPassagePlaces& P,
                         const TSubCountry& Country) {
  // A major power speaks for itself, another country through its controlling power. Without
  // either, nothing is counted below and the straits stay open.
  const TMajorCountry* own = Country.AsMajorCountry() != nullptr ? Country.AsMajorCountry()
                                                                 : Country.ControllingMajorPower();
  int held = 0;
  // With Oslo and Kiel held by powers at war with the country's power the count is 2 and the
  // straits are closed; with Kiel alone it is 1 and they are open. War is read from the holder's
  // relations.
  for (TSmallPoint city : {P.Oslo, P.Copenhagen, P.Kiel}) {
    const TMajorCountry* holder = HexHolder(session, city);
    if (holder != nullptr && own != nullptr && holder->GetRelations(own->ID) == TRelations::crWar)
      ++held;
  }
  return held >= 2;
}

}  // namespace

namespace {

// What the port passages need: the canal ports, their seas and the canals.
// Answers false (leaving P as it is) while the map has no named places.
bool FillPortPlaces(const Session& session, TSeaPassagePlaces& p) {
  // Tested before anything is written, so that the canal pointers keep marking an unfilled table.
  if (!session.map || !session.map->NamedPlaces) return false;
  const TNamedPlaces& places = *session.map->NamedPlaces;
  p.Kiel = places.Of("Kiel");
  p.Suez = places.Of("Suez");
  p.PanamaCity = places.Of("Panama City");
  p.Colon = places.Of("Colón");
  p.NorthSea = SeaArea(session, "North Sea");
  p.EasternMediterranean = SeaArea(session, "Eastern Mediterranean Sea");
  p.CaribbeanSea = SeaArea(session, "Caribbean Sea");
  p.GulfOfPanama = SeaArea(session, "Gulf of Panama");
  // These point into the map's own named places and are not copies, so a filled table must not
  // outlive them.
  p.KielCanal = &places.KielCanalHexes;
  p.PanamaCanal = &places.PanamaCanalHexes;
  p.SuezCanal = &places.SuezCanalHexes;
  return true;
}

// What the passages between two sea areas need besides.
void FillStraitsPlaces(const Session& session, TSeaPassagePlaces& p) {
  // The map and its named places are used unchecked: call this only after FillPortPlaces has
  // answered true.
  const TNamedPlaces& places = *session.map->NamedPlaces;
  p.Istanbul = places.Of("Istanbul");
  p.Oslo = places.Of("Oslo");
  p.Copenhagen = places.Of("Copenhagen");
  p.Gibraltar = places.Of("Gibraltar");
  p.London = places.Of("London");
  p.BalticSea = SeaArea(session, "Baltic Sea");
  p.WesternMediterranean = SeaArea(session, "Western Mediterranean Sea");
  p.RedSea = SeaArea(session, "Red Sea");
  p.BlackSea = SeaArea(session, "Black Sea");
  p.CapeStVincent = SeaArea(session, "Cape St. Vincent");
  p.BayOfBiscay = SeaArea(session, "Bay of Biscay");
}

}  // namespace

// Enough for the check between a port and a sea area. The passages between sea areas and
// CanMoveTwixtSeaAndPort need places that are not filled in here.
TSeaPassagePlaces PortPassagePlaces(const Session& session) {
  TSeaPassagePlaces p;
  FillPortPlaces(session, p);
  return p;
}

// The fullest table: it adds the ports lying at the straits, which CanMoveTwixtSeaAndPort compares
// with. While the map has no named places it returns early, which also keeps the lookups below
// from using a missing map.
TSeaPassagePlaces SeaPassagePlaces(const Session& session) {
  TSeaPassagePlaces p;
  if (!FillPortPlaces(session, p)) return p;
  FillStraitsPlaces(session, p);
  const TNamedPlaces& places = *session.map->NamedPlaces;
  p.Panderma = places.Of("Panderma");
  p.Frederikshavn = places.Of("Frederikshavn");
  p.Kristiansand = places.Of("Kristiansand");
  p.Tangier = places.Of("Tangier");
  p.Brest = places.Of("Brest");
  p.Plymouth = places.Of("Plymouth");
  return p;
}

// Looks the places up anew at each call; a caller with many ports to test can build the table once
// and use the overload that takes it.
bool CanMoveBetweenPortSeaArea(const Session& session, const TSubCountry& Country,
                               TSmallPoint MPort, std::uint8_t MSeaArea) {
  return CanMoveBetweenPortSeaArea(session, PortPassagePlaces(session), Country, MPort, MSeaArea);
}

bool CanMoveBetweenPortSeaArea(const Session& session, const TSeaPassagePlaces& P,
                               const TSubCountry& Country, TSmallPoint MPort,
                               std::uint8_t MSeaArea) {
  // An unfilled table closes nothing. Past this point the three canal lists can be dereferenced,
  // since they are set together.
  if (P.KielCanal == nullptr) return true;
  // Port and sea must both match, because only the sea on the far side needs the canal: Kiel with
  // the North Sea is tested, while Kiel with the Baltic Sea matches nothing and stays open.
  const auto is = [&](TSmallPoint City, std::uint8_t Sea) {
    return Is(MPort, City) && Sea != 255 && Sea == MSeaArea;
  };
  if (is(P.Kiel, P.NorthSea) && OtherSideControlled(session, Country, *P.KielCanal)) return false;
  if (is(P.Suez, P.EasternMediterranean) && AnyEnemyControlled(Country, *P.SuezCanal))
    return false;
  if (is(P.PanamaCity, P.CaribbeanSea) || is(P.Colon, P.GulfOfPanama)) {
    if (AnyEnemyControlled(Country, *P.PanamaCanal) || CanalClosedToAxis(session, Country))
      return false;
  }
  return true;
}

bool CanMoveBetweenSeaAreas(const Session& session, const TSubCountry& Country,
                            std::uint8_t MSeaArea1, std::uint8_t MSeaArea2, bool IsSubmarine) {
  // The ports at the straits are left out, since the passages between two sea areas do not ask for
  // them.
  TSeaPassagePlaces places;
  if (FillPortPlaces(session, places)) FillStraitsPlaces(session, places);
  return CanMoveBetweenSeaAreas(session, places, Country, MSeaArea1, MSeaArea2, IsSubmarine);
}

bool CanMoveBetweenSeaAreas(const Session& session, const TSeaPassagePlaces& P,
                            const TSubCountry& Country, std::uint8_t MSeaArea1,
                            std::uint8_t MSeaArea2, bool IsSubmarine) {
  if (P.KielCanal == nullptr) return true;
  // True when the move joins these two areas in either direction. The first passage that matches
  // gives the whole answer.
  const auto passage = [&](std::uint8_t A, std::uint8_t B) {
    return Pair(MSeaArea1, MSeaArea2, A, B);
  };
  if (passage(P.EasternMediterranean, P.RedSea)) return !AnyEnemyControlled(Country, *P.SuezCanal);
  if (passage(P.EasternMediterranean, P.BlackSea)) return StraitsHeld(session, P, Country);
  if (passage(P.BalticSea, P.NorthSea)) return !DanishStraitsClosed(session, P, Country);
  // A submarine passes whoever holds Gibraltar; other units are stopped when an enemy controls it.
  if (passage(P.WesternMediterranean, P.CapeStVincent))
    return IsSubmarine || !EnemyAt(Country, P.Gibraltar);
  if (passage(P.NorthSea, P.BayOfBiscay)) return !EnemyAt(Country, P.London);
  if (passage(P.GulfOfPanama, P.CaribbeanSea)) {
    const bool canalEnemy = AnyEnemyControlled(Country, *P.PanamaCanal);
    switch (Country.Side()) {
      case TSides::sdAllied:
        return !canalEnemy;
      case TSides::sdAxis:
        return !(canalEnemy && CanalClosedToAxis(session, Country));
      // A country of neither side may not pass from ocean to ocean here, whoever holds the canal.
      case TSides::sdNone:
        return false;
    }
  }
  // Pairs without a canal or strait of their own end here. Whether the two areas touch at all is
  // not tested.
  return true;
}

// Gives two separate answers: the return value says whether the port can be entered from the sea
// area, and DoStop whether the strait at which the port lies is closed to the country. A port can
// therefore be open with DoStop set, and callers have to look at both.
bool CanMoveTwixtSeaAndPort(const Session& session, const TSeaPassagePlaces& P,
                            const TSubCountry& Country, std::uint8_t MSeaArea, TSmallPoint MPort,
                            bool IsSubmarine, bool& DoStop) {
  // The port may be reached from either end of its strait, so one matching area is enough; unknown
  // areas do not match.
  const auto sea = [MSeaArea](std::uint8_t A, std::uint8_t B) {
    return (A != 255 && MSeaArea == A) || (B != 255 && MSeaArea == B);
  };
  // Cleared first, so a value left from an earlier call cannot survive for a port at no strait.
  DoStop = false;
  // Panderma reached from the Black Sea, for example, sets DoStop unless a major power of the
  // country's side holds Istanbul.
  if (Is(MPort, P.Panderma) && sea(P.EasternMediterranean, P.BlackSea)) {
    DoStop = !StraitsHeld(session, P, Country);
  } else if ((Is(MPort, P.Frederikshavn) || Is(MPort, P.Kristiansand)) &&
             sea(P.BalticSea, P.NorthSea)) {
    DoStop = DanishStraitsClosed(session, P, Country);
  } else if (!IsSubmarine && Is(MPort, P.Tangier) &&
             sea(P.WesternMediterranean, P.CapeStVincent)) {
    // Submarines do not get here, in keeping with their free passage between the two seas.
    DoStop = EnemyAt(Country, P.Gibraltar);
  } else if ((Is(MPort, P.Brest) || Is(MPort, P.Plymouth)) && sea(P.NorthSea, P.BayOfBiscay)) {
    DoStop = EnemyAt(Country, P.London);
  }
  return PortOpenFromSeaArea(session, P, Country, MSeaArea, MPort);
}

// Three things close a port: an enemy in control of it, a closed canal between it and the sea
// area, and a neutrality pact that its use would violate.
bool PortOpenFromSeaArea(const Session& session, const TSeaPassagePlaces& Places,
                         const TSubCountry& Country, std::uint8_t MSeaArea, TSmallPoint MPort) {
  if (Country.EnemyControlledHex(MPort)) return false;
  if (!CanMoveBetweenPortSeaArea(session, Places, Country, MPort, MSeaArea)) return false;
  const TMajorCountry* power = Country.AsMajorCountry() != nullptr
                                   ? Country.AsMajorCountry()
                                   : Country.ControllingMajorPower();
  // A country with no major power behind it has no wars for the pact test to read, so pacts do not
  // bind it.
  return power == nullptr || !HexViolatesPact(session, *power, MPort, GameNeutralityPacts(session));
}

const TNeutralityPactPairs& GameNeutralityPacts(const Session& session) {
  // Static, so that the reference returned stays valid when the session has no pacts.
  static const TNeutralityPactPairs kNone;
  return session.neutralityPacts ? session.neutralityPacts->Pairs() : kNone;
}

// A hex violates a pact when another major power of Power's side holds it, that holder has a pact
// with a third power at war with Power, and the third power holds a hex within 3 hexes of it.
bool HexViolatesPact(const Session& session, const TMajorCountry& Power, TSmallPoint Hex,
                     const TNeutralityPactPairs& Pacts) {
  if (Pacts.empty() || !session.map || !session.countries || !TMap::LegalHex(Hex.x, Hex.y))
    return false;
  const TMap& map = *session.map;
  const TTerrainTypes terrain = map.GetTerrain(Hex.x, Hex.y);
  if (terrain == TTerrainTypes::teSea) return false;
  const TMajorCountry* a = HexHolder(session, Hex);
  // Power's own hexes, hexes nobody holds and hexes of another side are outside the rule.
  if (a == nullptr || a == &Power || a->Side() != Power.Side()) return false;
  for (const auto& [first, second] : Pacts) {
    TMajorCountries other{};
    // The holder may stand in either place of the pair; the other place names its partner.
    if (first == a->Value) {
      other = second;
    } else if (second == a->Value) {
      other = first;
    } else {
      continue;
    }
    const TMajorCountry* b = session.countries->Major(other);
    // Only this pact is passed over, since the holder may have another with a power that is at
    // war.
    if (b == nullptr || Power.GetRelations(b->ID) != TRelations::crWar) continue;
    // Looks at a window of 7 by 7 cells around the hex, 49 with the hex itself, and the distance
    // test drops those more than 3 hexes away. The column is wrapped, while a row beyond the map
    // fails the legality test.
    for (int dr = -3; dr <= 3; ++dr) {
      for (int dc = -3; dc <= 3; ++dc) {
        const TSmallPoint near{static_cast<std::int16_t>(WrapColumn(Hex.x + dc)),
                               static_cast<std::int16_t>(Hex.y + dr)};
        if (!TMap::LegalHex(near.x, near.y) || PlainHexDistance(Hex, near) > 3) continue;
        if (HexHolder(session, near) == b) return true;
      }
    }
  }
  return false;
}

// True only when German units stand in both countries, which one pass over the stacks finds out.
// If the map, the stacks or one of the three countries is missing, the answer is false.
bool GermanUnitsInFinlandAndNorway(const Session& session) {
  if (!session.map || !session.countries || !session.unitStacks ||
      !session.unitStacks->UnitStackTable)
    return false;
  const CountryState& countries = *session.countries;
  const TMap& map = *session.map;
  const TMajorCountry* germany = countries.Major(TMajorCountries::mcGermany);
  const TGovernedArea* finland = countries.Named(TNamedCountry::ncFinland);
  const TGovernedArea* norway = countries.Named(TNamedCountry::ncNorway);
  if (germany == nullptr || finland == nullptr || norway == nullptr) return false;
  bool inFinland = false;
  bool inNorway = false;
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  // Only the hexes' own stacks can hold a unit: an empty hex is passed over
  // without being described.
  for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      const TMapStack* stack = grid.OwnStack(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      const TGovernedArea* home = map.GetHexHomeCountry(column, row);
      const bool finnish = home == finland;
      const bool norwegian = home == norway;
      // Passes over hexes that can add nothing: those in neither country, and those in a country
      // already settled. Once a German unit is found in Finland, only Norwegian hexes are still
      // searched.
      if ((!finnish || inFinland) && (!norwegian || inNorway)) continue;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* u = stack->GetItem(i);
        // Units are told apart by their home country, not by who controls the hex, and the first
        // German one settles the stack.
        if (u == nullptr || u->HomeCountry() != germany->ID) continue;
        inFinland = inFinland || finnish;
        inNorway = inNorway || norwegian;
        break;
      }
      if (inFinland && inNorway) return true;
    }
  }
  return false;
}

// For a caller that already knows the result of the stack scan: with StacksSeen set to what
// GermanUnitsInFinlandAndNorway returns, the answer is the same as that of the other overload.
bool AllowTraceThroughSweden(const Session& session, const TMajorCountry& Power, bool StacksSeen) {
  if (!session.countries || !session.countries->Is(&Power, TMajorCountries::mcGermany))
    return false;
  if (!StacksSeen) return false;
  const TMinorCountry* norway = session.countries->NamedMinor(TNamedCountry::ncNorway);
  return norway != nullptr && !norway->Neutral();
}

bool AllowTraceThroughSweden(const Session& session, const TMajorCountry& Power) {
  if (!session.countries || !session.countries->Is(&Power, TMajorCountries::mcGermany))
    return false;
  // Norway first: while it is neutral the answer is no without the scan of
  // every stack of the map.
  const TMinorCountry* norway = session.countries->NamedMinor(TNamedCountry::ncNorway);
  if (norway == nullptr || norway->Neutral()) return false;
  return GermanUnitsInFinlandAndNorway(session);
}

}  // namespace veltrana
