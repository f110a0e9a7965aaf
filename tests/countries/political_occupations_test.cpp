// The occupations: the USSR takes Eastern Poland (505, interning Allied
// units by 507) or the Baltic states (510), the United States Northern
// Ireland after the Commonwealth's consent (521, 522, 378), and Japan
// closes the Burma Road (383). A solitaire game on the stack world; kLand
// and kOtherLand stand for the occupied land.

#include <gtest/gtest.h>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/minor_country.h"
#include "countries/political_claims.h"
#include "countries/political_state.h"
#include "countries/sub_country.h"
#include "countries/us_entry.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_us_entry.h"
#include "world/map.h"

namespace veltrana::testing {
namespace political_occupations_test {

class Occupations : public ImpulseTest {
 protected:
  void SetUp() override { Build(); }
  void Land(TSmallPoint Hex, TCountryID Country, TCountryID Controller) {
    session().map->SetHexCountryID(Hex.x, Hex.y, Country);
    session().map->SetHexControlID(Hex.x, Hex.y, Controller);
  }
  std::uint8_t controller(TSmallPoint Hex) { return session().map->HexControlID(Hex.x, Hex.y); }
  CountryState& countries() { return *session().countries; }
  bool Relocating(const TUnit* U) {
    for (std::int32_t i = 0; i < stacks().RelocateStack.Count(); ++i) {
      if (stacks().RelocateStack.GetItem(i) == U) return true;
    }
    return false;
  }
};

// In Eastern Poland the Soviet unit stays, the German one is relocated and
// the Polish one serves the United Kingdom and is interned; the land is the
// USSR's and the occupation is an entry action.
TEST_F(Occupations, TheUSSRTakesEasternPolandAndInternsTheAlliedUnits) {
  Land(kLand, fixture::EasternPoland, fixture::Germany);
  countries()
      .AllCountries.GetItem(fixture::Poland)
      ->SetControllingMajorPower(major(MC::mcCommonwealth));
  TLandUnit* polish = Infantry(fixture::Poland, kLand);
  TLandUnit* german = Infantry(fixture::Germany, kLand);
  TLandUnit* soviet = Infantry(fixture::USSR, kLand);
  MakeGRLRecord(session(), TRL_OcPo{}, TGRLTransaction::New, false);
  EXPECT_EQ(controller(kLand), fixture::USSR);
  EXPECT_EQ(polish->Country(), fixture::UnitedKingdom);
  EXPECT_EQ(polish->UnitPlace(), TUnitPlacement::upInternment);
  EXPECT_TRUE(Relocating(german));
  EXPECT_EQ(soviet->UnitPlace(), TUnitPlacement::upOnMap);
  EXPECT_TRUE(countries().EasternPolandTaken);
  EXPECT_EQ(Count("507"), 1);
  EXPECT_EQ(Count("273"), 1);
  EXPECT_EQ(Count("379"), 1);
  // The German unit relocates in a digression the master starts.
  EXPECT_EQ(Count("588"), 1);
}

// A Baltic state that has been at war is skipped: no land changes hands,
// yet the occupation's flag and entry action are set. A state that never
// was at war is conquered by the USSR, which takes its land.
TEST_F(Occupations, ABalticStateAtWarIsSkipped) {
  TMinorCountry* latvia = AddNamedCountry<TMinorCountry>(countries(), "Latvia");
  Land(kLand, latvia->ID, latvia->ID);
  major(MC::mcGermany)->SetRelations(latvia->ID, TRelations::crWar);
  MakeGRLRecord(session(), TRL_OcBa{}, TGRLTransaction::New, true);
  EXPECT_EQ(controller(kLand), latvia->ID);
  EXPECT_FALSE(latvia->Conquered());
  EXPECT_EQ(Count("273"), 0);
  EXPECT_EQ(Count("379"), 1);
  EXPECT_TRUE(countries().BalticStatesTaken);

  countries().BalticStatesTaken = false;
  major(MC::mcGermany)->SetRelations(latvia->ID, TRelations::crNeutral);
  MakeGRLRecord(session(), TRL_OcBa{}, TGRLTransaction::New, true);
  EXPECT_TRUE(countries().BalticStatesTaken);
  EXPECT_EQ(latvia->Conqueror, major(MC::mcUSSR));
  EXPECT_EQ(controller(kLand), major(MC::mcUSSR)->ID);
}

// The Commonwealth answers the United States' claim: a consent occupies the
// Allied-held hexes of Northern Ireland (an Axis-held hex keeps its
// controller and units), a refusal only says so.
TEST_F(Occupations, TheCommonwealthDecidesNorthernIreland) {
  for (const bool consent : {false, true}) {
    SCOPED_TRACE(consent);
    TGovernedArea* uk = countries().AllCountries.GetItem(fixture::UnitedKingdom);
    TSubCountry* ulster = AddNamedCountry<TSubCountry>(countries(), "Northern Ireland", uk);
    ulster->Contested = true;
    Land(kLand, ulster->ID, fixture::Commonwealth);
    Land(kOtherLand, ulster->ID, fixture::Germany);
    TLandUnit* british = Infantry(fixture::UnitedKingdom, kLand);
    TLandUnit* german = Infantry(fixture::Germany, kOtherLand);
    MakeGRLRecord(session(), TRL_ClNI{}, TGRLTransaction::New, true);
    EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcCommonwealth));
    messages().ExpectYesNo("politics.claim_northern_ireland", consent);
    ClaimQuestionControlStep(session());
    EXPECT_TRUE(game().USOccupyNorthernIrelandAnswered);
    EXPECT_EQ(game().PendingClaimQuestion, 0);
    EXPECT_EQ(Count("378"), consent ? 1 : 0);
    EXPECT_EQ(Politics(session()).USOccupiedNorthernIreland, consent);
    EXPECT_EQ(controller(kLand), consent ? fixture::UnitedStates : fixture::Commonwealth);
    EXPECT_EQ(controller(kOtherLand), fixture::Germany);
    EXPECT_EQ(Relocating(british), consent);
    EXPECT_EQ(german->UnitPlace(), TUnitPlacement::upOnMap);
    EXPECT_EQ(ulster->Contested, !consent);
    if (!consent) {
      EXPECT_EQ(messages().Shown().back().text,
                "The Commonwealth has refused to allow the United States to occupy Northern "
                "Ireland.");
    } else {
      EXPECT_EQ(ulster->ControllingMajorPower(), major(MC::mcUnitedStates));
      EXPECT_EQ(ulster->Parent(), major(MC::mcUnitedStates));
    }
  }
}

// Japan closes the Burma Road: the road is shut, the entry action follows.
TEST_F(Occupations, JapanClosesTheBurmaRoad) {
  session().map->SetBurmaRoadOpen(true);
  TRL_EA6a record;
  record.Bool1 = true;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_FALSE(session().map->BurmaRoadOpen());
  ASSERT_NE(USEntry(session()), nullptr);
  EXPECT_TRUE(USEntry(session())->BurmaRoadClosedByJapan);
  EXPECT_EQ(Count("379"), 1);
  bool told = false;
  for (const auto& shown : messages().Shown())
    told |= shown.text == "Japan has closed the Burma Road.";
  EXPECT_TRUE(told);
}

// Record 575: a territory Vichy France held and France started with goes
// back to France, its liberator neutral to it; a major power's territory
// kept marks the keeper.
TEST_F(Occupations, AReturnedTerritoryGoesBackToFrance) {
  TGovernedArea* corsica = countries().AllCountries.GetItem(fixture::Corsica);
  corsica->SetControllingMajorPower(major(MC::mcVichyFrance));
  corsica->SetControlStart(major(MC::mcFrance));
  ASSERT_TRUE(major(MC::mcFrance)->LegalCountry());
  TRL_RtHx record;
  record.CNum = fixture::Corsica;
  record.C_er = fixture::Commonwealth;
  record.C_ed = fixture::UnitedKingdom;
  record.Returned = true;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_EQ(corsica->ControllingMajorPower(), major(MC::mcFrance));
  EXPECT_EQ(major(MC::mcFrance)->GetRelations(fixture::Corsica), TRelations::crAligned);
  EXPECT_EQ(major(MC::mcCommonwealth)->GetRelations(fixture::Corsica), TRelations::crNeutral);
  EXPECT_TRUE(game().ReturnDecisionMade);
  EXPECT_TRUE(session().control.TerritoryReturned);

  record.CNum = fixture::Italy;
  record.Returned = false;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_EQ(major(MC::mcItaly)->DidNotReturnTerritory, MajorSetOf(MC::mcCommonwealth));
  EXPECT_FALSE(session().control.TerritoryReturned);
}

// On two computers: each applies the Soviet move that occupies Eastern
// Poland for itself, so each makes its own 505 and sends nothing; each
// interns and relocates alike, and the master (Ben's) alone writes and sends
// the entry action and the start of the relocation.
TEST(OccupationsOnTwoComputers, EasternPolandEndsAlike) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    Session& s = c.session;
    s.map->SetHexCountryID(kLand.x, kLand.y, fixture::EasternPoland);
    s.countries->AllCountries.GetItem(fixture::Poland)
        ->SetControllingMajorPower(s.countries->Major(MC::mcCommonwealth));
    for (TCountryID country : {fixture::Poland, fixture::Germany, fixture::USSR}) {
      auto* unit = new TLandUnit("Inf", false, country, TUnitType::utInfantry, 1941);
      unit->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    }
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  for (Computer* c : {&net.b, &net.a}) {
    SessionScope scope(c->session);
    const TSendGRLScope quiet(c->session, false);
    MakeGRLRecord(c->session, TRL_OcPo{}, TGRLTransaction::New, false);
  }
  EXPECT_GT(TwoComputers::Waiting(net.a), 0);
  EXPECT_EQ(TwoComputers::Waiting(net.b), 0);
  net.Settle();
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(c.session.map->HexControlID(kLand.x, kLand.y), fixture::USSR);
    EXPECT_EQ(c.session.unitStacks->InternmentStack->Count(), 1);
    EXPECT_TRUE(c.session.Game()->DigressionInProgress);
  });
  EXPECT_EQ(net.a.messages().Shown().front().text, "The USSR has occupied Eastern Poland.");
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace political_occupations_test
}  // namespace veltrana::testing
