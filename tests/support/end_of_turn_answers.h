#pragma once
// The scripted player's answers to the dialogs of the end of a turn that
// are built: the production dialog ("Build and Repair Units") builds one
// unit of a category the dialog lets it build now, drawn from the player's
// dice, and closes with "Done Production", its unused points left unused;
// the scrap dialog is looked at and closed (nothing scrapped).

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "economy/production_form.h"
#include "units/force_pool.h"
#include "support/two_computers.h"

namespace veltrana::testing {

// The force-pool categories the production dialog would build now, in
// the dialog's order (repairs and the end-of-phase builds left out).
inline std::vector<TForcePool> BuildableNow(const TProductionForm& form) {
  std::vector<TForcePool> pools;
  for (int p = 0; p <= static_cast<int>(TForcePool::fpLiner); ++p) {
    const auto pool = static_cast<TForcePool>(p);
    if (pool != TForcePool::fpSupply && form.CanBuild(pool)) pools.push_back(pool);
  }
  return pools;
}

// Computer c's player answers the production dialog; Seed
// draws which category is built. Units built counts every unit the
// production dialog built on this computer.
inline void AnswerEndOfTurnDialogs(Computer& c, std::uint32_t seed, int* unitsBuilt = nullptr) {
  auto dice = std::make_shared<std::mt19937>(seed);
  // Points left unused stay unused; a unit that arrives after the game is
  // over is not built.
  auto asked = c.messages().player;
  c.messages().player = [asked](std::string_view id,
                                std::string_view text) -> std::optional<platform::YesNoCancel> {
    if (id == "production.unused_points") return platform::YesNoCancel::Yes;
    if (id == "production.after_game_end") return platform::YesNoCancel::No;
    return asked ? asked(id, text) : std::nullopt;
  };
  c.shell().dialogFakes[TProductionForm::kDialogNumber] = [&c, dice, unitsBuilt] {
    const std::shared_ptr<TProductionForm> form = c.session.view.productionForm;
    if (!form || form->Closed()) return 0;
    const std::vector<TForcePool> pools = BuildableNow(*form);
    if (!pools.empty()) {
      const TForcePool pool = pools[(*dice)() % pools.size()];
      const int before = form->UndoTable.Count();
      form->BuildButClick(pool, false);
      if (unitsBuilt != nullptr && form->UndoTable.Count() > before) ++*unitsBuilt;
    }
    form->OKClick();
    return 1;
  };
}

}  // namespace veltrana::testing
