/*
 * Pins the save format to one hand-written stream of 249 bytes and checks encoder and decoder
 * against it. Small helpers copy that stream and replace, resize or cut a part of it, and the
 * tests pass the result to DecodePlayerData. A decode gives either a record or an error text that
 * names the offset and the cause. The offsets below belong to the untouched stream, so they hold
 * for one change at a time: a splice of another length moves all that follows it.
 */
#include "game/storage/PlayerDataCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// A new record with noCustomSession = 1, byte for byte as BinaryFormatter
// writes it (all int32 little-endian).
constexpr std::array<uint8_t, 249> kFixture = {
    // 0: SerializationHeader record
    0x00,                    // record type
    0x01, 0x00, 0x00, 0x00,  // RootId 1
    0xFF, 0xFF, 0xFF, 0xFF,  // HeaderId -1
    0x01, 0x00, 0x00, 0x00,  // MajorVersion 1
    0x00, 0x00, 0x00, 0x00,  // MinorVersion 0
    // 17: BinaryLibrary record
    0x0C,                    // record type
    0x02, 0x00, 0x00, 0x00,  // LibraryId 2
    0x46,                    // library name length 70
    'A', 's', 's', 'e', 'm', 'b', 'l', 'y', '-', 'C', 'S', 'h',
    'a', 'r', 'p', ',', ' ', 'V', 'e', 'r', 's', 'i', 'o', 'n',
    '=', '0', '.', '0', '.', '0', '.', '0', ',', ' ', 'C', 'u',
    'l', 't', 'u', 'r', 'e', '=', 'n', 'e', 'u', 't', 'r', 'a',
    'l', ',', ' ', 'P', 'u', 'b', 'l', 'i', 'c', 'K', 'e', 'y',
    'T', 'o', 'k', 'e', 'n', '=', 'n', 'u', 'l', 'l',
    // 93: ClassWithMembersAndTypes record
    0x05,                    // record type
    0x01, 0x00, 0x00, 0x00,  // ObjectId 1
    0x0A,                    // class name length 10
    'P', 'l', 'a', 'y', 'e', 'r', 'D', 'a', 't', 'a',
    0x06, 0x00, 0x00, 0x00,  // member count 6
    0x12,                    // 113: member name, length 18
    'c', 'u', 'r', 'e', 'n', 't', 'R', 'e', 'a', 'c', 'h', 'e', 'd', 'L', 'e', 'v', 'e', 'l',
    0x0B,                    // 132: member name, length 11
    'e', 'x', 't', 'r', 'a', 'H', 'e', 'a', 'l', 't', 'h',
    0x0D,                    // 144: member name, length 13
    'n', 'o', 'P', 'l', 'a', 'y', 'e', 'd', 'G', 'a', 'm', 'e', 's',
    0x15,                    // 158: member name, length 21
    't', 'o', 't', 'a', 'l', 'W', 'a', 't', 'c', 'h', 'e', 'd', 'R', 'e', 'w', 'a', 'r', 'd', 'A', 'd', 's',
    0x0B,                    // 180: member name, length 11
    'd', 'a', 't', 'a', 'v', 'e', 'r', 's', 'i', 'o', 'n',
    0x0F,                    // 192: member name, length 15
    'n', 'o', 'C', 'u', 's', 't', 'o', 'm', 'S', 'e', 's', 's', 'i', 'o', 'n',
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 208: binary type of each member: Primitive
    0x08, 0x08, 0x08, 0x08, 0x08, 0x08,  // 214: primitive type of each member: Int32
    0x02, 0x00, 0x00, 0x00,  // 220: LibraryId 2
    0x00, 0x00, 0x00, 0x00,  // 224: curentReachedLevel 0
    0x32, 0x00, 0x00, 0x00,  // 228: extraHealth 50
    0x00, 0x00, 0x00, 0x00,  // 232: noPlayedGames 0
    0x00, 0x00, 0x00, 0x00,  // 236: totalWatchedRewardAds 0
    0x01, 0x00, 0x00, 0x00,  // 240: dataversion 1
    0x01, 0x00, 0x00, 0x00,  // 244: noCustomSession 1
    // 248: MessageEnd record
    0x0B,
};

// Where the fields the tests mutate start in kFixture.
constexpr std::size_t kLibraryId = 18;
// The record type is at 17 and the LibraryId at 18 to 21, which puts the length byte at 22 and the
// 70 letters at 23 to 92.
constexpr std::size_t kLibraryNameLength = 22;
constexpr std::size_t kLibraryNameText = 23;
constexpr std::size_t kClassRecord = 93;
constexpr std::size_t kClassNameLength = 98;
constexpr std::size_t kMemberCount = 109;
constexpr std::size_t kFirstMemberName = 113;
// The one-byte lengths of the library name, the class name and the six member names. Each next
// member prefix lies its own byte plus the text further on: 113 + 1 + 18 = 132.
constexpr std::array<std::size_t, 8> kLengthPrefixes = {22, 98, 113, 132, 144, 158, 180, 192};
// One byte per member in the order of the names, as in the primitive types after it, so member 2
// has its binary type at 210 and its primitive type at 216.
constexpr std::size_t kBinaryTypes = 208;
constexpr std::size_t kPrimitiveTypes = 214;
constexpr std::size_t kClassLibraryId = 220;
// Six int32 values of four bytes each fill 224 to 247, right up to the MessageEnd.
constexpr std::size_t kValues = 224;
constexpr std::size_t kMessageEnd = 248;

using Bytes = std::vector<uint8_t>;

// The other fields keep their defaults, which must match the values spelt out in kFixture, such as
// extraHealth 50 and dataversion 1.
PlayerData FixtureRecord() {
  PlayerData record;
  record.noCustomSession = 1;
  return record;
}

Bytes Fixture() { return Bytes(kFixture.begin(), kFixture.end()); }

// The fixture with `removed` bytes at `at` replaced by `inserted`.
Bytes Spliced(std::size_t at, std::size_t removed, const Bytes& inserted) {
  Bytes bytes = Fixture();
  // `at` plus `removed` must not pass the end of the fixture. The stream grows or shrinks when
  // `inserted` has another length than what it replaces.
  bytes.erase(bytes.begin() + at, bytes.begin() + at + removed);
  bytes.insert(bytes.begin() + at, inserted.begin(), inserted.end());
  return bytes;
}

Bytes WithByte(std::size_t at, uint8_t value) { return Spliced(at, 1, {value}); }

Bytes WithInt32(std::size_t at, int32_t value) {
  // Shifting is done on the unsigned value, so negative numbers split into bytes cleanly: -1
  // becomes FF FF FF FF, and 2 becomes 02 00 00 00 with the low byte first.
  const auto bits = static_cast<uint32_t>(value);
  return Spliced(at, 4, {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                         static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)});
}

// Keeps the first `size` bytes; `size` may be at most the fixture's 249.
Bytes Truncated(std::size_t size) { return Bytes(kFixture.begin(), kFixture.begin() + size); }

// A library name of `text`, its length in one byte (so shorter than 128).
Bytes WithLibraryName(const std::string& text) {
  Bytes name{static_cast<uint8_t>(text.size())};
  name.insert(name.end(), text.begin(), text.end());
  // Takes out the old length byte and its text together, 93 - 22 = 71 bytes, so the class record
  // follows directly on the new name.
  return Spliced(kLibraryNameLength, kClassRecord - kLibraryNameLength, name);
}

// Compares with the fixed bytes and not with a decoded copy, so an encoder and a decoder that
// share the same mistake cannot pass together.
TEST(PlayerDataCodec, EncodesTheFixtureByteForByte) {
  EXPECT_EQ(EncodePlayerData(FixtureRecord()), Fixture());
}

TEST(PlayerDataCodec, DecodesTheFixture) {
  const PlayerDataDecodeResult result = DecodePlayerData(kFixture);
  EXPECT_EQ(result.error, "");
  ASSERT_TRUE(result.record);
  EXPECT_EQ(*result.record, FixtureRecord());
}

TEST(PlayerDataCodec, RoundTripsExtremeValues) {
  // 0x01020304 has four different bytes, so a byte order that differs between the two sides would
  // show. The limits and the negative numbers cover the sign bit.
  const PlayerData record{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                          -1, 0x01020304, 0, -50};
  const PlayerDataDecodeResult result = DecodePlayerData(EncodePlayerData(record));
  ASSERT_TRUE(result.record) << result.error;
  EXPECT_EQ(*result.record, record);
}

TEST(PlayerDataCodec, IgnoresBytesAfterTheMessageEnd) {
  Bytes bytes = Fixture();
  // The tail holds bytes that are record types elsewhere in the stream, 0x0B and 0x05. Decoding
  // has to stop at the first MessageEnd and not try to read them.
  bytes.insert(bytes.end(), {0x0B, 0x00, 0xFF, 0x05});
  const PlayerDataDecodeResult result = DecodePlayerData(bytes);
  ASSERT_TRUE(result.record) << result.error;
  EXPECT_EQ(*result.record, FixtureRecord());
}

TEST(PlayerDataCodec, AcceptsAnyLibraryNameWithinTheBound) {
  // 1024 bytes needs a two-byte length: 0x80 0x08.
  Bytes longest = Spliced(kLibraryNameLength, kClassRecord - kLibraryNameLength, {0x80, 0x08});
  // The length now takes offsets 22 and 23, so the text starts at 24. Each length byte carries
  // seven bits, low ones first: 0x80 gives 0 and says that more follows, and 0x08 gives 8 * 128 =
  // 1024.
  longest.insert(longest.begin() + kLibraryNameText + 1, kPlayerDataMaxStringBytes, 'x');
  for (const Bytes& bytes : {WithLibraryName("OtherGame, Version=1.2.3.4"), WithLibraryName(""), longest}) {
    const PlayerDataDecodeResult result = DecodePlayerData(bytes);
    ASSERT_TRUE(result.record) << result.error;
    EXPECT_EQ(*result.record, FixtureRecord());
  }
}

// One stream to refuse: `what` labels it in a failure, and `reason` is a part of the error text
// that must appear.
struct Refusal {
  const char* what;
  Bytes bytes;
  const char* reason;
};

// Each entry changes one thing in the fixture, so the error can be tied to that change. The offset
// named is where the faulty field starts, or, for ids that must agree, where the second one is
// read: a changed LibraryId at 18 is reported at 220.
TEST(PlayerDataCodec, RefusesEveryOtherShapeSayingWhyAndWhere) {
  // 0x13 is 19, the length of the name with a double r. The stream's own name has one r and 18
  // letters, and that spelling is part of the format.
  Bytes correctlySpelt = {0x13};
  for (char c : std::string("currentReachedLevel")) correctlySpelt.push_back(static_cast<uint8_t>(c));

  // Lengths are built from seven bits a byte: 0x81 0x08 is 1 + 8 * 128 = 1025, and four 0xFF with
  // 0x07 make 2147483647. 0xC7 0x00 is 71 with a last byte that adds nothing, hence overlong. A
  // stream cut to 50 bytes leaves 50 - 23 = 27 of the 70 letters, yet the error names offset 22,
  // where the name's length starts. In the unprintable class name the quote is escaped as well,
  // since the message itself puts the name in quotes.
  const std::vector<Refusal> refusals = {
      {"empty input", {}, "empty input"},
      {"another record first", WithByte(0, 0x0C),
       "offset 0: expected the SerializationHeader record, found the BinaryLibrary record (12)"},
      {"HeaderId", WithInt32(5, 0), "offset 5: HeaderId is 0, expected -1"},
      {"MajorVersion", WithInt32(9, 2), "offset 9: MajorVersion is 2, expected 1"},
      {"MinorVersion", WithInt32(13, 1), "offset 13: MinorVersion is 1, expected 0"},
      {"RootId is not the class", WithInt32(1, 2),
       "offset 94: class ObjectId 1 is not the header's RootId 2"},
      {"unknown record type", WithByte(17, 0xC8),
       "offset 17: expected the BinaryLibrary record, found unknown record type 200"},
      {"unexpected record type", WithByte(17, 0x06),
       "offset 17: expected the BinaryLibrary record, found the BinaryObjectString record (6)"},
      {"library name over the bound", Spliced(kLibraryNameLength, 1, {0x81, 0x08}),
       "offset 22: library name is 1025 bytes long, more than the 1024 allowed"},
      {"inflated library name length", Spliced(kLibraryNameLength, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
       "offset 22: library name is 2147483647 bytes long"},
      {"length of 6 bytes", Spliced(kLibraryNameLength, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
       "offset 22: length of library name runs past 5 bytes"},
      {"length over 31 bits", Spliced(kLibraryNameLength, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
       "offset 22: length of library name is over 2^31 - 1"},
      {"overlong length", Spliced(kLibraryNameLength, 1, {0xC7, 0x00}),
       "offset 22: length of library name is overlong"},
      {"another class record", WithByte(kClassRecord, 0x04),
       "offset 93: expected the ClassWithMembersAndTypes record, found the "
       "SystemClassWithMembersAndTypes record (4)"},
      {"another class name", WithByte(kClassNameLength + 10, 'b'),
       "offset 98: class is \"PlayerDatb\", expected \"PlayerData\""},
      {"unprintable class name", Spliced(kClassNameLength, 11, {0x02, 0x01, '"'}),
       "offset 98: class is \"\\x01\\x22\""},
      {"five members", WithInt32(kMemberCount, 5), "offset 109: member count is 5, expected 6"},
      {"seven members", WithInt32(kMemberCount, 7), "offset 109: member count is 7, expected 6"},
      {"inflated member count", WithInt32(kMemberCount, 0x7FFFFFFF),
       "offset 109: member count is 2147483647, expected 6"},
      {"negative member count", WithInt32(kMemberCount, -1), "offset 109: member count is -1"},
      {"misspelling corrected", Spliced(kFirstMemberName, 19, correctlySpelt),
       "offset 113: member 0 is \"currentReachedLevel\", expected \"curentReachedLevel\""},
      {"member renamed", WithByte(158 + 1, 'T'),
       "offset 158: member 3 is \"TotalWatchedRewardAds\""},
      {"member name over the bound", Spliced(kFirstMemberName, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
       "offset 113: member name is 2147483647 bytes long, more than the 1024 allowed"},
      {"a string member", WithByte(kBinaryTypes + 2, 0x01),
       "offset 210: member noPlayedGames has binary type 1, expected Primitive (0)"},
      {"an Int64 member", WithByte(kPrimitiveTypes + 4, 0x09),
       "offset 218: member dataversion has primitive type 9, expected Int32 (8)"},
      {"class names another library", WithInt32(kClassLibraryId, 3),
       "offset 220: class LibraryId 3 is not the BinaryLibrary's LibraryId 2"},
      {"library has another id", WithInt32(kLibraryId, 7),
       "offset 220: class LibraryId 2 is not the BinaryLibrary's LibraryId 7"},
      {"missing MessageEnd", Truncated(kMessageEnd),
       "offset 248: stream ends where the MessageEnd record belongs"},
      {"another record for MessageEnd", WithByte(kMessageEnd, 0x0A),
       "offset 248: expected the MessageEnd record, found the ObjectNull record (10)"},
      {"cut short in a value", Truncated(kMessageEnd - 2),
       "offset 244: stream cut short in noCustomSession: needs 4, 2 bytes left"},
      {"cut short in the library name", Truncated(50),
       "offset 22: stream cut short in library name: needs 70, 27 bytes left"},
      {"cut short in a length", Truncated(kLibraryNameLength),
       "offset 22: stream cut short in library name: needs 1, 0 bytes left"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    const PlayerDataDecodeResult result = DecodePlayerData(refusal.bytes);
    EXPECT_FALSE(result.record);
    // Some reasons give only the start of the message, so a part is looked for and not the whole
    // text.
    EXPECT_THAT(result.error, HasSubstr(refusal.reason));
  }
}

// Damage anywhere but the free text of the library name or the six values
// must be refused; damage there must still decode, to exactly what it says.
TEST(PlayerDataCodec, SurvivesThousandsOfDamagedStreams) {
  // Either a record or a reason, never both or neither.
  const auto check = [](const Bytes& bytes) {
    PlayerDataDecodeResult result = DecodePlayerData(bytes);
    EXPECT_NE(result.record.has_value(), !result.error.empty());
    return result;
  };

  for (std::size_t at = 0; at < kFixture.size(); ++at) {
    // No mask is zero, so each of the 249 * 5 = 1245 streams really differs from the fixture. 0x80
    // matters for the lengths, where it says that another length byte follows.
    for (uint8_t mask : {0x01, 0x02, 0x10, 0x80, 0xFF}) {
      SCOPED_TRACE(testing::Message() << "byte " << at << " ^ " << int(mask));
      const Bytes bytes = WithByte(at, kFixture[at] ^ mask);
      const PlayerDataDecodeResult result = check(bytes);
      // The name's text is compared with nothing, so the record comes out unchanged. Its length
      // byte at 22 is not in this range, because a wrong length shifts where the class record is
      // looked for.
      if (at >= kLibraryNameText && at < kClassRecord) {
        EXPECT_EQ(result.record, FixtureRecord());
      } else if (at >= kValues && at < kMessageEnd) {
        ASSERT_TRUE(result.record);
        // Encoding the decoded record must give back the damaged stream, which proves that the
        // changed value was taken over exactly.
        EXPECT_EQ(EncodePlayerData(*result.record), bytes);
      } else {
        EXPECT_FALSE(result.record);
      }
    }
  }
  // Even the longest cut, 248 bytes with all six values present, is refused, because the
  // MessageEnd is missing.
  for (std::size_t size = 0; size < kFixture.size(); ++size) {
    SCOPED_TRACE(testing::Message() << "cut to " << size);
    EXPECT_FALSE(check(Truncated(size)).record);
  }
  // The four bytes are placed at every offset, across field borders too, with the last start at
  // 245. Some results still decode, such as those inside the values, so only the rule in `check`
  // is tested.
  for (std::size_t at = 0; at + 4 <= kFixture.size(); ++at) {
    for (int32_t inflated : {0x7FFFFFFF, -1, std::numeric_limits<int32_t>::min()}) {
      check(WithInt32(at, inflated));
    }
  }
  for (std::size_t at : kLengthPrefixes) {
    SCOPED_TRACE(testing::Message() << "length at " << at);
    const PlayerDataDecodeResult result = check(Spliced(at, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}));
    // The bound has to be reported, and not a stream cut short, though far fewer than 2147483647
    // bytes follow.
    EXPECT_THAT(result.error, HasSubstr("more than the 1024 allowed"));
  }
}

}  // namespace
