/*
 * Shows the LAIO script test model in a modeless window: folder radio buttons, eight step buttons
 * and two read-only memos. Clicks go to the model, and the model's Changed callback makes the
 * window copy the model's state back onto its widgets. Window and session share ownership of the
 * model, so each way of closing has to end in Destroy, which closes the model and drops the
 * session's share. ShowLAIOScriptsDialog needs a model already placed in the session, and keeps
 * one window per model.
 */
#include "ai/forms/laio_test_form_view.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ai/laio_test_form.h"
#include "game/session.h"

namespace veltrana {

namespace {

// Puts line breaks only between lines, so no lines give an empty text and two lines give one break
// with none at the end.
QString MemoText(const std::vector<std::string>& lines) {
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    // Bytes that are not UTF-8 show as replacement characters.
    text += QString::fromUtf8(lines[i].data(), static_cast<qsizetype>(lines[i].size()));
  }
  return text;
}

QPlainTextEdit* Memo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  memo->setMinimumSize(520, 400);
  return memo;
}

}  // namespace

LAIOScriptsFormView::LAIOScriptsFormView(Session& session,
                                         std::shared_ptr<TTestLAIOScriptsForm> model,
                                         QWidget* parent)
    : QDialog(parent),
      session_(session),
      model_(std::move(model)),
      directories_(new QButtonGroup(this)),
      fileName_(new QLabel(this)),
      left_(Memo(this, "LeftMemo")),
      right_(Memo(this, "RightMemo")) {
  setObjectName(QStringLiteral("TestLAIOScriptsForm"));
  setWindowTitle(QString::fromLatin1(TTestLAIOScriptsForm::kCaption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(false);

  auto* group = new QGroupBox(QString::fromLatin1(TTestLAIOScriptsForm::kDirectoriesCaption), this);
  group->setObjectName(QStringLiteral("JvRadioGroupDirectories"));
  auto* groupLayout = new QGridLayout(group);
  for (int i = 0; i < static_cast<int>(TTestLAIOScriptsForm::kScriptFolders.size()); ++i) {
    const auto& folder = TTestLAIOScriptsForm::kScriptFolders[static_cast<std::size_t>(i)];
    auto* radio = new QRadioButton(
        QString::fromLatin1(folder.Caption.data(), static_cast<qsizetype>(folder.Caption.size())),
        group);
    radio->setObjectName(QStringLiteral("Directory%1").arg(i));
    directories_->addButton(radio, i);
    // Fills columns of eight from the top: folder 10 lands in row 2, column 1.
    groupLayout->addWidget(radio, i % 8, i / 8);
  }
  // idClicked comes from user clicks only, so the setChecked in ShowModel does not write back to
  // the model.
  connect(directories_, &QButtonGroup::idClicked, this,
          [this](int id) { model_->DirectoryIndex = id; });

  fileName_->setObjectName(QStringLiteral("FileNameLab"));
  static constexpr std::array<const char*, 8> kButtonNames{
      "ReadLAIOScriptBut", "StripLAIOScriptBut", "IdentifyVariablesBut", "FindRulesBut",
      "SegmentRulesBut",   "ParseLinesBut",      "ParseExpressionsBut",  "ParseSetupsBut"};
  auto* buttons = new QVBoxLayout;
  for (int i = 0; i < 8; ++i) {
    const std::string_view caption =
        TTestLAIOScriptsForm::kButtonCaptions[static_cast<std::size_t>(i)];
    // "&&" is the form's written "&".
    QString text = QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(kButtonNames[static_cast<std::size_t>(i)]));
    // Keeps Enter in the dialog from pressing one of the step buttons.
    button->setAutoDefault(false);
    // i is captured by value and is the model's button number, 0 to 7; names and captions must
    // keep that same order.
    connect(button, &QPushButton::clicked, this, [this, i] { model_->ButtonClick(i); });
    buttons->addWidget(button);
  }
  buttons->addStretch();

  auto* side = new QVBoxLayout;
  side->addWidget(group);
  side->addLayout(buttons);
  auto* memos = new QHBoxLayout;
  memos->addLayout(side);
  memos->addWidget(left_, 1);
  memos->addWidget(right_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileName_);
  layout->addLayout(memos, 1);
  resize(1272, 966);

  // The callback holds a bare pointer to this window, so it must be cleared before the window
  // dies.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

LAIOScriptsFormView::~LAIOScriptsFormView() {
  if (model_) {
    // Cleared before Destroy, so that closing the model cannot call back into a half-destroyed
    // window.
    model_->Changed = nullptr;
    Destroy();
  }
}

void LAIOScriptsFormView::ShowModel() {
  // An index without a radio button gives null, and the checked button then stays as it was.
  if (QAbstractButton* radio = directories_->button(model_->DirectoryIndex))
    radio->setChecked(true);
  fileName_->setText(QString::fromStdString(model_->FileNameLab));
  left_->setPlainText(MemoText(model_->LeftMemo));
  right_->setPlainText(MemoText(model_->RightMemo));
}

void LAIOScriptsFormView::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  Destroy();
}

void LAIOScriptsFormView::reject() {
  // Closed by its close box, Escape or with the game's dialogs: the window
  // goes with its form.
  QDialog::reject();
  Destroy();
  // Deletion waits for the event loop, so the handler now running can still finish on a live
  // object.
  deleteLater();
}

void LAIOScriptsFormView::Destroy() {
  // Closing can come here more than once, through reject, closeEvent and the destructor; a model
  // already closed is left alone.
  if (model_->Closed()) return;
  model_->FormDestroy();
  // The next "Test LAIO Scripts" makes the form again.
  if (session_.view.laioScriptsForm == model_) session_.view.laioScriptsForm.reset();
}

// Returns the window now standing for the session's model: Shown itself when there is no model or
// it already shows this one, otherwise a new window.
QDialog* ShowLAIOScriptsDialog(Session& session, QWidget* parent, QDialog* Shown) {
  std::shared_ptr<TTestLAIOScriptsForm> model = session.view.laioScriptsForm;
  if (!model) return Shown;
  auto* view = dynamic_cast<LAIOScriptsFormView*>(Shown);
  if (view == nullptr || view->Model() != model.get()) {
    view = new LAIOScriptsFormView(session, model, parent);
    view->setAttribute(Qt::WA_DeleteOnClose);
    // At the left edge of the screen.
    view->move(0, view->y());
  }
  view->ShowModel();
  view->show();
  view->raise();
  return view;
}

}  // namespace veltrana
