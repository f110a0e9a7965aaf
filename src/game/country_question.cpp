/*
 * Asks the player for a country and hands back its index in the country table, with 255 for no
 * answer. The variants differ in how they build the exclusion set and in whether the caller's
 * value is preselected; they all run through ChooseCountry into ShowCountryList, which turns
 * indices into names, shows them and looks the chosen name up again. The major power variants also
 * translate between power values and table indices. The new home question first works out its
 * candidates from control, relations and parentage.
 */
#include "game/country_question.h"

#include <algorithm>
#include <optional>

#include "countries/country_state.h"
#include "countries/country_table.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/session.h"
#include "platform/messages.h"
#include "tables/text_utils.h"

namespace veltrana {

namespace {

// Means "no default" on the way in and "no answer" on the way out, so a country at index 255 could
// neither be preselected nor reported as chosen.
constexpr std::uint8_t kNoCountryAnswer = 255;

const TCountryTable& AllCountries(Session& session) {
  return session.countries->AllCountries;
}

// The list: the names of the countries not excluded, alphabetically.
std::vector<std::string> OfferedNames(Session& session, const TCountrySet& Exclude) {
  std::vector<std::string> names;
  AllCountries(session).SetNameListExclude(names, Exclude);
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareLocaleText(a, b) < 0;
  });
  return names;
}

bool ShowCountryList(Session& session, std::uint8_t& C, const TCountrySet& Exclude, bool UseDefault,
                     const TCountryQuestion& Question) {
  if (!session.countries) {
    C = kNoCountryAnswer;
    return false;
  }
  // A pointer to an empty vector counts as no list and leads to the dialog, so a caller that wants
  // the silent answer must put at least one entry in beforehand.
  if (Question.Strings != nullptr && !Question.Strings->empty()) {
    // The caller's list: the first country offered in table order answers.
    AllCountries(session).SetNameListExclude(*Question.Strings, Exclude);
    if (Question.Strings->empty()) {
      C = kNoCountryAnswer;
      return false;
    }
    C = AllCountries(session).Find(Question.Strings->front());
    return true;
  }
  const std::vector<std::string> names = OfferedNames(session, Exclude);
  if (names.empty()) {
    C = kNoCountryAnswer;
    return false;
  }
  platform::Messages::ListRequest request;
  request.caption = "Select Country";
  request.prompt = Question.Caption.empty() ? "Countries" : Question.Caption + ":";
  request.items = names;
  request.canCancel = !Question.NoCancel;
  request.itemIndex = 0;
  // C still holds the caller's default here. If that country is excluded, its name is not among
  // the rows and the first row stays selected.
  if (UseDefault && C != kNoCountryAnswer) {
    if (const TGovernedArea* area = AllCountries(session).GetItem(C)) {
      const auto at = std::find(names.begin(), names.end(), area->Name());
      if (at != names.end()) request.itemIndex = static_cast<int>(at - names.begin());
    }
  }
  const std::optional<int> answer =
      session.Messages().ChooseFromList(country_question_ids::kChooseCountry, request);
  // A dialog without an answer and a row outside the list end alike. With 3 names, rows 0 to 2
  // pass and row 3 gives 255.
  if (!answer || *answer < 0 || static_cast<std::size_t>(*answer) >= names.size()) {
    C = kNoCountryAnswer;
    return false;
  }
  // The rows were sorted, so a row number is not a table index; the way back to the index goes
  // through the name.
  C = AllCountries(session).Find(names[static_cast<std::size_t>(*answer)]);
  return C != kNoCountryAnswer;
}

// Lets the variants that take an allowed set reuse the excluding list: with Allowed = {3, 7},
// Everything() & ~Allowed excludes every index but 3 and 7.
TCountrySet Everything() {
  TCountrySet all;
  all.set();
  return all;
}

bool IsMinorCountry(const TGovernedArea* area) {
  return dynamic_cast<const TMinorCountry*>(area) != nullptr;
}

}  // namespace

bool ChooseCountry(Session& session, std::uint8_t& C, const TCountrySet& Exclude, bool UseDefault,
                   const TCountryQuestion& Question) {
  return ShowCountryList(session, C, Exclude, UseDefault, Question);
}

bool ChooseCountryExceptDefault(Session& session, std::uint8_t& C, const TCountrySet& Exclude,
                                const TCountryQuestion& Question) {
  return ChooseCountry(session, C, Exclude, true, Question);
}

bool ChooseCountryExcept(Session& session, std::uint8_t& C, const TCountrySet& Exclude,
                         const TCountryQuestion& Question) {
  return ChooseCountry(session, C, Exclude, false, Question);
}

bool ChooseCountryFromDefault(Session& session, std::uint8_t& C, const TCountrySet& Allowed,
                              const TCountryQuestion& Question) {
  return ChooseCountry(session, C, Everything() & ~Allowed, true, Question);
}

bool ChooseCountryFrom(Session& session, std::uint8_t& C, const TCountrySet& Allowed,
                       const TCountryQuestion& Question) {
  return ChooseCountry(session, C, Everything() & ~Allowed, false, Question);
}

// Works on table indices inside and on power values outside. The local variable country carries
// the index, so C is written only after a successful answer and a cancel leaves the caller's value
// alone.
bool ChooseMajorPower(Session& session, std::uint8_t& C, TMajorCountrySet Excluded,
                      bool UseDefault, const TCountryQuestion& Question) {
  if (!session.countries) return false;
  const TCountryTable& all = AllCountries(session);
  TCountrySet exclude;
  for (int i = 0; i < all.Count(); ++i) {
    const auto* power = dynamic_cast<const TMajorCountry*>(all.GetItem(i));
    if (power == nullptr || !power->LegalCountry() ||
        ((Excluded >> static_cast<int>(power->Value)) & 1u) != 0) {
      exclude.set(static_cast<std::size_t>(i));
    }
  }
  // Indices past the end of the table are excluded too, so the set names nothing but legal powers.
  for (int i = all.Count(); i < 256; ++i) exclude.set(static_cast<std::size_t>(i));
  std::uint8_t country = kNoCountryAnswer;
  if (UseDefault) {
    // If the default power is not found, country stays 255 and the list opens on its first row.
    const TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(C));
    if (power != nullptr) country = power->ID;
  }
  if (!ChooseCountry(session, country, exclude, UseDefault, Question)) return false;
  const auto* chosen = dynamic_cast<const TMajorCountry*>(all.GetItem(country));
  if (chosen == nullptr) return false;
  C = static_cast<std::uint8_t>(chosen->Value);
  return true;
}

bool ChooseMajorPowerNotIn(Session& session, std::uint8_t& C, TMajorCountrySet MajorPowers,
                           const TCountryQuestion& Question) {
  // Turns the wanted powers into excluded ones. The mask drops the bits that the inversion sets
  // above the real powers.
  const auto others = static_cast<TMajorCountrySet>(~MajorPowers & kAllMajorCountries);
  return ChooseMajorPower(session, C, others, false, Question);
}

bool ChooseLegalMajorPower(Session& session, std::uint8_t& C, const TCountryQuestion& Question) {
  return ChooseMajorPower(session, C, 0, false, Question);
}

TCountrySet NewHomeCountryCandidates(Session& session, std::uint8_t I) {
  TCountrySet eligible;
  if (!session.countries) return eligible;
  const CountryState& countries = *session.countries;
  const TCountryTable& all = countries.AllCountries;
  // A Commonwealth member does not act for itself here: the Commonwealth takes its place, and as a
  // major power it is then judged by relations.
  const TMajorCountry* commonwealth = countries.Major(TMajorCountries::mcCommonwealth);
  const TGovernedArea* a = countries.CommonwealthMembers.test(I) && commonwealth != nullptr
                               ? static_cast<const TGovernedArea*>(commonwealth)
                               : all.GetItem(I);
  if (a == nullptr) return eligible;
  const auto* aMajor = dynamic_cast<const TMajorCountry*>(a);
  const TMajorCountry* aController = a->ControllingMajorPower();
  for (int i = 0; i < all.Count(); ++i) {
    const TGovernedArea* c = all.GetItem(i);
    // Candidates are unconquered minor countries that do not already have this government's
    // country as their home.
    if (!IsMinorCountry(c) || c->HomeCountry() == a || c->Conquered()) continue;
    bool ok = false;
    // A major power may go to minors at least aligned with it. Otherwise parentage counts, or
    // membership of the Commonwealth when the Commonwealth is the controller.
    if (aMajor != nullptr) {
      ok = aMajor->GetRelations(c->ID) >= TRelations::crAligned;
    } else if (c != commonwealth) {
      ok = c == aController || c->Parent() == a ||
           (aController != nullptr && aController == commonwealth &&
            countries.CommonwealthMembers.test(static_cast<std::size_t>(i)));
    }
    if (ok) eligible.set(static_cast<std::size_t>(i));
  }
  return eligible;
}

std::uint8_t ChooseNewHomeCountry(Session& session, std::uint8_t I) {
  const TCountrySet eligible = NewHomeCountryCandidates(session, I);
  const TGovernedArea* country = session.countries ? AllCountries(session).GetItem(I) : nullptr;
  TCountryQuestion question;
  question.Caption = "New Home Country (" + (country != nullptr ? country->Name() : std::string()) + ")";
  question.ShowCenter = true;
  question.NoCancel = true;
  std::uint8_t chosen = kNoCountryAnswer;
  // The result can be ignored because an empty candidate set leaves 255 in chosen, which is what
  // the caller gets.
  ChooseCountryFrom(session, chosen, eligible, question);
  return chosen;
}

}  // namespace veltrana
