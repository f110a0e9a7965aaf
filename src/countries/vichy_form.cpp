/*
 * Joins two sources into one table when the dialog is built: the control flags kept in the game
 * and the rolls and modifier kept in the Vichy phase state.
 */
#include "countries/vichy_form.h"

#include "countries/vichy_installation.h"
#include "game/krov_game.h"
#include "game/session.h"

namespace veltrana {

TVichyForm::TVichyForm(Session& session) {
  const TKROVGame* game = session.Game();
  const TVichyPhaseState& v = session.control.vichy;
  for (auto g = static_cast<int>(TVichyGroup::vgMorocco); g <= static_cast<int>(TVichyGroup::vgOther);
       ++g) {
    const auto group = static_cast<TVichyGroup>(g);
    // Without a game the group reads as Free France.
    const bool vichy = game != nullptr && game->VichyControl[static_cast<std::size_t>(g)];
    // Morocco with modifier 2 shows "... < 12".
    Rows.push_back({VichyGroupName(group), vichy ? "Vichy France" : "Free France",
                    std::to_string(v.GroupRolls[static_cast<std::size_t>(g)]),
                    "... < " + std::to_string(VichyGroupThreshold(group) + v.RollModifier)});
    ++NextVichyRow;
  }
}

}  // namespace veltrana
