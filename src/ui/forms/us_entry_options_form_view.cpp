/*
 * Shows the entry options model in a window and keeps the two in step. Clicks call the model, and
 * its Changed callback runs ShowModel, which rewrites the grid, texts and button states and also
 * closes, hides or shows the window again as the model asks. When the window closes or is deleted,
 * Destroy lets the model finish through FormDestroy. ShowUSEntryOptionsDialog makes the model if
 * the session has none, then reuses or creates the view.
 */
#include "ui/forms/us_entry_options_form_view.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "countries/us_entry_options_form.h"
#include "game/session.h"
#include "ui/forms/row_grid.h"
#include "game/questions.h"

namespace veltrana {

namespace {

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QPushButton* NamedButton(const char* name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

USEntryOptionsFormView::USEntryOptionsFormView(std::shared_ptr<TUSEntryOptionsForm> model,
                                               QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QStringLiteral("US Entry Options"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowStaysOnTopHint);
  auto* layout = new QGridLayout(this);
  grid_ = NewRowGrid(this, "EntryOptionsList", TUSEntryOptionsForm::kListedOptions,
                     {90, 60, 300, 55, 65, 110});
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setMinimumHeight(20 * 16);
  layout->addWidget(grid_, 0, 0, 1, 4);
  prerequisiteLab_ = NamedLabel("PrerequisiteLab", QStringLiteral("Prerequisites"), this);
  required_ = NamedLabel("LRequired", QString(), this);
  required_->setWordWrap(true);
  layout->addWidget(prerequisiteLab_, 1, 0);
  layout->addWidget(required_, 1, 1, 1, 3);
  // ShowModel fills these labels by index, so its list of totals must keep this order.
  const char* totalNames[4] = {"GIEntry", "GITension", "JEntry", "JTension"};
  for (int i = 0; i < 4; ++i) {
    totals_[i] = NamedLabel(totalNames[i], QString(), this);
    layout->addWidget(totals_[i], 2, i);
  }
  chanceLabels_[0] =
      NamedLabel("LChanceGI", QStringLiteral("Chance of declaring war on Germany or Italy:"), this);
  chanceLabels_[1] =
      NamedLabel("LChanceJ", QStringLiteral("Chance of declaring war on Japan:"), this);
  chances_[0] = NamedLabel("ChanceGI", QString(), this);
  chances_[1] = NamedLabel("ChanceJ", QString(), this);
  for (int i = 0; i < 2; ++i) {
    layout->addWidget(chanceLabels_[i], 3 + i, 0, 1, 2);
    layout->addWidget(chances_[i], 3 + i, 2);
  }
  choose_ = NamedButton("ChooseBut", QStringLiteral("Choose Selected Option"), this);
  ok_ = NamedButton("OKBut", QStringLiteral("OK - Done"), this);
  pools_ = NamedButton("USEntryChits", QStringLiteral("View US Entry Pools"), this);
  actions_ = NamedButton("USEntryActionsBut", QStringLiteral("View US Entry Actions"), this);
  auto* help = NamedButton("USEntryHelpBut", QStringLiteral("&Help"), this);
  layout->addWidget(choose_, 5, 0);
  layout->addWidget(pools_, 5, 1);
  layout->addWidget(actions_, 5, 2);
  layout->addWidget(help, 5, 3);
  layout->addWidget(ok_, 6, 3);

  // The model's row 0 holds the headings, so its options start at 1: a click on the first grid row
  // sends 1.
  connect(grid_, &QTableWidget::cellClicked, this,
          [this](int row, int /*column*/) { model_->CellClick(row + 1); });
  connect(choose_, &QPushButton::clicked, this, [this] { model_->ChooseButClick(); });
  // OK closes the window itself and does not wait for the model to report that it closed. The
  // close event then leads to Destroy.
  connect(ok_, &QPushButton::clicked, this, [this] {
    model_->OKButClick();
    close();
  });
  connect(pools_, &QPushButton::clicked, this, [this] { model_->USEntryChitsClick(); });
  connect(actions_, &QPushButton::clicked, this, [this] { model_->USEntryActionsButClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->USEntryHelpButClick(); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

USEntryOptionsFormView::~USEntryOptionsFormView() {
  if (model_) {
    // The callback goes first, so that nothing FormDestroy does can call ShowModel on a view that
    // is being destroyed.
    model_->Changed = nullptr;
    Destroy();
  }
}

void USEntryOptionsFormView::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  Destroy();
}

void USEntryOptionsFormView::Destroy() {
  // Both the close event and the destructor come here, so the later call finds the model finished
  // and leaves. The destructor's call serves a view deleted without having been closed.
  if (model_->Destroyed()) return;
  try {
    // An exception leaving the destructor would end the program, so a failure becomes a message.
    model_->FormDestroy();
  } catch (const std::exception& error) {
    ShowErrorMessage(model_->FormSession(), "us_entry.options_closed", error.what());
  }
}

void USEntryOptionsFormView::ShowModel() {
  // Hiding, showing or filling the widgets may lead to another change from the model; such a
  // nested call returns at once.
  if (showing_) return;
  showing_ = true;
  const TUSEntryOptionsForm& m = *model_;
  QStringList headers;
  for (int c = 0; c < TUSEntryOptionsForm::kColumns; ++c) {
    headers << QString::fromStdString(m.Cell(0, c));
  }
  grid_->setHorizontalHeaderLabels(headers);
  for (int r = 1; r <= TUSEntryOptionsForm::kListedOptions; ++r) {
    for (int c = 0; c < TUSEntryOptionsForm::kColumns; ++c) {
      auto* item = grid_->item(r - 1, c);
      // Cells are created on the first run and only given new text later, so the grid keeps its
      // items between changes.
      if (item == nullptr) {
        item = new QTableWidgetItem;
        grid_->setItem(r - 1, c, item);
      }
      item->setText(QString::fromStdString(m.Cell(r, c)));
    }
  }
  // HighlightedRow counts from 1 like the model's other rows: 3 selects grid row 2.
  grid_->selectRow(m.HighlightedRow - 1);
  required_->setText(QString::fromStdString(m.RequiredText));
  const QString totals[4] = {QString::fromStdString(m.GIEntry), QString::fromStdString(m.GITension),
                             QString::fromStdString(m.JEntry), QString::fromStdString(m.JTension)};
  // One flag governs this label, the totals and the chances together; the requirement text beside
  // the label is set whatever the flag says.
  prerequisiteLab_->setVisible(m.CommandsUS);
  for (int i = 0; i < 4; ++i) {
    totals_[i]->setText(totals[i]);
    totals_[i]->setVisible(m.CommandsUS);
  }
  chances_[0]->setText(QString::fromStdString(m.ChanceGI));
  chances_[1]->setText(QString::fromStdString(m.ChanceJ));
  for (int i = 0; i < 2; ++i) {
    chanceLabels_[i]->setVisible(m.CommandsUS);
    chances_[i]->setVisible(m.CommandsUS);
  }
  choose_->setVisible(m.ChooseVisible);
  choose_->setEnabled(m.ChooseEnabled);
  pools_->setVisible(m.PoolsButtonVisible);
  actions_->setVisible(m.ActionsButtonVisible);
  // Closing comes before hiding and showing. hiddenByModel_ records that the model hid a visible
  // window, and only such a window is shown again here. In the constructor's run the flag is still
  // false, so a new view stays unseen until the caller shows it.
  if (m.Closed()) {
    close();
  } else if (m.Hidden && isVisible()) {
    hiddenByModel_ = true;
    hide();
  } else if (!m.Hidden && hiddenByModel_) {
    hiddenByModel_ = false;
    show();
  }
  showing_ = false;
}

QDialog* ShowUSEntryOptionsDialog(Session& session, QWidget* parent, QDialog* Shown) {
  std::shared_ptr<TUSEntryOptionsForm> model = session.view.usEntryOptionsForm;
  if (!model) {
    // The new form is placed in the session, so the pointer is read again. The view's constructor
    // uses the model at once and needs it to be there.
    EnsureUSEntryOptionsForm(session);
    model = session.view.usEntryOptionsForm;
  }
  auto* view = dynamic_cast<USEntryOptionsFormView*>(Shown);
  if (view == nullptr || view->Model() != model.get()) {
    view = new USEntryOptionsFormView(model, parent);
    // The view deletes itself when closed, so the returned pointer is good only while the window
    // is open.
    view->setAttribute(Qt::WA_DeleteOnClose);
  }
  // A reused view is brought up to date before it comes to the front.
  view->ShowModel();
  view->show();
  view->raise();
  return view;
}

}  // namespace veltrana
