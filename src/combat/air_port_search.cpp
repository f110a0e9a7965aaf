/*
 * Decides the surprise of port attacks by a search roll of each side and stores the outcome on the
 * surprise hex. RollPortAttackSurprises runs on the master computer and takes each attacked hex
 * once; RollPortAttackSurprise rolls the dice, finds the winning power and writes two records.
 * ApplyPoSR and ApplyPoSP then carry these into the game state. They must be applied in that
 * order, because the second reports the totals that the first left in the session's view.
 */
#include "combat/air_port_search.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "combat/air_combat_data.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/digressions.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

// A search lost to the other side's needs someone to hold the points: the
// power that leads the side's units in the hex, else the controller of the
// first of them.
TMajorCountry* PortSearchPowerOfSide(const Session& session, const TMapStack* Stack, TSides Side) {
  if (Stack == nullptr) return nullptr;
  if (TMajorCountry* leading = FindStackMajorPower(session, *Stack, Side)) return leading;
  // FindStackMajorPower counts only flying bombers and artillery-class units, so a hex holding
  // nothing but fighters, for instance, is settled by this loop.
  for (std::int32_t i = 0; i < Stack->Count(); ++i) {
    const TUnit* U = Stack->GetItem(i);
    if (U == nullptr || U->Side() != Side) continue;
    if (TMajorCountry* power = U->ControllingMajorPower()) return power;
  }
  return nullptr;
}

}  // namespace

// The best single searcher counts, not the sum. An aircraft with a parent carrier searches with
// that ship's number and any other with 3, so a carrier number of 4 beside a land-based plane
// gives 4. Without a phasing air unit the value is 0.
int PortAttackSearchValue(const Session& session, TSmallPoint Hex) {
  const TMapStack* stack = TMap::MapStack(Hex.x, Hex.y);
  const TSides phasing = session.Game()->FPhasingSide;
  int value = 0;
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
    const TUnit* U = stack->GetItem(i);
    if (U == nullptr || !IsAirType(U->UnitType()) || U->Side() != phasing) continue;
    const TUnit* carrier = U->ParentCarrier();
    value = std::max<int>(value, carrier != nullptr ? carrier->Search_Number() : 3);
  }
  return value;
}

// The 5 needs a major port that is captured neither on the map nor in the factory list; every
// other case gives 3.
int PortDefenceSearchValue(const Session& session, TSmallPoint Hex) {
  const TMap& map = *session.map;
  const bool majorPort =
      map.GetPort(Hex.x, Hex.y) == TPortTypes::ptMajor && !map.GetCaptured(Hex.x, Hex.y);
  return majorPort && !map.FFactoryList.GetCaptured(Hex.x, Hex.y) ? 5 : 3;
}

void RollPortAttackSurprise(Session& session, TAirAttackHex& Attacked) {
  const TSmallPoint hex = Attacked.ALocation;
  const TKROVGame& game = *session.Game();
  const TSides phasing = game.FPhasingSide;
  const std::string where = LocationFullText(MapLocationFull(hex));
  // The attacker's roll first, then the port's (none when it is surprised);
  // each die is captioned with the side that rolls it.
  const int attackerDie = RollD10(session, "Phasing Side Surprise: " + where);
  const int attackerTotal = PortAttackSearchValue(session, hex) + attackerDie;
  // These values stand when the port is surprised: no die is thrown for it, the record shows a 1,
  // and the total of 0 leaves the attacker the winner.
  int defenderDie = 1;
  int defenderTotal = 0;
  if (!session.map->SurprisedHex(hex, nullptr)) {
    defenderDie = RollD10(session, "Non-phasing Side Surprise: " + where);
    defenderTotal = PortDefenceSearchValue(session, hex) + defenderDie;
  }
  // The winner is known before anything is written: a search nobody can win
  // writes nothing.
  const TMapStack* stack = TMap::MapStack(hex.x, hex.y);
  // A tie goes to the attacker, with no surprise points. An attacker total of 9 against a port
  // total of 12 gives the win to the port with 3 points.
  const bool attackerWins = defenderTotal <= attackerTotal;
  // An attacker's win goes to a power found among the units in the hex, a defender's to the power
  // that controls the hex, whatever units stand there.
  TMajorCountry* winner = attackerWins ? PortSearchPowerOfSide(session, stack, phasing)
                                       : session.map->GetHexControlMajorCountryHex(hex);
  if (winner == nullptr) {
    throw std::invalid_argument("the port attack on " + where +
                                " has no major power to win its search");
  }

  const bool axisAttacks = phasing == TSides::sdAxis;
  TRL_PoSR search;
  search.Hex = hex;
  // The dice were thrown as attacker and defender, but the record keeps Axis and Allied, so each
  // pair is swapped when the Allies attack.
  search.AxisTotal = static_cast<std::uint8_t>(axisAttacks ? attackerTotal : defenderTotal);
  search.AxisRoll = static_cast<std::uint8_t>(axisAttacks ? attackerDie : defenderDie);
  search.AlliedTotal = static_cast<std::uint8_t>(axisAttacks ? defenderTotal : attackerTotal);
  search.AlliedRoll = static_cast<std::uint8_t>(axisAttacks ? defenderDie : attackerDie);
  TRL_PoSP points;
  points.Hex = hex;
  points.MajPow = static_cast<std::uint8_t>(winner->Value);
  // Subtracting the loser from the winner keeps the difference at 0 or more, as the unsigned field
  // requires.
  points.SurprisePoints = static_cast<std::uint8_t>(attackerWins ? attackerTotal - defenderTotal
                                                                 : defenderTotal - attackerTotal);
  TSendGRLScope sending(session, true);
  // The search opens a new transaction and the points join it, so that the two stay together and
  // in this order.
  MakeGRLRecord(session, search, TGRLTransaction::New, true);
  MakeGRLRecord(session, points, TGRLTransaction::Same, true);
}

void RollPortAttackSurprises(Session& session) {
  // Only the master computer rolls, so the dice fall once for the whole game and the others learn
  // the outcome from the records.
  if (!IsMasterComputer(session) || !session.airAttackHexes) return;
  TAirAttackHexes& attacked = *session.airAttackHexes;
  for (std::int32_t i = attacked.Count() - 1; i >= 0; --i) {
    TAirAttackHex& hex = attacked.GetItemData(i);
    if (hex.SurpriseDiceRolled) continue;
    // Marked before the roll, so a hex is not rolled again by a later call, even if the roll ends
    // in an exception.
    hex.SurpriseDiceRolled = true;
    RollPortAttackSurprise(session, hex);
  }
}

// --- Record effects ----------------------------------------------------------------------

void ApplyPoSR(Session& session, const TRL_PoSR& record) {
  SelectSurpriseHex(session, record.Hex);
  TSurpriseHex& hex = *session.Game()->CurrSurpriseHex;
  // The larger total is the winner's whichever side it belongs to; in a tie both fields hold the
  // same number.
  hex.WinningRoll = std::max(record.AxisTotal, record.AlliedTotal);
  hex.LosingRoll = std::min(record.AxisTotal, record.AlliedTotal);
  // Kept for the message of ApplyPoSP, whose own record carries only the winner and the points.
  session.view.portSearchTotals = {record.AxisTotal, record.AlliedTotal};
}

void ApplyPoSP(Session& session, const TRL_PoSP& record) {
  // Checked before anything is changed, because the number is later cast to TMajorCountries.
  if (record.MajPow >= kMajorCountryCount) {
    throw std::invalid_argument("record 125 names no major power");
  }
  if (InternetGame(session)) {
    const TMajorCountry* winner =
        session.countries ? session.countries->Major(static_cast<TMajorCountries>(record.MajPow))
                          : nullptr;
    const std::string text =
        "Axis search roll for port attack on " + LocationFullText(MapLocationFull(record.Hex)) +
        " was " + std::to_string(session.view.portSearchTotals[0]) +
        ".  The Allied search roll was " + std::to_string(session.view.portSearchTotals[1]) +
        ".  The winning major power was " + (winner ? winner->Name() : std::string()) + " with " +
        std::to_string(record.SurprisePoints) + " surprise points.";
    session.Messages().Show(platform::MessageKind::Information, "air_combat.port_search", text);
  }
  // The hex is selected again from this record's own field, so the result does not depend on which
  // hex was current before.
  SelectSurpriseHex(session, record.Hex);
  TSurpriseHex& hex = *session.Game()->CurrSurpriseHex;
  hex.WinningMajorPower = static_cast<TMajorCountries>(record.MajPow);
  hex.SurprisePointsAvail = record.SurprisePoints;
}

}  // namespace veltrana
