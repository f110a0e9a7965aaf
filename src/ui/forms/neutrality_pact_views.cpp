/*
 * Shows four pact dialogs as thin Qt views over models held by the session. Clicks are passed to
 * the model, and the views read back its captions, rows, flags or results. The pact and
 * marker-move views hook the model's Changed callback and redraw through ShowModel, while the
 * other two are filled once when built. Views share ownership of their model, so it stays valid
 * while they are open. Modal() creates a view, publishes it through the caller's pointer and
 * blocks until it closes.
 */
#include "ui/forms/neutrality_pact_views.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

#include "countries/neutrality_pact_form.h"
#include "game/session.h"
#include "ui/forms/row_grid.h"

namespace veltrana {

namespace {

QPushButton* PactButton(const char* name, const char* text, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QLabel* PactLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QTableWidget* PactGridWidget(QWidget* parent, const char* name) {
  // The widths are passed one by one, so a change in the number of columns has to be repeated
  // here.
  const auto& w = TPactGrid::kWidths;
  return NewRowGrid(parent, name, 0,
                    {w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10]});
}

// Model row 0 holds the headings, so model row r is table row r - 1: a RowCount of 5 gives 4 table
// rows. The selected argument is a model row too: 3 selects table row 2, and 0 or less clears the
// selection.
void ShowGrid(QTableWidget* grid, const TPactGrid& model, int selected) {
  QStringList headings;
  for (int c = 0; c < TPactGrid::kColumns; ++c) headings << QString::fromStdString(model.Cell(0, c));
  grid->setHorizontalHeaderLabels(headings);
  grid->setRowCount(model.RowCount() - 1);
  for (int r = 1; r < model.RowCount(); ++r) {
    for (int c = 0; c < TPactGrid::kColumns; ++c) {
      // Existing items are reused and only their text changes; an item is created just for a cell
      // that has none, such as one in a newly added row.
      auto* item = grid->item(r - 1, c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        grid->setItem(r - 1, c, item);
      }
      item->setText(QString::fromStdString(model.Cell(r, c)));
    }
  }
  if (selected > 0) {
    grid->selectRow(selected - 1);
  } else {
    grid->clearSelection();
  }
}

// Rebuilds the list, so an earlier selection is lost and the first row becomes current. An empty
// list is disabled and has no current row, so currentRow() gives -1.
void ShowList(QListWidget* list, const std::vector<std::string>& items) {
  list->clear();
  for (const std::string& item : items) list->addItem(QString::fromStdString(item));
  list->setEnabled(!items.empty());
  if (!items.empty()) list->setCurrentRow(0);
}

// The pact dialog.
class NeutralityPactView : public QDialog {
 public:
  NeutralityPactView(std::shared_ptr<TNeutralityPactForm> model, QWidget* parent)
      : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("NeutralityPactForm"));
    auto* layout = new QGridLayout(this);
    grid_ = PactGridWidget(this, "PactGrid");
    layout->addWidget(grid_, 0, 0, 1, 5);
    markers_ = PactButton("BMarkers", "Markers", this);
    pick_ = PactButton("BPick", "1. Pick Marker", this);
    offDef_ = PactButton("BOffDef", "2. Choose Offensive/Defensive", this);
    moveConv_ = PactButton("BMoveConv", "3. Move/Convert Marker (Optional)", this);
    newPact_ = PactButton("BNew", "New Pact", this);
    reconfirm_ = PactButton("BReconfirm", "Reconfirm Pact", this);
    close_ = PactButton("BClose", "&Close", this);
    auto* help = PactButton("PactHelpBut", "&Help", this);
    layout->addWidget(pick_, 1, 0);
    layout->addWidget(offDef_, 1, 1);
    layout->addWidget(moveConv_, 1, 2);
    // These two share cells with pick_ and offDef_. ShowModel shows the pairs by separate flags,
    // StepsVisible and NewReconfirmVisible; with both true the buttons would lie on top of each
    // other.
    layout->addWidget(newPact_, 1, 0);
    layout->addWidget(reconfirm_, 1, 1);
    layout->addWidget(markers_, 2, 0);
    layout->addWidget(help, 2, 3);
    layout->addWidget(close_, 2, 4);
    connect(grid_, &QTableWidget::cellClicked, this,
            [this](int row, int) { model_->PactGridMouseDown(row + 1); });
    connect(markers_, &QPushButton::clicked, this, [this] { model_->BMarkersClick(); });
    connect(pick_, &QPushButton::clicked, this, [this] { model_->BPickClick(); });
    connect(offDef_, &QPushButton::clicked, this, [this] { model_->BOffDefClick(); });
    connect(moveConv_, &QPushButton::clicked, this, [this] { model_->BMoveConvClick(); });
    connect(close_, &QPushButton::clicked, this, [this] {
      // The model hears of the close before the dialog ends. accept() does not pass through
      // reject(), so CloseEnabled is not asked again here.
      model_->BCloseClick();
      accept();
    });
    // Hooked up after the widgets exist, because ShowModel touches them. The first call is made by
    // hand, as the model has not reported a change to this view yet.
    model_->Changed = [this] { ShowModel(); };
    ShowModel();
  }
  // The model is shared and may outlive the view; a callback left in place would call into a
  // destroyed dialog.
  ~NeutralityPactView() override { model_->Changed = nullptr; }

  // Copies the model's state into the widgets and writes nothing back, so it can be run after any
  // change. The selected row comes from ShownRow, which overrides whatever the user's click
  // selected in the table.
  void ShowModel() {
    const TNeutralityPactForm& m = *model_;
    setWindowTitle(QString::fromStdString(m.Caption));
    ShowGrid(grid_, m.Grid, m.ShownRow);
    for (QPushButton* step : {pick_, offDef_, moveConv_}) step->setVisible(m.StepsVisible);
    newPact_->setVisible(m.NewReconfirmVisible);
    reconfirm_->setVisible(m.NewReconfirmVisible);
    reconfirm_->setEnabled(m.ReconfirmEnabled);
    markers_->setEnabled(m.MarkersEnabled);
    pick_->setEnabled(m.PickEnabled);
    pick_->setText(QString::fromStdString(m.PickCaption));
    offDef_->setEnabled(m.OffDefEnabled);
    offDef_->setText(QString::fromStdString(m.OffDefCaption));
    moveConv_->setEnabled(m.MoveConvEnabled);
    close_->setEnabled(m.CloseEnabled);
  }

 protected:
  // Only the close button closes the dialog while markers wait.
  void reject() override {
    // Escape and the window's close box both arrive here; while CloseEnabled is false the call
    // does nothing and the dialog stays open. The same flag enables close_.
    if (model_->CloseEnabled) QDialog::reject();
  }

 private:
  std::shared_ptr<TNeutralityPactForm> model_;
  QTableWidget* grid_;
  QPushButton *markers_, *pick_, *offDef_, *moveConv_, *newPact_, *reconfirm_, *close_;
};

// Asks for one of two choices and closes with the model's ModResult. The text is read once, so
// later changes to LText are not shown.
class PactODView : public QDialog {
 public:
  PactODView(std::shared_ptr<TPactODForm> model, QWidget* parent)
      : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("PactODForm"));
    setWindowTitle(QString::fromLatin1(TPactODForm::kCaption));
    auto* layout = new QGridLayout(this);
    auto* text = PactLabel("LText", this);
    text->setText(QString::fromStdString(model_->LText));
    layout->addWidget(text, 0, 0, 1, 3);
    auto* offense = PactButton("BOffense", "Offense", this);
    auto* defense = PactButton("BDefense", "Defense", this);
    layout->addWidget(offense, 1, 0);
    layout->addWidget(defense, 1, 1);
    connect(offense, &QPushButton::clicked, this, [this] {
      // The model's handler runs first because ModResult is read for done() straight after it.
      model_->BOffenseClick();
      done(model_->ModResult);
    });
    connect(defense, &QPushButton::clicked, this, [this] {
      model_->BDefenseClick();
      done(model_->ModResult);
    });
  }
  // Closing without a choice returns whatever ModResult holds at that moment, so the exec() result
  // and the model agree on this path too.
  void reject() override { done(model_->ModResult); }

 private:
  std::shared_ptr<TPactODForm> model_;
};

// Displays the markers of two pacts in four lists with totals, filled once from the model. It
// offers no editing; the close button and the key handler both tell the model and then accept.
class PactMarkersView : public QDialog {
 public:
  PactMarkersView(std::shared_ptr<TPactMarkersForm> model, QWidget* parent)
      : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("PactMarkersForm"));
    setWindowTitle(QString::fromLatin1(TPactMarkersForm::kCaption));
    auto* layout = new QGridLayout(this);
    auto* name1 = PactLabel("Name1Lab", this);
    auto* name2 = PactLabel("Name2Lab", this);
    name1->setText(QString::fromStdString(model_->Name1Lab));
    name2->setText(QString::fromStdString(model_->Name2Lab));
    layout->addWidget(name1, 0, 0, 1, 2);
    layout->addWidget(name2, 0, 2, 1, 2);
    const char* lists[4] = {"List1O", "List1D", "List2O", "List2D"};
    const char* totals[4] = {"LTotal1O", "LTotal1D", "LTotal2O", "LTotal2D"};
    // One index ties together the names, the model's Lists and Totals, and the grid column: 0 and
    // 1 stand under the first name, 2 and 3 under the second. Reordering one array without the
    // others would put a total under the wrong list.
    for (int i = 0; i < 4; ++i) {
      auto* list = new QListWidget(this);
      list->setObjectName(QString::fromLatin1(lists[i]));
      for (const std::string& item : model_->Lists[static_cast<std::size_t>(i)]) {
        list->addItem(QString::fromStdString(item));
      }
      auto* total = PactLabel(totals[i], this);
      total->setText(QString::fromStdString(model_->Totals[static_cast<std::size_t>(i)]));
      layout->addWidget(list, 1, i);
      layout->addWidget(total, 2, i);
    }
    auto* close = PactButton("CloseButton1", "&Close", this);
    layout->addWidget(close, 3, 3);
    connect(close, &QPushButton::clicked, this, [this] {
      model_->CloseButton1Click();
      accept();
    });
  }

 protected:
  // Replaces QDialog's handling, so Escape also accepts instead of rejecting. Keys that the
  // focused child handles itself, such as arrows in a list, do not get this far.
  void keyPressEvent(QKeyEvent*) override {
    model_->CloseButton1Click();
    accept();
  }

 private:
  std::shared_ptr<TPactMarkersForm> model_;
};

// Lets markers be moved within one pact or across to a second. The upper grid and lists show the
// source pact, the lower ones the destination. A move passes its kind and a source row to the
// model, whose Changed callback redraws the view.
class PactMarkerMoveView : public QDialog {
 public:
  PactMarkerMoveView(std::shared_ptr<TPactMarkerMoveForm> model, QWidget* parent)
      : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("PactMarkerMoveForm"));
    setWindowTitle(QString::fromLatin1(TPactMarkerMoveForm::kCaption));
    auto* layout = new QGridLayout(this);
    grid1_ = PactGridWidget(this, "PactGrid1");
    grid2_ = PactGridWidget(this, "PactGrid2");
    layout->addWidget(grid1_, 0, 0, 1, 4);
    const char* listNames[4] = {"OffList1", "DefList1", "OffList2", "DefList2"};
    const char* totalNames[4] = {"L1OTotal", "L1DTotal", "L2OTotal", "L2DTotal"};
    // Indexes 0 and 1 belong to the source pact, 2 and 3 to the destination. ShowModel fills its
    // arrays in this same order, so the two must be changed together.
    for (int i = 0; i < 4; ++i) {
      lists_[i] = new QListWidget(this);
      lists_[i]->setObjectName(QString::fromLatin1(listNames[i]));
      totals_[i] = PactLabel(totalNames[i], this);
    }
    layout->addWidget(lists_[0], 1, 0);
    layout->addWidget(lists_[1], 1, 1);
    layout->addWidget(totals_[0], 2, 0);
    layout->addWidget(totals_[1], 2, 1);
    // The position is the kind number handed to MoveMarker, and also the index of its enabling
    // flag in ShowModel.
    const char* moveNames[4] = {"MoveOD", "MoveDO", "MoveO", "MoveD"};
    for (int i = 0; i < 4; ++i) moves_[i] = PactButton(moveNames[i], "Move", this);
    layout->addWidget(moves_[0], 3, 0);
    layout->addWidget(moves_[1], 3, 1);
    layout->addWidget(grid2_, 4, 0, 1, 4);
    layout->addWidget(lists_[2], 5, 0);
    layout->addWidget(lists_[3], 5, 1);
    layout->addWidget(totals_[2], 6, 0);
    layout->addWidget(totals_[3], 6, 1);
    layout->addWidget(moves_[2], 7, 0);
    layout->addWidget(moves_[3], 7, 1);
    auto* ok = PactButton("OK", "OK", this);
    layout->addWidget(ok, 8, 3);
    connect(grid1_, &QTableWidget::cellClicked, this,
            [this](int row, int) { model_->PactGrid1MouseDown(row + 1); });
    connect(grid2_, &QTableWidget::cellClicked, this,
            [this](int row, int) { model_->PactGrid2MouseDown(row + 1); });
    for (int kind = 0; kind < 4; ++kind) {
      connect(moves_[kind], &QPushButton::clicked, this, [this, kind] {
        // Kinds 0 and 2 take the row from OffList1, kinds 1 and 3 from DefList1: for kind 2 with
        // its third entry current, the model gets (2, 2). The lower lists are not a source for any
        // kind. With no current entry the row passed is -1.
        QListWidget* source = kind == 0 || kind == 2 ? lists_[0] : lists_[1];
        model_->MoveMarker(kind, source->currentRow());
      });
    }
    connect(ok, &QPushButton::clicked, this, [this] {
      model_->OKClick();
      accept();
    });
    // Set once the grids, lists and buttons exist, since ShowModel uses them without null checks.
    model_->Changed = [this] { ShowModel(); };
    ShowModel();
  }
  // Unhooks the callback, which captures this, before the shared model can call it again.
  ~PactMarkerMoveView() override { model_->Changed = nullptr; }

  void ShowModel() {
    const TPactMarkerMoveForm& m = *model_;
    ShowGrid(grid1_, m.Grid1, m.SourcePactIndex);
    ShowGrid(grid2_, m.Grid2, m.DestPactIndex);
    grid1_->setEnabled(m.GridsEnabled);
    // The lower grid needs both flags, so turning off GridsEnabled locks the two grids together.
    grid2_->setEnabled(m.GridsEnabled && m.Grid2Enabled);
    const std::vector<std::string>* lists[4] = {&m.OffList1, &m.DefList1, &m.OffList2, &m.DefList2};
    const std::string* totals[4] = {&m.L1OTotal, &m.L1DTotal, &m.L2OTotal, &m.L2DTotal};
    for (int i = 0; i < 4; ++i) {
      ShowList(lists_[i], *lists[i]);
      totals_[i]->setText(QString::fromStdString(*totals[i]));
    }
    const bool enabled[4] = {m.MoveODEnabled, m.MoveDOEnabled, m.MoveOEnabled, m.MoveDEnabled};
    for (int i = 0; i < 4; ++i) moves_[i]->setEnabled(enabled[i]);
    // The whole destination half is shown or hidden as one group. The casts give the list a single
    // element type, which the braced loop needs because the widgets have different classes.
    for (QWidget* w : {static_cast<QWidget*>(grid2_), static_cast<QWidget*>(lists_[2]),
                       static_cast<QWidget*>(lists_[3]), static_cast<QWidget*>(totals_[2]),
                       static_cast<QWidget*>(totals_[3]), static_cast<QWidget*>(moves_[2]),
                       static_cast<QWidget*>(moves_[3])}) {
      w->setVisible(m.Grid2Visible);
    }
  }

 private:
  std::shared_ptr<TPactMarkerMoveForm> model_;
  QTableWidget* grid1_;
  QTableWidget* grid2_;
  QListWidget* lists_[4]{};
  QLabel* totals_[4]{};
  QPushButton* moves_[4]{};
};

template <class View, class Model>
int Modal(const std::shared_ptr<Model>& model, QWidget* owner, QPointer<QDialog>& shown) {
  // Without a model no view is made, shown keeps its former value and the caller gets -1.
  if (!model) return -1;
  auto* view = new View(model, owner);
  // The view deletes itself when exec() ends, so nobody else may delete it; the QPointer then
  // turns null by itself.
  view->setAttribute(Qt::WA_DeleteOnClose);
  // Stored before exec(), which does not return until the dialog closes; set later, the pointer
  // could not be used to reach the open dialog.
  shown = view;
  return view->exec();
}

}  // namespace

int ShowNeutralityPactDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  // Only the view class is named, as the model type is deduced from the session's pointer.
  return Modal<NeutralityPactView>(session.view.pactForm, owner, Shown);
}
int ShowPactODDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  // The result is the model's ModResult, by either button or by closing, or -1 without a model.
  return Modal<PactODView>(session.view.pactODForm, owner, Shown);
}
int ShowPactMarkersDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return Modal<PactMarkersView>(session.view.pactMarkersForm, owner, Shown);
}
int ShowPactMarkerMoveDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return Modal<PactMarkerMoveView>(session.view.pactMarkerMoveForm, owner, Shown);
}

}  // namespace veltrana
