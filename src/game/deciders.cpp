/*
 * Settles which major powers may act now, which of them act at this computer and which one is the
 * local power, and moves the turn on when one has finished. SetDeciders is the hub: it sets the
 * deciding group through the TKROVGame setter, then a helper for the kind fills in the local
 * fields and the state of Done by game mode. DoneCommand tidies up and ends in MajorPowerDone,
 * which records the decision, while FindNextDecidingMajorPower takes a power out of the sets and
 * names the next. The setters have side effects, so call order matters.
 */
#include "game/deciders.h"

#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "economy/resource_actions.h"
#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "units/unit_move_apply.h"
#include "game/phase_obj.h"
#include "recordlog/grl_builder.h"
#include "units/recording_procedures.h"
#include "recordlog/records_setup.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "savegame/saved_game.h"
#include "standins/savegame.h"
#include "game/setup_tray.h"
#include "units/special_unit.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

// These numbers are compared directly with the GameMode of the GRL, so they must keep their
// values. SetDeciders also relies on kPBEM being the highest and turns away anything above it.
enum Mode : std::uint8_t {
  kSolitaire = 0,
  kHotSeat = 1,
  kInternet = 2,
  kAIOpponent = 3,
  kPBEM = 4
};

std::uint8_t GameMode(const Session& session) {
  return session.GRL().GameMode;
}

TMajorCountry* MajorOf(const Session& session, TMajorCountries mc) {
  return session.countries ? session.countries->Major(mc) : nullptr;
}

// Returns null for a missing table or an index out of range, so callers can ask for players 0 and
// 1 unconditionally. Against the computer, player 0 is the human and player 1 the computer.
TPlayer* PlayerAt(const Session& session, std::int32_t index) {
  if (!session.players || index < 0 || index >= session.players->Count()) return nullptr;
  return session.players->GetItem(index);
}

// A null country gives the empty set, which lets callers intersect and test without checking
// first.
TMajorCountrySet SetOf(const TMajorCountry* country) {
  return country == nullptr ? 0 : MajorSetOf(country->Value);
}

TMajorCountrySet PlayerSet(const TPlayer* player) {
  return player == nullptr ? 0 : player->CountrySet();
}

// The local major power's player, null without either.
TPlayer* LocalMPPlayer(const TKROVGame& game) {
  return game.LocalMajorPower() != nullptr ? game.LocalMajorPower()->Player : nullptr;
}

// The first major country whose power is in the set and whose player is the
// given one.
TMajorCountry* FirstCountryOfPlayerIn(const Session& session, TMajorCountrySet set,
                                      const TPlayer* player) {
  for (int i = 0; i < kMajorCountryCount; ++i) {
    TMajorCountry* m = MajorOf(session, static_cast<TMajorCountries>(i));
    if (m != nullptr && InMajorSet(set, m->Value) && m->Player == player) return m;
  }
  return nullptr;
}

// Walks the powers in the order of their values, so the same game state gives the same "first"
// power on every computer.
TMajorCountry* FirstCountryWhere(const Session& session, auto&& test) {
  for (int i = 0; i < kMajorCountryCount; ++i) {
    TMajorCountry* m = MajorOf(session, static_cast<TMajorCountries>(i));
    if (m != nullptr && test(m)) return m;
  }
  return nullptr;
}

// Writing the same power back changes no field, but the setter then refreshes the phase display,
// except in a digression or the reinforcement phase.
void WriteLocalAgain(TKROVGame& game) {
  game.SetLocalMajorPower(game.LocalMajorPower());
}

// Without a local power the previous FDeciderMP stays. Call it after the local power has been
// settled, or it copies the old one.
void SetDeciderMPFromLocal(TKROVGame& game) {
  if (game.LocalMajorPower() != nullptr) game.FDeciderMP = game.LocalMajorPower()->Value;
}

// Any side other than the Allied one is answered as the Axis, and in the Guadalcanal scenario that
// is Japan alone.
TMajorCountrySet MajorPowersOfSide(const Session& session, TSides side) {
  if (side == TSides::sdAllied) return AlliedMajorPowersInGame();
  if (session.setup.scenario == TScenarioType::scGuadalcanal) {
    return MajorSetOf(TMajorCountries::mcJapan);
  }
  return AxisMajorPowersInGame();
}

// Fills in the local side of a group decision; the caller has already set the deciding group. In
// each mode the local power is sought in order of preference: the named country, then the present
// local power if it belongs to the group, then the first suitable one.
void GroupDeciders(Session& session, TKROVGame& game, TMajorCountry* country,
                   TMajorCountrySet group) {
  const std::uint8_t mode = GameMode(session);
  if (mode == kSolitaire) {
    game.FLocalDeciderMPGroup = group;
    game.LocalDeciding = true;
    TMajorCountry* local = game.LocalMajorPower();
    // One player runs everything, so the whole group is local. A named country outside the group
    // is passed over rather than made local.
    if (country != nullptr && InMajorSet(group, country->Value)) {
      game.SetLocalMajorPower(country);
    } else if (local != nullptr && InMajorSet(group, local->Value)) {
      WriteLocalAgain(game);
    } else {
      game.SetLocalMajorPower(FirstMajorCountryIn(session, group));
    }
    SetDeciderMPFromLocal(game);
    EnableDoneConditionally(session);
  } else if (mode == kHotSeat) {
    // A named country with a player takes over directly, and ChangeLocalMajorPower handles the
    // change of seats if the sides differ.
    if (country != nullptr && country->Player != nullptr) {
      if (game.LocalMajorPower() != country) ChangeLocalMajorPower(session, country);
    } else {
      TPlayer* player = LocalMPPlayer(game);
      if (player == nullptr) player = game.DeciderP();
      const TMajorCountrySet playersPowers = PlayerSet(player) & group;
      const bool localInGroup =
          game.LocalMajorPower() != nullptr && InMajorSet(group, game.LocalMajorPower()->Value);
      // The present local power is kept only if it is in the group and its player has a power
      // there too; otherwise the first power of the group takes the keyboard.
      if (playersPowers == 0 || !localInGroup) {
        ChangeLocalMajorPower(session, FirstMajorCountryIn(session, group));
      }
    }
    game.LocalDeciding = true;
    game.FLocalDeciderMPGroup = group;
    EnableDoneConditionally(session);
  } else if (mode == kAIOpponent) {
    // The human's share of the group decides who is on. If it is empty, player 1 becomes the
    // decider and Done is switched off, since nothing is left to confirm at this keyboard.
    game.FLocalDeciderMPGroup = PlayerSet(LocalMPPlayer(game)) & group;
    if (game.FLocalDeciderMPGroup == 0) {
      game.SetDeciderP(PlayerAt(session, 1));
      if (TMajorCountry* first = FirstMajorCountryIn(session, group))
        game.FDeciderMP = first->Value;
      game.LocalDeciding = false;
      EnableDone(session, false);
    } else {
      game.LocalDeciding = true;
      game.SetDeciderP(PlayerAt(session, 0));
      TMajorCountry* local = game.LocalMajorPower();
      if (country != nullptr && InMajorSet(game.FLocalDeciderMPGroup, country->Value)) {
        game.SetLocalMajorPower(country);
      } else if (local != nullptr && InMajorSet(group, local->Value)) {
        WriteLocalAgain(game);
      } else {
        game.SetLocalMajorPower(FirstCountryOfPlayerIn(session, group, GetLocalPlayer(session)));
      }
      SetDeciderMPFromLocal(game);
      EnableDoneConditionally(session);
    }
  } else {  // Internet and play by e-mail
    // Without a named country the decider is left as it was; SetDeciders fills in a missing one
    // afterwards.
    if (country != nullptr && country->Player != game.DeciderP()) {
      game.SetDeciderP(country->Player);
    }
    const TPlayer* localPlayer = GetLocalPlayer(session);
    game.FLocalDeciderMPGroup = PlayerSet(localPlayer) & group;
    game.LocalDeciding = game.FLocalDeciderMPGroup != 0;
    // This first choice depends on the group alone and is alike on every computer; the branch
    // below may replace it locally. With a group of powers 1 and 4 and a local player who holds
    // only 4, FDeciderMP becomes 1 here and 4 further down.
    if (TMajorCountry* first = FirstMajorCountryIn(session, group)) game.FDeciderMP = first->Value;
    if (game.LocalDeciding) {
      if (country != nullptr && InMajorSet(game.FLocalDeciderMPGroup, country->Value)) {
        game.SetLocalMajorPower(country);
      } else if (InMajorSet(game.FLocalDeciderMPGroup, game.FDeciderMP)) {
        game.SetLocalMajorPower(MajorOf(session, game.FDeciderMP));
      } else {
        TMajorCountry* first = FirstMajorCountryIn(session, game.FLocalDeciderMPGroup);
        if (first != nullptr) game.FDeciderMP = first->Value;
        game.SetLocalMajorPower(first);
      }
    } else if (game.LocalMajorPower() != nullptr) {
      WriteLocalAgain(game);
    } else {
      game.SetLocalMajorPower(FirstCountryOfPlayerIn(session, kAllMajorCountries, localPlayer));
    }
    EnableDoneConditionally(session);
  }
}

void SideDeciders(Session& session, TKROVGame& game, TSides side) {
  // SetDeciderMPGroup lowers this flag before it returns, so it is up only during the call that
  // follows.
  game.ForceDeciderMP = true;
  game.SetDeciderMPGroup(MajorPowersOfSide(session, side));
  if (TMajorCountry* first = FirstCountryWhere(
          session, [&](TMajorCountry* m) { return InGameOnSide(session, m, side); })) {
    game.FDeciderMP = first->Value;
  }
  const std::uint8_t mode = GameMode(session);
  // Reads FLocalDeciderMPGroup, directly and through LocalDeciderNotSkipped, so each branch must
  // set that group before calling this. Solitaire also insists that the local power is in the
  // group, because one player holds both sides there. If no power qualifies, the local power
  // becomes null.
  auto localOrFirstNotSkipped = [&] {
    if (game.LocalMajorPower() != nullptr &&
        (mode != kSolitaire ||
         InMajorSet(game.FLocalDeciderMPGroup, game.LocalMajorPower()->Value))) {
      WriteLocalAgain(game);
    } else {
      game.SetLocalMajorPower(FirstCountryWhere(
          session, [&](TMajorCountry* m) { return LocalDeciderNotSkipped(session, m); }));
    }
  };
  if (mode == kSolitaire) {
    game.FLocalDeciderMPGroup = game.DeciderMPGroup();
    game.LocalDeciding = true;
    localOrFirstNotSkipped();
    SetDeciderMPFromLocal(game);
    EnableDoneConditionally(session);
  } else if (mode == kHotSeat) {
    game.FLocalDeciderMPGroup = game.DeciderMPGroup();
    game.LocalDeciding = true;
    // When the side changes, this is what shows the switch of players and hands over the decider.
    ChangeLocalMajorPower(session, MajorOf(session, game.FDeciderMP));
    EnableDoneConditionally(session);
  } else if (mode == kAIOpponent) {
    const TPlayer* human = PlayerAt(session, 0);
    // The side of the human player settles the matter, and the local power is not changed here.
    if (human != nullptr && human->PlaySide() == side) {
      game.FLocalDeciderMPGroup = game.DeciderMPGroup();
      game.LocalDeciding = true;
      SetDeciderMPFromLocal(game);
      EnableDoneConditionally(session);
    } else {
      game.FLocalDeciderMPGroup = 0;
      game.LocalDeciding = false;
      EnableDone(session, false);
    }
  } else {
    const TPlayer* localPlayer = GetLocalPlayer(session);
    game.LocalDeciding = localPlayer != nullptr && localPlayer->PlaySide() == side;
    if (game.LocalDeciding) {
      // All the powers of the local player are taken, not just those in the deciding group as in
      // GroupDeciders.
      game.FLocalDeciderMPGroup = localPlayer->CountrySet();
      localOrFirstNotSkipped();
      SetDeciderMPFromLocal(game);
    } else {
      game.FLocalDeciderMPGroup = 0;
    }
    EnableDoneConditionally(session);
  }
}

// One named power decides. A null country changes nothing, so the deciders of the previous step
// stay in force.
void MajorPowerDeciders(Session& session, TKROVGame& game, TMajorCountry* country) {
  if (country == nullptr) return;
  game.SetDeciderMPGroup(SetOf(country));
  game.FDeciderMP = country->Value;
  const std::uint8_t mode = GameMode(session);
  auto asSolitaire = [&](bool change) {
    // Reads the group back instead of using the country, because during set-up SetDeciderMPGroup
    // may have put the country being set up in its place.
    game.FLocalDeciderMPGroup = game.DeciderMPGroup();
    game.LocalDeciding = true;
    if (change) {
      ChangeLocalMajorPower(session, country);
    } else {
      game.SetLocalMajorPower(country);
    }
    EnableDoneConditionally(session);
  };
  if (mode == kSolitaire) {
    asSolitaire(false);
  } else if (mode == kHotSeat) {
    // Hot seat goes through ChangeLocalMajorPower, since the power may belong to the player who is
    // not at the keyboard.
    asSolitaire(true);
  } else if (mode == kAIOpponent) {
    if (InMajorSet(PlayerSet(LocalMPPlayer(game)), country->Value)) {
      asSolitaire(false);
    } else {
      game.FLocalDeciderMPGroup = 0;
      game.LocalDeciding = false;
      EnableDone(session, false);
    }
  } else {
    // Every computer moves the decider to the power's player, but only the one whose local player
    // holds the power gets a local group.
    if (country->Player != game.DeciderP()) game.SetDeciderP(country->Player);
    game.LocalDeciding = InMajorSet(PlayerSet(GetLocalPlayer(session)), country->Value);
    if (game.LocalDeciding) {
      game.FLocalDeciderMPGroup = game.DeciderMPGroup();
      game.SetLocalMajorPower(country);
    } else {
      game.FLocalDeciderMPGroup = 0;
    }
    EnableDoneConditionally(session);
  }
}

// Forts put on the map while setting up are taken off again when the power
// is done: deleted, and in the same transaction placed among the removed.
void RemoveFortsOnTheMap(Session& session) {
  TUnitTable* units = session.gameUnits.get();
  if (units == nullptr) return;
  // The forts are gathered before the first one is recorded, so the walk over the unit table does
  // not depend on what the recording does to it.
  std::vector<const TUnit*> forts;
  for (std::int32_t i = 0; i < units->Count(); ++i) {
    const TUnit* unit = units->GetItem(i);
    if (unit != nullptr && unit->OnMap && dynamic_cast<const TFortUnit*>(unit) != nullptr) {
      forts.push_back(unit);
    }
  }
  for (const TUnit* fort : forts) {
    RecordUnitDeleted(session, *fort);
    PlaceUnitRemoved(session, *fort);
  }
}

}  // namespace

// Outside the set-up phase this is simply the local power. Within it, the set-up order names the
// country, and subphase 2 is the exception.
TMajorCountry* CurrSetupCountry(const Session& session, const TKROVGame& game) {
  if (game.Phase() != TPhase::pSetup) return game.LocalMajorPower();
  const auto& order = SetupOrder(session);
  // An index past the end is held at the last entry: with 9 entries, index 12 reads entry 8.
  const std::uint8_t mc = order[std::min<std::size_t>(game.SetupOrderIndex, order.size() - 1)];
  if (game.FSetupSubPhase == 2) {
    // China's partisans are the communists', whoever decides them.
    return MajorOf(session, session.setup.SettingUpCommunistChina ? TMajorCountries::mcChina
                                                                   : game.FDeciderMP);
  }
  // An entry that is not a major power's value gives null, so callers must be ready for an order
  // entry without a country.
  return mc < kMajorCountryCount ? MajorOf(session, static_cast<TMajorCountries>(mc)) : nullptr;
}

const std::array<std::uint8_t, 9>& SetupOrder(const Session& session) {
  return GameMode(session) == kPBEM ? session.setup.currentScenario.PBEMSetupOrder
                                    : session.setup.currentScenario.RegSetupOrder;
}

// "First" means the lowest power value in the set; an empty set gives null.
TMajorCountry* FirstMajorCountryIn(const Session& session, TMajorCountrySet Set) {
  return FirstCountryWhere(session, [Set](TMajorCountry* m) { return InMajorSet(Set, m->Value); });
}

TPlayer* FirstMajorCountrysPlayer(const Session& session, TMajorCountrySet Set) {
  const TMajorCountry* first = FirstMajorCountryIn(session, Set);
  return first != nullptr ? first->Player : nullptr;
}

// Without a game or a local power the answer is false, so nothing reserved for the master computer
// runs before both exist.
bool IsMasterComputer(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->LocalMajorPower() != nullptr &&
         game->LocalMajorPower()->MasterKROV();
}

void EnableDone(Session& session, bool DoEnable) {
  // While a game is being reviewed Done stays off whatever is asked. The resulting state is also
  // kept in the view, where DoneCommand reads it to decide whether to ask for confirmation.
  const bool enabled = DoEnable && !session.control.ReviewingGame;
  session.view.doneEnabled = enabled;
  session.Shell().EnableDone(enabled);
}

void SetDeciders(Session& session, std::uint8_t Kind, TMajorCountry* Country,
                 TMajorCountrySet Group, TSides Side) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  // An unknown kind or mode leaves the deciders untouched and only has the flags refreshed. The
  // test relies on kDecideMajorPower being the highest kind, and the default branch below serves
  // it.
  if (Kind > kDecideMajorPower || GameMode(session) > kPBEM) {
    session.Shell().FixFlags();
    return;
  }
  switch (Kind) {
    case kDecideNobody:
      game->SetDeciderMPGroup(0);
      game->LocalDeciding = false;
      game->FLocalDeciderMPGroup = 0;
      EnableDone(session, false);
      break;
    case kDecideAllInPlay:
      game->SetDeciderMPGroup(session.setup.legalMajorCountries);
      game->LocalDeciding = true;
      // The local group is what the local power's player holds; without a local power it is empty
      // although LocalDeciding is set.
      game->FLocalDeciderMPGroup = PlayerSet(LocalMPPlayer(*game));
      EnableDoneConditionally(session);
      break;
    case kDecideGroup:
      // An empty group means the named country alone. With neither, nobody decides and
      // SelectLocalDeciderMP just makes sure that this computer has a power to show.
      if (Group == 0) {
        if (Country == nullptr) {
          SelectLocalDeciderMP(session);
          return;
        }
        Group = SetOf(Country);
      }
      // The setter comes first because the kind-specific work may read the group back, and the
      // setter may have changed it during set-up.
      game->SetDeciderMPGroup(Group);
      GroupDeciders(session, *game, Country, Group);
      break;
    case kDecideSide:
      SideDeciders(session, *game, Side);
      break;
    default:
      MajorPowerDeciders(session, *game, Country);
      break;
  }
  // Online, while no player is named to decide (a restored game restarting
  // its phase names nobody, each computer having saved at its own point of
  // that start), a group or side named without a power names its first
  // power's player: the start of the phase or a record names it alike on
  // every computer.
  if (game->DeciderP() == nullptr && OnlinePlay(session.GRL()) &&
      (Kind == kDecideSide || (Kind == kDecideGroup && Country == nullptr))) {
    if (TPlayer* player = FirstMajorCountrysPlayer(session, game->DeciderMPGroup())) {
      game->SetDeciderP(player);
    }
  }
  session.Shell().FixFlags();
}

void SetDeciderGroup(Session& session, TMajorCountrySet Group, TMajorCountry* Country) {
  SetDeciders(session, kDecideGroup, Country, Group, TSides::sdNone);
}

// An index outside the major powers stands for "no country named", and the group then picks its
// own power.
void SetDeciderGroupOfMP(Session& session, TMajorCountrySet Group, int Index) {
  TMajorCountry* country = Index >= 0 && Index < kMajorCountryCount
                               ? MajorOf(session, static_cast<TMajorCountries>(Index))
                               : nullptr;
  SetDeciders(session, kDecideGroup, country, Group, TSides::sdNone);
}

void SetDecidersSide(Session& session, TSides Side) {
  SetDeciders(session, kDecideSide, nullptr, 0, Side);
}

// An index outside the major powers ends in a null country, which leaves the deciders as they are.
void SetDeciderMajorPowerIndex(Session& session, int Index) {
  TMajorCountry* country = Index >= 0 && Index < kMajorCountryCount
                               ? MajorOf(session, static_cast<TMajorCountries>(Index))
                               : nullptr;
  SetDeciderMajorPower(session, country);
}

void SetDeciderMajorPower(Session& session, TMajorCountry* Country) {
  SetDeciders(session, kDecideMajorPower, Country, SetOf(Country), TSides::sdNone);
}

void AllMajorPowersDecide(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  // Away from online play, the local power alone is asked for a decision.
  if (!OnlinePlay(session.GRL()) && game->LocalMajorPower() != nullptr) {
    game->NeedToDecideMajorPowers = SetOf(game->LocalMajorPower());
    SetDeciderMajorPower(session, game->LocalMajorPower());
    return;
  }
  TMajorCountrySet need = 0;
  // Each player owes one decision, made by his lowest power. With players holding {0, 2} and {1,
  // 4} the set becomes {0, 1}; a player without powers adds nothing.
  for (std::int32_t p = 0; session.players && p < session.players->Count(); ++p) {
    const TMajorCountrySet set = session.players->GetItem(p)->CountrySet();
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      if (InMajorSet(set, static_cast<TMajorCountries>(mc))) {
        need |= MajorSetOf(static_cast<TMajorCountries>(mc));
        break;
      }
    }
  }
  game->NeedToDecideMajorPowers = need;
  SetDeciderGroup(session, need, nullptr);
}

void ChangeLocalMajorPower(Session& session, TMajorCountry* Country) {
  TKROVGame* game = session.Game();
  if (game == nullptr || Country == game->LocalMajorPower()) return;
  TMajorCountry* local = game->LocalMajorPower();
  if (GameMode(session) == kHotSeat && Country != nullptr && local != nullptr &&
      Country->Side() != local->Side()) {
    // Hot seat has two players, 0 and 1, so the other one is whichever is not the decider now.
    TPlayer* other =
        game->DeciderP() == PlayerAt(session, 1) ? PlayerAt(session, 0) : PlayerAt(session, 1);
    // Must come before both assignments. ShowSwitchPlayer compares the local power's player with
    // the decider and with the player asked for, and would do nothing if either had already moved
    // on.
    ShowSwitchPlayer(session, other);
    game->SetLocalMajorPower(Country);
    game->SetDeciderP(other);
    return;
  }
  game->SetLocalMajorPower(Country);
}

void ShowSwitchPlayer(Session& session, TPlayer* Player) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  // The curtain goes up when the keyboard passes from the deciding player
  // to another one; asking for the player who already sits there, or while
  // the local major power is not the deciding player's, changes nothing.
  if (const TMajorCountry* local = game->LocalMajorPower()) {
    if (Player == local->Player || local->Player != game->DeciderP()) return;
  }
  // Without a named player the text falls back on the present decider, and it is empty if there is
  // none either.
  TPlayer* named = Player != nullptr ? Player : game->DeciderP();
  const std::string text = named != nullptr ? "Switch To " + named->Name() : std::string();
  session.Shell().ShowSwitchPlayer(text);
}

// Depends on the local group being up to date, so set FLocalDeciderMPGroup before using this as a
// test.
bool LocalDeciderNotSkipped(const Session& session, const TMajorCountry* Country) {
  const TKROVGame* game = session.Game();
  return game != nullptr && Country != nullptr &&
         InMajorSet(game->LocalDeciderMPGroup(), Country->Value) &&
         !InMajorSet(game->SkippedMajorPowers, Country->Value);
}

// The power must be both legal in this game and in play on the side. Any side other than the
// Allied one is tested against the Axis powers.
bool InGameOnSide(const Session& session, const TMajorCountry* Country, TSides Side) {
  if (Country == nullptr || !InMajorSet(session.setup.legalMajorCountries, Country->Value)) {
    return false;
  }
  const TMajorCountrySet inPlay =
      Side == TSides::sdAllied ? AlliedMajorPowersInGame() : AxisMajorPowersInGame();
  return InMajorSet(inPlay, Country->Value);
}

// Takes a finished power out of the sets and says who follows. Example: the local player holds {1,
// 3} and {1, 3, 4} still have to decide. After 1 is done, {3, 4} remain, the local share is {3}
// and 3 is next. After 3 is done, only 4 remains, the local share is empty and NoLocalLeft is set.
TNextDecider FindNextDecidingMajorPower(Session& session, TMajorCountries MajPow) {
  TNextDecider next;
  TKROVGame* game = session.Game();
  if (game == nullptr) return next;
  const TMajorCountrySet done = MajorSetOf(MajPow);
  game->NeedToDecideMajorPowers &= static_cast<TMajorCountrySet>(~done);
  game->SkippedMajorPowers &= static_cast<TMajorCountrySet>(~done);
  while (InMajorSet(game->DeciderMPGroup(), MajPow)) {
    game->SetDeciderMPGroup(game->DeciderMPGroup() & static_cast<TMajorCountrySet>(~done));
  }
  session.Shell().FixFlags();
  // Skipped powers still owe a decision, so the phase is finished only when both sets are empty.
  if (game->NeedToDecideMajorPowers == 0 && game->SkippedMajorPowers == 0) {
    next.AllDone = true;
    return next;
  }
  const TPlayer* player = LocalMPPlayer(*game);
  // The finished power belongs to another player, so the local power and the local group stay as
  // they are.
  if (player == nullptr || !InMajorSet(player->CountrySet(), MajPow)) {
    next.WaitForOthers = true;
    return next;
  }
  game->FLocalDeciderMPGroup =
      player->CountrySet() & (game->NeedToDecideMajorPowers | game->SkippedMajorPowers);
  // An empty set yields Germany as well, so the result alone does not tell whether the set held a
  // power.
  auto lowestOf = [](TMajorCountrySet set) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      if (InMajorSet(set, static_cast<TMajorCountries>(mc)))
        return static_cast<TMajorCountries>(mc);
    }
    return TMajorCountries::mcGermany;
  };
  if (game->FLocalDeciderMPGroup == 0) {
    next.NoLocalLeft = true;
    // At a shared keyboard the remaining powers are now local, and with the change of seats the
    // skips are dropped.
    if (GameMode(session) == kHotSeat) {
      game->FLocalDeciderMPGroup = game->NeedToDecideMajorPowers;
      game->SkippedMajorPowers = 0;
      next.NextMP = lowestOf(game->NeedToDecideMajorPowers);
      game->FDeciderMP = next.NextMP;
    }
    return next;
  }
  // Powers that have not been skipped go first; the skipped ones get their turn when no other
  // local power is left.
  const TMajorCountrySet localNeed = game->FLocalDeciderMPGroup & game->NeedToDecideMajorPowers;
  if (localNeed != 0) {
    next.NextMP = lowestOf(localNeed);
    game->FDeciderMP = next.NextMP;
    return next;
  }
  const TMajorCountrySet localSkipped = game->FLocalDeciderMPGroup & game->SkippedMajorPowers;
  if (localSkipped != 0) {
    // Only skipped powers of this player remain, and a record is made for each of them, in the
    // order of their values.
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      if (!InMajorSet(localSkipped, static_cast<TMajorCountries>(mc))) continue;
      TRL_SkpR record;
      record.MajPow = static_cast<std::uint8_t>(mc);
      MakeGRLRecord(session, record, TGRLTransaction::Zero, false);
    }
    next.NextMP = lowestOf(game->NeedToDecideMajorPowers &
                           static_cast<TMajorCountrySet>(~game->SkippedMajorPowers));
    game->FDeciderMP = next.NextMP;
    return next;
  }
  next.NoLocalLeft = true;
  return next;
}

// The standard way for a phase to react when one power is done: end the phase, hand over to the
// next power or wait. If others are awaited it returns without asking for another control step.
void TerminateMajorPowerDefault(Session& session, TPhaseObj& Phase, TMajorCountries MajPow) {
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  if (next.WaitForOthers) return;
  if (next.AllDone) {
    Phase.Terminate(false);
    return;
  }
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  if (next.NoLocalLeft) {
    if (GameMode(session) == kHotSeat) {
      ChangeLocalMajorPower(session, MajorOf(session, next.NextMP));
    } else {
      game->LocalDeciding = false;
    }
    // Comes after the change of power, because that can change the decider, and SetDeciderP may
    // then switch Done on again.
    EnableDone(session, false);
  } else {
    ChangeLocalMajorPower(session, MajorOf(session, next.NextMP));
    EnableDone(session, false);
    AutoSaveGame(session, false, false);
  }
  // The control step does not re-arm itself, so without this the game would not move on to the
  // next power.
  SetIdleCheckOn(session);
}

void SelectDeciders(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr || !session.countries) return;
  // Cleared first because SetDeciderP ignores a player who is already the decider; this way the
  // choice below counts as a change. It also leaves null if no player holds the first power.
  game->SetDeciderP(nullptr);
  const std::uint8_t first = SetupOrder(session)[0];
  TMajorCountry* firstPower =
      first < kMajorCountryCount ? MajorOf(session, static_cast<TMajorCountries>(first)) : nullptr;
  for (std::int32_t p = 0; firstPower != nullptr && session.players && p < session.players->Count();
       ++p) {
    if (InMajorSet(session.players->GetItem(p)->CountrySet(), firstPower->Value)) {
      game->SetDeciderP(session.players->GetItem(p));
      break;
    }
  }
  TPlayer* localPlayer = GetLocalPlayer(session);
  // If someone else starts the set-up, this computer still gets a power of its own to show.
  if (localPlayer != game->DeciderP()) {
    game->SetLocalMajorPower(FirstMajorCountryIn(session, PlayerSet(localPlayer)));
  }
  // A restored game gets its decider here but not the deciding group.
  if (!session.control.RestoringGame) SetDeciderMajorPower(session, firstPower);
}

// Leaves nobody deciding, yet gives this computer a local power if it has none, taken from the
// local player's own set.
void SelectLocalDeciderMP(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  game->SetDeciderMPGroup(0);
  game->LocalDeciding = false;
  if (game->LocalMajorPower() == nullptr) {
    if (TMajorCountry* first = FirstMajorCountryIn(session, PlayerSet(GetLocalPlayer(session)))) {
      game->SetLocalDeciderMP(first->Value);
    }
  }
}

// Turns "this power is finished" into a record carrying the phase, the subphase where there is
// one, and the power. Done goes off at once, before any of the early returns, so it stays off even
// when no record is made.
void MajorPowerDone(Session& session) {
  EnableDone(session, false);
  TKROVGame* game = session.Game();
  if (game == nullptr || session.control.FreeingGame) return;
  if (game->LocalMajorPower() == nullptr) {
    SkipGRLEntry(session);
    return;
  }
  const auto majPow = static_cast<std::uint8_t>(game->LocalMajorPower()->Value);
  if (GameMode(session) == kInternet) ResumeGameControl(session, true);
  TRL_DeDo record;
  record.Phase = static_cast<std::uint8_t>(game->Phase());
  // A digression interrupts a phase, so it is tested before the phase itself. SubPhaseKind tells
  // how SubPhase is to be read: 0 is shared by digressions and reinforcement, 1 is declaring war,
  // 2 air missions, 3 naval combat, 4 land combat resolution and 5 Vichy.
  if (game->DigressionInProgress) {
    record.HasSubPhase = true;
    record.SubPhaseKind = 0;
    record.SubPhase = game->CurrentDigression;
  } else if (game->Phase() == TPhase::pReinforcement) {
    record.HasSubPhase = true;
    record.SubPhaseKind = 0;
    if (const TPhaseObj* object = game->PhaseObject(TPhase::pReinforcement)) {
      record.SubPhase = object->CurrentSubPhase(game->LocalMajorPower()->Value);
    }
  } else if (game->Phase() == TPhase::pDeclareWar) {
    record.HasSubPhase = true;
    record.SubPhaseKind = 1;
    if (const TPhaseObj* object = game->PhaseObject(TPhase::pDeclareWar)) {
      record.SubPhase = object->CurrentSubPhase(game->LocalMajorPower()->Value);
    }
  } else if (IsAirMissionPhase(game->Phase())) {
    record.HasSubPhase = true;
    record.SubPhaseKind = 2;
    if (const TPhaseObj* object = game->PhaseObject(game->Phase())) {
      record.SubPhase = object->CurrentSubPhase(game->LocalMajorPower()->Value);
    }
  } else if (game->Phase() == TPhase::pNavalCombatA || game->Phase() == TPhase::pNavalCombatD) {
    record.HasSubPhase = true;
    record.SubPhaseKind = 3;
    // Naval combat keeps its subphase in the game object, while the neighbouring branches ask the
    // phase object for the subphase of the local power.
    record.SubPhase = game->FNCSubPhase;
  } else if (game->Phase() == TPhase::pLandCombatResolution || game->Phase() == TPhase::pVichy) {
    record.HasSubPhase = true;
    record.SubPhaseKind = game->Phase() == TPhase::pVichy ? 5 : 4;
    if (const TPhaseObj* object = game->PhaseObject(game->Phase())) {
      record.SubPhase = object->CurrentSubPhase(game->LocalMajorPower()->Value);
    }
  }
  if (game->Phase() == TPhase::pProduction) {
    // The counters travel as bytes: a count past 255 travels as 255, logged,
    // rather than wrapping to a small number.
    const TBuildCounters& built = session.buildCounters[majPow];
    auto byte = [&session](std::int32_t n, const char* name) {
      if (n > 255) {
        session.Trace().Line(std::string("[MajorPowerDone]: ") + name + " " + std::to_string(n) +
                             " travels as 255");
        return std::uint8_t{255};
      }
      // A negative count travels as 0, so -2 becomes 0 while 300 becomes 255.
      return static_cast<std::uint8_t>(n < 0 ? 0 : n);
    };
    record.SavedBPs = byte(built.SavedBPs, "SavedBPs");
    record.BuiltConvoys = byte(built.BuiltConvoys, "BuiltConvoys");
    record.BuiltPilots = byte(built.BuiltPilots, "BuiltPilots");
    record.BuiltForts = byte(built.BuiltForts, "BuiltForts");
    record.BuiltOChits = byte(built.BuiltOChits, "BuiltOChits");
    record.BuiltFactories = byte(built.BuiltFactories, "BuiltFactories");
  }
  record.MajPow = majPow;
  MakeGRLRecord(session, record, TGRLTransaction::Zero, true);
}

namespace {

// In every map stack the units up to the first selectable one lose their
// selectable and selectable-cleared flags; a stack that had a selectable
// unit is drawn again.
void ClearSelectableInMapStacks(Session& session) {
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable) return;
  const TUnitStackTable& grid = *stacks->UnitStackTable;
  for (std::int32_t r = 0; r < TUnitStackTable::kRows; ++r) {
    for (std::int32_t c = 0; c < TUnitStackTable::kColumns; ++c) {
      TMapStack* stack = grid.OwnStack(c, r);
      if (stack == nullptr) continue;
      bool found = false;
      for (std::int32_t i = 0; i < stack->Count() && !found; ++i) {
        TUnit* unit = stack->GetItem(i);
        if (unit == nullptr) continue;
        // The flag must be read before the next line clears it, as it ends the walk through the
        // stack and decides whether the stack is drawn again.
        found = unit->Selectable();
        unit->SetSelectable(false);
        unit->SetSelectableCleared(false);
      }
      if (found) session.Views().RedrawStack(c, r);
    }
  }
}

}  // namespace

// Runs when the player declares himself done. Everything that still acts for the power, such as
// forts, oil units, the set-up tray and selections, comes before MajorPowerDone, which makes the
// record and therefore has to be last.
void DoneCommand(Session& session) {
  if (session.control.StackMoving) return;
  // The question is put only while Done is enabled; a "no" returns before anything has been
  // changed.
  if (session.view.options.ConfirmEndOfPhase && session.view.doneEnabled &&
      !session.Messages().AskYesNo("game.confirm_end_of_phase", "Move to next phase?")) {
    return;
  }
  CancelStackMove(session);
  EnableDone(session, false);
  TKROVGame* game = session.Game();
  // Units are set up in the set-up phase (the set-up subphases of other
  // phases come with those phases).
  if (game != nullptr && game->Phase() == TPhase::pSetup) RemoveFortsOnTheMap(session);
  if (game != nullptr && game->LocalMajorPower() != nullptr &&
      OptionOn(TOptionalRule::SavingResources)) {
    MergeOilPointUnitsOfSide(session, game->LocalMajorPower()->Side());
  }
  if (game != nullptr) {
    switch (game->Phase()) {
      case TPhase::pReinforcement:
      case TPhase::pDeclareWar:
      case TPhase::pPartisan:
      case TPhase::pVichy:
        FreeSetupTray(session);
        break;
      default:
        break;
    }
  }
  ClearSelectableInMapStacks(session);
  MajorPowerDone(session);
}

// The decider fields of the game object.

void TKROVGame::SetDeciderMPGroup(TMajorCountrySet G) {
  Session& session = CurrentSession();
  // Outside set-up the request is taken as given. During set-up G is ignored, which is why callers
  // read the group back.
  if (FPhase != TPhase::pSetup) {
    FDeciderMPGroup = G;
    if (!DigressionInProgress) session.Shell().ShowPhase(true);
  } else if (FSetupSubPhase == 1 || FSetupSubPhase == 2) {
    // In the set-up the country being set up decides, whatever was asked.
    FDeciderMPGroup = SetOf(CurrSetupCountry(session, *this));
  } else if (FSetupSubPhase == 0) {
    // The lend-lease set-up: the side of this computer's player, until that
    // side is done.
    const TPlayer* player = GetLocalPlayer(session);
    const TSides side = player != nullptr ? player->PlaySide() : TSides::sdNone;
    // If the player's side is already done, or he has no side, the group keeps its former value.
    if (side == TSides::sdAllied && !session.setup.AlliedLendLeaseSetupDone) {
      FDeciderMPGroup = AlliedMajorPowersInGame();
    } else if (side == TSides::sdAxis && !session.setup.AxisLendLeaseSetupDone) {
      FDeciderMPGroup = MajorSetOf(TMajorCountries::mcGermany, TMajorCountries::mcItaly);
    }
  }
  ForceDeciderMP = false;
}

void TKROVGame::SetDeciderP(TPlayer* P) {
  // A repeated call for the same player must not beep again or touch Done.
  if (P == FDeciderP) return;
  Session& session = CurrentSession();
  FDeciderP = P;
  if (session.view.options.Beep && P != nullptr) session.Shell().Beep();
  const bool computerPlayer =
      GameMode(session) == kAIOpponent && P != nullptr && P == PlayerAt(session, 1);
  const bool firstChange = !DeciderPChangedOnce;
  DeciderPChangedOnce = true;
  if (computerPlayer) return;
  if (GameMode(session) == kHotSeat) {
    const bool restoring = session.control.RestoringGame;
    const bool sidesDiffer =
        P != nullptr && FLocalMajorPower != nullptr && FLocalMajorPower->Side() != P->PlaySide();
    if (restoring || (!firstChange && sidesDiffer)) ShowSwitchPlayer(session, P);
  }
  // While a game is being restored or created its state is not complete, so Done is left to
  // whoever finishes that work.
  if (!session.control.RestoringGame && !session.control.CreatingNewGame) {
    EnableDoneConditionally(session);
  }
}

void TKROVGame::SetLocalMajorPower(TMajorCountry* M) {
  Session& session = CurrentSession();
  // Nothing changes hands, but the phase display is refreshed; WriteLocalAgain depends on this
  // branch.
  if (M == FLocalMajorPower) {
    if (!DigressionInProgress && FPhase != TPhase::pReinforcement) session.Shell().ShowPhase(true);
    return;
  }
  // Units moved by one power of a side are forgotten when another power of
  // the same side takes over.
  if (FLocalMajorPower != nullptr && M != nullptr && FLocalMajorPower->Side() == M->Side()) {
    // Must run before the assignment below, as it needs the outgoing power.
    ClearMovedUnitsStack(session, *FLocalMajorPower);
  }
  FLocalMajorPower = M;
  if (M != nullptr && !session.control.RestoringGame) session.view.localMajorPowerSet = true;
  if (!DigressionInProgress) session.Shell().ShowPhase(true);
}

// Not a plain getter: without a local power it makes the first local decider that is not skipped
// the local one, through ChangeLocalMajorPower. If there is none, it answers the Commonwealth when
// legal and Germany otherwise, and sets nothing.
TMajorCountries TKROVGame::LocalDeciderMP() {
  if (FLocalMajorPower != nullptr) return FLocalMajorPower->Value;
  Session& session = CurrentSession();
  if (TMajorCountry* first = FirstCountryWhere(session, [this](TMajorCountry* m) {
        return InMajorSet(FLocalDeciderMPGroup, m->Value) &&
               !InMajorSet(SkippedMajorPowers, m->Value);
      })) {
    ChangeLocalMajorPower(session, first);
    return first->Value;
  }
  const TMajorCountry* commonwealth = MajorOf(session, TMajorCountries::mcCommonwealth);
  return commonwealth != nullptr && commonwealth->LegalCountry() ? TMajorCountries::mcCommonwealth
                                                                 : TMajorCountries::mcGermany;
}

void TKROVGame::SetLocalDeciderMP(TMajorCountries Value) {
  if (FLocalMajorPower == nullptr || FLocalMajorPower->Value != Value) {
    Session& session = CurrentSession();
    // Goes through ChangeLocalMajorPower rather than the plain setter, so that at a shared
    // keyboard a change of side also changes the player.
    ChangeLocalMajorPower(session, MajorOf(session, Value));
  }
}

}  // namespace veltrana
