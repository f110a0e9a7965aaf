/*
 * Builds the dialog of opening buttons and turns the one pressed into the value that Choice()
 * returns once exec() ends. Each button fills choice_ before it calls accept(). Restore and the
 * turn file first run a replaceable function, and the dialog stays open when that yields nothing.
 * With a null session the constructor leaves both functions empty, and those two buttons do
 * nothing until a caller sets them.
 */
#include "qt/opening_choice.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pbem/pbem_forms.h"
#include "pbem/turn_file.h"
#include "savegame/restore_window.h"
#include "ui/forms/restore_window_view.h"

namespace veltrana::qt {

OpeningChoiceForm::OpeningChoiceForm(Session* session, QWidget* owner)
    : QDialog(owner),
      newGame_(new QPushButton(QStringLiteral("&New Game"), this)),
      restore_(new QPushButton(QStringLiteral("&Restore Game"), this)),
      forum_(new QPushButton(QStringLiteral("&Online Forum"), this)),
      openTurn_(new QPushButton(QStringLiteral("Open a Play-by-E-mail &Turn"), this)),
      quit_(new QPushButton(QStringLiteral("&Quit"), this)) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QStringLiteral("Veltrana"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Veltrana"), this);
  QFont font = title->font();
  font.setPointSize(font.pointSize() * 2);
  font.setBold(true);
  title->setFont(font);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  for (QPushButton* b : {newGame_, restore_, forum_, openTurn_, quit_}) {
    b->setMinimumSize(220, 34);
    layout->addWidget(b);
  }
  newGame_->setObjectName(QStringLiteral("NewGame"));
  restore_->setObjectName(QStringLiteral("Restore"));
  forum_->setObjectName(QStringLiteral("OnlineForum"));
  openTurn_->setObjectName(QStringLiteral("OpenTurn"));
  quit_->setObjectName(QStringLiteral("Quit"));
  if (session != nullptr) {
    // This chooser and the next one keep the raw session pointer, so the session must outlive the
    // dialog.
    ChooseSavedGame = [this, session]() -> std::optional<SavedGameChoice> {
      TGameRestoreForm window(*session);
      window.FormShow();
      GameRestoreView view(window, this);
      view.exec();
      // A window closed any other way than by its buttons is a cancel.
      if (!window.Closed) window.CloseClick();
      // Read only here, when a button or the CloseClick above has closed the window.
      const std::optional<TGameRestoreForm::TResult> result = window.Result();
      if (!result) return std::nullopt;
      return SavedGameChoice{result->Path, result->Review};
    };
    ChooseTurnFile = [this, session]() -> std::string {
      const QString extension = QString::fromUtf8(kTurnFileExtension.data(),
                                                  static_cast<qsizetype>(kTurnFileExtension.size()));
      return QFileDialog::getOpenFileName(this, QStringLiteral("Open a Play-by-E-mail Turn"),
                                          QString::fromStdString(TPBEMForm(*session).Folder()),
                                          QStringLiteral("Turn files (*%1);;All files (*)").arg(extension))
          .toStdString();
    };
  }
  connect(newGame_, &QPushButton::clicked, this, [this] {
    // The first field is the button's number: 2 restore, 3 new game, 4 forum, 5 quit, 6 turn file.
    choice_ = {3, {}};
    accept();
  });
  connect(restore_, &QPushButton::clicked, this, [this] {
    const std::optional<SavedGameChoice> chosen =
        ChooseSavedGame ? ChooseSavedGame() : std::nullopt;
    // An empty path counts as no choice: choice_ keeps its value and the player can press another
    // button.
    if (!chosen || chosen->path.empty()) return;
    choice_ = {2, chosen->path, chosen->review};
    accept();
  });
  connect(forum_, &QPushButton::clicked, this, [this] {
    choice_ = {4, {}};
    accept();
  });
  connect(openTurn_, &QPushButton::clicked, this, [this] {
    const std::string chosen = ChooseTurnFile ? ChooseTurnFile() : std::string();
    if (chosen.empty()) return;
    // The turn file travels in the fourth field, so the path stays empty and the review flag
    // false.
    choice_ = {6, {}, false, chosen};
    accept();
  });
  connect(quit_, &QPushButton::clicked, this, [this] {
    choice_ = {5, {}};
    accept();
  });
}

// QDialog sends Escape here as well as the close box, so both leave the quit choice behind while
// exec() returns Rejected.
void OpeningChoiceForm::reject() {
  // The close box quits, as the opening screen's own close does.
  choice_ = {5, {}};
  QDialog::reject();
}

}  // namespace veltrana::qt
