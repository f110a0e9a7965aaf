/*
 * Counts the red, blue and green factories of each hex and answers what they can do for the power
 * holding it. A factory has no object of its own: its index 0 to 2 is turned into a colour from
 * the counts, red first, then blue, then green, and damage is a count per colour too. Red
 * factories serve whoever holds the hex, while blue and green ones depend on
 * GetFactoryHexControlled. Adding and deleting also write to the changed-terrain log, so that a
 * restore can replay them in order.
 */
#include "world/factory_list.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "world/changed_terrain.h"
#include "world/map_queries.h"

namespace veltrana {

namespace {

// The letters of each factory type, in TFactoryTypes order.
constexpr std::array<std::string_view, kFactoryTypeCount> kLetters{
    "",   "R",   "B",   "G",   "RB", "RG",  "BB",  "BG",
    "GG", "RBB", "RBG", "RGG", "RR", "RRB", "RRG", "RRR"};

}  // namespace

// The key is a bare site that carries the location for comparison. A hit is cast without a check,
// so the list must hold nothing but factory hexes.
TFactoryHex* TFactoryList::Search(std::int32_t FindCol, std::int32_t FindRow) const {
  TSite key(FindCol, FindRow);
  std::int32_t index;
  // The list is kept by location unless a dialog sorted it otherwise.
  if (SortType() == TSiteSortType::ssLocation) {
    if (!TObjectTable::Search(&key, index)) return nullptr;
    return static_cast<TFactoryHex*>(GetItem(index));
  }
  return static_cast<TFactoryHex*>(TSiteList::Search(FindCol, FindRow));
}

bool TFactoryList::Search(std::int32_t FindCol, std::int32_t FindRow, TFactoryHex*& FH) const {
  FH = Search(FindCol, FindRow);
  return FH != nullptr;
}

// --- TFactoryHex

std::int32_t TFactoryHex::TotalProductionLost() const {
  std::int32_t total = 0;
  for (const std::uint8_t lost : ProductionLost) total += lost;
  return total;
}

// Lines the factories up red, blue, green and names the colour at place F. One of each colour
// gives red for 0, blue for 1 (1 + 1 > 1) and green for 2. F must be below TotalFact(): a hex with
// a single red factory still answers green for 1.
TSingleFactoryTypes TFactoryHex::SingleType(std::int32_t F) const {
  using enum TSingleFactoryTypes;
  const int r = RedFact, b = BlueFact, g = GreenFact;
  switch (F) {
    case 0:
      return r > 0 ? ftRed : (b > 0 ? ftBlue : ftGreen);
    case 1:
      return r > 1 ? ftRed : (r + b > 1 ? ftBlue : ftGreen);
    case 2:
      return r == 3 ? ftRed : (g > 0 ? ftGreen : ftBlue);
    default:
      return ftNone;
  }
}

// The damaged factories of a colour are taken to be its first ones. With one red, two blue and one
// blue damaged, place 1 is damaged (1 < 1 + 1) and place 2 is not. Green ones have no damaged
// state.
bool TFactoryHex::Damaged(std::int32_t F) const {
  switch (SingleType(F)) {
    case TSingleFactoryTypes::ftRed:
      return F < RedDamaged;
    case TSingleFactoryTypes::ftBlue:
      return F < RedFact + BlueDamaged;
    default:
      return false;
  }
}

// A permanent factory comes off the blue count, another off the green. With no blue left a
// permanent one falls through to green, and with neither nothing changes.
void TFactoryHex::TakeFactoryAway(bool PermanentFac) {
  if (PermanentFac && BlueFact > 0) {
    --BlueFact;
  } else if (GreenFact > 0) {
    --GreenFact;
  }
}

// --- TFactoryList

namespace {

void LogChange(TChangedTerrainTypes Kind, std::int32_t Column, std::int32_t Row,
               std::uint8_t Index) {
  Session& session = CurrentSession();
  // A restore replays these same entries, so logging during it would enter them a second time.
  if (session.control.RestoringGame || !session.changedTerrain) return;
  session.changedTerrain->Add(
      Kind, TSmallPoint{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)}, 0,
      Index);
}

TSmallPoint HexOf(std::int32_t Column, std::int32_t Row) {
  return TSmallPoint{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
}

}  // namespace

void TFactoryList::FactoryAdd(std::int32_t Column, std::int32_t Row, bool IsGreen) {
  TFactoryHex* fh = Search(Column, Row);
  if (fh == nullptr) {
    // The first factory of a hex creates its entry, owned by the power controlling the hex.
    const std::int32_t index =
        Add(TSiteClass::FactoryHex, Column, Row, GetFactoryHexControl(Column, Row));
    fh = static_cast<TFactoryHex*>(GetItem(index));
  }
  if (IsGreen) {
    ++fh->GreenFact;
  } else {
    ++fh->BlueFact;
  }
  LogChange(TChangedTerrainTypes::ctFactoryAdded, Column, Row, IsGreen ? 1 : 0);
}

// Index counts places, so it shifts after a deletion: with one red, one blue and one green,
// deleting 1 takes the blue, and 1 is then the green. The logged index therefore means the same
// factory only if the log is replayed in order.
void TFactoryList::FactoryDelete(std::int32_t Column, std::int32_t Row, std::int32_t Index) {
  if (TFactoryHex* fh = Search(Column, Row)) {
    switch (GetFactorySingleType(Column, Row, Index)) {
      case TSingleFactoryTypes::ftRed:
        if (fh->RedFact > 0) --fh->RedFact;
        break;
      case TSingleFactoryTypes::ftBlue:
        if (fh->BlueFact > 0) --fh->BlueFact;
        break;
      case TSingleFactoryTypes::ftGreen:
        if (fh->GreenFact > 0) --fh->GreenFact;
        fh->GreenDestroyed = true;
        break;
      case TSingleFactoryTypes::ftNone:
        break;
    }
  }
  LogChange(TChangedTerrainTypes::ctFactoryDeleted, Column, Row, static_cast<std::uint8_t>(Index));
}

// The index serves to pick the colour; one damaged factory of that colour is repaired, and a green
// index does nothing.
void TFactoryList::FactoryRepair(std::int32_t Column, std::int32_t Row, std::int32_t FIndex) {
  SetFactoryDamaged(Column, Row, FIndex, false);
}

std::int32_t TFactoryList::FactoriesMovingTo(std::int32_t MColumn, std::int32_t MRow) const {
  const TUnitStacks* stacks = HasCurrentSession() ? CurrentSession().unitStacks.get() : nullptr;
  if (stacks == nullptr) return 0;
  std::int32_t count = 0;
  for (const auto& stack : stacks->ProductionStacks) {
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      // The cast also accepts derived units such as TDamagedFactoryUnit, so a damaged factory on
      // its way back counts too.
      const auto* factory = dynamic_cast<const TFactoryUnit*>(stack->GetItem(i));
      if (factory != nullptr && factory->NewLocationHex == HexOf(MColumn, MRow)) ++count;
    }
  }
  return count;
}

TMajorCountry* TFactoryList::GetFactoryHexControl(std::int32_t Column, std::int32_t Row) const {
  const TMapQueries* map = Map();
  if (map == nullptr) return nullptr;
  const TGovernedArea* control = map->GetHexControl(HexOf(Column, Row));
  if (control != nullptr && HasCountries() &&
      Countries().Is(control, TNamedCountry::ncCommunistChina)) {
    return Countries().Major(TMajorCountries::mcChina);
  }
  return map->GetHexControlMajorPower(HexOf(Column, Row));
}

// True when the holder can use the blue and green factories: the hex's country is its own, or that
// country's home country stands to it as crAligned or crForcePool. Territories never qualify.
bool TFactoryList::GetFactoryHexControlled(std::int32_t Column, std::int32_t Row) const {
  const TMajorCountry* controller = GetFactoryHexControl(Column, Row);
  if (controller == nullptr || Map() == nullptr) return false;
  const TGovernedArea* country = Map()->GetHexCountry(HexOf(Column, Row));
  if (country == nullptr || country->IsTerritory()) return false;
  if (controller == country) return true;
  if (const TGovernedArea* home = country->HomeCountry()) {
    const TRelations relation = controller->GetRelations(home->ID);
    if (relation == TRelations::crAligned || relation == TRelations::crForcePool) return true;
  }
  // Germany keeps a conquered Italy's factories working.
  const CountryState& countries = Countries();
  return countries.Is(country, TMajorCountries::mcItaly) && country->Conquered() &&
         countries.Is(controller, TMajorCountries::mcGermany);
}

// Replaces the counts by the letters of the type, so "RRB" gives two red and one blue, and clears
// the damage, capture and production figures of the old factories. ftN changes nothing, and a hex
// not in the list is not created.
void TFactoryList::SetFactoryType(std::int32_t Column, std::int32_t Row, TFactoryTypes Value) {
  TFactoryHex* fh = Search(Column, Row);
  if (fh == nullptr || Value == TFactoryTypes::ftN) return;
  fh->RedFact = fh->BlueFact = fh->GreenFact = 0;
  for (const char letter : kLetters[static_cast<std::size_t>(Value)]) {
    if (letter == 'R') ++fh->RedFact;
    if (letter == 'B') ++fh->BlueFact;
    if (letter == 'G') ++fh->GreenFact;
  }
  fh->RedDamaged = fh->BlueDamaged = 0;
  fh->Captured = false;
  fh->UsableCount = 0;
  fh->LendingAvailable = 0;
  fh->ProductionLost.fill(0);
}

std::int32_t TFactoryList::GetFactoryCount(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->RedFact + fh->BlueFact + fh->GreenFact;
}

std::int32_t TFactoryList::GetFactoriesRed(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->RedFact;
}

std::int32_t TFactoryList::GetFactoriesBlue(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->BlueFact;
}

std::int32_t TFactoryList::GetFactoriesGreen(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->GreenFact;
}

TSingleFactoryTypes TFactoryList::GetFactorySingleType(std::int32_t Column, std::int32_t Row,
                                                       std::int32_t F) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? TSingleFactoryTypes::ftNone : fh->SingleType(F);
}

bool TFactoryList::GetFactoryDamaged(std::int32_t Column, std::int32_t Row, std::int32_t F) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh != nullptr && fh->Damaged(F);
}

// F picks a colour, not a fixed factory: damaging place 2 of three undamaged reds sets RedDamaged
// to 1, and Damaged then answers true for place 0. Code walking several factories must read their
// damage before changing it.
void TFactoryList::SetFactoryDamaged(std::int32_t FColumn, std::int32_t FRow, std::int32_t F,
                                     bool Value) {
  TFactoryHex* fh = Search(FColumn, FRow);
  if (fh == nullptr) return;
  // Keeps the damaged count between 0 and the number of factories, so repeated calls cannot push
  // it out of range or wrap the byte.
  const auto change = [Value](std::uint8_t& damaged, std::uint8_t count) {
    if (Value && damaged < count) ++damaged;
    if (!Value && damaged > 0) --damaged;
  };
  switch (GetFactorySingleType(FColumn, FRow, F)) {
    case TSingleFactoryTypes::ftRed:
      change(fh->RedDamaged, fh->RedFact);
      break;
    case TSingleFactoryTypes::ftBlue:
      change(fh->BlueDamaged, fh->BlueFact);
      break;
    case TSingleFactoryTypes::ftGreen:
      // A green factory cannot be damaged: it is destroyed.
      if (Value) {
        if (fh->GreenFact > 0) --fh->GreenFact;
        fh->GreenDestroyed = true;
      }
      break;
    case TSingleFactoryTypes::ftNone:
      break;
  }
}

// Red produces for any holder unless damaged, blue needs control as well, and green needs control
// alone since it has no damaged state. A hex without an entry gives ftNone and so false.
bool TFactoryList::GetFactoryProduction(std::int32_t Column, std::int32_t Row,
                                        std::int32_t F) const {
  switch (GetFactorySingleType(Column, Row, F)) {
    case TSingleFactoryTypes::ftRed:
      return !GetFactoryDamaged(Column, Row, F);
    case TSingleFactoryTypes::ftBlue:
      return GetFactoryHexControlled(Column, Row) && !GetFactoryDamaged(Column, Row, F);
    case TSingleFactoryTypes::ftGreen:
      return GetFactoryHexControlled(Column, Row);
    default:
      return false;
  }
}

std::int32_t TFactoryList::GetFactoriesRedUndamaged(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->RedFact - fh->RedDamaged;
}

std::int32_t TFactoryList::GetFactoriesBlueUndamaged(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->BlueFact - fh->BlueDamaged;
}

std::int32_t TFactoryList::GetFactoriesBlueUsable(std::int32_t Column, std::int32_t Row) const {
  if (!GetFactoryHexControlled(Column, Row)) return 0;
  return GetFactoriesBlueUndamaged(Column, Row);
}

std::int32_t TFactoryList::GetFactoriesGreenUsable(std::int32_t Column, std::int32_t Row) const {
  if (!GetFactoryHexControlled(Column, Row)) return 0;
  return GetFactoriesGreen(Column, Row);
}

// Counts what a non-neutral holder has but cannot use: undamaged blue plus green. Red is left out
// because it works for any holder. One blue, damaged, and two green give 1 + 2 - 1 = 2.
std::int32_t TFactoryList::GetFactoryCapturedCount(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  const TMajorCountry* controller = GetFactoryHexControl(Column, Row);
  if (fh == nullptr || controller == nullptr || controller->Neutral() ||
      GetFactoryHexControlled(Column, Row)) {
    return 0;
  }
  return fh->BlueFact + fh->GreenFact - fh->BlueDamaged;
}

std::int32_t TFactoryList::GetFactoryControlledCount(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  if (fh == nullptr) return 0;
  return GetFactoryHexControlled(Column, Row) ? fh->TotalFact() : fh->RedFact;
}

std::int32_t TFactoryList::GetFactoryControlledAndUndamagedCount(std::int32_t Column,
                                                                 std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  if (fh == nullptr) return 0;
  std::int32_t count = fh->RedFact - fh->RedDamaged;
  // Two red with one damaged and one green give 1 without control and 2 with it.
  if (GetFactoryHexControlled(Column, Row)) count += fh->BlueFact - fh->BlueDamaged + fh->GreenFact;
  return count;
}

std::int32_t TFactoryList::GetFactoryProductionLost(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->TotalProductionLost();
}

std::int32_t TFactoryList::GetFactoryTargetCount(std::int32_t Column, std::int32_t Row) const {
  // With factory construction, production already lost does not lower the count of targets;
  // without it, it does.
  if (OptionOn(TOptionalRule::FactoryConstruction))
    return GetFactoryControlledAndUndamagedCount(Column, Row);
  return GetFactoryTargetProductionCount(Column, Row);
}

std::int32_t TFactoryList::GetFactoryTargetProductionCount(std::int32_t Column,
                                                           std::int32_t Row) const {
  // Production 1 less 2 lost would be -1; the answer is then 0.
  return std::max(0,
                  GetFactoryProductionCount(Column, Row) - GetFactoryProductionLost(Column, Row));
}

std::int32_t TFactoryList::GetFactoryUndamagedCount(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  // Control plays no part here, and green needs no term because it is never damaged.
  return fh == nullptr ? 0 : fh->TotalFact() - fh->RedDamaged - fh->BlueDamaged;
}

std::int32_t TFactoryList::GetFactoryUsableDamagedCount(std::int32_t Column,
                                                        std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  if (fh == nullptr) return 0;
  // Blue damage is counted just for a holder that could use the repaired factory.
  return fh->RedDamaged + (GetFactoryHexControlled(Column, Row) ? fh->BlueDamaged : 0);
}

bool TFactoryList::GetCaptured(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh != nullptr && fh->Captured;
}

void TFactoryList::SetCaptured(std::int32_t Column, std::int32_t Row, bool Value) {
  if (TFactoryHex* fh = Search(Column, Row)) fh->Captured = Value;
}

// Kept apart from the colour counts: adding, deleting or damaging a factory leaves it as it was.
std::int32_t TFactoryList::GetPrintedFactory(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->PrintedFactory;
}

void TFactoryList::SetPrintedFactory(std::int32_t Column, std::int32_t Row, std::int32_t Value) {
  if (TFactoryHex* fh = Search(Column, Row)) fh->PrintedFactory = Value;
}

}  // namespace veltrana
