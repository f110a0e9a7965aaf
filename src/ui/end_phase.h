#pragma once
// The end-of-phase command and the major-power flags of the main window:
// whether this computer may end its part of the phase now, the End Phase
// command with the questions it asks before the Done is recorded, the
// nine flag buttons and a click on one of them.

#include <array>
#include <cstdint>
#include <string>

#include "countries/flag_picture.h"

namespace veltrana {

class Session;
class TMajorCountry;

// The rules of the current phase for End Phase, first match wins; false
// while a saved game is reviewed. EnableDoneConditionally passes the answer
// to EnableDone.
bool DoneMayBeEnabled(const Session& session);

// What the hint line says when nothing else is said there: why End Phase
// waits (the units at sea still to bring back to base at the end of an
// impulse), else why a phase of this impulse passed at once; empty when
// neither holds.
std::string WaitingNote(const Session& session);

// The End Phase command (ADoneCountry, the BDone button). Every question is
// asked here, on the computer whose player ends the phase, before the Done
// (record 14) is made; nothing happens while the game is busy.
void ADoneCountryExecute(Session& session);

// "Done setting up Germany?" with the reminder of the partisans that other
// powers still set up after it, when the partisans rule is on.
std::string DoneSettingUpQuestion(const Session& session, const TMajorCountry& Setter);

// One flag button as FixFlags draws it.
struct TFlagButton {
  bool Visible = false;
  TFlagPicture Picture;
  // Where the picture is drawn in the 42 by 28 glyph: the not-mine pictures
  // are smaller and drawn at (6, 4).
  int X = 0;
  int Y = 0;
  friend bool operator==(const TFlagButton&, const TFlagButton&) = default;
};

struct TFlagButtons {
  std::array<TFlagButton, 9> Buttons{};
  // "Waiting": an online game in which no power of this computer decides.
  bool Waiting = false;
};

// FixFlags: the nine buttons from the game's deciders and who plays whom.
TFlagButtons FixFlags(const Session& session);

// A click on the flag of major power Index (the button's tag minus one).
void FlagClick(Session& session, int Index);

// The moving stack holds no unit (or there is none).
bool MovingStackEmpty(const Session& session);

namespace end_phase_ids {
inline constexpr const char* kTrayNotEmpty = "main.end_phase.tray_not_empty";
inline constexpr const char* kDoneSettingUp = "main.end_phase.done_setting_up";
inline constexpr const char* kCommunistChineseToo = "main.end_phase.communist_chinese_too";
inline constexpr const char* kOtherSide = "main.flag.other_side";
inline constexpr const char* kNotNow = "main.flag.not_now";
inline constexpr const char* kUseSkip = "main.flag.use_skip";
inline constexpr const char* kMovingStack = "main.flag.moving_stack";
}  // namespace end_phase_ids

}  // namespace veltrana
