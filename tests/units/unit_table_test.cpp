// The game's unit table: numbers, their limit, deleting and the sort types.

#include "game/supply_tables.h"
#include "stack_fixture.h"
#include "unit_fixture.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_reuse.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

// Exercises the unit table together with the lists that must agree with it. Making a unit gives it
// the next number in the session's table and enters it in its country's list; the tests then free,
// swap, sort, group or restore units and check both sides. Sorting works on a second list that
// does not own its units. Lend-lease groups are worked out from fields set on the aircraft
// beforehand. The restore tests first write a saved state straight into the units and then let
// PostProcess rebuild stacks and country lists from it.
TEST_F(UnitTest, UnitNumbersAreRefusedClearlyWhenAllAreTaken) {
  // Raising the count directly uses up the numbers without making a unit for each, and leaves
  // exactly one free. Numbers start at 0, so the last one is the limit minus one.
  units().SetCount(TUnitTable::kMaxUnitNumbers - 1);
  auto* last = new TLandUnit("Last", false, fixture::Germany, TUnitType::utInfantry, 1941);
  EXPECT_EQ(last->ID, TUnitTable::kMaxUnitNumbers - 1);
  EXPECT_THROW(new TLandUnit("Over", false, fixture::Germany, TUnitType::utInfantry, 1941),
               EUnitNumbersFull);
  // The refused unit leaves no entry behind; the count stays at the limit.
  EXPECT_EQ(units().Count(), TUnitTable::kMaxUnitNumbers);
}

TEST_F(UnitTest, FreeingTheTableTakesItOutOfUseFirst) {
  auto* corps = new TLandUnit("A", false, fixture::Germany, TUnitType::utInfantry, 1941);
  TCountryUnitList& germans = CountryUnits(*country(fixture::Germany)->AsSubCountry());
  ASSERT_EQ(germans.IndexOf(corps), 0);
  FreeUnitTable(session());
  // The session must stop offering the table, so that later callers get null and not a table being
  // freed.
  EXPECT_EQ(GameUnits(), nullptr);
  // This list belongs to the country and outlives the table, so a unit left in it would be a
  // dangling pointer.
  EXPECT_EQ(germans.Count(), 0);
  // Zero shows that each wait cursor put up while freeing was taken down again.
  EXPECT_EQ(session().view.waitCursorCount, 0);
  FreeUnitTable(session());  // nothing left to free
}

// A new game's table replacing the old one: the old table's units leave
// every country list at once, the new table's stay.
TEST_F(UnitTest, AFreedTableTakesOnlyItsOwnUnitsFromTheCountryLists) {
  // Country lists are kept in name order, so Corps B, made later, will stand between these two.
  // Clearing them out has to close the gaps on both sides of it.
  new TLandUnit("Corps A", false, fixture::Germany, TUnitType::utInfantry, 1941);
  new TLandUnit("Corps C", false, fixture::Germany, TUnitType::utInfantry, 1941);
  new TLandUnit("Alpini", false, fixture::Italy, TUnitType::utInfantry, 1941);
  // The old table is held aside and a new one put in its place before the next unit is made, so
  // Corps B is entered in the new table while all three German units share one country list.
  std::unique_ptr<TUnitTable> previous = std::move(session().gameUnits);
  session().gameUnits = std::make_unique<TUnitTable>();
  auto* kept = new TLandUnit("Corps B", false, fixture::Germany, TUnitType::utInfantry, 1941);
  TCountryUnitList& germans = CountryUnits(*country(fixture::Germany)->AsSubCountry());
  TCountryUnitList& italians = CountryUnits(*country(fixture::Italy)->AsSubCountry());
  ASSERT_EQ(germans.Count(), 3);
  // The old table dies while the new one is in use, so its units must be told apart by the table
  // they are in, not by whichever table the session holds.
  previous.reset();
  ASSERT_EQ(germans.Count(), 1);
  EXPECT_EQ(germans.GetItem(0), kept);
  EXPECT_EQ(italians.Count(), 0);
}

// A unit's number is its place in the table, and records and links refer to units by number.
// Closing up the table would shift those numbers, so DeleteAmt on the game's table leaves the
// count at 2.
TEST_F(UnitTest, DeletingFromTheGameTableKeepsEveryUnit) {
  new TLandUnit("A", false, fixture::Germany, TUnitType::utInfantry, 1941);
  new TLandUnit("B", false, fixture::Germany, TUnitType::utInfantry, 1941);
  units().DeleteAmt(0, 2);
  EXPECT_EQ(units().Count(), 2);
}

class UnitSortTest : public UnitTest {
 protected:
  // A list of the game's units that does not own them.
  TUnitTable list;
  // The units are owned by the game's table. Without turning ownership off, this list would delete
  // them a second time.
  void SetUp() override {
    UnitTest::SetUp();
    list.SetDeleteObjects(false);
  }
  // The unit enters the game's table when it is made and this list when it is added, so the list
  // holds units in the order of the calls until a sort type is set.
  TLandUnit* Add(const char* name, bool selectable, bool disrupted) {
    auto* u = new TLandUnit(name, false, fixture::Germany, TUnitType::utInfantry, 1941);
    u->SetSelectable(selectable);
    PutDisrupted(*u, disrupted);
    list.Add(u);
    return u;
  }
  static void PutDisrupted(TUnit& u, bool v) { u.SetDisrupted(v); }
};

// The units are added in the reverse of the expected order, so the checks cannot pass unless the
// list is really sorted.
TEST_F(UnitSortTest, SelectableFirstAndDisruptedFirstAmongThem) {
  TLandUnit* plain = Add("plain", false, false);
  TLandUnit* selectable = Add("selectable", true, false);
  TLandUnit* disrupted = Add("disrupted", true, true);
  SetPhase(TPhase::pLandMovement);
  list.SetSortType(TUnitSortTypes::usSelectable);
  EXPECT_EQ(list.GetItem(0), disrupted);
  EXPECT_EQ(list.GetItem(1), selectable);
  EXPECT_EQ(list.GetItem(2), plain);
  // A unit compared with itself must give 0, or the ordering would contradict itself during a
  // sort.
  EXPECT_EQ(list.Compare(ItemBytes(plain), ItemBytes(plain)), 0);
}

TEST_F(UnitSortTest, ChangingBetweenSortTypesKeepsTheOrderUntilUnsorted) {
  Add("plain", false, false);
  TLandUnit* selectable = Add("selectable", true, false);
  Add("other", false, false);
  list.SetSortType(TUnitSortTypes::usCarrierAir);
  TUnit* head = list.GetItem(0);
  // This guards the next check: had the selectable unit already been first, an unchanged head
  // would prove nothing.
  ASSERT_NE(head, selectable);
  list.SetSortType(TUnitSortTypes::usSelectable);
  // Going straight from one sort type to another does not sort again, so the head stays although
  // the selectable unit should now lead.
  EXPECT_EQ(list.GetItem(0), head);
  // Passing through usNone marks the list as unsorted, and the next sort type then takes effect.
  // Callers that switch orders need this step.
  list.SetSortType(TUnitSortTypes::usNone);
  list.SetSortType(TUnitSortTypes::usSelectable);
  EXPECT_EQ(list.GetItem(0), selectable);
}

TEST_F(UnitSortTest, UnitViewOrdersByLocationKey) {
  TLandUnit* pool = Add("pool", false, false);
  TLandUnit* map = Add("map", false, false);
  TLandUnit* production = Add("production", false, false);
  map->MoveIntoPool(TUnitPlacement::upOnMap, TTurn::tJanFeb);
  production->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tMarApr);
  pool->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  list.SetSortType(TUnitSortTypes::usUnitView);
  EXPECT_EQ(list.GetItem(0), map);
  EXPECT_EQ(list.GetItem(1), production);
  // The pool unit comes last although its turn, Jan/Feb, is earlier than the Mar/Apr of the unit
  // in production, so the place outweighs the turn.
  EXPECT_EQ(list.GetItem(2), pool);
}

TEST_F(UnitSortTest, BombersByMissionValueThenWeakestDefenceFirst) {
  session().map = std::make_unique<TMap>();
  SetPhase(TPhase::pStrategicBombardment);
  auto bomber = [this](const char* name, std::uint8_t strategic, std::uint8_t defence) {
    auto* u = new TAirUnit(name, 1941, TUnitType::utLandAir, fixture::Germany);
    u->SetStrategic(strategic);
    u->SetAirAir(defence);
    // A new unit starts out of supply, so the bombers are put in supply to leave the mission value
    // and the defence as their differences.
    u->SetSupplyStatus(TSupplyStatus::ussInSupply);
    list.Add(u);
    return u;
  };
  TAirUnit* weak = bomber("weak", 1, 1);
  TAirUnit* strongTough = bomber("strong tough", 3, 4);
  TAirUnit* strongFrail = bomber("strong frail", 3, 2);
  list.SetSortType(TUnitSortTypes::usBomber);
  // Both strong bombers have mission value 3 against 1 and go ahead; between them defence 2 comes
  // before defence 4.
  EXPECT_EQ(list.GetItem(0), strongFrail);
  EXPECT_EQ(list.GetItem(1), strongTough);
  EXPECT_EQ(list.GetItem(2), weak);
  list.SetSortType(TUnitSortTypes::usNone);
  list.SetSortType(TUnitSortTypes::usBomberReverse);
  // The reverse order turns round the tie as well: value 1 first, then defence 4 before defence 2.
  EXPECT_EQ(list.GetItem(0), weak);
  EXPECT_EQ(list.GetItem(1), strongTough);
  EXPECT_EQ(list.GetItem(2), strongFrail);
}

// Counterparts (a lender's aircraft in another country's colours) make the
// groups; a lender's own aircraft of the same name joins its group, and only
// the lender's: the one it gives in exchange when it grants a request.
class LendLeaseGroupTest : public UnitTest {
 protected:
  // A lender of 0 makes the aircraft its country's own; any other value makes it a counterpart.
  // The fields are written after construction, so groups must be built afterwards.
  TAirUnit* Plane(const char* name, TCountryID country, TCountryID lender = 0,
                  TUnitType type = TUnitType::utFighter, std::uint8_t seaType = 0) {
    auto* u = new TAirUnit(name, 1941, type, country);
    u->FLendLeaseSource = lender;
    u->FAirSeaType = seaType;
    return u;
  }
};

TEST_F(LendLeaseGroupTest, ALendersOwnAircraftJoinsTheGroupOfItsCounterparts) {
  using namespace fixture;
  TAirUnit* dakota = Plane("C-47 Dakota", UnitedKingdom, UnitedStates, TUnitType::utAirTransport);
  TAirUnit* skytrain = Plane("C-47 Skytrain", UnitedStates, 0, TUnitType::utAirTransport);
  TAirUnit* cobraSoviet = Plane("P-39 Airacobra", USSR, UnitedStates);
  TAirUnit* cobraUs = Plane("P-39 Airacobra", UnitedStates);
  // Neither the requester's own aircraft of that name, nor a third
  // country's, nor the lender's sub-hunter of the name takes part.
  TAirUnit* cobraRequester = Plane("P-39 Airacobra", USSR);
  TAirUnit* cobraJapan = Plane("P-39 Airacobra", Japan);
  TAirUnit* cobraHunter =
      Plane("P-39 Airacobra", UnitedStates, 0, TUnitType::utNavalAir, 1);
  TAirUnit* carrier = Plane("P-39 Airacobra", UnitedStates, 0, TUnitType::utCarrierAir);
  // A group number set beforehand shows whether the builder touches carrier planes; 0 could not
  // tell skipped from cleared.
  carrier->FLendLeaseGroup = 7;
  units().BuildLendLeaseGroups();

  EXPECT_EQ(dakota->FLendLeaseGroup, 3) << "by the group's second name";
  EXPECT_EQ(skytrain->FLendLeaseGroup, 3);
  EXPECT_EQ(skytrain->FLendLeaseStatus, TLLStatus::llAvailable);
  EXPECT_EQ(cobraSoviet->FLendLeaseGroup, 9) << "a new aircraft starts a new group";
  EXPECT_EQ(cobraUs->FLendLeaseGroup, 9);
  EXPECT_EQ(cobraUs->FLendLeaseStatus, TLLStatus::llAvailable);
  // Group numbers start at 1 and the list at 0, so group 9 is found in slot 8.
  ASSERT_EQ(units().LendLeaseGroups().size(), 9u);
  EXPECT_TRUE(units().LendLeaseGroups()[8].Sources.test(UnitedStates));
  EXPECT_FALSE(units().LendLeaseGroups()[8].Sources.test(USSR));
  for (TAirUnit* u : {cobraRequester, cobraJapan, cobraHunter}) {
    EXPECT_EQ(u->FLendLeaseGroup, 0) << u->Name() << " of " << int(u->Country());
    EXPECT_EQ(u->FLendLeaseStatus, TLLStatus::llNone);
  }
  EXPECT_EQ(carrier->FLendLeaseGroup, 7) << "carrier planes are never lent";
}

TEST_F(LendLeaseGroupTest, ARestoredTableKeepsEachUnitsGroupAndStatus) {
  using namespace fixture;
  TAirUnit* requested = Plane("P-39 Airacobra", USSR, UnitedStates);
  TAirUnit* leased = Plane("P-39 Airacobra", USSR, UnitedStates);
  TAirUnit* lent = Plane("P-39 Airacobra", UnitedStates);
  TAirUnit* kept = Plane("P-39 Airacobra", UnitedStates);
  units().BuildLendLeaseGroups();
  // The first build made these aircraft available, so the four states are set after it. Each is
  // then distinct, and a reset of any one would show.
  requested->FLendLeaseStatus = TLLStatus::llRequested;
  leased->FLendLeaseStatus = TLLStatus::llLeased;
  lent->FLendLeaseStatus = TLLStatus::llLent;
  kept->FLendLeaseStatus = TLLStatus::llNone;
  // With true the groups are worked out again but the statuses are left as they stand, which a
  // restored game needs to carry on its open requests and loans.
  units().BuildLendLeaseGroups(true);
  EXPECT_EQ(requested->FLendLeaseStatus, TLLStatus::llRequested);
  EXPECT_EQ(leased->FLendLeaseStatus, TLLStatus::llLeased);
  EXPECT_EQ(lent->FLendLeaseStatus, TLLStatus::llLent);
  EXPECT_EQ(kept->FLendLeaseStatus, TLLStatus::llNone);
  EXPECT_EQ(lent->FLendLeaseGroup, 9);
  // Nine and not eighteen: the second build replaces the list and does not add to it.
  EXPECT_EQ(units().LendLeaseGroups().size(), 9u) << "the list is made again";
  // A new game's grouping starts every dialogue afresh.
  units().BuildLendLeaseGroups();
  EXPECT_EQ(requested->FLendLeaseStatus, TLLStatus::llAvailable);
  EXPECT_EQ(lent->FLendLeaseStatus, TLLStatus::llAvailable);
}

TEST_F(UnitTest, SwitchingUnitsExchangesStateAndKeepsNumbersAndCountryLists) {
  auto* a = new TNavalUnit("Alpha", fixture::Germany, TUnitType::utCruiser, 1939);
  auto* b = new TNavalUnit("Bravo", fixture::Italy, TUnitType::utBattleship, 1940);
  a->SetDefense(3);
  b->SetDefense(7);
  // The history is a plain string outside the packed words, so it shows that the swap covers more
  // than those.
  b->History = "sunk";
  const std::int32_t idA = a->ID;
  const std::int32_t idB = b->ID;
  units().Switch_Units(idA, idB);
  EXPECT_EQ(a->ID, idA);
  // The pointers and numbers stay where they were and the contents move, so a now stands for the
  // Italian battleship. Anyone holding a unit's number sees a different unit after the swap.
  EXPECT_EQ(a->Name(), "Bravo");
  EXPECT_EQ(a->Country(), fixture::Italy);
  EXPECT_EQ(a->UnitType(), TUnitType::utBattleship);
  EXPECT_EQ(a->Defense(), 7);
  EXPECT_EQ(a->History, "sunk");
  EXPECT_EQ(b->Name(), "Alpha");
  EXPECT_EQ(b->Defense(), 3);
  TSubCountry* italy = Countries().AllCountries.GetItem(fixture::Italy)->AsSubCountry();
  TSubCountry* germany = Countries().AllCountries.GetItem(fixture::Germany)->AsSubCountry();
  // The country lists must follow the contents: Italy held b before the swap and has to hold a
  // after it.
  EXPECT_EQ(CountryUnits(*italy).FindNamedUnit("Bravo"), a);
  EXPECT_EQ(CountryUnits(*germany).FindNamedUnit("Alpha"), b);
  EXPECT_EQ(CountryUnits(*germany).IndexOf(a), -1);
}

}  // namespace
}  // namespace veltrana::testing

namespace veltrana::testing {
namespace {

TEST_F(UnitTest, AfterLoadingMilitiaWaitWhileTheirMajorPowerIsNeutral) {
  // In Barbarossa Germany is at war; no other major power takes part.
  auto militia = [](TCountryID Country, TUnitPlacement Place) {
    // The unit is placed after it is made, because a new unit starts in the future force pool
    // whatever its country.
    auto* u = new TLandUnit("", false, Country, TUnitType::utMilitia, 1939);
    u->MoveIntoPool(Place, TTurn::tJanFeb);
    return u;
  };
  TLandUnit* german = militia(fixture::Germany, TUnitPlacement::upForcePool);
  TLandUnit* soviet = militia(fixture::USSR, TUnitPlacement::upForcePool);
  TLandUnit* communist = militia(fixture::CommunistChina, TUnitPlacement::upFutureForcePool);
  auto* leader = new TLandUnit("Dravek", false, fixture::Germany, TUnitType::utLeader, 1939);
  units().PostProcess();
  EXPECT_TRUE(german->InForcePool);
  EXPECT_TRUE(soviet->InFutureForcePool);
  EXPECT_EQ(soviet->UnitPlace(), TUnitPlacement::upFutureForcePool);
  // Here the move goes the other way, from the future force pool to the force pool, so PostProcess
  // releases militia as well as holding them back.
  EXPECT_TRUE(communist->InForcePool);
  EXPECT_EQ(units().Dravek(), leader);
  // No leader of that name was made, so the lookup gives null and callers have to allow for it.
  EXPECT_EQ(units().Selvira(), nullptr);
}

}  // namespace
}  // namespace veltrana::testing

namespace veltrana::testing {
namespace {

// A restored game: every unit read back stands where it was saved, out of
// any stack until the table puts it back.
class UnitRestoreTest : public StackTest {
 protected:
  // Writes the place, its flags and the hex into the unit without touching a stack. The flags are
  // kept apart from the place, so both calls are needed for them to agree.
  static void Saved(TUnit& U, TUnitPlacement Place, TSmallPoint Hex = {0, 0}) {
    U.SetUnitPlace(Place);
    U.SetPlacementFlags(Place);
    U.SetColumn(static_cast<std::uint16_t>(Hex.x));
    U.SetRow(static_cast<std::uint16_t>(Hex.y));
  }
  // Replaces the country bits in word 0 and nothing else. SetCountry would also move the unit
  // between country lists, and these tests need the list to be out of step until PostProcess. The
  // value is not masked, so it must fit the field.
  static void SavedCountry(TUnit& U, TCountryID Country) {
    U.SetData(0, (U.GetData(0) & ~TUnit::kCountry.Mask()) |
                     (static_cast<std::uint32_t>(Country) << TUnit::kCountry.Low));
  }
  TCountryUnitList& listOf(TCountryID id) { return CountryUnits(*country(id)->AsSubCountry()); }
};

TEST_F(StackTest, RemovedCountersAreReusedOnceTheTableIsLarge) {
  auto* spare = new TLandUnit("Spare", false, fixture::Germany, TUnitType::utInfantry, 1941);
  spare->MoveIntoPool(TUnitPlacement::upRemoved, TTurn::tJanFeb);
  EXPECT_EQ(SpareUnit(TUnitType::utInfantry), nullptr);
  // Below this count a removed unit is not offered for reuse, as the null above shows. The count
  // is raised without making more units.
  units().SetCount(kReuseUnitCount);
  EXPECT_EQ(SpareUnit(TUnitType::utInfantry), spare);
  // A spare must be of the type asked for; removed infantry does not serve as armour.
  EXPECT_EQ(SpareUnit(TUnitType::utArmor), nullptr);
}

TEST_F(UnitRestoreTest, RestoredUnitsReturnToTheirStacksOrLeavePlay) {
  using enum TUnitType;
  using enum TUnitPlacement;
  auto* infantry = Infantry();
  auto* pilot = new TSpecialUnit(fixture::Germany, 1936, utPilot);
  auto* fort = new TFortUnit(fixture::Germany, utFort);
  auto* emptyPoints = new TOilPoints(fixture::Germany, 0);
  auto* unnamed = new TLandUnit("", true, fixture::Germany, utInfantry, 1941);
  auto* named = new TLandUnit("1st", true, fixture::Germany, utInfantry, 1941);
  auto* plane = new TAirUnit("Zero", 1941, utCarrierAir, fixture::Japan);
  // Making the units put them in stacks, while units just read from a save are in none.
  ClearPoolStacks(session());
  for (TUnit* u : std::vector<TUnit*>{infantry, pilot, fort, emptyPoints, plane}) {
    Saved(*u, upOnMap, kLand);
  }
  Saved(*unnamed, upForcePool);
  Saved(*named, upForcePool);
  SetPhase(TPhase::pLandMovement);
  session().control.RestoringGame = true;

  units().PostProcess();
  EXPECT_TRUE(grid().GetItem(kLand.x, kLand.y)->UnitInStack(infantry));
  // Five units were saved in this hex and one remains, so the others are out of the stack and not
  // merely marked as removed.
  EXPECT_EQ(grid().GetItem(kLand.x, kLand.y)->Count(), 1);
  // Pilots, empty points, forts and factories outside the set-up, a
  // temporary carrier plane and an unnamed division in the force pool.
  for (TUnit* u : std::vector<TUnit*>{pilot, fort, emptyPoints, plane, unnamed}) {
    EXPECT_TRUE(u->BeenRemoved) << u->ViewName();
    EXPECT_TRUE(stacks().RemovedStack->UnitInStack(u)) << u->ViewName();
  }
  // This division differs from the unnamed one just in having a name, and that keeps it in the
  // force pool.
  EXPECT_TRUE(stacks().ForcePoolStack->UnitInStack(named));
}

TEST_F(UnitRestoreTest, ARestoredUnitJoinsTheListOfTheCountryItWasSavedUnder) {
  using enum TUnitType;
  auto* panzer = Infantry(fixture::Germany);
  auto* ostrel = new TLandUnit("Ostrel", false, fixture::France, utInfantryHQ, 1941);
  ClearPoolStacks(session());
  SavedCountry(*panzer, fixture::Italy);
  SavedCountry(*ostrel, fixture::UnitedKingdom);
  session().control.RestoringGame = true;

  units().PostProcess();
  EXPECT_EQ(listOf(fixture::Germany).IndexOf(panzer), -1);
  EXPECT_GE(listOf(fixture::Italy).IndexOf(panzer), 0);
  // Ostrel and the supply its HQ gives are the Commonwealth's.
  EXPECT_EQ(ostrel->Country(), fixture::Commonwealth);
  EXPECT_EQ(ostrel->SourceCountry(), fixture::Commonwealth);
  EXPECT_EQ(listOf(fixture::France).IndexOf(ostrel), -1);
  EXPECT_GE(listOf(fixture::Commonwealth).IndexOf(ostrel), 0);
  // The supply source keeps its own owner, so it has to change along with the unit or the HQ would
  // go on supplying for France.
  EXPECT_EQ(session().supplyTables->Sources.GetItem(ostrel->HQSupplySource)->BelongsTo,
            country(fixture::Commonwealth));
}

}  // namespace
}  // namespace veltrana::testing
