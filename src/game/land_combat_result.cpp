/*
 * Resets the resolution for a newly chosen combat and feeds its whole state, shown text included,
 * to the digest.
 */
#include "game/land_combat_result.h"

#include "game/state_digest.h"

namespace veltrana {

void TLandCombatResolution::NewCombat() {
  // The full reset below would also clear this flag, the one value carried over.
  const bool assault = IsAssault;
  *this = TLandCombatResolution{};
  IsAssault = assault;
}

void TLandCombatResolution::Digest(TStateDigest& d) const {
  for (bool flag : {IsAssault, AutomaticVictory, AllDefected, DefendersStayOrganized,
                    ConvertedToRetreat, FracColumn, FracRolled, FracSuccess, ResultShown}) {
    d.AddBool(flag);
  }
  d.Add(ResolvedColumn, 1);
  for (std::int32_t value : {ResolvedDRM, Roll, ModifiedRoll, FracThousandths, FracRoll}) {
    d.Add(static_cast<std::uint32_t>(value), 4);
  }
  const auto lines = [&d](const std::vector<std::string>& text) {
    // The count marks where a list ends, so a line moved from ColShiftsText to ResultMessage
    // changes what is digested.
    d.Add(text.size(), 4);
    for (const std::string& line : text) d.AddText(line);
  };
  lines(DRMText);
  d.AddText(ColumnOddsLab);
  lines(ColShiftsText);
  lines(ResultMessage);
}

}  // namespace veltrana
