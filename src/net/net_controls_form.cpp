/*
 * Gathers what the online-play control form shows from the session's players and its net-play
 * state. Rows are built afresh on each call, while the logs are copies taken by RefreshLogs, so
 * lines logged later appear only after another refresh.
 */
#include "net/net_controls_form.h"

#include "countries/country_types.h"
#include "countries/major_power_names.h"
#include "game/player.h"
#include "game/session.h"
#include "net/net_play.h"
#include "platform/messages.h"
#include "recordlog/grl_state.h"

namespace veltrana::net {

TNetPlayControlsForm::TNetPlayControlsForm(Session& session) : session_(session) {}

TNetPlayControlsForm::~TNetPlayControlsForm() = default;

std::vector<TControlRow> TNetPlayControlsForm::Rows() const {
  std::vector<TControlRow> rows;
  if (session_.players == nullptr) return rows;
  for (int i = 0; i < session_.players->Count(); ++i) {
    const TPlayer* player = session_.players->GetItem(i);
    if (player == nullptr) continue;
    TControlRow row;
    row.Player = player->Name();
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const auto power = static_cast<TMajorCountries>(mc);
      // Powers are joined in enum order with "/" between them, so a player with one power gets no
      // slash and a player with none gets an empty text.
      if (!InMajorSet(player->CountrySet(), power)) continue;
      if (!row.MajorPowerGroups.empty()) row.MajorPowerGroups += "/";
      row.MajorPowerGroups += MajorPowerName(power);
    }
    const bool axis = player->PlaySide() == TSides::sdAxis;
    row.Role = std::string(axis ? "Axis " : "Allied ") + (player->TeamLeader() ? "Server" : "2nd");
    rows.push_back(std::move(row));
  }
  return rows;
}

void TNetPlayControlsForm::FormShow() {
  SelectedPlayerIndex = 1;
  RefreshLogs();
  ChatSeen(session_);
}

// Every memo is replaced, not appended to, so repeated refreshes do not double lines. Sent lines
// get the text of their record code in front.
void TNetPlayControlsForm::RefreshLogs() {
  const TNetPlay& np = NetPlayOf(session_);
  GRLsReceivedMemo = np.GRLsReceived.LoggedLines();
  GRLsSentMemo.clear();
  for (const std::string& line : np.GRLsSentLog) {
    GRLsSentMemo.push_back(RecordCodeText(line) + " " + line);
  }
  EventLogMemo = np.NetPlayEventLog;
  ErrorLogMemo = np.NetPlayErrorLog;
}

const TGRLObject* GetGRLListItem(Session& session,
                                 const std::vector<std::shared_ptr<const TGRLObject>>& list,
                                 std::int32_t Index) {
  if (Index < 0 || Index >= static_cast<std::int32_t>(list.size())) {
    session.Messages().Show(platform::MessageKind::Information, "net.grl_list.index",
                            "[TGRLRecordList.GetItem]: Index out of range = " +
                                std::to_string(Index));
    return nullptr;
  }
  // The list keeps ownership; the pointer is good only while the object is still held there or
  // elsewhere.
  return list[static_cast<std::size_t>(Index)].get();
}

}  // namespace veltrana::net
