#pragma once
// The program's main window on Qt: it draws what the main-window model holds
// and hands the model its events (showing, resizing, closing, the timers,
// the commands of its menus and buttons).

#include <QImage>
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "qt/window_helpers.h"
#include "ui/action_table.h"
#include "ui/main_form.h"

class QLabel;
class QToolButton;
class QAction;
class QMenu;
class QMenuBar;
class QSlider;

namespace veltrana::qt {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Runs the model's FormCreate and builds the widgets.
  explicit MainWindow(TMainForm& model, QWidget* parent = nullptr);
  ~MainWindow() override;

  TMainForm& Model() { return model_; }
  // Shows the model's state: texts, buttons, the blinking pictures.
  void Refresh();
  // The flag buttons from the game's deciders.
  void FixFlags();
  // ShowPhase: the phase, impulse and activity panels, then the flags.
  void ShowPhase(bool CenterOnNext);
  // ShowActivities: the activity and chosen action panels only.
  void ShowActivities();
  // The enabling rules, then every action's state on its menu item.
  void UpdateActions();
  // Runs a command by its action's name, as its menu item or button does.
  void Execute(const std::string& name);
  // The window's own picture of itself, as docs and tests keep it.
  QImage Picture();
  // The margins of the window's frame (its title bar and borders), as the
  // window manager draws them: the window's own once it is framed, else
  // those of the program's other windows.
  QMargins FrameMargins() const;

  // Called when the model agreed to close; the program's main ends the loop.
  std::function<void()> ProgramClosed;

  QToolButton* FlagButton(int i) const { return flags_[static_cast<std::size_t>(i)]; }
  QToolButton* ToolButton(const std::string& name) const;
  QLabel* HintBar() const { return hintBar_; }
  QLabel* Panel(const std::string& name) const;
  QAction* Action(const std::string& name) const;
  const TActionTable& Actions() const { return actions_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  // The hints of the controls reach the hint bar.
  bool event(QEvent* event) override;
  // The clicks on the status panels.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  template <class View>
  void OpenWindow();
  void BuildStrip();
  void LoadGlyphs();
  QImage Glyph(const std::string& name) const;
  void Guarded(const std::function<void()>& step);
  void PlaceFromModel();
  QLabel* AddPanel(QWidget* parent, const char* name, int x, int y, int width, int height = 20);
  QToolButton* AddButton(QWidget* parent, const std::string& name, const std::string& action,
                         int x, int y, int width, int height);

  TMainForm& model_;
  TActionTable actions_;
  std::map<std::string, QAction*> qactions_;
  std::array<QToolButton*, 9> flags_{};
  std::map<std::string, QToolButton*> tools_;
  std::map<std::string, QLabel*> panels_;
  std::map<std::string, QImage> glyphs_;
  QToolButton* done_ = nullptr;
  QToolButton* chat_ = nullptr;
  QToolButton* pbem_ = nullptr;
  QLabel* hintBar_ = nullptr;
  QLabel* waiting_ = nullptr;
  QSlider* zoom_ = nullptr;
  QWidget* client_ = nullptr;
  QMenuBar* menus_ = nullptr;
  QWidget* status_ = nullptr;
  bool placing_ = false;
  FrameWatcher* frames_ = nullptr;
};

// A picture in place of one whose file is missing: a framed tile with the
// first letters of its name.
QImage PlaceholderGlyph(const std::string& name, int width, int height);

}  // namespace veltrana::qt
