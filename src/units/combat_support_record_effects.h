#pragma once
// The supports that a stack moved onto a declared land combat gives it: the
// shore bombardment of naval units (record 315) and the HQ supporting the
// attack (559) or the defence (560). Every computer applies them alike.

#include <cstdint>

namespace veltrana {

class Session;
struct TRL_LASB;
struct TRL_HQAtA;
struct TRL_HQAtD;

// A bombardment factor in whole ten-thousandths: shore bombardment is added
// to a combat, and taken back from it, in these units.
std::int64_t ShoreSupportTenThousandths(double Factor);

void ApplyLASB(Session& session, const TRL_LASB& record);
void ApplyHQAtA(Session& session, const TRL_HQAtA& record);
void ApplyHQAtD(Session& session, const TRL_HQAtD& record);

}  // namespace veltrana
