// The territorial claims. A claim's record leaves the question pending with
// the asked power deciding alone; that power's computer asks at its control
// step and writes the answer, whose effect decides the claim and gives the
// deciders back. Games of Anna (Axis, Germany local) and Ben (Allies) on the
// small country fixture, with Rumania and its Bessarabia, Finland and its
// borderlands added.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "countries/country_fixture.h"
#include "countries/governed_area.h"
#include "countries/minor_country.h"
#include "countries/political_claims.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/declare_war_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_liberation_claims.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"

namespace veltrana {
namespace political_claims_test {

using namespace testing;
using MC = TMajorCountries;

// The declaration-of-war phase's own object, whose table a denied claim
// joins.
inline TPhaseDOW& EnterDeclarationPhase(Session& s) {
  s.Game()->ReplacePhaseObject(TPhase::pDeclareWar, std::make_unique<TPhaseDOW>());
  return *DeclareWarPhase(s);
}

inline bool Declared(const TPhaseDOW& phase, TCountryID by, TCountryID on) {
  for (const TWarDeclaration& d : phase.WarDeclarations) {
    if (d.ByC == by && d.OnC == on) return true;
  }
  return false;
}

template <class T>
T* AddNamed(Session& session, const std::string& Name, TGovernedArea* Parent = nullptr) {
  return AddNamedCountry<T>(*session.countries, Name, Parent);
}

void AddClaimedLands(Session& session) {
  TMinorCountry* rumania = AddNamed<TMinorCountry>(session, "Rumania");
  AddNamed<TSubCountry>(session, "Bessarabia", rumania);
  TMinorCountry* finland = AddNamed<TMinorCountry>(session, "Finland");
  AddNamed<TSubCountry>(session, "Finnish Borderlands", finland);
}

TGovernedArea* Named(Session& session, TNamedCountry nc) {
  return session.countries->Named(nc);
}

class ClaimsTest : public GameTest {
 protected:
  void SetUp() override {
    Build(0);
    AddClaimedLands(session());
    // Anna decides as Germany.
    SetDeciderGroup(session(), MajorSetOf(MC::mcGermany, MC::mcItaly), major(MC::mcGermany));
    before = game().DeciderMPGroup();
  }
  std::string LastMessage() { return messages().Shown().back().text; }
  TMajorCountrySet before = 0;
};

// Both USSR claims, allowed and denied: the question goes to Germany, the
// answer sets the claim's state, an allowed territory joins the USSR and a
// denied one brings the USSR's war on its owner into the declarations.
TEST_F(ClaimsTest, GermanyDecidesTheUSSRClaims) {
  TPhaseDOW& phase = EnterDeclarationPhase(session());
  struct Case {
    bool bessarabia;
    bool allow;
    const char* message;
  };
  for (const Case& c :
       {Case{true, true, "The USSR claim to Bessarabia was allowed."},
        Case{true, false, "The USSR claim to Bessarabia was denied."},
        Case{false, true, "The USSR claim to the Finnish border lands was allowed."},
        Case{false, false, "The USSR claim to the Finnish border lands was denied."}}) {
    SCOPED_TRACE(c.message);
    game().BessarabiaClaimState = 0;
    game().FinnishClaimState = 0;
    TGovernedArea* land = Named(session(), c.bessarabia ? TNamedCountry::ncBessarabia
                                                        : TNamedCountry::ncFinnishBorderlands);
    TGovernedArea* owner =
        Named(session(), c.bessarabia ? TNamedCountry::ncRumania : TNamedCountry::ncFinland);
    land->SetParent(owner);
    standIns().calls.clear();
    const std::size_t asked = messages().Asked().size();
    if (c.bessarabia) {
      MakeGRLRecord(session(), TRL_ClRu{}, TGRLTransaction::New, true);
    } else {
      MakeGRLRecord(session(), TRL_ClFi{}, TGRLTransaction::New, true);
    }
    // Nothing is asked inside the effect; Germany alone decides meanwhile.
    EXPECT_EQ(messages().Asked().size(), asked);
    EXPECT_EQ(game().PendingClaimQuestion, c.bessarabia ? 517 : 514);
    EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcGermany));
    messages().ExpectYesNo(
        c.bessarabia ? "politics.claim_bessarabia" : "politics.claim_finnish_borderlands", c.allow);
    ClaimQuestionControlStep(session());
    EXPECT_EQ(messages().PendingAnswers(), 0u);
    EXPECT_EQ(game().PendingClaimQuestion, 0);
    EXPECT_EQ(game().DeciderMPGroup(), before);
    EXPECT_EQ(LastMessage(), c.message);
    const std::uint8_t state =
        c.bessarabia ? game().BessarabiaClaimState : game().FinnishClaimState;
    EXPECT_EQ(state, c.allow ? 1 : 2);
    EXPECT_EQ(land->Parent(), c.allow ? static_cast<TGovernedArea*>(major(MC::mcUSSR)) : owner);
    EXPECT_EQ(
        Declared(phase, major(MC::mcUSSR)->ID, owner->ID),
        !c.allow);
  }
}

// An answer that no claim waits for is refused and changes nothing; a
// second claim while one waits is refused too.
TEST_F(ClaimsTest, AnAnswerWithoutItsClaimIsRefused) {
  TRL_ClRD answer;
  answer.Allow = true;
  MakeGRLRecord(session(), answer, TGRLTransaction::New, true);
  EXPECT_EQ(game().BessarabiaClaimState, 0);
  EXPECT_EQ(game().DeciderMPGroup(), before);
  EXPECT_TRUE(trace().Has("no claim 517 waits for an answer"));

  MakeGRLRecord(session(), TRL_ClFi{}, TGRLTransaction::New, true);
  MakeGRLRecord(session(), TRL_ClRu{}, TGRLTransaction::New, true);
  EXPECT_EQ(game().PendingClaimQuestion, 514);
  // The Finnish answer still fits the waiting claim; a Bessarabian one not.
  MakeGRLRecord(session(), answer, TGRLTransaction::New, true);
  EXPECT_EQ(game().PendingClaimQuestion, 514);
}

// Hungary's and Bulgaria's claims carry their answer.
TEST_F(ClaimsTest, HungaryAndBulgariaClaimsTakeTheirLands) {
  TMinorCountry* rumania = Named(session(), TNamedCountry::ncRumania)->AsMinorCountry();
  TMinorCountry* hungary = AddNamed<TMinorCountry>(session(), "Hungary");
  TMinorCountry* bulgaria = AddNamed<TMinorCountry>(session(), "Bulgaria");
  TSubCountry* transylvania = AddNamed<TSubCountry>(session(), "Transylvania", rumania);
  TSubCountry* dobruja = AddNamed<TSubCountry>(session(), "South Dobruja", rumania);
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    TRL_ClHB record;
    record.Allow = allow;
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
    EXPECT_EQ(game().HungaryBulgariaClaimState, allow ? 1 : 2);
    EXPECT_EQ(transylvania->Parent(), allow ? static_cast<TGovernedArea*>(hungary) : rumania);
    EXPECT_EQ(dobruja->Parent(), allow ? static_cast<TGovernedArea*>(bulgaria) : rumania);
  }
}

// Two computers: Ben's USSR claims Bessarabia, Anna's Germany denies it at
// her control step; both end with the same game.
TEST(ClaimsOnTwoComputers, AClaimAnsweredBy518EndsAlike) {
  TwoComputers net;
  net.SameGame([](Computer& c) {
    const bool ben = !c.session.GRL().LocalPlayerIsOriginator;
    BuildTwoPlayerGame(c, 2, ben ? 1 : 0);
    AddClaimedLands(c.session);
    SetDeciderGroup(c.session, MajorSetOf(MC::mcUSSR), c.session.countries->Major(MC::mcUSSR));
    EnterDeclarationPhase(c.session);
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // Anna's computer asks at the control step that applies the claim.
  net.a.messages().ExpectYesNo("politics.claim_bessarabia", false);
  {
    SessionScope scope(net.b.session);
    MakeGRLRecord(net.b.session, TRL_ClRu{}, TGRLTransaction::New, true);
  }
  net.Settle();
  // Ben's computer does not play Germany: nothing was asked there.
  EXPECT_EQ(net.b.messages().Asked().size(), 0u);
  EXPECT_EQ(net.a.messages().PendingAnswers(), 0u);
  net.OnBoth([](Computer& c) {
    const TKROVGame& g = *c.session.Game();
    EXPECT_EQ(g.BessarabiaClaimState, 2);
    EXPECT_EQ(g.PendingClaimQuestion, 0);
    EXPECT_EQ(g.DeciderMPGroup(), MajorSetOf(MC::mcUSSR));
    EXPECT_EQ(c.messages().Shown().back().text, "The USSR claim to Bessarabia was denied.");
    const TGovernedArea* rumania = Named(c.session, TNamedCountry::ncRumania);
    EXPECT_TRUE(Declared(*DeclareWarPhase(c.session),
                         c.session.countries->Major(MC::mcUSSR)->ID, rumania->ID));
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace political_claims_test
}  // namespace veltrana
