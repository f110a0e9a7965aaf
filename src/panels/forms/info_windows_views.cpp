/*
 * Shows the distance calculator and the relations form as Qt dialogs over models that hold the
 * state. User input goes to a model method; the model's Changed callback leads back to ShowModel,
 * which copies the state into the widgets. The refreshing_ flag breaks the circle, since setting a
 * widget can emit the same signal as the user's input. Each view installs the callback after
 * building its widgets and removes it in its destructor, because the model is shared and may live
 * longer.
 */
#include "panels/forms/info_windows_views.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "game/session.h"
#include "panels/distance_form.h"
#include "panels/relations_form.h"

namespace veltrana {

namespace {

// The object gets a name so that it can be found from outside. The range also limits later
// setValue calls: a value beyond it is moved to the nearest end.
QSpinBox* NewSpin(QWidget* parent, const char* name, int maximum) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(0, maximum);
  return spin;
}

QLabel* NewInfoLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// Here red is in the lowest byte: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor FromBGR(TRelationsColour c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace

// --- Distance calculator ----------------------------------------------------------------

DistanceFormView::DistanceFormView(std::shared_ptr<TDistanceForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  namespace distt = distance_form_texts;
  setObjectName(QStringLiteral("DistanceForm"));
  setWindowTitle(QString::fromLatin1(distt::kCaption));
  auto* layout = new QGridLayout(this);
  // Columns run from 0 to 359 and rows from 0 to 194, on both sides alike.
  fromColumn_ = NewSpin(this, "EFromColumn", 359);
  fromRow_ = NewSpin(this, "EFromRow", 194);
  toColumn_ = NewSpin(this, "EToColumn", 359);
  toRow_ = NewSpin(this, "EToRow", 194);
  fromCity_ = NewInfoLabel(this, "LFromCity");
  fromSeaArea_ = NewInfoLabel(this, "LFromSeaArea");
  toCity_ = NewInfoLabel(this, "LToCity");
  toSeaArea_ = NewInfoLabel(this, "LToSeaArea");
  distance_ = NewInfoLabel(this, "LDistanceValue");
  airDistance_ = NewInfoLabel(this, "LAirDistanceValue");
  auto* fromCity = new QPushButton(QStringLiteral("From City/Port"), this);
  auto* toCity = new QPushButton(QStringLiteral("To City/Port"), this);
  auto* fromSea = new QPushButton(QStringLiteral("From Sea Area"), this);
  auto* toSea = new QPushButton(QStringLiteral("To Sea Area"), this);
  fromCity->setObjectName(QStringLiteral("BFromCity"));
  toCity->setObjectName(QStringLiteral("BToCity"));
  fromSea->setObjectName(QStringLiteral("BFromSeaArea"));
  toSea->setObjectName(QStringLiteral("BToSeaArea"));
  layout->addWidget(new QLabel(QStringLiteral("From (column, row):"), this), 0, 0);
  layout->addWidget(fromColumn_, 0, 1);
  layout->addWidget(fromRow_, 0, 2);
  layout->addWidget(fromCity, 0, 3);
  layout->addWidget(fromSea, 0, 4);
  layout->addWidget(fromCity_, 1, 1, 1, 2);
  layout->addWidget(fromSeaArea_, 1, 3, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("To (column, row):"), this), 2, 0);
  layout->addWidget(toColumn_, 2, 1);
  layout->addWidget(toRow_, 2, 2);
  layout->addWidget(toCity, 2, 3);
  layout->addWidget(toSea, 2, 4);
  layout->addWidget(toCity_, 3, 1, 1, 2);
  layout->addWidget(toSeaArea_, 3, 3, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Distance:"), this), 4, 0);
  layout->addWidget(distance_, 4, 1);
  layout->addWidget(new QLabel(QStringLiteral("Air Distance:"), this), 5, 0);
  layout->addWidget(airDistance_, 5, 1);
  air_ = new QCheckBox(QString::fromLatin1(distt::kAirDistance), this);
  air_->setObjectName(QStringLiteral("CAirDistance"));
  layout->addWidget(air_, 6, 0, 1, 3);
  layout->addWidget(new QLabel(QString::fromLatin1(distt::kNote), this), 7, 0, 1, 5);
  calculate_ = new QPushButton(QStringLiteral("Calculate"), this);
  calculate_->setObjectName(QStringLiteral("BCalculate"));
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("CloseBut"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("HelpBut"));
  layout->addWidget(calculate_, 8, 0);
  layout->addWidget(close, 8, 3);
  layout->addWidget(help, 8, 4);
  // Column and row are sent together even if only one has changed, as the model stores them as a
  // pair. While ShowModel is writing, the signal is an echo of the model's own values and is
  // ignored.
  const auto from = [this] {
    if (!refreshing_) model_->FromChanged(fromColumn_->value(), fromRow_->value());
  };
  const auto to = [this] {
    if (!refreshing_) model_->ToChanged(toColumn_->value(), toRow_->value());
  };
  connect(fromColumn_, &QSpinBox::valueChanged, this, from);
  connect(fromRow_, &QSpinBox::valueChanged, this, from);
  connect(toColumn_, &QSpinBox::valueChanged, this, to);
  connect(toRow_, &QSpinBox::valueChanged, this, to);
  connect(air_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) model_->AirDistanceClick(on);
  });
  connect(fromCity, &QPushButton::clicked, this, [this] { model_->CityPortClick(true); });
  connect(toCity, &QPushButton::clicked, this, [this] { model_->CityPortClick(false); });
  connect(fromSea, &QPushButton::clicked, this, [this] { model_->SeaAreaClick(true); });
  connect(toSea, &QPushButton::clicked, this, [this] { model_->SeaAreaClick(false); });
  connect(calculate_, &QPushButton::clicked, this, [this] {
    // The calculation runs in this thread and blocks the window until it is done, so the cursor
    // and the disabled dialog tell the user to wait.
    setCursor(Qt::WaitCursor);
    setEnabled(false);
    model_->CalculateClick();
    // This enables the dialog again but not a child that was disabled on its own, so a Calculate
    // button switched off by ShowModel stays off.
    setEnabled(true);
    unsetCursor();
  });
  // The button closes only the model; the window follows when ShowModel finds the model closed.
  connect(close, &QPushButton::clicked, this, [this] { model_->CloseButClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->HelpButClick(); });
  // Must come after the widgets are made, since ShowModel uses nearly all of them. The callback
  // holds a bare `this`, which is why the destructor clears it.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

DistanceFormView::~DistanceFormView() {
  // Without this, a later change of a model that is still alive would call into a destroyed view.
  if (model_) model_->Changed = nullptr;
}

void DistanceFormView::ShowModel() {
  // Without the flag, a move from (0, 0) to (120, 45) would fail halfway: setting the column to
  // 120 would send (120, 0) back, overwriting the new row and clearing the name of the city just
  // chosen.
  refreshing_ = true;
  fromColumn_->setValue(model_->FromColumn);
  fromRow_->setValue(model_->FromRow);
  toColumn_->setValue(model_->ToColumn);
  toRow_->setValue(model_->ToRow);
  air_->setChecked(model_->AirDistanceChecked);
  refreshing_ = false;
  fromCity_->setText(QString::fromStdString(model_->LFromCity));
  fromSeaArea_->setText(QString::fromStdString(model_->LFromSeaArea));
  toCity_->setText(QString::fromStdString(model_->LToCity));
  toSeaArea_->setText(QString::fromStdString(model_->LToSeaArea));
  distance_->setText(QString::fromStdString(model_->LDistance));
  airDistance_->setText(QString::fromStdString(model_->LAirDistance));
  calculate_->setEnabled(model_->CalculateEnabled);
  // The constructor calls this before the window is shown, when there is nothing to accept yet;
  // the visibility test covers that.
  if (model_->Closed() && isVisible()) accept();
}

int ShowDistanceDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TDistanceForm> model = session.view.distanceForm;
  if (!model) return -1;
  auto* view = new DistanceFormView(model, owner);
  // With this attribute exec() deletes the view before it returns, so the view must not be touched
  // afterwards; `Shown` then becomes null by itself.
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

// --- Relations ----------------------------------------------------------------------------

RelationsFormView::RelationsFormView(std::shared_ptr<TRelationsForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  namespace relt = relations_form_texts;
  setObjectName(QStringLiteral("RelationsForm"));
  setWindowTitle(QString::fromLatin1(relt::kCaption));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("RelationsTabs"));
  for (const char* tab : relt::kTabs) tabs_->addTab(QString::fromLatin1(tab));
  layout->addWidget(tabs_);
  stack_ = new QStackedWidget(this);
  // Index 0 is the Axis grid and 1 the Allied one. The same number selects the model's grid, the
  // page of the stack and the tab, so the order in which pages are added matters.
  for (int g = 0; g < 2; ++g) {
    auto* grid = new QTableWidget(stack_);
    grid->setObjectName(g == 0 ? QStringLiteral("AxisCountryGrid") : QStringLiteral("AlliedCountryGrid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setMinimumSize(900, 420);
    grids_[g] = grid;
    stack_->addWidget(grid);
    // Reports clicks by the user only, with the row first; setting the current cell from code does
    // not emit it.
    connect(grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
      if (!refreshing_) model_->SelectCell(row, column);
    });
  }
  layout->addWidget(stack_, 1);
  showNeutral_ = new QCheckBox(QString::fromLatin1(relt::kShowNeutral), this);
  showNeutral_->setObjectName(QStringLiteral("BShowNeutral"));
  layout->addWidget(showNeutral_);
  home_ = new QLabel(this);
  home_->setObjectName(QStringLiteral("LHomeCountry"));
  layout->addWidget(home_);
  auto* buttons = new QHBoxLayout;
  add_ = new QPushButton(QString::fromLatin1(relt::kAdd), this);
  add_->setObjectName(QStringLiteral("Add"));
  view_ = new QPushButton(QString::fromLatin1(relt::kView), this);
  view_->setObjectName(QStringLiteral("View"));
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("CloseBut"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("HelpBut"));
  buttons->addWidget(add_);
  buttons->addWidget(view_);
  buttons->addStretch();
  buttons->addWidget(close);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  // Uses the click signal and not currentChanged, so the setCurrentIndex call in ShowModel does
  // not come back as a tab change. Qt sends -1 for a click on the bar beside the tabs, and the
  // model receives that as it is.
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) { model_->TabClick(index); });
  connect(showNeutral_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) model_->ShowNeutralClick(on);
  });
  connect(add_, &QPushButton::clicked, this, [this] { model_->AddClick(); });
  connect(view_, &QPushButton::clicked, this, [this] { model_->ViewClick(); });
  connect(close, &QPushButton::clicked, this, [this] { model_->CloseButClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->HelpButClick(); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

RelationsFormView::~RelationsFormView() {
  if (model_) model_->Changed = nullptr;
}

// A key press that reaches the dialog goes to the model whichever key it is. As the base class is
// not called, Escape and Enter do not get QDialog's usual treatment here.
void RelationsFormView::keyPressEvent(QKeyEvent* /*event*/) { model_->KeyDown(); }

// Row 0 and column 0 hold the headings, and the model's lists count them: five entries in
// RowCountries make a heading row and four countries. Titles, names and cells are therefore read
// from index 1, and the corner cell gets no item.
void RelationsFormView::FillGrid(int Side) {
  const TRelationsForm::TGrid& grid = model_->Grids[Side];
  QTableWidget* table = grids_[Side];
  const int rows = static_cast<int>(grid.RowCountries.size());
  const int columns = static_cast<int>(grid.ColumnPowers.size());
  // Shrinking the table deletes the items that fall outside; the others are replaced one by one
  // below, as setItem deletes the item it displaces.
  table->setRowCount(rows);
  table->setColumnCount(columns);
  table->setColumnWidth(0, 190);
  for (int c = 1; c < columns; ++c) table->setColumnWidth(c, 157);
  QFont bold = table->font();
  bold.setBold(true);
  for (int c = 1; c < columns; ++c) {
    auto* item = new QTableWidgetItem(QString::fromStdString(grid.ColumnTitles[static_cast<std::size_t>(c)]));
    item->setFont(bold);
    table->setItem(0, c, item);
  }
  for (int r = 1; r < rows; ++r) {
    auto* title = new QTableWidgetItem(QString::fromStdString(grid.RowNames[static_cast<std::size_t>(r)]));
    title->setFont(bold);
    table->setItem(r, 0, title);
    for (int c = 1; c < columns; ++c) {
      const TRelationsForm::TCell& cell = grid.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      auto* item = new QTableWidgetItem(QString::fromStdString(cell.Text));
      // The model's colours have red in the low byte, so they need FromBGR and not a plain QRgb
      // conversion.
      item->setForeground(FromBGR(cell.Colour));
      table->setItem(r, c, item);
    }
  }
  // Comes last, when the table has its new size, so that the model's current cell exists in it.
  table->setCurrentCell(grid.CurrentRow, grid.CurrentColumn);
}

void RelationsFormView::ShowModel() {
  refreshing_ = true;
  // Both grids are filled whichever tab is showing, so the hidden page is already up to date when
  // the user changes to it.
  FillGrid(0);
  FillGrid(1);
  tabs_->setCurrentIndex(model_->Tab);
  stack_->setCurrentIndex(model_->Tab);
  {
    // The blocker silences the check box for this block only, so its toggled signal does not go
    // out at all, in addition to the flag that the handler tests.
    const QSignalBlocker quiet(showNeutral_);
    showNeutral_->setChecked(model_->ShowNeutral);
  }
  add_->setEnabled(model_->AddEnabled);
  view_->setEnabled(model_->ViewEnabled);
  home_->setText(QString::fromStdString(model_->LHomeCountry));
  // A hidden label takes no room in the layout, so an empty text leaves no gap above the buttons.
  home_->setVisible(!model_->LHomeCountry.empty());
  refreshing_ = false;
  // Closing works as in the distance view: the model is closed first, and the window accepts on
  // the next refresh, once it is visible.
  if (model_->Closed() && isVisible()) accept();
}

int ShowRelationsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TRelationsForm> model = session.view.relationsForm;
  // Without a model in the session no window is made, and -1 sets this apart from the dialog's own
  // results, 0 and 1.
  if (!model) return -1;
  auto* view = new RelationsFormView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
