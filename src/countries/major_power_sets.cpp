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

std::string MajorPowerSetToText(TMajorCountrySet set) {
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
