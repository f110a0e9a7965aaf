/*
 * Turns choices about resource sites into game log records, and keeps the oil-points units on the
 * map in step. The Send functions first check whether this computer may make the change, return
 * silently if not, then fill a record and hand it to MakeGRLRecord as a new transaction. Those
 * checks restrict only Internet games; elsewhere they let everything through. The oil-point
 * functions change, create and move units through the recording procedures, and merging reduces
 * several units in a hex to one.
 */
#include "economy/resource_actions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "platform/trace.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_resource_plan.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_placement_points.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"
#include "world/map.h"
#include "world/resource_plan.h"

namespace veltrana {

namespace {

// Works for any record type that has these five key fields; the caller fills in the rest before
// sending.
template <class R>
R KeyedRecord(const TGameRes& Site) {
  R record;
  FillResourceKeys(Site, record.RType, record.FindCol, record.FindRow, record.ROwner,
                   record.ResIndex);
  return record;
}

bool InternetGame(const Session& session) {
  return session.GRL().GameMode == 2;
}

TMajorCountry* TradeMajor(const TGameRes& Site) {
  return Site.FTradeCountry != nullptr ? Site.FTradeCountry->AsMajorCountry() : nullptr;
}

// In Internet play a site's plan is changed by the computer that plays its
// owner, or the power it is traded to.
bool PlansHere(const Session& session, const TGameRes& Site) {
  // A site without an owner passes on every computer. For an untraded site TradeMajor gives null,
  // which PlayedHere answers with false, so the owner alone decides.
  if (!InternetGame(session) || Site.Owner() == nullptr) return true;
  return PlayedHere(session, Site.Owner()) || PlayedHere(session, TradeMajor(Site));
}

bool FactoryPlayedHere(const Session& session, const TFactoryHex* Factory) {
  // A null factory passes too, so a site's factory can be cleared without an owner to check.
  return !InternetGame(session) || Factory == nullptr || PlayedHere(session, Factory->Owner());
}

// The country's oil-points unit in the hex, or null.
TUnit* OilPointsUnitIn(Session& session, const TMajorCountry& Country, TSmallPoint Hex) {
  const TUnitStacks* stacks = session.unitStacks.get();
  // The hex is checked before the table is read, so an illegal hex gives null just like a hex
  // without such a unit.
  if (stacks == nullptr || !stacks->UnitStackTable || !TMap::LegalHex(Hex.x, Hex.y)) return nullptr;
  const TMapStack* stack = stacks->UnitStackTable->GetItem(Hex.x, Hex.y);
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    TUnit* unit = stack->GetItem(i);
    // The first match wins, and it is matched by the unit's own country, not by the power
    // controlling it.
    if (unit->UnitType() == TUnitType::utOilPoints && unit->Country() == Country.ID) return unit;
  }
  return nullptr;
}

}  // namespace

bool PlayedHere(const Session& session, const TMajorCountry* Power) {
  if (Power == nullptr || !session.players) return false;
  // Each major power is one bit of the set, at the position of its Value: a Value of 3 gives the
  // mask 8. One player may hold several powers, hence the test by bit.
  const TMajorCountrySet bit =
      static_cast<TMajorCountrySet>(1u << static_cast<unsigned>(Power->Value));
  for (std::int32_t i = 0; i < session.players->Count(); ++i) {
    // Deleted players keep their place in the list, so they are skipped by index and cannot make a
    // power count as played here.
    if (session.players->GetDeleted(i)) continue;
    const TPlayer* player = session.players->GetItem(i);
    if (player->Local() && (player->CountrySet() & bit) != 0) return true;
  }
  return false;
}

void SendResourceAction(Session& session, const TGameRes& Site, TResourceAction Action,
                        std::uint8_t Which) {
  if (!PlansHere(session, Site)) return;
  auto record = KeyedRecord<TRL_RsAc>(Site);
  record.Action = static_cast<std::uint8_t>(Action);
  record.Which = Which;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void SendResourceDestination(Session& session, const TGameRes& Site, TSmallPoint Hex,
                             std::uint8_t Which) {
  if (!PlansHere(session, Site)) return;
  auto record = KeyedRecord<TRL_RsDs>(Site);
  record.Destination = Hex;
  record.Which = Which;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void SendResourceTradeCountry(Session& session, const TGameRes& Site,
                              const TMajorCountry* Country) {
  // Narrower than PlansHere: in an Internet game only the owner's computer may choose the trade
  // country, not that of the power traded to.
  if (InternetGame(session) && Site.Owner() != nullptr && !PlayedHere(session, Site.Owner()))
    return;
  auto record = KeyedRecord<TRL_RsTC>(Site);
  // 255 stands for no country, so passing null ends the trade choice.
  record.TradeCountry = Country == nullptr ? 255 : static_cast<std::uint8_t>(Country->Value);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void SendResourceFactory(Session& session, const TGameRes& Site, const TFactoryHex* Factory,
                         std::uint8_t Which) {
  // The owner of the factory decides here, not the owner of the site.
  if (!FactoryPlayedHere(session, Factory)) return;
  auto record = KeyedRecord<TRL_RsFa>(Site);
  record.Destination = Factory == nullptr ? kNoHex : Factory->Location;
  record.Which = Which;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void SendBuildPointSourceFactory(Session& session, const TGameRes& Site,
                                 const TFactoryHex& Factory) {
  if (!FactoryPlayedHere(session, &Factory)) return;
  TRL_RsFa record;
  // The keys are filled by hand, since the record is found by the factory's hex under the build
  // resource class; the site itself is carried only in UniqueID.
  record.RType = static_cast<std::uint8_t>(TResClass::rcBuildRes);
  record.FindCol = Factory.Location.x;
  record.FindRow = Factory.Location.y;
  record.ROwner = 0;
  record.ResIndex = 0;
  record.UniqueID = Site.UniqID;
  record.Destination = Factory.Location;
  record.Which = 255;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void DamageOilResource(Session& session, std::int32_t Column, std::int32_t Row) {
  // No check of who plays what is made here, so the caller decides which computer sends the
  // record.
  TRL_Odam record;
  record.Hex = TSmallPoint{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void SendResourceViewsCleared(Session& session, const TGameRes& Site, std::uint8_t Which,
                              const TMajorCountry& Viewed) {
  if (!PlansHere(session, Site)) return;
  auto record = KeyedRecord<TRL_RsCl>(Site);
  record.Which = Which;
  record.MajPow = static_cast<std::uint8_t>(Viewed.Value);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void SendResourceTradeWrite(Session& session, const TGameRes& Site, const TMajorCountry* Country,
                            std::uint8_t Mode) {
  // Wider than PlansHere: the computer playing Country may send it as well. With a null Country
  // the second test is false and PlansHere alone decides.
  if (!PlansHere(session, Site) && !PlayedHere(session, Country)) return;
  auto record = KeyedRecord<TRL_RsTW>(Site);
  record.TradeCountry = Country == nullptr ? 255 : static_cast<std::uint8_t>(Country->Value);
  record.Mode = Mode;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void AddOilPointInHex(Session& session, TMajorCountry& Country, TSmallPoint Hex) {
  if (Hex == kNoHex) return;
  // An existing unit takes the point, so a new one is created, with one point, only when the
  // country has none in the hex.
  if (TUnit* unit = OilPointsUnitIn(session, Country, Hex)) {
    ChangeUnitPoints(session, true, *unit, 1);
    return;
  }
  TUnit* created = CreateOilPointsUnit(session, Country.ID, 1);
  if (created != nullptr) created->MoveAUnitTo(MapLocationFull(Hex));
}

void RemoveOilPointInHex(Session& session, TMajorCountry& Country, TSmallPoint Hex) {
  TUnit* unit = OilPointsUnitIn(session, Country, Hex);
  // A missing unit is only traced and nothing is recorded, so the caller gets no sign that no
  // point was removed.
  if (unit == nullptr) {
    session.Trace().Line("[RemoveOilPointInHex]: no oil-points unit of " + Country.Name() + " at " +
                         std::to_string(Hex.x) + "," + std::to_string(Hex.y));
    return;
  }
  ChangeUnitPoints(session, false, *unit, 1);
}

void MergeOilPointUnits(Session& session, TMapStack& Stack) {
  const TKROVGame* game = session.Game();
  TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local == nullptr) return;
  std::vector<TUnit*> points;
  std::uint32_t total = 0;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    TUnit* unit = Stack.GetItem(i);
    // Units are gathered by controlling power, so those of other countries under the local power
    // are merged too, and the result belongs to the local power itself.
    if (unit->UnitType() == TUnitType::utOilPoints && unit->ControllingMajorPower() == local) {
      points.push_back(unit);
      total += unit->Points();
    }
  }
  // A single unit is already merged; stopping here avoids needless records.
  if (points.size() <= 1) return;
  // Taken before the units lose their points, as the stack may change while that happens; the
  // merged unit is placed by this copy.
  const TSmallPoint hex = Stack.Location();
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    // Each unit gives up all its points. They were collected in a list first, so the loop does not
    // walk the stack it is changing.
    ChangeUnitPoints(session, false, **it, (*it)->Points());
  }
  // Points are passed as one byte, so the sum is capped: a total of 300 gives 255, where a plain
  // cast would wrap to 44.
  TUnit* merged = CreateOilPointsUnit(
      session, local->ID, static_cast<std::uint8_t>(std::min<std::uint32_t>(total, 255)));
  if (merged != nullptr) merged->MoveAUnitTo(MapLocationFull(hex));
  session.Views().RedrawHex(hex.x, hex.y);
}

// Works in two passes: the hexes are collected first and merged afterwards, because merging
// changes the stacks being scanned. The scan's test of type and side only picks candidate hexes;
// MergeOilPointUnits applies its own filter for oil points of the local power.
void MergeOilPointUnitsOfSide(Session& session, TSides Side) {
  TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable) return;
  std::vector<TSmallPoint> hexes;
  for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      const TMapStack* stack = stacks->UnitStackTable->OwnStack(column, row);
      if (stack == nullptr) continue;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* unit = stack->GetItem(i);
        if (IsSpecialType(unit->UnitType()) && unit->Side() == Side) {
          hexes.push_back(stack->Location());
          // One matching unit is enough, and stopping here lists each hex once.
          break;
        }
      }
    }
  }
  for (const TSmallPoint hex : hexes) {
    // The stack is looked up again by hex rather than kept as a pointer, and a hex that has no
    // stack of its own by now is skipped.
    if (TMapStack* stack = stacks->UnitStackTable->OwnStack(hex.x, hex.y)) {
      MergeOilPointUnits(session, *stack);
    }
  }
}

}  // namespace veltrana
