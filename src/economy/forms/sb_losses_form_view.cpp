/*
 * Shows two read-only tables of losses behind a tab bar, one table at a time. The cells are copied
 * from the model once, in the constructor; after that the model's Changed callback runs ShowModel,
 * which only sets the tab, swaps the visible table and closes the dialog when the model is closed.
 * Tab clicks, buttons and keys all go to the model first.
 */
#include "economy/forms/sb_losses_form_view.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "economy/sb_losses_form.h"
#include "game/session.h"

namespace veltrana {

namespace {

// A grid of the model's cells, its first row and column in bold, not
// selectable and without scroll bars.
QTableWidget* NewLossesGrid(QWidget* parent, const char* name, const TSBLossesForm::TGrid& Grid) {
  // Grid counts the header row and column among its cells, so Qt's own headers are hidden below.
  // Cell takes column then row, while setItem takes row then column.
  auto* grid = new QTableWidget(Grid.RowCount(), Grid.ColCount(), parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setDefaultSectionSize(140);
  grid->verticalHeader()->setDefaultSectionSize(20 * parent->logicalDpiY() / 96);
  // Has to follow the default width, which resizes the columns already there and would undo the
  // wider first one.
  grid->setColumnWidth(0, 180);
  grid->setMinimumSize(855, 278);
  for (int c = 0; c < Grid.ColCount(); ++c) {
    for (int r = 0; r < Grid.RowCount(); ++r) {
      auto* item = new QTableWidgetItem(QString::fromStdString(Grid.Cell(c, r)));
      if (r == 0 || c == 0) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      grid->setItem(r, c, item);
    }
  }
  return grid;
}

}  // namespace

// Both tables are built and put in the layout at once; ShowModel at the end hides one of them
// before the dialog appears.
SBLossesFormView::SBLossesFormView(std::shared_ptr<TSBLossesForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("SBLossesForm"));
  setWindowTitle(QString::fromStdString(model_->Caption));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("JvTBSBLosses"));
  for (const char* tab : TSBLossesForm::kTabs) tabs_->addTab(QString::fromLatin1(tab));
  layout->addWidget(tabs_);
  axis_ = NewLossesGrid(this, "AxisLosses", model_->AxisLosses);
  allied_ = NewLossesGrid(this, "AlliedLosses", model_->AlliedLosses);
  layout->addWidget(axis_);
  layout->addWidget(allied_);
  auto* buttons = new QHBoxLayout;
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("CloseBut"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("SBLossesHelpBut"));
  buttons->addStretch();
  buttons->addWidget(close);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  // tabBarClicked comes from the mouse only, so setCurrentIndex in ShowModel does not lead back to
  // TabClick. Qt passes -1 for a click beside the tabs.
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) { model_->TabClick(index); });
  connect(close, &QPushButton::clicked, this, [this] { model_->CloseButClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->HelpButClick(); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

SBLossesFormView::~SBLossesFormView() {
  if (model_) model_->Changed = nullptr;
}

// The base class is not called, so Escape and Enter arriving here go to the model too, not to
// QDialog's own handling.
void SBLossesFormView::keyPressEvent(QKeyEvent* /*event*/) {
  model_->KeyDown();
}

void SBLossesFormView::ShowModel() {
  tabs_->setCurrentIndex(model_->SelectedTab);
  axis_->setVisible(model_->AxisVisible());
  allied_->setVisible(!model_->AxisVisible());
  // isVisible() is false during the constructor's call, so accept() runs only on a dialog that is
  // up.
  if (model_->Closed() && isVisible()) accept();
}

// Gives 1 after the model closed the dialog through accept(), 0 when the window was closed
// directly, and -1 when there is no model to show.
int ShowSBLossesDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TSBLossesForm> model = session.view.sbLossesForm;
  if (!model) return -1;
  auto* view = new SBLossesFormView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
