/*
 * Runs the debug commands by sending records instead of changing settings in place. Each switch
 * command reads the current value and sends its opposite; ApplyUnrestrictedWarAlign then stores
 * the value a record carries.
 */
#include "ui/debug_commands.h"

#include <string>

#include "game/dice.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_end_of_turn.h"
#include "game/questions.h"

namespace veltrana {

void APickDiceExecute(Session& session) {
  TRL_PDic record;
  record.Value = !session.view.options.PickDiceChecked;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void AUnrestrictedWarAlignExecute(Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return;
  TRL_Alig record;
  record.By = session.GRL().GRLBy;
  // The new value comes from the game's switch, not from the view's check mark.
  record.Value = !game->UnrestrictedWarAlign;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void AShowSeedExecute(Session& session) {
  ShowInformativeMessage(session, debug_ids::kStartingSeed,
                         "The seed at the start of the game was " +
                             std::to_string(session.view.startingSeed) + ".");
}

void ApplyUnrestrictedWarAlign(Session& session, const TRL_Alig& record) {
  session.view.options.UnrestrictedWarAlignChecked = record.Value;
  // Without a game only the check mark changes; with one, both take the same value.
  if (TKROVGame* game = session.Game()) game->UnrestrictedWarAlign = record.Value;
}

}  // namespace veltrana
