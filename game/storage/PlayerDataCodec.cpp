/*
 * Converts the player's record to and from the byte layout of a .NET BinaryFormatter stream:
 * header, library, class description, values and end mark. EncodePlayerData appends these parts
 * through Writer with fixed ids. DecodePlayerData runs the Read functions in the same order over
 * one Reader, and the first refusal stops the chain and becomes the error text. Both directions
 * walk the kMembers table, so names, order and fields stay in step. Only this one shape of object
 * graph is accepted.
 */
#include "game/storage/PlayerDataCodec.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace {

// The numbers are the format's own record types and go into the file as single bytes, so they
// can't be renumbered.
enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithMembersAndTypes = 5,
  MessageEnd = 11,
  BinaryLibrary = 12,
};
constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr uint8_t kPrimitiveTypeInt32 = 8;

// BinaryFormatter numbers the root object 1 and its assembly 2, and always
// writes these header values for a plain object graph.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;

// The game's own .NET assembly, so its build reads our saves as its own.
constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Compared exactly when reading, unlike the library name.
constexpr std::string_view kClassName = "PlayerData";

// Pairs a name in the stream with the field it fills, so one loop can serve every member.
struct Member {
  std::string_view name;
  int32_t PlayerData::*field;
};
// The order here is the order in the stream. Adding, removing or renaming an entry makes existing
// saves unreadable, since the decoder insists on the same count and names.
constexpr std::array<Member, 6> kMembers{{
    {"curentReachedLevel", &PlayerData::curentReachedLevel},
    {"extraHealth", &PlayerData::extraHealth},
    {"noPlayedGames", &PlayerData::noPlayedGames},
    {"totalWatchedRewardAds", &PlayerData::totalWatchedRewardAds},
    {"dataversion", &PlayerData::dataversion},
    {"noCustomSession", &PlayerData::noCustomSession},
}};

// A string's length goes first, 7 bits a byte, low bits first.
constexpr std::size_t LengthPrefixSize(std::size_t length) {
  // Up to 127 takes one byte. A length of 300 takes two: it is over 127, and 300 >> 7 leaves 2.
  std::size_t size = 1;
  for (; length >= 0x80; length >>= 7) ++size;
  return size;
}

constexpr std::size_t StringSize(std::string_view text) {
  return LengthPrefixSize(text.size()) + text.size();
}

// Lets the encoder allocate once.
constexpr std::size_t EncodedSize() {
  // The sum is 17 for the header, 76 for the library, 20 for the start of the class, 131 for the
  // six members, then 4 and 1: 249 bytes. It must follow any change to what EncodePlayerData
  // writes.
  std::size_t size = 1 + 4 * 4;                          // header
  size += 1 + 4 + StringSize(kLibraryName);              // library
  size += 1 + 4 + StringSize(kClassName) + 4;            // class up to its member count
  for (const Member& member : kMembers) {
    size += StringSize(member.name) + 1 + 1 + 4;         // name, two type bytes, value
  }
  size += 4;                                             // class's LibraryId
  return size + 1;                                       // message end
}

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

std::string Number(int64_t value) { return std::to_string(value); }

// Names the record types .NET writes, so a refusal says what it found instead.
std::string RecordTypeName(uint8_t type) {
  // Indexed by the type number. The empty entries hold places 18 to 20, so that MethodCall lands
  // on 21, and they are reported as unknown.
  static constexpr std::array<std::string_view, 23> kNames = {
      "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
      "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
      "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
      "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
      "ArraySingleObject", "ArraySingleString", "", "", "", "MethodCall", "MethodReturn"};
  if (type < kNames.size() && !kNames[type].empty()) {
    return Join({"the ", kNames[type], " record (", Number(type), ")"});
  }
  return Join({"unknown record type ", Number(type)});
}

// A name from a damaged file may hold anything: keep the message short and printable.
std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string quoted = "\"";
  for (char c : text.substr(0, kShown)) {
    // A plain char may be negative for bytes from 0x80 up, which would spoil both the range test
    // and the index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    // Quotes and backslashes are escaped as well, so that they can't be mistaken for the closing
    // quote or for an escape: a quote comes out as \x22.
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      quoted += c;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      quoted += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  if (text.size() > kShown) quoted += "...";
  return quoted + "\"";
}

// Appends fields to a byte vector. The capacity is only a reservation, so a wrong estimate costs
// an allocation and not data.
class Writer {
 public:
  explicit Writer(std::size_t capacity) { bytes.reserve(capacity); }

  void Byte(uint8_t value) { bytes.push_back(value); }
  void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }

  void Int32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // Lowest byte first: 50 becomes 32 00 00 00 in hex. The unsigned copy makes negative values
    // plain bit patterns, so -1 is four FF bytes.
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(bits >> shift));
  }

  void String(std::string_view text) {
    std::size_t length = text.size();
    // Each byte with the top bit set announces another. A length of 300 is written as AC 02: the
    // low seven bits 2C with the top bit added, then 2.
    for (; length >= 0x80; length >>= 7) Byte(static_cast<uint8_t>(length | 0x80));
    Byte(static_cast<uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }

  std::vector<uint8_t> Take() { return std::move(bytes); }

 private:
  std::vector<uint8_t> bytes;
};

// Reads fields off the span, bounds-checked; the first refusal is kept as
// "offset N: reason", N being where the offending field starts.
class Reader {
 public:
  // The reader keeps a view and no copy, so the input must outlive it and every string view it
  // hands out.
  explicit Reader(std::span<const uint8_t> bytes) : bytes(bytes) {}

  // Reads a record type and refuses any other than the expected one.
  bool Record(RecordType expected, std::string_view name) {
    // Noted before anything is consumed, so that a refusal names the start of the field and not
    // the place where reading stopped.
    fieldStart = offset;
    if (offset == bytes.size()) return Fail(Join({"stream ends where the ", name, " record belongs"}));
    const uint8_t type = bytes[offset++];
    if (type == static_cast<uint8_t>(expected)) return true;
    return Fail(Join({"expected the ", name, " record, found ", RecordTypeName(type)}));
  }

  bool Byte(std::string_view what, uint8_t& value) {
    fieldStart = offset;
    const uint8_t* data = Take(what, 1);
    if (data == nullptr) return false;
    value = data[0];
    return true;
  }

  bool Int32(std::string_view what, int32_t& value) {
    fieldStart = offset;
    const uint8_t* data = Take(what, 4);
    if (data == nullptr) return false;
    uint32_t bits = 0;
    // Works from the highest byte down, which undoes the lowest-first order: 32 00 00 00 gives 50.
    for (int index = 3; index >= 0; --index) bits = (bits << 8) | data[index];
    value = static_cast<int32_t>(bits);
    return true;
  }

  // Int32 has already noted where the value starts, so a mismatch is reported at the value itself
  // and not after it.
  bool ExpectInt32(std::string_view what, int32_t expected) {
    int32_t value = 0;
    if (!Int32(what, value)) return false;
    if (value == expected) return true;
    return Fail(Join({what, " is ", Number(value), ", expected ", Number(expected)}));
  }

  // The text is a view into the input: nothing is allocated from a length read off the stream.
  bool String(std::string_view what, std::string_view& text) {
    fieldStart = offset;
    uint32_t length = 0;
    if (!Length(what, length)) return false;
    // Checked before the text is taken, so an absurd length is reported as too long and not as a
    // stream cut short.
    if (length > kPlayerDataMaxStringBytes) {
      return Fail(Join({what, " is ", Number(length), " bytes long, more than the ",
                        Number(kPlayerDataMaxStringBytes), " allowed"}));
    }
    const uint8_t* data = Take(what, length);
    if (data == nullptr) return false;
    text = std::string_view(reinterpret_cast<const char*>(data), length);
    return true;
  }

  // Returns false so that a check can refuse and leave in one statement. A later call would
  // overwrite the text; the first reason survives because callers stop at the first false.
  bool Fail(const std::string& reason) {
    error = Join({"offset ", Number(static_cast<int64_t>(fieldStart)), ": ", reason});
    return false;
  }

  std::string TakeError() { return std::move(error); }

 private:
  // 1 to 5 bytes, 7 bits each; the fifth may carry only the top bits of a 31-bit value.
  bool Length(std::string_view what, uint32_t& length) {
    uint32_t value = 0;
    for (int index = 0;; ++index) {
      const uint8_t* data = Take(what, 1);
      if (data == nullptr) return false;
      const uint8_t byte = *data;
      // Four bytes have supplied 28 bits by now, so only 3 more fit into 31: the largest fifth
      // byte is 7. A set top bit would ask for a sixth byte.
      if (index == 4 && byte > 0x07) {
        return Fail(Join({"length of ", what,
                          (byte & 0x80) ? " runs past 5 bytes" : " is over 2^31 - 1"}));
      }
      value |= static_cast<uint32_t>(byte & 0x7F) << (7 * index);
      if ((byte & 0x80) == 0) {  // always the case by the fifth byte, checked above
        // A zero last byte adds nothing: 85 00 would mean 5, just as 05 does. Refusing it leaves
        // one spelling for each length.
        if (index > 0 && byte == 0) {
          return Fail(Join({"length of ", what, " is overlong (ends in a zero byte)"}));
        }
        length = value;
        return true;
      }
    }
  }

  const uint8_t* Take(std::string_view what, std::size_t count) {
    // Compares with what is left instead of adding count to offset, so a huge count can't wrap
    // round. The offset therefore never passes the end.
    const std::size_t left = bytes.size() - offset;
    if (left < count) {
      Fail(Join({"stream cut short in ", what, ": needs ", Number(static_cast<int64_t>(count)),
                 ", ", Number(static_cast<int64_t>(left)), " bytes left"}));
      return nullptr;
    }
    const uint8_t* data = bytes.data() + offset;
    offset += count;
    return data;
  }

  std::span<const uint8_t> bytes;
  std::size_t offset = 0;
  std::size_t fieldStart = 0;
  std::string error;
};

// The root id is handed on and not compared with 1; what counts is that the class record later
// names the same id.
bool ReadHeader(Reader& in, int32_t& rootId) {
  return in.Record(RecordType::SerializedStreamHeader, "SerializationHeader") &&
         in.Int32("RootId", rootId) && in.ExpectInt32("HeaderId", kHeaderId) &&
         in.ExpectInt32("MajorVersion", kMajorVersion) &&
         in.ExpectInt32("MinorVersion", kMinorVersion);
}

// Any assembly name is accepted: the same record saved by another build names its own.
bool ReadLibrary(Reader& in, int32_t& libraryId) {
  std::string_view name;
  return in.Record(RecordType::BinaryLibrary, "BinaryLibrary") &&
         in.Int32("LibraryId", libraryId) && in.String("library name", name);
}

// Checks that the class is the root object and has exactly the expected name, member count and
// member names, in table order.
bool ReadClassInfo(Reader& in, int32_t rootId) {
  int32_t objectId = 0;
  if (!in.Record(RecordType::ClassWithMembersAndTypes, "ClassWithMembersAndTypes") ||
      !in.Int32("ObjectId", objectId)) {
    return false;
  }
  if (objectId != rootId) {
    return in.Fail(Join({"class ObjectId ", Number(objectId), " is not the header's RootId ",
                         Number(rootId)}));
  }
  std::string_view className;
  if (!in.String("class name", className)) return false;
  if (className != kClassName) {
    return in.Fail(Join({"class is ", Quote(className), ", expected ", Quote(kClassName)}));
  }
  int32_t memberCount = 0;
  if (!in.Int32("member count", memberCount)) return false;
  // Settled before the names are read, so the loop below takes exactly as many as the stream
  // announces.
  if (memberCount != static_cast<int32_t>(kMembers.size())) {
    return in.Fail(Join({"member count is ", Number(memberCount), ", expected ",
                         Number(kMembers.size())}));
  }
  for (std::size_t index = 0; index < kMembers.size(); ++index) {
    std::string_view name;
    if (!in.String("member name", name)) return false;
    if (name != kMembers[index].name) {
      return in.Fail(Join({"member ", Number(static_cast<int64_t>(index)), " is ", Quote(name),
                           ", expected ", Quote(kMembers[index].name)}));
    }
  }
  return true;
}

// Two loops, because the stream holds all six binary types first and the six primitive types after
// them, not in pairs.
bool ReadMemberTypes(Reader& in) {
  for (const Member& member : kMembers) {
    uint8_t binaryType = 0;
    if (!in.Byte("member binary type", binaryType)) return false;
    if (binaryType != kBinaryTypePrimitive) {
      return in.Fail(Join({"member ", member.name, " has binary type ", Number(binaryType),
                           ", expected Primitive (0)"}));
    }
  }
  for (const Member& member : kMembers) {
    uint8_t primitiveType = 0;
    if (!in.Byte("member primitive type", primitiveType)) return false;
    if (primitiveType != kPrimitiveTypeInt32) {
      return in.Fail(Join({"member ", member.name, " has primitive type ", Number(primitiveType),
                           ", expected Int32 (8)"}));
    }
  }
  return true;
}

bool ReadClass(Reader& in, int32_t rootId, int32_t libraryId, PlayerData& record) {
  if (!ReadClassInfo(in, rootId) || !ReadMemberTypes(in)) return false;
  int32_t classLibraryId = 0;
  if (!in.Int32("class LibraryId", classLibraryId)) return false;
  // Ties the class to the library record read earlier; any id will do as long as both agree.
  if (classLibraryId != libraryId) {
    return in.Fail(Join({"class LibraryId ", Number(classLibraryId),
                         " is not the BinaryLibrary's LibraryId ", Number(libraryId)}));
  }
  // The values carry no names of their own, so their position alone decides which field they fill.
  // A cut in the middle leaves the record half filled, and DecodePlayerData then drops it.
  for (const Member& member : kMembers) {
    if (!in.Int32(member.name, record.*member.field)) return false;
  }
  return true;
}

}  // namespace

// Writes the parts in the order in which DecodePlayerData reads them, so a change on one side
// needs the same change on the other.
std::vector<uint8_t> EncodePlayerData(const PlayerData& record) {
  static constexpr std::size_t kEncodedSize = EncodedSize();
  Writer out(kEncodedSize);
  out.Record(RecordType::SerializedStreamHeader);
  out.Int32(kRootId);
  out.Int32(kHeaderId);
  out.Int32(kMajorVersion);
  out.Int32(kMinorVersion);

  out.Record(RecordType::BinaryLibrary);
  out.Int32(kLibraryId);
  out.String(kLibraryName);

  out.Record(RecordType::ClassWithMembersAndTypes);
  // The same id as in the header, which marks this object as the root.
  out.Int32(kRootId);
  out.String(kClassName);
  out.Int32(static_cast<int32_t>(kMembers.size()));
  for (const Member& member : kMembers) out.String(member.name);
  for (std::size_t index = 0; index < kMembers.size(); ++index) out.Byte(kBinaryTypePrimitive);
  for (std::size_t index = 0; index < kMembers.size(); ++index) out.Byte(kPrimitiveTypeInt32);
  out.Int32(kLibraryId);
  for (const Member& member : kMembers) out.Int32(record.*member.field);

  out.Record(RecordType::MessageEnd);
  return out.Take();
}

PlayerDataDecodeResult DecodePlayerData(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {std::nullopt, "offset 0: empty input, no save data at all"};
  Reader in(bytes);
  PlayerData record;
  int32_t rootId = 0;
  int32_t libraryId = 0;
  // The order matters: each step starts where the one before stopped, and ReadClass needs the ids
  // the first two have read. The record is returned only once the end mark has been seen.
  if (ReadHeader(in, rootId) && ReadLibrary(in, libraryId) &&
      ReadClass(in, rootId, libraryId, record) &&
      in.Record(RecordType::MessageEnd, "MessageEnd")) {
    return {record, {}};
  }
  return {std::nullopt, in.TakeError()};
}
