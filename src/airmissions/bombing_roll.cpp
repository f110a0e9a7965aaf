/*
 * Turns the bombers over a hex into a bombing result and answers which country is bombed, which
 * units may bomb and who was surprised. RollBombing sums the strength, lets it pick a column,
 * throws the die and looks the cell up through BombingResultAt. The roll reads the session's
 * intercepted hexes, so these must still hold the current mission's entries when it is made. The
 * functions in the bombing namespace only read the session and the units.
 */
#include "airmissions/bombing_roll.h"

#include <array>

#include "combat/air_combat_data.h"
#include "game/dice.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "tables/numbers.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "world/hex_list.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

// [modified roll - 1][column]: points, second value.
constexpr std::array<std::array<TBombingResult, 8>, 11> kBombingTable{{
    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}}},
    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}}},
    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0}}},
    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}}},
    {{{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}}},
    {{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}}},
    {{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 1}}},
    {{{1, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 1}, {4, 1}}},
    {{{1, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 1}, {4, 1}, {4, 2}}},
    {{{1, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 1}, {4, 2}, {5, 2}}},
    {{{2, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 1}, {4, 2}, {5, 2}, {5, 3}}},
}};

const char* AttackKindText(TAirAttackTypes Type) {
  switch (Type) {
    case TAirAttackTypes::aaNight:
      return "(Night)";
    case TAirAttackTypes::aaDayNight:
      return "(Day + Night)";
    default:
      return "";
  }
}

}  // namespace

TBombingResult BombingResultAt(int Column, int ModifiedRoll) {
  // The roll counts from 1 and the rows from 0: a die of 10 with modification 1 gives 11, row 10,
  // and in column 7 that cell is 5 points and 3 hits.
  if (Column < 0 || Column > 7 || ModifiedRoll < 1 || ModifiedRoll > 11) return {};
  return kBombingTable[static_cast<std::size_t>(ModifiedRoll - 1)][static_cast<std::size_t>(Column)];
}

TBombingRoll RollBombing(Session& session, const std::string& Label, const TAirAttackHex& Entry,
                         const TUnitStack& Targets) {
  TGRLState& grl = session.GRL();
  ++grl.GRLTransNum;
  TBombingRoll roll;
  roll.Hex = Entry.ALocation;
  // Only the master rolls: the list is read, never made here.
  const THexList* intercepted = session.interceptedBombingHexes.get();
  // A missing list counts as no interception, so the roll gets its plus one; a hex found in the
  // list gets 0.
  roll.Modification = intercepted != nullptr && intercepted->SearchHex(Entry.ALocation) ? 0 : 1;
  double strength = 0;
  for (std::int32_t i = 0; i < Targets.Count(); ++i) {
    const TUnit* U = Targets.GetItem(i);
    // Targets holds whatever stood in the hex, including the defenders, so only bombers in flight
    // add their strength.
    if (U != nullptr && U->Flying() && U->Bomber()) strength += U->CurrStrategic();
  }
  const int rounded = RoundHalfUp(strength);
  // The recorded factor is held to a byte, but the column is taken from the wider value: a
  // strength of 300 is recorded as 255 and looked up as 300.
  roll.Factors = static_cast<std::uint8_t>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
  int column = 0;
  if (rounded <= 0) {
    // Without strength the roll stands at 1 in column 0. Modified to 1 or 2 it still meets a 0/0
    // cell, so there is no result.
    roll.Roll = 1;
  } else {
    std::string text = Label + ": " + session.map->GetSimpleHexNameHex(Entry.ALocation) + " " +
                       AttackKindText(Entry.AType);
    roll.Roll = static_cast<std::uint8_t>(RollD10(session, text));
    column = StrengthToColumn(static_cast<std::uint16_t>(rounded > 65535 ? 65535 : rounded));
  }
  roll.Result = BombingResultAt(column, roll.Roll + roll.Modification);
  return roll;
}

}  // namespace veltrana

#include "airmissions/mission_helpers.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/minor_country.h"
#include "game/options.h"
#include "units/air_unit.h"

namespace veltrana::bombing {

TGovernedArea* BombedController(Session& session, TSmallPoint Hex) {
  if (!session.map || !session.countries) return nullptr;
  const std::uint8_t id = session.map->HexControlID(Hex.x, Hex.y);
  if (id == kNoCountryID) return nullptr;
  TGovernedArea* area = session.countries->AllCountries.GetItem(id);
  if (area != nullptr && session.countries->Is(area, TNamedCountry::ncCommunistChina)) {
    // If China is not among the major powers, the search falls through and Communist China itself
    // is returned.
    if (TMajorCountry* china = session.countries->Major(TMajorCountries::mcChina)) return china;
  }
  return area;
}

namespace {

double StrategicFactor(const TUnit& U) {
  // An air unit answers with Strategic(); another unit that can fly from a carrier has only
  // CurrStrategic() to ask.
  if (const auto* plane = dynamic_cast<const TAirUnit*>(&U)) return plane->Strategic();
  return U.CurrStrategic();
}

}  // namespace

bool StrategicCandidate(Session& session, const TUnit& U) {
  if (!U.OnMap) return false;
  // Carrier-capable units are decided here and never reach the land readiness and supply tests.
  // Without the carrier planes rule they pass even with a factor of 0.
  if (U.CanFlyFromCarrier()) {
    return !OptionOn(session, TOptionalRule::CarrierPlanes) || StrategicFactor(U) > 0;
  }
  return mission_helpers::ReadyOnLand(U) && !U.OutOfSupply() && StrategicFactor(U) > 0;
}

bool SurprisedByCountryOf(const TGovernedArea& Country, const TUnit& Surpriser) {
  const TMinorCountry* home = Country.HomeCountry();
  // A country without a home country counts as not surprised.
  return home != nullptr && home->SurprisedBy.test(Surpriser.Country());
}

}  // namespace veltrana::bombing
