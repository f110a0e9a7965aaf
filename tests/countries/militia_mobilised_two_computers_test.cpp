// A neutral power's militia go to the force pool as a declaration of war on
// it takes effect. Every computer applies the declaration and mobilises
// alike: the computer that declared sends the declaration alone, and both
// end with the militia in the force pool once and the same record numbers.

#include <gtest/gtest.h>

#include "../countries/declaration_phase_game.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace militia_mobilised_two_computers_test {

using MC = TMajorCountries;

void BuildGame(Computer& c) {
  SessionScope scope(c.session);
  BuildDeclarationPhaseGame(c.session, TScenarioType::scFascistTide, TDate(TTurn::tSepOct, 1939));
  // Germany's militia: one of this year, one of a year to come, and one
  // that is a reserve (which stays).
  const struct {
    TLandReserve kind;
    std::uint16_t year;
  } units[] = {{TLandReserve::lrNone, 1939}, {TLandReserve::lrNone, 1943}, {TLandReserve::lrReserve, 1939}};
  for (const auto& u : units) {
    auto* unit = new TLandUnit("Essen", false, fixture::Germany, TUnitType::utMilitia, u.year);
    unit->SetReserve(u.kind);
    unit->MoveIntoPool(TUnitPlacement::upFutureForcePool, TTurn::tJanFeb);
  }
}

int MilitiaInForcePool(Computer& c) {
  int count = 0;
  const TUnitTable& units = *c.session.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const TUnit* unit = units.GetItem(i);
    if (unit != nullptr && unit->UnitType() == TUnitType::utMilitia && unit->InForcePool) ++count;
  }
  return count;
}

TEST(MilitiaOnTwoComputers, ADeclarationMobilisesTheNeutralsMilitiaAlikeAndSendsOnlyItself) {
  TwoComputers net;
  net.GoOnline();
  BuildGame(net.a);
  BuildGame(net.b);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::size_t receivedBefore = net.a.session.GRL().MessageGRLsReceived.size();
  {
    SessionScope scope(net.b.session);
    ASSERT_TRUE(net.b.session.countries->Major(MC::mcGermany)->Neutral());
    TRL_DOWP record;
    record.CNum = fixture::France;
    record.CNum2 = fixture::Germany;
    record.Flag = true;
    record.Drawing_A_Chit = false;
    MakeGRLRecord(net.b.session, record, TGRLTransaction::New, true);
  }
  net.Settle();
  EXPECT_EQ(net.a.session.GRL().MessageGRLsReceived.size() - receivedBefore, 1u)
      << "the declaration alone crosses";
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(MilitiaInForcePool(*c), 2);
    EXPECT_EQ(c->session.countries->Major(MC::mcGermany)->GetRelations(fixture::France), TRelations::crWar);
  }
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace militia_mobilised_two_computers_test
}  // namespace veltrana::testing
