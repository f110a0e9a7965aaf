// Surprise in a hex, and the notional defender that every controlled land
// hex has when no unit stands in it: its country, its supply and its
// defence factors. Also where Communist China may set up.

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_units.h"
#include "game/supply_trial.h"
#include "game/unit_supply_search.h"
#include "units/land_combat_in_hex.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_allegiance.h"
#include "units/unit_filters_state.h"
#include "units/unit_filters_types.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using enum TPhase;

// Compares positions in the TPhase enumeration, both ends included, so the answer depends on the
// order in which the phases are declared there.
bool PhaseIn(TPhase Phase, TPhase First, TPhase Last) {
  return static_cast<int>(Phase) >= static_cast<int>(First) &&
         static_cast<int>(Phase) <= static_cast<int>(Last);
}

// Falls back to pNone when there is no current session or the session has no game, so callers can
// compare phases without testing for either.
TPhase PhaseNow() {
  const TKROVGame* game = HasCurrentSession() ? CurrentSession().Game() : nullptr;
  return game != nullptr ? game->Phase() : pNone;
}

// The invasion table: what a unit landing from a transport in sea-box
// section 0..4 adds to the notional defence, by the hex's weather. 255 where
// no invasion is allowed.
constexpr std::array<std::array<std::uint8_t, 5>, 5> kInvasion{{
    {255, 2, 1, 0, 0},        // wFine
    {255, 3, 2, 1, 0},        // wRain
    {255, 255, 255, 255, 255},  // wStorm
    {255, 3, 2, 1, 0},        // wSnow
    {255, 255, 255, 255, 255},  // wBlizzard
}};

}  // namespace

// The kept pointer is tried first, and the scan of the game's units runs only when there is none.
// The answer is never null, because failing to find the unit throws, and NotionalInSupply
// dereferences it on that strength.
TUnit* GameNotionalUnit(Session& session) {
  if (session.gameUnits) {
    if (TUnit* kept = session.gameUnits->Notional()) return kept;
    for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
      TUnit* u = session.gameUnits->GetItem(i);
      if (u != nullptr && u->NotionalUnit()) return u;
    }
  }
  // A new game and a restore both make it.
  throw std::logic_error("the game has no notional unit");
}

// An empty hex is never surprised. The phase picks which units are compared: in the air and port
// attack phases the hex's stack is tested against itself, in land movement the moving stack is
// tested against it, and from pInvasion to pLandCombatResolution the declared combat decides. Any
// other phase answers false.
bool TMap::SurprisedHex(TSmallPoint Hex, const TUnit* SUnit) const {
  const TMapStack* s = MapStack(Hex.x, Hex.y);
  if (s == nullptr || s->Count() == 0) return false;
  const TGovernedArea* controller = GetHexControl(Hex.x, Hex.y);
  const TSides c = controller != nullptr ? controller->Side() : TSides::sdNone;
  const TPhase phase = PhaseNow();
  switch (phase) {
    case pPortAttack:
      return s->SurprisedStack(*s, c, ufilter::IsNavalUnit, ufilter::IsFlyingAir);
    case pStrategicBombardment:
      return s->UnitsSurpriseHex();
    case pCarpetBombing:
    case pGroundStrike:
      return s->SurprisedStack(*s, c, ufilter::IsUndisruptedLandOrAir, ufilter::IsFlyingAir);
    // The attackers are not in the hex yet, so they come from the session's moving stack. With no
    // controller or no moving stack there is nobody to compare and the answer is false.
    case pLandMovement: {
      if (controller == nullptr) return false;
      const TUnitStacks* stacks = CurrentSession().unitStacks.get();
      if (stacks == nullptr || stacks->MovingStack == nullptr) return false;
      return stacks->MovingStack->SurprisedStack(*s, c, ufilter::IsLandNotAboardNotSupply,
                                                 ufilter::IsLandNotAboardNotSupply);
    }
    default:
      break;
  }
  if (!PhaseIn(phase, pInvasion, pLandCombatResolution)) return false;
  Session& session = CurrentSession();
  // This input belongs to the session, not to the call: it stays set after the return, and
  // NotionalFactorsSupplied overwrites it with its own side. Code that depends on it has to set it
  // first.
  UnitFilterInputs(session).FilterSide = c;
  const TLandCombatHex* combat = LandCombatIn(session, Hex);
  // Without a declared combat in the hex, a given unit must have surprised every unit of the
  // stack. With no unit given, the stack answers for itself.
  if (combat == nullptr) {
    if (SUnit == nullptr) return s->UnitsSurpriseHex();
    return s->HasAllUnit([SUnit](const TUnit& u) { return u.Surprised_By(*SUnit); });
  }
  const TGovernedArea* home = GetHexHomeCountry(Hex.x, Hex.y);
  const TMinorCountry* h = home != nullptr ? home->HomeCountry() : nullptr;
  // Looks up the unit's home country in the set of countries that surprised the hex's home
  // country. Units without a home country are ruled out before the set is tested.
  const auto surprisedBy = [h](const TUnit& u) {
    const TCountryID id = u.HomeCountry();
    return h != nullptr && id != kNoCountryID && h->SurprisedBy.test(id);
  };
  const TUnitStack& attackers = combat->CombatHexUnits;
  // Attacked by surprise, or invaded only by those who surprised the country.
  const bool surprised =
      attackers.SurprisedStack(*s, c, ufilter::IsLandUnitType, ufilter::IsLandUnitType) ||
      (attackers.HasAllUnit(surprisedBy) && s->HasAllUnit(ufilter::IsInvadingNow));
  // A surprise found for the combat as a whole settles the question. Only when there is none can
  // the single unit still bring it about through its own home country.
  if (surprised || SUnit == nullptr) return surprised;
  return surprisedBy(*SUnit);
}

// The stack is asked first, from the view of the side not phasing, and the hex's controller is
// used only when the stack names no country. A member of the Commonwealth is replaced by the
// Commonwealth itself. The result is null when nobody controls the hex, so callers must test it.
TMinorCountry* TMap::NotionalCountry(std::int32_t Column, std::int32_t Row) const {
  const TKROVGame* game = HasCurrentSession() ? CurrentSession().Game() : nullptr;
  const TMapStack* stack = MapStack(Column, Row);
  TCountryID id = kNoCountryID;
  if (stack != nullptr && game != nullptr) {
    id = stack->Controlling_Country(false, false, game->FNonPhasingSide, false, false, false);
  }
  TGovernedArea* area = id != kNoCountryID ? Country(id) : GetHexControl(Column, Row);
  if (area != nullptr && FCountries != nullptr && FCountries->CommonwealthMembers.test(area->ID)) {
    area = FCountries->Major(TMajorCountries::mcCommonwealth);
  }
  return area != nullptr ? area->AsMinorCountry() : nullptr;
}

// Answers by really moving the notional unit into the hex, searching for a supply path and then
// undoing the move. Two shortcuts avoid the search: a combat already marked as supplied, and a hex
// remembered as having failed.
bool TMap::NotionalInSupply(std::int32_t Column, std::int32_t Row) {
  Session& session = CurrentSession();
  const TSmallPoint hex{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  const TPhase phase = PhaseNow();
  if (const TLandCombatHex* combat = LandCombatIn(session, hex);
      combat != nullptr && combat->NotionalSupplied) {
    return true;
  }
  // In pLandCombatDeclaration remembered failures are ignored and the search is made afresh. In
  // other phases a hex in the list answers false at once.
  if (phase != pLandCombatDeclaration && NotionalSupplyFailedHexes.SearchHex(hex)) return false;
  TUnit& notional = *GameNotionalUnit(session);
  const TMinorCountry* country = NotionalCountry(Column, Row);

  // The records of the trial go to nobody, so the trial is taken back
  // whole: the unit's place and source country and the entry numbers here,
  // what the search wrote into the supply tables by the supply trial.
  TGRLState& grl = session.GRL();
  // Everything the trial changes is noted before the first change, since takeBack has nothing else
  // to restore from.
  const std::int32_t entry = grl.GRLEntryNum;
  const std::int32_t transaction = grl.GRLTransNum;
  const TCountryID source = notional.SourceCountry();
  const TUnitLocation was = notional.GetUnitLocation();
  // Its place in its pool's stack too: the stacks' order is the game's.
  TUnitStack* pool = was.UnitPlace != TUnitPlacement::upOnMap && session.unitStacks
                         ? session.unitStacks->PoolStack(was.UnitPlace, was.ProdTurn)
                         : nullptr;
  // Stays -1 when the unit starts on the map or has no pool stack, and takeBack then leaves the
  // order of stacks alone.
  const std::int32_t wasAt = pool != nullptr ? pool->IndexOf(&notional) : -1;
  bool supplied = false;
  {
    TSupplyTrial trial(session);
    trial.Keep(notional);
    TSendGRLScope quiet(session, false);
    // Runs while the quiet scope and the supply trial are still open, both after a normal search
    // and after an exception. Calling it later would let the unit's way back be recorded like a
    // real move.
    const auto takeBack = [&] {
      // The unit comes off the map first, and it is moved into its old place only if that removal
      // has not already put it there.
      if (notional.OnMap) PlaceUnitRemoved(session, notional);
      if (notional.GetUnitLocation() != was) notional.MoveInto(was, false);
      // Coming back to a pool can leave the unit at another position. If it was at index 2 and is
      // now at 5, it is moved back to 2.
      if (const std::int32_t now = wasAt >= 0 ? pool->IndexOf(&notional) : -1; now >= 0 && now != wasAt) {
        pool->MoveItem(now, wasAt);
      }
      notional.SetSourceCountry(source);
      grl.GRLEntryNum = entry;
      grl.GRLTransNum = transaction;
    };
    try {
      // The notional unit takes on the defender's country for the search, since whose unit it is
      // can decide where its supply may come from. No record is made when it already has that
      // country.
      if (country != nullptr && source != country->ID) {
        TRL_ChCo record;
        record.By = grl.GRLBy;
        record.UNum = static_cast<std::uint16_t>(notional.ID);
        record.CNum = country->ID;
        record.SourceCountry = true;
        MakeGRLRecord(session, record, TGRLTransaction::New, true);
      }
      notional.MoveAUnitTo(MapLocationFull(hex));
      supplied = FindSupplyPathU(notional, false, nullptr, Column, Row);
    } catch (...) {
      // A failed search must not leave the notional unit in the hex or the entry numbers advanced,
      // so the undo comes before the exception goes on.
      takeBack();
      throw;
    }
    takeBack();
  }
  // Only failures are remembered. A hex found in supply is searched again at the next call.
  if (!supplied) NotionalSupplyFailedHexes.AddHex(hex);
  return supplied;
}

// Not const, unlike the method it hands over to, because the supply question moves the notional
// unit and may add to the remembered failures. A caller that already knows the supply can call
// NotionalFactorsSupplied directly.
std::uint8_t TMap::NotionalFactors(std::int32_t Column, std::int32_t Row, bool AddingMovingStack) {
  return NotionalFactorsSupplied(Column, Row, AddingMovingStack, NotionalInSupply(Column, Row));
}

std::uint8_t TMap::NotionalFactorsSupplied(std::int32_t Column, std::int32_t Row,
                                           bool AddingMovingStack, bool InSupply) const {
  Session& session = CurrentSession();
  const TPhase phase = PhaseNow();
  const TMapStack* map = MapStack(Column, Row);
  // Works on a joined stack of its own, so the moving stack can be counted as if it had arrived
  // while the map's stack keeps its units.
  TUnitStack joined;
  if (map != nullptr) joined.AddStack(*map);
  if (AddingMovingStack && session.unitStacks && session.unitStacks->MovingStack) {
    joined.AddStack(*session.unitStacks->MovingStack);
  }
  const TUnitStack& s = joined;
  const TGovernedArea* controller = GetHexControl(Column, Row);
  const TSides controlSide = controller != nullptr ? controller->Side() : TSides::sdNone;
  const bool landing = phase == pInvasion || phase == pParadrop;
  for (std::int32_t i = 0; i < s.Count(); ++i) {
    const TUnit* u = s.GetItem(i);
    // One unit of another side that is neither flying nor invading leaves no notional defence at
    // all. In the invasion and paradrop phases units still on the move do not count for this, as
    // they are only just landing.
    if (u != nullptr && !u->Flying() && !u->Invading() && u->Side() != controlSide &&
        (!landing || !u->OnTheMove)) {
      return 0;
    }
  }

  // Starts at 1, with one more for a city and one more for a major power defending its own home
  // country, and one less when out of supply. A supplied home city gives 3, and a plain hex out of
  // supply gives 0.
  std::int32_t v = 1;
  if (GetCity(Column, Row) != TCityTypes::cyNone) ++v;
  const TMinorCountry* n = NotionalCountry(Column, Row);
  const TGovernedArea* home = GetHexHomeCountryOrTerritoryCommonwealth(Column, Row);
  if (home != nullptr && n != nullptr && home->AsMajorCountry() != nullptr && home == n) ++v;
  if (!InSupply) --v;
  const TSides nSide = n != nullptr ? n->Side() : TSides::sdNone;
  // Must come before the IsLandOfFilterSide test below, which takes its side from here.
  UnitFilterInputs(session).FilterSide = nSide;

  // A neighbour's zone of control helps only where the defender's side has no land unit in the hex
  // itself.
  if (!s.HasUnit(ufilter::IsLandOfFilterSide)) {
    for (THexsideRange i = 0; i < 6; ++i) {
      TSmallPoint next;
      if (!AdjacentHexLegal(Column, Row, i, next)) continue;
      const TMapStack* neighbour = MapStack(next.x, next.y);
      if (neighbour == nullptr) continue;
      // The neighbour sees this hex across the opposite side: what is side 1 here is side 4 there,
      // so bit 4 of its HasZOCInto is tested. Divisions are passed over.
      const THexsideRange back = static_cast<THexsideRange>((i + 3) % 6);
      bool reaches = false;
      for (std::int32_t k = 0; k < neighbour->Count() && !reaches; ++k) {
        const auto* land = dynamic_cast<const TLandUnit*>(neighbour->GetItem(k));
        reaches = land != nullptr && land->Side() == nSide && !land->IsDivision() &&
                  (land->HasZOCInto() & (1u << back)) != 0;
      }
      if (reaches) {
        ++v;
        // The bonus is a single point, however many neighbours reach into the hex.
        break;
      }
    }
  }

  const TWeatherTypes weather = GetHexWeather(Column, Row);
  for (std::int32_t i = 0; i < s.Count(); ++i) {
    const TUnit* u = s.GetItem(i);
    if (u == nullptr || !(u->SeaInvading() || (phase == pInvasion && u->OnTheMove))) continue;
    // A unit whose transport has gone counts by its own section.
    const TUnit* transport = u->TransportingUnit();
    const TSectionRange section = transport != nullptr ? transport->Section() : u->Section();
    // Each landing unit adds its own entry, so two units from section 1 in fine weather add 4.
    // Sections above 4 use the last column. The weather value is the row number, so the table must
    // keep the order of TWeatherTypes.
    v += kInvasion[static_cast<std::size_t>(weather)][std::min<std::size_t>(section, 4)];
  }

  const auto surprisedN = [&](const TUnit& u) {
    const TCountryID home = u.HomeCountry();
    return n != nullptr && home != kNoCountryID && n->SurprisedBy.test(home);
  };
  const bool allInvadingBySurprise = s.HasAllUnit(
      [&](const TUnit& u) { return ufilter::IsInvadingNow(u) && surprisedN(u); });
  // Surprise costs one point by either route, never two, and cannot take the value below 0.
  if (!allInvadingBySurprise) {
    if (s.SurprisedStack(s, nSide, nullptr, nullptr)) v = std::max(v - 1, 0);
  } else {
    v = std::max(v - 1, 0);
  }

  // Doubling comes after the loss for surprise, and the order matters: a supplied mountain city
  // hex that is surprised goes from 2 to 1 and then to 2, where doubling first would give 3.
  const TTerrainTypes terrain = GetWeatherTerrain(Column, Row);
  if (terrain == TTerrainTypes::teMountain || terrain == TTerrainTypes::teSwamp ||
      terrain == TTerrainTypes::teDesertMountain) {
    v *= 2;
  }
  // The 255s of the invasion table saturate rather than wrap.
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

bool TMap::ValidComChineseSetupHex(std::int32_t Column, std::int32_t Row) const {
  if (FCountries == nullptr || !HasCurrentSession()) return false;
  const TGovernedArea* controller = GetHexControl(Column, Row);
  // Nationalist-held hexes qualify too, but only those without a city.
  const bool own = FCountries->Is(controller, TNamedCountry::ncCommunistChina) ||
                   (controller != nullptr &&
                    controller == FCountries->Major(TMajorCountries::mcChina) &&
                    GetCity(Column, Row) == TCityTypes::cyNone);
  if (!own || NamedPlaces == nullptr) return false;
  const Session& session = CurrentSession();
  const TGovernedArea* china = FCountries->Major(TMajorCountries::mcChina);
  if (china == nullptr || !session.setup.legalCountries.test(china->ID)) return false;
  static constexpr std::array<std::string_view, 7> kCities{
      "Lanchow", "Sian", "Yenan", "Sining", "Tianshui", "Ningsia", "Tungkwan"};
  // The order of the names matters: without the option only the first two, Lanchow and Sian,
  // count, and with it all seven do.
  const std::size_t count =
      OptionOn(session, TOptionalRule::AddChineseCities) ? kCities.size() : 2;
  const TSmallPoint hex{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  for (std::size_t i = 0; i < count; ++i) {
    const TSmallPoint city = NamedPlaces->Of(kCities[i]);
    // A negative column marks a city that this map does not have, and it is passed over so that no
    // distance is measured from it.
    if (city.x < 0) continue;
    // Nine hexes from any one of the counted cities is still near enough.
    if (veltrana::HexDistance(hex, city, kMapColumns, true) <= 9) return true;
  }
  return false;
}

}  // namespace veltrana
