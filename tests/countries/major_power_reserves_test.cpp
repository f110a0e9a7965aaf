// A major power's reserves, scrapping and set-up, its offensive HQ, trade,
// oil need and flags, and Communist China's own activity limits.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/state_digest.h"
#include "game/phase_obj.h"
#include "units/air_unit.h"
#include "support/land_combats.h"
#include "units/relations_fixture.h"
#include "world/map.h"
#include "world/map_label.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using enum TUnitType;
using namespace fixture;

// Checks what a major power can tell about its own units and dealings: which reserves may be
// called up, what may be scrapped, which HQ holds the offensive mark, and its trade, oil and
// flags. The tests build units straight into pools or onto the map, then change one condition at a
// time and ask the same question again, so the order of the lines inside a test matters. A second
// fixture at the end covers Communist China, whose limits live in the game object, apart from
// China's.
class MajorPowerReservesTest : public RelationsWorldTest {
 protected:
  TKROVGame& game() { return *session().Game(); }
  TMajorCountry& germany() { return *major(MC::mcGermany); }

  // A city of that name at the hex.
  void City(TSmallPoint hex, const std::string& name) {
    TMap& map = *session().map;
    map.SetCity(hex.x, hex.y, TCityTypes::cyCity);
    // Militia find their city by this label: units named Essen match ESSEN, so the case of the
    // letters does not count. The city also goes into the map's city list.
    map.SetCityPortLabel(hex.x, hex.y,
                         map.AddLabel(new TMapLabel(name, hex.x, hex.y, 0, 0, 0, 0, 0, 0, 8, 0)));
    map.FCityList.Add(TSiteClass::City, hex.x, hex.y, nullptr);
  }
  // The year counts for militia, which are due only once it has come, and pool is where the unit
  // waits. The defaults put a 1939 unit in the future force pool.
  TLandUnit* Reserve(const std::string& name, TCountryID country, TUnitType type, TLandReserve kind,
                     std::uint16_t year = 1939,
                     TUnitPlacement pool = TUnitPlacement::upFutureForcePool) {
    auto* u = new TLandUnit(name, false, country, type, year);
    u->SetReserve(kind);
    u->MoveIntoPool(pool, TTurn::tJanFeb);
    return u;
  }
};

// One call has to sort all the units below: they are created first, so HasReservesDue and
// MoveReservesFromFutureForcePool see the whole mix, and each unit's place is checked afterwards.
TEST_F(MajorPowerReservesTest, TheReservesThatAreDueLeaveTheFutureForcePool) {
  City(kLand, "ESSEN");
  City(kOtherLand, "KOLN");
  // Koln is on the map but not in German hands, which is what keeps its militia back.
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, UnitedKingdom);
  germany().SetRelations(Poland, TRelations::crWar);
  // With Austria in Germany's force pool its reserves count as Germany's; Spain is given no such
  // relation, and its reserve stays.
  germany().SetRelations(Austria, TRelations::crForcePool);
  struct Case {
    const char* what;
    TLandUnit* unit;
    bool due;
  };
  // Kept outside the table because it is asked about again after the rule is switched on. Its city
  // is given by column and row, not by name.
  TLandUnit* volunteer = Reserve("Volunteers", Germany, utInfantry, TLandReserve::lrCBV);
  volunteer->SetCityColumn(kLand.x);
  volunteer->SetCityRow(kLand.y);
  // A war reserve is tied to one enemy: Germany is at war with Poland, so that unit is due, while
  // the one for Spain waits.
  auto warWith = [this](TCountryID enemy) {
    TLandUnit* u = Reserve("War", Germany, utInfantry, TLandReserve::lrWar);
    u->SetReserveCountry(enemy);
    return u;
  };
  const Case cases[] = {
      {"a reserve", Reserve("Reserve", Germany, utInfantry, TLandReserve::lrReserve), true},
      {"a reserve of a country in its force pool",
       Reserve("Reserve", Austria, utInfantry, TLandReserve::lrReserve), true},
      {"a reserve of a country it does not hold",
       Reserve("Reserve", Spain, utInfantry, TLandReserve::lrReserve), false},
      {"a reserve for a war it is in", warWith(Poland), true},
      {"a reserve for a war it is not in", warWith(Spain), false},
      {"a volunteer without the volunteers rule", volunteer, false},
      {"a militia of a held city whose year has come",
       Reserve("Essen", Germany, utMilitia, TLandReserve::lrNone, 1941), true},
      {"a militia of a year to come",
       Reserve("Essen", Germany, utMilitia, TLandReserve::lrNone, 1942), false},
      {"a reserve militia of a city another holds",
       Reserve("Koln", Germany, utMilitia, TLandReserve::lrReserve), false},
      {"a militia whose city is not on the map",
       Reserve("Nowhere", Germany, utMilitia, TLandReserve::lrNone), false},
      {"a plain unit without a reserve kind",
       Reserve("Plain", Germany, utInfantry, TLandReserve::lrNone), false},
      {"a reserve already in the reserve pool",
       Reserve("Reserve", Germany, utInfantry, TLandReserve::lrReserve, 1939,
               TUnitPlacement::upReserve),
       false},
  };
  EXPECT_TRUE(germany().HasReservesDue());
  germany().MoveReservesFromFutureForcePool();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.unit->InForcePool, c.due);
  }
  // What is left is not due: calling out again would move nothing.
  EXPECT_FALSE(germany().HasReservesDue());
  // With the rule, the volunteer comes once its city is held.
  SetOption(TOptionalRule::CityBasedVolunteers, true);
  // Only the rule has changed. The volunteer's hex is Essen's, which Germany holds, so the same
  // unit is now due.
  EXPECT_TRUE(germany().HasReservesDue());
  germany().MoveReservesFromFutureForcePool();
  EXPECT_FALSE(germany().HasReservesDue());
  EXPECT_TRUE(volunteer->InForcePool);
}

TEST_F(MajorPowerReservesTest, AReserveMilitiaIsCalledOnlyFromItsOwnCityWithNoEnemyInIt) {
  City(kLand, "ESSEN");
  EXPECT_FALSE(germany().HasReserves());
  // No label carries this name, so the unit does not count: the checks further down that turn true
  // owe nothing to it.
  TLandUnit* lost = Reserve("Nowhere", Germany, utMilitia, TLandReserve::lrReserve);
  EXPECT_FALSE(germany().HasReserves()) << "a militia whose city is not found";
  EXPECT_FALSE(germany().HasAnyReserves());
  TLandUnit* essen = Reserve("Essen", Germany, utMilitia, TLandReserve::lrReserve);
  EXPECT_TRUE(germany().HasReserves());
  // An enemy in the city keeps the militia at home.
  Place(*Infantry(UnitedKingdom), kLand);
  EXPECT_FALSE(germany().HasReserves());
  // Only Germany's reserves are Germany's.
  EXPECT_FALSE(major(MC::mcItaly)->HasReserves());
  // Vichy France never calls reserves up.
  Reserve("Reserve", VichyFrance, utInfantry, TLandReserve::lrReserve);
  EXPECT_FALSE(major(MC::mcVichyFrance)->HasReserves());
  // HasAnyReserves asks for units in the reserve pool, not the future pool.
  EXPECT_FALSE(germany().HasAnyReserves());
  // The Essen militia is still held back by the enemy, so both answers turn true through this unit
  // alone.
  Reserve("Reserve", Germany, utInfantry, TLandReserve::lrReserve, 1939, TUnitPlacement::upReserve);
  EXPECT_TRUE(germany().HasAnyReserves());
  EXPECT_TRUE(germany().HasReserves());
  EXPECT_FALSE(major(MC::mcItaly)->HasAnyReserves());
  EXPECT_FALSE(lost->InForcePool);
  EXPECT_FALSE(essen->InForcePool);
}

TEST_F(MajorPowerReservesTest, ThePowersUpToTheOneSettingUpHaveSetUp) {
  const auto& order = SetupOrder(session());
  const auto power = [this, &order](std::size_t i) { return major(static_cast<MC>(order[i])); };
  // The power now setting up already counts as having set up: index 0 covers position 0, index 2
  // covers 0 to 2 but not 3.
  game().SetupOrderIndex = 0;
  EXPECT_TRUE(power(0)->HasSetup());
  EXPECT_FALSE(power(1)->HasSetup());
  game().SetupOrderIndex = 2;
  EXPECT_TRUE(power(1)->HasSetup());
  EXPECT_TRUE(power(2)->HasSetup());
  EXPECT_FALSE(power(3)->HasSetup());
}

TEST_F(MajorPowerReservesTest, OldUnitsAndShipsSunkBeforeTheStartMayBeScrapped) {
  TLandUnit* young = Infantry();
  young->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  EXPECT_FALSE(germany().CanScrapUnits());
  // A Spanish unit is not Germany's to scrap.
  auto* spanish = new TLandUnit("Old", false, Spain, utInfantry, 1936);
  // Spain's unit is as old as the German one that passes at the end, so only its country rules it
  // out.
  spanish->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  EXPECT_FALSE(germany().CanScrapUnits());
  TNavalUnit* sunk = Ship(utCruiser);
  // Being sunk before the start is not enough by itself; the ship must also lie in the force pool,
  // and must not have been removed.
  sunk->SetSunkYear(1900);
  sunk->SetSunk(true);
  EXPECT_FALSE(germany().CanScrapUnits()) << "not in the force pool";
  sunk->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  EXPECT_TRUE(germany().CanScrapUnits());
  sunk->BeenRemoved = true;
  EXPECT_FALSE(germany().CanScrapUnits());
  auto* old = new TLandUnit("Old", false, Germany, utInfantry, 1936);
  old->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  EXPECT_TRUE(germany().CanScrapUnits());
}

TEST_F(MajorPowerReservesTest, TheOffensiveMarkMovesAndTheHQThatLosesItIsDisorganised) {
  auto* first = new TLandUnit("First", false, Germany, utInfantryHQ, 1939);
  auto* second = new TLandUnit("Second", false, Germany, utInfantryHQ, 1939);
  // Only the first HQ is placed on the map. That difference decides below whether losing the mark
  // disrupts an HQ.
  Place(*first, kLand);
  germany().SetOffensiveHQ(first);
  EXPECT_EQ(germany().OffensiveHQ(), first);
  EXPECT_TRUE(first->OffensiveHQActive());
  EXPECT_FALSE(first->Disrupted());
  // The same HQ again changes nothing.
  germany().SetOffensiveHQ(first);
  EXPECT_TRUE(first->OffensiveHQActive());
  // Handing the mark over does two things to the old holder: it clears the mark and, as that HQ is
  // on the map, disrupts it.
  germany().SetOffensiveHQ(second);
  EXPECT_FALSE(first->OffensiveHQActive());
  EXPECT_TRUE(first->Disrupted());
  EXPECT_TRUE(second->OffensiveHQActive());
  EXPECT_FALSE(second->Disrupted()) << "off the map";
  germany().SetOffensiveHQ(nullptr);
  // The power keeps the HQ as a unit ID, so having none is kNoUnitID in the field and null from
  // OffensiveHQ().
  EXPECT_EQ(germany().FOffensiveHQ, kNoUnitID);
  EXPECT_FALSE(second->OffensiveHQActive());
  EXPECT_FALSE(second->Disrupted());
}

TEST_F(MajorPowerReservesTest, TheEndOfTheImpulseTakesTheMarkAndCommunistChinasLimits) {
  auto* hq = new TLandUnit("HQ", false, Germany, utInfantryHQ, 1939);
  Place(*hq, kLand);
  germany().SetOffensiveHQ(hq);
  hq->SetOffensivePts(4);
  // Both sets start with nonzero values; otherwise the comparisons with an empty TLimits below
  // would prove nothing.
  game().CommunistChinaTotalLimits = {0, 0, 3, 5, 2};
  game().CommunistChinaCurrLimits = {0, 0, 1, 2, 1};
  // Initialize on this phase object does the whole clean-up, so the impulse's other phases need
  // not be run first.
  game().PhaseObject(TPhase::pEndOfAction)->Initialize();
  EXPECT_EQ(germany().OffensiveHQ(), nullptr);
  EXPECT_FALSE(hq->OffensiveHQActive());
  EXPECT_TRUE(hq->Disrupted());
  EXPECT_EQ(hq->OffensivePts(), 0);
  EXPECT_EQ(game().CommunistChinaTotalLimits, TLimits{});
  EXPECT_EQ(game().CommunistChinaCurrLimits, TLimits{});
}

TEST_F(MajorPowerReservesTest, ATradeAgreementShipsFromItsLenderToItsReceiver) {
  TMajorCountry& ussr = *major(MC::mcUSSR);
  EXPECT_FALSE(ussr.SendingResourcesTo(germany()));
  // The lender is the first argument. The answer holds for that direction alone: from the USSR to
  // Germany, not back.
  session().tradeAgreements->Add(&ussr, &germany(), 2, 0, 0, TTradeLength::tlPermanent);
  EXPECT_TRUE(ussr.SendingResourcesTo(germany()));
  EXPECT_FALSE(germany().SendingResourcesTo(ussr));
  EXPECT_FALSE(ussr.SendingResourcesTo(*major(MC::mcItaly)));
}

TEST_F(MajorPowerReservesTest, OilGoesToTheDisorganisedAndToShipsThatMustComeHome) {
  EXPECT_EQ(germany().OilNeeded(true), TCurrency{});
  auto* armor = new TLandUnit("Armor", false, Germany, utArmor, 1939);
  Place(*armor, kLand);
  auto* rested = new TLandUnit("Armor", false, Germany, utArmor, 1939);
  Place(*rested, kLand);
  armor->SetDisrupted(true);
  // A cruiser in the sea area's port section must return; one in a box may
  // stay at sea.
  TNavalUnit* returning = Ship(utCruiser);
  Place(*returning, kSea);
  returning->SetSection(0);
  TNavalUnit* staying = Ship(utCruiser);
  Place(*staying, kSea);
  staying->SetSection(1);
  // The Commonwealth's units are the Commonwealth's concern.
  auto* british = new TLandUnit("Armor", false, UnitedKingdom, utArmor, 1939);
  Place(*british, kOtherLand);
  british->SetDisrupted(true);
  // In raw units the need is 3000 with false and 4000 with true. No unit changes between the two
  // calls, so the extra 1000 comes from the argument alone.
  EXPECT_EQ(germany().OilNeeded(false), TCurrency::FromRaw(2000 + 1000));
  EXPECT_EQ(germany().OilNeeded(true), TCurrency::FromRaw(2000 + 1000 + 1000));
}

TEST_F(MajorPowerReservesTest, TheFlagsTheCountriesShow) {
  using O = TFlagOwner;
  using F = TFlagForm;
  EXPECT_EQ(germany().Flag(), (TFlagPicture{O::foMajorPower, MC::mcGermany, F::ffFlag}));
  EXPECT_EQ(germany().DisabledFlag(),
            (TFlagPicture{O::foMajorPower, MC::mcGermany, F::ffDisabledFlag}));
  // Austria shows the small flag of the power controlling it.
  country(Austria)->SetControllingMajorPower(&germany());
  EXPECT_EQ(country(Austria)->AsSubCountry()->Flag(),
            (TFlagPicture{O::foMajorPower, MC::mcGermany, F::ffMinorFlag}));
  country(Austria)->SetControllingMajorPower(nullptr);
  EXPECT_EQ(country(Austria)->AsSubCountry()->Flag(), TFlagPicture{});
  EXPECT_EQ(country(CommunistChina)->AsSubCountry()->Flag().Owner, O::foCommunistChina);
  // While Vichy France is in the game France and its countries fly Free
  // France's flag.
  TMajorCountry& france = *major(MC::mcFrance);
  TSubCountry& ethiopia = *country(Ethiopia)->AsSubCountry();
  ethiopia.SetControllingMajorPower(&france);
  EXPECT_EQ(france.Flag().Owner, O::foFreeFrance);
  // Only the owner becomes Free France; the power stays mcFrance and the form stays that of a
  // minor country.
  EXPECT_EQ(ethiopia.Flag(), (TFlagPicture{O::foFreeFrance, MC::mcFrance, F::ffMinorFlag}));
  EXPECT_EQ(france.EnabledFlag().Owner, O::foMajorPower) << "the stored pictures stay France's";
  // Vichy France leaves both the legal countries and the legal major powers. Nothing is set on
  // France or Ethiopia, so their flags are worked out when asked for.
  session().setup.legalCountries.reset(VichyFrance);
  session().setup.legalMajorCountries &= ~MajorSetOf(MC::mcVichyFrance);
  EXPECT_EQ(france.Flag(), (TFlagPicture{O::foMajorPower, MC::mcFrance, F::ffFlag}));
  EXPECT_EQ(ethiopia.Flag(), (TFlagPicture{O::foMajorPower, MC::mcFrance, F::ffMinorFlag}));
}

// Communist China's limits count apart from China's.
class CommunistChinaLimitsTest : public RelationsWorldTest {
 protected:
  TKROVGame& game() { return *session().Game(); }
};

TEST_F(CommunistChinaLimitsTest, ACommunistChineseUnitRailMovesOnlyWhileItsOwnRailMovesLast) {
  TMajorCountry& china = *major(MC::mcChina);
  SetPhase(TPhase::pRailMovement);
  // China has 2 rail moves left, yet the Communist unit may not act: its own count is still 0. It
  // needs both counts above zero.
  china.SetCurrLimits({0, 0, 2, 0, 0});
  TLandUnit* communist = Land(CommunistChina);
  TLandUnit* nationalist = Land(NationalistChina);
  EXPECT_FALSE(china.HasActions(*communist));
  EXPECT_TRUE(china.HasActions(*nationalist));
  game().CommunistChinaCurrLimits.RailMoves = 1;
  EXPECT_TRUE(china.HasActions(*communist));
  // China's own limits still come first.
  china.SetCurrLimits({});
  EXPECT_FALSE(china.HasActions(*communist));
}

TEST_F(CommunistChinaLimitsTest, ACommunistChineseUnitLandMovesOnItsOwnCount) {
  TMajorCountry& china = *major(MC::mcChina);
  china.SetSide(TSides::sdAllied);
  game().FPhasingSide = TSides::sdAllied;
  game().FNonPhasingSide = TSides::sdAxis;
  SetPhase(TPhase::pLandMovement);
  // Both hexes Chinese: a unit with a land move to spend may go next door.
  for (TSmallPoint hex : {kLand, kOtherLand}) {
    session().map->SetHexCountryID(hex.x, hex.y, China);
    session().map->SetHexControlID(hex.x, hex.y, China);
  }
  china.SetCurrLimits({0, 0, 0, 5, 0});
  TLandUnit* communist = Land(CommunistChina);
  TLandUnit* nationalist = Land(NationalistChina);
  for (TLandUnit* u : {communist, nationalist}) {
    u->SetMove(4);
    Place(*u, kLand);
  }
  EXPECT_TRUE(nationalist->CanMoveInPhase(TAirSubPhase::AspNone));
  EXPECT_FALSE(communist->CanMoveInPhase(TAirSubPhase::AspNone)) << "China's moves are not its own";
  // The counts now change places: 1 for Communist China, none for China. Both answers flip, so
  // land moves, unlike rail moves, are not held to China's count as well.
  game().CommunistChinaCurrLimits.LandMoves = 1;
  china.SetCurrLimits({});
  EXPECT_TRUE(communist->CanMoveInPhase(TAirSubPhase::AspNone));
  EXPECT_FALSE(nationalist->CanMoveInPhase(TAirSubPhase::AspNone));
}

TEST_F(CommunistChinaLimitsTest, ACommunistChineseUnitAttacksOnItsOwnLandAttacks) {
  War(MC::mcChina, MC::mcJapan);
  TMajorCountry& china = *major(MC::mcChina);
  // The 5 land attacks are China's and do not help the Communist unit, whose own count is 0.
  china.SetCurrLimits({0, 0, 0, 0, 5});
  TLandUnit* communist = Land(CommunistChina);
  communist->SetCombat(3);
  Place(*communist, kLand);
  Place(*Land(Japan), kOtherLand);
  communist->SetOutOfSupply(false);
  // Without its own attacks, only joining a combat declared in the hex that
  // Communist Chinese units already fight.
  EXPECT_FALSE(communist->CanLandAttackHex(kOtherLand));
  TLandCombatHex& combat = DeclareLandCombat(session(), kOtherLand, {Land(China)});
  EXPECT_FALSE(communist->CanLandAttackHex(kOtherLand)) << "a Nationalist attack";
  // The count is still 0: a Communist Chinese unit already in the combat is all that lets another
  // one join.
  combat.CombatHexUnits.Add(Land(CommunistChina));
  EXPECT_TRUE(communist->CanLandAttackHex(kOtherLand));
  // The combat is cleared so that the last check depends on the single attack granted next and not
  // on joining.
  session().landCombats->Clear();
  game().CommunistChinaCurrLimits.LandAttacks = 1;
  china.SetCurrLimits({});
  EXPECT_TRUE(communist->CanLandAttackHex(kOtherLand));
}

TEST_F(CommunistChinaLimitsTest, TheLimitsArePartOfTheGamesState) {
  const std::uint64_t before = StateDigest(session());
  game().CommunistChinaCurrLimits.LandMoves = 1;
  const std::uint64_t current = StateDigest(session());
  EXPECT_NE(current, before);
  // Back to zero, so the next digest differs from the first through the total limits only.
  game().CommunistChinaCurrLimits = {};
  game().CommunistChinaTotalLimits.LandAttacks = 1;
  EXPECT_NE(StateDigest(session()), before);
  EXPECT_NE(StateDigest(session()), current);
}

}  // namespace
}  // namespace veltrana::testing
