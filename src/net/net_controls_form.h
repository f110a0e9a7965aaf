#pragma once
// The online-play control form ("NetPlay Control"): the players with their
// roles, and the logs of record lines received and sent, of events and of
// errors.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace veltrana {

class Session;
struct TGRLObject;

namespace net {

struct TControlRow {
  std::string Player;
  std::string Role;
  std::string MajorPowerGroups;
};

class TNetPlayControlsForm {
 public:
  static constexpr const char* kCaption = "NetPlay Control";

  explicit TNetPlayControlsForm(Session& session);
  ~TNetPlayControlsForm();
  TNetPlayControlsForm(const TNetPlayControlsForm&) = delete;
  TNetPlayControlsForm& operator=(const TNetPlayControlsForm&) = delete;

  // One row per player of the game: name, role, major powers.
  std::vector<TControlRow> Rows() const;
  // The memos refilled and the chat button's blinking stopped; showing the
  // form and "Refresh Messages" do this.
  void FormShow();
  void RefreshLogs();

  std::int32_t SelectedPlayerIndex = 1;
  std::vector<std::string> EventLogMemo;
  std::vector<std::string> ErrorLogMemo;
  std::vector<std::string> GRLsReceivedMemo;
  std::vector<std::string> GRLsSentMemo;

 private:
  Session& session_;
};

// An item of a list of received record lines; for an index outside the
// list, the out-of-range message and null.
const TGRLObject* GetGRLListItem(Session& session,
                                 const std::vector<std::shared_ptr<const TGRLObject>>& list,
                                 std::int32_t Index);

}  // namespace net
}  // namespace veltrana
