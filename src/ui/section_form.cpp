/*
 * Holds the state and rules behind choosing a sea section box for a stack that enters a sea area.
 * ChooseSeaSectionBox builds the form, lets Prepare fill it, shows it and then applies the
 * outcome: after OK new loads join the moving stack, otherwise they are put back and the move is
 * cancelled. The click methods change plain fields and ignore what is not enabled. Prepare must
 * run before the window is shown, because the section and load buttons are worked out from what it
 * sets.
 */
#include "ui/section_form.h"

#include <algorithm>
#include <vector>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/major_power_colours.h"
#include "game/session.h"
#include "game/weather.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "platform/messages.h"
#include "platform/view_notifications.h"
#include "tables/undo_data.h"
#include "ui/load_commands.h"
#include "game/questions.h"
#include "panels/unit_texts.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Only values above 3 change: 7 becomes 4, while 3 and the "no box" value -1 pass through.
std::int32_t CappedSection(std::int32_t Value) { return Value > 3 ? 4 : Value; }

// Relies on the naval kinds having neighbouring values, 2 to 4; a new kind placed among them would
// count as naval too.
bool NavalKind(std::uint8_t Kind) {
  return Kind >= section_kind::kNavalMove && Kind <= section_kind::kFightThrough;
}

// The units Transport carries, by its transport links.
std::vector<TUnit*> CargoOf(const TUnit& Transport) {
  std::vector<TUnit*> cargo;
  // Transport links are numbered from 1, and a link without a unit is skipped.
  for (int link = 1; link <= Transport.TransportingTotal(); ++link) {
    if (TUnit* U = Transport.GetTransLink(link)) cargo.push_back(U);
  }
  return cargo;
}

}  // namespace

// Area is kept by reference and must outlive the form. Both reaches are capped here, and the
// sentry mode is held to 3, the last entry of kSentryModes. Button states still wait for Prepare.
TSectionForm::TSectionForm(Session& session, std::string Id_, std::uint8_t Kind_,
                           const TSeaArea& Area, std::int32_t MaxSection_,
                           std::int32_t MaxExtSection_, std::uint8_t SentryMode_, bool Extended)
    : Id(std::move(Id_)),
      Kind(Kind_),
      Caption("Choose Sea Section Box (" + Area.Name() + ")"),
      WeatherName(::veltrana::WeatherName(Area.SeaAreaWeather())),
      MaxExtSection(CappedSection(MaxExtSection_)),
      MaxSection(CappedSection(MaxSection_)),
      UnitDataM(TUnitDataOwner::Other),
      UnitDataS(TUnitDataOwner::Other),
      SentryMode(std::min<std::uint8_t>(SentryMode_, 3)),
      ExtendedOnEntry(Extended),
      session_(session),
      area_(Area) {
  // For these two kinds CloseQuery keeps the window open until OK has been pressed.
  FCancelAllowed = Kind != section_kind::kInterceptAsked && Kind != section_kind::kFightThrough;
}

TSectionForm::~TSectionForm() {
  MStack.Clear();
  SectStack.Clear();
  LoadedUnits.Clear();
}

void TSectionForm::Prepare(TMovingStack& Moving) {
  // Loading needs a naval move whose units load where they stand: a stack
  // that started at sea loads only in the sea area it started in.
  const bool otherArea = Moving.StartedAtSea && Moving.PickUpPoint.AtSea &&
                         Moving.PickUpPoint.SeaAreaID != Moving.NewLocation.SeaAreaID;
  // Of the naval kinds, fighting through is left out here, so it gets a LoadingStack below but no
  // load button.
  MayNotLoad = (Kind != section_kind::kNavalMove && Kind != section_kind::kInterceptAsked) ||
               otherArea;
  // The capped reaches are compared, so normal 5 and extended 6 both count as 4 and no box is
  // offered: the extra range would open nothing new.
  ExtendedVisible = Kind == section_kind::kNavalAir && MaxSection != MaxExtSection;
  // With no box in normal reach (-1), or with extended range already in use, the tick is set and
  // locked. The player can change it only when there is a real choice.
  ExtendedEnabled = MaxSection != -1 && !ExtendedOnEntry;
  ExtendedChecked = MaxSection == -1 || ExtendedOnEntry;
  Section = 0;
  // For the other kinds LoadingStack stays null, which also keeps UpdateLoadButton from enabling
  // the button.
  if (NavalKind(Kind)) {
    LoadingStack = &Moving;
    // The map shows where the units go.
    const TUnitLocationFull& at = Moving.NewLocation;
    if (at.OnMap) session_.Views().CenterSelectedMapOn(at.Column, at.Row);
  }
  // The form keeps its own list of the moving units. Units loaded in the window are added to it at
  // once, while ChooseSeaSectionBox adds them to Moving after OK.
  MStack.Clear();
  for (std::int32_t i = 0; i < Moving.Count(); ++i) {
    if (TUnit* U = Moving.GetItem(i)) MStack.Add(U);
  }
  MStack.FixTransportedUnits(false);
  // The other units in the sea area; in the return-to-base phases only
  // those staying at sea.
  const TPhase phase = PhaseNow(session_);
  const bool returning = phase == TPhase::pReturnToBaseA || phase == TPhase::pReturnToBaseD;
  SectStack.Clear();
  SectStack.SetSortType(TUnitSortTypes::usSeaArea);
  if (const TUnitStack* sea = area_.SeaStack()) {
    for (std::int32_t i = 0; i < sea->Count(); ++i) {
      TUnit* U = sea->GetItem(i);
      // A unit already in MStack is skipped so that it isn't listed twice; MStack must therefore
      // be filled before this loop.
      if (U == nullptr || MStack.UnitInStack(U) || (returning && !U->StayingAtSea())) continue;
      SectStack.Add(U);
    }
  }
  LoadedUnits.Clear();
  const TThemedFormColours themed = ThemedFormColours(session_);
  PanelColor = themed.Colours.Panel;
  FontColor = themed.Colours.Font;
  LabelsInPowerColours = themed.LabelsInPowerColours;
  // Needs ExtendedChecked to be set already. It also replaces the 0 given to Section above: a
  // reach over 0 leaves no box chosen and OK disabled.
  ApplyExtendedRange();
  UpdateLoadButton();
  ShowStackData(session_, UnitDataM, &MStack);
  ShowStackData(session_, UnitDataS, &SectStack);
}

// The reach is read as a byte: a stack whose reach is unknown (-1) may take
// boxes 0 to 3, box 4 only an exact reach of 4.
std::uint8_t TSectionForm::ReachByte() const {
  // The cast turns -1 into 255, which passes the "greater than" tests for boxes 1 to 3 but fails
  // the test for exactly 4.
  return static_cast<std::uint8_t>(ExtendedChecked ? MaxExtSection : MaxSection);
}

std::int32_t TSectionForm::Reach() const {
  const std::uint8_t reach = ReachByte();
  return reach == 4 ? 4 : std::min<std::int32_t>(reach, 3);
}

void TSectionForm::ApplyExtendedRange() {
  // A reach of 2 enables boxes 0, 1 and 2; a reach of 4 enables all five.
  const std::uint8_t reach = ReachByte();
  SectionEnabled[0] = true;
  SectionEnabled[1] = reach > 0;
  SectionEnabled[2] = reach > 1;
  SectionEnabled[3] = reach > 2;
  SectionEnabled[4] = reach == 4;
  // The earlier choice is dropped because it may lie beyond the new reach.
  Section = -1;
  OKEnabled = false;
  // Comes last, since SectionClick checks SectionEnabled and sets the two fields just cleared.
  if (reach == 0) SectionClick(0);
}

void TSectionForm::SectionClick(std::int32_t S) {
  // The range is tested before the cast, as -1 would otherwise become a huge index.
  if (S < 0 || S >= kSections || !SectionEnabled[static_cast<std::size_t>(S)]) return;
  Section = S;
  OKEnabled = true;
}

void TSectionForm::ExtendedClick(bool Checked) {
  // A click that changes nothing stops here, because ApplyExtendedRange would throw away the
  // chosen box.
  if (!ExtendedVisible || !ExtendedEnabled || Checked == ExtendedChecked) return;
  ExtendedChecked = Checked;
  ApplyExtendedRange();
}

void TSectionForm::SentryModeClick(std::uint8_t Mode) {
  if (Mode < kSentryModes.size()) SentryMode = Mode;
}

TUnit* TSectionForm::MovingUnit(std::int32_t Row) const {
  return Row >= 0 && Row < MStack.Count() ? MStack.GetItem(Row) : nullptr;
}

void TSectionForm::MovingUnitClick(std::int32_t Row) {
  // A row without a unit clears the selection, and LoadButClick then does nothing.
  MovingRow = MovingUnit(Row) != nullptr ? Row : -1;
}

void TSectionForm::PointAtMovingUnit(std::int32_t Row) {
  if (const TUnit* U = MovingUnit(Row)) {
    ShowUnitData(session_, UnitDataM, U);
  } else {
    ShowStackData(session_, UnitDataM, &MStack);
  }
}

void TSectionForm::PointAtSeaAreaUnit(std::int32_t Row) {
  if (Row >= 0 && Row < SectStack.Count()) {
    ShowUnitData(session_, UnitDataS, SectStack.GetItem(Row));
  } else {
    ShowStackData(session_, UnitDataS, &SectStack);
  }
}

// The button starts off and goes on when one unit on the map can board one naval unit of
// LoadingStack. It says nothing about which moving unit is selected.
void TSectionForm::UpdateLoadButton() {
  LoadEnabled = false;
  if (MayNotLoad || LoadingStack == nullptr || !session_.unitStacks ||
      !session_.unitStacks->UnitStackTable) {
    return;
  }
  const TPhase phase = PhaseNow(session_);
  const TAirSubPhase sub = AirSubPhaseNow(session_);
  std::vector<const TUnit*> loaders;
  for (std::int32_t i = 0; i < LoadingStack->Count(); ++i) {
    const TUnit* U = LoadingStack->GetItem(i);
    if (U != nullptr && U->IsNavalUnit() && U->CanLoad()) loaders.push_back(U);
  }
  // Without a loader the walk over the map's stacks is spared.
  if (loaders.empty()) return;
  session_.unitStacks->UnitStackTable->ForEachStack([&](TMapStack& hex) {
    // The break below leaves only the inner loop; testing LoadEnabled here ends this stack and
    // makes the later ones stop at once.
    for (std::int32_t i = 0; !LoadEnabled && i < hex.Count(); ++i) {
      const TUnit* U = hex.GetItem(i);
      if (U == nullptr) continue;
      for (const TUnit* transport : loaders) {
        if (U != transport && U->CanLoadOnto(phase, sub, transport)) {
          LoadEnabled = true;
          break;
        }
      }
    }
  });
}

void TSectionForm::LoadButClick() {
  if (!LoadEnabled) return;
  TUnit* transport = MovingUnit(MovingRow);
  if (transport == nullptr) return;
  // Needed although the button is enabled: another unit of the stack may be the one that can load.
  if (!transport->CanLoad()) {
    ShowInformativeMessage(session_, kCannotLoadId, kCannotLoad);
    return;
  }
  // New cargo is found by comparing before and after. If the transport carried A and now carries A
  // and B, only B is added to the lists, so units that were aboard earlier are not put back on
  // cancel.
  const std::vector<TUnit*> before = CargoOf(*transport);
  if (!SelectUnitToTransport(session_, *transport, luAtSeaStop)) return;
  AnyLoaded = true;
  for (TUnit* U : CargoOf(*transport)) {
    if (std::find(before.begin(), before.end(), U) != before.end()) continue;
    if (!LoadedUnits.UnitInStack(U)) LoadedUnits.Add(U);
    if (!MStack.UnitInStack(U)) MStack.Add(U);
  }
  MStack.FixTransportedUnits(false);
  // The load may have used up the last room or the last candidate, so the button is worked out
  // again.
  UpdateLoadButton();
}

bool TSectionForm::OKClick() {
  // OKEnabled and a chosen section go together; both are reset by ApplyExtendedRange.
  if (!OKEnabled || Section < 0) return false;
  OKPressed = true;
  Cancelled = false;
  ModResult = 1;
  Closed = true;
  return true;
}

bool TSectionForm::CancelClick() {
  // OKPressed stays as it was, and ChooseSeaSectionBox reads that flag, not ModResult, to tell OK
  // from cancel.
  if (!FCancelAllowed) return false;
  ModResult = 2;
  Closed = true;
  return true;
}

bool TSectionForm::CloseQuery() const { return FCancelAllowed || OKPressed; }

namespace {

// The loads made in a cancelled window are taken back, last first: off the
// transport, the unit's move forgotten, back on top of where it stood.
void PutBackLoadedUnits(Session& session, const TUnitStack& Loaded) {
  session.Views().StopSoundEffect();
  for (std::int32_t i = Loaded.Count() - 1; i >= 0; --i) {
    TUnit* U = Loaded.GetItem(i);
    if (U == nullptr) continue;
    if (TUnit* transport = U->TransportedByWhom()) transport->UnloadUnit(*U);
    // The unit's own movement points and range used are passed on. This comes before the move
    // back, which needs the unit's UndoData and is left out without it.
    RecordUnitMoved(session, *U, false, false, U->MPUsed(), U->RangeUsed());
    if (U->UndoData) U->MoveToLocationTop(U->UndoData->UUL);
  }
}

}  // namespace

bool ChooseSeaSectionBox(Session& session, std::string_view Id, std::uint8_t Kind,
                         const TSeaArea& Area, TMovingStack& Moving, std::int32_t& MaxSection,
                         std::uint8_t& SentryMode, bool& Extended, std::int32_t& MaxExtSection,
                         std::int32_t& Section) {
  // Both reaches are references, so the caller gets the capped values back, whatever the outcome.
  MaxSection = CappedSection(MaxSection);
  MaxExtSection = CappedSection(MaxExtSection);
  if (session.view.presetSectionBox) {
    // A saved set-up placing its unit: the file chose the box.
    Section = std::clamp(*session.view.presetSectionBox, 0, std::max(MaxSection, 0));
    return true;
  }
  TSectionForm form(session, std::string(Id), Kind, Area, MaxSection, MaxExtSection, SentryMode,
                    Extended);
  form.Prepare(Moving);
  session.Messages().ShowSectionForm(form);
  Section = 0;
  // When the game is being closed or freed, nothing more is done to the units or the move.
  if (session.control.ClosingGame || session.control.FreeingGame) return false;
  const bool ok = form.OKPressed;
  if (ok) Section = std::max(form.Section, 0);
  if (form.AnyLoaded) {
    if (ok) {
      for (std::int32_t i = 0; i < form.LoadedUnits.Count(); ++i) {
        TUnit* U = form.LoadedUnits.GetItem(i);
        if (U != nullptr && !Moving.UnitInStack(U)) Moving.Add(U);
      }
    } else {
      // The loads go back before the stack move is cancelled.
      PutBackLoadedUnits(session, form.LoadedUnits);
      CancelStackMove(session);
    }
  } else if (!ok) {
    CancelStackMove(session);
  }
  // Set after a cancel as well. When MaxSection is -1 the box starts ticked, so Extended comes
  // back true without a click.
  Extended = Extended || form.ExtendedChecked;
  SentryMode = form.SentryMode;
  return ok;
}

}  // namespace veltrana
