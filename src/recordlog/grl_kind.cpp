/*
 * Turns declared record kinds into lines of text and back, driven by a table of field rows instead
 * of code per kind. Declaring a kind puts it in the kind table with MsgID as row 0, and the
 * builder functions then append one row for each further field or array element. Writing and
 * reading walk those rows in order and reach each member through its byte offset, so row order is
 * line order. Counted lists and runs depend on a count field that stands earlier in the same rows.
 * Beside the rows each kind keeps number ranges, which let a plain line of numbers be checked
 * without building a record.
 */
#include "recordlog/grl_kind.h"

#include "recordlog/grl_line.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace veltrana {

// The views point at string literals, so they stay valid for the whole run. The two run types need
// their own spelling here because an enumerator cannot contain the "*".
std::string_view GRLFieldTypeLetters(TGRLFieldType type) {
  switch (type) {
    case TGRLFieldType::I:
      return "I";
    case TGRLFieldType::b:
      return "b";
    case TGRLFieldType::u:
      return "u";
    case TGRLFieldType::W:
      return "W";
    case TGRLFieldType::B:
      return "B";
    case TGRLFieldType::S:
      return "S";
    case TGRLFieldType::H:
      return "H";
    case TGRLFieldType::L:
      return "L";
    case TGRLFieldType::Lt:
      return "Lt";
    case TGRLFieldType::Lh:
      return "Lh";
    case TGRLFieldType::bs:
      return "b*";
    case TGRLFieldType::Hs:
      return "H*";
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return "?";
}

namespace {

// The member a field describes, in a record of its kind.
template <class V>
V& Member(TGRLRecord& record, const TGRLFieldInfo& field) {
  // V has to be the member's real type. Nothing checks it here: the callers pick V from
  // field.Type, and the typed declaration methods tied that letter to the member's type.
  return *reinterpret_cast<V*>(reinterpret_cast<char*>(&record) + field.Offset);
}
template <class V>
const V& Member(const TGRLRecord& record, const TGRLFieldInfo& field) {
  return *reinterpret_cast<const V*>(reinterpret_cast<const char*>(&record) + field.Offset);
}

// The value of a count field, whatever its number type.
std::int64_t CountValue(const TGRLRecord& record, const TGRLFieldInfo& count) {
  switch (count.Type) {
    case TGRLFieldType::I:
      return Member<std::int32_t>(record, count);
    case TGRLFieldType::W:
      return Member<std::uint16_t>(record, count);
    default:
      return Member<std::uint8_t>(record, count);
  }
}

template <class Item>
void CheckCount(const TGRLKind& kind, const TGRLFieldInfo& field, const TGRLRecord& record,
                const char* what, const char* items) {
  // Item must match the vector's element type, as the cast in Member relies on it. Both tests have
  // to pass: three items with a count field of 2 throw, and so do eleven items under a limit of 10
  // even when the count field also says 11.
  const std::vector<Item>& values = Member<std::vector<Item>>(record, field);
  const std::int64_t count =
      CountValue(record, kind.Fields()[static_cast<std::size_t>(field.CountField)]);
  if (values.size() > static_cast<std::size_t>(field.Limit) ||
      static_cast<std::int64_t>(values.size()) != count) {
    throw EGRLWrite("kind " + std::to_string(kind.Id()) + ": " + what + " " + field.Name +
                    " holds " + std::to_string(values.size()) + " " + items + ", its count says " +
                    std::to_string(count));
  }
}

}  // namespace

std::string TGRLKind::Write(const TGRLRecord& record) const {
  if (!hasLineForm_) throw EGRLWrite("kind " + std::to_string(id_) + " has no line form");
  TGRLLineWriter writer;
  writer.WriteInteger(id_);
  // Starts at 1 because row 0 is MsgID, already written from id_. A record whose own MsgID holds
  // something else still gets this kind's number.
  for (std::size_t i = 1; i < fields_.size(); ++i) {
    const TGRLFieldInfo& f = fields_[i];
    switch (f.Type) {
      case TGRLFieldType::I:
        writer.WriteInteger(Member<std::int32_t>(record, f));
        break;
      case TGRLFieldType::b:
      case TGRLFieldType::u:
        writer.WriteByte(Member<std::uint8_t>(record, f));
        break;
      case TGRLFieldType::W:
        writer.WriteWord(Member<std::uint16_t>(record, f));
        break;
      case TGRLFieldType::B:
        writer.WriteBoolean(Member<bool>(record, f));
        break;
      case TGRLFieldType::S:
        writer.WriteString(Member<std::string>(record, f));
        break;
      case TGRLFieldType::H:
        writer.WriteHex(Member<TSmallPoint>(record, f));
        break;
      case TGRLFieldType::L:
        writer.WriteLocation(Member<TUnitLocation>(record, f));
        break;
      case TGRLFieldType::Lt:
        // The count is checked before the items go out, because ReadField refuses a list whose
        // length differs from its count field.
        CheckCount<TGRLUnitItem>(*this, f, record, "list", "items");
        writer.WriteUnitList(Member<std::vector<TGRLUnitItem>>(record, f));
        break;
      case TGRLFieldType::Lh:
        CheckCount<TGRLHexsideItem>(*this, f, record, "list", "items");
        writer.WriteHexsideList(Member<std::vector<TGRLHexsideItem>>(record, f));
        break;
      case TGRLFieldType::bs:
        // A run has no marks around it, so the count field alone tells the reader where it ends. A
        // wrong count would shift the fields that follow.
        CheckCount<std::uint8_t>(*this, f, record, "run", "fields");
        for (std::uint8_t v : Member<std::vector<std::uint8_t>>(record, f)) writer.WriteByte(v);
        break;
      case TGRLFieldType::Hs:
        CheckCount<TSmallPoint>(*this, f, record, "run", "fields");
        for (TSmallPoint v : Member<std::vector<TSmallPoint>>(record, f)) writer.WriteHex(v);
        break;
    }
  }
  // The length is known only once all fields are written, so an overlong record is refused here as
  // a whole and no shortened line is returned.
  if (writer.Line().size() > kMaxGRLLineLength) {
    throw EGRLWrite("kind " + std::to_string(id_) + ": line longer than " +
                    std::to_string(kMaxGRLLineLength) + " characters");
  }
  return writer.TakeLine();
}

namespace {

// One field of a line into its member; false with the reader's reason.
bool ReadField(TGRLLineReader& reader, const TGRLKind& kind, const TGRLFieldInfo& f,
               TGRLRecord& record) {
  // Fields must be read in row order: the list and run cases take their count from the record,
  // where an earlier call has just stored it.
  switch (f.Type) {
    case TGRLFieldType::I:
      return reader.ReadInteger(Member<std::int32_t>(record, f));
    case TGRLFieldType::b:
    case TGRLFieldType::u:
      return reader.ReadByte(Member<std::uint8_t>(record, f));
    case TGRLFieldType::W:
      return reader.ReadWord(Member<std::uint16_t>(record, f));
    case TGRLFieldType::B:
      return reader.ReadBoolean(Member<bool>(record, f));
    case TGRLFieldType::S:
      return reader.ReadString(Member<std::string>(record, f));
    case TGRLFieldType::H:
      return reader.ReadHex(Member<TSmallPoint>(record, f));
    case TGRLFieldType::L:
      return reader.ReadLocation(Member<TUnitLocation>(record, f));
    case TGRLFieldType::Lt:
    case TGRLFieldType::Lh: {
      auto& count = kind.Fields()[static_cast<std::size_t>(f.CountField)];
      std::size_t size = 0;
      if (f.Type == TGRLFieldType::Lt) {
        auto& items = Member<std::vector<TGRLUnitItem>>(record, f);
        if (!reader.ReadUnitList(items)) return false;
        size = items.size();
      } else {
        auto& items = Member<std::vector<TGRLHexsideItem>>(record, f);
        if (!reader.ReadHexsideList(items)) return false;
        size = items.size();
      }
      // A list shows its own length, so it is read first and compared with the count field
      // afterwards. A run, below, needs the count before it can start.
      if (static_cast<std::int64_t>(size) != CountValue(record, count)) {
        return reader.Fail("the list's count differs from its count field");
      }
      return true;
    }
    case TGRLFieldType::bs:
    case TGRLFieldType::Hs: {
      const std::int64_t n =
          CountValue(record, kind.Fields()[static_cast<std::size_t>(f.CountField)]);
      if (n < 0 || n > f.Limit) return reader.Fail("a run's count is above its limit");
      if (f.Type == TGRLFieldType::bs) {
        auto& values = Member<std::vector<std::uint8_t>>(record, f);
        // assign drops whatever a reused record held and leaves exactly n elements. A count of 0
        // gives an empty run and consumes no field.
        values.assign(static_cast<std::size_t>(n), 0);
        for (std::uint8_t& v : values) {
          if (!reader.ReadByte(v)) return false;
        }
      } else {
        auto& values = Member<std::vector<TSmallPoint>>(record, f);
        values.assign(static_cast<std::size_t>(n), TSmallPoint{});
        for (TSmallPoint& v : values) {
          if (!reader.ReadHex(v)) return false;
        }
      }
      return true;
    }
  }
  return false;
}

}  // namespace

bool TGRLKind::ReadInto(std::string_view line, TGRLRecord& record, std::string& error) const {
  if (!hasLineForm_) {
    error = "kind " + std::to_string(id_) + " has no line form";
    return false;
  }
  TGRLLineReader reader(line);
  // Unlike Write, this begins at row 0, so the line's own number lands in record.MsgID and can be
  // compared below.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (!ReadField(reader, *this, fields_[i], record)) {
      // Positions in the message count from 1: row 4 is reported as field 5.
      error = "field " + std::to_string(i + 1) + " (" + fields_[i].Name + "): " + reader.Error();
      return false;
    }
  }
  // Checked after all fields, so a line of another kind may fail earlier with a field error
  // instead of this one.
  if (record.MsgID != id_) {
    error = "line of kind " + std::to_string(record.MsgID) + " read as kind " + std::to_string(id_);
    return false;
  }
  if (!reader.AtEnd()) {
    error = "more fields than kind " + std::to_string(id_) + " has";
    return false;
  }
  return true;
}

// Must run straight after each push to fields_, since it looks at the last row. It keeps
// numberRanges_ in step with fields_ while all rows are numbers or Booleans. After the first other
// type the indexes may drift apart, which does no harm because numbersOnly_ is then false and
// ReadsAsWritten stops before using them.
void TGRLKind::NoteField() {
  const TGRLFieldInfo& f = fields_.back();
  static const TGRLRecord probe;
  const auto msgId = static_cast<std::uint32_t>(reinterpret_cast<const char*>(&probe.MsgID) -
                                                reinterpret_cast<const char*>(&probe));
  switch (f.Type) {
    case TGRLFieldType::I:
      numberRanges_.push_back({INT32_MIN, INT32_MAX});
      break;
    case TGRLFieldType::b:
    case TGRLFieldType::u:
      numberRanges_.push_back({0, 255});
      break;
    case TGRLFieldType::W:
      numberRanges_.push_back({0, 65535});
      break;
    case TGRLFieldType::B:
      // The widest range, so a Boolean field accepts any number the scan lets through.
      numberRanges_.push_back({INT64_MIN, INT64_MAX});
      break;
    default:
      numbersOnly_ = false;
      return;
  }
  // The row is recognised by type and offset, not by its name.
  if (f.Type == TGRLFieldType::I && f.Offset == msgId) {
    msgIdField_ = static_cast<int>(fields_.size() - 1);
  }
}

// The quick form of ReadInto for the common line: at most ten digits after
// an optional "-", in range, fields parted by single commas, the MsgID
// field holding this kind. Anything else is left to ReadInto.
bool TGRLKind::ReadsAsWritten(std::string_view line) const {
  // The empty test also protects the pointer to the last range below, which is computed from the
  // size minus one.
  if (!hasLineForm_ || !numbersOnly_ || numberRanges_.empty() ||
      line.size() > kMaxGRLLineLength) {
    return false;
  }
  const char* p = line.data();
  const char* const end = p + line.size();
  const TNumberRange* range = numberRanges_.data();
  const TNumberRange* const last = range + numberRanges_.size() - 1;
  const TNumberRange* const msgId = msgIdField_ >= 0 ? numberRanges_.data() + msgIdField_ : nullptr;
  for (;; ++range) {
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    std::uint64_t magnitude = 0;
    while (p != end) {
      // Characters below '0' wrap to large values in the unsigned cast, so one comparison rejects
      // all non-digits: a comma gives 44 - 48 = -4, which becomes 252.
      const auto digit = static_cast<unsigned char>(*p - '0');
      if (digit >= 10) break;
      magnitude = magnitude * 10 + digit;
      ++p;
    }
    const auto count = p - digits;
    // A long digit string may have wrapped the unsigned magnitude, so the digit count is tested
    // before the value is used. Ten digits give at most 9999999999, which fits a signed 64-bit
    // number.
    if (count == 0 || count > 10) return false;
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < range->Low || value > range->High) return false;
    if (range == msgId && value != id_) return false;
    // After the last field the line must be used up, so a trailing comma or an extra field gives
    // false.
    if (range == last) return p == end;
    if (p == end || *p != ',') return false;
    ++p;
  }
}

std::unique_ptr<TGRLRecord> TGRLKind::Read(std::string_view line, std::string& error) const {
  std::unique_ptr<TGRLRecord> record = NewRecord();
  // On failure the partly filled record is freed here and the caller gets only the reason.
  if (!ReadInto(line, *record, error)) return nullptr;
  return record;
}

namespace grl_detail {

void KindBuilder::AddField(TGRLKind& kind, const char* name, TGRLFieldType type,
                           std::size_t offset) {
  // -1 and 0 mark a row with no count field and no limit.
  kind.fields_.push_back({std::string(name), type, -1, 0, static_cast<std::uint32_t>(offset)});
  kind.NoteField();
}

// The count member is matched by offset, and its row index is stored. An index stays right when
// fields_ grows, where a pointer to the row might not.
void KindBuilder::AddCounted(TGRLKind& kind, const char* name, TGRLFieldType type,
                             std::size_t offset, std::size_t countOffset, int limit) {
  const auto& fields = kind.fields_;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TGRLFieldType t = fields[i].Type;
    // These are the types CountValue can read; a Boolean at the same offset would not be accepted.
    const bool number = t == TGRLFieldType::I || t == TGRLFieldType::b || t == TGRLFieldType::u ||
                        t == TGRLFieldType::W;
    if (number && fields[i].Offset == countOffset) {
      kind.fields_.push_back({std::string(name), type, static_cast<int>(i), limit,
                              static_cast<std::uint32_t>(offset)});
      kind.NoteField();
      return;
    }
  }
  throw EGRLDeclaration("kind " + std::to_string(kind.Id()) + ": the count of " +
                        std::string(name) + " is not declared before it");
}

void KindBuilder::AddArray(TGRLKind& kind, const char* name, TGRLFieldType type, std::size_t offset,
                           std::size_t count, std::size_t stride) {
  for (std::size_t i = 0; i < count; ++i) {
    std::string element(name);
    element += '[';
    element += std::to_string(i);
    element += ']';
    // Each element becomes an ordinary row with no count field. With offset 40 and stride 1, three
    // elements named "X" become X[0], X[1] and X[2] at 40, 41 and 42.
    kind.fields_.push_back(
        {std::move(element), type, -1, 0, static_cast<std::uint32_t>(offset + i * stride)});
    kind.NoteField();
  }
}

void KindBuilder::SetCodeText(TGRLKind& kind, std::string text) {
  // Replaces the entire text NewKind composed, code included.
  kind.codeText_ = std::move(text);
}

void KindBuilder::SetNoLineForm(TGRLKind& kind) {
  // From here on Write throws, and both ReadInto and ReadsAsWritten return false for the kind.
  kind.hasLineForm_ = false;
}

void KindBuilder::SetMasterOnly(TGRLKind& kind) {
  kind.masterOnly_ = true;
}

// Checks only the rows present at the time of the call, so it belongs after the last field.
void KindBuilder::SetAppliedAsWritten(TGRLKind& kind) {
  for (const TGRLFieldInfo& f : kind.fields_) {
    switch (f.Type) {
      case TGRLFieldType::I:
      case TGRLFieldType::b:
      case TGRLFieldType::u:
      case TGRLFieldType::W:
      case TGRLFieldType::B:
        // Continues the loop over the fields, not just the switch.
        continue;
      default:
        throw std::logic_error("kind " + std::to_string(kind.id_) + ": field " + f.Name +
                               " is not given back unchanged by its line");
    }
  }
  // Takes the value hasLineForm_ has now, so NoLineForm has to be called earlier to be taken into
  // account.
  kind.appliedAsWritten_ = kind.hasLineForm_;
}

}  // namespace grl_detail

// One slot more than the highest number, so a kind's number is its index; slot 0 stays empty.
TGRLKindTable::TGRLKindTable() : kinds_(kMaxGRLKind + 1) {}

TGRLKind& TGRLKindTable::NewKind(TGRLKindId id, std::string_view code,
                                 std::string_view description) {
  if (id < 1 || id > kMaxGRLKind) {
    throw EGRLDeclaration("kind " + std::to_string(id) + " is out of range");
  }
  // Both checks come before anything is built, so a refused declaration leaves the table as it
  // was.
  if (kinds_[id]) throw EGRLDeclaration("kind " + std::to_string(id) + " declared twice");
  auto kind = std::make_unique<TGRLKind>();
  kind->id_ = id;
  kind->code_ = code;
  // Code "UDes" with description "Destroy unit" gives "UDes: Destroy unit".
  kind->codeText_ = kind->code_;
  kind->codeText_ += ": ";
  kind->codeText_ += description;
  kind->fields_.reserve(16);
  // MsgID is written by TGRLKind::Write itself, as the kind's number.
  static const TGRLRecord probe;
  const auto msgID = static_cast<std::uint32_t>(reinterpret_cast<const char*>(&probe.MsgID) -
                                                reinterpret_cast<const char*>(&probe));
  // Has to be the first row, as Write skips row 0 on the assumption that it is MsgID.
  kind->fields_.push_back({"MsgID", TGRLFieldType::I, -1, 0, msgID});
  kind->NoteField();
  kinds_[id] = std::move(kind);
  // Read back from the table because the local pointer was emptied by the move. The kind lives on
  // the heap, so the reference held by the declaration stays valid while the table keeps it.
  return *kinds_[id];
}

// The kind must already be declared, and it takes one effect at most. TGRLKind::Apply calls the
// stored pointer directly, so HasApplier is to be asked first.
void TGRLKindTable::AttachEffect(TGRLKindId id, TGRLEffect effect) {
  TGRLKind* kind = Find(id);
  if (kind == nullptr) throw EGRLDeclaration("kind " + std::to_string(id) + " not declared");
  if (kind->effect_ != nullptr) {
    throw EGRLDeclaration("kind " + std::to_string(id) + " has two effects");
  }
  kind->effect_ = effect;
}

const TGRLKind* TGRLKindTable::Find(TGRLKindId id) const {
  // The range test guards the index. Null therefore means either a number out of range or one that
  // was not declared.
  if (id < 1 || id > kMaxGRLKind) return nullptr;
  return kinds_[id].get();
}

TGRLKind* TGRLKindTable::Find(TGRLKindId id) {
  if (id < 1 || id > kMaxGRLKind) return nullptr;
  return kinds_[id].get();
}

std::vector<const TGRLKind*> TGRLKindTable::All() const {
  std::vector<const TGRLKind*> all;
  // Slots are in number order, so the result is too, with gaps left out. The pointers remain owned
  // by the table.
  for (const auto& kind : kinds_) {
    if (kind) all.push_back(kind.get());
  }
  return all;
}

}  // namespace veltrana
