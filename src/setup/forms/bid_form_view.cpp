/*
 * Builds the bidding dialog's widgets once, then redraws them from the model on each change.
 * Clicks only call the model; what they alter comes back through the model's OnChange, which runs
 * Refresh. The dialog holds the model by reference and writes to it while being destroyed, so the
 * model must outlive it.
 */
#include "setup/forms/bid_form_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "game/session.h"

namespace veltrana {

BidFormView::BidFormView(Session& session, TBidForm& model, QWidget* parent)
    : QDialog(parent), session_(session), model_(model) {
  setObjectName(QStringLiteral("BidForm"));
  setWindowTitle(QStringLiteral("Bid for Major Power Groups"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Major Power groups"), this));
  groups_ = new QListWidget(this);
  groups_->setObjectName(QStringLiteral("BidGroups"));
  layout->addWidget(groups_);
  layout->addWidget(new QLabel(QStringLiteral("Players"), this));
  players_ = new QListWidget(this);
  players_->setObjectName(QStringLiteral("BidPlayers"));
  layout->addWidget(players_);
  highBid_ = new QLabel(this);
  highBid_->setObjectName(QStringLiteral("HighBid"));
  layout->addWidget(highBid_);
  auto* row = new QHBoxLayout;
  bid_ = new QSpinBox(this);
  bid_->setObjectName(QStringLiteral("BidAmount"));
  // A spin box starts with a range of 0 to 99, which would shut out negative bids and those of 100
  // or more.
  bid_->setRange(-999, 999);
  submit_ = new QPushButton(QStringLiteral("Submit Bid"), this);
  submit_->setObjectName(QStringLiteral("BSubmit"));
  stop_ = new QPushButton(QStringLiteral("Stop Bidding"), this);
  stop_->setObjectName(QStringLiteral("BNoMoreBids"));
  row->addWidget(bid_);
  row->addWidget(submit_);
  row->addWidget(stop_);
  layout->addLayout(row);
  connect(submit_, &QPushButton::clicked, this, [this] { model_.BSubmitClick(bid_->value()); });
  connect(stop_, &QPushButton::clicked, this, [this] { model_.BNoMoreBidsClick(); });
  // Hooked up last, because Refresh uses every widget made above.
  model_.OnChange = [this] { Refresh(); };
  Refresh();
}

// The callback captures this dialog; left in place, the next change would call Refresh on a
// destroyed object.
BidFormView::~BidFormView() { model_.OnChange = nullptr; }

// Both lists are refilled from nothing, but the number in the bid box is left alone, so another
// player's record does not wipe a bid being entered.
void BidFormView::Refresh() {
  groups_->clear();
  for (const TMajorPowerGroup& group : model_.Groups())
    groups_->addItem(QString::fromStdString(group.Caption(session_)));
  players_->clear();
  for (const std::string& line : model_.PlayerLines())
    players_->addItem(QString::fromStdString(line));
  const std::string high = model_.HighBidText();
  highBid_->setText(high.empty() ? QStringLiteral("No bid yet")
                                 : QStringLiteral("High bid: ") + QString::fromStdString(high));
  submit_->setEnabled(model_.SubmitEnabled() && !model_.BiddingEnded());
  stop_->setEnabled(model_.StopEnabled() && !model_.BiddingEnded());
  bid_->setEnabled(submit_->isEnabled());
  // The constructor's Refresh runs before the dialog is shown, when there is no window to close
  // yet.
  if (model_.BiddingEnded() && isVisible()) accept();
}

}  // namespace veltrana
