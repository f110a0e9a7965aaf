// The US entry options against Japan's trade, chosen on the small country
// fixture with a table of agreements: Japan lends 2 resources to the United
// States, the United States 5 (at least 4 oil) to Japan, the Netherlands 3
// to Japan and 1 to the Commonwealth.

#include <gtest/gtest.h>

#include <memory>

#include "countries/country_fixture.h"
#include "countries/minor_country.h"
#include "countries/us_entry.h"
#include "countries/us_entry_option_rules.h"
#include "countries/trade_agreement.h"
#include "support/game_fixture.h"

namespace veltrana {
namespace us_entry_trade_test {

using namespace testing;
using MC = TMajorCountries;

class USEntryTrade : public GameTest {
 protected:
  void SetUp() override {
    Build(0);
    netherlands = AddNamedCountry<TMinorCountry>(*session().countries, "Netherlands");
    session().tradeAgreements = std::make_unique<TTradeAgreementTable>();
    table().Add(major(MC::mcJapan), major(MC::mcUnitedStates), 2, 0, 0, TTradeLength::tlPermanent);
    table().Add(major(MC::mcUnitedStates), major(MC::mcJapan), 5, 4, 0, TTradeLength::tlPermanent);
    table().Add(netherlands, major(MC::mcJapan), 3, 0, 0, TTradeLength::tlPermanent);
    table().Add(netherlands, major(MC::mcCommonwealth), 1, 0, 0, TTradeLength::tlPermanent);
  }
  TTradeAgreementTable& table() { return *session().tradeAgreements; }
  const TTradeAgreement* between(const TMinorCountry* from, MC to) {
    const std::int32_t i = table().FindTA(from, major(to));
    return i < 0 ? nullptr : table().GetItem(i);
  }
  TMinorCountry* netherlands = nullptr;
};

TEST_F(USEntryTrade, EachOptionCutsJapansTrade) {
  ASSERT_TRUE(ChooseOption(session(), TUSEntryOption::useEmbargoStrategic));
  EXPECT_EQ(between(major(MC::mcJapan), MC::mcUnitedStates), nullptr);
  ASSERT_NE(between(major(MC::mcUnitedStates), MC::mcJapan), nullptr);
  EXPECT_EQ(between(major(MC::mcUnitedStates), MC::mcJapan)->TradeResources(), 3);
  EXPECT_EQ(between(major(MC::mcUnitedStates), MC::mcJapan)->MinOilResources(), 3);

  ASSERT_TRUE(ChooseOption(session(), TUSEntryOption::useFreeze));
  EXPECT_EQ(between(major(MC::mcUnitedStates), MC::mcJapan)->TradeResources(), 2);
  EXPECT_EQ(between(major(MC::mcUnitedStates), MC::mcJapan)->MinOilResources(), 2);

  ASSERT_TRUE(ChooseOption(session(), TUSEntryOption::useEmbargoOil));
  EXPECT_EQ(between(major(MC::mcUnitedStates), MC::mcJapan), nullptr);
  EXPECT_EQ(between(netherlands, MC::mcJapan), nullptr);
  ASSERT_NE(between(netherlands, MC::mcCommonwealth), nullptr);
  EXPECT_EQ(between(netherlands, MC::mcCommonwealth)->TradeResources(), 4);
  EXPECT_EQ(between(netherlands, MC::mcCommonwealth)->MinOilResources(), 4);
}

// Without a table of agreements the options fail and stay unchosen.
TEST_F(USEntryTrade, WithoutAgreementsTheOptionsFail) {
  session().tradeAgreements.reset();
  EXPECT_FALSE(ChooseOption(session(), TUSEntryOption::useFreeze));
}

// A declaration of war on Japan chooses every Japan option still open that
// only the entry level holds back, leaving the Germany/Italy ones.
TEST_F(USEntryTrade, AWarOnJapanChoosesItsRemainingOptions) {
  ChooseAllUSEOptions(session(), TUSEntryTarget::usetJapan);
  const TUSEntryOptionSet chosen = game().Political.OptionsChosen;
  EXPECT_NE(chosen & USEntryOptionBit(TUSEntryOption::useEmbargoStrategic), 0u);
  EXPECT_NE(chosen & USEntryOptionBit(TUSEntryOption::useChineseBuildAC), 0u);
  EXPECT_EQ(chosen & USEntryOptionBit(TUSEntryOption::useDestroyers), 0u);
  EXPECT_EQ(chosen & USEntryOptionBit(TUSEntryOption::useOccupyGreenland), 0u);
  EXPECT_EQ(chosen & USEntryOptionBit(TUSEntryOption::useOccupyNorthernIreland), 0u);
  // The fixture's Japan entry pool is empty: no markers to move, no roll.
  EXPECT_TRUE(USEntry(session())->WaitingTasks.empty());
}

}  // namespace us_entry_trade_test
}  // namespace veltrana
