/*
 * Decides which units a set of filter settings lets through, and creates the settings objects the
 * session holds. The bitsets are indexed by class numbers: UnitYearClass and UnitCostClass work
 * out two of them, and UnitMatchesFilterData derives the rest from the unit and tests them.
 * UnitPassesFilter applies the shared settings of the unit's own session, which come into being on
 * first use.
 */
#include "units/unit_filter_data.h"

#include <vector>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "units/land_unit.h"
#include "units/unit.h"

namespace veltrana {

// The flags need an explicit fill: the don't-care state is cbGrayed, while a zeroed flag would be
// cbUnchecked and demand that the property be absent.
void TUnitFilterData::Clear() {
  CostFilter.reset();
  SizeFilter.reset();
  TypeFilter.reset();
  YearFilter.reset();
  ControlFilter.reset();
  Flags.fill(TCheckBoxState::cbGrayed);
}

bool TUnitFilterData::Empty() const {
  if (CostFilter.any() || SizeFilter.any() || TypeFilter.any() || YearFilter.any() || ControlFilter.any())
    return false;
  for (const TCheckBoxState s : Flags) {
    if (s != TCheckBoxState::cbGrayed) return false;
  }
  return true;
}

// For the four listed kinds of reserve the year is ignored; other land units fall through to it.
// The years 1937 to 1945 map to 5 to 13, for example 1940 to 8.
int UnitYearClass(const TUnit& U) {
  if (const auto* land = dynamic_cast<const TLandUnit*>(&U)) {
    switch (land->Reserve()) {
      case TLandReserve::lrReserve: return 0;
      case TLandReserve::lrCity: return 1;
      case TLandReserve::lrWar: return 2;
      case TLandReserve::lrCBV: return 3;
      default: break;
    }
  }
  const int year = U.Year();
  if (year <= 1936) return 4;
  if (year >= 1946) return 14;
  return year - 1932;
}

int UnitCostClass(const TUnit& U) {
  if (!IsAirType(U.UnitType())) return -1;
  const int cost = U.Cost();
  // Without Pilots a cost of 5 falls in class 3. A cost below 2 then gives a negative class, which
  // an active cost filter rejects.
  return OptionOn(U.GameSession(), TOptionalRule::Pilots) ? cost : cost - 2;
}

namespace {

// Notes belong to the local power's player, so the result can differ between computers. With no
// game, local power or player, the unit counts as having no note.
bool HasNote(const TUnit& U) {
  const TKROVGame* game = U.GameSession().Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  const TPlayer* player = local != nullptr ? local->Player : nullptr;
  return player != nullptr && !player->GetUnitNote(static_cast<std::uint16_t>(U.ID)).empty();
}

bool FlagHolds(const TUnit& U, TUnitFilterFlag F) {
  switch (F) {
    case TUnitFilterFlag::OnMap: return U.OnMap;
    case TUnitFilterFlag::OnLand: return U.OnLand();
    case TUnitFilterFlag::Selectable: return U.Selectable();
    case TUnitFilterFlag::Sentry: return U.Sentry();
    case TUnitFilterFlag::Disrupted: return U.Disrupted();
    case TUnitFilterFlag::Unsupplied: return U.OutOfSupply();
    case TUnitFilterFlag::Scrapped: return U.BeenScrapped;
    case TUnitFilterFlag::Transported: return U.AboardTransport();
    case TUnitFilterFlag::Transporting: return U.TransportingTotal() != 0;
    case TUnitFilterFlag::Loadable: return U.CanLoadFromHex();
    case TUnitFilterFlag::Note: return HasNote(U);
    case TUnitFilterFlag::SettingUp: return U.InSetupTray;
    case TUnitFilterFlag::Moving: return U.OnTheMove;
    case TUnitFilterFlag::Removed: return U.BeenRemoved;
  }
  return false;
}

}  // namespace

// Parts combine as "and", the values within one set as "or": types A and B with year class 8 pass
// an A or a B of 1940. The indexes are checked before use because bitset::test throws when out of
// range; UnitYearClass stays within 0 to 14 and needs no check.
bool UnitMatchesFilterData(const TUnit& U, const TUnitFilterData& Data) {
  if (Data.Empty()) return true;
  if (Data.TypeFilter.any()) {
    const int type = Ord(U.UnitType());
    if (type >= kUnitTypeCount || !Data.TypeFilter.test(static_cast<std::size_t>(type))) return false;
  }
  if (Data.YearFilter.any() && !Data.YearFilter.test(static_cast<std::size_t>(UnitYearClass(U)))) return false;
  if (Data.ControlFilter.any()) {
    const TMajorCountry* power = U.ControllingMajorPower();
    const int element = power != nullptr ? static_cast<int>(power->Value) : kNoControllerClass;
    if (element < 0 || element >= 16 || !Data.ControlFilter.test(static_cast<std::size_t>(element))) return false;
  }
  if (Data.SizeFilter.any()) {
    const auto* land = dynamic_cast<const TLandUnit*>(&U);
    // An active size filter drops every unit that is not a land unit.
    if (land == nullptr || !Data.SizeFilter.test(static_cast<std::size_t>(land->Size()))) return false;
  }
  if (Data.CostFilter.any()) {
    const int cost = UnitCostClass(U);
    if (cost < 0 || cost > 255 || !Data.CostFilter.test(static_cast<std::size_t>(cost))) return false;
  }
  for (int i = 0; i < kUnitFilterFlagCount; ++i) {
    const TCheckBoxState state = Data.Flags[static_cast<std::size_t>(i)];
    if (state == TCheckBoxState::cbGrayed) continue;
    // Checked requires the property and unchecked requires its absence, so an unchecked Disrupted
    // hides disrupted units.
    if (FlagHolds(U, static_cast<TUnitFilterFlag>(i)) != (state == TCheckBoxState::cbChecked)) return false;
  }
  return true;
}

std::string UnitFilterDescription(const TUnitFilterData& Data) {
  bool other = false;
  // All the flags together appear as the single word "Other"; with a type set and one flag set the
  // text is "Type/Other".
  for (const TCheckBoxState s : Data.Flags) other = other || s != TCheckBoxState::cbGrayed;
  const std::vector<std::pair<bool, const char*>> parts = {
      {Data.TypeFilter.any(), "Type"}, {Data.YearFilter.any(), "Year"},       {Data.SizeFilter.any(), "Size"},
      {Data.CostFilter.any(), "Cost"}, {Data.ControlFilter.any(), "Control"}, {other, "Other"}};
  std::string text;
  for (const auto& [active, word] : parts) {
    if (!active) continue;
    if (!text.empty()) text += '/';
    text += word;
  }
  return text.empty() ? "(None)" : text;
}

// The reference points into an object owned by the session's view, so changes made through it show
// in every later filter test.
TUnitFilterData& SharedUnitFilter(Session& session) {
  if (!session.view.sharedUnitFilter) session.view.sharedUnitFilter = std::make_shared<TUnitFilterData>();
  return *session.view.sharedUnitFilter;
}

bool UnitPassesFilter(const TUnit& U) {
  return UnitMatchesFilterData(U, SharedUnitFilter(U.GameSession()));
}

bool UnitFilterEmpty(Session& session) {
  return SharedUnitFilter(session).Empty();
}

void CreateGameFilterData(Session& session) {
  // Puts a fresh object in place of the old one, so a reference into the previous game's settings
  // must not be kept across this call.
  session.gameFilterData = std::make_shared<TUnitFilterData>();
}

}  // namespace veltrana
