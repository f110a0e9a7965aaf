// The political phases of the end of the turn: the USSR-Japan peace asked
// on the asked power's computer only, with both computers moving on alike;
// the minor support count.

#include <gtest/gtest.h>

#include "countries/minor_country.h"
#include "countries/trade_agreement.h"
#include "countries/political_state.h"
#include "game/central_control.h"
#include "game/options.h"
#include "phases/impulse_fixture.h"
#include "game/political_end_phases.h"
#include "units/unit_stacks.h"

namespace veltrana::testing {
namespace political_end_phases_test {

using enum TPhase;

void War(Session& s, MC A, MC B) {
  TMajorCountry* a = s.countries->Major(A);
  TMajorCountry* b = s.countries->Major(B);
  a->SetRelations(b->ID, TRelations::crWar);
  b->SetRelations(a->ID, TRelations::crWar);
}

// Anna (Japan) at the first computer, Ben (the USSR) at the second; the
// two at war under "USSR-Japan compulsory peace". Of the four questions
// only the USSR's plea applies here: Ben answers Yes; Anna's computer asks
// nothing, and both leave the phase with the peace made.
TEST(MutualPeaceOnTwoComputers, TheUSSRsYesMakesThePeaceAndNobodyElseIsAsked) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    c.session.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::USSRJapanCompulsoryPeace)] = true;
    War(c.session, MC::mcUSSR, MC::mcJapan);
    return 0;
  });
  net.b.messages().ExpectYesNo("peace.question", true);
  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(pMinorSupport);
    game.SetPhase(pMutualPeace);
  });
  const auto left = [&net] {
    return net.a.session.Game()->Phase() != pMutualPeace && net.b.session.Game()->Phase() != pMutualPeace;
  };
  for (int i = 0; i < 20 && !left(); ++i) {
    net.OnBoth([](Computer& c) { CentralControl(c.session); });
    net.Settle();
  }
  net.OnBoth([](Computer& c) {
    EXPECT_TRUE(c.session.Game()->Political.USSRJapanPeaceSettled);
    EXPECT_NE(c.session.Game()->Phase(), pMutualPeace) << "nobody hangs";
  });
  EXPECT_EQ(net.b.messages().Asked().size(), 1u);
  EXPECT_TRUE(net.a.messages().Asked().empty());
  // The next phases go on after it (the next turn's reinforcement walks
  // its powers): the games compare where both stand still.
  net.TakeChanges();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// The peace Germany enforces, played out: Anna (Germany) at the first
// computer, Ben (the USSR) at the second. The USSR's claim was denied and
// it is at war with the country, not with Germany, and holds none of its
// hexes. Anna's Yes is record 555; its effect makes the peace alike on
// both computers, and only Ben's computer tells of it.
struct EnforcedPeaceCase {
  const char* country;
  const char* borderland;
  bool sovietUnitInBorderland;
  const char* question;
};

class EnforcedPeaceOnTwoComputers : public ::testing::TestWithParam<EnforcedPeaceCase> {};

TEST_P(EnforcedPeaceOnTwoComputers, GermanysYesMakesThePeaceOnBothComputers) {
  const EnforcedPeaceCase& c = GetParam();
  const bool finland = std::string(c.country) == "Finland";
  TwoComputers net;
  net.SameGame([&net, &c, finland](Computer& pc) {
    BuildImpulseGame(pc, 2, &pc == &net.b ? 1 : 0);
    Session& s = pc.session;
    if (!s.tradeAgreements) s.tradeAgreements = std::make_unique<TTradeAgreementTable>();
    TMinorCountry* country = AddNamedCountry<TMinorCountry>(*s.countries, c.country);
    TGovernedArea* border = AddNamedCountry<TGovernedArea>(*s.countries, c.borderland, country);
    TMajorCountry* ussr = s.countries->Major(MC::mcUSSR);
    ussr->SetRelations(country->ID, TRelations::crWar);
    (finland ? s.Game()->FinnishClaimState : s.Game()->BessarabiaClaimState) = 2;
    s.map->SetHexCountryID(kOtherLand.x, kOtherLand.y, country->ID);
    s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, country->ID);
    s.map->SetHexCountryID(kLand.x, kLand.y, border->ID);
    if (c.sovietUnitInBorderland) {
      auto* unit = new TLandUnit("Inf", false, fixture::USSR, TUnitType::utInfantry, 1941);
      unit->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    }
    return 0;
  });
  net.a.messages().ExpectYesNo("peace.question", true);
  net.OnBoth([](Computer& pc) {
    TKROVGame& game = *pc.session.Game();
    game.BypassPhase(pMinorSupport);
    game.SetPhase(pMutualPeace);
  });
  const auto left = [&net] {
    return net.a.session.Game()->Phase() != pMutualPeace && net.b.session.Game()->Phase() != pMutualPeace;
  };
  for (int i = 0; i < 20 && !left(); ++i) {
    net.OnBoth([](Computer& pc) { CentralControl(pc.session); });
    net.Settle();
  }
  ASSERT_EQ(net.a.messages().questionTexts.size(), 1u);
  EXPECT_EQ(net.a.messages().questionTexts[0], c.question);
  EXPECT_TRUE(net.b.messages().Asked().empty());
  net.OnBoth([&](Computer& pc) {
    Session& s = pc.session;
    const CountryState& cs = *s.countries;
    const TGovernedArea* country = cs.Named(finland ? TNamedCountry::ncFinland : TNamedCountry::ncRumania);
    const TGovernedArea* border =
        cs.Named(finland ? TNamedCountry::ncFinnishBorderlands : TNamedCountry::ncBessarabia);
    EXPECT_NE(cs.Major(MC::mcUSSR)->GetRelations(country->ID), TRelations::crWar) << "peace is made";
    EXPECT_EQ(s.map->HexControlID(kOtherLand.x, kOtherLand.y), kNoCountryID) << "its hexes are freed";
    EXPECT_EQ(border->Parent(), c.sovietUnitInBorderland ? static_cast<const TGovernedArea*>(cs.Major(MC::mcUSSR))
                                                         : country);
    EXPECT_EQ(finland ? s.Game()->Political.FinlandPeaceEnforced : s.Game()->USSRRumaniaPeaceEnforced, true);
    // Rumania's oil goes to Germany (2) and Italy (1) for good: resources,
    // of them oil, build points, and a length nobody may change.
    std::vector<std::string> trades;
    for (std::int32_t i = 0; i < s.tradeAgreements->Count(); ++i) {
      const TTradeAgreement& t = *s.tradeAgreements->GetItem(i);
      if (t.CountrySource != country) continue;
      trades.push_back(t.CountryDest->Name() + " " + std::to_string(t.TradeResources()) + "/" +
                       std::to_string(t.MinOilResources()) + "/" + std::to_string(t.TradeBuildPoints()) +
                       (t.TradeLength == TTradeLength::tlPermanent ? " permanent" : " changeable"));
    }
    EXPECT_EQ(trades, finland ? std::vector<std::string>{}
                              : (std::vector<std::string>{"Germany 2/2/0 permanent", "Italy 1/1/0 permanent"}));
    EXPECT_NE(s.Game()->Phase(), pMutualPeace) << "nobody hangs";
  });
  const auto told = [&](Computer& pc) {
    std::vector<std::string> texts;
    for (const ShownMessage& m : pc.messages().Shown()) {
      if (m.id == "peace.enforced") texts.push_back(m.text);
    }
    return texts;
  };
  EXPECT_TRUE(told(net.a).empty()) << "Germany's player made it";
  EXPECT_EQ(told(net.b), std::vector<std::string>{std::string("Peace was enforced between USSR and ") + c.country + "."});
  // The next phases go on after it (the next turn's reinforcement walks
  // its powers): the games compare where both stand still.
  net.TakeChanges();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

INSTANTIATE_TEST_SUITE_P(
    FinlandAndRumania, EnforcedPeaceOnTwoComputers,
    ::testing::Values(
        EnforcedPeaceCase{"Finland", "Finnish Borderlands", true,
                          "Enforce a peace between the USSR and Finland (Germany)?  If you do, the USSR will "
                          "control the Finnish border lands."},
        EnforcedPeaceCase{"Rumania", "Bessarabia", false,
                          "Enforce a peace between the USSR and Rumania (Germany)?  If you do, Rumania will keep "
                          "control of Bessarabia."},
        EnforcedPeaceCase{"Finland", "Finnish Borderlands", false,
                          "Enforce a peace between the USSR and Finland (Germany)?  If you do, Finland will keep "
                          "control of the Finnish border lands."},
        EnforcedPeaceCase{"Rumania", "Bessarabia", true,
                          "Enforce a peace between USSR and Rumania(Germany)?  If you do, the USSR will control "
                          "Bessarabia."}));

// Poland, held by the Commonwealth, conquered by Germany; the USSR (Ben)
// holds its capital. Ben's computer asks and he declines; Anna's computer
// asks nothing and both move on with his record 484.
TEST(LiberationOnTwoComputers, OnlyTheLiberatorsComputerAsksAndBothMoveOnWithItsAnswer) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    Session& s = c.session;
    TMinorCountry* poland = s.countries->AllCountries.GetItem(fixture::Poland)->AsMinorCountry();
    poland->SetControllingMajorPower(s.countries->Major(MC::mcCommonwealth));
    poland->Conqueror = s.countries->Major(MC::mcGermany);
    const TSmallPoint capital = poland->OriginalCapital();
    s.map->SetHexCountryID(capital.x, capital.y, fixture::Poland);
    s.map->SetHexControlID(capital.x, capital.y, fixture::USSR);
    return 0;
  });
  net.b.messages().ExpectYesNo("liberation.liberate", false);
  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(pVichy);
    game.SetPhase(pLiberation);
  });
  const auto left = [&net] {
    return net.a.session.Game()->Phase() != pLiberation && net.b.session.Game()->Phase() != pLiberation;
  };
  for (int i = 0; i < 20 && !left(); ++i) {
    net.OnBoth([](Computer& c) { CentralControl(c.session); });
    net.Settle();
  }
  net.OnBoth([](Computer& c) {
    const TMinorCountry* poland = c.session.countries->AllCountries.GetItem(fixture::Poland)->AsMinorCountry();
    EXPECT_TRUE(poland->LiberationDenied);
    EXPECT_NE(c.session.Game()->Phase(), pLiberation);
  });
  EXPECT_EQ(net.b.messages().Asked(), std::vector<std::string>{"liberation.liberate"});
  EXPECT_TRUE(net.a.messages().Asked().empty());
  // The next phases go on after it (the next turn's reinforcement walks
  // its powers): the games compare where both stand still.
  net.TakeChanges();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// Poland, held by the Commonwealth, with foreign Allied corps in it: three
// give no US entry action, four give one, and only once a game.
class MinorSupport : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    TMinorCountry* poland = session().countries->AllCountries.GetItem(fixture::Poland)->AsMinorCountry();
    poland->SetControllingMajorPower(major(MC::mcCommonwealth));
    session().map->SetHexCountryID(kLand.x, kLand.y, fixture::Poland);
    session().map->SetHexCountryID(kOtherLand.x, kOtherLand.y, fixture::Poland);
  }
  int Actions() { return Count("379"); }
};

TEST_F(MinorSupport, MoreThanThreeForeignAlliedUnitsGiveOneActionOnce) {
  TMinorCountry& poland = *session().countries->AllCountries.GetItem(fixture::Poland)->AsMinorCountry();
  ASSERT_EQ(poland.Side(), TSides::sdAllied);
  for (int i = 0; i < 3; ++i) Infantry(fixture::UnitedKingdom, i < 2 ? kLand : kOtherLand);
  EXPECT_EQ(MinorSupportUnitCount(session(), poland), 3);
  Enter(pMinorSupport);
  EXPECT_EQ(Actions(), 0);
  Infantry(fixture::UnitedKingdom, kOtherLand);
  Infantry(fixture::Poland, kLand);  // its own: not counted
  EXPECT_EQ(MinorSupportUnitCount(session(), poland), 4);
  Enter(pMinorSupport);
  EXPECT_EQ(Actions(), 1);
  Enter(pMinorSupport);
  EXPECT_EQ(Actions(), 1) << "once a game";
}

}  // namespace political_end_phases_test
}  // namespace veltrana::testing
