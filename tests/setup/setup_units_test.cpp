// The set-up records: how many records call for a unit's kind and which
// units could serve, the order of the table, the words of each record and
// the unit each record picks or makes (a picked ship's damage and first
// cycle reach the other computer through records).

#include "game/setup_units.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "../units/stack_fixture.h"
#include "support/two_computers.h"
#include "game/dice.h"
#include "game/session.h"
#include "game/setup_groups.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stack.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using UP = TUnitPlacement;

// Exercises the set-up records in two ways. Some tests add records to the fixture's table and
// check how it sorts them or how many match a given unit; the others build a record directly and
// ask it for a unit, bypassing the table. The helpers put units in the force pool, where the picks
// look, so a test must pool its units before it counts or picks. Where several units fit, the pick
// goes by dice, so those tests repeat it or count results instead of expecting one particular
// unit. One test leaves the fixture and runs its picks on the first of two linked computers.
class SetupUnitsTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    session().setup.legalMajorCountries = 0x1FF;
    session().setup.legalCountries.set();
    SetPhase(TPhase::pSetup);
    records = std::make_unique<TSetupUnits>(session());
  }
  // Kind and country are set before the record joins the table, and the reference returned is to
  // that same object. A test can therefore go on to set size, cost, name or place, which the
  // counts read later. The table sorts on joining, so a field that decides the order must not be
  // set this way.
  template <class R>
  R& Record(TUnitType kind, TCountryID country = fixture::Germany) {
    auto* record = new R;
    record->FUnitType = kind;
    record->Country = country;
    records->Add(record);
    return *record;
  }
  // Hands back the pointer it was given, which is why the helpers below can cast the result to the
  // class they have just created.
  static TUnit* Pooled(TUnit* U) {
    U->MoveIntoPool(UP::upForcePool, TTurn::tJanFeb);
    return U;
  }
  TLandUnit* Land(TUnitType kind, bool small, TCountryID country = fixture::Germany) {
    return static_cast<TLandUnit*>(Pooled(new TLandUnit("", small, country, kind, 1941)));
  }
  TAirUnit* Plane(TUnitType kind, std::uint8_t baseCost) {
    auto* plane = new TAirUnit("", 1941, kind, fixture::Germany);
    plane->SetCost(baseCost);
    Pooled(plane);
    return plane;
  }
  TNavalUnit* Ship(TUnitType kind, const std::string& name = "") {
    return static_cast<TNavalUnit*>(Pooled(new TNavalUnit(name, fixture::Germany, kind, 1941)));
  }
  struct TCounts {
    std::string Label;
    // Both counts start at 7, a value that none of the other expected results uses, so a call that
    // leaves them untouched shows up as 7 and cannot be mistaken for a real count of 0.
    std::int32_t Normal = 7;
    std::int32_t Reserve = 7;
    std::set<TUnit*> Available;
  };
  TCounts Needed(const TUnit& U) {
    TCounts counts;
    std::unique_ptr<TUnitStack> list;
    records->NeededCounts(U, counts.Label, counts.Normal, counts.Reserve, list);
    // An EXPECT, because an ASSERT returns without a value and does not compile in a function that
    // returns counts. The test therefore runs on after a failure, and the loop has to check the
    // list for null itself.
    EXPECT_NE(list, nullptr);
    for (std::int32_t i = 0; list && i < list->Count(); ++i)
      counts.Available.insert(list->GetItem(i));
    return counts;
  }
  std::unique_ptr<TSetupUnits> records;
};

TEST_F(SetupUnitsTest, NeededCountsCountTheRecordsThatCallForAUnitsKind) {
  // These two artillery records differ in size: the full-size one matches the rocket and the small
  // one the heavy anti-air. Each unit counts 1, although neither record names the unit's exact
  // type.
  Record<TLandSetupUnit>(utMotorizedArtillery);
  Record<TLandSetupUnit>(utAntiTank).Small = true;
  Record<TLandSetupUnit>(utMotorizedEngineer);
  Record<TLandSetupUnit>(utInfantry).Small = true;
  // The same kind and size for another country. The German division must still count 1; a count of
  // 2 would mean that the country is ignored.
  Record<TLandSetupUnit>(utInfantry, fixture::Italy).Small = true;
  Record<TNavalSetupUnit>(utLiner);
  Record<TNavalSetupUnit>(utNavalTransport);
  Record<TAirSetupUnit>(utCarrierAir).BaseCost = 2;
  // A record placed in the reserve goes to the reserve count. With the record above, the carrier
  // plane of cost 5 gets 1 and 1, although the records ask for costs 2 and 4.
  auto& reserveCVP = Record<TAirSetupUnit>(utCarrierAir);
  reserveCVP.BaseCost = 4;
  reserveCVP.UnitPlace = UP::upReserve;
  Record<TAirSetupUnit>(utFighter).BaseCost = 3;
  // Must not be counted for the fighter of cost 3: that one gets 1 from the record above, and the
  // fighter of cost 5 gets 0.
  Record<TAirSetupUnit>(utFighter).BaseCost = 2;
  Record<THeadquartersSetupUnit>(utArmorHQ).Name = "Rommel";
  auto& named = Record<TCarrierSetupUnit>(utBattleship);
  named.Name = "Bismarck";
  named.Replacement = false;

  TLandUnit* rocket = Land(utRocket, false);
  TLandUnit* heavyAA = Land(utHeavyAntiAir, true);
  Land(utRocket, false)->MoveIntoPool(UP::upReserve, TTurn::tJanFeb);  // not in the force pool
  TLandUnit* engineer = Land(utEngineer, false);
  TLandUnit* marineEngineer = Land(utMarineEngineer, false);
  TLandUnit* division = Land(utInfantry, true);
  TLandUnit* corps = Land(utInfantry, false);
  // Stays in the force pool, but its reserve kind must keep it out of the list of available
  // divisions.
  Land(utInfantry, true)->SetReserve(TLandReserve::lrCBV);
  TNavalUnit* transport = Ship(utNavalTransport);
  TNavalUnit* liner = Ship(utLiner);
  TAirUnit* cvp = Plane(utCarrierAir, 5);
  TAirUnit* fighter3 = Plane(utFighter, 3);
  TAirUnit* fighter5 = Plane(utFighter, 5);
  TNavalUnit* convoy = Ship(utConvoy);
  TUnit* rommel = Pooled(new TLandUnit("Rommel", false, fixture::Germany, utArmorHQ, 1941));
  TUnit* rommelLower = Pooled(new TLandUnit("rommel", false, fixture::Germany, utArmorHQ, 1941));
  TNavalUnit* bismarck = Ship(utBattleship, "Bismarck");
  TNavalUnit* bismarckII = Ship(utBattleship, "Bismarck");
  // The two ships share name, type and country, so only this flag tells them apart. The named
  // record asks for the original, which gives -1 for the first ship and -2 for this one.
  bismarckII->SetReplacement(true);

  struct Case {
    const char* What;
    const TUnit* Unit;
    std::string Label;
    // For units matched by name, Normal is a marker and not a count: -1 when a record asks for
    // this very unit, -2 when none does. Reserve is -2 for land and naval units; in these cases
    // only planes get a real reserve count.
    std::int32_t Normal, Reserve;
    std::set<TUnit*> Available;
  } cases[] = {
      // Any artillery kind of the same size counts; the list holds every
      // artillery unit of the force pool.
      {"artillery", rocket, "Artillery group", 1, -2, {rocket, heavyAA}},
      {"artillery division", heavyAA, "Artillery group", 1, -2, {rocket, heavyAA}},
      {"engineer", engineer, "Engineer group", 1, -2, {engineer, marineEngineer}},
      {"division", division, "Infantry/division", 1, -2, {division}},
      {"corps", corps, "Infantry", 0, -2, {corps}},
      // A liner counts for a transport, not the reverse.
      {"transport", transport, "Naval Transport", 2, -2, {transport}},
      {"liner", liner, "Liner", 1, -2, {liner}},
      // Carrier planes at any cost; other planes at their own.
      {"carrier plane", cvp, "Carrier Plane", 1, 1, {cvp}},
      {"fighter at 3", fighter3, "Fighter/ Cost = 3", 1, 0, {fighter3}},
      {"fighter at 5", fighter5, "Fighter/ Cost = 5", 0, 0, {fighter5}},
      // A headquarters only by its exact name.
      {"HQ by name", rommel, "Armor HQ", -1, -2, {rommel, rommelLower}},
      {"HQ other name", rommelLower, "Armor HQ", -2, -2, {rommel, rommelLower}},
      {"ship by name", bismarck, "Battleship", -1, -2, {bismarck, bismarckII}},
      {"its replacement", bismarckII, "Battleship", -2, -2, {bismarck, bismarckII}},
      // Not counted: the counts stay as the caller passed them.
      {"convoy", convoy, "Convoy", 7, 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const TCounts counts = Needed(*c.Unit);
    EXPECT_EQ(counts.Label, c.Label);
    EXPECT_EQ(counts.Normal, c.Normal);
    EXPECT_EQ(counts.Reserve, c.Reserve);
    EXPECT_EQ(counts.Available, c.Available);
  }
}

// Location numbers start at 1, so number 2 is entry 1 of the table, the repair pool. The records
// then follow the order of the location types: 2, 11, 32 gives repair pool, aligned, any. Number 9
// lies beyond the three entries and sorts after the known ones.
TEST_F(SetupUnitsTest, RecordsWithoutAGroupComeFirstAndUnitsOffTheMapLast) {
  TSetupGroups& groups = SetupGroups(session());
  groups.SetupLocationTable.resize(3);
  groups.SetupLocationTable[0].LType = TSetupLocationType::lAny;         // 32
  groups.SetupLocationTable[1].LType = TSetupLocationType::lRepairPool;  // 2
  groups.SetupLocationTable[2].LType = TSetupLocationType::lAligned;     // 11
  // The order is made as each record joins the table.
  const auto add = [&](const char* name, std::uint16_t group, bool onMap) {
    auto* record = new TNamedSetupUnit;
    record->FUnitType = utInfantry;
    record->Name = name;
    record->ValidLocation = group;
    record->OnMap = onMap;
    // Added only once group and map flag are set, because changing them afterwards would not move
    // the record.
    records->Add(record);
  };
  add("off the map", 3, false);
  add("any", 1, true);
  // Off the map as well, yet it stays near the front: having no group outweighs the flag. The
  // record "off the map" shares group 3 with "aligned" and still goes to the very end.
  add("no group", 0, false);
  add("repair pool", 2, true);
  add("aligned", 3, true);
  add("unknown group", 9, true);
  add("no group, later", 0, true);
  std::vector<std::string> order;
  for (std::int32_t i = 0; i < records->Count(); ++i) {
    order.push_back(static_cast<const TNamedSetupUnit*>(records->GetItem(i))->Name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"no group, later", "no group", "repair pool",
                                             "aligned", "any", "unknown group", "off the map"}));
}

TEST_F(SetupUnitsTest, EachRecordDescribesItsUnit) {
  TLandSetupUnit artillery;
  artillery.FUnitType = utRailwayGun;
  artillery.Small = true;
  TLandSetupUnit infantry;
  infantry.FUnitType = utInfantry;
  TAirSetupUnit fighter;
  fighter.FUnitType = utFighter;
  fighter.BaseCost = 3;
  TCarrierSetupUnit carrier;
  carrier.FUnitType = utCarrier;
  carrier.Name = "Graf Zeppelin";
  TNavalSetupUnit amphibious;
  amphibious.FUnitType = utAmphibious;
  // The words name the artillery group and not the railway gun, and only a small unit gets the
  // size in brackets, as the plain "Infantry" below shows.
  EXPECT_EQ(artillery.Description(), "Artillery (Division)");
  EXPECT_EQ(infantry.Description(), "Infantry");
  EXPECT_EQ(fighter.Description(), "Fighter (Cost 5)");  // the cost without pilots
  EXPECT_EQ(carrier.Description(), "Aircraft Carrier Graf Zeppelin");
  // An amphibious record reads as a transport while its rule is off.
  EXPECT_EQ(amphibious.Description(), "Naval Transport");
  // The record itself is not changed between the two checks, so its words must follow the rule as
  // it stands at the time of the call.
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::AmphibiousRules)] = true;
  EXPECT_EQ(amphibious.Description(), "Amphibious");
}

// The repair pool wins over the face-down flag: with both set, the ship is damaged and not in its
// first cycle. Face-down counts only for a ship placed elsewhere.
TEST_F(SetupUnitsTest, ANavalRecordInTheRepairPoolYieldsADamagedShipNeverAFaceDownOne) {
  struct Case {
    const char* What;
    UP Place;
    bool FaceDown;
    bool Damaged, FirstCycle;
  } cases[] = {
      {"repair pool, face-down", UP::upRepair, true, true, false},
      {"repair pool", UP::upRepair, false, true, false},
      {"face-down", UP::upProduction, true, false, true},
      {"face up", UP::upSetup, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TNavalUnit* sub = Ship(utSubmarine);
    TNavalSetupUnit record;
    record.FUnitType = utSubmarine;
    record.Country = fixture::Germany;
    record.UnitPlace = c.Place;
    record.FaceDown = c.FaceDown;
    ASSERT_EQ(record.GetUnit(session()), sub);
    EXPECT_EQ(sub->Damaged(), c.Damaged);
    EXPECT_EQ(sub->FirstCycle(), c.FirstCycle);
    // Takes this case's submarine out of play. Left in the pool, it would fit the next record too,
    // and the dice could pick it instead of the new one.
    sub->MoveIntoPool(UP::upRemoved, TTurn::tJanFeb);
  }
}

// The flags a naval record gives its ship are records: the other computer
// holds the same damaged ship in the repair pool and the same face-down one.
TEST(SetupUnitsOnTwoComputers, APickedShipsDamageAndFirstCycleReachTheOtherComputer) {
  TwoComputers net;
  const auto build = [](Computer& c) {
    StartStackWorldGame(c.session);
    c.session.Game()->BypassPhase(TPhase::pSetup);
    std::vector<TNavalUnit*> subs;
    for (int i = 0; i < 2; ++i) {
      auto* sub = new TNavalUnit("", fixture::Germany, utSubmarine, 1941);
      sub->MoveIntoPool(UP::upForcePool, TTurn::tJanFeb);
      subs.push_back(sub);
    }
    return subs;
  };
  const std::vector<TNavalUnit*> subs = net.SameGame(build);
  // Both computers must agree before the picks; otherwise the comparison at the end would say
  // nothing about them.
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    // The picks run on the first computer only. The second can learn of them only through the
    // records that arrive while the net settles.
    SessionScope scope(net.a.session);
    TNavalSetupUnit repair;
    repair.FUnitType = utSubmarine;
    repair.Country = fixture::Germany;
    repair.UnitPlace = UP::upRepair;
    TNavalSetupUnit faceDown = repair;
    faceDown.UnitPlace = UP::upProduction;
    faceDown.FaceDown = true;
    TUnit* damaged = repair.GetUnit(net.a.session);
    TUnit* building = faceDown.GetUnit(net.a.session);
    ASSERT_NE(damaged, nullptr);
    ASSERT_NE(building, nullptr);
    // With two submarines in the pool, the second pick must not return the ship the first has
    // already sent to repair.
    ASSERT_NE(damaged, building);
  }
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.OnBoth([&](Computer& c) {
    int damaged = 0;
    int building = 0;
    for (const TNavalUnit* sub : subs) {
      // The pointers come from building the game, so each computer looks the ship up in its own
      // table by ID and its own copy is tested.
      const auto* ship = dynamic_cast<const TNavalUnit*>(c.session.gameUnits->GetItem(sub->ID));
      ASSERT_NE(ship, nullptr);
      // Adds 1 for a match. Either submarine may have been picked, so the test expects one of each
      // sort and does not say which.
      damaged += ship->Damaged() && ship->UnitPlace() == UP::upRepair;
      building += ship->FirstCycle();
    }
    EXPECT_EQ(damaged, 1);
    EXPECT_EQ(building, 1);
  });
}

TEST_F(SetupUnitsTest, AnAmphibiousRecordPicksATransportWhileItsRuleIsOff) {
  TNavalUnit* amphibious = Ship(utAmphibious);
  TNavalUnit* transport = Ship(utNavalTransport);
  TNavalSetupUnit record;
  record.FUnitType = utAmphibious;
  record.Country = fixture::Germany;
  // Both read as transports now; a pick of either is a transport.
  std::set<TUnit*> picked;
  // A single pick could show only one of the two ships. A null result would also enter the set and
  // make the comparison fail.
  for (int i = 0; i < 50; ++i) picked.insert(record.GetUnit(session()));
  EXPECT_EQ(picked, (std::set<TUnit*>{amphibious, transport}));
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::AmphibiousRules)] = true;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(record.GetUnit(session()), amphibious);
}

// Asking for a named ship on the map also moves the other ship of that name, so the two cannot
// both be in play. Where the other goes depends on which was asked for and, for a replacement, on
// its year.
TEST_F(SetupUnitsTest, ANamedShipOnTheMapSendsItsNamesakeAway) {
  TNavalUnit* original = Ship(utBattleship, "Bismarck");
  TNavalUnit* replacement = Ship(utBattleship, "Bismarck");
  replacement->SetReplacement(true);
  TCapitalShipSetupUnit record;
  record.FUnitType = utBattleship;
  record.Country = fixture::Germany;
  record.Name = "Bismarck";
  record.OnMap = true;
  record.Replacement = true;
  record.FaceDown = true;
  // The replacement set up on the map: the original leaves play.
  EXPECT_EQ(record.GetUnit(session()), replacement);
  EXPECT_TRUE(original->BeenRemoved);
  EXPECT_FALSE(replacement->BeenRemoved);
  EXPECT_TRUE(replacement->FirstCycle());

  // The original set up on the map: a replacement of a later year waits in
  // the future force pool, one due already in the reserve.
  original->MoveIntoPool(UP::upForcePool, TTurn::tJanFeb);
  replacement->SetYear(1943);
  record.Replacement = false;
  record.FaceDown = false;
  EXPECT_EQ(record.GetUnit(session()), original);
  EXPECT_TRUE(replacement->InFutureForcePool);
  // Starts the replacement from the force pool again, so that its arrival in the reserve comes
  // from the pick that follows.
  replacement->MoveIntoPool(UP::upForcePool, TTurn::tJanFeb);
  replacement->SetYear(1941);
  EXPECT_EQ(record.GetUnit(session()), original);
  EXPECT_TRUE(replacement->InReservePool);
}

TEST_F(SetupUnitsTest, ARecordOfACounterMadeAtSetUpMakesANewOne) {
  TFortSetupUnit fort;
  fort.FUnitType = utFort;
  fort.Country = fixture::Germany;
  // One bit for each hexside: bits 0 and 2 are set here, and the fort must carry the same mask
  // unchanged.
  fort.Hexsides = 0b000101;
  TConvoySetupUnit convoy;
  convoy.FUnitType = utConvoy;
  convoy.Country = fixture::Germany;
  convoy.Points = 3;
  // No fort or convoy is pooled in this test, so both units have to be made on request. The count
  // rising by 2 shows that each one also joins the unit table.
  const std::int32_t before = units().Count();
  TUnit* made = fort.GetUnit(session());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->UnitType(), utFort);
  EXPECT_EQ(made->Country(), fixture::Germany);
  EXPECT_EQ(made->FortHexsides(), 0b000101);
  // The cast gives null for a null result as well as for a unit of another class, so the next
  // check covers both.
  auto* ship = dynamic_cast<TNavalUnit*>(convoy.GetUnit(session()));
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->Convoy(), 3);
  EXPECT_EQ(units().Count(), before + 2);
}

TEST_F(SetupUnitsTest, WhenNoUnitFitsARecordGivesNoneAndChangesNothing) {
  // Keeps the force pool from being empty: a unit is there, but it fits none of the four records.
  Land(utInfantry, false);
  // The state of the dice is compared at the end, because even a roll with nothing to choose from
  // would change every roll after it.
  const std::string dice = session().Dice().SaveState();
  TLandSetupUnit mountain;
  mountain.FUnitType = utMountain;
  mountain.Country = fixture::Germany;
  THeadquartersSetupUnit hq;
  hq.FUnitType = utInfantryHQ;
  hq.Country = fixture::Germany;
  hq.Name = "Guderian";
  TAirSetupUnit plane;
  plane.FUnitType = utLandAir;
  plane.Country = fixture::Germany;
  TLandSetupUnit territorial;  // a territorial without a set-up group
  territorial.FUnitType = utTerritorial;
  territorial.Country = fixture::Germany;
  // The four records have different classes, so each is cast to the common base to let one list
  // hold them all.
  for (const TSetupUnit* record :
       {static_cast<const TSetupUnit*>(&mountain), static_cast<const TSetupUnit*>(&hq),
        static_cast<const TSetupUnit*>(&plane), static_cast<const TSetupUnit*>(&territorial)}) {
    EXPECT_EQ(record->GetUnit(session()), nullptr) << record->Description();
  }
  EXPECT_EQ(session().Dice().SaveState(), dice);
}

}  // namespace
}  // namespace veltrana::testing
