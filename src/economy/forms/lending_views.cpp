/*
 * Builds two modal Qt dialogs as thin layers over shared models. A click or edit calls a method of
 * the model, and the model answers through its Changed callback, which each view points at its own
 * ShowModel; that rewrites the widgets from the model's state. Once the model reports itself
 * closed, ShowModel ends the dialog with the model's result. The two Show functions take the model
 * from the session, run the view, and close the model themselves if the window went away before it
 * did.
 */
#include "economy/forms/lending_views.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "economy/lending_form.h"
#include "economy/new_trade_form.h"
#include "game/session.h"
#include "ui/forms/map_insert.h"

namespace veltrana {

namespace {

// Row 0 is an ordinary table row that ShowModel fills in bold as the heading, so Qt's own headers
// are hidden and one row exists from the start. Row numbers handed to the model therefore count
// the heading.
QTableWidget* NewGrid(QWidget* parent, const char* name, int columns) {
  auto* grid = new QTableWidget(1, columns, parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  return grid;
}

QPushButton* NewButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  row->addWidget(button);
  return button;
}

// There is no default case, so a compiler can warn when a colour is added without one. Black
// serves lcBlack and any unmatched value.
QColor CellColour(TLendingCellColour colour) {
  switch (colour) {
    case TLendingCellColour::lcBlue: return Qt::blue;
    case TLendingCellColour::lcGreen: return Qt::darkGreen;
    case TLendingCellColour::lcBlack: break;
  }
  return Qt::black;
}

// The box keeps Qt's range of 0 to 99 until ShowModel sets the maximum. The lower end stays 0, so
// no negative amount can be entered.
QSpinBox* NewSpin(QWidget* parent, QHBoxLayout* row, const char* name, const char* labelName,
                  const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(labelName));
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  label->setBuddy(spin);
  row->addWidget(label);
  row->addWidget(spin);
  return spin;
}

}  // namespace

LendingFormView::LendingFormView(Session& session, std::shared_ptr<TLendingForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("LendingForm"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QString::fromLatin1(lending_form_texts::kTradeAgreements), this);
  title->setObjectName(QStringLiteral("TALabel"));
  layout->addWidget(title);
  trades_ = NewGrid(this, "TradeList", 4);
  layout->addWidget(trades_);
  preferences_ = new QLabel(this);
  preferences_->setObjectName(QStringLiteral("PreferencesLabel"));
  layout->addWidget(preferences_);
  resources_ = NewGrid(this, "Resource_View", 5);
  resources_->setToolTip(QString::fromLatin1(lending_form_texts::kResourceHint));
  // The height follows the screen's density: 17 pixels at 96 dpi, and 17 * 144 / 96 = 25 at 144
  // dpi, the half pixel being cut off. Multiplying first matters, as 144 / 96 alone would be cut
  // to 1.
  const int rowHeight = 17 * logicalDpiY() / 96;
  resources_->verticalHeader()->setDefaultSectionSize(rowHeight);
  // The widths add up to 694, which leaves 26 of the minimum width of 720 for the frame and a
  // scroll bar.
  const int widths[] = {90, 270, 74, 220, 40};
  for (int c = 0; c < 5; ++c) resources_->setColumnWidth(c, widths[c]);
  resources_->setMinimumWidth(720);
  layout->addWidget(resources_);
  insert_ = new TMapInsert(session, this);
  insert_->setObjectName(QStringLiteral("MapInsert"));
  insert_->setMinimumSize(720, 200);
  layout->addWidget(insert_);
  auto* info = new QLabel(QString::fromLatin1(lending_form_texts::kInfo), this);
  info->setObjectName(QStringLiteral("InfoLab"));
  info->setWordWrap(true);
  layout->addWidget(info);
  auto* row = new QHBoxLayout;
  auto* ok = NewButton(this, row, "OKBut", "OK - Done");
  new_ = NewButton(this, row, "NewBut", "New Agreement");
  delete_ = NewButton(this, row, "DeleteBut", "Delete Agreement");
  modify_ = NewButton(this, row, "ModifyBut", "Modify Agreement");
  skip_ = NewButton(this, row, "SkipBut", "Switch Major Power");
  auto* help = NewButton(this, row, "LendingHelpBut", "&Help");
  layout->addLayout(row);
  connect(ok, &QPushButton::clicked, this, [this] { model_->OKButClick(); });
  connect(new_, &QPushButton::clicked, this, [this] { model_->NewButClick(); });
  connect(delete_, &QPushButton::clicked, this, [this] { model_->DeleteButClick(); });
  connect(modify_, &QPushButton::clicked, this, [this] { model_->ModifyButClick(); });
  connect(skip_, &QPushButton::clicked, this, [this] { model_->SkipButClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->LendingHelpButClick(); });
  // cellPressed comes from the mouse only. The selectRow call in ShowModel does not raise it, so
  // this view needs no guard against its own redraws.
  connect(trades_, &QTableWidget::cellPressed, this,
          [this](int r, int) { model_->TradeListMouseDown(r); });
  connect(resources_, &QTableWidget::cellPressed, this,
          [this](int r, int) { model_->ResourceViewClick(r); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// The model is shared and outlives the view in ShowLendingDialog, while the callback holds a bare
// pointer to the view. It must be cleared here, or the next change would redraw a deleted dialog.
LendingFormView::~LendingFormView() {
  if (model_) model_->Changed = nullptr;
}

// Only a bare Escape is swallowed, by not passing it on to QDialog, which would reject the dialog.
// Other keys, and Escape with a modifier, keep their usual handling.
void LendingFormView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void LendingFormView::ShowModel() {
  const TLendingForm& m = *model_;
  setWindowTitle(QString::fromStdString(m.Caption));
  const auto& rows = m.TradeList();
  trades_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < 4; ++c) {
      // The table owns its items and deletes the one that setItem replaces, so making new items at
      // every redraw does not leak.
      auto* item = new QTableWidgetItem(QString::fromStdString(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      if (r == 0) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      trades_->setItem(r, c, item);
    }
  }
  // A row beyond the list, as after a deletion, is not selected.
  if (m.TradeRow() < trades_->rowCount()) trades_->selectRow(m.TradeRow());
  preferences_->setText(QString::fromStdString(m.PreferencesLabel));
  resources_->setRowCount(m.ResourceRowCount());
  for (int r = 0; r < m.ResourceRowCount(); ++r) {
    const auto cells = m.ResourceRow(r);
    for (int c = 0; c < 5; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(cells[static_cast<std::size_t>(c)]));
      if (r == 0) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      } else {
        item->setForeground(QBrush(CellColour(m.ResourceColour(r))));
      }
      resources_->setItem(r, c, item);
    }
  }
  new_->setVisible(m.NewVisible);
  new_->setEnabled(m.NewEnabled);
  delete_->setVisible(m.DeleteVisible());
  delete_->setEnabled(m.DeleteEnabled);
  modify_->setVisible(m.ModifyVisible());
  modify_->setEnabled(m.ModifyEnabled);
  skip_->setVisible(m.SkipVisible());
  skip_->setEnabled(m.SkipEnabled);
  const TSmallPoint hex = m.SelectedSiteHex();
  // Without a hex for the selected entry the insert stays where it was.
  if (hex != kNoHex) insert_->CenterOnHex(hex);
  // The constructor also calls ShowModel, before the dialog is visible; the test keeps done from
  // running then.
  if (m.Closed() && isVisible()) done(m.ModalResult);
}

NewTradeFormView::NewTradeFormView(std::shared_ptr<TNewTradeForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("NewTradeForm"));
  auto* layout = new QVBoxLayout(this);
  auto* recipient = new QLabel(QStringLiteral("Recipient"), this);
  recipient->setObjectName(QStringLiteral("LRecipient"));
  recipients_ = new QListWidget(this);
  recipients_->setObjectName(QStringLiteral("RecipientList"));
  recipient->setBuddy(recipients_);
  layout->addWidget(recipient);
  layout->addWidget(recipients_);
  auto* values = new QHBoxLayout;
  resources_ = NewSpin(this, values, "EResources", "LResources", "Resources");
  minOil_ = NewSpin(this, values, "EMinOil", "LMinOil", "Minimum Oil");
  buildPoints_ = NewSpin(this, values, "EBuildPoints", "LBuildPoints", "Build Points");
  layout->addLayout(values);
  oneTurn_ = new QCheckBox(QStringLiteral("One Turn Only"), this);
  oneTurn_->setObjectName(QStringLiteral("OneTurn"));
  layout->addWidget(oneTurn_);
  auto* row = new QHBoxLayout;
  ok_ = NewButton(this, row, "OK", "OK");
  auto* cancel = NewButton(this, row, "Cancel", "Cancel");
  auto* help = NewButton(this, row, "NewTradeHelpBut", "&Help");
  layout->addLayout(row);
  connect(recipients_, &QListWidget::currentRowChanged, this, [this](int r) {
    if (!showing_) model_->RecipientListClick(r);
  });
  // valueChanged fires for setValue and setMaximum as well as for the player's typing. The guard
  // keeps ShowModel's own writes from reaching the model as edits.
  connect(resources_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!showing_) model_->EResourcesChange(v);
  });
  connect(minOil_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!showing_) model_->EMinOilChange(v);
  });
  connect(buildPoints_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!showing_) model_->EBuildPointsChange(v);
  });
  connect(oneTurn_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) model_->OneTurnClick(on);
  });
  connect(ok_, &QPushButton::clicked, this, [this] { model_->OKClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { model_->CancelClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->NewTradeHelpButClick(); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

NewTradeFormView::~NewTradeFormView() {
  if (model_) model_->Changed = nullptr;
}

void NewTradeFormView::ShowModel() {
  const TNewTradeForm& m = *model_;
  showing_ = true;
  setWindowTitle(QString::fromStdString(m.Caption));
  // The list is refilled only when the number of recipients differs, so an ordinary redraw keeps
  // the items and the scroll position.
  if (recipients_->count() != static_cast<int>(m.RecipientList.size())) {
    recipients_->clear();
    for (const auto& r : m.RecipientList) recipients_->addItem(QString::fromStdString(r.Name));
  }
  recipients_->setCurrentRow(m.RecipientIndex);
  // The maximum goes first because a spin box clamps its value to the range. With a value of 110
  // and the default maximum of 99, the reverse order would show 99.
  resources_->setMaximum(m.MaxResources);
  resources_->setValue(m.EResources);
  resources_->setEnabled(m.ResourcesEnabled);
  minOil_->setMaximum(m.MaxMinOil);
  minOil_->setValue(m.EMinOil);
  // Minimum oil has no switch of its own and is enabled together with the resources.
  minOil_->setEnabled(m.ResourcesEnabled);
  buildPoints_->setMaximum(m.MaxBuildPoints);
  buildPoints_->setValue(m.EBuildPoints);
  buildPoints_->setEnabled(m.BuildPointsEnabled);
  oneTurn_->setChecked(m.OneTurn);
  ok_->setEnabled(m.OKEnabled);
  showing_ = false;
  if (m.Closed() && isVisible()) done(m.ModResult);
}

// exec deletes the view before it returns, because of WA_DeleteOnClose, so only the model may be
// used afterwards; the local pointer keeps it alive. Shown turns null by itself at the deletion.
// The result is -1 when the session holds no lending model.
int ShowLendingDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TLendingForm> model = session.view.lendingForm;
  if (!model) return -1;
  auto* view = new LendingFormView(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  view->exec();
  // The close box closes the model too.
  if (!model->Closed()) model->OKButClick();
  return model->ModalResult;
}

int ShowNewTradeDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TNewTradeForm> model = session.view.newTradeForm;
  if (!model) return -1;
  auto* view = new NewTradeFormView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  view->exec();
  // Escape and the close box end the dialog without telling the model, so both are turned into a
  // cancel here.
  if (!model->Closed()) model->CancelClick();
  return model->ModResult;
}

}  // namespace veltrana
