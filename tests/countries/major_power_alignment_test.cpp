// How major powers take countries over: the alignment rules, control with
// the war that follows it, Gibraltar for Spain, and the force pool.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/vichy_types.h"
#include "game/krov_game.h"
#include "units/relations_fixture.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using namespace fixture;

// The fixture adds to the relations world the minor countries that the alignment rules name. Its
// helpers put named places, corps and Vichy control on the two land hexes, kLand and kOtherLand,
// so helpers used together can overwrite each other's hex.
class AlignmentTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    for (const char* name : {"Hungary", "Rumania", "Bulgaria", "Finland", "Greece", "Albania",
                             "Yugoslavia", "Siam", "Brazil", "Panama", "Iceland", "Argentina",
                             "Persia", "Iraq", "Turkey", "French Indo-China", "Mexico"}) {
      AddCountry<TMinorCountry>(name);
    }
    // Every country is made legal, so a refusal in these tests comes from an alignment rule and
    // not from a country left out of the game.
    session().setup.legalCountries.set();
    // PlaceNamed writes through this pointer, so it must be set before a test names a place.
    session().map->NamedPlaces = std::make_unique<TNamedPlaces>();
  }
  TKROVGame& game() { return *session().Game(); }
  // A country's ID is its index in AllCountries. An unknown name fails the test but does not stop
  // it: the caller goes on with kNoCountryID.
  TCountryID Id(const char* name) {
    for (std::int32_t i = 0; i < countries().AllCountries.Count(); ++i) {
      if (countries().AllCountries.GetItem(i)->Name() == name) return static_cast<TCountryID>(i);
    }
    ADD_FAILURE() << name;
    return kNoCountryID;
  }
  // kNames and Hexes run in parallel, so the index of the name is the index of its hex. A name
  // that is not in kNames changes nothing and reports nothing, so check the spelling when adding a
  // case.
  void PlaceNamed(std::string_view Name, TSmallPoint Hex) {
    for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
      if (TNamedPlaces::kNames[i] == Name) session().map->NamedPlaces->Hexes[i] = Hex;
    }
  }
  // Corps of a country in the two land hexes, the first given to Where and
  // the second to Beside.
  void Corps(TCountryID Owner, int Count, const char* Where, const char* Beside = nullptr) {
    // This changes the country the hex belongs to and leaves its control alone. The rules under
    // test ask whose territory the corps stand in.
    session().map->SetHexCountryID(kLand.x, kLand.y, Id(Where));
    if (Beside != nullptr) session().map->SetHexCountryID(kOtherLand.x, kOtherLand.y, Id(Beside));
    // All the corps stack in the first hex and none enters the second. The number matters: for
    // Persia, four German corps in Iraq are enough and three are not.
    for (int i = 0; i < Count; ++i) Place(*Infantry(Owner), kLand);
  }
  // French Indo-China held for Vichy France, as the game leaves it.
  void VichyIndoChina() {
    game().VichyControl[static_cast<std::size_t>(TVichyGroup::vgIndoChina)] = true;
    country(Id("French Indo-China"))->SetControllingMajorPower(major(MC::mcVichyFrance));
    // kLand becomes part of French Indo-China, so a case can put a unit into the country by
    // placing it there.
    session().map->SetHexCountryID(kLand.x, kLand.y, Id("French Indo-China"));
  }
};

// The parameter is an index into the table of cases inside the test body.
class AlignmentRuleTest : public AlignmentTest, public ::testing::WithParamInterface<int> {};
// The suite is instantiated outside the test body, where the table cannot be seen, so its length
// is repeated here. Change it whenever a row is added or removed; the assertion before the case is
// chosen catches a mismatch.
constexpr std::size_t kRuleCases = 36;

// One case of the table per run, each in a fresh world.
TEST_P(AlignmentRuleTest, EveryRuleOfAlignment) {
  // The whole table is built in every run, but only the chosen row's setup is called. That is why
  // the world is changed inside a function and not while the table is being built.
  struct Case {
    const char* what;
    MC power;
    const char* country;
    std::function<void()> setup;
    bool can;
  };
  const auto none = [] {};
  const Case cases[] = {
      {"Hungary before any claim or attack", MC::mcGermany, "Hungary", none, false},
      {"Hungary once Germany attacked the USSR", MC::mcGermany, "Hungary",
       [&] { game().GermanyAttackedUSSR = true; }, true},
      {"Hungary after the enforced peace", MC::mcGermany, "Hungary",
       [&] { game().USSRRumaniaPeaceEnforced = true; }, true},
      {"Rumania with the claims allowed but no attack", MC::mcGermany, "Rumania",
       [&] { game().BessarabiaClaimState = game().HungaryBulgariaClaimState = 1; }, false},
      {"Rumania with the claims allowed after an attack", MC::mcGermany, "Rumania",
       [&] {
         // These are the same claim states as in the row above, which is refused. The attack on
         // Yugoslavia and the war with it are what turn the answer to true.
         game().BessarabiaClaimState = game().HungaryBulgariaClaimState = 1;
         game().GermanyAttackedYugoslavia = true;
         major(MC::mcGermany)->SetRelations(Id("Yugoslavia"), TRelations::crWar);
       },
       true},
      {"Bulgaria for Germany at war with Greece", MC::mcGermany, "Bulgaria",
       [&] { major(MC::mcGermany)->SetRelations(Id("Greece"), TRelations::crWar); }, true},
      {"Bulgaria for the USSR with the claims on Rumania denied", MC::mcUSSR, "Bulgaria",
       [&] {
         // States 1 and 2 let the USSR have Bulgaria, while 1 and 1 in the next row do not, so the
         // second claim decides between the two rows.
         game().BessarabiaClaimState = 1;
         game().HungaryBulgariaClaimState = 2;
       },
       true},
      {"Bulgaria for the USSR with the claims allowed", MC::mcUSSR, "Bulgaria",
       [&] { game().BessarabiaClaimState = game().HungaryBulgariaClaimState = 1; }, false},
      {"Finland once the Finnish claim is decided", MC::mcGermany, "Finland",
       [&] { game().FinnishClaimState = 2; }, true},
      {"Finland before", MC::mcGermany, "Finland", none, false},
      {"Siam for Japan", MC::mcJapan, "Siam", none, true},
      {"Siam for Italy", MC::mcItaly, "Siam", none, false},
      {"Siam aligned with nobody but not neutral", MC::mcJapan, "Siam",
       [&] { major(MC::mcCommonwealth)->SetRelations(Id("Siam"), TRelations::crWar); }, false},
      {"Brazil with the United States at war with Germany and Italy only",
       MC::mcUnitedStates, "Brazil",
       [&] {
         War(MC::mcUnitedStates, MC::mcGermany);
         War(MC::mcUnitedStates, MC::mcItaly);
       },
       false},
      {"Panama with the United States at war with Germany and Italy", MC::mcUnitedStates,
       "Panama",
       [&] {
         // These are the same two wars as in the Brazil row, with the opposite answer: they are
         // enough for Panama but not for Brazil.
         War(MC::mcUnitedStates, MC::mcGermany);
         War(MC::mcUnitedStates, MC::mcItaly);
       },
       true},
      {"Iceland for the Commonwealth in Global War", MC::mcCommonwealth, "Iceland", none, false},
      {"Iceland for the Commonwealth in Missed the Bus", MC::mcCommonwealth, "Iceland",
       [&] { UseScenario(TScenarioType::scMissedTheBus); }, true},
      {"Argentina after an Allied declaration of war in the Americas", MC::mcGermany,
       "Argentina", [&] { game().AlliedDOWsOnAmericas = 1; }, true},
      {"anything for Vichy France with the rules lifted", MC::mcVichyFrance, "Argentina",
       [&] { game().UnrestrictedWarAlign = true; }, true},
      {"Spain with a German unit in Gibraltar", MC::mcGermany, "Spain",
       [&] {
         // The next row names the same hex but places no unit, and is refused. The German unit is
         // therefore what matters, not the place being on the map.
         PlaceNamed("Gibraltar", kLand);
         Place(*Infantry(Germany), kLand);
       },
       true},
      {"Spain with the Gibraltar hex empty", MC::mcGermany, "Spain",
       [&] { PlaceNamed("Gibraltar", kLand); }, false},
      {"a completely conquered power aligns nobody", MC::mcJapan, "Siam",
       [&] { major(MC::mcJapan)->CompletelyConquered = true; }, false},
      {"Hungary for Germany in Barbarossa", MC::mcGermany, "Hungary",
       [&] { UseScenario(TScenarioType::scBarbarossa); }, true},
      {"Rumania for Germany in Barbarossa", MC::mcGermany, "Rumania",
       [&] {
         UseScenario(TScenarioType::scBarbarossa);
         // The enforced peace is enough for Hungary in an earlier row. Setting it here shows that
         // it does not open Rumania to Germany in Barbarossa.
         game().USSRRumaniaPeaceEnforced = true;
       },
       false},
      {"Persia with four German corps in Iraq", MC::mcGermany, "Persia",
       [&] { Corps(Germany, 4, "Iraq"); }, true},
      {"Persia with three German corps in Iraq", MC::mcGermany, "Persia",
       [&] { Corps(Germany, 3, "Iraq"); }, false},
      {"Persia with four Italian corps in Iraq, for Germany", MC::mcGermany, "Persia",
       [&] { Corps(Italy, 4, "Iraq"); }, false},
      {"Turkey with four German corps in a Soviet hex beside it", MC::mcGermany, "Turkey",
       [&] { Corps(Germany, 4, "USSR", "Turkey"); }, true},
      {"Turkey with four German corps in a Soviet hex not beside it", MC::mcGermany, "Turkey",
       [&] { Corps(Germany, 4, "USSR"); }, false},
      {"Yugoslavia for France with four French corps in Italy", MC::mcFrance, "Yugoslavia",
       [&] { Corps(France, 4, "Italy"); }, true},
      {"Yugoslavia for the Commonwealth with four French corps in Italy", MC::mcCommonwealth,
       "Yugoslavia", [&] { Corps(France, 4, "Italy"); }, false},
      {"French Indo-China for Japan under Vichy control", MC::mcJapan, "French Indo-China",
       [&] { VichyIndoChina(); }, true},
      {"French Indo-China for Japan with a British unit in it", MC::mcJapan,
       "French Indo-China",
       [&] {
         // The helper has already made kLand part of French Indo-China, so this unit stands inside
         // the country and blocks an alignment that the row above allows.
         VichyIndoChina();
         Place(*Infantry(UnitedKingdom), kLand);
       },
       false},
      {"French Indo-China for Japan without Vichy France", MC::mcJapan, "French Indo-China",
       [&] {
         VichyIndoChina();
         // Only Vichy France's bit is cleared. The control flag and the controlling power stay as
         // the helper set them, so the refusal comes from the power not being in the game.
         session().setup.legalMajorCountries &= ~MajorSetOf(MC::mcVichyFrance);
       },
       false},
      {"Mexico with the United States at war with Germany, Italy and Japan",
       MC::mcUnitedStates, "Mexico",
       [&] {
         // Japan is the third enemy here, added to the two that were enough for Panama.
         for (MC enemy : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) War(MC::mcUnitedStates, enemy);
       },
       true},
      {"Bulgaria for Germany holding Belgrade", MC::mcGermany, "Bulgaria",
       [&] { PlaceNamed("Belgrade", kLand); }, true},
  };
  // A row beyond the constant would never run, and a constant beyond the rows would index past the
  // table. This stops both before the table is indexed.
  ASSERT_EQ(std::size(cases), kRuleCases);
  const Case& c = cases[GetParam()];
  SCOPED_TRACE(c.what);
  c.setup();
  EXPECT_EQ(major(c.power)->CanAlign(Id(c.country), true), c.can);
  // The set must give the same answer as the single question, so a rule changed in one and not the
  // other fails here.
  EXPECT_EQ(major(c.power)->CanAlignSet(true).test(Id(c.country)), c.can);
}
// Range leaves out its end, so the parameters run from 0 to 35, one for each row.
INSTANTIATE_TEST_SUITE_P(Rules, AlignmentRuleTest,
                         ::testing::Range(0, static_cast<int>(kRuleCases)));

// Germany holds Athens; Italy is at war and the ring's minor countries are
// Italy's conquests but Hungary, which Germany could align at once.
TEST_F(AlignmentTest, YugoslaviaCountsAnAlignableNeighbourUnlessImmediately) {
  PlaceNamed("Athens", kOtherLand);
  for (const char* name : {"Rumania", "Bulgaria", "Greece", "Albania"}) {
    // These four are settled as Italy's conquests, which leaves Hungary as the neighbour whose
    // standing changes the answers below.
    country(Id(name))->Conqueror = major(MC::mcItaly);
  }
  game().GermanyAttackedUSSR = true;
  game().NeedToDecideMajorPowers = 1u << static_cast<int>(MC::mcGermany);
  TMajorCountry& germany = *major(MC::mcGermany);
  // Without this the later checks would prove nothing, since they turn on whether Hungary counts
  // as a country Germany could still align.
  ASSERT_TRUE(germany.CanAlign(Id("Hungary"), true));
  // With false, Hungary counts for Germany because it could be aligned. With true, that prospect
  // is not enough and Yugoslavia is refused in the same position.
  EXPECT_TRUE(germany.CanAlign(Id("Yugoslavia"), false));
  EXPECT_FALSE(germany.CanAlign(Id("Yugoslavia"), true));
  // Once Germany has used its alignment this impulse, Hungary is not Axis.
  game().AlignUsed[static_cast<std::size_t>(MC::mcGermany)] = true;
  EXPECT_FALSE(germany.CanAlign(Id("Yugoslavia"), false));
  // Not without Athens.
  game().AlignUsed.fill(false);
  // Germany's alignment is unused again, so Hungary counts once more. Control of the Athens hex is
  // then the one thing that differs from the position accepted above.
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, Italy);
  EXPECT_FALSE(germany.CanAlign(Id("Yugoslavia"), false));
}

// One call to AlignCountry must set the relation, the controlling power, the wars that follow and
// the ownership of Gibraltar. The second half undoes part of this by hand to show that Gibraltar
// is handed over only the first time.
TEST_F(AlignmentTest, AligningSpreadsTheWarAndGivesSpainGibraltarOnce) {
  PlaceNamed("Gibraltar", kLand);
  TMajorCountry& germany = *major(MC::mcGermany);
  TMinorCountry& spain = *minor(Spain);
  germany.AlignCountry(spain, false, false, nullptr, false);
  EXPECT_EQ(germany.GetRelations(Spain), TRelations::crAligned);
  // Germany's enemies are now at war with Spain.
  EXPECT_EQ(major(MC::mcCommonwealth)->GetRelations(Spain), TRelations::crWar);
  // Japan is not drawn in by Germany's alignment, so the war does not spread to every major power.
  EXPECT_EQ(major(MC::mcJapan)->GetRelations(Spain), TRelations::crNeutral);
  EXPECT_EQ(spain.ControllingMajorPower(), &germany);
  // The Spanish Nationalists are not a minor country, so minor gives null and their controller has
  // to be read through country. They follow Spain although only Spain was passed in.
  EXPECT_EQ(minor(SpanishNationalists), nullptr);
  EXPECT_EQ(country(SpanishNationalists)->ControllingMajorPower(), &germany);
  EXPECT_EQ(session().map->GetHexCountryID(kLand.x, kLand.y), Spain);
  EXPECT_EQ(session().map->HexControlID(kLand.x, kLand.y), Spain);

  // A second alignment leaves Gibraltar where it is.
  for (MC mc : {MC::mcGermany, MC::mcCommonwealth}) {
    // Spain is made neutral again for both sides of the first alignment, so that Italy can align
    // it afresh.
    major(mc)->SetRelations(Spain, TRelations::crNeutral);
  }
  // Country and control both go back to Germany, so a second handover would show in either of the
  // checks that follow.
  session().map->SetHexCountryID(kLand.x, kLand.y, Germany);
  session().map->SetHexControlID(kLand.x, kLand.y, Germany);
  major(MC::mcItaly)->AlignCountry(spain, false, false, nullptr, false);
  EXPECT_EQ(session().map->GetHexCountryID(kLand.x, kLand.y), Germany);
  EXPECT_EQ(session().map->HexControlID(kLand.x, kLand.y), Germany);
}

TEST_F(AlignmentTest, TheForcePoolTakesTheWholeHomeCountry) {
  TMajorCountry& germany = *major(MC::mcGermany);
  Infantry(Spain);
  EXPECT_FALSE(germany.CanAddToForcePool(*country(Spain)));
  germany.SetRelations(Spain, TRelations::crAligned);
  // Only the relation has changed since the refusal above, so being aligned is what opens the
  // force pool to Spain.
  EXPECT_TRUE(germany.CanAddToForcePool(*country(Spain)));
  EXPECT_FALSE(germany.CanAddToForcePool(*country(SpanishNationalists)));  // not a minor
  germany.AddToForcePool(*minor(Spain));
  // The force pool relation replaces the aligned one, so code that tests for crAligned alone no
  // longer matches Spain.
  EXPECT_EQ(germany.GetRelations(Spain), TRelations::crForcePool);
  // Only Spain was passed to AddToForcePool, yet both parts of the home country must end with
  // Germany as force pool power and as controller.
  for (TCountryID id : {Spain, SpanishNationalists}) {
    SCOPED_TRACE(country(id)->Name());
    EXPECT_EQ(country(id)->AsSubCountry()->ForcePoolMP(), &germany);
    EXPECT_EQ(country(id)->ControllingMajorPower(), &germany);
  }
  EXPECT_TRUE(germany.AnyCooperating());  // with Italy
  EXPECT_FALSE(major(MC::mcJapan)->AnyCooperating());
}

}  // namespace
}  // namespace veltrana::testing
