#pragma once
// The alignment and force-pool records: a minor country aligned with a major
// power (109), the interned Allied units (508) and the special Polish units
// (509) joining the force pool, a minor country's units added to a major
// power's force pool (107), the reserves called out (104) and the United
// States' failed declaration (98).

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TGRLKindTable;
struct TRL_AMin;
struct TRL_CMin;
struct TRL_CRes;
struct TRL_DOWC;
struct TRL_DOWP;
struct TRL_DOWA;
struct TRL_DOWN;
struct TRL_OcPF;
struct TRL_OcUA;

// The Commonwealth's computer adds the special Polish units: it picks the
// two units (a motorized and a mechanized corps of Poland's conquered units
// whose year has come, at random) and records their change of country (84)
// and their place in the force pool (38), then record 509. Once a game.
void AddPolishUnitsToForcePool(Session& session);
// The scenario set-up's Polish units: picked and placed at once, without a
// message. Once a game.
void ApplyPolishUnitsToForcePool(Session& session);

// Records 93 and 94: Declarer declares war on Target (Flag: a declaration
// the game made, not a player; Drawing_A_Chit: it counts for the United
// States' entry chits), with the message, the United States' own option,
// the Day of Infamy's declarations of Germany and Italy, and the relocation
// the master starts afterwards (major_power_declare_war.cpp).
void ApplyDeclareWar(Session& session, TCountryID Declarer, TCountryID Target, bool Flag,
                     bool Drawing_A_Chit);
void ApplyDeclareWarOnMajorPower(Session& session, const TRL_DOWP& record);
void ApplyDeclareWarOnMinorCountry(Session& session, const TRL_DOWC& record);

void ApplyAlignMinor(Session& session, const TRL_AMin& record);
void ApplyInternedUnitsToForcePool(Session& session, const TRL_OcPF& record);
void ApplyPolishUnitsAdded(Session& session, const TRL_OcUA& record);
void ApplyMinorAddedToForcePool(Session& session, const TRL_CMin& record);
void ApplyReservesCalledOut(Session& session, const TRL_CRes& record);
// Record 95: the United States' attempt, its flags on every computer.
void ApplyUSDeclarationAttempt(Session& session, const TRL_DOWA& record);
void ApplyUSDeclarationFailed(Session& session, const TRL_DOWN& record);

}  // namespace veltrana
