/*
 * Shows a production planning model in a scrolling dialog and passes the player's choices back to
 * it. The model holds the plan, while a TPlanningRoutes helper, fed by the same clicks, supplies
 * the route grid and the steps drawn on the map insert. Both report through Changed callbacks: the
 * model's leads to ShowModel, which redraws the whole dialog, the helper's to ShowRoutes, which
 * redraws the route part. The flag showing_ is set during a full redraw so that widgets being
 * filled do not act as if clicked. A globe can take the insert's place in the layout and is built
 * on first use.
 */
#include "economy/forms/planning_form_view.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QScrollArea>
#include <QStyle>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "countries/major_country.h"
#include "economy/planning_form.h"
#include "economy/planning_routes.h"
#include "game/session.h"
#include "mapview/forms/globe_widget.h"
#include "mapview/globe_display.h"
#include "ui/form_placement.h"
#include "ui/forms/map_insert.h"

namespace veltrana {

namespace {

QPushButton* PlanningNewButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// Selection is switched off in these grids; the chosen resource row is marked by its background
// colour in PlanningSetCell instead. As in a plain table, row 0 serves as the heading where there
// is one.
QTableWidget* PlanningNewGrid(QWidget* parent, const char* name, int columns) {
  auto* grid = new QTableWidget(parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setColumnCount(columns);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  return grid;
}

// A radio group: a group box with one button per caption, ids from 0.
QButtonGroup* PlanningNewRadioGroup(QWidget* parent, QLayout* into, const char* name, const char* title,
                            std::initializer_list<const char*> captions) {
  auto* box = new QGroupBox(QString::fromLatin1(title), parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(box);
  // The box is the group's parent, so it deletes the group with itself, and convoys_->parent() can
  // be used to show or hide the whole box.
  auto* group = new QButtonGroup(box);
  int id = 0;
  for (const char* caption : captions) {
    auto* radio = new QRadioButton(QString::fromLatin1(caption), box);
    layout->addWidget(radio);
    group->addButton(radio, id++);
  }
  into->addWidget(box);
  return group;
}

// Checks the item (-1: none).
void PlanningSetRadio(QButtonGroup* group, int id) {
  // An exclusive group refuses to uncheck its checked button, so -1 could not clear it.
  // Exclusivity is lifted for the loop and restored at once for the player's clicks.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
  group->setExclusive(true);
}

QColor PlanningColourOf(TCellColour colour) {
  switch (colour) {
    case TCellColour::Red: return Qt::red;
    case TCellColour::Green: return Qt::darkGreen;
    case TCellColour::Blue: return Qt::blue;
    default: return Qt::black;
  }
}

// Takes the colour as 0xRRGGBB and ignores the top byte: 0x102030 gives red 16, green 32 and blue
// 48.
QColor PlanningRgb(std::uint32_t rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

// The detailed insert's size in each layout.
constexpr int kInsertWidth[] = {800, 800, 688};
// Both arrays are indexed by the numeric value of TFormLayout, so a new layout needs an entry in
// each as well as a caption in the Layouts group.
constexpr int kInsertHeight[] = {244, 244, 439};

// Makes a fresh item each time; the grid deletes the one it replaces. The white background is set
// explicitly, and yellow marks the selected row.
void PlanningSetCell(QTableWidget* grid, int row, int column, const TCell& cell, bool selected) {
  auto* item = new QTableWidgetItem(QString::fromStdString(cell.Text));
  if (cell.Bold) {
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
  }
  item->setForeground(PlanningColourOf(cell.Colour));
  item->setBackground(selected ? QColor(Qt::yellow) : QColor(Qt::white));
  grid->setItem(row, column, item);
}

}  // namespace

PlanningFormView::PlanningFormView(Session& session, std::shared_ptr<TProductionPlanningForm> model,
                                   QWidget* parent, TRouteFinder finder)
    : QDialog(parent), session_(session), model_(std::move(model)) {
  // The routes come first because the handlers below and the closing ShowModel use them. They take
  // the member model_, since the parameter has been moved from by now. A caller may bring its own
  // route finder; otherwise the game's is used.
  routes_ = std::make_unique<TPlanningRoutes>(session_, *model_,
                                              finder ? std::move(finder) : GameRouteFinder(session_));
  setObjectName(QStringLiteral("ProductionPlanningForm"));
  setWindowTitle(QString::fromLatin1(TProductionPlanningForm::kCaption));
  auto* outer = new QVBoxLayout(this);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("PlanningScroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Everything except the bottom row of buttons goes into this widget, so the commands stay in
  // sight when the content has to scroll.
  content_ = new QWidget(scroll_);
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);

  // The flags and the power's name.
  auto* flags = new QHBoxLayout;
  static constexpr const char* kFlagNames[] = {
      "GermanFlagBut", "ItalianFlagBut", "JapaneseFlagBut", "VichyFlagBut", "ChineseFlagBut",
      "CWFlagBut",     "FrenchFlagBut",  "USAFlagBut",      "USSRFlagBut",  "UncontrolledFlagBut"};
  static constexpr const char* kFlagCaptions[] = {"Ge", "It", "Ja", "VF", "Ch",
                                                  "CW", "Fr", "US", "Ru", "Uncontrolled"};
  for (int i = 0; i < 10; ++i) {
    QPushButton* flag = PlanningNewButton(this, kFlagNames[i], kFlagCaptions[i]);
    // Marked for the power viewed only; never the dialog's default button.
    flag->setCheckable(true);
    flag->setAutoDefault(false);
    flags->addWidget(flag);
    flags_.push_back(flag);
    // The button's position is the number the model knows the flag by, both here and in
    // FlagMarked, so the name and caption arrays must keep the model's order. The routes hear of
    // the click after the model has dealt with it.
    connect(flag, &QPushButton::clicked, this, [this, i] {
      model_->FlagClick(i);
      routes_->ListRebuilt();
    });
  }
  mpName_ = new QLabel(this);
  mpName_->setObjectName(QStringLiteral("MPNameLab"));
  flags->addWidget(mpName_);
  layout->addLayout(flags);

  // The summary panel: one caption and value per label of the model.
  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("ProductionPanel"));
  auto* summary = new QGridLayout(panel_);
  int n = 0;
  // Fills columns of ten lines, each a pair of caption and value. Item 23 lands in row 3, with its
  // caption in grid column 4 and its value in column 5. captions_ and values_ keep the order of
  // Summary, which ShowModel relies on.
  for (const TSummaryValue& v : model_->Summary) {
    auto* value = new QLabel(panel_);
    value->setObjectName(QString::fromLatin1(v.Name));
    auto* caption = new QLabel(QString::fromLatin1(v.Caption), panel_);
    summary->addWidget(caption, n % 10, (n / 10) * 2);
    captions_.push_back(caption);
    summary->addWidget(value, n % 10, (n / 10) * 2 + 1);
    values_.push_back(value);
    ++n;
  }
  layout->addWidget(panel_);

  auto* middle = new QHBoxLayout;
  layouts_ = PlanningNewRadioGroup(this, middle, "LayoutChoice", "Layouts", {"Summary", "Expanded", "Route"});
  filters_ = PlanningNewRadioGroup(this, middle, "FilterChoices", "Filter",
                           {"No Filter", "Resources", "Non-oil", "Oil", "Lost", "Saved", "Factories",
                            "Idle", "Trade", "Convoyed"});
  resources_ = PlanningNewGrid(this, "ResourceView", 5);
  middle->addWidget(resources_, 1);
  auto* decision = new QVBoxLayout;
  valuesShown_ = PlanningNewButton(this, "HS3", "COMPUTED");
  // This policy turns a right click into a signal, so the button can pass true to the model for a
  // left click and false for a right one.
  valuesShown_->setContextMenuPolicy(Qt::CustomContextMenu);
  decision->addWidget(valuesShown_);
  trade_ = PlanningNewGrid(this, "TradeGrid", 1);
  trade_->setRowCount(4);
  decision->addWidget(trade_);
  clear_ = PlanningNewButton(this, "ClearOverrideBut", "Clear Override");
  decision->addWidget(clear_);
  inSitu_ = PlanningNewRadioGroup(this, decision, "InSituChoices", "In Place", {"Produce", "Save", "Idle", "Lost"});
  railShip_ = PlanningNewRadioGroup(this, decision, "RailShipChoices", "Rail/Ship",
                            {"Produce", "Save", "Where To", "Trade"});
  middle->addLayout(decision);
  layout->addLayout(middle);

  // The detailed map insert and, in the route layout, the route beside it.
  auto* maps = new QHBoxLayout;
  insert_ = new TMapInsert(session_, this);
  insert_->setObjectName(QStringLiteral("DetailedMapArea"));
  maps->addWidget(insert_);
  auto* route = new QVBoxLayout;
  routeGrid_ = PlanningNewGrid(this, "RouteGrid", 1);
  routeGrid_->setMinimumHeight(300);
  routeGrid_->horizontalHeader()->setStretchLastSection(true);
  // Mouse presses in a table go to its viewport, not to the table, so the filter must sit there.
  // It is needed to tell the right button from the left.
  routeGrid_->viewport()->installEventFilter(this);
  route->addWidget(routeGrid_);
  animate_ = new QCheckBox(QStringLiteral("Animate route"), this);
  animate_->setObjectName(QStringLiteral("CShowPath"));
  route->addWidget(animate_);
  currentHex_ = new QLabel(this);
  currentHex_->setObjectName(QStringLiteral("CurrentHexVal"));
  currentHex_->setWordWrap(true);
  route->addWidget(currentHex_);
  convoys_ = PlanningNewRadioGroup(this, route, "GlobalMapChoice", "Convoys", {"Mine", "Axis", "Allied", "1 Route"});
  PlanningSetRadio(convoys_, model_->GlobalMapChoice);
  // The convoy choice concerns the globe only and stays hidden while the insert is shown;
  // SwitchMap reveals it.
  static_cast<QWidget*>(convoys_->parent())->hide();
  connect(convoys_, &QButtonGroup::idClicked, this, [this](int id) { GlobalMapChoiceClick(id); });
  center_ = new QCheckBox(QStringLiteral("Center linked map"), this);
  center_->setObjectName(QStringLiteral("Center"));
  route->addWidget(center_);
  route->addStretch(1);
  maps->addLayout(route, 1);
  layout->addLayout(maps);

  auto* buttons = new QHBoxLayout;
  recompute_ = PlanningNewButton(this, "RecomputeBut", "Recompute");
  recompute_->setToolTip(QStringLiteral("Recompute trade resources and summary."));
  skip_ = PlanningNewButton(this, "Skip", "Switch Maj. Power");
  auto* trade = PlanningNewButton(this, "TradeAgreementBut", "Trade Agreements");
  coastal_ = PlanningNewButton(this, "CoastalHexesBut", "Coastal Hexes");
  auto* switchMaps = PlanningNewButton(this, "SwitchMapsBut", "Switch Map");
  connect(switchMaps, &QPushButton::clicked, this, [this] { SwitchMap(); });
  close_ = PlanningNewButton(this, "BClose", "&Close");
  for (QPushButton* b : {recompute_, skip_, trade, coastal_, switchMaps, close_}) buttons->addWidget(b);
  scroll_->setWidget(content_);
  outer->addWidget(scroll_, 1);
  buttonRow_ = new QWidget(this);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttonRow_->setLayout(buttons);
  outer->addWidget(buttonRow_);

  // The timer puts a short delay between a radio click and the action. Starting it again while it
  // runs begins the 200 milliseconds anew, so quick clicks in either decision group lead to one
  // call.
  choiceTimer_ = new QTimer(this);
  choiceTimer_->setObjectName(QStringLiteral("ChangeActionDestTimer"));
  choiceTimer_->setSingleShot(true);
  choiceTimer_->setInterval(200);
  connect(choiceTimer_, &QTimer::timeout, this, [this] { model_->ChangeActionDestTimerTimer(); });

  connect(resources_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    // Row 0 is the heading and resources count from 1, so with 12 resources the rows 1 to 12 are
    // accepted.
    if (row < 1 || row > model_->RowCount()) return;
    model_->ChangeSelectedRow(row, column);
    routes_->RowSelected();
  });
  connect(trade_, &QTableWidget::cellClicked, this, [this](int row, int) { model_->TradeGridMouseDown(row); });
  // Unlike the flag and filter handlers, this one tells the routes before the model. The dialog is
  // refitted because the layouts differ in size; before it is visible, showEvent does that.
  connect(layouts_, &QButtonGroup::idClicked, this, [this](int id) {
    if (showing_) return;
    routes_->LayoutChosen();
    model_->LayoutChoiceClick(static_cast<TFormLayout>(id));
    if (isVisible()) FitToScreen();
  });
  connect(animate_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) routes_->CShowPathClick(on);
  });
  // The new state is not needed as an argument, because CentreInsert reads the box itself.
  connect(center_, &QCheckBox::toggled, this, [this](bool) {
    // CenterClick: the insert on the dialog's centre hex, remembering the
    // box as the player's choice.
    if (!showing_ && model_->CurrCenterHex != kNoHex) CentreInsert(model_->CurrCenterHex);
  });
  insert_->OnHexClicked = [this](TSmallPoint hex, Qt::MouseButton) {
    routes_->InsertClicked(hex);
    ShowModel();
  };
  routes_->CentreOn = [this](TSmallPoint hex) { CentreInsert(hex); };
  // During a full redraw this does nothing, as ShowModel ends with ShowRoutes anyway.
  routes_->Changed = [this] {
    if (!showing_) ShowRoutes();
  };
  connect(filters_, &QButtonGroup::idClicked, this, [this](int id) {
    if (showing_) return;
    model_->FilterChoicesClick(id);
    routes_->ListRebuilt();
  });
  connect(inSitu_, &QButtonGroup::idClicked, this, [this](int id) {
    if (showing_) return;
    model_->InSituChoicesClick(id);
    // The model decides in its click method whether a delayed action is due, so the flag can be
    // read only after the call.
    if (model_->ProcessingRadioTimer) choiceTimer_->start();
  });
  connect(railShip_, &QButtonGroup::idClicked, this, [this](int id) {
    if (showing_) return;
    model_->RailShipChoicesClick(id);
    if (model_->ProcessingRadioTimer) choiceTimer_->start();
  });
  connect(valuesShown_, &QPushButton::clicked, this, [this] { model_->ValuesShownLabMouseDown(true); });
  connect(valuesShown_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint&) { model_->ValuesShownLabMouseDown(false); });
  connect(clear_, &QPushButton::clicked, this, [this] { model_->ClearOverrideButClick(); });
  connect(recompute_, &QPushButton::clicked, this, [this] { model_->RecomputeButClick(); });
  connect(skip_, &QPushButton::clicked, this, [this] { model_->SkipClick(); });
  connect(trade, &QPushButton::clicked, this, [this] { model_->TradeAgreementButClick(); });
  connect(coastal_, &QPushButton::clicked, this, [this] { model_->CoastalHexesButClick(); });
  connect(close_, &QPushButton::clicked, this, [this] { model_->BCloseClick(); });

  // Connected last, because ShowModel touches nearly every widget made above.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// The callback is cleared first, so that nothing done while the routes are torn down can redraw a
// half-destroyed dialog. The routes refer to the model and are therefore released while model_
// still holds it.
PlanningFormView::~PlanningFormView() {
  if (model_) model_->Changed = nullptr;
  routes_.reset();
}

void PlanningFormView::SwitchMap() {
  if (globe_ == nullptr) {
    globeModel_ = std::make_unique<TGlobeDisplay>(session_, CreateGlobePictures(session_));
    globeModel_->PixelsPerHex = 4;
    // At 4 pixels a hex, an insert of 800 by 244 gives 200 columns and 61 rows. In the route
    // layout 688 by 439 gives 172 columns and 109 rows, the remainder being dropped.
    globeModel_->VisibleColumns = insert_->width() / 4;
    globeModel_->VisibleRows = insert_->height() / 4;
    globe_ = new TGlobeWidget(*globeModel_, this);
    globe_->setMinimumSize(insert_->minimumSize());
    globe_->resize(insert_->size());
    // replaceWidget searches nested layouts too and hands back the old layout item, which the
    // caller must delete. The replaced widget itself lives on.
    delete insert_->parentWidget()->layout()->replaceWidget(insert_, globe_);
    globe_->OnMouseDown = [this](int X, int Y, std::uint16_t) {
      const TSmallPoint hex = globeModel_->WhichHex(X, Y);
      // A press that hits no hex is ignored.
      if (hex == kNoHex) return;
      if (routes_->GlobeClicked(hex)) {
        globeModel_->CenterGlobalMapOnHex(hex);
        globe_->update();
      }
      ShowModel();
    };
    if (model_->CurrCenterHex != kNoHex) globeModel_->CenterGlobalMapOnHex(model_->CurrCenterHex);
    // Draws the convoys for the choice already in the model. It has to follow the creation of the
    // globe, since without one the method only records the choice.
    GlobalMapChoiceClick(model_->GlobalMapChoice);
    insert_->hide();
    globe_->show();
    static_cast<QWidget*>(convoys_->parent())->show();
    return;
  }
  const bool toGlobe = !globe_->isVisible();
  // The insert keeps its parent while it is out of the layout, so the layout can be found through
  // it in either direction.
  QLayout* layout = insert_->parentWidget()->layout();
  if (toGlobe) {
    delete layout->replaceWidget(insert_, globe_);
  } else {
    delete layout->replaceWidget(globe_, insert_);
  }
  insert_->setVisible(!toGlobe);
  globe_->setVisible(toGlobe);
  static_cast<QWidget*>(convoys_->parent())->setVisible(toGlobe);
}

// The choice is stored even before a globe exists, and SwitchMap applies it later. Item 3 needs
// both a selected resource and a major power; without them the last drawing stays.
void PlanningFormView::GlobalMapChoiceClick(int Item) {
  model_->GlobalMapChoice = Item;
  if (globeModel_ == nullptr) return;
  if (Item == 3) {
    // "1 Route": the selected resource's route alone.
    if (TGameRes* res = model_->CurrResource(); res != nullptr && model_->ResProdMajorPower != nullptr) {
      globeModel_->RedrawConvoyMap(res, static_cast<int>(model_->ResProdMajorPower->Value), model_->ValuesShown());
    }
  } else {
    // A negative country means the model names none for this choice, and the globe keeps the one
    // it had.
    if (const int country = model_->GlobeConvoyCountry(); country >= 0) globeModel_->SetConvoyCountry(country);
    globeModel_->RedrawConvoyMap();
  }
  if (globe_ != nullptr) globe_->update();
}

void PlanningFormView::CentreInsert(TSmallPoint hex) { insert_->CenterOnHex(hex, center_->isChecked()); }

void PlanningFormView::ShowRoutes() {
  const bool routeLayout = model_->FormLayout == TFormLayout::flRoute;
  routeGrid_->setVisible(routeLayout);
  animate_->setVisible(routeLayout);
  currentHex_->setVisible(routeLayout);
  {
    // ShowRoutes also runs on its own, when showing_ is false, so the guard in the toggled handler
    // would not stop this write from going back to the routes as a click.
    const QSignalBlocker block(animate_);
    animate_->setChecked(routes_->Editor().Animate());
  }
  const int rows = routes_->RouteRowCount();
  routeGrid_->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    const TRouteGridCell cell = routes_->RouteCell(row);
    auto* item = new QTableWidgetItem(QString::fromStdString(cell.Text));
    QFont font = item->font();
    font.setBold(cell.Bold);
    font.setItalic(cell.Italic);
    item->setFont(font);
    item->setForeground(PlanningColourOf(cell.Colour));
    item->setBackground(PlanningRgb(cell.Background));
    routeGrid_->setItem(row, 0, item);
  }
  currentHex_->setText(routeLayout ? QString::fromStdString(routes_->Editor().CurrentHexVal()) : QString());
  if (routeLayout) {
    std::vector<TInsertRouteStep> steps;
    for (const TRouteInsertStep& step : routes_->InsertSteps()) steps.push_back({step.Hex, step.Land});
    insert_->SetRoute(std::move(steps), routes_->InsertHighlight());
  } else {
    // The empty route replaces the last one, so the insert does not keep it after the player
    // leaves the route layout.
    insert_->SetRoute({}, -1);
  }
  // Repeated from ShowModel because a change in the routes alone redraws only this part.
  recompute_->setEnabled(model_->RecomputeEnabled);
}

// The position is relative to the viewport, as rowAt expects. A press below the last row gives -1,
// which is passed on unchanged. Returning true consumes the press, so the grid does not handle it
// as well.
bool PlanningFormView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == routeGrid_->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    routes_->RouteGridMouseDown(routeGrid_->rowAt(press->position().toPoint().y()),
                                press->button() == Qt::RightButton);
    ShowModel();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void PlanningFormView::ShowModel() {
  showing_ = true;
  TProductionPlanningForm& m = *model_;
  mpName_->setText(m.ResProdMajorPower != nullptr
                       ? QString::fromStdString(m.ResProdMajorPower->Name())
                       : QStringLiteral("Uncontrolled Resources (click on a flag to view controlled "
                                        "resources)"));
  // A click toggles a checkable button by itself, so clicking the marked flag would unmark it.
  // Setting each flag from the model puts that right.
  for (std::size_t i = 0; i < flags_.size(); ++i) flags_[i]->setChecked(m.FlagMarked(static_cast<int>(i)));
  const bool summaryLayout = m.FormLayout == TFormLayout::flSummary;
  panel_->setVisible(m.PanelVisible && summaryLayout);
  // Texts, captions and colours are read anew at each redraw; the loop stops at the shorter of the
  // two lists.
  for (std::size_t i = 0; i < values_.size() && i < m.Summary.size(); ++i) {
    values_[i]->setText(QString::fromStdString(m.Summary[i].Text));
    captions_[i]->setText(QString::fromLatin1(m.Summary[i].Caption));
    const bool lineShown = m.SummaryValueVisible(m.Summary[i].Name);
    captions_[i]->setVisible(lineShown);
    values_[i]->setVisible(lineShown);
    QPalette palette = values_[i]->palette();
    palette.setColor(QPalette::WindowText, PlanningColourOf(m.Summary[i].Colour));
    values_[i]->setPalette(palette);
  }
  // One more row than there are resources, for the heading in row 0, which is never marked as
  // selected.
  resources_->setRowCount(m.RowCount() + 1);
  resources_->setMinimumHeight(summaryLayout ? 236 : 440);
  for (int row = 0; row <= m.RowCount(); ++row) {
    const auto cells = m.ResourceCells(row);
    for (int column = 0; column < 5; ++column) {
      PlanningSetCell(resources_, row, column, cells[static_cast<std::size_t>(column)],
              row > 0 && row == m.SelectedSiteIndex);
    }
  }
  trade_->setVisible(m.TradeGridVisible());
  const auto grid = m.TradeGridCells();
  for (int row = 0; row < 4; ++row) PlanningSetCell(trade_, row, 0, grid[static_cast<std::size_t>(row)], false);
  valuesShown_->setText(QString::fromLatin1(m.ValuesShownCaption()));
  clear_->setVisible(m.TradeGridVisible());
  clear_->setText(QString::fromLatin1(m.ClearButtonCaption()));
  PlanningSetRadio(layouts_, static_cast<int>(m.FormLayout));
  // The model counts its decisions from 1 and the buttons from 0. A value of 2 checks button 1,
  // "Save", and 0 becomes -1, which leaves the group empty.
  PlanningSetRadio(inSitu_, static_cast<int>(m.InSituValue) - 1);
  PlanningSetRadio(railShip_, static_cast<int>(m.RailShipValue) - 1);
  PlanningSetRadio(filters_, m.List.FilterChoice);
  recompute_->setEnabled(m.RecomputeEnabled);
  skip_->setVisible(m.SkipVisible);
  skip_->setEnabled(m.SkipEnabled);
  close_->setText(QString::fromUtf8(m.CloseCaption.c_str()));
  coastal_->setEnabled(m.CoastalHexesEnabled);
  const int layout = static_cast<int>(m.FormLayout);
  insert_->setFixedSize(kInsertWidth[layout], kInsertHeight[layout]);
  // Must precede the centring below, which reads this box.
  center_->setChecked(session_.view.centerLinkedMap);
  routes_->Follow();
  // The insert is moved only when the model's centre has changed since the last redraw. Otherwise
  // any redraw would undo a centring asked for by the routes.
  if (m.CurrCenterHex != modelCentre_) {
    modelCentre_ = m.CurrCenterHex;
    if (modelCentre_ != kNoHex) CentreInsert(modelCentre_);
  }
  ShowRoutes();
  // Lowered before done, and on the single way out, so that later clicks are heard again.
  showing_ = false;
  if (m.Closed() && isVisible()) done(m.ModResult);
}

void PlanningFormView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitToScreen();
}

// Sizes the window to its content and button row, then lets FitFormToScreen limit and place it.
// Content of 900 by 1000 and buttons of 700 by 30, with margins of 9 and a spacing of 6, want 918
// by 1054.
void PlanningFormView::FitToScreen() {
  content_->adjustSize();
  const QSize inner = content_->sizeHint();
  const QMargins margins = layout()->contentsMargins();
  // A layout may report a negative spacing when the style decides the gaps; it counts as 0.
  const int spacing = layout()->spacing() > 0 ? layout()->spacing() : 0;
  const QSize buttons = buttonRow_->sizeHint();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  QSize want(std::max(inner.width(), buttons.width()) + margins.left() + margins.right(),
             inner.height() + spacing + buttons.height() + margins.top() + margins.bottom());
  // Until the window system tells the frame, a title bar is reckoned.
  QSize frame = frameGeometry().size() - size();
  if (frame.height() <= 0) {
    frame = QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
  }
  const std::vector<platform::MonitorRect> monitors = GetMonitorRects(session_);
  if (!monitors.empty()) {
    const platform::MonitorRect& m = monitors.front();
    // Taller than the work area: the content scrolls, beside its scroll bar.
    if (want.height() + frame.height() > m.Bottom - m.Top) want.rwidth() += scrollBar;
  }
  const int width = want.width() + frame.width();
  const int height = want.height() + frame.height();
  // The fitting works with outer sizes, frame included. A window already on screen keeps its place
  // as the starting point, while a new one starts from the game's default position.
  const TFormRect fitted = FitFormToScreen(
      monitors, {isVisible() ? frameGeometry().left() : FormLeft(session_, width),
                 isVisible() ? frameGeometry().top() : FormTop(session_, height), width, height});
  // resize wants the inner size, so the frame is taken off again, whereas move takes the frame's
  // corner. An outer height of 1084 with a frame of 30 gives 1054.
  resize(fitted.Width - frame.width(), fitted.Height - frame.height());
  move(fitted.Left, fitted.Top);
}

void PlanningFormView::closeEvent(QCloseEvent* event) {
  // A model that has closed already is not asked again. When CloseQuery refuses, ignoring the
  // event keeps the dialog open.
  if (!model_->Closed() && !model_->CloseQuery()) {
    event->ignore();
    return;
  }
  setResult(model_->ModResult);
  QDialog::closeEvent(event);
}

// Shown is set before exec because exec blocks until the dialog ends, and it turns null when the
// view is deleted. The result is -1 if the session holds no planning model. The view must not be
// used after exec.
int ShowPlanningDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TProductionPlanningForm> model = session.view.planningForm;
  if (!model) return -1;
  auto* view = new PlanningFormView(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
