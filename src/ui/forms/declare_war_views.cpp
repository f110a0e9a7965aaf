/*
 * Holds the modal dialogs for declaring war, breaking pacts, aligning minor countries and adding
 * minor units. A Show function takes its model from the session's view and hands it to Exec, which
 * builds the matching dialog and runs it. In the first three dialogs a click or a new selection is
 * passed to the model, and ShowModel then redraws lists, captions and button states from it, so
 * the widgets keep no state of their own that matters. These three also share the weather, chits
 * and help buttons through SharedButtons. The last dialog is filled once and just records the
 * chosen row.
 */
#include "ui/forms/declare_war_views.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "countries/declare_war_forms.h"
#include "game/session.h"

namespace veltrana {

namespace {

// The parent owns the button, so callers keep plain pointers and never delete them.
QPushButton* WarButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QListWidget* List(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  return list;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// The names into the list, the choice selected; no signal while filling.
void Fill(QListWidget* list, const TCountryChoice& choice) {
  // Without the blocker, clear and setCurrentRow would emit currentRowChanged. The dialogs'
  // handlers store the row in the same choice that is being shown and call ShowModel, so clearing
  // would overwrite ItemIndex with -1 before it is read below, and the redraw would call itself
  // again.
  const QSignalBlocker quiet(list);
  list->clear();
  for (const std::string& name : choice.Names) list->addItem(QString::fromStdString(name));
  // ItemIndex counts from 0 like the list's rows; -1 leaves no row selected.
  list->setCurrentRow(choice.ItemIndex);
  // An empty list is greyed out, and comes back by itself when a later redraw finds names.
  list->setEnabled(!choice.Names.empty());
}

// No signal blocker is needed here, because the lists filled this way have no handlers connected.
void FillLines(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  for (const std::string& line : lines) list->addItem(QString::fromStdString(line));
}

// The buttons and the flag the phase's dialogs share; Refresh shows the
// model's state, Clicked runs a click and shows the dialog again.
class SharedButtons {
 public:
  // Creates the widgets as children of the dialog but does not place them; the dialog puts those
  // it wants into its own layout. The handlers capture this object, so the dialog must keep it for
  // as long as the buttons can be clicked. The callback shown is the dialog's own ShowModel.
  SharedButtons(QDialog* dialog, TDOWDialogButtons& model, const char* helpName,
                std::function<void()> shown)
      : model_(model) {
    flag_ = new QLabel(dialog);
    flag_->setObjectName(QStringLiteral("CurrentMajorPowerFlag"));
    flag_->setToolTip(
        QStringLiteral("This flag indicates the major power deciding to declare war."));
    flag_->setFrameShape(QFrame::Box);
    flag_->setAlignment(Qt::AlignCenter);
    weather_ = WarButton(dialog, "WeatherBut", "Weather Report");
    chits_ = WarButton(dialog, "USEntryChitsBut", "View US Entry Markers");
    help_ = WarButton(dialog, helpName, "&Help");
    help_->setStyleSheet(QStringLiteral("color: red"));
    // The callback is copied into the handler, since the constructor's parameter is gone by the
    // time of a click. It redraws the whole dialog, which in turn calls Refresh.
    QObject::connect(weather_, &QPushButton::clicked, dialog, [this, shown] {
      model_.WeatherButClick();
      shown();
    });
    QObject::connect(chits_, &QPushButton::clicked, dialog, [this, shown] {
      model_.USEntryChitsButClick();
      shown();
    });
    // Help is the one shared button that does not redraw the dialog.
    QObject::connect(help_, &QPushButton::clicked, dialog, [this] { model_.HelpButClick(); });
  }
  // Called from the dialogs' ShowModel. It sets the visibility of the chits button anew each time,
  // so a dialog that wants the button hidden must hide it again afterwards.
  void Refresh() {
    flag_->setText(QString::fromStdString(model_.FlagName));
    weather_->setEnabled(model_.WeatherButEnabled);
    chits_->setVisible(model_.USEntryChitsVisible);
  }
  QLabel* flag_;
  QPushButton* weather_;
  QPushButton* chits_;
  QPushButton* help_;

 private:
  TDOWDialogButtons& model_;
};

// --- Dialog 11 ----------------------------------------------------------------------

class DOWMajorsView : public QDialog {
 public:
  DOWMajorsView(std::shared_ptr<TDOWMajorsForm> model, QWidget* parent)
      : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("DOWMajorsForm"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label(this, "LDeclareWar", "Declare War On:"), 0, 0);
    targets_ = List(this, "DeclareWarList");
    layout->addWidget(targets_, 1, 0, 3, 1);
    chance_ = Label(this, "ChanceLab", "Chance of US successfully declaring war:");
    layout->addWidget(chance_, 4, 0);
    layout->addWidget(Label(this, "LWarDeclarations", "War declarations this impulse:"), 0, 1);
    lines_ = List(this, "WarDeclarationList");
    layout->addWidget(lines_, 1, 1, 3, 1);
    layout->addWidget(Label(this, "LBreakPact", "Break Pact:"), 5, 0);
    pacts_ = List(this, "PactsList");
    layout->addWidget(pacts_, 6, 0);
    declare_ = WarButton(this, "DeclareWarBut", "DECLARE WAR");
    breakPact_ = WarButton(this, "BreakPactBut", "Break Pact");
    breakPact_->setToolTip(QStringLiteral("Click this button to break the selected pact."));
    skip_ = WarButton(this, "SkipBut", "Switch Major Power");
    auto* ok = WarButton(this, "OKBut", "OK - Done");
    layout->addWidget(declare_, 4, 1);
    layout->addWidget(breakPact_, 6, 1);
    layout->addWidget(skip_, 7, 0);
    layout->addWidget(ok, 7, 1);
    // Must exist before the first ShowModel, which calls Refresh on it. It refers to the same
    // model object as the dialog, so both act on one state.
    shared_ = std::make_unique<SharedButtons>(this, *model_, "DOWMajorsHelpBut",
                                              [this] { ShowModel(); });
    layout->addWidget(shared_->flag_, 8, 0);
    layout->addWidget(shared_->weather_, 8, 1);
    layout->addWidget(shared_->chits_, 9, 0);
    layout->addWidget(shared_->help_, 9, 1);
    // The row is stored before the redraw because Fill selects whatever ItemIndex says; in the
    // other order the old selection would come back. The pact list below works the same way.
    connect(targets_, &QListWidget::currentRowChanged, this, [this](int row) {
      model_->DeclareWarList.ItemIndex = row;
      ShowModel();
    });
    connect(pacts_, &QListWidget::currentRowChanged, this, [this](int row) {
      model_->PactsList.ItemIndex = row;
      ShowModel();
    });
    connect(declare_, &QPushButton::clicked, this, [this] {
      model_->DeclareWarButClick();
      ShowModel();
    });
    connect(breakPact_, &QPushButton::clicked, this, [this] {
      model_->BreakPactButClick();
      ShowModel();
    });
    connect(skip_, &QPushButton::clicked, this, [this] {
      model_->SkipButClick();
      ShowModel();
    });
    // Closes without calling a click method of the model; the result is ModResult as the earlier
    // clicks left it.
    connect(ok, &QPushButton::clicked, this, [this] { done(model_->ModResult); });
    // The first redraw comes last, since it uses the widgets and shared buttons made above.
    ShowModel();
  }

 private:
  void ShowModel() {
    const TDOWMajorsForm& m = *model_;
    setWindowTitle(QString::fromStdString(m.Caption()));
    Fill(targets_, m.DeclareWarList);
    Fill(pacts_, m.PactsList);
    FillLines(lines_, m.WarDeclarationList);
    // An empty text means there is no chance to show, and the label is hidden.
    const std::string chance = m.ChanceText();
    chance_->setText(QString::fromStdString(chance));
    chance_->setVisible(!chance.empty());
    declare_->setEnabled(m.DeclareWarEnabled());
    breakPact_->setEnabled(m.BreakPactEnabled());
    skip_->setEnabled(m.SkipEnabled());
    shared_->Refresh();
  }

  // Declared before shared_, so it is destroyed after it: SharedButtons holds a plain reference to
  // this model.
  std::shared_ptr<TDOWMajorsForm> model_;
  std::unique_ptr<SharedButtons> shared_;
  QListWidget* targets_;
  QListWidget* lines_;
  QListWidget* pacts_;
  QLabel* chance_;
  QPushButton* declare_;
  QPushButton* breakPact_;
  QPushButton* skip_;
};

// --- Dialog 12 ----------------------------------------------------------------------

class DOWMinorsView : public QDialog {
 public:
  DOWMinorsView(std::shared_ptr<TDOWMinorsForm> model, QWidget* parent)
      : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("DOWMinorsForm"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label(this, "LDeclareWar", "Declare War On:"), 0, 0);
    targets_ = List(this, "DeclareWarList");
    layout->addWidget(targets_, 1, 0);
    layout->addWidget(Label(this, "LSpecial", "Special Actions:"), 2, 0);
    specials_ = List(this, "SpecialList");
    layout->addWidget(specials_, 3, 0);
    layout->addWidget(Label(this, "LWarDeclarations", "War declarations this impulse:"), 0, 1);
    lines_ = List(this, "WarDeclarationList");
    layout->addWidget(lines_, 1, 1, 3, 1);
    declare_ = WarButton(this, "DeclareWarBut", "DECLARE WAR");
    special_ = WarButton(this, "SpecialBut", "Special Action");
    clear_ = WarButton(this, "ClearBut", "Clear Selection");
    skip_ = WarButton(this, "SkipBut", "Switch Major Power");
    auto* ok = WarButton(this, "OKBut", "OK - Done");
    layout->addWidget(declare_, 4, 0);
    layout->addWidget(special_, 5, 0);
    layout->addWidget(clear_, 4, 1);
    layout->addWidget(skip_, 5, 1);
    layout->addWidget(ok, 6, 1);
    shared_ = std::make_unique<SharedButtons>(this, *model_, "DOWMinorsHelpBut",
                                              [this] { ShowModel(); });
    layout->addWidget(shared_->flag_, 6, 0);
    layout->addWidget(shared_->weather_, 7, 0);
    layout->addWidget(shared_->chits_, 7, 1);
    layout->addWidget(shared_->help_, 8, 1);
    connect(targets_, &QListWidget::currentRowChanged, this, [this](int row) {
      model_->DeclareWarList.ItemIndex = row;
      ShowModel();
    });
    connect(specials_, &QListWidget::currentRowChanged, this, [this](int row) {
      model_->SpecialList.ItemIndex = row;
      ShowModel();
    });
    // Builds the click handler for a method of the model: call it, then redraw. The inner lambda
    // copies this and the method pointer, so it stays valid after act itself is gone at the end of
    // the constructor.
    const auto act = [this](void (TDOWMinorsForm::*click)()) {
      return [this, click] {
        ((*model_).*click)();
        ShowModel();
      };
    };
    connect(declare_, &QPushButton::clicked, this, act(&TDOWMinorsForm::DeclareWarButClick));
    connect(special_, &QPushButton::clicked, this, act(&TDOWMinorsForm::SpecialButClick));
    connect(clear_, &QPushButton::clicked, this, act(&TDOWMinorsForm::ClearClick));
    connect(skip_, &QPushButton::clicked, this, act(&TDOWMinorsForm::SkipButClick));
    // Unlike the handlers made by act, OK closes the dialog instead of redrawing it. The model
    // acts first, and ModResult is read after that.
    connect(ok, &QPushButton::clicked, this, [this] {
      model_->OKButClick();
      done(model_->ModResult);
    });
    ShowModel();
  }

 private:
  // Both choice lists are rebuilt whichever was clicked, so if the model alters one selection
  // because of the other, it shows at once.
  void ShowModel() {
    const TDOWMinorsForm& m = *model_;
    setWindowTitle(QString::fromStdString(m.Caption()));
    Fill(targets_, m.DeclareWarList);
    Fill(specials_, m.SpecialList);
    FillLines(lines_, m.WarDeclarationList);
    declare_->setEnabled(m.DeclareWarEnabled());
    special_->setEnabled(m.SpecialEnabled());
    clear_->setEnabled(m.ClearEnabled());
    skip_->setEnabled(m.SkipEnabled());
    shared_->Refresh();
  }

  std::shared_ptr<TDOWMinorsForm> model_;
  std::unique_ptr<SharedButtons> shared_;
  QListWidget* targets_;
  QListWidget* specials_;
  QListWidget* lines_;
  QPushButton* declare_;
  QPushButton* special_;
  QPushButton* clear_;
  QPushButton* skip_;
};

// --- Dialog 13 ----------------------------------------------------------------------

class DOWAlignView : public QDialog {
 public:
  DOWAlignView(std::shared_ptr<TDOWAlignForm> model, QWidget* parent)
      : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("DOWAlignForm"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label(this, "LAlign", "Align:"), 0, 0);
    list_ = List(this, "AlignList");
    layout->addWidget(list_, 1, 0, 1, 2);
    align_ = WarButton(this, "AlignBut", "Align");
    clear_ = WarButton(this, "Clear", "Clear Selection");
    skip_ = WarButton(this, "Skip", "Switch Major Power");
    ok_ = WarButton(this, "OK", "OK");
    layout->addWidget(align_, 2, 0);
    layout->addWidget(clear_, 2, 1);
    layout->addWidget(skip_, 3, 0);
    layout->addWidget(ok_, 3, 1);
    shared_ = std::make_unique<SharedButtons>(this, *model_, "DOWAlignHelpBut",
                                              [this] { ShowModel(); });
    shared_->flag_->setToolTip(QString());
    layout->addWidget(shared_->weather_, 4, 0);
    layout->addWidget(shared_->help_, 4, 1);
    // Hiding the flag once is enough, because Refresh changes its text but not its visibility. It
    // is not placed in the layout either.
    shared_->flag_->hide();
    // A click on the chosen name again takes the choice back.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      // The itemClicked signal also comes for the row that is already current, where
      // currentRowChanged would stay silent. The row must be worked out before ShowModel, because
      // Fill clears the list and deletes the item.
      model_->AlignListClick(list_->row(item));
      ShowModel();
    });
    connect(align_, &QPushButton::clicked, this, [this] {
      // A true result closes the dialog with the model's ModResult and skips the redraw; false
      // keeps it open and shows the model's new state.
      if (model_->AlignButClick()) {
        done(model_->ModResult);
        return;
      }
      ShowModel();
    });
    connect(clear_, &QPushButton::clicked, this, [this] {
      model_->ClearClick();
      ShowModel();
    });
    connect(skip_, &QPushButton::clicked, this, [this] {
      model_->SkipClick();
      ShowModel();
    });
    connect(ok_, &QPushButton::clicked, this, [this] { done(model_->ModResult); });
    ShowModel();
  }

 private:
  void ShowModel() {
    const TDOWAlignForm& m = *model_;
    setWindowTitle(QString::fromStdString(m.Caption()));
    Fill(list_, m.AlignList);
    align_->setEnabled(m.AlignEnabled());
    ok_->setEnabled(m.OKEnabled());
    clear_->setEnabled(m.ClearEnabled());
    skip_->setEnabled(m.SkipEnabled());
    shared_->Refresh();
    // Refresh may just have made this button visible. It has no place in this dialog's layout, so
    // it is hidden again after each redraw.
    shared_->chits_->hide();
  }

  std::shared_ptr<TDOWAlignForm> model_;
  std::unique_ptr<SharedButtons> shared_;
  QListWidget* list_;
  QPushButton* align_;
  QPushButton* clear_;
  QPushButton* skip_;
  QPushButton* ok_;
};

// --- Dialog 15 ----------------------------------------------------------------------

class AddMinorUnitsView : public QDialog {
 public:
  AddMinorUnitsView(std::shared_ptr<TAddMinorUnitsForm> model, QWidget* parent)
      : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("AddMinorUnitsForm"));
    setWindowTitle(QString::fromStdString(model_->Caption()));
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label(this, "CLabel", "Countries:"), 0, 0);
    auto* list = List(this, "CountryList");
    // Filled once, before the handler is connected. Nothing else in this dialog depends on the
    // selection, so there is no ShowModel here.
    Fill(list, model_->CountryList);
    layout->addWidget(list, 1, 0, 1, 2);
    auto* ok = WarButton(this, "OK", "OK");
    auto* cancel = WarButton(this, "Cancel", "Cancel");
    auto* help = WarButton(this, "AddMinorUnitsHelpBut", "&Help");
    layout->addWidget(help, 3, 1);
    connect(help, &QPushButton::clicked, this, [this] { model_->HelpButClick(); });
    // With no countries to choose from, Cancel remains the way out.
    ok->setEnabled(!model_->CountryList.Names.empty());
    layout->addWidget(ok, 2, 0);
    layout->addWidget(cancel, 2, 1);
    connect(list, &QListWidget::currentRowChanged, this,
            [this](int row) { model_->CountryList.ItemIndex = row; });
    // The list's handler has already stored the chosen row in the model, so OKClick needs no
    // argument. Cancel closes without telling the model.
    connect(ok, &QPushButton::clicked, this, [this] {
      model_->OKClick();
      accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

 private:
  std::shared_ptr<TAddMinorUnitsForm> model_;
};

// Runs a View on the given model and returns the dialog's result, or -1 when there is no model,
// which differs from Qt's own 0 for rejected and 1 for accepted. Shown points at the dialog while
// it is open and becomes null when the view is deleted after closing. A new view is built for each
// call, but the state lives in the model.
template <class View, class Model>
int Exec(const std::shared_ptr<Model>& model, QWidget* owner, QPointer<QDialog>& Shown) {
  if (!model) return -1;
  auto* view = new View(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

}  // namespace

// Closing with OK returns the model's ModResult, while Escape gives Qt's rejected code, 0.
int ShowDOWMajorsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return Exec<DOWMajorsView>(session.view.dowMajorsForm, owner, Shown);
}

int ShowDOWMinorsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return Exec<DOWMinorsView>(session.view.dowMinorsForm, owner, Shown);
}

// Besides OK, an Align click that the model answers with true also ends this dialog with
// ModResult.
int ShowDOWAlignDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return Exec<DOWAlignView>(session.view.dowAlignForm, owner, Shown);
}

// The result here is Qt's accepted or rejected code and not a ModResult; the chosen country stays
// in the model's CountryList.
int ShowAddMinorUnitsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return Exec<AddMinorUnitsView>(session.view.addMinorUnitsForm, owner, Shown);
}

}  // namespace veltrana
