#pragma once
// Carrying out records: every record, local or received, is applied from its
// line, so the line is the one form of an action on every computer.

#include <string>
#include <string_view>

#include "recordlog/grl_record.h"

namespace veltrana {

class Session;
class TUnit;

// Applies a line of kind Id, made here (Local) or received. A line that does
// not read as its kind is refused whole with a trace line; a kind without an
// effect yet changes nothing. True when the line was read and applied; the
// kind's record variable (TGRLState::Record) then holds what it read, and
// `created` the unit its effect created, if it made one.
bool UseGRL(Session& session, TGRLKindId Id, std::string_view line, bool Local,
            TUnit** created = nullptr);

// Applies a record made here of a kind applied as written (TGRLKind::
// AppliedAsWritten) as UseGRL applies its line, which would read back to the
// same record, without reading that line. False, with nothing done, for
// any other kind or a record of another kind.
bool UseGRLRecord(Session& session, TGRLKindId Id, const TGRLRecord& Written,
                  TUnit** created = nullptr);

// A line from another computer: refused with a trace line when it does not
// read as a record, or when this computer is the master of an Internet game
// and the kind is one only the master writes; otherwise it goes to the
// record log and waits in MessageGRLsReceived. Its entry and transaction
// numbers become this computer's when it is applied (UseGRL). True when
// accepted.
bool ReceiveGRLLine(Session& session, std::string_view line);

// The line reads whole as a record of a kind with a line form; else the
// reason is in Error. Nothing changes either way.
bool GRLLineReads(Session& session, std::string_view line, std::string& Error);

// The kind a line names in its first field, 0 when it names none.
TGRLKindId KindOfLine(std::string_view line);

// Moves received lines along their lists (TMessControl).
void MessageDispatch(Session& session);
void DecisionTransfer(Session& session);

}  // namespace veltrana
