/*
 * Shows the destroy-factory model as a modal dialog of radio buttons. A click only tells the
 * model, and ShowModel then sets every button and OK from the model's answers, so the model alone
 * decides what is checked. The dialog's result is reduced to 1 for OK and 2 for anything else.
 */
#include "economy/forms/destroy_factory_form_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "economy/destroy_factory_form.h"
#include "game/session.h"
#include "standins/help.h"

namespace veltrana {

namespace {

// Indexed by TChoice, like kCaptions and buttons_, so the entries must follow the enum. There oil
// comes before synthetic oil, although the dialog places them the other way round.
constexpr std::array<const char*, TDestroyFactoryForm::dfChoices> kNames{
    "RGreenFactory", "RBlueFactory", "ROil", "RSynthOil", "RSavedOil"};

}  // namespace

DestroyFactoryFormView::DestroyFactoryFormView(Session& session,
                                               std::shared_ptr<TDestroyFactoryForm> model,
                                               QWidget* parent)
    : QDialog(parent), session_(session), model_(std::move(model)) {
  setObjectName(QStringLiteral("DestroyFactoryForm"));
  setWindowTitle(QString::fromLatin1(TDestroyFactoryForm::kCaption));
  auto* layout = new QVBoxLayout(this);
  destroy_ = new QLabel(QStringLiteral("Destroy"), this);
  destroy_->setObjectName(QStringLiteral("DestroyLab"));
  layout->addWidget(destroy_);
  // In the order the dialog lays them out: green, blue, synthetic oil, oil,
  // saved oil.
  for (const auto choice : {TDestroyFactoryForm::dfGreen, TDestroyFactoryForm::dfBlue,
                            TDestroyFactoryForm::dfSynthOil, TDestroyFactoryForm::dfOil,
                            TDestroyFactoryForm::dfSavedOil}) {
    auto* button = new QRadioButton(QString::fromLatin1(TDestroyFactoryForm::kCaptions[choice]), this);
    button->setObjectName(QString::fromLatin1(kNames[choice]));
    layout->addWidget(button);
    buttons_[choice] = button;
    // Connected to clicked rather than toggled, so the setChecked calls in ShowModel do not come
    // back to the model as choices.
    connect(button, &QRadioButton::clicked, this, [this, choice] { model_->Check(choice); });
  }
  auto* row = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKBut"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Cancel"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("DestroyFactoryHelpBut"));
  row->addWidget(ok_);
  row->addWidget(cancel);
  row->addWidget(help);
  layout->addLayout(row);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // The model settles ModResult before done() ends exec() with it.
    model_->OKButClick();
    done(model_->ModResult);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    model_->CancelClick();
    done(model_->ModResult);
  });
  connect(help, &QPushButton::clicked, this,
          [this] { ShowHelpMessage(session_, "GeneralHelpTexts", TDestroyFactoryForm::kHelpEntry); });
  // Set once all widgets exist, because ShowModel writes to them; the destructor clears it since
  // it captures this view.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

DestroyFactoryFormView::~DestroyFactoryFormView() {
  if (model_) model_->Changed = nullptr;
}

// The loop runs in enum order, which works because the constructor stored each button under its
// choice and not its screen position.
void DestroyFactoryFormView::ShowModel() {
  const TDestroyFactoryForm& m = *model_;
  for (int c = 0; c < TDestroyFactoryForm::dfChoices; ++c) {
    const auto choice = static_cast<TDestroyFactoryForm::TChoice>(c);
    QRadioButton* button = buttons_[static_cast<std::size_t>(c)];
    button->setVisible(m.Visible(choice));
    button->setEnabled(m.Enabled(choice));
    button->setChecked(m.Checked() == choice);
  }
  ok_->setVisible(m.OKVisible());
}

int ShowDestroyFactoryDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TDestroyFactoryForm> model = session.view.destroyFactoryForm;
  // -1 means that no dialog was shown. DestroyFactoryQuery puts the model in session.view before
  // it opens the dialog.
  if (!model) return -1;
  auto* view = new DestroyFactoryFormView(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  // Becomes null by itself when the dialog is deleted after exec().
  Shown = view;
  const int result = view->exec();
  // Closed without a button: Cancel.
  return result == 1 ? 1 : 2;
}

}  // namespace veltrana
