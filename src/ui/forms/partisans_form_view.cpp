/*
 * Shows the rows of a TPartisansForm in a grid, with radio buttons and check boxes that filter
 * them. A click on a filter copies the state of all the filters into the model and calls
 * CheckClick; the grid is refilled when the model calls Changed, which runs ShowModel.
 * ShowPartisansDialog takes the model from the session and runs the view modally.
 */
#include "ui/forms/partisans_form_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "countries/partisans_form.h"
#include "game/session.h"
#include "ui/forms/row_grid.h"

namespace veltrana {

namespace {

class PartisansView : public QDialog {
 public:
  PartisansView(std::shared_ptr<TPartisansForm> model, QWidget* parent)
      : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("PartisansForm"));
    setWindowTitle(QString::fromLatin1(TPartisansForm::kCaption));
    auto* layout = new QGridLayout(this);
    grid_ = NewRowGrid(this, "PartisanGrid", 0, {130, 110, 90, 60, 70, 75, 80, 80, 80, 80});
    layout->addWidget(grid_, 0, 0, 1, 4);
    note_ = new QLabel(QStringLiteral("* indicates insufficient room available."), this);
    note_->setObjectName(QStringLiteral("NoteLab"));
    layout->addWidget(note_, 1, 0, 1, 2);
    auto* group = new QGroupBox(QStringLiteral("Partisans"), this);
    group->setObjectName(QStringLiteral("RPartisanType"));
    auto* groupLayout = new QVBoxLayout(group);
    type_ = new QButtonGroup(this);
    const char* types[3] = {"All", "Enemy", "Friendly"};
    for (int i = 0; i < 3; ++i) {
      auto* button = new QRadioButton(QString::fromLatin1(types[i]), group);
      type_->addButton(button, i);
      groupLayout->addWidget(button);
    }
    // Radio ids are cast to and from TPartisanType, here and in the check handler, so the order
    // All, Enemy, Friendly must follow the values of that enum.
    type_->button(static_cast<int>(model_->RPartisanType))->setChecked(true);
    layout->addWidget(group, 2, 0);
    possible_ = new QCheckBox(QStringLiteral("Possible only"), this);
    possible_->setObjectName(QStringLiteral("CPossible"));
    active_ = new QCheckBox(QStringLiteral("Active only"), this);
    active_->setObjectName(QStringLiteral("CActive"));
    possible_->setChecked(model_->CPossible);
    active_->setChecked(model_->CActive);
    layout->addWidget(possible_, 2, 1);
    layout->addWidget(active_, 2, 2);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseBut"));
    layout->addWidget(close, 2, 3);
    // One handler serves the three controls and stores all their values before CheckClick, so the
    // model never works with a mix of old and new filters. It hangs on the clicked signals, which
    // setChecked does not emit.
    const auto check = [this] {
      model_->RPartisanType = static_cast<TPartisansForm::TPartisanType>(type_->checkedId());
      model_->CPossible = possible_->isChecked();
      model_->CActive = active_->isChecked();
      model_->CheckClick();
    };
    connect(type_, &QButtonGroup::idClicked, this, check);
    connect(possible_, &QCheckBox::clicked, this, check);
    connect(active_, &QCheckBox::clicked, this, check);
    connect(close, &QPushButton::clicked, this, [this] {
      model_->CloseButClick();
      accept();
    });
    model_->Changed = [this] { ShowModel(); };
    ShowModel();
  }
  // The callback captures this view, while the session's model can live on after it.
  ~PartisansView() override { model_->Changed = nullptr; }

  void ShowModel() {
    const TPartisansForm& m = *model_;
    QStringList headings;
    for (const char* heading : TPartisansForm::kHeadings) headings << QString::fromLatin1(heading);
    grid_->setHorizontalHeaderLabels(headings);
    // The first entry of Rows is not shown, since the headings come from kHeadings. Four entries
    // give three grid rows, and Rows[1] lands in grid row 0.
    grid_->setRowCount(static_cast<int>(m.Rows.size()) - 1);
    for (int r = 1; r < static_cast<int>(m.Rows.size()); ++r) {
      for (int c = 0; c < TPartisansForm::kColumns; ++c) {
        auto* item = grid_->item(r - 1, c);
        // A cell has no item until one is set; the grid owns the items, and later refills reuse
        // them.
        if (item == nullptr) {
          item = new QTableWidgetItem;
          grid_->setItem(r - 1, c, item);
        }
        item->setText(QString::fromStdString(
            m.Rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      }
    }
    // SelectedRow counts as Rows does, so 3 selects grid row 2; at 0 or below the grid's selection
    // is left as it is.
    if (m.SelectedRow > 0) grid_->selectRow(m.SelectedRow - 1);
    note_->setVisible(m.NoteVisible);
  }

 protected:
  // Any key that reaches the dialog closes it, not just Escape. Keys that a focused child accepts,
  // such as the arrows in the grid, do not get here.
  void keyPressEvent(QKeyEvent*) override {
    model_->CloseButClick();
    accept();
  }

 private:
  std::shared_ptr<TPartisansForm> model_;
  QTableWidget* grid_;
  QLabel* note_;
  QButtonGroup* type_;
  QCheckBox* possible_;
  QCheckBox* active_;
};

}  // namespace

int ShowPartisansDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TPartisansForm> model = session.view.partisansForm;
  // Without a model there is nothing to show, and -1 tells the caller so; otherwise the result is
  // that of exec().
  if (!model) return -1;
  auto* view = new PartisansView(model, owner);
  // The view is deleted inside exec(), after which Shown reads as null.
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
