/*
 * Answers who commands, who decides and who sits at this computer from three things: a player's
 * set of major powers, the session's local player index and whether play is online. Local and
 * MasterKROV test first for play on one computer, where both hold for every player; only online do
 * the player's ID, side and leader flag count. Questions of side walk the major powers by ordinal
 * against the country set. The table owns the players while major powers merely point at them, so
 * teardown clears those pointers before the table goes.
 */
#include "game/player.h"

#include <locale>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "units/unit_table.h"
#include "units/unit.h"

namespace veltrana {

namespace {

// Solitaire, hot seat and a computer opponent play on one computer.
bool OneComputerMode(const Session& session) {
  return !OnlinePlay(session.GRL());
}

// Splits the sides by enum order: ordinals up to and including mcVichyFrance are Axis, later ones
// Allied. Reordering TMajorCountries would change the answers of PlaySide and, online, of
// MasterKROV.
TSides SideOfOrdinal(TMajorCountries mc) {
  return static_cast<int>(mc) <= static_cast<int>(TMajorCountries::mcVichyFrance)
             ? TSides::sdAxis
             : TSides::sdAllied;
}

}  // namespace

std::string TUnitNoteTable::Find(std::uint16_t ID) const {
  auto it = notes_.find(ID);
  return it == notes_.end() ? std::string() : it->second;
}

TPlayer::TPlayer(std::string InitName, bool Watch, bool AIPlayer)
    : TNamedObject(std::move(InitName)), FAIPlayer(AIPlayer), FWatch(Watch) {}

bool TPlayer::Local() const {
  const Session& session = CurrentSession();
  if (OneComputerMode(session)) return true;
  const TPlayer* local = GetLocalPlayer(session);
  // Matched by ID; online, with no valid local player index, no player counts as local.
  return local != nullptr && local->ID() == ID();
}

bool TPlayer::MasterKROV() const {
  if (OneComputerMode(CurrentSession())) return true;
  // PlaySide goes by the lowest ordinal held, so online a leader with an Axis power is not the
  // master, even with Allied powers besides.
  return PlaySide() == TSides::sdAllied && TeamLeader();
}

bool TPlayer::Active() const {
  const TKROVGame* game = CurrentSession().Game();
  // Both are bit sets of major powers, so one power in common is enough, and a player without
  // powers is never active.
  return game != nullptr && (game->DeciderMPGroup() & FCountrySet) != 0;
}

bool TPlayer::ControlsUnit(const TUnit& U) const {
  const TMajorCountry* mover = U.MovingMajorPower();
  return mover != nullptr && InMajorSet(FCountrySet, mover->Value);
}

TSmallPoint TPlayer::NewMapWindowHex() const {
  const Session& session = CurrentSession();
  if (!session.countries) return TSmallPoint{0, 0};
  const CountryState& countries = *session.countries;
  if (FCountrySet == 0) {
    const TGovernedArea* uk = countries.Named(TNamedCountry::ncUnitedKingdom);
    const TMinorCountry* country = uk != nullptr ? uk->AsMinorCountry() : nullptr;
    return country != nullptr ? country->Capital() : TSmallPoint{0, 0};
  }
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  // The local major power counts only if this player holds it; otherwise the set-up order decides
  // below.
  if (local != nullptr && InMajorSet(FCountrySet, local->Value)) return local->Capital();
  const auto& order = SetupOrder(session);
  for (std::size_t i = 0; i < 8; ++i) {
    // An entry outside the range of major powers is skipped before the cast, so Major is not asked
    // for a power that does not exist.
    if (order[i] >= kMajorCountryCount) continue;
    const auto mc = static_cast<TMajorCountries>(order[i]);
    const TMajorCountry* power = countries.Major(mc);
    if (power != nullptr && InMajorSet(FCountrySet, mc)) return power->Capital();
  }
  return TSmallPoint{0, 0};
}

int TPlayer::CountriesCount() const {
  int count = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (InMajorSet(FCountrySet, static_cast<TMajorCountries>(mc))) ++count;
  }
  return count;
}

TSides TPlayer::PlaySide() const {
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (InMajorSet(FCountrySet, static_cast<TMajorCountries>(mc))) {
      return SideOfOrdinal(static_cast<TMajorCountries>(mc));
    }
  }
  return TSides::sdNone;
}

// Unlike PlaySide, which stops at the lowest ordinal, this looks through the powers held until one
// matches, so a player with powers on both sides gets true for either.
bool TPlayer::PlayingSide(TSides PSide) const {
  const Session& session = CurrentSession();
  for (int i = 0; i < kMajorCountryCount; ++i) {
    const auto mc = static_cast<TMajorCountries>(i);
    if (!InMajorSet(FCountrySet, mc)) continue;
    // The major power's own side, which can differ from its ordinal's.
    const TSides side = session.countries && session.countries->Major(mc)
                            ? session.countries->Major(mc)->Side()
                            : SideOfOrdinal(mc);
    if (side == PSide) return true;
  }
  return false;
}

namespace {

// The unit's counter is drawn again wherever it shows.
void RedrawUnitCounter(Session& session, std::uint16_t UnitID) {
  if (!session.gameUnits) return;
  const TUnit* unit = session.gameUnits->GetItem(UnitID);
  if (unit != nullptr && unit->OnMap) session.Views().RedrawStack(unit->Column(), unit->Row());
}

}  // namespace

// An empty text deletes the note instead of storing it, so Has does not report a blank note set
// here. The counter is redrawn in every case, even if nothing changed.
void TPlayer::SetUnitNote(std::uint16_t UnitID, const std::string& Value) {
  if (FUnitNotes.Has(UnitID)) {
    if (Value.empty()) {
      FUnitNotes.Delete(UnitID);
    } else {
      FUnitNotes.Set(UnitID, Value);
    }
  } else if (!Value.empty()) {
    FUnitNotes.Set(UnitID, Value);
  }
  RedrawUnitCounter(CurrentSession(), UnitID);
}

std::int32_t TPlayerTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  // The locale's collation, as the player sees names sorted.
  const std::string a = ObjectOf(Item1)->Name();
  const std::string b = ObjectOf(Item2)->Name();
  // The global locale holds the facet too, which keeps the reference good after the temporary copy
  // is gone.
  const auto& collate = std::use_facet<std::collate<char>>(std::locale());
  return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

// Active here means not watching; TPlayer::Active, which asks who decides now, plays no part.
int TPlayerTable::ActiveCount() const {
  int count = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (!GetItem(i)->Watch()) ++count;
  }
  return count;
}

int TPlayerTable::HumanCount() const {
  int count = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (!GetItem(i)->AIPlayer()) ++count;
  }
  return count;
}

// On one computer every player is local, so this then asks whether anyone at all is deciding.
bool TPlayerTable::ActiveLocalPlayers() const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetItem(i)->Local() && GetItem(i)->Active()) return true;
  }
  return false;
}

TPlayer* TPlayerTable::Search(const std::string& Name) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetItem(i)->Name() == Name) return GetItem(i);
  }
  return nullptr;
}

std::int32_t TPlayerTable::IndexOfPlayer(const TPlayer* Player) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetItem(i) == Player) return i;
  }
  return -1;
}

// Replacing an existing table destroys its players but leaves the major powers' Player pointers as
// they were; FreePlayerTable clears them first.
void CreatePlayerTable(Session& session) {
  session.players = std::make_unique<TPlayerTable>();
}

void FreePlayerTable(Session& session) {
  if (session.countries) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      if (TMajorCountry* m = session.countries->Major(static_cast<TMajorCountries>(mc))) {
        m->Player = nullptr;
      }
    }
  }
  session.players.reset();
}

// Goes by the controlling major power, whereas ControlsUnit goes by the one moving the unit, so
// the two need not agree.
TPlayer* PlayerOfUnit(const TUnit& U) {
  const TMajorCountry* controller = U.ControllingMajorPower();
  return controller != nullptr ? controller->Player : nullptr;
}

TPlayer* GetLocalPlayer(const Session& session) {
  const std::int32_t index = session.view.localPlayerIndex;
  if (!session.players || index < 0 || index >= session.players->Count()) return nullptr;
  return session.players->GetItem(index);
}

}  // namespace veltrana
