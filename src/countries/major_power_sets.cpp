/*
 * Works out from the game set-up which major powers take part on each side, and writes a set of
 * powers as text. Both side sets come from one scan over a range of TMajorCountries values, so the
 * enum order, Axis powers first, decides who belongs where. MajorPowerSideInGame answers for a
 * single power from the same ranges, so it has to change together with that scan.
 */
#include "countries/major_power_sets.h"

#include "countries/major_power_names.h"
#include "game/session.h"

namespace veltrana {

namespace {

TMajorCountrySet LegalInRange(TMajorCountries first, TMajorCountries last, bool stopAtItaly) {
  const GameSetup& setup = CurrentSession().setup;
  TMajorCountrySet result = 0;
  for (auto i = static_cast<unsigned>(first); i <= static_cast<unsigned>(last); ++i) {
    const auto mc = static_cast<TMajorCountries>(i);
    // Legality is tested before the stop, so an Italy that is not legal is skipped and the scan
    // goes on to Japan. With Germany, Italy and Japan all legal, a stopping scan gives Germany
    // alone.
    if (!InMajorSet(setup.legalMajorCountries, mc)) continue;
    if (stopAtItaly && mc == TMajorCountries::mcItaly) break;
    result |= MajorSetOf(mc);
  }
  return result;
}

}  // namespace

TMajorCountrySet AxisMajorPowersInGame() {
  return LegalInRange(TMajorCountries::mcGermany, TMajorCountries::mcVichyFrance,
                      CurrentSession().setup.scenario == TScenarioType::scBarbarossa);
}

TMajorCountrySet AlliedMajorPowersInGame() {
  return LegalInRange(TMajorCountries::mcChina, TMajorCountries::mcUSSR, false);
}

TSides MajorPowerSideInGame(TMajorCountries Power) {
  const GameSetup& setup = CurrentSession().setup;
  if (!InMajorSet(setup.legalMajorCountries, Power)) return TSides::sdNone;
  const auto ordinal = static_cast<unsigned>(Power);
  if (ordinal <= static_cast<unsigned>(TMajorCountries::mcVichyFrance)) {
    // The Barbarossa scan of the Axis ends at a legal Italy.
    const bool cut = setup.scenario == TScenarioType::scBarbarossa &&
                     InMajorSet(setup.legalMajorCountries, TMajorCountries::mcItaly) &&
                     ordinal >= static_cast<unsigned>(TMajorCountries::mcItaly);
    return cut ? TSides::sdNone : TSides::sdAxis;
  }
  return ordinal <= static_cast<unsigned>(TMajorCountries::mcUSSR) ? TSides::sdAllied
                                                                   : TSides::sdNone;
}

std::string MajorPowerSetToText(TMajorCountrySet set) {
  // Guadalcanal drops the short forms "CW" and "Vichy" in favour of MajorPowerName, while the
  // United States stays "USA" in every scenario.
  const bool guadalcanal = CurrentSession().setup.scenario == TScenarioType::scGuadalcanal;
  std::string text;
  for (int i = 0; i < kMajorCountryCount; ++i) {
    const auto mc = static_cast<TMajorCountries>(i);
    if (!InMajorSet(set, mc)) continue;
    if (!text.empty()) text += '/';
    if (mc == TMajorCountries::mcUnitedStates) {
      text += "USA";
    } else if (!guadalcanal && mc == TMajorCountries::mcCommonwealth) {
      text += "CW";
    } else if (!guadalcanal && mc == TMajorCountries::mcVichyFrance) {
      text += "Vichy";
    } else {
      text += MajorPowerName(mc);
    }
  }
  return text;
}

}  // namespace veltrana
