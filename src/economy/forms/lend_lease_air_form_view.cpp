/*
 * Shows the lend-lease air model in a modeless window with a unit list for each visible power,
 * filter buttons and request commands. Nearly every control calls one model method and then
 * ShowModel, which rebuilds the lists, labels and command buttons from the model. Changes that
 * start elsewhere arrive through the model's Changed callback and take the same path. Closing the
 * window makes sure that the model is closed too, and the window then deletes itself.
 */
#include "economy/forms/lend_lease_air_form_view.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "countries/major_power_names.h"
#include "game/lend_lease_air_form.h"
#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

// Takes a share of the model, so the model lives at least as long as the window even if the
// session drops its own pointer.
LendLeaseAirFormView::LendLeaseAirFormView(std::shared_ptr<TLendLeaseAirForm> model,
                                           QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QStringLiteral("Lend Lease Air Units"));
  // Modeless, and over the main window while the player works the map.
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setMinimumWidth(TLendLeaseAirForm::kMinimumWidth);
  auto* grid = new QGridLayout(this);

  // The flag buttons of the side: the dialog in that power's colours.
  auto* flags = new QHBoxLayout;
  for (const TMajorCountries power : model_->FlagButtons()) {
    auto* flag = new QPushButton(QString::fromStdString(MajorPowerName(power)), this);
    // `power` is captured by value because the loop variable is gone by the time the button is
    // clicked.
    connect(flag, &QPushButton::clicked, this, [this, power] {
      model_->ShowPowerColours(power);
      ShowModel();
    });
    flags->addWidget(flag);
  }
  flags->addStretch();
  grid->addLayout(flags, 0, 0, 1, 5);

  for (int v = 1; v <= TLendLeaseAirForm::kViewerCount; ++v) {
    // The model numbers its viewers from 1, while the arrays and grid columns start at 0: viewer 1
    // uses titles_[0], viewers_[0] and column 0.
    const auto i = static_cast<std::size_t>(v - 1);
    titles_[i] = new QLabel(this);
    viewers_[i] = new QListWidget(this);
    grid->addWidget(titles_[i], 1, v - 1);
    grid->addWidget(viewers_[i], 2, v - 1);
    // A click selects the line it is on (the lists are refilled after it).
    connect(viewers_[i], &QListWidget::clicked, this, [this, v](const QModelIndex& index) {
      if (!index.isValid()) return;
      // The row must be read before ShowModel, which clears the list and makes the index stale.
      // The model gets the 1-based viewer number.
      model_->ClickedStackViewer(v, index.row());
      ShowModel();
    });
  }

  auto* kinds = new QHBoxLayout;
  // Makes one filter button from a caption and a model method. The helper itself captures by
  // reference and is used only inside the constructor, but the click handler copies `click`, so it
  // stays valid afterwards.
  const auto kind = [&](const char* caption, void (TLendLeaseAirForm::*click)()) {
    auto* button = new QPushButton(QString::fromLatin1(caption), this);
    connect(button, &QPushButton::clicked, this, [this, click] {
      (model_.get()->*click)();
      ShowModel();
    });
    kinds->addWidget(button);
  };
  kind("All", &TLendLeaseAirForm::AllButtonClick);
  kind("Fighters", &TLendLeaseAirForm::FightersButtonClick);
  kind("Bombers", &TLendLeaseAirForm::BombersButtonClick);
  kind("Naval Air", &TLendLeaseAirForm::NavalAirButtonClick);
  kind("Air Transports", &TLendLeaseAirForm::AirTransportsButtonClick);
  future_ = new QCheckBox(QStringLiteral("Show Units in Future Force Pool"), this);
  // ShowModel does not set this box, so refreshing from its toggled signal cannot trigger the
  // signal again.
  connect(future_, &QCheckBox::toggled, this, [this](bool on) {
    model_->CBoxShowFutureClick(on);
    ShowModel();
  });
  kinds->addWidget(future_);
  kinds->addStretch();
  grid->addLayout(kinds, 3, 0, 1, 5);

  requested_ = new QLabel(this);
  requested_->setToolTip(QStringLiteral("Unit that will be added to the requester's force pool"));
  lost_ = new QLabel(this);
  lost_->setToolTip(QStringLiteral("Unit that will be lost from granter's force pool"));
  grid->addWidget(requested_, 4, 0, 1, 2);
  grid->addWidget(lost_, 4, 2, 1, 2);

  auto* commands = new QHBoxLayout;
  request_ = Button("Request Unit", "Press to request the displayed unit to be lend leased");
  cancel_ = Button("Cancel Request", "");
  permit_ = Button("Grant Request", "Press to grant lend lease of requested unit");
  deny_ = Button("Deny Request", "Press to deny lend lease of requested unit");
  demand_ = Button("Demand Return", "Press to demand the return of displayed unit.");
  auto* group = Button("Lend Lease Group", "Press to view units in the selected unit's lend lease group");
  for (QPushButton* b : {request_, cancel_, permit_, deny_, demand_, group}) commands->addWidget(b);
  connect(request_, &QPushButton::clicked, this, [this] { model_->RequestButtonClick(); ShowModel(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { model_->CancelReqButClick(); ShowModel(); });
  connect(permit_, &QPushButton::clicked, this, [this] { model_->PermitButtonClick(); ShowModel(); });
  connect(deny_, &QPushButton::clicked, this, [this] { model_->DenyButtonClick(); ShowModel(); });
  connect(demand_, &QPushButton::clicked, this, [this] { model_->DemandButtonClick(); ShowModel(); });
  connect(group, &QPushButton::clicked, this, [this] { model_->LendLeaseGroupButtonClick(); ShowModel(); });
  commands->addStretch();
  auto* help = Button("&Help", "");
  // Help is the one command here that does not refresh the window.
  connect(help, &QPushButton::clicked, this, [this] { model_->LendLeaseAirHelpButClick(); });
  auto* ok = Button("OK - Done",
                    "Press when done lend leasing units for all major powers you control (Axis or Allied)");
  ok->setObjectName(QStringLiteral("OkDoneBut"));
  connect(ok, &QPushButton::clicked, this, [this] {
    // The model hears of OK first; close() then runs closeEvent, which calls FormClose only if the
    // model is not closed yet.
    model_->OkDoneButClick();
    close();
  });
  commands->addWidget(help);
  commands->addWidget(ok);
  grid->addLayout(commands, 5, 0, 1, 5);

  // Lets the model refresh the window for changes that did not come from its own buttons. It is
  // set last, when every widget that ShowModel touches exists.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// The session may still hold the model after the window is gone, so the callback to this view has
// to be removed.
LendLeaseAirFormView::~LendLeaseAirFormView() {
  if (model_) model_->Changed = nullptr;
}

// The dialog owns the button; a hint without characters leaves it with no tooltip.
QPushButton* LendLeaseAirFormView::Button(const char* caption, const char* hint) {
  auto* button = new QPushButton(QString::fromLatin1(caption), this);
  if (hint[0] != '\0') button->setToolTip(QString::fromLatin1(hint));
  return button;
}

void LendLeaseAirFormView::ShowModel() {
  for (int v = 1; v <= TLendLeaseAirForm::kViewerCount; ++v) {
    const auto i = static_cast<std::size_t>(v - 1);
    const bool visible = model_->ViewerVisible(v);
    titles_[i]->setVisible(visible);
    viewers_[i]->setVisible(visible);
    // A hidden viewer is skipped before its power and units are read, and its list keeps the old
    // lines until it is shown again.
    if (!visible) continue;
    titles_[i]->setText(QString::fromStdString(MajorPowerName(model_->ViewerPower(v))));
    // Keeps the list from sending selection signals while it is cleared and refilled.
    const QSignalBlocker quiet(viewers_[i]);
    viewers_[i]->clear();
    for (std::size_t l = 0; l < model_->Units[i].size(); ++l) {
      // Units and Lines run in parallel: entry l of both describes the same unit, so each Lines[i]
      // needs at least as many entries as Units[i]. The list row is also l, which is what a click
      // sends back to the model.
      const std::string text = model_->Units[i][l]->GetName() + "  " + model_->Lines[i][l];
      viewers_[i]->addItem(QString::fromStdString(text));
    }
  }
  requested_->setVisible(model_->RequestedPictureVisible);
  if (model_->RequestedUnit != nullptr) {
    requested_->setText(QStringLiteral("Requested Unit: ") +
                        QString::fromStdString(model_->RequestedData->GetName()));
  }
  lost_->setVisible(model_->LostPictureVisible);
  // Without a lent unit the label keeps its earlier text; LostPictureVisible decides whether it is
  // seen.
  if (model_->LentData != nullptr) {
    lost_->setText(QStringLiteral("Unit to be Lent: ") + QString::fromStdString(model_->LentData->GetName()));
  }
  request_->setVisible(model_->RequestVisible);
  cancel_->setVisible(model_->CancelRequestVisible);
  permit_->setVisible(model_->PermitVisible);
  deny_->setVisible(model_->DenyVisible);
  demand_->setVisible(model_->DemandVisible);
}

// Reached from OK as well as from the window frame. The Closed() test keeps FormClose from running
// again on a model that is already closed.
void LendLeaseAirFormView::closeEvent(QCloseEvent* event) {
  if (!model_->Closed()) model_->FormClose();
  QDialog::closeEvent(event);
}

// Returns at once, unlike the modal dialogs, and gives null when the session has no model. The
// window deletes itself on closing, so a caller that keeps the pointer should hold it in a
// QPointer.
QDialog* ShowLendLeaseAirFormDialog(Session& session, QWidget* parent) {
  std::shared_ptr<TLendLeaseAirForm> model = session.view.lendLeaseAirForm;
  if (!model) return nullptr;
  auto* view = new LendLeaseAirFormView(model, parent);
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->show();
  return view;
}

}  // namespace veltrana
