/*
 * Settles whether planes fly as fighters or bombers, either for one plane on an air mission or for
 * the planes of a naval combat. AssignNavalAirRoleDeciders works out which major powers have a
 * choice, fixes the local power and then enters AskPlaneRole with null. That path shows one fresh
 * form per deciding power, because the form builds its lists from whoever is the local power at
 * that moment. FormShow must run before the dialog opens, since it fills the lists and records the
 * roles that leave no choice. SideAssignedAirRoles later takes a finished side out of the decider
 * sets.
 */
#include "airmissions/plane_roles.h"

#include <algorithm>
#include <array>
#include <memory>

#include "combat/naval_aa_table.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/phase_types.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "units/stack_grid.h"
#include "recordlog/records_naval_combat.h"
#include "tables/numbers.h"
#include "game/dialog_manager.h"
#include "units/air_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"

namespace veltrana {

namespace {


bool PRNavalCombatPhase(TPhase P) { return P == TPhase::pNavalCombatA || P == TPhase::pNavalCombatD; }

TPhase PRPhaseNow(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->Phase() : TPhase::pNone;
}

TSides PRLocalSide(const Session& session) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  return local != nullptr ? local->Side() : TSides::sdNone;
}

// The null test on local matters: a unit without a controlling power would otherwise compare equal
// to a missing local power and count as ours.
bool PRControlledByLocal(const Session& session, const TUnit& U) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  return local != nullptr && U.ControllingMajorPower() == local;
}

// Gives null for a unit that is not a TAirUnit, so callers must test the result before reading any
// air factor.
const TAirUnit* PRAsPlane(const TUnit& U) { return dynamic_cast<const TAirUnit*>(&U); }

bool PRHasAirSea(const TUnit& U) {
  const TAirUnit* plane = PRAsPlane(U);
  return plane != nullptr && plane->AirSea() != 0;
}

// The air-mission use shows the question, or the plane flies as a fighter.
bool PRMissionAsksRole(Session& session, const TUnit& U) {
  using enum TAirSubPhase;
  const TAirSubPhase sp = AirSubPhaseNow(session);
  // Relies on the declared order of TAirSubPhase: AspSurprise and every value after it ask without
  // looking at phase, factors or limits.
  if (sp >= AspSurprise) return true;
  if (sp != AspFlyA && sp != AspFlyD) return false;
  const TPhase p = PRPhaseNow(session);
  if (p == TPhase::pAirTransport || p == TPhase::pParadrop || p == TPhase::pAirReorganization) {
    return false;
  }
  const TAirUnit* plane = PRAsPlane(U);
  if (plane == nullptr) return false;
  // A plane whose factor for this kind of mission is 0 has no bomber use here, so there is nothing
  // to ask. The tests below do the same for the strategic and tactical factors.
  if (p == TPhase::pPortAttack && plane->AirSea() == 0) return false;
  if ((p == TPhase::pStrategicBombardment || p == TPhase::pCarpetBombing) &&
      plane->CurrStrategic() == 0) {
    return false;
  }
  if ((p == TPhase::pGroundStrike || p == TPhase::pGroundSupport) && plane->Tactical() == 0) {
    return false;
  }
  // Ground support leaves before the limit test below, so the question comes even when the owner
  // has no air missions left.
  if (p == TPhase::pGroundSupport) return true;
  const TMajorCountry* owner = U.ControllingMajorPower();
  return owner != nullptr && owner->CurrLimits().AirMissions != 0;
}

void PRRecordRole(Session& session, const TUnit& U, TAirRole R) {
  RecordFighterOrBomber(session, U, static_cast<std::uint8_t>(R));
}

}  // namespace

// A null unit is what selects the naval use. It also hides Cancel, since that question has to be
// answered.
TPlaneRoleForm::TPlaneRoleForm(Session& session, TUnit* Unit)
    : AirUnit(Unit), session_(session), FNaval(Unit == nullptr) {
  CancelVisible = !FNaval;
}

TAirRole TPlaneRoleForm::RoleOf(const TUnit& U) const {
  const auto found = FPending.find(&U);
  // The pending choice wins over the unit's recorded role, so the lists and OKEnabled see a click
  // before any record exists.
  return found != FPending.end() ? found->second : U.Role();
}

// False throughout the mission use, where a role button itself finishes the form. In the naval use
// one undecided unit of the local side is enough to block OK, while an empty list allows it.
bool TPlaneRoleForm::OKEnabled() const {
  if (!FNaval) return false;
  const TSides side = PRLocalSide(session_);
  for (const TUnit* u : ToBeDecided) {
    if (u->Side() == side && RoleOf(*u) == TAirRole::rUndecided) return false;
  }
  return true;
}

void TPlaneRoleForm::FormShow() {
  ToBeDecided.clear();
  Friendly.clear();
  Enemy.clear();
  if (PRNavalCombatPhase(PRPhaseNow(session_))) {
    FillNaval();
  } else {
    FillHex();
  }
  Notify();
}

void TPlaneRoleForm::FillNaval() {
  AntiAirVisible = true;
  TNavalCombatHex* combat = CurrNavalCombat(session_);
  TUnitStack* stack = combat != nullptr ? combat->NCHStack() : nullptr;
  if (stack == nullptr) return;
  const TSides local = PRLocalSide(session_);
  const TSides enemy = OppositeSide(local);
  // Temporary carrier planes count even where UnitIncluded leaves them out.
  const auto present = [&](const TUnit& u) {
    return combat->UnitIncluded(session_, u.Side(), u, true, true) || u.IsTempCarrierPlane();
  };
  const double aa = stack->Values([&](const TUnit& u) { return present(u); }, enemy, false).NAA;
  const std::int32_t A = RoundHalfUp(aa);
  std::int32_t B = 0;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    // B counts the local side's bombers already present; the unit being asked about is added
    // separately for the bomber text.
    if (u != nullptr && u->Side() == local && u->IsAirUnit() && u->Bomber() && present(*u)) ++B;
  }
  // Shows what the choice does to the enemy's anti-aircraft result. With A = 8 and three bombers
  // present, the fighter text looks up (8, 3) and the bomber text (8, 4), as the plane would be
  // one more target.
  MaxA2AAttackF = FormatAntiAirResult(A, GetCombatTableResult(A, B, 0));
  MaxA2AAttackB = FormatAntiAirResult(A, GetCombatTableResult(A, B + 1, 0));
  // The loop below records roles as it goes, so it walks its own list of the units rather than the
  // live stack.
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    if (TUnit* u = stack->GetItem(i)) units.push_back(u);
  }
  for (TUnit* u : units) {
    const TUnitType t = u->UnitType();
    const bool included = combat->UnitIncluded(session_, u->Side(), *u, true, true);
    // A plane already set to fighter is listed again and may be changed; it does not hold up OK,
    // because only rUndecided does.
    if (PRControlledByLocal(session_, *u) && (t == TUnitType::utFighter || t == TUnitType::utCarrierAir) &&
        u->Role() != TAirRole::rBomber && u->CanFightInNavalAirCombat() &&
        (included || u->IsTempCarrierPlane())) {
      // Without an air-to-sea factor there is no real choice, so the fighter role is recorded at
      // once and the plane is not listed as a question.
      if (!PRHasAirSea(*u)) {
        PRRecordRole(session_, *u, TAirRole::rFighter);
      } else {
        ToBeDecided.push_back(u);
      }
    } else if (u->Side() == local && included) {
      if (u->Bomber() && PRHasAirSea(*u) && u->CanFightInNavalAirCombat()) {
        PRRecordRole(session_, *u, TAirRole::rBomber);
      }
      Friendly.push_back(u);
    } else if (u->Side() != local && included) {
      Enemy.push_back(u);
    }
  }
  AirUnit = ToBeDecided.empty() ? nullptr : ToBeDecided.front();
  UnitUnderCursor = AirUnit;
}

void TPlaneRoleForm::FillHex() {
  AntiAirVisible = false;
  if (AirUnit == nullptr) return;
  const auto classify = [&](TUnit* u) {
    if (u == nullptr) return;
    if (u == AirUnit) {
      ToBeDecided.push_back(u);
    } else if (u->Side() == AirUnit->Side()) {
      Friendly.push_back(u);
    } else {
      Enemy.push_back(u);
    }
  };
  TUnitStacks& stacks = UnitStacks(session_);
  // A plane off the map has no hex to read; it can then enter the lists through the moving stack
  // below.
  if (AirUnit->OnMap) {
    TUnitStack* hex = stacks.UnitStackTable != nullptr
                          ? stacks.UnitStackTable->GetItem(AirUnit->Column(), AirUnit->Row())
                          : nullptr;
    if (hex != nullptr) {
      for (std::int32_t i = 0; i < hex->Count(); ++i) classify(hex->GetItem(i));
    }
  }
  if (const TUnitStack* moving = stacks.CurrentMovingStack()) {
    for (std::int32_t i = 0; i < moving->Count(); ++i) {
      TUnit* u = moving->GetItem(i);
      // The moving stack may share units with the hex, so a unit already in one of the three lists
      // is not added twice.
      if (std::find(ToBeDecided.begin(), ToBeDecided.end(), u) == ToBeDecided.end() &&
          std::find(Friendly.begin(), Friendly.end(), u) == Friendly.end() &&
          std::find(Enemy.begin(), Enemy.end(), u) == Enemy.end()) {
        classify(u);
      }
    }
  }
}

void TPlaneRoleForm::ButtonClick(bool Fighter) {
  if (AirUnit == nullptr) return;
  Role = Fighter ? TAirRole::rFighter : TAirRole::rBomber;
  if (FNaval) {
    // Kept in the form until OK, so the player can switch between units and change a choice
    // freely.
    FPending[AirUnit] = Role;
    Notify();
    return;
  }
  // An unchanged role makes no record, but the form closes either way.
  if (Role != AirUnit->Role()) PRRecordRole(session_, *AirUnit, Role);
  Close();
}

void TPlaneRoleForm::OKButClick() {
  if (!OKEnabled()) return;
  const TSides side = PRLocalSide(session_);
  bool first = true;
  for (const TUnit* u : ToBeDecided) {
    if (u->Side() != side) continue;
    TRL_NCFB record;
    record.UNum = static_cast<std::uint16_t>(u->ID);
    record.Role = static_cast<std::uint8_t>(RoleOf(*u));
    // All roles go out as one transaction: three units give New, Same, Same. The flag drops only
    // after a record is made, so skipped units cannot use up the New.
    MakeGRLRecord(session_, record, first ? TGRLTransaction::New : TGRLTransaction::Same, true);
    first = false;
  }
  // Cleared after the loop, because RoleOf reads the pending roles while the records are built.
  FPending.clear();
  ModResult = 1;
  Close();
}

void TPlaneRoleForm::CancelButClick() {
  if (FNaval) return;
  ModResult = 2;
  Close();
}

bool TPlaneRoleForm::CloseQuery() {
  if (Closed()) return true;
  if (!FNaval) {
    CancelButClick();
    return true;
  }
  if (!OKEnabled()) return false;
  OKButClick();
  return true;
}

void TPlaneRoleForm::SVToBeDecidedClick(std::size_t Row) {
  if (Row >= ToBeDecided.size()) return;
  UnitUnderCursor = ToBeDecided[Row];
  AirUnit = UnitUnderCursor;
  Notify();
}

namespace {

void PRShowPlaneRoleForm(Session& session, const std::shared_ptr<TPlaneRoleForm>& form) {
  // The session holds the form just for the length of the dialog call. Both the normal and the
  // throwing path reset it, so no stale form stays behind.
  session.view.planeRoleForm = form;
  try {
    OpenGameDialog(session, TPlaneRoleForm::kDialogNumber);
  } catch (...) {
    session.view.planeRoleForm.reset();
    throw;
  }
  session.view.planeRoleForm.reset();
}

void PRAskMissionRole(Session& session, TUnit& U) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local == nullptr || U.Side() != local->Side()) return;
  if (!PRMissionAsksRole(session, U)) {
    // With no question the plane flies as a fighter. A utFighter that already has that role needs
    // no record, but a utCarrierAir gets one even then.
    if (U.Role() != TAirRole::rFighter || U.UnitType() == TUnitType::utCarrierAir) {
      PRRecordRole(session, U, TAirRole::rFighter);
    }
    return;
  }
  auto form = std::make_shared<TPlaneRoleForm>(session, &U);
  form->FormShow();
  PRShowPlaneRoleForm(session, form);
}

void PRAskNavalRoles(Session& session) {
  TKROVGame& game = *session.Game();
  // Read before the loop, which may change the local major power; the closing record names the
  // side that was local at the start.
  const TSides side = PRLocalSide(session);
  for (;;) {
    auto form = std::make_shared<TPlaneRoleForm>(session, nullptr);
    form->FormShow();
    PRShowPlaneRoleForm(session, form);
    const TMajorCountry* local = game.LocalMajorPower();
    if (local == nullptr) break;
    const TNextDecider next = FindNextDecidingMajorPower(session, local->Value);
    if (next.AllDone) break;
    if (next.WaitForOthers || next.NoLocalLeft) {
      // In game mode 1 the next power is taken over on this same computer and asked in turn; in
      // other modes this computer stops deciding here.
      if (next.NoLocalLeft && session.GRL().GameMode == 1) {
        ChangeLocalMajorPower(session, session.countries->Major(next.NextMP));
        continue;
      }
      game.LocalDeciding = false;
      break;
    }
    ChangeLocalMajorPower(session, session.countries->Major(next.NextMP));
  }
  // Every way out of the loop reaches this record, including the one where others are still to
  // decide. It uses Same, so it starts no transaction of its own.
  TRL_NCFD record;
  record.Side = static_cast<std::uint8_t>(side);
  record.TransNum = 0;
  MakeGRLRecord(session, record, TGRLTransaction::Same, true);
}

}  // namespace

void AskPlaneRole(Session& session, TUnit* U) {
  if (U != nullptr) {
    PRAskMissionRole(session, *U);
  } else {
    PRAskNavalRoles(session);
  }
}

bool AssignNavalAirRoleDeciders(Session& session, TNavalCombatHex& Combat) {
  TUnitStack* stack = Combat.NCHStack();
  if (stack == nullptr) return false;
  TKROVGame& game = *session.Game();
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  TMajorCountrySet deciders = 0;
  // Slot 0 is for the Axis and slot 1 for the other side. Each keeps the last deciding power
  // found, and an empty slot later means that side has nothing to decide.
  std::array<TMajorCountry*, 2> lastOfSide{};
  for (int m = 0; m < kMajorCountryCount; ++m) {
    const auto mc = static_cast<TMajorCountries>(m);
    // A side whose 198 came in before this computer reached the step has
    // decided already.
    const TMajorCountry* power = session.countries->Major(mc);
    if (power == nullptr ||
        (power->Side() == TSides::sdAxis ? steps.AxisAirRolesDone : steps.AlliedAirRolesDone)) {
      continue;
    }
    const bool decides = stack->HasUnit([&](const TUnit& u) {
      const TMajorCountry* owner = u.ControllingMajorPower();
      if (owner == nullptr || owner->Value != mc) return false;
      const TUnit* carrier = u.TransportedByWhom();
      // A transported plane takes part only when its transporter is a carrier type; cargo on
      // another unit gives its owner no decision.
      const bool seat = !u.AboardTransport() || (carrier != nullptr && IsCarrierType(carrier->UnitType()));
      const TUnitType t = u.UnitType();
      return seat && stack->EnemyNavalCombatUnitStack(u) &&
             (t == TUnitType::utFighter || t == TUnitType::utCarrierAir) &&
             u.Role() == TAirRole::rUndecided && PRHasAirSea(u) && u.CanFightInNavalAirCombat() &&
             (Combat.UnitIncluded(session, u.Side(), u, true, true) || u.IsTempCarrierPlane());
    });
    if (!decides) continue;
    deciders |= MajorSetOf(mc);
    TMajorCountry* country = session.countries->Major(mc);
    if (country != nullptr) lastOfSide[country->Side() == TSides::sdAxis ? 0 : 1] = country;
  }
  // Leaves before the done flags, the local power and the decider sets are touched, so the caller
  // finds them as they were.
  if (deciders == 0) return false;
  // A side with nobody to decide is done; a deciding side waits for its 198
  // (or has it already).
  if (lastOfSide[0] == nullptr) steps.AxisAirRolesDone = true;
  if (lastOfSide[1] == nullptr) steps.AlliedAirRolesDone = true;
  const TMajorCountry* local = game.LocalMajorPower();
  // The local power must be settled before the question. If it is not a decider, the last decider
  // of its side replaces it, or a fixed power when that side has none: an Allied local with only
  // Axis deciders becomes mcCommonwealth.
  if (local == nullptr || !InMajorSet(deciders, local->Value)) {
    const bool axis = local == nullptr || local->Side() == TSides::sdAxis;
    TMajorCountry* remembered = lastOfSide[axis ? 0 : 1];
    if (remembered == nullptr) {
      remembered = session.countries->Major(axis ? TMajorCountries::mcGermany
                                                 : TMajorCountries::mcCommonwealth);
    }
    game.SetLocalMajorPower(remembered);
  }
  game.NeedToDecideMajorPowers = deciders;
  game.ForceDeciderMP = true;
  SetDeciderGroup(session, deciders);
  // Read again, since the steps above may have replaced the local power.
  const TMajorCountry* now = game.LocalMajorPower();
  if (game.LocalDeciding && now != nullptr && now->Local() && InMajorSet(deciders, now->Value)) {
    AskPlaneRole(session, nullptr);
  }
  // True means that some power has to decide, even when the question was not asked on this
  // computer.
  return true;
}

void SideAssignedAirRoles(Session& session, TSides Side) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  TMajorCountrySet done = 0;
  for (int m = 0; m < kMajorCountryCount; ++m) {
    const auto mc = static_cast<TMajorCountries>(m);
    const TMajorCountry* country = session.countries->Major(mc);
    if (country != nullptr && country->Side() == Side) done |= MajorSetOf(mc);
  }
  // The complement keeps every power outside Side: if two powers of this side and one of the other
  // were still to decide, just the other one remains in each of the three sets.
  const auto left = static_cast<TMajorCountrySet>(~done);
  game->NeedToDecideMajorPowers &= left;
  game->SkippedMajorPowers &= left;
  game->SetDeciderMPGroup(game->DeciderMPGroup() & left);
}

}  // namespace veltrana
