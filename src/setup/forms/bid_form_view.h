#pragma once
// The Qt view of the bidding for the major-power groups: the groups still
// to be had, the players still bidding with the high bid, a box for the bid
// and the "Submit Bid" and "Stop Bidding" buttons as the model enables them.
// Every click goes to the model; whatever changes the model (a click here,
// a record from another computer) shows again at once, and the window
// closes, accepted, when the bidding has ended.

#include <QDialog>

#include "setup/bid_form_model.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace veltrana {

class BidFormView : public QDialog {
  Q_OBJECT
 public:
  BidFormView(Session& session, TBidForm& model, QWidget* parent = nullptr);
  ~BidFormView() override;

  // Shows the model's state anew.
  void Refresh();

 private:
  Session& session_;
  TBidForm& model_;
  QListWidget* groups_;
  QListWidget* players_;
  QLabel* highBid_;
  QSpinBox* bid_;
  QPushButton* submit_;
  QPushButton* stop_;
};

}  // namespace veltrana
