#pragma once
// "Game Record Log Monitor": the game's record log browsed a hundred
// records at a time, one record a row (its entry and transaction numbers,
// its maker, its kind and the kind's code), paged by 100 and by 1000
// records and held within the log at both ends. It reads the log file as
// the log keeps it and changes nothing. Opened from the play-status button
// of an Internet game; the Qt view is panels/forms/record_log_monitor_view.h.

#include <cstdint>
#include <string>
#include <vector>

namespace veltrana {

class Session;

class TRecordLogMonitorForm {
 public:
  static constexpr const char* kCaption = "Game Record Log Monitor";
  static constexpr int kColumns = 7;
  static constexpr int kPage = 100;
  static constexpr const char* kHeaders[2][kColumns] = {
      {"Sent To", "Received From", "GRL Entry #", "GRL Trans #", "GRL Entry By #", "GRL ID #", "GRL Description"},
      {"Date", "Time", "Turn", "Impulse", "Phase", "Subphase", "Sub-subphase"}};
  static constexpr const char* kButtons[7] = {
      "First 100 Entries",    "Previous 100 Entries",    "Next 100 Entries", "Last 100 Entries",
      "Go Back 1000 Entries", "Go Forward 1000 Entries", "OK - Done"};

  explicit TRecordLogMonitorForm(Session& session);

  // Reads the log again and shows the page at First.
  void FormShow();
  // The buttons (OK only closes the view).
  void FirstClick();
  void PreviousClick() { Show(First - kPage); }
  void NextClick() { Show(First + kPage); }
  void LastClick();
  void BackClick() { Show(First - 1000); }
  void ForwardClick() { Show(First + 1000); }

  // The log's records, one row each; the page's rows.
  std::vector<std::vector<std::string>> Records;
  std::vector<std::vector<std::string>> PageRows() const;
  // The index of the page's first record.
  std::int32_t First = 0;

  // A log line as a row: nothing the log lacks is made up.
  static std::vector<std::string> RowOf(const std::string& Line);

 private:
  void ReadLog();
  void Show(std::int32_t Start);
  std::int32_t LastStart() const;
  Session& session_;
};

}  // namespace veltrana
