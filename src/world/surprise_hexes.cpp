/*
 * Makes, selects and frees the session's two hex tables and works out the anti-aircraft factors
 * for a new air attack. The session owns both tables, while the game keeps a bare pointer to one
 * surprise record as its current one. Selecting a hex reuses its record or adds one, then moves
 * that pointer. Adding an air attack reads the game's phase to choose which ships count: those of
 * the current naval combat, or those in the attacked port.
 */
#include "world/surprise_hexes.h"

#include "game/krov_game.h"
#include "game/session.h"
#include "game/naval_combat_hex.h"
#include "game/game_subphases.h"
#include "units/unit_stack.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "world/map.h"

namespace veltrana {

TSurpriseHexes::TSurpriseHexes() {
  SetSorted(true);
}

void CreateSurpriseHexes(Session& session) {
  session.surpriseHexes = std::make_unique<TSurpriseHexes>();
  session.airAttackHexes = std::make_unique<TAirAttackHexes>(session);
}

void FreeSurpriseHexes(Session& session) {
  // The pointer aims at a record the table owns, so it is cleared before the reset destroys that
  // record. In the other order it would dangle.
  if (TKROVGame* game = session.Game()) game->CurrSurpriseHex = nullptr;
  session.surpriseHexes.reset();
  session.airAttackHexes.reset();
}

// Row decides before column: column 5 of row 2 comes before column 1 of row 3. Equal hexes give 0.
std::int32_t TSurpriseHexes::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TSmallPoint a = ObjectOf(Item1)->Location;
  const TSmallPoint b = ObjectOf(Item2)->Location;
  if (a.y != b.y) return a.y < b.y ? -1 : 1;
  return a.x < b.x ? -1 : (a.x > b.x ? 1 : 0);
}

TSurpriseHex* TSurpriseHexes::SearchHex(TSmallPoint Hex) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    TSurpriseHex* record = GetItem(i);
    if (record->Location.x == Hex.x && record->Location.y == Hex.y) return record;
  }
  return nullptr;
}

void SelectSurpriseHex(Session& session, TSmallPoint ALocation) {
  TKROVGame* game = session.Game();
  // Without a game or a table nothing is selected, and a former selection stays as it was.
  if (game == nullptr || !session.surpriseHexes) return;
  TSurpriseHex* record = session.surpriseHexes->SearchHex(ALocation);
  if (record == nullptr) {
    record = new TSurpriseHex(ALocation);
    // The table takes ownership of the new record, so the game's pointer must not be used to
    // delete it.
    session.surpriseHexes->Add(record);
  }
  game->CurrSurpriseHex = record;
}

TAirAttackHex* TAirAttackHexes::Find(std::int32_t Column, std::int32_t Row) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    TAirAttackHex& record = GetItemData(i);
    if (record.ALocation.x == Column && record.ALocation.y == Row) return &record;
  }
  return nullptr;
}

TAirAttackHex* TAirAttackHexes::Add(TAirAttackTypes InitAType, TSmallPoint InitALocation) {
  TAirAttackHex record;
  record.ALocation = InitALocation;
  record.AType = InitAType;
  record.AIncludeSubs = true;
  const TKROVGame* game = FSession.Game();
  // No game counts as pNone, so neither branch below runs and the total stays 0. It also means
  // game is not null inside them.
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pNone;
  if (phase == TPhase::pNavalCombatA || phase == TPhase::pNavalCombatD) {
    // The current combat's defenders against the air: the non-initiating
    // side while it fires, else the initiating side.
    const TNavalCombatHex* combat = CurrNavalCombat(FSession);
    const TUnitStack* stack = combat != nullptr ? combat->NCHStack() : nullptr;
    const bool nonInitiating =
        game->FNCSubPhase == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAntiAirD);
    const TSides side = combat == nullptr          ? TSides::sdNone
                        : nonInitiating ? combat->NCNonInitiatingSide
                                        : combat->NCInitiatingSide;
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      const auto* ship = dynamic_cast<const TNavalUnit*>(stack->GetItem(i));
      if (ship == nullptr || !combat->UnitIncluded(FSession, side, *ship, true, true)) continue;
      bool surprised = false;
      // One surprising bomber is enough, and the loop stops there, so a ship is halved once
      // however many surprised it. Two ships of factor 4, one of them surprised, add 2 + 4 = 6.
      for (std::int32_t j = 0; j < stack->Count() && !surprised; ++j) {
        const TUnit* attacker = stack->GetItem(j);
        surprised = attacker != nullptr && attacker->Bomber() && attacker->Flying() &&
                    ship->Surprised_By(*attacker);
      }
      record.AAFactorsTotal += surprised ? ship->CurrAntiAir() / 2 : ship->CurrAntiAir();
    }
  }
  if (phase == TPhase::pPortAttack) {
    // The whole stack in the hex is read here, without the side and inclusion test of a naval
    // combat.
    const TMapStack* stack = TMap::MapStack(InitALocation.x, InitALocation.y);
    // Day and day-night attacks both give false, so for them the bombers on day missions are the
    // ones matched.
    const bool night = InitAType == TAirAttackTypes::aaNight;
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      const auto* ship = dynamic_cast<const TNavalUnit*>(stack->GetItem(i));
      if (ship == nullptr) continue;
      // A bomber of this mission that surprised the ship halves its fire.
      bool surprised = false;
      for (std::int32_t j = 0; j < stack->Count() && !surprised; ++j) {
        const TUnit* attacker = stack->GetItem(j);
        surprised = attacker != nullptr && attacker->Bombing() &&
                    attacker->NightMission() == night && ship->Surprised_By(*attacker);
      }
      record.AAFactorsTotal += surprised ? ship->CurrAntiAir() / 2 : ship->CurrAntiAir();
    }
  }
  return &GetItemData(TRecordTable::Add(record));
}

}  // namespace veltrana
