#pragma once
// The country question: a rule asks the player to name a country out of a
// set and gets the country's index in the country table (255 for none). The
// list ("Select Country") shows the names in alphabetical order with the
// first, or the default, selected; OK answers, Cancel (where offered) does
// not. A list given by the caller (Strings) answers at once with the first
// country offered, showing nothing. The question is asked on the computer
// whose player decides; the caller records the answer.

#include <cstdint>
#include <string>
#include <vector>

#include "countries/country_types.h"

namespace veltrana {

class Session;

namespace country_question_ids {
inline constexpr const char* kChooseCountry = "countries.choose";
}  // namespace country_question_ids

// How the list is shown.
struct TCountryQuestion {
  // Shown over the list, followed by ":"; "Countries" when empty.
  std::string Caption;
  bool ShowCenter = false;
  bool NoCancel = false;
  // A list given by the caller, not empty: filled with the names offered,
  // and the first one answers without showing anything. Null or empty: the
  // player is asked.
  std::vector<std::string>* Strings = nullptr;
};

// Every country not in Exclude is offered; with UseDefault, C (when not 255)
// starts selected. C becomes the chosen country's index, 255 for none; true
// when the player answered.
bool ChooseCountry(Session& session, std::uint8_t& C, const TCountrySet& Exclude, bool UseDefault,
                   const TCountryQuestion& Question = {});
bool ChooseCountryExceptDefault(Session& session, std::uint8_t& C, const TCountrySet& Exclude,
                                const TCountryQuestion& Question = {});
bool ChooseCountryExcept(Session& session, std::uint8_t& C, const TCountrySet& Exclude,
                         const TCountryQuestion& Question = {});
// Only the countries in Allowed.
bool ChooseCountryFromDefault(Session& session, std::uint8_t& C, const TCountrySet& Allowed,
                              const TCountryQuestion& Question = {});
bool ChooseCountryFrom(Session& session, std::uint8_t& C, const TCountrySet& Allowed,
                       const TCountryQuestion& Question = {});

// The major powers that are legal countries of the game and not in
// Excluded (a set of TMajorCountries bits). C is a TMajorCountries value:
// the default with UseDefault, the chosen power's value after an answer,
// unchanged without one.
bool ChooseMajorPower(Session& session, std::uint8_t& C, TMajorCountrySet Excluded,
                      bool UseDefault, const TCountryQuestion& Question = {});
// The legal major powers in MajorPowers.
bool ChooseMajorPowerNotIn(Session& session, std::uint8_t& C, TMajorCountrySet MajorPowers,
                           const TCountryQuestion& Question = {});
bool ChooseLegalMajorPower(Session& session, std::uint8_t& C, const TCountryQuestion& Question = {});

// The countries that may become the new home of country I's government,
// in the country table's order.
TCountrySet NewHomeCountryCandidates(Session& session, std::uint8_t I);
// Asks for that new home ("New Home Country (<name>)", no cancel); 255 when
// no country could be offered.
std::uint8_t ChooseNewHomeCountry(Session& session, std::uint8_t I);

}  // namespace veltrana
