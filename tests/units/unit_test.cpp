// The unit's packed state: every property round-trips through its field of
// the eight words and never touches the bits around it.

#include <functional>
#include <string>
#include <vector>

#include "game/supply_tables.h"
#include "unit_fixture.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"

namespace veltrana::testing {
namespace {

// Checks the unit's packed words from both sides: through the typed accessors and through the raw
// words that GetData and SetData expose. Each row of a table joins a field's position to its
// setter and getter, and one loop drives all the rows. Fields whose accessors clamp, share bits or
// depend on the kind of unit or an optional rule have tests of their own. The remaining tests
// cover what surrounds the state: supply paths and sources taken when units are made, country
// lists kept in order, and the country a unit acts or is supplied for.
struct FieldCase {
  const char* Name;
  // Gives the word the bits lie in with their mask and width, so the test can look at the raw word
  // behind the accessors.
  TUnitField Field;
  // One signature serves flags, enums and narrow integers alike; each row casts to its setter's
  // own type. That cast may already cut a value: 256 becomes 0 on its way into an 8-bit parameter.
  std::function<void(TUnit&, std::uint32_t)> Set;
  std::function<std::uint32_t(const TUnit&)> Get;
};

// Belongs to fields that store the value as given and cut it to their width. A field that clamps,
// such as the year, would fail the too-wide check and is left to its own test.
std::vector<FieldCase> PlainFields() {
  return {
      {"NotBuilt", TUnit::kNotBuilt, [](TUnit& u, std::uint32_t v) { u.SetNotBuilt(v); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.NotBuilt()); }},
      {"NoAdjacentZOC", TUnit::kNoAdjacentZOC,
       [](TUnit& u, std::uint32_t v) { u.SetNoAdjacentZOC(v); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.NoAdjacentZOC()); }},
      {"UnitIDRead", TUnit::kUnitIDRead,
       [](TUnit& u, std::uint32_t v) { u.SetUnitIDRead(static_cast<std::uint16_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.UnitIDRead()); }},
      {"TransType", TUnit::kTransType,
       [](TUnit& u, std::uint32_t v) { u.SetTransType(static_cast<TTransType>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.TransType()); }},
      {"Kamikaze", TUnit::kKamikaze, [](TUnit& u, std::uint32_t v) { u.SetKamikaze(v); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.Kamikaze()); }},
      {"FortHexsides", TUnit::kFortHexsides,
       [](TUnit& u, std::uint32_t v) { u.SetFortHexsides(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.FortHexsides()); }},
      {"TransLink2", TUnit::kTransLink2,
       [](TUnit& u, std::uint32_t v) { u.SetTransLinkID(2, static_cast<std::uint16_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.GetTransLinkID(2)); }},
      {"Sentry", TUnit::kSentry, [](TUnit& u, std::uint32_t v) { u.SetSentry(v); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.Sentry()); }},
      {"Isolated", TUnit::kIsolated, [](TUnit& u, std::uint32_t v) { u.SetIsolated(v); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.Isolated()); }},
      {"Column", TUnit::kColumn,
       [](TUnit& u, std::uint32_t v) { u.SetColumn(static_cast<std::uint16_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.Column()); }},
      {"Row", TUnit::kRow,
       [](TUnit& u, std::uint32_t v) { u.SetRow(static_cast<std::uint16_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.Row()); }},
      {"SeaArea", TUnit::kSeaArea,
       [](TUnit& u, std::uint32_t v) { u.SetSeaArea(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.SeaArea()); }},
      {"ParentCarrierSection", TUnit::kParentCarrierSection,
       [](TUnit& u, std::uint32_t v) { u.SetParentCarrierSection(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.ParentCarrierSection()); }},
      {"OffensivePts", TUnit::kOffensivePts,
       [](TUnit& u, std::uint32_t v) { u.SetOffensivePts(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.OffensivePts()); }},
      {"InvasionSeaArea", TUnit::kInvasionSeaArea,
       [](TUnit& u, std::uint32_t v) { u.SetInvasionSeaArea(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.InvasionSeaArea()); }},
      {"Points", TUnit::kPoints,
       [](TUnit& u, std::uint32_t v) { u.SetPoints(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.Points()); }},
      {"Role", TUnit::kRole, [](TUnit& u, std::uint32_t v) { u.SetRole(static_cast<TAirRole>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.Role()); }},
      {"RangeUsed", TUnit::kRangeUsed,
       [](TUnit& u, std::uint32_t v) { u.SetRangeUsed(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.RangeUsed()); }},
      {"Working8Bits", TUnit::kWorking8Bits,
       [](TUnit& u, std::uint32_t v) { u.SetWorking8Bits(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.Working8Bits()); }},
      {"MPUsed", TUnit::kMPUsed,
       [](TUnit& u, std::uint32_t v) { u.SetMPUsed(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.MPUsed()); }},
      {"SetupStatus", TUnit::kSetupStatus,
       [](TUnit& u, std::uint32_t v) { u.SetSetupStatus(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.SetupStatus()); }},
      {"SetupGroupIndex", TUnit::kSetupGroupIndex,
       [](TUnit& u, std::uint32_t v) { u.SetSetupGroupIndex(static_cast<std::uint16_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.SetupGroupIndex()); }},
      {"BuiltThisTurn", TUnit::kBuiltThisTurn,
       [](TUnit& u, std::uint32_t v) { u.SetBuiltThisTurn(v); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.BuiltThisTurn()); }},
      {"BitmapPage", TUnit::kBitmapPage,
       [](TUnit& u, std::uint32_t v) { u.SetBitmapPage(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.BitmapPage()); }},
      {"BitmapCell", TUnit::kBitmapCell,
       [](TUnit& u, std::uint32_t v) { u.SetBitmapCell(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.BitmapCell()); }},
      {"FromColumn", TUnit::kFromColumn,
       [](TUnit& u, std::uint32_t v) { u.SetFromColumn(static_cast<std::uint16_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.FromColumn()); }},
      {"FromRow", TUnit::kFromRow,
       [](TUnit& u, std::uint32_t v) { u.SetFromRow(static_cast<std::uint8_t>(v)); },
       [](const TUnit& u) { return static_cast<std::uint32_t>(u.FromRow()); }},
  };
}

TEST_F(UnitTest, EveryPlainFieldRoundTripsAndKeepsItsNeighbours) {
  // The raw writes below also overwrite the country bits. A unit without a country is in no
  // country list that could fall out of step with them.
  auto* unit = new TLandUnit("Field", false, kNoCountryID, TUnitType::utInfantry, 1939);
  for (const FieldCase& c : PlainFields()) {
    SCOPED_TRACE(c.Name);
    const std::uint32_t max = c.Field.Max();
    const std::uint32_t outside = ~c.Field.Mask();
    // Every bit around the field is set and the field itself is empty. For a field in the lowest 4
    // bits this is 0xFFFFFFF0.
    unit->SetData(c.Field.Word, outside);
    c.Set(*unit, max);
    // Filling the field must complete the word to all ones; a setter that cleared a neighbour
    // would leave a hole.
    EXPECT_EQ(unit->GetData(c.Field.Word), 0xFFFFFFFFu);
    EXPECT_EQ(c.Get(*unit), max);
    c.Set(*unit, 0);
    // Writing 0 has to clear the old bits first. A setter that merely merged the new value in
    // would leave the word full.
    EXPECT_EQ(unit->GetData(c.Field.Word), outside);
    // A value too wide for the field is cut to it.
    if (c.Field.Width > 1) {
      // One-bit fields are left out because their maximum plus one is 2, which turns into true and
      // would set the flag where this check expects 0.
      c.Set(*unit, max + 1);
      EXPECT_EQ(unit->GetData(c.Field.Word), outside);
    }
  }
}

TEST_F(UnitTest, ANewUnitStartsInTheFutureForcePoolWithoutCountryOrLinks) {
  auto* unit = new TLandUnit("Fresh", true, kNoCountryID, TUnitType::utArmor, 1940);
  EXPECT_EQ(unit->Country(), kNoCountryID);
  EXPECT_EQ(unit->GetTransLink(1), nullptr);
  // A missing link needs a number of its own, since 0 is a real unit: the one made here has ID 0.
  EXPECT_EQ(unit->GetTransLinkID(2), kNoUnitID);
  EXPECT_EQ(unit->UnitPlace(), TUnitPlacement::upFutureForcePool);
  // The place is held in the packed words and again as separate flags, and a new unit must have
  // the two in agreement.
  EXPECT_TRUE(unit->InFutureForcePool);
  EXPECT_FALSE(unit->BeenRemoved);
  EXPECT_FALSE(unit->OnMap);
  EXPECT_EQ(unit->ID, 0);
  // Links "no unit", and out of supply until its supply is traced.
  EXPECT_EQ(unit->GetData(2), 0x43FFFFFFu);
  EXPECT_EQ(unit->GetData(1), 0u);
  EXPECT_EQ(unit->Year(), 1940);
  EXPECT_TRUE(unit->Small());
  EXPECT_EQ(units().GetItem(0), unit);
}

// Supply paths and sources are numbered by the order units are made, which
// every computer shares; a plane made for one computer's display takes none.
TEST_F(UnitTest, UnitsTakeSupplyPathsAndHQsBecomeSourcesInTheOrderTheyAreMade) {
  auto* infantry = new TLandUnit("", false, fixture::Germany, TUnitType::utInfantry, 1940);
  auto* partisan = new TLandUnit("", false, fixture::Poland, TUnitType::utPartisan, 1940);
  auto* hq = new TLandUnit("Rommel", false, fixture::Australia, TUnitType::utInfantryHQ, 1940);
  // A detached unit lives in a local variable and stays out of the game's table, so it is
  // destroyed at the end of the test and uses up no shared number.
  TAirUnit display("Seafire", 1942, TUnitType::utCarrierAir, fixture::UnitedKingdom,
                   TUnitEntry::Detached);
  auto* ship = new TNavalUnit("Hood", fixture::UnitedKingdom, TUnitType::utBattleship, 1940);

  EXPECT_EQ(infantry->SupplyPathIndex, 0);
  EXPECT_EQ(infantry->SupplyStatus(), TSupplyStatus::ussOutOfSupply);
  EXPECT_EQ(partisan->SupplyPathIndex, -1);
  // A partisan has no path to trace, shown by -1, so it starts in supply where the infantry starts
  // out of it.
  EXPECT_EQ(partisan->SupplyStatus(), TSupplyStatus::ussInSupply);
  EXPECT_EQ(partisan->HQSupplySource, -1);
  EXPECT_EQ(display.SupplyPathIndex, -1);
  // The HQ's own path, then its source's 26 paths.
  EXPECT_EQ(hq->SupplyPathIndex, 1);
  // The infantry takes path 0, the HQ 1, its source 2 to 27 and the ship 28. The partisan and the
  // display plane in between take none, or every later number would shift.
  EXPECT_EQ(ship->SupplyPathIndex, 28);
  TSupplyTables& supply = *session().supplyTables;
  // The sum is 1 for the infantry, 1 for the HQ, 26 for its source and 1 for the ship.
  EXPECT_EQ(supply.Paths.Count(), 29);
  ASSERT_EQ(hq->HQSupplySource, 0);
  const TSupply_Source& source = *supply.Sources.GetItem(0);
  EXPECT_EQ(source.MasterIndex, 0);
  EXPECT_EQ(source.UnitID, hq->ID);
  EXPECT_EQ(source.FName, "Rommel");
  EXPECT_EQ(source.SourceNodeType, TNodeTypes::nodHQSecondary);
  EXPECT_FALSE(source.PrimarySupply);
  // An Australian HQ serves the Commonwealth.
  EXPECT_EQ(source.BelongsTo, country(fixture::Commonwealth));
  EXPECT_EQ(source.PurePathIndex, 2);
  // The source's paths run without a gap from 2, its pure path, to 27, the last aligned one.
  EXPECT_EQ(source.AlignedPath[19], 27);
  // A path is only reserved when the unit is made: it is marked as still to be found and has no
  // connection.
  EXPECT_TRUE(supply.Paths.GetItem(27)->NeedsToFindPath);
  EXPECT_EQ(supply.Paths.GetItem(27)->Connection, -1);
}

TEST_F(UnitTest, YearsOutsideTheirFieldsAreClampedWithoutSpilling) {
  auto* unit = new TLandUnit("Years", false, fixture::Germany, TUnitType::utInfantry, 1941);
  // The same number goes to both setters, and the other two columns give what each should read
  // back.
  struct Case {
    std::uint16_t Written, Year, Arrives;
  };
  // The year holds 1890 to 1953 and the arrival year 1932 to 1963, and the ends are tried on both
  // sides. So 1960 reads as 1953 for the first but stays 1960 for the second, and 1931 is kept by
  // the first and raised to 1932 by the second.
  for (const Case& c : {Case{1889, 1890, 1932}, Case{1953, 1953, 1953}, Case{1960, 1953, 1960},
                        Case{1963, 1953, 1963}, Case{1990, 1953, 1963}, Case{1931, 1931, 1932}}) {
    SCOPED_TRACE(c.Written);
    unit->SetYear(c.Written);
    unit->SetYearArrives(c.Written);
    EXPECT_EQ(unit->Year(), c.Year);
    EXPECT_EQ(unit->YearArrives(), c.Arrives);
    // These values were not written by the test, so a change in one of them would mean that a year
    // had run over into other bits.
    EXPECT_EQ(unit->Country(), fixture::Germany);
    EXPECT_FALSE(unit->NotBuilt());
    EXPECT_EQ(unit->Role(), TAirRole::rUndecided);
  }
}

TEST_F(UnitTest, SectionsAboveThreeReadAsFour) {
  auto* unit = new TNavalUnit("Box", fixture::Germany, TUnitType::utCruiser, 1939);
  // Eight values are tried, and the top four all read as 4: a stored 7 reads as 4, while 3 stays
  // 3.
  for (std::uint8_t stored = 0; stored < 8; ++stored) {
    unit->SetSection(stored);
    EXPECT_EQ(unit->Section(), stored > 3 ? 4 : stored) << int{stored};
  }
}

TEST_F(UnitTest, ReorganisationMarksShareTheWorkingByte) {
  auto* unit = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utArmorHQ, 1939);
  // The low bits are filled first so that the marks can be seen to leave them alone.
  unit->SetWorking8Bits(0x15);
  unit->SetUsedCooperatingReorgPts(true);
  // Setting the armour HQ mark takes away the cooperating mark set just before, so the order of
  // these two calls decides which one remains.
  unit->SetUsedArmorHQPts(true);
  EXPECT_TRUE(unit->UsedArmorHQPts());
  EXPECT_FALSE(unit->UsedCooperatingReorgPts());
  // The byte is the 0x15 from the start with 0x80 added by the armour HQ mark; the cooperating
  // mark has left no trace.
  EXPECT_EQ(unit->Working8Bits(), 0x95);
}

TEST_F(UnitTest, SupplyStatusWritesTheMarkAndIsolation) {
  auto* unit = new TLandUnit("Cut off", false, fixture::Germany, TUnitType::utInfantry, 1939);
  unit->SetSupplyStatus(TSupplyStatus::ussIsolated);
  EXPECT_TRUE(unit->OutOfSupply());
  EXPECT_TRUE(unit->Isolated());
  EXPECT_EQ(unit->SupplyStatus(), TSupplyStatus::ussIsolated);
  // Emergency supply does not alter the supply status. It makes OutOfSupply read false while it
  // lasts.
  unit->SetEmergencySupply(true);
  EXPECT_FALSE(unit->OutOfSupply());
  unit->SetSupplyStatus(TSupplyStatus::ussInSupply);
  // OutOfSupply would read false here in any case because of the emergency supply, so the mark
  // itself is asked for.
  EXPECT_FALSE(unit->CannotTraceSupplyPath());
  EXPECT_FALSE(unit->Isolated());
}

TEST_F(UnitTest, FoldedShipTypesFollowTheirOptionalRules) {
  auto* amph = new TNavalUnit("", fixture::Germany, TUnitType::utAmphibious, 1942);
  // The unit has no name, so its view name is built from its type and this number.
  amph->SetUnitIDRead(77);
  EXPECT_EQ(amph->UnitType(), TUnitType::utNavalTransport);
  EXPECT_EQ(amph->ViewName(), "Naval Transport 77");
  EXPECT_EQ(amph->ShortTypeName(), "TRS");
  // The type is worked out at each call, so the same unit changes type once the rule is on and
  // need not be made again.
  SetOption(TOptionalRule::AmphibiousRules, true);
  EXPECT_EQ(amph->UnitType(), TUnitType::utAmphibious);
  EXPECT_EQ(amph->ViewName(), "Amphibious 77");
}

TEST_F(UnitTest, KindOnlyFlagsReadFalseForOtherKinds) {
  auto* ship = new TNavalUnit("Ship", fixture::Germany, TUnitType::utCruiser, 1939);
  auto* land = new TLandUnit("Land", false, fixture::Germany, TUnitType::utInfantry, 1939);
  // The setters accept the value for any kind of unit; it is the getters that answer false when
  // the flag does not apply to that kind.
  ship->SetSmall(true);
  ship->SetDoubled(true);
  land->SetForcedAbort(true);
  land->SetAbortedThisCombat(true);
  EXPECT_FALSE(ship->Small());
  EXPECT_FALSE(ship->Doubled());
  EXPECT_FALSE(land->ForcedAbort());
  EXPECT_FALSE(land->AbortedThisCombat());
  // The same flag on a ship reads true, which shows that the false above came from the kind of
  // unit and not from a setter that does nothing.
  ship->SetAbortedThisCombat(true);
  EXPECT_TRUE(ship->AbortedThisCombat());
}

TEST_F(UnitTest, RenamingKeepsTheCountryListSortedByName) {
  new TLandUnit("B Corps", false, fixture::Germany, TUnitType::utInfantry, 1939);
  auto* c = new TLandUnit("C Corps", false, fixture::Germany, TUnitType::utInfantry, 1939);
  new TLandUnit("D Corps", false, fixture::Germany, TUnitType::utInfantry, 1939);
  // The new name sorts before B Corps, so the unit has to move from the second place to the first.
  // A rename that left it in place would break the order of the list.
  c->SetName("A Corps");
  TCountryUnitList& list = CountryUnits(*country(fixture::Germany)->AsSubCountry());
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetItem(0), c);
  EXPECT_EQ(list.GetItem(1)->Name(), "B Corps");
  // Changing the country takes the unit out of one list and puts it in the other, so the German
  // count falls from 3 to 2.
  c->SetCountry(fixture::Italy);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(CountryUnits(*country(fixture::Italy)->AsSubCountry()).GetItem(0), c);
}

// Land units decide by their reserve and city instead.
TEST_F(UnitTest, ReinforcementComparesYearAndTurnApart) {
  // The unit is due in May/Jun 1942. Nov/Dec 1941 fails on the year although the turn is later,
  // and Mar/Apr 1943 fails on the turn although the year is later. Only when both parts are
  // reached, as in May/Jun 1942, may it come in.
  auto* unit = new TNavalUnit("New", fixture::Germany, TUnitType::utCruiser, 1941);
  unit->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tMayJun);
  unit->SetYearArrives(1942);
  session().Game()->BypassDate(TDate(TTurn::tNovDec, 1941));
  EXPECT_FALSE(unit->CanReinforce());
  session().Game()->BypassDate(TDate(TTurn::tMarApr, 1943));
  EXPECT_FALSE(unit->CanReinforce());
  session().Game()->BypassDate(TDate(TTurn::tMayJun, 1942));
  EXPECT_TRUE(unit->CanReinforce());
}

TEST_F(UnitTest, OnlyTheNotionalUnitCannotBeDisrupted) {
  // The two units are made alike except for the name, and that is what sets the notional one
  // apart.
  auto* notional = new TLandUnit("Notional", false, fixture::Germany, TUnitType::utInfantry, 1939);
  auto* other = new TLandUnit("Other", false, fixture::Germany, TUnitType::utInfantry, 1939);
  EXPECT_FALSE(notional->CanDisrupt());
  EXPECT_TRUE(other->CanDisrupt());
}

}  // namespace
}  // namespace veltrana::testing

namespace veltrana::testing {
namespace {

TEST_F(UnitTest, HexesAreTakenOnBehalfOfTheUnitsControllingCountry) {
  using enum TUnitType;
  struct Case {
    const char* What;
    TUnitType Type;
    TCountryID Country;
    TScenarioType Scenario;
    TCountryID Expected;
  };
  // The cases come partly in pairs that differ in one thing: a Communist Chinese partisan and
  // infantry show the effect of the type, and Italian infantry in two scenarios that of the
  // scenario.
  const Case cases[] = {
      {"a Communist Chinese partisan for China", utPartisan, fixture::CommunistChina,
       TScenarioType::scBarbarossa, fixture::China},
      {"a Polish partisan for Poland", utPartisan, fixture::Poland, TScenarioType::scBarbarossa,
       fixture::Poland},
      {"Communist Chinese infantry for Communist China", utInfantry, fixture::CommunistChina,
       TScenarioType::scBarbarossa, fixture::CommunistChina},
      {"Italians in Barbarossa for Germany", utInfantry, fixture::Italy,
       TScenarioType::scBarbarossa, fixture::Germany},
      {"Italians elsewhere for Italy", utInfantry, fixture::Italy, TScenarioType::scGlobalWar,
       fixture::Italy},
      {"Australians for the Commonwealth", utInfantry, fixture::Australia,
       TScenarioType::scBarbarossa, fixture::Commonwealth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The scenario is read when the question is asked, so it has to be set anew for each case.
    session().setup.scenario = c.Scenario;
    auto* unit = new TLandUnit("", false, c.Country, c.Type, 1941);
    EXPECT_EQ(unit->ControllingHexCountry(), c.Expected);
  }
}

TEST_F(UnitTest, TerritorialsAreSuppliedFromTheirOwnTerritory) {
  // Half-conquered Poland supplies its units from its new home country,
  // except its territorials.
  TMinorCountry* poland = minor(fixture::Poland);
  // Both fields are needed for the half-conquered state: a conqueror, and a new home country from
  // which the units are then supplied.
  poland->Conqueror = major(TMajorCountries::mcGermany);
  poland->NewHomeCountry = minor(fixture::Spain);
  auto* territorial = new TLandUnit("", false, fixture::Poland, TUnitType::utTerritorial, 1941);
  auto* infantry = new TLandUnit("", false, fixture::Poland, TUnitType::utInfantry, 1941);
  EXPECT_EQ(territorial->HomeCountrySupply(), fixture::Poland);
  // The infantry shares the country and year of the territorial and differs in type, so the move
  // to Spain follows from the type alone.
  EXPECT_EQ(infantry->HomeCountrySupply(), fixture::Spain);
}

}  // namespace
}  // namespace veltrana::testing
