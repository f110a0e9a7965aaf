// The country question: nothing to offer, the list as shown (names in
// alphabetical order, the caption, the default, Cancel), the caller's list
// that answers at once, the major-power operations and their values, and
// the candidates for a government's new home.

#include "game/country_question.h"

#include <gtest/gtest.h>

#include "countries/country_fixture.h"

namespace veltrana {
namespace country_question_test {

using MC = TMajorCountries;
namespace fixture = testing::fixture;

class CountryQuestion : public testing::CountryTest {
 protected:
  // Every country and every major power is made legal before each test, so what a list offers
  // depends on the set the test passes in. A test that needs fewer powers narrows
  // legalMajorCountries itself.
  void SetUp() override {
    CountryTest::SetUp();
    session().setup.legalCountries.set();
    session().setup.legalMajorCountries = kAllMajorCountries;
  }
  static TCountrySet Set(std::initializer_list<TCountryID> ids) {
    TCountrySet set;
    for (TCountryID id : ids) set.set(id);
    return set;
  }
  std::string Name(TCountryID id) { return country(id)->Name(); }
};

TEST_F(CountryQuestion, NothingToOfferGives255AndNoAnswer) {
  // The start value is a real country, so the 255 below proves that the call wrote to c and did
  // not merely leave it alone.
  std::uint8_t c = fixture::France;
  EXPECT_FALSE(ChooseCountryFrom(session(), c, TCountrySet{}));
  EXPECT_EQ(c, 255);
  EXPECT_TRUE(messages().listRequests.empty()) << "nothing shown";
}

TEST_F(CountryQuestion, TheListShowsTheNamesInOrderAndGivesTheChosenIndex) {
  std::uint8_t c = fixture::Spain;
  TCountryQuestion question;
  question.Caption = "Country To Apply Marker To";
  question.NoCancel = true;
  // The answer queued here is a position in the list as shown, not a country ID. Position 0 is the
  // first name in alphabetical order, whichever country that is.
  messages().ExpectChoice(country_question_ids::kChooseCountry, 0);
  // The incoming value of c is the default, so Spain has to be in c before the call. The same
  // variable then receives the answer.
  EXPECT_TRUE(ChooseCountryFromDefault(
      session(), c, Set({fixture::Spain, fixture::Italy, fixture::Poland}), question));
  const auto& shown = messages().listRequests.back();
  EXPECT_EQ(shown.caption, "Select Country");
  EXPECT_EQ(shown.prompt, "Country To Apply Marker To:");
  EXPECT_FALSE(shown.canCancel);
  // The expected order is worked out from the names in the country table, so the test holds
  // whatever those names are.
  std::vector<std::string> sorted{Name(fixture::Spain), Name(fixture::Italy), Name(fixture::Poland)};
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(shown.items, sorted);
  EXPECT_EQ(shown.items[static_cast<std::size_t>(shown.itemIndex)], Name(fixture::Spain))
      << "the default starts selected";
  // The chosen name is looked up again to get its ID, which is the way back from a list position
  // to a country.
  EXPECT_EQ(c, country(countries().AllCountries.Find(sorted[0]))->ID);

  // Without a default the first starts selected; Cancel answers nothing.
  messages().ExpectChoice(country_question_ids::kChooseCountry, std::nullopt);
  // c still holds the country chosen above, but this form of the question does not read it as a
  // default: index 0 is selected, and Cancel overwrites c with 255.
  EXPECT_FALSE(ChooseCountryFrom(session(), c, Set({fixture::Spain, fixture::Italy})));
  EXPECT_EQ(messages().listRequests.back().itemIndex, 0);
  EXPECT_EQ(messages().listRequests.back().prompt, "Countries");
  EXPECT_EQ(c, 255);
}

TEST_F(CountryQuestion, ACallersListAnswersWithTheFirstCountryOffered) {
  // The text already in the caller's list has to vanish; the names replace it and are not added
  // after it.
  std::vector<std::string> strings{"anything"};
  TCountryQuestion question;
  question.Strings = &strings;
  std::uint8_t c = 255;
  // No answer is queued, because a caller's list means that no question is put. The names go into
  // strings and c gets the first country of the set at once.
  EXPECT_TRUE(ChooseCountryFrom(session(), c, Set({fixture::Italy, fixture::Spain}), question));
  EXPECT_EQ(c, fixture::Italy) << "the first in the table's order";
  EXPECT_EQ(strings, (std::vector<std::string>{Name(fixture::Italy), Name(fixture::Spain)}));
  EXPECT_TRUE(messages().listRequests.empty());
}

TEST_F(CountryQuestion, TheMajorPowerOperationsOfferTheLegalPowersOfTheirSet) {
  // Japan is not in this game.
  session().setup.legalMajorCountries = kAllMajorCountries & ~MajorSetOf(MC::mcJapan);
  std::uint8_t c = 0;
  messages().ExpectChoice(country_question_ids::kChooseCountry, 0);
  // The set passed here is the one offered from, whatever the operation's name suggests: Germany
  // and the USSR appear, while Japan is dropped because it is not legal in this game.
  EXPECT_TRUE(ChooseMajorPowerNotIn(session(), c, MajorSetOf(MC::mcGermany, MC::mcJapan, MC::mcUSSR)));
  std::vector<std::string> expected{major(MC::mcGermany)->Name(), major(MC::mcUSSR)->Name()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(messages().listRequests.back().items, expected);
  // Position 0 may be either power, depending on how the names sort, so the expected value is
  // derived from the sorted list.
  EXPECT_EQ(c, static_cast<std::uint8_t>(expected[0] == major(MC::mcGermany)->Name() ? MC::mcGermany
                                                                                    : MC::mcUSSR))
      << "the power's value, not its country index";

  // With a default: the power of that value starts selected; no answer
  // leaves the value.
  c = static_cast<std::uint8_t>(MC::mcFrance);
  messages().ExpectChoice(country_question_ids::kChooseCountry, std::nullopt);
  // The group of 0 puts no limit on the list, and with Japan taken out above eight powers remain.
  // Unlike a cancelled country question, which gives 255, this one keeps the value it was given.
  EXPECT_FALSE(ChooseMajorPower(session(), c, 0, true));
  const auto& shown = messages().listRequests.back();
  EXPECT_EQ(shown.items.size(), 8u) << "every legal power";
  EXPECT_EQ(shown.items[static_cast<std::size_t>(shown.itemIndex)], major(MC::mcFrance)->Name());
  EXPECT_EQ(c, static_cast<std::uint8_t>(MC::mcFrance));
}

TEST_F(CountryQuestion, ANewHomeForAMajorPowerIsAnAlignedCountryNotConquered) {
  TMajorCountry& france = *major(MC::mcFrance);
  // The reset to neutral has to come first, since it would wipe out the single relations set after
  // it. Poland is left neutral on purpose.
  france.SetAllRelations(TRelations::crNeutral);
  france.SetRelations(fixture::France, TRelations::crForcePool);
  france.SetRelations(fixture::Corsica, TRelations::crAligned);
  france.SetRelations(fixture::Spain, TRelations::crAligned);
  france.SetRelations(fixture::Italy, TRelations::crForcePool);
  // Spain is aligned like Corsica, so only the conqueror can be what keeps it out of the
  // candidates.
  country(fixture::Spain)->Conqueror = major(MC::mcGermany);
  const TCountrySet candidates = NewHomeCountryCandidates(session(), fixture::France);
  EXPECT_FALSE(candidates.test(fixture::France)) << "its own home";
  EXPECT_FALSE(candidates.test(fixture::Spain)) << "conquered";
  EXPECT_TRUE(candidates.test(fixture::Italy));
  // Corsica's home country comes from the country table. The comparison holds either way: it is a
  // candidate exactly when its home is not France.
  EXPECT_EQ(candidates.test(fixture::Corsica), country(fixture::Corsica)->HomeCountry() != country(fixture::France));
  EXPECT_FALSE(candidates.test(fixture::Poland)) << "only neutral";

  messages().ExpectChoice(country_question_ids::kChooseCountry, 0);
  // The answer is taken from position 0 of a list whose full contents are not fixed here, so the
  // test asks only that the result is one of the candidates.
  const std::uint8_t chosen = ChooseNewHomeCountry(session(), fixture::France);
  EXPECT_TRUE(candidates.test(chosen));
  EXPECT_EQ(messages().listRequests.back().prompt, "New Home Country (" + Name(fixture::France) + "):");
  EXPECT_FALSE(messages().listRequests.back().canCancel);
}

}  // namespace country_question_test
}  // namespace veltrana
