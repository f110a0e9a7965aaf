// The small rule questions of a unit: search numbers at sea, garrison and
// oil values, loading from a hex, returning to base.

#include <gtest/gtest.h>

#include "countries/country_vichy_group.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "relations_fixture.h"
#include "stack_fixture.h"
#include "standins/rule_not_built.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "support/land_combats.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/unit_rules.h"
#include "world/hex_grid.h"
#include "world/hex_list.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;

// Puts one unit at a time into a small world, asks it a rule question, changes a condition and
// asks again, so the difference between two answers shows what the rule depends on. The helper
// here and the base fixture supply units and the hexes kLand, kOtherLand and kSea; tests that need
// powers at war use the second fixture instead. Within a test the steps build on each other:
// options, phase, sides and flags set earlier stay in force for later expectations, so moving a
// line can change what it checks.
class UnitRuleQueriesTest : public StackTest {
 protected:
  // The base SetUp comes first because the session it prepares is written to right after. 0x1FF
  // sets the nine lowest bits of the major-country mask, and set() without arguments turns on
  // every flag of the country set.
  void SetUp() override {
    StackTest::SetUp();
    session().setup.legalMajorCountries = 0x1FF;
    session().setup.legalCountries.set();
  }
  // Placing a ship on a sea hex is followed here by setting AtSea and the section by hand, so
  // callers get a ship whose sea state is complete. The section matters to the caller: the
  // return-to-base test begins in section 0, where a cruiser has to go home.
  TNavalUnit* ShipAtSea(TUnitType type, TSectionRange section) {
    TNavalUnit* ship = Ship(type);
    Place(*ship, kSea);
    ship->AtSea = true;
    ship->SetSection(section);
    return ship;
  }
};

// Every power at peace but Germany and Italy against the Commonwealth.
class UnitRuleQueriesAtWarTest : public RelationsWorldTest {};

// All carrier figures are for section 2. Without the option a capacity of 7 gives 3; with it, 7
// gives 4, 5 gives 3 and 3 gives 2. The cruiser in section 1 gives 1.
TEST_F(UnitRuleQueriesTest, SearchNumberOfACarrierGoesByItsPlanesRange) {
  TNavalUnit* carrier = ShipAtSea(utCarrier, 2);
  carrier->SetAirCapacity(7);
  EXPECT_EQ(carrier->Search_Number(), 3);
  SetOption(TOptionalRule::OptionalCVSearching, true);
  EXPECT_EQ(carrier->Search_Number(), 4);
  carrier->SetAirCapacity(5);
  EXPECT_EQ(carrier->Search_Number(), 3);
  carrier->SetAirCapacity(3);
  EXPECT_EQ(carrier->Search_Number(), 2);
  // Capacity goes back to 7, worth 4 a few lines up, so the fall to 2 comes from the damage alone.
  carrier->SetAirCapacity(7);
  carrier->SetDamaged(true);
  EXPECT_EQ(carrier->Search_Number(), 2);
  EXPECT_EQ(ShipAtSea(utCruiser, 1)->Search_Number(), 1);
  TLandUnit* infantry = Infantry();
  Place(*infantry, kLand);
  // A unit on land answers -1 rather than 0, so callers must not add the result up unchecked.
  EXPECT_EQ(infantry->Search_Number(), -1);
}

TEST_F(UnitRuleQueriesTest, GarrisonAndOilValues) {
  // The second constructor argument, true, makes this the division. It is worth 0.5 as a garrison
  // but 0 as a corps, while the armor counts 2 as a garrison and still 1 as a corps: the two
  // values are separate scales.
  auto* division = new TLandUnit("", true, fixture::Germany, utInfantry, 1941);
  TLandUnit* corps = Infantry();
  auto* armor = new TLandUnit("", false, fixture::Germany, utArmor, 1941);
  auto* fighter = new TAirUnit("", 1941, utFighter, fixture::Germany);
  EXPECT_EQ(division->GarrisonValue(), 0.5);
  EXPECT_EQ(corps->GarrisonValue(), 1);
  EXPECT_EQ(armor->GarrisonValue(), 2);
  EXPECT_EQ(fighter->GarrisonValue(), 1);
  // Disruption alone takes the same corps from 1 to 0. It stays disrupted for the oil checks
  // below.
  corps->SetDisrupted(true);
  EXPECT_EQ(corps->GarrisonValue(), 0);
  EXPECT_EQ(division->CorpsValue(), 0);
  EXPECT_EQ(armor->CorpsValue(), 1);

  // Oil already given counts in twentieths.
  armor->SetWorking8Bits(2);
  // Raw currency runs 10,000 to the unit, so 2 twentieths are 0.1 oil, or raw 1000, taken off the
  // full need.
  EXPECT_EQ(armor->CurrOilNeeded(), armor->OilNeeded() - TCurrency::FromRaw(1000));
  corps->SetWorking8Bits(10);
  // Ten twentieths are 0.5 oil, after which this corps has nothing left to ask for.
  EXPECT_EQ(corps->CurrOilNeeded(), TCurrency{});
  // A convoy of 20 points needs 1 oil; half of it given leaves 0.5.
  TNavalUnit* convoy = Ship(utConvoy);
  convoy->SetConvoy(20);
  // The next expectation rests on a full need of exactly 1: 1 less 10 twentieths is 0.5, raw 5000.
  // Stopping here keeps a changed convoy rate from showing up as a fault in the subtraction.
  ASSERT_EQ(convoy->OilNeeded(), TCurrency::FromUnits(1));
  convoy->SetWorking8Bits(10);
  EXPECT_EQ(convoy->CurrOilNeeded(), TCurrency::FromRaw(5000));
}

TEST_F(UnitRuleQueriesTest, AmphibiousRulesLoadFromAPortlessCoastOnlyWithAnHQ) {
  TLandUnit* infantry = Infantry();
  Place(*infantry, kLand);
  EXPECT_TRUE(infantry->CanLoadFromHex());
  // The infantry has not moved since it could load, so the option is what refuses it. An HQ placed
  // in the same hex lifts the refusal again.
  SetOption(TOptionalRule::AmphibiousRules, true);
  EXPECT_FALSE(infantry->CanLoadFromHex());
  auto* hq = new TLandUnit("", false, fixture::Germany, utInfantryHQ, 1941);
  Place(*hq, kLand);
  EXPECT_TRUE(infantry->CanLoadFromHex());
  // The HQ still stands in this hex, so the refusal here comes from the unit being a partisan.
  auto* partisan = new TLandUnit("", false, fixture::Germany, utPartisan, 1941);
  Place(*partisan, kLand);
  EXPECT_FALSE(partisan->CanLoadFromHex());
}

// Being allowed to return and being obliged to are separate answers. Section 0 obliges the
// cruiser, section 1 does not, and a ship marked as staying at sea may not return at all.
TEST_F(UnitRuleQueriesTest, ReturningToBase) {
  TNavalUnit* cruiser = ShipAtSea(utCruiser, 0);
  EXPECT_TRUE(cruiser->CanReturnToBase());
  EXPECT_TRUE(cruiser->MustReturnToBase()) << "section 0 outside the staying phases";
  cruiser->SetSection(1);
  EXPECT_FALSE(cruiser->MustReturnToBase());
  cruiser->SetStayingAtSea(true);
  EXPECT_FALSE(cruiser->CanReturnToBase());
  // The convoy stands in section 0 just as the cruiser did at first, but its type frees it from
  // the obligation.
  EXPECT_FALSE(ShipAtSea(utConvoy, 0)->MustReturnToBase());
}

TEST_F(UnitRuleQueriesTest, AHeavyUnitIsNeverLegal) {
  TLegalUnitQuery q;
  q.Co = fixture::Germany;
  q.UnitType = utInfantry;
  // Asking once before Heavy is set proves that country and type pass by themselves, so the second
  // answer turns on that one field.
  EXPECT_TRUE(LegalUnit(session(), q));
  q.Heavy = true;
  EXPECT_FALSE(LegalUnit(session(), q));
}

TEST_F(UnitRuleQueriesTest, SentryForConvoyDutyAndShattering) {
  TNavalUnit* escort = ShipAtSea(utASWEscort, 1);
  TNavalUnit* cruiser = ShipAtSea(utCruiser, 1);
  escort->ApplySentryMode(TSentryMode::semoNone);
  EXPECT_FALSE(escort->Sentry());
  escort->ApplySentryMode(TSentryMode::semoConvoy);
  // Both ships get the same mode in the same section, yet only the escort comes out on sentry:
  // convoy duty depends on the type of ship as well as on the mode.
  cruiser->ApplySentryMode(TSentryMode::semoConvoy);
  EXPECT_TRUE(escort->Sentry());
  EXPECT_FALSE(cruiser->Sentry());
  auto* supply = new TLandUnit("", false, fixture::Germany, utSupply, 1941);
  EXPECT_FALSE(supply->CanShatter());
  EXPECT_TRUE(Infantry()->CanShatter());
}

// With the year at 1943, a unit of 1940 is three years old and may go, while one of 1941 is two
// and may not. InProduction is switched on and off again to show that it blocks even a unit old
// enough.
TEST_F(UnitRuleQueriesAtWarTest, ScrappingGoesByAgeAndASunkShipByItsSinkingDate) {
  SetYear(1943);
  auto* old = new TLandUnit("", false, fixture::Germany, utInfantry, 1940);
  auto* young = new TLandUnit("", false, fixture::Germany, utInfantry, 1941);
  EXPECT_TRUE(old->CanBeScrapped()) << "three years";
  EXPECT_FALSE(young->CanBeScrapped());
  old->InProduction = true;
  EXPECT_FALSE(old->CanBeScrapped()) << "in production";
  old->InProduction = false;
  // A neutral power's unit waits a fourth year.
  auto* american = new TLandUnit("", false, fixture::UnitedStates, utInfantry, 1940);
  // The extra year applies to a neutral power, so the test stops if the United States is at war.
  // In 1943 its unit of 1940 has waited three years and stays; changed to 1939 it has waited four
  // and goes.
  ASSERT_TRUE(american->ControllingMajorPower()->Neutral());
  EXPECT_FALSE(american->CanBeScrapped());
  american->SetYear(1939);
  EXPECT_TRUE(american->CanBeScrapped());
  // An aircraft waiting in the reserve pool stays.
  auto* fighter = new TAirUnit("", 1939, utFighter, fixture::Germany);
  // Four years old and of a power at war, the fighter passes on age, which leaves the reserve pool
  // flag as the sole reason for the refusal below.
  EXPECT_TRUE(fighter->CanBeScrapped());
  fighter->InReservePool = true;
  EXPECT_FALSE(fighter->CanBeScrapped());

  // At set-up a young ship sunk in history goes only once its sinking date
  // has passed.
  auto* sunk = new TNavalUnit("", fixture::Germany, utCruiser, 1942);
  // A ship of 1942 is one year old in 1943, too young to go by age, so the sinking date of 1 March
  // 1943 has to decide. The January-February turn lies before it, the May-June turn after it.
  sunk->SetSunkYear(1943);
  sunk->SetSunkMonth(3);
  sunk->SetSunkDay(1);
  SetPhase(TPhase::pSetup);
  session().Game()->BypassDate(TDate(TTurn::tJanFeb, 1943));
  EXPECT_FALSE(sunk->CanBeScrapped()) << "March is not past in January";
  session().Game()->BypassDate(TDate(TTurn::tMayJun, 1943));
  EXPECT_TRUE(sunk->CanBeScrapped());
  // The date stays at May-June, past the sinking, so the change of phase is what withdraws the
  // permission.
  SetPhase(TPhase::pProduction);
  EXPECT_FALSE(sunk->CanBeScrapped()) << "only at set-up";
}

TEST_F(UnitRuleQueriesTest, RenamingSparesMilitiaFactoriesAndReservedNames) {
  EXPECT_TRUE(Infantry()->CanRename());
  EXPECT_FALSE((new TLandUnit("Lyons", false, fixture::France, utMilitia, 1939))->CanRename());
  EXPECT_FALSE((new TLandUnit("", false, fixture::Germany, utTerritorial, 1939))->CanRename());
  // Plain infantry like the first unit, which may be renamed, so here it is the name that forbids
  // it.
  EXPECT_FALSE((new TLandUnit("Notional", false, fixture::Germany, utInfantry, 1939))->CanRename());
  EXPECT_FALSE(
      (new TLandUnit("CBI Command", false, fixture::UnitedStates, utInfantryHQ, 1942))->CanRename());
}

TEST_F(UnitRuleQueriesTest, ForcePoolKindsThatNeedAnOptionalRule) {
  EXPECT_TRUE(ForcePoolLegal(session(), TForcePool::fpInfantry));
  EXPECT_TRUE(ForcePoolLegal(session(), TForcePool::fpCarrier));
  // Each pool is asked before and after its own rule is switched on. The rules stay on as the loop
  // proceeds, so the anti-tank pool, for instance, must still be illegal with SkiTroops already in
  // force.
  for (auto [pool, rule] : {std::pair{TForcePool::fpSki, TOptionalRule::SkiTroops},
                            std::pair{TForcePool::fpAntiTank4, TOptionalRule::Artillery},
                            std::pair{TForcePool::fpCarrierAir1, TOptionalRule::CarrierPlanes},
                            std::pair{TForcePool::fpRetrainPilot, TOptionalRule::Pilots},
                            std::pair{TForcePool::fpArmoredMarine, TOptionalRule::Divisions},
                            std::pair{TForcePool::fpOffensive, TOptionalRule::Offensive}}) {
    SCOPED_TRACE(static_cast<int>(pool));
    EXPECT_FALSE(ForcePoolLegal(session(), pool));
    SetOption(rule, true);
    EXPECT_TRUE(ForcePoolLegal(session(), pool));
  }
  // Divisions was switched on in the loop and does not open this pool; ConstructionEngineers is
  // needed.
  EXPECT_FALSE(ForcePoolLegal(session(), TForcePool::fpEngineer));
  SetOption(TOptionalRule::ConstructionEngineers, true);
  EXPECT_TRUE(ForcePoolLegal(session(), TForcePool::fpEngineer));
}

TEST_F(UnitRuleQueriesTest, AMilitiaStandsForACityOfItsName) {
  TMap& map = *session().map;
  map.SetHexCountryID(kOtherLand.x, kOtherLand.y, fixture::France);
  map.SetCity(kOtherLand.x, kOtherLand.y, TCityTypes::cyCity);
  // The label carries the name the militia is matched with, and the match ignores case: LYONS on
  // the map answers for the unit Lyons. A militia whose name no city bears, like Paris below, gets
  // kNoHex.
  map.SetCityPortLabel(kOtherLand.x, kOtherLand.y,
                       map.AddLabel(new TMapLabel("LYONS", kOtherLand.x, kOtherLand.y, 0, 0, 0, 0,
                                                  0, 0, 8, 0)));
  map.FCityList.Add(TSiteClass::City, kOtherLand.x, kOtherLand.y, nullptr);
  auto* lyons = new TLandUnit("Lyons", false, fixture::France, utMilitia, 1939);
  EXPECT_EQ(lyons->UnitCity(), kOtherLand);
  auto* paris = new TLandUnit("Paris", false, fixture::France, utMilitia, 1939);
  EXPECT_EQ(paris->UnitCity(), kNoHex);
  // The city of a city-based volunteer is kept with the unit.
  auto* volunteer = new TLandUnit("", false, fixture::Germany, utInfantry, 1939);
  EXPECT_EQ(volunteer->UnitCity(), kNoHex);
  // The same unit answered kNoHex a line above. Once marked lrCBV it answers with its stored
  // column and row, column first: 12 and 34 give {12, 34}.
  volunteer->SetReserve(TLandReserve::lrCBV);
  volunteer->SetCityColumn(12);
  volunteer->SetCityRow(34);
  EXPECT_EQ(volunteer->UnitCity(), (TSmallPoint{12, 34}));
}

TEST_F(UnitRuleQueriesTest, TheVichyGroupOfTheUnitsHex) {
  TLandUnit* infantry = Infantry();
  EXPECT_EQ(infantry->VichyGroup(), TVichyGroup::vgNone) << "off the map";
  Place(*infantry, kLand);
  TGovernedArea& germany = *country(fixture::Germany);
  EXPECT_EQ(infantry->VichyGroup(), CountryVichyGroup(session(), germany));
  EXPECT_EQ(infantry->VichyGroup(), TVichyGroup::vgOther) << "in Europe";
  // The unit does not move; setting Germany's flag in this set is enough to change its group. The
  // flag stays set, yet the ship at sea below still has none.
  session().Game()->MetropolitanVichyFrance.set(fixture::Germany);
  EXPECT_EQ(infantry->VichyGroup(), TVichyGroup::vgVichyFrance);
  TNavalUnit* ship = ShipAtSea(utCruiser, 1);
  EXPECT_EQ(ship->VichyGroup(), TVichyGroup::vgNone) << "at sea";

  // African territories split by their centre column.
  TGovernedArea& ethiopia = *country(fixture::Ethiopia);
  ethiopia.Africa = true;
  ethiopia.Asia = ethiopia.Pacific = false;
  // Asia and Pacific are cleared so that the country counts as African alone. Column 60 then falls
  // in the east, 20 in the west, and 300 in the west again, so the east is a band of columns and
  // not everything beyond a limit.
  ethiopia.SetCenterHex({60, 80});
  EXPECT_EQ(CountryVichyGroup(session(), ethiopia), TVichyGroup::vgEAfrica);
  ethiopia.SetCenterHex({20, 80});
  EXPECT_EQ(CountryVichyGroup(session(), ethiopia), TVichyGroup::vgWAfrica);
  ethiopia.SetCenterHex({300, 80});
  EXPECT_EQ(CountryVichyGroup(session(), ethiopia), TVichyGroup::vgWAfrica);
}

TEST_F(UnitRuleQueriesTest, AReplacementShipAndTheShipItReplaces) {
  // No ship is handed to another here. The pair is found by its shared name, and the replacement
  // flag decides the direction: ReplacedUnit leads from the flagged ship to the other,
  // ReplacementUnit leads back. Where there is no partner the answer is null.
  auto* original = new TNavalUnit("Lexington", fixture::UnitedStates, utCarrier, 1927);
  auto* replacement = new TNavalUnit("Lexington", fixture::UnitedStates, utCarrier, 1943);
  replacement->SetReplacement(true);
  auto* other = new TNavalUnit("Saratoga", fixture::UnitedStates, utCarrier, 1927);
  EXPECT_EQ(replacement->ReplacedUnit(), original);
  EXPECT_EQ(original->ReplacementUnit(), replacement);
  EXPECT_EQ(original->ReplacedUnit(), nullptr) << "not a replacement";
  EXPECT_EQ(replacement->ReplacementUnit(), nullptr);
  EXPECT_EQ(other->ReplacementUnit(), nullptr);
  EXPECT_EQ(Infantry()->ReplacedUnit(), nullptr);
}

TEST_F(UnitRuleQueriesTest, CheckingSupplySearchesOnlyForAUnitOnTheGround) {
  TLandUnit* infantry = Infantry();
  Place(*infantry, kLand);
  infantry->SetOutOfSupply(false);
  // No source anywhere: its own search finds no path, through record 40.
  bool changed = false;
  // The unit was put in supply just before, so finding no path is a real change and is reported as
  // one.
  infantry->CheckUnitSupply(false, changed);
  EXPECT_TRUE(changed);
  EXPECT_TRUE(infantry->OutOfSupply());
  EXPECT_TRUE(infantry->UnitSupplyChecked());
  // changed still holds true from the first call, so the expectation below also checks that
  // CheckUnitSupply writes false itself when nothing changes.
  infantry->CheckUnitSupply(false, changed);
  EXPECT_FALSE(changed);

  // A paradropping unit needs no path: it is in supply again, and its hex
  // is redrawn when asked.
  infantry->SetParadropping(true);
  // Emptying the record of redraws first makes the list below hold what this call alone redrew.
  // The first argument, true, is what asks for the redraw.
  views().Clear();
  infantry->CheckUnitSupply(true, changed);
  EXPECT_TRUE(changed);
  EXPECT_FALSE(infantry->OutOfSupply());
  EXPECT_EQ(views().redrawnHexes, (std::vector<ScriptedViews::Hex>{{kLand.x, kLand.y}}));
}

TEST_F(UnitRuleQueriesAtWarTest, NoAirAttackWithoutAFlyingEnemyBomber) {
  TLandUnit* infantry = Infantry();
  Place(*infantry, kLand);
  EXPECT_FALSE(infantry->AdjacentToAirAttack());
  EXPECT_FALSE(infantry->InAirAttackHex());
  EXPECT_FALSE(infantry->AirAttackHex(kSea)) << "a sea hex";

  // A British bomber in the air over the neighbouring hex.
  auto* bomber = new TAirUnit("", 1941, utLandAir, fixture::UnitedKingdom);
  Place(*bomber, kOtherLand);
  EXPECT_FALSE(infantry->AdjacentToAirAttack()) << "on the ground";
  // Placing the bomber leaves it on the ground; being the active unit puts it in flight. The
  // assertion below makes sure of that, since the following refusals would otherwise prove nothing
  // about where it flies.
  bomber->SetActiveUnit(true);
  ASSERT_TRUE(bomber->Flying());
  EXPECT_FALSE(infantry->InAirAttackHex()) << "not over the unit's hex";
  // The unit defends, on the non-phasing side, beside a friend under the bomber.
  EXPECT_FALSE(infantry->AdjacentToAirAttack()) << "on neither side of the phase";
  session().Game()->FPhasingSide = TSides::sdAllied;
  session().Game()->FNonPhasingSide = TSides::sdAxis;
  // The bomber needs somebody to attack in its hex. This friend provides the target, and the first
  // infantry, in the neighbouring hex, is then adjacent to the attack while the friend is in it.
  TLandUnit* friendUnderBomber = Infantry();
  Place(*friendUnderBomber, kOtherLand);
  EXPECT_TRUE(infantry->AdjacentToAirAttack());
  EXPECT_TRUE(infantry->AirAttackHex(kOtherLand));
  EXPECT_TRUE(friendUnderBomber->InAirAttackHex());
  // A hex whose air combat was avoided with surprise points is attacked no more.
  session().avoidedCombatHexes = std::make_unique<THexList>();
  session().avoidedCombatHexes->AddHex(kOtherLand);
  EXPECT_FALSE(infantry->AirAttackHex(kOtherLand));
  EXPECT_FALSE(friendUnderBomber->InAirAttackHex());
  // Dropping the list lifts the avoidance, so the refusals from here on have other causes.
  session().avoidedCombatHexes.reset();
  // On the phasing side only over a land combat whose units it stands with.
  session().Game()->FPhasingSide = TSides::sdAxis;
  session().Game()->FNonPhasingSide = TSides::sdAllied;
  EXPECT_FALSE(infantry->AirAttackHex(kOtherLand)) << "no combat there";
  // The attacker is a new German unit, not the infantry asked about. Standing with an attacker is
  // enough; the unit need not take part in the combat itself.
  TLandCombatHex& combat = DeclareLandCombat(session(), kOtherLand, {Infantry()});
  EXPECT_TRUE(infantry->AirAttackHex(kOtherLand)) << "beside an attacker of the combat there";
  // The German attacker is still in the combat, so one attacker the infantry does not cooperate
  // with is enough to turn the answer.
  combat.CombatHexUnits.Add(Land(fixture::Japan));
  TakeSides();
  EXPECT_FALSE(infantry->AirAttackHex(kOtherLand)) << "beside an attacker it does not stand with";
  // A surprise that avoided the combat answers alone.
  CreateSurpriseHexes(session());
  // The hex must be selected before the next line, which uses the result of SearchHex without
  // testing it.
  SelectSurpriseHex(session(), kOtherLand);
  session().surpriseHexes->SearchHex(kOtherLand)->AvoidCombat = true;
  EXPECT_FALSE(infantry->AdjacentToAirAttack());
  EXPECT_FALSE(infantry->AirAttackHex(kOtherLand));
}

TEST_F(UnitRuleQueriesTest, AttackingHexsideFacesTheCombatTheUnitTakesPartIn) {
  TLandUnit* infantry = Infantry();
  EXPECT_EQ(infantry->AttackingHexside(), std::nullopt) << "off the map";
  Place(*infantry, kLand);
  EXPECT_EQ(infantry->AttackingHexside(), std::nullopt) << "in no combat";
  // This combat is in the unit's own hex, which makes it the defender, so there is still no
  // hexside. The next one is in kOtherLand with the unit among the attackers, and the side between
  // the two hexes is the answer.
  DeclareLandCombat(session(), kLand);
  EXPECT_EQ(infantry->AttackingHexside(), std::nullopt) << "attacked, not attacking";
  DeclareLandCombat(session(), kOtherLand, {infantry});
  EXPECT_EQ(infantry->AttackingHexside(), ConnectingHexsideRange(kLand, kOtherLand));
  // On the move it attacks from where its stack was picked up.
  const TSmallPoint pickUp = TMap::AdjacentHex(kOtherLand.x, kOtherLand.y, 5);
  // The unit still stands in kLand, while the stack was picked up in another neighbour of the
  // attacked hex. The answer therefore has to come from PickUpPoint and not from the unit's own
  // position.
  stacks().MovingStack->PickUpPoint = MapLocationFull(pickUp);
  infantry->OnTheMove = true;
  EXPECT_EQ(infantry->AttackingHexside(), ConnectingHexsideRange(pickUp, kOtherLand));
  infantry->OnTheMove = false;
}

TEST_F(UnitRuleQueriesTest, ReturningToBaseLeavesNoMovingStackBehind) {
  TNavalUnit* cruiser = ShipAtSea(utCruiser, 1);
  EXPECT_FALSE(cruiser->CanReturnToBaseTo(kLand.x, kLand.y)) << "no friendly port";
  // Asking must leave no trace: after a refusal the cruiser is still on the map and the moving
  // stack is empty.
  EXPECT_TRUE(cruiser->OnMap);
  EXPECT_EQ(stacks().MovingStack->Count(), 0);

  // An aircraft returns where it flew from.
  auto* fighter = new TAirUnit("", 1941, utFighter, fixture::Germany);
  Place(*fighter, kLand);
  EXPECT_FALSE(fighter->CanReturnFromWhence()) << "it flew from nowhere";
  // The hex flown from is stored as a 16-bit column and an 8-bit row, hence the two different
  // casts. A row above 255 would not survive.
  fighter->SetFromColumn(static_cast<std::uint16_t>(kSea.x));
  fighter->SetFromRow(static_cast<std::uint8_t>(kSea.y));
  EXPECT_FALSE(fighter->CanReturnFromWhence()) << "at sea without a parent carrier";
  fighter->SetFromColumn(static_cast<std::uint16_t>(kOtherLand.x));
  fighter->SetFromRow(static_cast<std::uint8_t>(kOtherLand.y));
  EXPECT_FALSE(fighter->CanReturnFromWhence()) << "nobody holds the hex it flew from";
  fighter->SetKamikaze(true);
  EXPECT_FALSE(fighter->CanReturnFromWhence());
  EXPECT_FALSE(cruiser->CanReturnFromWhence()) << "not an aircraft";
}

// A militia without its city is told in an error box, naming the country
// searched last, and is not in reserve.
TEST_F(UnitRuleQueriesTest, AMilitiaWithoutItsCityIsAnError) {
  // No city is set up for Paris in this test, so the search must fail. The reserve mark and the
  // pool flag are both set, and the unit is still not in reserve.
  auto* paris = new TLandUnit("Paris", false, fixture::France, utMilitia, 1939);
  paris->SetReserve(TLandReserve::lrReserve);
  paris->InReservePool = true;
  EXPECT_FALSE(paris->MilitiaCityControlled());
  // The count is asserted before the entries are read, because indexing an empty list would be
  // undefined. It also holds the query to a single message.
  ASSERT_EQ(messages().Shown().size(), 1U);
  EXPECT_EQ(messages().Shown()[0].kind, platform::MessageKind::Error);
  EXPECT_EQ(messages().Shown()[0].id, land_unit_ids::kMilitiaCityMissing);
  EXPECT_EQ(messages().Shown()[0].text,
            "The matching city was not found for the militia unit Paris, belonging to France.");
  EXPECT_FALSE(paris->InReserve(false));
}

// The factor a unit brings to the current mission goes by the phase; an
// air transport is fired at by its class.
TEST_F(UnitRuleQueriesTest, BomberValuesGoByThePhase) {
  auto* bomber = new TAirUnit("", 1941, utLandAir, fixture::Germany);
  // The two factors differ, 3 and 2, so the result reveals which one was read: tactical in a
  // ground strike, strategic in a strategic bombardment, and 0 in production, where neither
  // applies.
  bomber->SetTactical(3);
  bomber->SetStrategic(2);
  bomber->SetOutOfSupply(false);
  Place(*bomber, kLand);
  TLandUnit* infantry = Infantry();
  SetPhase(TPhase::pGroundStrike);
  EXPECT_EQ(bomber->BomberValue(), 3);
  EXPECT_EQ(bomber->AntiAirBomberValue(), 3);
  EXPECT_EQ(infantry->AntiAirBomberValue(), 0) << "not an aircraft";
  SetPhase(TPhase::pStrategicBombardment);
  EXPECT_EQ(bomber->BomberValue(), 2);
  SetPhase(TPhase::pProduction);
  EXPECT_EQ(bomber->BomberValue(), 0);
  auto* transport = new TAirUnit("", 1941, utAirTransport, fixture::Germany);
  transport->SetAirTransport(TAirTransport::atrLarge);
  transport->SetOutOfSupply(false);
  SetPhase(TPhase::pAirTransport);
  // Without a class the comparison below could succeed on zeros. Anti-aircraft fire reads
  // AirTransport, whereas BomberValue reads CurrAirTransport, so the two must not be swapped.
  ASSERT_NE(transport->AirTransport(), TAirTransport::atrNone);
  EXPECT_EQ(transport->AntiAirBomberValue(), static_cast<double>(transport->AirTransport()));
  EXPECT_EQ(transport->BomberValue(), static_cast<double>(transport->CurrAirTransport()));
}

}  // namespace
}  // namespace veltrana::testing
