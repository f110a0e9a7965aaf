/*
 * Implements what the kinds of game counter share: creation and teardown, reads of packed fields
 * filtered by rules, a few writes with side effects, and the questions of who controls or moves a
 * unit. Many raw bits stay stored while a kind, phase or optional rule makes them meaningless, so
 * the readers filter them instead of the writers clearing them. Allegiance is not stored beyond
 * the country number; side, controller and mover are worked out from it through the country tables
 * on each call. The session pointer is taken at construction, and phase tests, transport links and
 * stacks are reached through it, so a unit made without a session can answer only part of these
 * questions.
 */
#include "units/unit.h"

#include <algorithm>
#include <stdexcept>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "game/supply_tables.h"
#include "units/unit_locations.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// A new unit: both transport links "no unit", every flag clear.
constexpr std::uint32_t kNewData2 = 0x03FFFFFFu;

// Turns a country number into its object, with null both for "no country" and for a game whose
// countries are not set up. Callers therefore test one pointer and need no check of their own
// before the lookup.
TGovernedArea* CountryAt(TCountryID id) {
  if (id == kNoCountryID || !HasCountries()) return nullptr;
  return Countries().AllCountries.GetItem(id);
}

// The reverse of CountryAt: null becomes kNoCountryID, so lookups can be chained and a missing
// country comes out as "none".
TCountryID IdOf(const TGovernedArea* area) {
  return area ? area->ID : kNoCountryID;
}

// Shared by several flag readers below, which show or hide a stored bit in these three phases.
bool InReorganisationPhase(TPhase p) {
  return p == TPhase::pAirReorganization || p == TPhase::pHQReorganization ||
         p == TPhase::pTRSSupply;
}

}  // namespace

// Null covers both a unit without a country and a country that is not a sub-country; callers treat
// the two alike.
TSubCountry* UnitSubCountry(const TUnit& U) {
  TGovernedArea* area = U.CountryObject();
  return area ? area->AsSubCountry() : nullptr;
}

// Builds the unit in a fixed order: packed defaults, session, table number, supply, then
// placement. The country stays "none" here; InitCountry goes to the source country only. Throwing
// for a missing table comes before anything is registered, so no table is left holding a half-made
// unit.
TUnit::TUnit(std::string InitName, TCountryID InitCountry, TUnitType InitUnitType,
             std::uint16_t InitYear, TUnitEntry Entry)
    : TNamedObject(std::move(InitName)) {
  // The low 26 bits are the two 13-bit links, each 8191 or "no unit"; the six flags above them
  // stay clear. Zero would instead link the unit to number 0.
  Data[2] = kNewData2;
  // Written straight into the field because SetCountry asks for the phase first, and that throws
  // while the session pointer is still null.
  Put(kCountry, kNoCountryID);
  SetUnitType(InitUnitType);
  SetYear(InitYear);
  // A unit is made by an entry point or an effect, with its session current;
  // from then on the unit leads to its session.
  if (HasCurrentSession()) FSession = &CurrentSession();
  // Only this branch gives the unit a number. A detached unit keeps the default ID of kNoUnitID,
  // which is exactly what Detached() tests.
  if (Entry == TUnitEntry::EnterTable) {
    if (FSession == nullptr || !FSession->gameUnits) {
      throw std::logic_error("A unit of the game needs the unit table");
    }
    ID = FSession->gameUnits->AddUnit(this);
  }
  // Must come before the HQ branch below, which reads SourceCountry() to find the country that
  // owns the supply source.
  SetSourceCountry(InitCountry);
  // Supply: a path of its own, and an HQ is a source. A unit made for one
  // computer's display takes neither, as the tables must be alike on every
  // computer.
  if (CarriesNoSupplyPathType(InitUnitType)) {
    SupplyPathIndex = -1;
    SetSupplyStatus(TSupplyStatus::ussInSupply);
  } else {
    // The session is known to exist here, as entering the table without one has already thrown. A
    // detached unit keeps the default index of -1.
    if (Entry == TUnitEntry::EnterTable) SupplyPathIndex = SupplyTables(*FSession).Paths.Add({});
    SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
  }
  HQSupplySource = -1;
  // The source is registered under the unit's number, so it needs the ID assigned above. Column
  // and row still read 0 at this point, since the packed words start out zeroed.
  if (IsHQType(InitUnitType) && Entry == TUnitEntry::EnterTable) {
    TSupplyTables& supply = SupplyTables(*FSession);
    TGovernedArea* source = CountryAt(SourceCountry());
    TGovernedArea* home = source ? source->HomeCountryCommonwealth() : nullptr;
    TSupply_Source& hq = supply.Sources.Create(supply.Paths, Name(), Column(), Row(), ID,
                                               home ? home->AsSubCountry() : nullptr, false);
    hq.SourceNodeType = TNodeTypes::nodHQSecondary;
    HQSupplySource = hq.MasterIndex;
  }
  // The stored place and the boolean flags are two separate copies of the same fact; neither call
  // updates the other, so both are needed.
  SetUnitPlace(TUnitPlacement::upRemoved);
  SetPlacementFlags(TUnitPlacement::upRemoved);
  SetColumn(0);
  SetRow(0);
  ProductionTurn = TTurn::tJanFeb;
  SetTransType(TTransType::trtyNone);
  SetKamikaze(false);
  SetRoughSeasEntered(false);
  // Runs last, once the fields the pool may look at hold their defaults. Virtual calls made from
  // here still reach TUnit's own versions, not those of the derived kind.
  EnterNewUnitPool(Entry);
}

// Undoes the registrations in order: outside references first, then stacks, then the country's
// list. The derived part is already gone, so a dynamic_cast to a kind of unit gives null and
// virtual calls resolve to TUnit.
TUnit::~TUnit() {
  // A unit freed while no session is current goes with its whole session.
  if (FSession == nullptr || !HasCurrentSession()) return;
  Session& session = *FSession;
  // While the whole game is torn down, what refers to the unit goes with it.
  if (!Detached() && !session.control.FreeingGame && !session.control.ProgramClosing) {
    ForgetUnit(session);
  }
  // A stack must never hold a freed unit; a unit made for display only is in
  // no country's list.
  LeaveAllStacks();
  // Passing "no country" takes the unit out of its old country's list. It also keeps SetCountry
  // from reaching its change of side at sea, which would try to move a dying unit.
  if (!Detached()) SetCountry(kNoCountryID);
}

// Strikes the unit's number from places that name it by number or hold it while it waits. It has
// to run while the ID and country are still valid, because the player is found through the unit.
void TUnit::ForgetUnit(Session& session) {
  const auto id = static_cast<std::uint16_t>(ID);
  if (TPlayer* player = PlayerOfUnit(*this)) player->RemoveUnitNote(id);
  DeleteLocation(true);
  TUnitStacks* stacks = session.unitStacks.get();
  // The player's note and the waiting places are dealt with before this exit, so they are cleared
  // even when the session has no stacks.
  if (!stacks) return;
  if (stacks->MovingStackTable && stacks->MovingStackTable->Count() > 0) {
    stacks->MovingStackTable->DeleteUnitFromStacks(*this);
  }
  // A walk over the whole map, once per unit: not for a table that goes whole.
  if (stacks->UnitStackTable && !FreedWithTable) {
    stacks->UnitStackTable->ProcessEachUnit([id](TUnit& U) {
      if (U.UndoData) U.UndoData->DeleteAffectedItem(id);
    });
  }
}

// --- Reads with rules --------------------------------------------------------

TUnitType TUnit::ModifiedUnitType(TUnitType Stored) {
  // The stored type is left alone; only the answer changes. With the amphibious option off, a unit
  // stored as utAmphibious reports utNavalTransport, and code that needs the original kind asks
  // StoredUnitType().
  if (Stored == TUnitType::utAmphibious && !OptionOn(TOptionalRule::AmphibiousRules)) {
    return TUnitType::utNavalTransport;
  }
  if (Stored == TUnitType::utNavalSupply && !OptionOn(TOptionalRule::NavalSupplyUnits)) {
    return TUnitType::utNavalTransport;
  }
  return Stored;
}

TUnitType TUnit::UnitType() const {
  return ModifiedUnitType(StoredUnitType());
}

bool TUnit::IsLandUnit() const {
  return IsLandType(StoredUnitType());
}
bool TUnit::IsNavalUnit() const {
  return IsNavalType(StoredUnitType());
}

// The one gate to the session. It throws instead of returning null, so the phase and stack queries
// below may be called only on a unit that was made with a session.
Session& TUnit::GameSession() const {
  if (FSession == nullptr) throw std::logic_error("A unit made without a session has no game");
  return *FSession;
}

// A session without a game reads as set-up, which lets units be built before the game object
// exists; a missing session still throws.
TPhase TUnit::CurrentPhase() const {
  const TKROVGame* game = GameSession().Game();
  return game ? game->Phase() : TPhase::pSetup;
}

bool TUnit::InSettingUpPhase() const {
  return InSettingUpPhaseNow(GameSession());
}

void TUnit::SetYear(std::uint16_t Value) {
  // The subtraction is done in int, so early years go negative and clamp to 0 instead of wrapping.
  // 1939 is stored as 49, 1960 gives 70 and is cut to 63, which reads back as 1953.
  Put(kYear, static_cast<std::uint32_t>(std::clamp<int>(Value - 1890, 0, kYear.Max())));
}

void TUnit::SetYearArrives(std::uint16_t Value) {
  // Same scheme with five bits: 1941 is stored as 9, and anything past 1963 is held at 31.
  Put(kYearArrives,
      static_cast<std::uint32_t>(std::clamp<int>(Value - 1932, 0, kYearArrives.Max())));
}

bool TUnit::Small() const {
  return IsLandUnit() && GetBool(kSmall);
}

// The bit may survive set-up, but it counts only during it, so leaving set-up needs no pass over
// the units to clear it.
bool TUnit::Picked() const {
  return InSettingUpPhase() && GetBool(kPicked);
}

// The mark is meaningful from the reorganisation phases to the end of the action; outside them it
// reads false whatever is stored.
bool TUnit::DisruptedAtReorgStart() const {
  const TPhase p = CurrentPhase();
  return (InReorganisationPhase(p) || p == TPhase::pEndOfAction) && GetBool(kDisruptedAtReorgStart);
}

bool TUnit::OutOfSupply() const {
  // Picking a unit up clears AtSea, so PickedUpAtSea stands in for it while the unit is in hand.
  // Without that the unit could turn out of supply merely by being lifted from a sea hex.
  return OutOfSupplyLeaving(AtSea || (OnTheMove && PickedUpAtSea));
}

// The sea and emergency supply both override the stored mark without erasing it, so the mark
// counts again once neither applies.
bool TUnit::OutOfSupplyLeaving(bool FromSea) const {
  if (FromSea || EmergencySupply()) return false;
  return GetBool(kOutOfSupplyMark);
}

TSupplyStatus TUnit::SupplyStatus() const {
  // Tested first because an isolated unit carries the out-of-supply mark as well. This bit is read
  // raw: being at sea hides the plain out-of-supply state but not isolation.
  if (Isolated()) return TSupplyStatus::ussIsolated;
  if (OutOfSupply()) return TSupplyStatus::ussOutOfSupply;
  return TSupplyStatus::ussInSupply;
}

// Maps the three states onto two bits, always writing both so that no stale one remains: in supply
// is neither, out of supply is the first alone, isolated is both.
void TUnit::SetSupplyStatus(TSupplyStatus Value) {
  switch (Value) {
    case TSupplyStatus::ussInSupply:
      SetOutOfSupply(false);
      SetIsolated(false);
      break;
    case TSupplyStatus::ussOutOfSupply:
      SetOutOfSupply(true);
      SetIsolated(false);
      break;
    case TSupplyStatus::ussIsolated:
      SetOutOfSupply(true);
      SetIsolated(true);
      break;
  }
}

TSectionRange TUnit::Section() const {
  const auto stored = static_cast<TSectionRange>(Get(kSection));
  // The field has three bits and could hold up to 7; values above 3 are folded to 4, so callers
  // see only 0 to 4.
  return stored > 3 ? 4 : stored;
}

// A surviving carrier answers with its present position, so its planes follow it without an
// update. With no carrier, or one in the destroyed stack, the remembered area is used. 255 means
// the carrier is not at sea; the seven-bit field itself cannot hold that value.
std::uint8_t TUnit::ParentCarrierSeaArea() const {
  if (const TUnit* carrier = ParentCarrier()) {
    const TUnitStacks* stacks = GameSession().unitStacks.get();
    const TUnitStack* destroyed = stacks ? stacks->DestroyedStack.get() : nullptr;
    if (!(destroyed && destroyed->UnitInStack(carrier))) {
      return carrier->AtSea ? carrier->SeaArea() : 255;
    }
  }
  return static_cast<std::uint8_t>(Get(kParentCarrierSeaArea));
}

bool TUnit::Invading() const {
  return IsLandUnit() && GetBool(kInvading);
}
void TUnit::SetInvading(bool Value) {
  if (IsLandUnit()) PutBool(kInvading, Value);
}
bool TUnit::SeaInvading() const {
  return IsLandUnit() && GetBool(kSeaInvading);
}
bool TUnit::OffensiveHQActive() const {
  return IsHQType(StoredUnitType()) && GetBool(kOffensiveHQActive);
}
bool TUnit::PrimarySupplySource() const {
  return IsHQType(StoredUnitType()) && GetBool(kPrimarySupplySource);
}
bool TUnit::EmergencySupplyHQ() const {
  return IsLandUnit() && GetBool(kEmergencySupplyHQ);
}
// Needs the optional rule as well as the bit, and reads false in the reorganisation phases even
// for a marked unit.
bool TUnit::CombatEngineer() const {
  return IsLandUnit() && OptionOn(TOptionalRule::CombatEngineers) &&
         !InReorganisationPhase(CurrentPhase()) && GetBool(kCombatEngineer);
}
// A forced extension counts as an extended flight even when the unit's own bit is clear.
bool TUnit::FlyingExtended() const {
  return GetBool(kFlyingExtended) || ForceExtended();
}
// The cleared mark wins over the selectable bit, so setting Selectable alone has no visible effect
// while it stands.
bool TUnit::Selectable() const {
  return !SelectableCleared() && GetBool(kSelectable);
}
bool TUnit::Overrunning() const {
  return IsLandUnit() && !OutOfSupply() && GetBool(kOverrunning);
}
bool TUnit::SynthOilLost() const {
  return StoredUnitType() == TUnitType::utSynthOil && GetBool(kSynthOilLost);
}
bool TUnit::AbortedThisCombat() const {
  return (IsNavalUnit() || IsAirUnit()) && GetBool(kAbortedThisCombat);
}
// The write is silently dropped for land units and for aircraft in flight. That holds for clearing
// too: a flying aircraft keeps the mark it already has.
void TUnit::SetAbortedThisCombat(bool Value) {
  if (IsNavalUnit() || (IsAirUnit() && !Flying())) PutBool(kAbortedThisCombat, Value);
}
bool TUnit::Aborting() const {
  if (IsLandUnit() || InReorganisationPhase(CurrentPhase())) return false;
  return GetBool(kAborting);
}
// Relies on the order of TUnitType, as the guns are recognised by a span of enum values; a type
// inserted between the two ends would count as a gun.
bool TUnit::Bombarding() const {
  return OnLand() &&
         InRange(StoredUnitType(), TUnitType::utArtillery, TUnitType::utSelfPropelled) &&
         GetBool(kBombarding);
}
bool TUnit::Doubled() const {
  return IsLandUnit() && GetBool(kDoubled);
}
bool TUnit::ForcedAbort() const {
  return (IsNavalUnit() || IsAirUnit()) && GetBool(kForcedAbort);
}
bool TUnit::ForceExtended() const {
  return IsAirUnit() && GetBool(kForceExtended);
}
bool TUnit::Interception() const {
  return (IsNavalUnit() || IsAirUnit()) && GetBool(kInterception);
}
// Cargo has no answer of its own at sea and takes its transport's, up the chain if that is carried
// too. Both tests are needed, because link 1 can go on naming a carrier after the unit has left
// it.
bool TUnit::ReturningToBase() const {
  if (!AtSea) return false;
  if (const TUnit* transport = GetTransLink(1); transport && AboardTransport()) {
    return transport->ReturningToBase();
  }
  return (IsAirUnit() || IsNavalUnit()) && !InSettingUpPhase() && GetBool(kReturningToBase);
}

bool TUnit::StayingAtSea() const {
  if (!AtSea) return false;
  if (const TUnit* transport = GetTransLink(1); transport && AboardTransport()) {
    return transport->StayingAtSea();
  }
  return !IsLandUnit() && GetBool(kStayingAtSea);
}

bool TUnit::MovedInImpulse() const {
  return IsNavalUnit() && GetBool(kMovedInImpulse);
}

// During naval movement the mark is read for land units as well; in other phases it counts only
// for ships and aircraft.
bool TUnit::MovedInTurn() const {
  return (IsNavalUnit() || IsAirUnit() || CurrentPhase() == TPhase::pNavalMovement) &&
         GetBool(kMovedInTurn);
}

// --- Writes with effects -------------------------------------------------------

void TUnit::SetCountry(TCountryID Value) {
  if (CurrentPhase() == TPhase::pQuit) return;
  const TCountryID old = Country();
  if (Value == old) return;
  // Must be read before the field changes, since Side() is derived from the country and would
  // otherwise give the new side.
  const TSides oldSide = HasCountries() ? Side() : TSides::sdNone;
  Put(kCountry, Value);
  // A detached unit is in no country's list and has no hex to recolour, so storing the value is
  // all it needs.
  if (!HasCountries() || Detached()) return;
  if (TGovernedArea* area = CountryAt(old)) {
    if (TSubCountry* sub = area->AsSubCountry()) CountryUnits(*sub).DeleteUnitFromCountry(this);
  }
  if (TGovernedArea* area = CountryAt(Value)) {
    if (TSubCountry* sub = area->AsSubCountry()) CountryUnits(*sub).AddUnit(this);
  }
  // The unit on a land hex may now count for another major power there.
  if (Session& s = GameSession(); OnMap && !AtSea && s.unitStacks && s.unitStacks->UnitStackTable &&
                                   TMap::LegalHex(Column(), Row())) {
    const TMapStack* stack = s.unitStacks->UnitStackTable->GetItem(Column(), Row());
    if (stack != nullptr && !stack->SharedEmpty() && stack->IsExactlyMapStack()) {
      s.Views().UnitsMapHexColor(Column(), Row(), static_cast<std::uint32_t>(stack->StackColor(false)));
    }
  }
  // A unit changing sides at sea goes to its new side's box of the same
  // sea area, as a move of its own.
  const TSides newSide = Side();
  Session& session = GameSession();
  // Both countries must be real, so first gaining or finally losing a country moves nothing.
  // Changing between countries of one side leaves the unit in its box too.
  if (AtSea && old != kNoCountryID && Value != kNoCountryID && oldSide != newSide &&
      session.seaAreas) {
    // Kept before the move, as Hex() gives the new place afterwards and the old hex also has to be
    // redrawn.
    const TSmallPoint from = Hex();
    const TSmallPoint hex = session.seaAreas->SeaAreaHex(SeaArea(), Section(), newSide);
    if (hex != kNoHex) {
      MoveAUnitTo(ExpandUnitLocationForSide({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb},
                                            newSide));
      session.Views().RedrawHex(from.x, from.y);
      session.Views().RedrawHex(hex.x, hex.y);
    }
  }
}

// Recovering also returns the movement points, and for ships and aircraft the range. Becoming
// disrupted leaves the spent points alone, which CurrMove relies on.
void TUnit::SetDisrupted(bool Value) {
  PutBool(kDisrupted, Value);
  if (!Value) {
    SetMPUsed(0);
    if (IsNavalUnit() || IsAirUnit()) SetRangeUsed(0);
  }
}

// Rewrites the top two bits of the shared working byte together and keeps the low six, so at most
// one of the two marks stands. 0x45 becomes 0x85 with true and 0x05 with false. DestroyType()
// reads the same byte.
void TUnit::SetUsedArmorHQPts(bool Value) {
  SetWorking8Bits(static_cast<std::uint8_t>((Working8Bits() & 0x3F) | (Value ? 0x80 : 0)));
}

void TUnit::SetUsedCooperatingReorgPts(bool Value) {
  SetWorking8Bits(static_cast<std::uint8_t>((Working8Bits() & 0x3F) | (Value ? 0x40 : 0)));
}

// --- Transport links ---------------------------------------------------------

std::uint16_t TUnit::GetTransLinkID(int Index) const {
  return static_cast<std::uint16_t>(Get(Index == 1 ? kTransLink1 : kTransLink2));
}

// Resolved through the table on each call, so no pointer is kept that could outlive the other
// unit. The "no unit" test comes before the session is asked for, so an unlinked unit never throws
// here.
TUnit* TUnit::GetTransLink(int Index) const {
  const std::uint16_t id = GetTransLinkID(Index);
  if (id == kNoUnitID) return nullptr;
  Session& session = GameSession();
  return session.gameUnits ? session.gameUnits->GetItem(id) : nullptr;
}

// Null is stored as "no unit". A detached unit has that same number, so linking to one also reads
// back as no link.
void TUnit::SetTransLink(int Index, const TUnit* Unit) {
  SetTransLinkID(Index, Unit ? static_cast<std::uint16_t>(Unit->ID) : kNoUnitID);
}

void TUnit::SetTransLinkID(int Index, std::uint16_t ID_) {
  Put(Index == 1 ? kTransLink1 : kTransLink2, ID_);
}

double TUnit::SetupCount() const {
  const auto* ship = dynamic_cast<const TNavalUnit*>(this);
  // Divides by 2.0 so that odd points keep their half: a convoy of 5 points counts as 2.5.
  if (ship && UnitType() == TUnitType::utConvoy) return ship->Convoy() / 2.0;
  return 1;
}

bool TUnit::AboardTransport() const {
  switch (TransType()) {
    case TTransType::trtyBy1:
    case TTransType::trtyBy2:
    case TTransType::trtyByR:
      return true;
    default:
      return false;
  }
}

// --- Computed values ---------------------------------------------------------

std::uint8_t TUnit::CurrMove() const {
  // A disrupted unit that has spent nothing cannot start to move, but one already under way may
  // finish. With Move() 4 and 1 point spent it still has 3; disrupted with 0 spent it has 0.
  if (Disrupted() && MPUsed() == 0) return 0;
  const int left = static_cast<int>(Move()) - MPUsed();
  return static_cast<std::uint8_t>(std::max(left, 0));
}

// TransType holds either the carrying or the carried state, so a unit that is itself cargo yields
// 0.
std::uint8_t TUnit::TransportingTotal() const {
  switch (TransType()) {
    case TTransType::trtyIng1:
    case TTransType::trtyIng1U:
      return 1;
    case TTransType::trtyIng2:
      return 2;
    default:
      return 0;
  }
}

// Accepts states where the plane is aboard and some where it has left, because link 1 still names
// the carrier then. The last test rejects a link to a transport that is not a carrier.
TUnit* TUnit::ParentCarrier() const {
  if (StoredUnitType() != TUnitType::utCarrierAir) return nullptr;
  switch (TransType()) {
    case TTransType::trtyBy1:
    case TTransType::trtyByR:
    case TTransType::trtyFromAirRebase:
    case TTransType::trtyFromCarrier:
      break;
    default:
      return nullptr;
  }
  TUnit* carrier = GetTransLink(1);
  return carrier && IsCarrierType(carrier->StoredUnitType()) ? carrier : nullptr;
}

// --- Identity ----------------------------------------------------------------

std::uint32_t TUnit::Location() const {
  // Row 5, column 12 gives 0x0005000C. Units in the same hex get equal values, which is how
  // SameLocation compares them.
  return (static_cast<std::uint32_t>(Row()) << 16) | Column();
}

std::string TUnit::DisplayName() const {
  std::string name = Name();
  return name.empty() ? std::string(UnitTypeNames(UnitType())) : name;
}

// Adds the printed number where the name alone would not tell counters apart. Frogmen get it even
// when named; the other listed types only when nameless.
std::string TUnit::ViewName() const {
  const TUnitType type = UnitType();
  std::string name = Name();
  if (!name.empty()) {
    if (type == TUnitType::utFrogmen) name += " " + std::to_string(UnitIDRead());
    return name;
  }
  name = std::string(UnitTypeNames(type));
  switch (type) {
    case TUnitType::utASWEscort:
    case TUnitType::utASWCarrier:
    case TUnitType::utAmphibious:
    case TUnitType::utNavalTransport:
    case TUnitType::utNavalSupply:
    case TUnitType::utSubmarine:
    case TUnitType::utFrogmen:
    case TUnitType::utSynthOil:
      name += " " + std::to_string(UnitIDRead());
      break;
    default:
      break;
  }
  return name;
}

// Recognised by its name alone, so renaming a unit to or from this text changes the answer, and
// with it the default CanDisrupt().
bool TUnit::NotionalUnit() const {
  return Name() == "Notional";
}

// --- Names -------------------------------------------------------------------

std::string TUnit::GetName() const {
  return TNamedObject::GetName();
}

void TUnit::SetName(const std::string& Value) {
  TSubCountry* sub = Detached() ? nullptr : UnitSubCountry(*this);
  TCountryUnitList* list = sub ? &CountryUnits(*sub) : nullptr;
  // Looked up before the rename because the list is sorted by name; afterwards a search could miss
  // the unit. UpdateItem then puts the entry in order under its new name.
  const std::int32_t index = list ? list->IndexOf(this) : -1;
  TNamedObject::SetName(Value);
  if (index >= 0) list->UpdateItem(index);
}

// --- Allegiance --------------------------------------------------------------

TGovernedArea* TUnit::CountryObject() const {
  return CountryAt(Country());
}

TCountryID TUnit::HomeCountry() const {
  const TGovernedArea* c = CountryObject();
  return c ? IdOf(c->HomeCountry()) : kNoCountryID;
}
TCountryID TUnit::HomeCountryCommonwealth() const {
  const TGovernedArea* c = CountryObject();
  return c ? IdOf(c->HomeCountryCommonwealth()) : kNoCountryID;
}
TCountryID TUnit::HomeCountryCommonwealthCooperation() const {
  const TGovernedArea* c = CountryObject();
  if (!c) return kNoCountryID;
  const CountryState& cs = Countries();
  // The two Chinas stand for themselves here instead of being reduced to a common home country.
  if (cs.Is(c, TNamedCountry::ncCommunistChina) || cs.Is(c, TNamedCountry::ncNationalistChina)) {
    return Country();
  }
  return HomeCountryCommonwealth();
}
TCountryID TUnit::HomeCountryOrTerritory() const {
  const TGovernedArea* c = CountryObject();
  return c ? IdOf(c->HomeCountryOrTerritory()) : kNoCountryID;
}
TCountryID TUnit::HomeCountryOrTerritoryCommonwealth() const {
  const TGovernedArea* c = CountryObject();
  return c ? IdOf(c->HomeCountryOrTerritoryCommonwealth()) : kNoCountryID;
}
TCountryID TUnit::HomeCountrySupply() const {
  // Territorials are supplied from their own territory.
  if (StoredUnitType() == TUnitType::utTerritorial) return HomeCountryOrTerritory();
  const TGovernedArea* c = CountryObject();
  return c ? IdOf(c->HomeCountrySupply()) : kNoCountryID;
}
TCountryID TUnit::HomeCountrySupplyCommonwealth() const {
  const TGovernedArea* c = CountryObject();
  return c ? IdOf(c->HomeCountrySupplyCommonwealth()) : kNoCountryID;
}
TCountryID TUnit::ControllingCountry() const {
  return ParentCountry();
}
TCountryID TUnit::ControllingCountryCommonwealth() const {
  return ParentCountryCommonwealth();
}

// Partisans and territorials have their own controller rules, so they are tested before the
// general one. A completely conquered major power still controls its own units instead of passing
// them to whoever controls it. The result may be null.
TMajorCountry* TUnit::ControllingMajorPower() const {
  TGovernedArea* c = CountryObject();
  if (!c) return nullptr;
  TSubCountry* sub = c->AsSubCountry();
  const TUnitType type = StoredUnitType();
  if (type == TUnitType::utPartisan && sub) return sub->ControllingPartisanCountry();
  if (type == TUnitType::utTerritorial && sub) return sub->ControllingTerritorialCountry();
  if (TMajorCountry* major = c->AsMajorCountry();
      major && major->Conquered() && major->CompletelyConquered) {
    return major;
  }
  return c->ControllingMajorPower();
}

TCountryID TUnit::ControllingMajorCountry() const {
  return IdOf(ControllingMajorPower());
}

TCountryID TUnit::ControllingOilCountry() const {
  const TGovernedArea* c = CountryObject();
  if (c && Countries().Is(c, TNamedCountry::ncCommunistChina)) {
    return IdOf(Countries().Major(TMajorCountries::mcChina));
  }
  return ControllingMajorCountry();
}

TCountryID TUnit::ControllingTerritorialCountry() const {
  const TGovernedArea* c = CountryAt(HomeCountryOrTerritory());
  const TSubCountry* sub = c ? c->AsSubCountry() : nullptr;
  return sub ? IdOf(sub->ControllingTerritorialCountry()) : kNoCountryID;
}

TCountryID TUnit::ControllingPartisanCountry() const {
  TMinorCountry* home =
      HasCountries() && CountryObject() ? CountryObject()->HomeCountry() : nullptr;
  return home ? IdOf(home->ControllingPartisanCountry()) : kNoCountryID;
}

// Starts from the controller and replaces it in special cases; the first match wins. Only the
// listed Vichy subphases hand over units of both French powers, while units of Vichy France itself
// go to that controller in any phase.
TMajorCountry* TUnit::MovingMajorPower() const {
  TMajorCountry* controller = ControllingMajorPower();
  const TKROVGame* game = GameSession().Game();
  if (!game) return controller;
  const CountryState& cs = Countries();
  const TMajorCountry* vichy = cs.Major(TMajorCountries::mcVichyFrance);
  const bool french =
      controller && (controller == vichy || controller == cs.Major(TMajorCountries::mcFrance));
  if (french && game->Phase() == TPhase::pVichy) {
    switch (game->VichySubPhase) {
      case TVichySubPhase::vspSetup:
      case TVichySubPhase::vspMoveFrenchAtSea:
      case TVichySubPhase::vspMoveFrenchLandAirAxis:
      case TVichySubPhase::vspMoveFrenchNavalAxis:
      case TVichySubPhase::vspMoveFrenchLandAirAllied:
      case TVichySubPhase::vspMoveFrenchNavalAllied:
        return game->VichyFranceController;
      default:
        break;
    }
  }
  if ((vichy && CountryObject() == vichy) || (vichy && controller == vichy)) {
    return game->VichyFranceController;
  }
  if (game->Phase() == TPhase::pUseOil && cs.Is(CountryObject(), TNamedCountry::ncCommunistChina)) {
    return cs.Major(TMajorCountries::mcChina);
  }
  // Tests the controller, so units of countries that Italy controls are moved by Germany too, not
  // just Italian ones.
  if (GameSession().setup.scenario == TScenarioType::scBarbarossa && controller &&
      controller == cs.Major(TMajorCountries::mcItaly)) {
    return cs.Major(TMajorCountries::mcGermany);
  }
  return controller;
}

TCountryID TUnit::MovingMajorCountry() const {
  return IdOf(MovingMajorPower());
}

TCountryID TUnit::ControllingSourceCountry() const {
  const TGovernedArea* c = CountryAt(SourceCountry());
  return c ? IdOf(c->ControllingMajorPower()) : kNoCountryID;
}

// The order decides: partisans first, then Communist China under its own name, then the Barbarossa
// rule. Unlike MovingMajorPower, that rule tests the unit's own country, so it covers Italian
// units only.
TCountryID TUnit::ControllingHexCountry() const {
  const TGovernedArea* c = CountryObject();
  if (!c) return kNoCountryID;
  const CountryState& cs = Countries();
  const bool communist = cs.Is(c, TNamedCountry::ncCommunistChina);
  const TUnitType type = StoredUnitType();
  if (type == TUnitType::utPartisan) {
    return communist ? IdOf(cs.Major(TMajorCountries::mcChina)) : HomeCountry();
  }
  if (communist) return Country();
  if (GameSession().setup.scenario == TScenarioType::scBarbarossa &&
      cs.Is(c, TMajorCountries::mcItaly)) {
    return IdOf(cs.Major(TMajorCountries::mcGermany));
  }
  if (type == TUnitType::utTerritorial) return ControllingTerritorialCountry();
  return HomeCountryCommonwealth();
}

TCountryID TUnit::ParentCountry() const {
  const TGovernedArea* c = CountryObject();
  return c ? IdOf(c->Parent()) : kNoCountryID;
}

TCountryID TUnit::ParentCountryCommonwealth() const {
  TGovernedArea* c = CountryObject();
  return c ? IdOf(CountryCommonwealth(c->Parent())) : kNoCountryID;
}

// Falls back to the unit's own country when there is no sub-country or no major power is found, so
// a unit with a country gets a valid answer.
TCountryID TUnit::ForcePoolCountry() const {
  const TSubCountry* sub = UnitSubCountry(*this);
  if (!sub) return Country();
  const TMajorCountry* mp = StoredUnitType() == TUnitType::utTerritorial
                                ? sub->ControllingTerritorialCountry()
                                : sub->ForcePoolMP();
  return mp ? mp->ID : Country();
}

TCountryID TUnit::MajorCountryForcePool() const {
  if (StoredUnitType() == TUnitType::utTerritorial) return ControllingTerritorialCountry();
  if (!HasCountries() || Country() == kNoCountryID) return kNoCountryID;
  const CountryState& cs = Countries();
  // Takes the first major power, in enum order, whose stored relation to the unit's country is
  // crForcePool.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* major = cs.Major(static_cast<TMajorCountries>(mc));
    if (major && major->StoredRelation(Country()) == TRelations::crForcePool) return major->ID;
  }
  return kNoCountryID;
}

TSides TUnit::Side() const {
  const TMajorCountry* major = ControllingMajorPower();
  if (!major) return TSides::sdNone;
  return MajorPowerSideInGame(major->Value);
}

bool TUnit::Local() const {
  const TMajorCountry* major = ControllingMajorPower();
  return major && major->Local();
}

// --- Placement ---------------------------------------------------------------

void TUnit::SetPlacementFlags(TUnitPlacement Place) {
  using enum TUnitPlacement;
  OnMap = Place == upOnMap;
  OnTheMove = Place == upMoving;
  InSetupTray = Place == upSetup;
  InReservePool = Place == upReserve;
  InTransferPool = Place == upTransferPool;
  InProduction = Place == upProduction;
  InConstruction = Place == upConstruction;
  NeedsRepair = Place == upRepair;
  InForcePool = Place == upForcePool;
  InFutureForcePool = Place == upFutureForcePool;
  InLendLeasePool = Place == upLendLeasePool;
  BrokenDown = Place == upBrokenDown;
  Interned = Place == upInternment;
  BeenConquered = Place == upConquered;
  BeenScrapped = Place == upScrapped;
  BeenRemoved = Place == upRemoved;
  // Leaving the map ends being at sea, but entering it does not set AtSea; that is up to the code
  // that places the unit.
  if (!OnMap) AtSea = false;
}

// --- Virtual operations with a base behaviour -------------------------------

bool TUnit::CanReinforce() const {
  const TKROVGame* game = GameSession().Game();
  if (!InProduction || !game) return false;
  return game->Date().Year >= YearArrives() &&
         static_cast<int>(game->Date().Turn) >= static_cast<int>(ProductionTurn);
}

// Escorts, convoys and supply submarines of type subtMilchow stay regardless of section or
// neutrality. Other units need a section other than 0 and a major power that is not neutral; for
// Vichy France, hostility is tested instead.
bool TUnit::CanStayAtSea() const {
  if (!AtSea || AboardTransport()) return false;
  const TUnitType type = UnitType();
  if (type == TUnitType::utASWEscort || type == TUnitType::utASWCarrier ||
      type == TUnitType::utConvoy) {
    return true;
  }
  if (type == TUnitType::utSubmarine) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(this);
    if (ship && ship->SubmarineType() == TSubType::subtMilchow) return true;
  }
  if (Section() == 0) return false;
  const TMajorCountry* major = ControllingMajorPower();
  if (!major) return false;
  if (major->Value != TMajorCountries::mcVichyFrance) return !major->Neutral();
  const TKROVGame* game = GameSession().Game();
  return game && game->VichyHostile();
}

bool TUnit::InNavalMovingStack() const {
  const TUnitStacks* stacks = GameSession().unitStacks.get();
  const TMovingStackTable* table = stacks ? stacks->MovingStackTable.get() : nullptr;
  if (!table) return false;
  for (std::int32_t i = 0; i < table->Count(); ++i) {
    if (table->GetItem(i)->UnitInStack(this)) return true;
  }
  return false;
}

// The base answer is that cargo flies when its transport does. Kinds that fly by themselves have
// to override this.
bool TUnit::Flying() const {
  const TUnit* transport = AboardTransport() ? GetTransLink(1) : nullptr;
  return transport && transport->Flying();
}

}  // namespace veltrana

namespace veltrana {

// Loading needs the moving stacks (where the transport goes, whether the
// unit may move there) and drawing needs the counter pictures; until those
// exist these operations refuse loudly rather than answer a guess.


bool TUnit::CanUnloadFrom(TPhase PhaseCU) const {
  // Checks the unit first, then splits by place: at sea the transport's state matters, on land
  // only a carrier plane in an air rebase may leave, and anywhere else, such as in hand, unloading
  // is allowed.
  if (Disrupted() || !AboardTransport()) return false;
  if (AtSea) {
    if (PhaseCU == TPhase::pAirRebase) {
      if (Working8Bits() != 0) return false;
      if (const auto* plane = dynamic_cast<const TAirUnit*>(this); plane && IsCarrierPlane()) {
        const TMajorCountry* major = ControllingMajorPower();
        // A carrier plane's rebase uses up an air mission, so it needs one left in the power's
        // limits unless this plane may rebase for free.
        if ((!major || major->CurrLimits().AirMissions == 0) && !plane->CanAirRebaseForFree()) {
          return false;
        }
      }
    }
    const TUnit* transport = GetTransLink(1);
    // A disrupted transport blocks unloading unless its undo data shows it was not disrupted when
    // that data was saved.
    if (transport && transport->Disrupted() &&
        (!transport->UndoData || transport->UndoData->UDisrupted)) {
      return false;
    }
    return true;
  }
  if (OnLand()) return PhaseCU == TPhase::pAirRebase && IsCarrierPlane();
  return true;
}

bool TUnit::InOffensiveHQRangeHex(TSmallPoint NewLoc) const {
  const TMajorCountry* major = ControllingMajorPower();
  if (!major || major->FOffensiveHQ == kNoUnitID) return false;
  const Session& session = GameSession();
  const auto* hq =
      session.gameUnits
          ? dynamic_cast<const TLandUnit*>(session.gameUnits->GetItem(major->FOffensiveHQ))
          : nullptr;
  if (!hq || hq->OutOfSupply()) return false;
  // The HQ is in its own range wherever NewLoc lies, so this comes before the tests of place and
  // distance.
  if (hq == this) return true;
  if (!hq->OnLand() && !hq->OnTheMove) return false;
  // The HQ is remembered by number only, so it is checked again that it still answers to the same
  // major power.
  if (hq->ControllingMajorPower() != major) return false;
  // Two units in hand together count as in range without measuring.
  if (hq->OnTheMove && OnTheMove) return true;
  // The limit is inclusive: with a reorganisation value of 3, a hex at distance 3 is in range and
  // one at 4 is not.
  return PlainHexDistance(hq->Hex(), NewLoc) <= hq->Reorg();
}

bool TUnit::InLandOffensiveHQRangeHex(TSmallPoint Hex) const {
  const TMajorCountry* major = ControllingMajorPower();
  return major && major->Action_Choice == TMPAction::aLand && InOffensiveHQRangeHex(Hex);
}

bool TUnit::InAirOffensiveHQRangeHex(TSmallPoint Hex) const {
  const TMajorCountry* major = ControllingMajorPower();
  return major && major->Action_Choice == TMPAction::aAir && InOffensiveHQRangeHex(Hex);
}


}  // namespace veltrana
