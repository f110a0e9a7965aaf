/*
 * Puts the abort queue model on screen as three unit lists, a row of power buttons and two labels.
 * A click calls the model first and ShowModel then refills the widgets from it, so the view keeps
 * no choice of its own beyond the rows highlighted in a list. OK closes the window once the model
 * reports itself closed, and reject asks the model before letting the dialog go.
 */
#include "combat/forms/naval_abort_queue_view.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "combat/naval_abort_queue.h"
#include "units/unit.h"

namespace veltrana {

namespace {

// The order matters: the position of a name is cast to TMajorCountries when its button is clicked,
// so the list must follow that enumeration.
const char* const kFlagNames[] = {"GermanFlagBut",  "ItalianFlagBut", "JapaneseFlagBut",
                                  "VichyFlagBut",   "ChineseFlagBut", "CWFlagBut",
                                  "FrenchFlagBut",  "USAFlagBut",     "USSRFlagBut"};

void FillList(QListWidget* list, const std::vector<TUnit*>& units) {
  list->clear();
  // A convoy has no name of its own: its view name tells what it is.
  for (const TUnit* u : units) list->addItem(QString::fromStdString(u->ViewName()));
}

// Row numbers are positions in the model's vector as FillList last showed it. They are handed over
// in the order Qt lists the selection, not sorted.
std::vector<std::int32_t> SelectedRows(const QListWidget* list) {
  std::vector<std::int32_t> rows;
  for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
  return rows;
}

}  // namespace

NavalAbortQueueView::NavalAbortQueueView(TNavalAbortQueueSelForm& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("NavalAbortQueueSelForm"));
  setWindowTitle(QString::fromUtf8(TNavalAbortQueueSelForm::kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(QString::fromUtf8(TNavalAbortQueueSelForm::kPrompt), this);
  prompt->setWordWrap(true);
  layout->addWidget(prompt);
  auto* flags = new QHBoxLayout();
  for (std::size_t m = 0; m < model_.FlagEnabled.size() && m < std::size(kFlagNames); ++m) {
    // Cutting the last seven characters removes "FlagBut", so "GermanFlagBut" gives a button
    // reading "German". A name with another ending would be cut wrongly.
    auto* flag = new QPushButton(QString::fromUtf8(kFlagNames[m]).chopped(7), this);
    flag->setObjectName(QString::fromUtf8(kFlagNames[m]));
    connect(flag, &QPushButton::clicked, this, [this, m] {
      model_.FlagClick(static_cast<TMajorCountries>(m));
      ShowModel();
    });
    flags->addWidget(flag);
    flags_.push_back(flag);
  }
  layout->addLayout(flags);
  // Adds the caption and the list to the layout at the moment of the call, so the order of the
  // calls sets the order on screen. That is why the move buttons are laid out between the first
  // two lists.
  const auto list = [this, layout](const char* caption, const char* name) {
    layout->addWidget(new QLabel(QString::fromUtf8(caption), this));
    auto* viewer = new QListWidget(this);
    viewer->setObjectName(QString::fromUtf8(name));
    viewer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(viewer);
    return viewer;
  };
  current_ = list("Units currently able to move (i.e., first in the queue).", "CurrentStackViewer");
  auto* moves = new QHBoxLayout();
  auto* add = new QPushButton(QStringLiteral("v"), this);
  add->setObjectName(QStringLiteral("MoveToSelectedBut"));
  auto* remove = new QPushButton(QStringLiteral("^"), this);
  remove->setObjectName(QStringLiteral("RemoveFromSelectedBut"));
  moves->addWidget(add);
  moves->addWidget(remove);
  layout->addLayout(moves);
  chosen_ = list("Units chosen to abort as a group.", "ChosenStackViewer");
  queued_ = list("Other units in the naval abort queue.", "QueuedStackViewer");
  location_ = new QLabel(this);
  number_ = new QLabel(this);
  layout->addWidget(location_);
  layout->addWidget(number_);
  auto* ok = new QPushButton(QStringLiteral("OK - Done"), this);
  ok->setObjectName(QStringLiteral("OKBut"));
  layout->addWidget(ok);
  connect(add, &QPushButton::clicked, this, [this] {
    // The rows are read before the model changes. ShowModel must follow, or the old rows would
    // point at the wrong units on the next click.
    model_.MoveToSelected(SelectedRows(current_));
    ShowModel();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    model_.RemoveFromSelected(SelectedRows(chosen_));
    ShowModel();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.OKClick();
    if (model_.Closed) {
      // done does not pass through reject, so CanClose is not asked again here.
      done(QDialog::Accepted);
    } else {
      ShowModel();
    }
  });
  ShowModel();
}

void NavalAbortQueueView::ShowModel() {
  FillList(current_, model_.Current);
  FillList(chosen_, model_.Chosen);
  FillList(queued_, model_.Queued);
  location_->setText(QString::fromStdString(model_.LocationLab));
  number_->setText(QString::fromStdString(model_.AbortQueueNumberLab));
  // Button m stands for power m in both flags_ and FlagEnabled, so FlagEnabled must not become
  // shorter than it was when the buttons were made.
  for (std::size_t m = 0; m < flags_.size(); ++m) flags_[m]->setEnabled(model_.FlagEnabled[m]);
}

void NavalAbortQueueView::Execute() {
  // A model that is already closed has nothing left to choose, so no modal window is opened.
  if (model_.Closed) return;
  exec();
}

// Escape and the title bar both arrive here in a QDialog. Doing nothing keeps the window open.
void NavalAbortQueueView::reject() {
  if (model_.CanClose()) QDialog::reject();
}

}  // namespace veltrana
