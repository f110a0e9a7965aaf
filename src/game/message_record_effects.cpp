// Record 589: a message to the players it flags. Each computer shows it
// once, where its own player is flagged; every computer notes it as shown,
// so that the computer that sent it may go on.

#include <algorithm>

#include "game/game_control.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_try_moves.h"
#include "game/questions.h"

namespace veltrana {

void ApplyMess(Session& session, const TRL_Mess& record) {
  const TPlayer* local = GetLocalPlayer(session);
  const std::int32_t players = session.players ? session.players->Count() : 0;
  const std::int32_t positions =
      std::min<std::int32_t>(players, static_cast<std::int32_t>(record.PlayersReceiving.size()));
  for (std::int32_t p = 0; local != nullptr && p < positions; ++p) {
    if (session.players->GetItem(p) != local) continue;
    if (record.PlayersReceiving[static_cast<std::size_t>(p)]) {
      ShowInformativeMessage(session, "record.message_to_players", record.MessageString);
    }
    break;
  }
  session.control.MessageShown = true;
}

void AttachRecordEffects_message(TGRLKindTable& table) {
  table.Attach<&ApplyMess>();
}

}  // namespace veltrana
