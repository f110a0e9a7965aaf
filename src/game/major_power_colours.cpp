/*
 * Gives panels the colours of the local major power, or those of number 0 when there is none.
 * ThemeIndex turns the power into a table number, MajorPowerColours looks it up, and
 * ThemedFormColours joins the pair with the label choice.
 */
#include "game/major_power_colours.h"

#include <array>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"

namespace veltrana {

TMajorPowerColours MajorPowerColours(int Number) {
  // Rows stand in the order of the TMajorCountries values. Colours have blue first: 0xB38C2F is
  // blue B3, green 8C, red 2F.
  static constexpr std::array<TMajorPowerColours, 9> kColours{{
      {0xA9A9AA, 0x000000},  // Germany
      {0x7BD7BB, 0x000000},  // Italy
      {0xA990D8, 0x000000},  // Japan
      {0xD2CCB6, 0x000000},  // Vichy France
      {0x20E1E0, 0x000000},  // China
      {0xB38C2F, 0xFFFFFF},  // Commonwealth
      {0xD2CCB6, 0x000000},  // France
      {0x5AAE3A, 0xFFFFFF},  // United States
      {0x96C1D6, 0x000000},  // USSR
  }};
  if (Number < 0 || Number >= static_cast<int>(kColours.size())) Number = 0;
  return kColours[static_cast<std::size_t>(Number)];
}

int ThemeIndex(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || game->LocalMajorPower() == nullptr) return 0;
  return static_cast<int>(game->LocalMajorPower()->Value);
}

TThemedFormColours ThemedFormColours(const Session& session) {
  TThemedFormColours result;
  result.Colours = MajorPowerColours(ThemeIndex(session));
  const TKROVGame* game = session.Game();
  // Index 0 means both Germany and no local power, so the power itself is tested again here.
  result.LabelsInPowerColours = game != nullptr && game->LocalMajorPower() != nullptr &&
                                game->LocalMajorPower()->Value != TMajorCountries::mcUnitedStates;
  return result;
}

}  // namespace veltrana
