#pragma once
// The AI script test form's window ("Process a LAIO Script"): the folder
// group, the file's label, the eight step buttons in a column and the two
// memos side by side. It shows its model (ai/laio_test_form.h) and hands it
// the clicks; it stays open beside the game.

#include <QDialog>
#include <memory>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;

namespace veltrana {

class Session;
class TTestLAIOScriptsForm;

class LAIOScriptsFormView : public QDialog {
  Q_OBJECT

 public:
  LAIOScriptsFormView(Session& session, std::shared_ptr<TTestLAIOScriptsForm> model,
                      QWidget* parent = nullptr);
  ~LAIOScriptsFormView() override;

  TTestLAIOScriptsForm* Model() const { return model_.get(); }
  void ShowModel();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Destroy();

  Session& session_;
  std::shared_ptr<TTestLAIOScriptsForm> model_;
  QButtonGroup* directories_;
  QLabel* fileName_;
  QPlainTextEdit* left_;
  QPlainTextEdit* right_;
};

// Shows the form kept in the session (Shown: the window already open, if
// any) and gives its window.
QDialog* ShowLAIOScriptsDialog(Session& session, QWidget* parent, QDialog* Shown);

}  // namespace veltrana
