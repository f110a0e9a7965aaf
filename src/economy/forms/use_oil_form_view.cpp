/*
 * Presents the choice of units and oil sources for expending oil, with a map insert, totals and
 * command buttons. Presses and ticks go to the model, whose Changed callback runs ShowModel to
 * rewrite the widgets from its fields. While that runs, showing_ is true, so the check boxes do
 * not report the model's own values back as clicks. ShowModel also recentres the insert through
 * CenterClick and ends the dialog once the model is closed. ShowUseOilDialog opens the model, runs
 * the view and makes sure the model is closed afterwards.
 */
#include "economy/forms/use_oil_form_view.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "economy/use_oil_form.h"
#include "game/session.h"
#include "ui/forms/map_insert.h"

namespace veltrana {

namespace {

namespace t = use_oil_form_texts;

// Both table headers are hidden because the headings arrive as row 0 of the data, which Fill sets
// in bold. The grid starts with that one row.
QTableWidget* NewOilGrid(QWidget* parent, const char* name, int columns) {
  auto* grid = new QTableWidget(1, columns, parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(20 * grid->logicalDpiY() / 96);
  return grid;
}

QPushButton* NewOilButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  row->addWidget(button);
  return button;
}

// Puts caption and value side by side in one grid row and returns only the value label, the one
// ShowModel rewrites. The caption is left to its parent widget.
QLabel* NewValue(QWidget* parent, QGridLayout* grid, int row, const char* captionName, const char* caption,
                 const char* valueName) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(captionName));
  auto* value = new QLabel(QStringLiteral("0"), parent);
  value->setObjectName(QString::fromLatin1(valueName));
  grid->addWidget(label, row, 0);
  grid->addWidget(value, row, 1);
  return value;
}

// Rebuilds the whole grid with a new item for every cell; setItem hands each to the table, which
// deletes the one it replaces. N is the column count and must match the grid's own, 2 for units
// and 3 for sources.
template <std::size_t N>
void Fill(QTableWidget* grid, const std::vector<std::array<std::string, N>>& rows, int selected) {
  grid->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(N); ++c) {
      auto* item = new QTableWidgetItem(
          QString::fromStdString(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      if (r == 0) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      grid->setItem(r, c, item);
    }
  }
  // Row 0 is the heading and is not selected here. With 4 rows, 1 to 3 can be chosen; a value
  // outside that range makes no new selection.
  if (selected >= 1 && selected < grid->rowCount()) grid->selectRow(selected);
}

}  // namespace

UseOilFormView::UseOilFormView(Session& session, std::shared_ptr<TUseOilForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("UseOilForm"));
  setWindowTitle(QString::fromLatin1(t::kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* grids = new QHBoxLayout;
  units_ = NewOilGrid(this, "UnitGrid", 2);
  units_->setToolTip(QString::fromLatin1(t::kUnitHint));
  sources_ = NewOilGrid(this, "OilGrid", 3);
  grids->addWidget(units_);
  grids->addWidget(sources_);
  layout->addLayout(grids);
  insert_ = new TMapInsert(session, this);
  insert_->setObjectName(QStringLiteral("MapAreaUseOil"));
  insert_->setMinimumSize(600, 240);
  layout->addWidget(insert_);
  coopOil_ = new QCheckBox(QString::fromLatin1(t::kCoopOil), this);
  coopOil_->setObjectName(QStringLiteral("CoopOil"));
  center_ = new QCheckBox(QString::fromLatin1(t::kCenter), this);
  center_->setObjectName(QStringLiteral("Center"));
  layout->addWidget(coopOil_);
  layout->addWidget(center_);
  auto* values = new QGridLayout;
  oilNeeded_ = NewValue(this, values, 0, "TotalOilNeededLab", t::kOilNeeded, "LOilNeeded");
  oilAvailable_ = NewValue(this, values, 1, "TotalOilAvailableLab", t::kOilAvailable, "LOilAvailable");
  pointsExpended_ =
      NewValue(this, values, 2, "TotalOilPointsExpendedLab", t::kPointsExpended, "LOilPointsExpended");
  oilExpended_ = NewValue(this, values, 3, "TotalOilExpendedLab", t::kOilExpended, "LOilExpended");
  location_ = NewValue(this, values, 4, "UnitLocationLab", t::kUnitLocation, "LLocation");
  layout->addLayout(values);
  auto* usage = new QLabel(QString::fromLatin1(t::kUsage), this);
  usage->setObjectName(QStringLiteral("UsageLab"));
  auto* prompt = new QLabel(QString::fromLatin1(t::kPrompt), this);
  prompt->setObjectName(QStringLiteral("PromptLab"));
  layout->addWidget(usage);
  layout->addWidget(prompt);
  auto* row = new QHBoxLayout;
  reorgUnit_ = NewOilButton(this, row, "ReorgUnitBut", t::kReorgUnit);
  reorgConvoy_ = NewOilButton(this, row, "ReorgConvoyBut", t::kReorgConvoy);
  reorgAll_ = NewOilButton(this, row, "ReorgAllBut", t::kReorgAll);
  expend_ = NewOilButton(this, row, "ExpendBut", t::kExpend);
  ok_ = NewOilButton(this, row, "OKBut", t::kOK);
  auto* help = NewOilButton(this, row, "UseOilHelpBut", t::kHelp);
  layout->addLayout(row);
  connect(reorgUnit_, &QPushButton::clicked, this, [this] { model_->ReorgUnitButClick(); });
  connect(reorgConvoy_, &QPushButton::clicked, this, [this] { model_->ReorgConvoyButClick(); });
  connect(reorgAll_, &QPushButton::clicked, this, [this] { model_->ReorgAllButClick(); });
  connect(expend_, &QPushButton::clicked, this, [this] { model_->ExpendButClick(); });
  connect(ok_, &QPushButton::clicked, this, [this] { model_->OKButClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->UseOilHelpButClick(); });
  // Qt reports row then column, while the model's handlers take column then row, hence the swap.
  // cellPressed comes from the mouse only, so the selectRow call in Fill does not echo back to the
  // model.
  connect(units_, &QTableWidget::cellPressed, this, [this](int r, int c) { model_->UnitGridMouseDown(c, r); });
  connect(sources_, &QTableWidget::cellPressed, this, [this](int r, int c) { model_->OilGridMouseDown(c, r); });
  // setChecked in ShowModel also emits toggled; without the showing_ test a refresh would count as
  // a click.
  connect(coopOil_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) model_->CoopOilClick(on);
  });
  connect(center_, &QCheckBox::toggled, this, [this](bool on) {
    if (showing_) return;
    // The model must hold the new tick before CenterClick reads it. The hex is usually the same as
    // before, so Again is needed to get past the unchanged test.
    model_->Center = on;
    CenterClick(true);
  });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

UseOilFormView::~UseOilFormView() {
  if (model_) model_->Changed = nullptr;
}

void UseOilFormView::ShowModel() {
  const TUseOilForm& m = *model_;
  showing_ = true;
  // The unit index counts from 0 without the heading, so unit 0 is grid row 1, and -1 becomes row
  // 0, which Fill does not select. The oil index is passed as a grid row already.
  Fill(units_, m.UnitGrid(), m.SelectedUnitIndex + 1);
  Fill(sources_, m.OilGrid(), m.SelectedOilIndex);
  coopOil_->setChecked(m.CoopOil);
  center_->setChecked(m.Center);
  oilNeeded_->setText(QString::fromStdString(m.LOilNeeded));
  oilAvailable_->setText(QString::fromStdString(m.LOilAvailable));
  pointsExpended_->setText(QString::fromStdString(m.LOilPointsExpended));
  oilExpended_->setText(QString::fromStdString(m.LOilExpended));
  location_->setText(QString::fromStdString(m.LLocation));
  reorgUnit_->setEnabled(m.ReorgUnitEnabled);
  reorgConvoy_->setEnabled(m.ReorgConvoyEnabled);
  reorgAll_->setEnabled(m.ReorgAllEnabled);
  expend_->setEnabled(m.ExpendEnabled);
  ok_->setEnabled(m.OKEnabled);
  CenterClick(false);
  showing_ = false;
  // During construction the dialog is not visible yet, so done is left for a later refresh.
  if (m.Closed() && isVisible()) done(1);
}

void UseOilFormView::CenterClick(bool Again) {
  TSmallPoint hex = kNoHex;
  // Refreshes come often, so an unchanged hex is skipped and the maps stay where they are. A false
  // answer from the model leaves both the insert and centred_ alone. centred_ starts at (-1, -1).
  if (!model_->CenterHex(hex) || (!Again && hex == centred_)) return;
  centred_ = hex;
  insert_->CenterOnHex(hex, model_->Center);
}

// Gives -1 when no form could be opened, otherwise 1 however the window was closed.
int ShowUseOilDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TUseOilForm> model = OpenUseOilForm(session);
  if (!model) return -1;
  auto* view = new UseOilFormView(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  // exec deletes the view on return because of WA_DeleteOnClose, and its destructor clears
  // Changed. The OKButClick below therefore cannot reach a dead view; the local shared pointer
  // keeps the model alive for it.
  view->exec();
  // Closing the window in any way closes the dialog.
  if (!model->Closed()) model->OKButClick();
  return 1;
}

}  // namespace veltrana
