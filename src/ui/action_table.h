#pragma once
// The main window's commands: one table of actions in menu order, each with
// its name, category, caption, shortcut and its enabled, visible and
// checked states. ActionManagerUpdate sets the states by the enabling rules
// after every control step and command and before a menu opens; the view
// binds its menu items and shortcuts to the table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrana {

class Session;
class TMainForm;

struct TAction {
  std::string Name;
  std::string Category;
  std::string Caption;
  std::string Shortcut;  // as the view's key sequences read it ("Ctrl+L"), or empty
  // The menu the action is listed in, empty for none.
  std::string Menu;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  bool AutoCheck = false;
  // The menu shows its check mark: a switch, not a command.
  bool Checkable = false;
  // The command runs while the game is busy.
  bool Always = false;
  // A separator goes before it in its menu.
  bool SeparatorBefore = false;
};

class TActionTable {
 public:
  TActionTable();

  const std::vector<TAction>& Actions() const { return FActions; }
  std::vector<TAction>& Actions() { return FActions; }
  // The action of that name; every name the enabling rules use exists.
  TAction& Action(std::string_view Name);
  const TAction& Action(std::string_view Name) const;
  const TAction* Find(std::string_view Name) const;
  // The menus in their order on the menu bar, with their own captions.
  struct TMenu {
    std::string Name;
    std::string Caption;
    bool Visible = true;
  };
  const std::vector<TMenu>& Menus() const { return FMenus; }

 private:
  std::vector<TAction> FActions;
  std::vector<TMenu> FMenus;
};

// The enabling rules, in their order. Nothing without a game; End Phase and
// Previous/Next keep their states (their own operations set them).
void ActionManagerUpdate(const Session& session, const TMainForm& Form, TActionTable& Table);

// Whether the command's behaviour is built. Every other command of the
// table answers "<caption> is not available yet." in the hint bar; the
// README's list of them is made from this (tests/ui/action_table_test.cpp).
bool CommandBuilt(std::string_view Name);

// Runs a command that needs no window of the view's own: true when it ran
// (or refused, or passed by as not built yet), false for the view's own
// commands (leaving the program, the settings form, the zoom slider).
bool ExecuteCommand(Session& session, TMainForm& Form, const TActionTable& Table,
                    std::string_view Name);

// A click on a panel of the strip (by its control's name): the phase runs
// Sequence Of Play; the activity panels close the activities dialog when it
// is up, else run Activities Available; the terrain and factory panels the
// terrain chart, the weather panel the weather report; the control and
// weather-zone panels their display switches. Each command only while it is
// enabled; a click anywhere else (the hint bar among them) does nothing.
void StatusPanelClick(Session& session, TMainForm& Form, const TActionTable& Table,
                      std::string_view Panel);

namespace command_ids {
inline constexpr const char* kNoDisablePhases = "main.disable_phases.online";
inline constexpr const char* kTutorialNoGames = "main.new_game.tutorial";
inline constexpr const char* kSetupLegal = "main.check_setup.legal";
}

// The caption as the player reads it: without its "&".
std::string PlainCaption(std::string_view Caption);

}  // namespace veltrana
