/*
 * Keeps the units of the game in one table, where a unit's ID is its position, so a unit that
 * leaves play goes to the removed pool and its slot stays. After loading, PostProcess numbers the
 * units and files each in its country's list or, in a restored game, back on the map or in its
 * pool. The country lists point at the same units, so Switch_Units takes both units out before it
 * exchanges them and adds them again afterwards. Compare orders units by the sort type in force,
 * and BuildLendLeaseGroups sorts aircraft into groups by name and lender.
 */
#include "units/unit_table.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "game/supply_tables.h"
#include "tables/numbers.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_game_moment.h"
#include "world/sea_area.h"

namespace veltrana {

EUnitNumbersFull::EUnitNumbersFull()
    : std::runtime_error("Every unit number is in use: no further unit can be created") {}

TUnitTable* GameUnits() {
  return HasCurrentSession() ? CurrentSession().gameUnits.get() : nullptr;
}

void FreeUnitTable(Session& session) {
  // Taken out of the session first, so that GameUnits() gives null for this session while the
  // units are being destroyed.
  std::unique_ptr<TUnitTable> units = std::move(session.gameUnits);
  if (!units) return;
  TWaitCursor busy(session);
  units.reset();
}

TUnitTable::TUnitTable() = default;

TUnitTable::~TUnitTable() {
  // Its units go all together: none need be struck from the others' records,
  // and each country's list sheds them at once, not one search and one shift
  // of the list per unit.
  if (DeleteObjects()) {
    // Holds each list once, however many units a country has, so that the last pass runs once per
    // list. A table that does not own its units skips this block and marks none.
    std::vector<TCountryUnitList*> lists;
    for (std::int32_t i = 0; i < Count(); ++i) {
      TUnit* u = GetItem(i);
      if (u == nullptr) continue;
      // Set on the units before the pass below, where DropUnitsFreedWithTable needs the mark to
      // tell which ones go.
      u->FreedWithTable = true;
      TGovernedArea* area = HasCountries() && !u->Detached() ? u->CountryObject() : nullptr;
      TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
      if (sub != nullptr &&
          std::find(lists.begin(), lists.end(), &CountryUnits(*sub)) == lists.end())
        lists.push_back(&CountryUnits(*sub));
    }
    for (TCountryUnitList* list : lists) list->DropUnitsFreedWithTable();
  }
  // Comes after the lists have let go, so none is left pointing at a unit that is gone.
  DestroyItems();
}

// Compares the object, not its class: a stack or pool built on TUnitTable answers false and so
// takes the plain removal in DeleteAmt.
bool TUnitTable::IsGameUnits() const {
  return GameUnits() == this;
}

// Throws before it adds, so a full table is left as it was. The limit is on slots, not on units in
// play, since in the game's table a unit leaving play keeps its slot.
std::int32_t TUnitTable::AddUnit(TUnit* U) {
  if (Count() >= kMaxUnitNumbers) throw EUnitNumbersFull();
  return TBaseTable::Add(ItemBytes(U));
}

void TUnitTable::SetNotional(const TUnit* U) {
  FNotional = U != nullptr ? U->ID : -1;
}

std::int32_t TUnitTable::Insert(std::int32_t Index, const std::byte* Item) {
  // The unit list window's update notice goes with the unit list window.
  return TObjectTable<TUnit>::Base().TBaseTable::Insert(Index, Item);
}

void TUnitTable::DeleteAmt(std::int32_t Index, std::int32_t Amt) {
  if (!IsGameUnits()) {
    TBaseTable::DeleteAmt(Index, Amt);
    return;
  }
  // A unit stays in the game's table for the whole game; leaving play is
  // moving to the removed pool. What it counted towards a foreign troop
  // commitment where it stood goes, unless the game is being torn down.
  const Session& session = CurrentSession();
  if (session.control.FreeingGame || session.control.ProgramClosing) return;
  // The start is clamped but the end is not moved with it: Index -2 with Amt 5 covers slots 0, 1
  // and 2.
  for (std::int32_t i = std::max(Index, 0); i < Index + Amt && i < Count(); ++i) {
    TUnit* u = GetItem(i);
    if (!u || u->Flying()) continue;
    const TUnit* transport = u->AboardTransport() ? u->GetTransLink(1) : nullptr;
    if (transport && IsCarrierType(transport->UnitType())) continue;
    u->FTCDelete(u->GetUnitLocation());
  }
}

// Asking again for the sort in force does nothing. usNone turns sorting off and sends no
// Changed(); FBeenSorted is set when sorting is turned on and is not cleared here.
void TUnitTable::SetSortType(TUnitSortTypes Value) {
  if (Sorted() && Value == FSortType) return;
  FSortType = Value;
  if (Value == TUnitSortTypes::usNone) {
    SetSorted(false);
  } else if (!Sorted()) {
    SetSorted(true);
    FBeenSorted = true;
  }
  SetTableChanged(false);
  if (Sorted()) Changed();
}

// 0 is the answer for no position: for an ID outside 1 to kMaxUnitIDRead, before the first
// position is set, and for an ID that was given none.
std::uint16_t TUnitTable::UnitIDPosition(int IDRead) const {
  if (IDRead < 1 || IDRead > kMaxUnitIDRead || FUnitIDPositions.empty()) return 0;
  return FUnitIDPositions[static_cast<std::size_t>(IDRead)];
}

void TUnitTable::SetUnitIDPosition(int IDRead, std::uint16_t Position) {
  if (IDRead < 1 || IDRead > kMaxUnitIDRead) return;
  // Made on first use, with one entry more than the largest ID so that the ID itself is the index;
  // entry 0 stays unused and the rest start at 0.
  if (FUnitIDPositions.empty()) FUnitIDPositions.resize(kMaxUnitIDRead + 1);
  FUnitIDPositions[static_cast<std::size_t>(IDRead)] = Position;
}

void TUnitTable::ClearSetupGroupIndices() {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (TUnit* u = GetItem(i)) u->SetSetupGroupIndex(0);
  }
}

// Works in two passes. The first numbers the units and files them, in their country's list for a
// new game or by RestoreUnit for a restored one; the second settles the militia and so needs the
// pools as the first pass left them.
void TUnitTable::PostProcess() {
  // The lists built on the table (stacks, pools) have their own.
  if (typeid(*this) != typeid(TUnitTable)) return;
  Session& session = CurrentSession();
  const bool restoring = session.control.RestoringGame;
  for (std::int32_t i = 0; i < Count(); ++i) {
    TUnit* u = GetItem(i);
    if (!u) continue;
    // Empty slots count: units in slots 0 and 2 with nothing between get IDs 0 and 2. Set before
    // the unit is filed, so whatever files it finds the final number.
    u->ID = i;
    if (u->StoredName() == "Dravek") {
      FDravek = i;
    } else if (u->StoredName() == "Selvira") {
      FSelvira = i;
    }
    if (!restoring) {
      if (!HasCountries()) continue;
      if (TGovernedArea* area = u->CountryObject()) {
        if (TSubCountry* sub = area->AsSubCountry()) CountryUnits(*sub).AddUnit(u);
      }
      continue;
    }
    RestoreUnit(*u);
  }
  if (!HasCountries()) return;
  // Militia wait in the future force pool while their major power is
  // neutral; Communist China's are there from the start.
  const CountryState& cs = Countries();
  for (std::int32_t i = 0; i < Count(); ++i) {
    TUnit* u = GetItem(i);
    if (!u || u->UnitType() != TUnitType::utMilitia) continue;
    const bool communist = cs.Is(u->CountryObject(), TNamedCountry::ncCommunistChina);
    const TMajorCountry* major =
        communist ? cs.Major(TMajorCountries::mcChina) : u->ControllingMajorPower();
    if (u->InForcePool && major && major->Neutral()) {
      u->MoveIntoPool(TUnitPlacement::upFutureForcePool, TTurn::tJanFeb);
    } else if (communist && u->InFutureForcePool) {
      u->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
    }
  }
}

namespace {

// Counters that do not outlive the game they were saved in.
bool LeavesPlayOnRestore(const TUnit& U) {
  using enum TUnitType;
  // On the map pilots, temporary carrier planes and empty point counters go; factories and forts
  // go unless the game is still being set up. Off the map it is small land units without a name in
  // the force pool.
  const TUnitType type = U.StoredUnitType();
  if (U.OnMap) {
    if (type == utPilot || U.IsTempCarrierPlane()) return true;
    if ((type == utOilPoints || type == utBuildPoints) && U.Points() == 0) return true;
    return (type == utFactory || type == utFort) && !InSettingUpPhaseNow(U.GameSession());
  }
  return U.IsLandUnit() && U.Small() && U.StoredName().empty() && U.InForcePool;
}

TSubCountry* SubCountryAt(TCountryID ID) {
  if (ID == kNoCountryID || !HasCountries()) return nullptr;
  TGovernedArea* area = Countries().AllCountries.GetItem(ID);
  return area ? area->AsSubCountry() : nullptr;
}

}  // namespace

void TUnitTable::RestoreUnit(TUnit& U) {
  Session& session = U.GameSession();
  // Decided, like the place, before any move, because moving the unit changes the flags both are
  // read from.
  const bool leaves = LeavesPlayOnRestore(U);
  const TUnitLocation at = U.GetUnitLocation();
  if (!U.OnMap && at.UnitPlace != TUnitPlacement::upOnMap &&
      at.UnitPlace != TUnitPlacement::upMoving) {
    // The pools were emptied before the units came back: the unit is in
    // none, and is not looked for in the one its place names.
    if (leaves) {
      U.RejoinPool(TUnitPlacement::upRemoved, TTurn::tJanFeb);
    } else {
      U.RejoinPool(at.UnitPlace, at.ProdTurn);
    }
  } else if (leaves) {
    // Reached by units on the map or on the move, which leave by the ordinary move into a pool;
    // RejoinPool above is for units that are in no pool's list yet.
    U.MoveIntoPool(TUnitPlacement::upRemoved, TTurn::tJanFeb);
  } else {
    U.MoveToStack();
  }
  if (!HasCountries()) return;
  CountryState& cs = Countries();
  // A unit made for its source country and saved under another.
  if (U.SourceCountry() != U.Country()) {
    if (TSubCountry* source = SubCountryAt(U.SourceCountry())) {
      CountryUnits(*source).DeleteUnitFromCountry(&U);
    }
    if (U.StoredName() == "Ostrel") {
      const TCountryID commonwealth = cs.CommonwealthId;
      U.ForceSourceCountry(commonwealth);
      // Replaces the country field in word 0 and keeps the other bits: the mask clears the field,
      // and the shift by kCountry.Low puts the new number in its place.
      U.SetData(0, (U.GetData(0) & ~TUnit::kCountry.Mask()) |
                       (static_cast<std::uint32_t>(commonwealth) << TUnit::kCountry.Low));
      if (TSubCountry* sub = SubCountryAt(commonwealth)) {
        CountryUnits(*sub).AddUnit(&U);
        if (session.supplyTables) {
          // The supply source that goes with this unit as an HQ has its own owner, which must
          // follow the unit.
          if (TSupply_Source* hq = session.supplyTables->Sources.GetItem(U.HQSupplySource)) {
            hq->BelongsTo = sub;
          }
        }
      }
    } else if (TSubCountry* sub = SubCountryAt(U.Country())) {
      CountryUnits(*sub).AddUnit(&U);
    }
  }
  // Territorials of a Vichy France that is not in the game serve France.
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  if (U.StoredUnitType() == TUnitType::utTerritorial && vichy &&
      U.ControllingMajorPower() == vichy && !vichy->LegalCountry()) {
    if (const TMajorCountry* france = cs.Major(TMajorCountries::mcFrance)) U.SetCountry(france->ID);
  }
}

// --- Comparison ----------------------------------------------------------------

namespace {

int Sign(long long v) {
  return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

bool IsCommonwealthMember(TCountryID id) {
  return HasCountries() && id != kNoCountryID && Countries().CommonwealthMembers.test(id);
}

// A member set against a non-member is compared under the Commonwealth's number, so members stand
// together where the Commonwealth stands; two members go by their own. With the Commonwealth at
// 20, member 3 comes after country 10 but before member 5.
int CompareCountry(const TUnit& A, const TUnit& B) {
  TCountryID a = A.Country();
  TCountryID b = B.Country();
  const bool am = IsCommonwealthMember(a);
  const bool bm = IsCommonwealthMember(b);
  if (am != bm) {
    if (am) a = Countries().CommonwealthId;
    if (bm) b = Countries().CommonwealthId;
  }
  return Sign(static_cast<int>(a) - static_cast<int>(b));
}

// 0 air, 1 naval, 2 land, 3 anything else.
int KindRank(const TUnit& U) {
  if (U.IsAirUnit()) return 0;
  if (U.IsNavalUnit()) return 1;
  if (U.IsLandUnit()) return 2;
  return 3;
}

std::uint8_t AirCapacityOf(const TUnit& U) {
  const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
  return ship ? ship->AirCapacity() : 0;
}

std::uint8_t TableAClassOf(const TUnit& U) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  return plane ? plane->AClass() : 0;
}

bool BothCarriers(const TUnit& A, const TUnit& B) {
  return IsCarrierType(A.UnitType()) && IsCarrierType(B.UnitType());
}

int CompareTypeOrCapacity(const TUnit& A, const TUnit& B) {
  if (BothCarriers(A, B)) return Sign(AirCapacityOf(A) - AirCapacityOf(B));
  return Sign(Ord(A.UnitType()) - Ord(B.UnitType()));
}

// Air, naval, land, other; then type, or air capacity for two carriers. Ties put small land units
// first and, among carrier aircraft, the lower class.
int CompareKind(const TUnit& A, const TUnit& B) {
  if (int c = Sign(KindRank(A) - KindRank(B))) return c;
  if (int c = CompareTypeOrCapacity(A, B)) return c;
  if (A.IsLandUnit() && B.IsLandUnit() && A.Small() != B.Small()) return A.Small() ? -1 : 1;
  if (A.UnitType() == TUnitType::utCarrierAir && B.UnitType() == TUnitType::utCarrierAir) {
    return Sign(TableAClassOf(A) - TableAClassOf(B));
  }
  return 0;
}

int CompareYear(const TUnit& A, const TUnit& B) {
  if (int c = Sign(A.Year() - B.Year())) return c;
  if (A.UnitType() == TUnitType::utCarrierAir && B.UnitType() == TUnitType::utCarrierAir) {
    return Sign(TableAClassOf(A) - TableAClassOf(B));
  }
  if (BothCarriers(A, B)) return Sign(AirCapacityOf(A) - AirCapacityOf(B));
  return 0;
}

int CompareSelectable(const TUnit& A, const TUnit& B) {
  const TKROVGame* game = A.GameSession().Game();
  const TPhase p = game ? game->Phase() : TPhase::pSetup;
  const bool reorg =
      p == TPhase::pAirReorganization || p == TPhase::pHQReorganization || p == TPhase::pTRSSupply;
  // Selectable weighs 2 and disrupted 1, and the higher rank comes first. Normally the ranks are 3
  // selectable and disrupted, 2 selectable, 1 disrupted, 0 neither; in the three phases named
  // above disruption counts against the unit, giving 1, 2, -1 and 0 in the same order.
  auto rank = [reorg](const TUnit& U) {
    return 2 * static_cast<int>(U.Selectable()) +
           (reorg ? -static_cast<int>(U.Disrupted()) : static_cast<int>(U.Disrupted()));
  };
  return Sign(rank(B) - rank(A));
}

int CompareFighter(const TUnit& A, const TUnit& B, bool Reverse) {
  const auto* a = dynamic_cast<const TAirUnit*>(&A);
  const auto* b = dynamic_cast<const TAirUnit*>(&B);
  if (!a || !b) return 0;
  // Works in hundredths. A twin-engined fighter loses 101, just over one point: attack 6 counts
  // 499 and falls below a single-engined 5 at 500. The lower result comes first, or the higher
  // with Reverse.
  auto attack = [](const TAirUnit& U) {
    return RoundHalfUp(100 * U.CurrAttack() - 101 * static_cast<int>(U.TwinEngine()));
  };
  int c = Sign(attack(*a) - attack(*b));
  if (Reverse) c = -c;
  if (c) return c;
  // On equal attack the plain order puts the higher rounded tactical value first, the reverse
  // order the lower one, compared without rounding.
  if (Reverse) {
    const double d = a->CurrTactical() - b->CurrTactical();
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
  }
  return Sign(RoundHalfUp(b->CurrTactical()) - RoundHalfUp(a->CurrTactical()));
}

double DefenceLessNoAttack(const TUnit& U) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  return plane ? plane->CurrDefense() - (plane->NoAttack() ? 1 : 0) : 0;
}

int CompareBomber(const TUnit& A, const TUnit& B, bool Reverse) {
  if (!Reverse) {
    // Greatest bomber value first, in hundredths: 3.004 and 3 differ by 0.4, which rounds to 0,
    // and the lower defence then goes first. The reverse order below compares unrounded and turns
    // both keys round.
    if (int c = Sign(RoundHalfUp(100 * B.BomberValue() - 100 * A.BomberValue()))) return c;
    return Sign(RoundHalfUp(100 * DefenceLessNoAttack(A) - 100 * DefenceLessNoAttack(B)));
  }
  const double a = A.BomberValue();
  const double b = B.BomberValue();
  if (a != b) return a < b ? -1 : 1;
  const double da = DefenceLessNoAttack(A);
  const double db = DefenceLessNoAttack(B);
  return da == db ? 0 : (da > db ? -1 : 1);
}

// One number orders units by where they are: land hexes by Location, then the sea, then the places
// off the map in the order of the cases. This holds as long as a Location stays below 0x10000000.
std::uint32_t LocationKey(const TUnit& U) {
  using enum TUnitPlacement;
  if (U.OnLand()) return U.Location();
  if (U.OnMap && U.AtSea) return 0x10000000u;
  switch (U.UnitPlace()) {
    case upRepair:
      return 0x20000001u;
    case upProduction:
      // Turns with ordinals 0 to 5 give 2 to 7 in the last digit, which fills the gap between
      // repair at 1 and construction at 8.
      return 0x20000000u + static_cast<std::uint32_t>(U.ProductionTurn) + 2;
    case upConstruction:
      return 0x20000008u;
    case upForcePool:
      return 0x20000009u;
    case upReserve:
      return 0x2000000Au;
    case upBrokenDown:
      return 0x2000000Bu;
    case upInternment:
      return 0x2000000Cu;
    case upFutureForcePool:
      return 0x2000000Du;
    case upLendLeasePool:
      return 0x2000000Eu;
    case upScrapped:
      return 0x2000000Fu;
    case upConquered:
      return 0x20000010u;
    default:
      return 0x20000011u;
  }
}

std::string SeaAreaName(const TUnit& U) {
  Session& session = U.GameSession();
  if (!session.seaAreas) return {};
  const TSeaArea* area = session.seaAreas->GetItem(U.SeaArea());
  return area ? area->Name() : std::string{};
}

// Sea-area names as the player's locale orders them: letters without regard
// to case first, the bytes to break a tie.
int CompareNames(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Cast to unsigned char first, since std::tolower is undefined for a negative char.
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return Sign(a.compare(b));
}

int CompareLocation(const TUnit& A, const TUnit& B) {
  const std::uint32_t a = LocationKey(A);
  const std::uint32_t b = LocationKey(B);
  if (a != b) return a < b ? -1 : 1;
  // The key is one value for the whole sea, so units there need the name of their area and then
  // the section, highest first. Two units with another equal key tie.
  if (a == 0x10000000u) {
    if (int c = CompareNames(SeaAreaName(A), SeaAreaName(B))) return c;
    return Sign(B.Section() - A.Section());
  }
  return 0;
}

// 0 aboard a transport, 1 land, 2 air, 3 special.
int FlyoutLandRank(const TUnit& U) {
  if (U.AboardTransport()) return 0;
  if (U.IsLandUnit()) return 1;
  if (U.IsAirUnit()) return 2;
  return 3;
}

int CompareFlyout(const TUnit& A, const TUnit& B, bool Land) {
  auto rank = [Land](const TUnit& U) {
    if (Land) return FlyoutLandRank(U);
    return U.IsNavalUnit() ? 0 : (U.IsAirUnit() ? 1 : 2);
  };
  if (int c = Sign(rank(A) - rank(B))) return c;
  return CompareTypeOrCapacity(A, B);
}

const TAirUnit* AsAir(const TUnit& U) {
  return dynamic_cast<const TAirUnit*>(&U);
}

int CompareAirValue(const TUnit& A, const TUnit& B) {
  const TAirUnit* a = AsAir(A);
  const TAirUnit* b = AsAir(B);
  return Sign((a ? a->Value() : 0) - (b ? b->Value() : 0));
}

bool MilitiaLike(const TUnit& U) {
  if (U.UnitType() == TUnitType::utMilitia) return true;
  const auto* land = dynamic_cast<const TLandUnit*>(&U);
  return land && land->Reserve() == TLandReserve::lrCBV;
}

}  // namespace

std::int32_t TUnitTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TUnit& A = *ObjectOf(Item1);
  const TUnit& B = *ObjectOf(Item2);
  if (A.ID == B.ID) return 0;
  using enum TUnitSortTypes;
  // Goes through the keys in order and stops at the first that is not 0, so the later ones just
  // break ties. The lambdas below capture nothing, so they turn into the same function pointer
  // type as the named comparisons.
  auto chain = [](std::initializer_list<int (*)(const TUnit&, const TUnit&)> keys, const TUnit& a,
                  const TUnit& b) {
    for (auto key : keys) {
      if (int c = key(a, b)) return c;
    }
    return 0;
  };
  static constexpr auto kForcePoolCountry = [](const TUnit& a, const TUnit& b) {
    return Sign(static_cast<int>(a.ForcePoolCountry()) - static_cast<int>(b.ForcePoolCountry()));
  };
  // Leaves out the eighth bit: 0x83 and 0x03 count as the same pool.
  static constexpr auto kForcePool = [](const TUnit& a, const TUnit& b) {
    return Sign((static_cast<int>(a.ForcePool()) & 0x7F) -
                (static_cast<int>(b.ForcePool()) & 0x7F));
  };
  static constexpr auto kCost = [](const TUnit& a, const TUnit& b) {
    return Sign(static_cast<int>(a.Cost()) - static_cast<int>(b.Cost()));
  };
  // Turns round the whole of CompareYear, so the tie-breaks by class and capacity are reversed
  // with the year.
  static constexpr auto kYearDesc = [](const TUnit& a, const TUnit& b) {
    return -CompareYear(a, b);
  };
  static constexpr auto kActive = [](const TUnit& a, const TUnit& b) {
    return Sign(static_cast<int>(b.ActiveUnit()) - static_cast<int>(a.ActiveUnit()));
  };
  // Ends the usSelectable chain: units with the same ID have returned above, so that order has no
  // ties between different units.
  static constexpr auto kID = [](const TUnit& a, const TUnit& b) { return Sign(a.ID - b.ID); };
  static constexpr auto kHQ = [](const TUnit& a, const TUnit& b) {
    return Sign(static_cast<int>(IsHQType(b.UnitType())) -
                static_cast<int>(IsHQType(a.UnitType())));
  };
  static constexpr auto kSectionDesc = [](const TUnit& a, const TUnit& b) {
    return Sign(b.Section() - a.Section());
  };
  static constexpr auto kSetupAirType = [](const TUnit& a, const TUnit& b) {
    const TAirUnit* x = AsAir(a);
    const TAirUnit* y = AsAir(b);
    return Sign((x ? static_cast<int>(x->SetupAirUnitType()) : 0) -
                (y ? static_cast<int>(y->SetupAirUnitType()) : 0));
  };
  static constexpr auto kValueDesc = [](const TUnit& a, const TUnit& b) {
    return -CompareAirValue(a, b);
  };
  // false sorts before true, so militia and lrCBV units end the list.
  static constexpr auto kMilitiaLast = [](const TUnit& a, const TUnit& b) {
    return Sign(static_cast<int>(MilitiaLike(a)) - static_cast<int>(MilitiaLike(b)));
  };
  static constexpr auto kClassDesc = [](const TUnit& a, const TUnit& b) {
    return Sign(TableAClassOf(b) - TableAClassOf(a));
  };
  switch (FSortType) {
    case usNone:
      return 0;
    case usAll:
      return chain({CompareCountry, CompareKind, CompareYear}, A, B);
    case usCountryUnits:
      return chain({CompareKind, CompareYear}, A, B);
    case usUnitType:
      return chain({CompareKind, CompareSelectable, CompareCountry, CompareYear}, A, B);
    case usForcePool:
      return chain({kForcePoolCountry, CompareKind, kForcePool, CompareYear}, A, B);
    case usSetup:
      return chain({CompareKind, kCost, CompareCountry, CompareYear}, A, B);
    case usSelectable:
      return chain({CompareSelectable, kActive, CompareCountry, CompareKind, CompareYear, kID}, A,
                   B);
    case usFighter:
      return CompareFighter(A, B, false);
    case usFighterReverse:
      return CompareFighter(A, B, true);
    case usBomber:
      return CompareBomber(A, B, false);
    case usBomberReverse:
      return CompareBomber(A, B, true);
    case usHQ:
      return kHQ(A, B);
    case usSeaArea:
      return chain({kSectionDesc, CompareSelectable, kForcePoolCountry, CompareKind}, A, B);
    case usSetupAir:
      return chain({kSetupAirType, kValueDesc}, A, B);
    case usNavalCombatDamage:
      return CompareKind(A, B);
    case usReinforcement:
      return kMilitiaLast(A, B);
    case usAirReserves:
      return chain({CompareKind, kYearDesc, CompareAirValue}, A, B);
    case usCarrierAir:
      return chain({kClassDesc, kYearDesc}, A, B);
    case usUnitView:
      return chain({kForcePoolCountry, CompareKind, kForcePool, CompareLocation}, A, B);
    case usFlyoutLand:
      return CompareFlyout(A, B, true);
    case usFlyoutSea:
      return CompareFlyout(A, B, false);
  }
  return 0;
}

}  // namespace veltrana

namespace veltrana {

// --- Lend-lease groups ------------------------------------------------------------

namespace {

struct GroupNames {
  const char* Name;
  const char* AltName;
};

// Pushed first and in this order, so these eight hold group numbers 1 to 8.
constexpr GroupNames kFirstGroups[] = {
    {"Bf 109E-2", "Bf 109E-2 Emil"},       {"FW 190D-2 Dora", "FW 190D"},
    {"C-47 Skytrain", "C-47 Dakota"},      {"A-20A Boston I", "DB-7 Boston I"},
    {"P-36A Mohawk", "P-36A Hawk 75A"},    {"P-40C Tomahawk", "P-40C Hawk 81A"},
    {"P-40E Kittyhawk", "P-40E Hawk 87C"}, {"P-40F Kittyhawk", "P-40F Hawk 87D"},
};

bool Matches(const TLendLeaseGroup& G, const TAirUnit& U) {
  const std::string name = U.Name();
  // An empty AltName is left out of the test, else an unnamed aircraft would match it. Aircraft of
  // one name with and without an AirSeaType belong to different groups.
  const bool named = name == G.Name || (!G.AltName.empty() && name == G.AltName);
  return named && (U.AirSeaType() != 0) == G.Naval;
}

}  // namespace

// Goes over the table twice: the first time units with a lender form the groups and mark who
// lends, the second time the lenders' own aircraft join. The second pass reads the Sources of the
// finished groups, so it cannot be merged into the first.
void TUnitTable::BuildLendLeaseGroups(bool KeepUnitState) {
  FLendLeaseGroups.clear();
  for (const GroupNames& g : kFirstGroups)
    FLendLeaseGroups.push_back({g.Name, g.AltName, false, {}});
  auto lendable = [this](std::int32_t i) -> TAirUnit* {
    auto* plane = dynamic_cast<TAirUnit*>(GetItem(i));
    return plane && plane->UnitType() != TUnitType::utCarrierAir ? plane : nullptr;
  };
  // A restored game keeps the groups and the dialogue its units were saved
  // with; only the list is made again.
  std::vector<std::uint8_t> group(static_cast<std::size_t>(std::max(Count(), 0)), 0);
  auto join = [&](std::int32_t i, TAirUnit& u, std::size_t g) {
    // Stored as index plus one, because 0 means no group: index 0 becomes 1. The local array is
    // filled even when the units keep their state, as the second pass asks it who has joined.
    group[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(g + 1);
    if (KeepUnitState) return;
    u.FLendLeaseGroup = static_cast<std::uint8_t>(g + 1);
    u.FLendLeaseStatus = TLLStatus::llAvailable;
  };
  // The counterparts (a lender's aircraft in another country's colours)
  // make the groups; each group knows the countries that lend it.
  for (std::int32_t i = 0; i < Count(); ++i) {
    TAirUnit* u = lendable(i);
    if (!u) continue;
    // Without a lender the unit is no counterpart. Old values are cleared here so that none
    // survives if the second pass finds no group for it.
    if (u->FLendLeaseSource == 0) {
      if (!KeepUnitState) {
        u->FLendLeaseStatus = TLLStatus::llNone;
        u->FLendLeaseGroup = 0;
      }
      continue;
    }
    std::size_t g = 0;
    while (g < FLendLeaseGroups.size() && !Matches(FLendLeaseGroups[g], *u)) ++g;
    if (g == FLendLeaseGroups.size()) {
      FLendLeaseGroups.push_back({u->Name(), {}, u->AirSeaType() != 0, {}});
    }
    join(i, *u, g);
    FLendLeaseGroups[g].Sources.set(u->FLendLeaseSource);
  }
  // A lender's own aircraft of a group's name joins it: it is the unit given
  // in exchange for a counterpart.
  for (std::int32_t i = 0; i < Count(); ++i) {
    TAirUnit* u = lendable(i);
    if (!u || group[static_cast<std::size_t>(i)] != 0 || u->FLendLeaseSource != 0) continue;
    for (std::size_t g = 0; g < FLendLeaseGroups.size(); ++g) {
      if (Matches(FLendLeaseGroups[g], *u) && u->Country() != kNoCountryID &&
          FLendLeaseGroups[g].Sources.test(u->Country())) {
        join(i, *u, g);
        break;
      }
    }
  }
}

// --- Exchanging two units -----------------------------------------------------------

namespace {

// Swaps fields of T when both units are of that class; if one is not, nothing happens, so units of
// different kinds keep the fields of their own class.
template <class T>
void SwapKind(TUnit* A, TUnit* B, void (*Swap)(T&, T&)) {
  auto* a = dynamic_cast<T*>(A);
  auto* b = dynamic_cast<T*>(B);
  if (a && b) Swap(*a, *b);
}

void LeaveCountryList(TUnit& U) {
  if (TSubCountry* sub = UnitSubCountry(U)) CountryUnits(*sub).DeleteUnitFromCountry(&U);
}
void JoinCountryList(TUnit& U) {
  if (TSubCountry* sub = UnitSubCountry(U)) CountryUnits(*sub).AddUnit(&U);
}

}  // namespace

// Exchanges what the two units are and leaves the objects in their slots with their IDs:
// afterwards whoever looks up ID_1 finds what ID_2 was. A missing unit, or the same one twice,
// changes nothing.
void TUnitTable::Switch_Units(std::int32_t ID_1, std::int32_t ID_2) {
  TUnit* a = GetItem(ID_1);
  TUnit* b = GetItem(ID_2);
  if (!a || !b || a == b) return;
  // The country lists are sorted by name and hold each unit under its
  // country: both leave before the exchange and join again after it.
  const bool lists = HasCountries();
  if (lists) {
    LeaveCountryList(*a);
    LeaveCountryList(*b);
  }
  {
    std::string nameA = a->Name();
    a->TNamedObject::SetName(b->Name());
    b->TNamedObject::SetName(nameA);
  }
  std::swap(a->FStartingCountry, b->FStartingCountry);
  // Word 0 holds the country, which is why both units had to leave their lists before this loop.
  for (int w = 0; w < 8; ++w) {
    const std::uint32_t t = a->GetData(w);
    a->SetData(w, b->GetData(w));
    b->SetData(w, t);
  }
  std::swap(a->AbbreviatedName, b->AbbreviatedName);
  std::swap(a->History, b->History);
  std::swap(a->UndoData, b->UndoData);
  // The flags from here on say where each unit is and must move as one set: one left behind would
  // put a unit in two places.
  std::swap(a->AtSea, b->AtSea);
  std::swap(a->OnMap, b->OnMap);
  std::swap(a->OnTheMove, b->OnTheMove);
  std::swap(a->InSetupTray, b->InSetupTray);
  std::swap(a->InReservePool, b->InReservePool);
  std::swap(a->InProduction, b->InProduction);
  std::swap(a->ProductionTurn, b->ProductionTurn);
  std::swap(a->InConstruction, b->InConstruction);
  std::swap(a->NeedsRepair, b->NeedsRepair);
  std::swap(a->InTransferPool, b->InTransferPool);
  std::swap(a->InForcePool, b->InForcePool);
  std::swap(a->InFutureForcePool, b->InFutureForcePool);
  std::swap(a->InLendLeasePool, b->InLendLeasePool);
  std::swap(a->BrokenDown, b->BrokenDown);
  std::swap(a->Interned, b->Interned);
  std::swap(a->BeenConquered, b->BeenConquered);
  std::swap(a->BeenScrapped, b->BeenScrapped);
  std::swap(a->BeenRemoved, b->BeenRemoved);
  std::swap(a->SupplyPathIndex, b->SupplyPathIndex);
  std::swap(a->HQSupplySource, b->HQSupplySource);
  SwapKind<TAirUnit>(a, b, [](TAirUnit& x, TAirUnit& y) {
    std::swap(x.FAirSeaType, y.FAirSeaType);
    std::swap(x.FLendLeaseSource, y.FLendLeaseSource);
    std::swap(x.FLendLeaseGroup, y.FLendLeaseGroup);
    std::swap(x.FLendLeaseStatus, y.FLendLeaseStatus);
    std::swap(x.AirData0, y.AirData0);
    std::swap(x.AirData1, y.AirData1);
  });
  SwapKind<TLandUnit>(a, b,
                      [](TLandUnit& x, TLandUnit& y) { std::swap(x.LandData0, y.LandData0); });
  SwapKind<TNavalUnit>(a, b, [](TNavalUnit& x, TNavalUnit& y) {
    std::swap(x.FAttackType, y.FAttackType);
    std::swap(x.FSubmarineType, y.FSubmarineType);
    std::swap(x.FQueueNumber, y.FQueueNumber);
    std::swap(x.NavalData0, y.NavalData0);
    std::swap(x.NavalData1, y.NavalData1);
  });
  SwapKind<TLocationUnit>(a, b, [](TLocationUnit& x, TLocationUnit& y) {
    std::swap(x.NewLocationHex, y.NewLocationHex);
  });
  SwapKind<TSyntheticOilUnit>(a, b, [](TSyntheticOilUnit& x, TSyntheticOilUnit& y) {
    std::swap(x.BuildCost, y.BuildCost);
  });
  SwapKind<TFactoryUnit>(
      a, b, [](TFactoryUnit& x, TFactoryUnit& y) { std::swap(x.FactIndex, y.FactIndex); });
  // Names and countries are final now, so each unit goes into the right list at the right place.
  if (lists) {
    JoinCountryList(*a);
    JoinCountryList(*b);
  }
}

}  // namespace veltrana
