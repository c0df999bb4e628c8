/*
 * Tests the ID3v2 header and the artist and title reader against tags built byte by byte. The
 * cases cover versions 2.2 to 2.4 with their id lengths and size encodings, text encodings
 * converted to Windows-1252, frames holding several values, extended headers, frame flags,
 * unsynchronisation and the limit set by the declared size. Read gives the whole start to
 * Id3v2Header and only what follows the ten header bytes to ReadId3v2Names. Check then compares
 * the artist and title, or expects no result at all.
 */
#include "mp3/id3v2_tag.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tb {
namespace {

// Tags are built by hand from the format's layout, so the reader is judged
// by the format and not by its own code.
std::string BigEndian(std::uint32_t n, int bytes) {
  std::string out;
  // Writes the low bytes of n, most significant first; for example n=300 with bytes=3 gives 00 01
  // 2C.
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(n >> (8 * i) & 0xFF);
  return out;
}

std::string SyncSafe(std::uint32_t n) {
  std::string out;
  // Each of the four bytes carries seven bits with its top bit clear, so 300 becomes 00 00 02 2C
  // and 2^28-1 is the largest value.
  for (int i = 3; i >= 0; --i) out += static_cast<char>(n >> (7 * i) & 0x7F);
  return out;
}

std::string Frame22(const std::string& id, const std::string& data) {
  // A 2.2 frame has a three-letter id and a three-byte plain size, with no flag bytes.
  return id + BigEndian(data.size(), 3) + data;
}

std::string Frame23(const std::string& id, const std::string& data, char format = 0) {
  // A 2.3 frame has a four-letter id, a four-byte plain size, a zero status byte and then the
  // format flags byte.
  return id + BigEndian(data.size(), 4) + '\0' + format + data;
}

std::string Frame24(const std::string& id, const std::string& data, char format = 0) {
  // The same layout as Frame23, but the size is written sync-safe as the 2.4 rule asks.
  return id + SyncSafe(data.size()) + '\0' + format + data;
}

std::string TagOfVersion(int version, const std::string& body, char flags = 0) {
  // The ten-byte header: marker, major version, zero revision, flags, then the sync-safe body
  // size, which does not count the header itself.
  return "ID3" + std::string{static_cast<char>(version), '\0', flags} + SyncSafe(body.size()) +
         body;
}

std::string Latin1(const std::string& text) {
  // Encoding byte 0 marks the text as ISO-8859-1.
  return '\0' + text;
}

std::optional<Id3v2Names> Read(const std::string& file_start) {
  const Id3v2Header header(file_start);
  // When the input is shorter than ten bytes, the reader gets an empty body rather than an
  // out-of-range substr.
  return ReadId3v2Names(header, file_start.substr(std::min<std::size_t>(10, file_start.size())));
}

struct Case {
  const char* what;
  std::string bytes;
  std::optional<Id3v2Names> expected;
};

void Check(const Case& c) {
  const auto names = Read(c.bytes);
  // A mismatch in presence ends the case here, because the field checks below would dereference an
  // empty optional.
  ASSERT_EQ(names.has_value(), c.expected.has_value()) << c.what;
  if (!names) return;
  EXPECT_EQ(names->artist, c.expected->artist) << c.what;
  EXPECT_EQ(names->title, c.expected->title) << c.what;
}

// Zero bytes after the frames, which the reader must take as padding and stop at.
const std::string kPadding(64, '\0');

TEST(Id3v2Tag, EachVersionNamesItsFrames) {
  // The first title frame wins and a missing artist reads as empty. A 2.2 id padded with a zero
  // passes in 2.3, but 2.2 ids fail in 2.4. A blank-only title, version 5, a size byte with its
  // top bit set, no marker, or the 2.2 compression flag each give no result.
  const Case cases[] = {
      {"2.2",
       TagOfVersion(2, Frame22("TT2", Latin1("A Forest")) + Frame22("TP1", Latin1("Cure, the"))),
       Id3v2Names{"Cure, the", "A Forest"}},
      {"2.3",
       TagOfVersion(3, Frame23("TPE1", Latin1("Cure, the")) + Frame23("TIT2", Latin1("A Forest"))),
       Id3v2Names{"Cure, the", "A Forest"}},
      {"2.4",
       TagOfVersion(4, Frame24("TALB", Latin1("Seventeen Seconds")) +
                           Frame24("TIT2", Latin1("A Forest")) + kPadding),
       Id3v2Names{"", "A Forest"}},
      {"2.3 with a 2.2 id ending in a zero",
       TagOfVersion(3, Frame23(std::string("TP1\0", 4), Latin1("Cure, the"))),
       Id3v2Names{"Cure, the", ""}},
      {"2.2 ids mean nothing in 2.4", TagOfVersion(4, Frame24("TP1x", Latin1("x"))), std::nullopt},
      {"the first of two title frames",
       TagOfVersion(3, Frame23("TIT2", Latin1("One")) + Frame23("TIT2", Latin1("Two"))),
       Id3v2Names{"", "One"}},
      {"title only blanks", TagOfVersion(3, Frame23("TIT2", Latin1(" \t "))), std::nullopt},
      {"no name frames", TagOfVersion(3, Frame23("TALB", Latin1("x")) + kPadding), std::nullopt},
      {"zero-size tag", TagOfVersion(3, ""), std::nullopt},
      {"version 5", TagOfVersion(5, Frame23("TIT2", Latin1("x"))), std::nullopt},
      {"size byte with the top bit", "ID3\3\0\0\0\0\0\x80" + Frame23("TIT2", Latin1("x")),
       std::nullopt},
      {"no tag", "\xFF\xFB\x90\x64" + std::string(100, '\0'), std::nullopt},
      {"2.2 compression bit", TagOfVersion(2, Frame22("TT2", Latin1("x")), 0x40), std::nullopt},
  };
  for (const auto& c : cases) Check(c);
}

TEST(Id3v2Tag, EncodingsIntoWindows1252) {
  // The euro sign's UTF-8 bytes, which must come out as one Windows-1252 byte.
  const std::string euro_utf8 = "\xE2\x82\xAC";
  // UTF-16 under encoding 1 needs a BOM. A cut UTF-8 sequence, an unknown encoding byte, a
  // surrogate pair or the C1 control 0x80 in ISO-8859-1 each make the whole result empty.
  const Case cases[] = {
      {"ISO-8859-1", TagOfVersion(3, Frame23("TIT2", Latin1("Caf\xE9"))),
       Id3v2Names{"", "Caf\xE9"}},
      {"UTF-16 little-endian BOM",
       TagOfVersion(3, Frame23("TIT2", std::string("\1\xFF\xFE"
                                                   "C\0a\0f\0\xE9\0\xAC\x20",
                                                   13))),
       Id3v2Names{"", "Caf\xE9\x80"}},
      {"UTF-16 big-endian BOM",
       TagOfVersion(3, Frame23("TIT2", std::string("\1\xFE\xFF\0C\0a\0f\0\xE9\x01\x53", 13))),
       Id3v2Names{"", "Caf\xE9\x9C"}},
      {"UTF-16BE", TagOfVersion(4, Frame24("TIT2", std::string("\2\0C\0a\0f\0\xE9", 9))),
       Id3v2Names{"", "Caf\xE9"}},
      {"UTF-8", TagOfVersion(4, Frame24("TIT2", "\3Caf\xC3\xA9 " + euro_utf8)),
       Id3v2Names{"", "Caf\xE9 \x80"}},
      {"UTF-16 without a BOM", TagOfVersion(3, Frame23("TIT2", std::string("\1C\0a\0", 5))),
       std::nullopt},
      {"invalid UTF-8", TagOfVersion(4, Frame24("TIT2", "\3Caf\xC3")), std::nullopt},
      {"unknown encoding", TagOfVersion(4, Frame24("TIT2", "\4Cafe")), std::nullopt},
      // A character beyond Windows-1252 makes the whole tag unusable, even
      // when the other field could be read.
      {"Cyrillic artist",
       TagOfVersion(4, Frame24("TPE1", "\3\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE") +
                           Frame24("TIT2", Latin1("Title"))),
       std::nullopt},
      {"UTF-16 surrogate pair",
       TagOfVersion(3, Frame23("TIT2", std::string("\1\xFF\xFE\x3D\xD8\x00\xDE", 7))),
       std::nullopt},
      {"ISO-8859-1 C1 control 0x80", TagOfVersion(3, Frame23("TIT2", Latin1("a\x80"))),
       std::nullopt},
  };
  for (const auto& c : cases) Check(c);
}

TEST(Id3v2Tag, FirstOfSeveralValues) {
  // After the encoding byte, values are split by terminators and the first non-empty one is read.
  // A leading terminator is skipped, and in UTF-16 each value may carry its own BOM.
  const Case cases[] = {
      {"ISO-8859-1", TagOfVersion(4, Frame24("TPE1", Latin1(std::string("One\0Two\0", 8)))),
       Id3v2Names{"One", ""}},
      {"UTF-8 after a leading terminator",
       TagOfVersion(4, Frame24("TPE1", std::string("\3\0Two", 5))), Id3v2Names{"Two", ""}},
      {"UTF-16 each value with its BOM",
       TagOfVersion(4, Frame24("TPE1", std::string("\1\xFF\xFEO\0n\0\0\0\xFE\xFF\0T", 14))),
       Id3v2Names{"On", ""}},
      // The terminator of UTF-16 is two zero bytes on a character boundary.
      {"UTF-16BE 0x0100 is no terminator",
       TagOfVersion(4, Frame24("TPE1", std::string("\2\0A\1\0\0\0\0B", 9))), std::nullopt},
      {"UTF-16BE odd last byte", TagOfVersion(4, Frame24("TPE1", std::string("\2\0A\0", 4))),
       Id3v2Names{"A", ""}},
      {"UTF-16 artist of terminators only beside a title",
       TagOfVersion(3,
                    Frame23("TPE1", std::string("\1\0\0\0\0", 5)) + Frame23("TIT2", Latin1("T"))),
       Id3v2Names{"", "T"}},
  };
  for (const auto& c : cases) Check(c);
}

TEST(Id3v2Tag, FramingFlagsAndSizes) {
  // A plain 2.3 title frame shared by several cases as the frame that should still be found.
  const std::string title = Frame23("TIT2", Latin1("Title"));
  const std::string long_text(300, 'x');
  // 2.4 writers that put plain sizes: 300 is 00 00 01 2C, which read as
  // sync-safe is 172 and lands inside the text.
  const std::string plain_sized_24 = std::string("TPE1") + BigEndian(301, 4) + std::string(2, 0) +
                                     Latin1(long_text) + Frame24("TIT2", Latin1("T"));
  // 201 written plainly has a byte with its top bit set, which no sync-safe size can have, so only
  // the plain reading fits.
  const std::string plain_sized_24_high_bit =
      std::string("TPE1") + BigEndian(201, 4) + std::string(2, 0) + Latin1(std::string(200, 'y'));
  // Extended headers are skipped by their own size, and compressed or encrypted frames are passed
  // over. A group byte and a data-length field are stepped past. A zero-size frame, padding, a
  // frame no longer than its flag bytes, or a lower-case id ends the walk, keeping only what was
  // read before it.
  const Case cases[] = {
      {"2.3 extended header skipped",
       TagOfVersion(3, BigEndian(6, 4) + std::string(6, '\0') + title, 0x40),
       Id3v2Names{"", "Title"}},
      {"2.4 extended header skipped",
       TagOfVersion(4, SyncSafe(6) + std::string("\1\0", 2) + Frame24("TIT2", Latin1("Title")),
                    0x40),
       Id3v2Names{"", "Title"}},
      {"2.4 sync-safe size over 127",
       TagOfVersion(4, Frame24("TPE1", Latin1(long_text)) + Frame24("TIT2", Latin1("T"))),
       Id3v2Names{long_text, "T"}},
      {"2.4 written with plain sizes", TagOfVersion(4, plain_sized_24), Id3v2Names{long_text, "T"}},
      {"2.4 plain size with a top bit", TagOfVersion(4, plain_sized_24_high_bit),
       Id3v2Names{std::string(200, 'y'), ""}},
      {"2.3 compressed frame passed over",
       TagOfVersion(3, Frame23("TIT2", BigEndian(5, 4) + "zlib!", '\x80') + title),
       Id3v2Names{"", "Title"}},
      {"2.4 encrypted frame passed over",
       TagOfVersion(4, Frame24("TIT2", "\x80zzz", 0x04) + Frame24("TIT2", Latin1("Title"))),
       Id3v2Names{"", "Title"}},
      {"2.4 group byte and data length",
       TagOfVersion(4, Frame24("TIT2", "\x05" + SyncSafe(6) + Latin1("Title"), 0x41)),
       Id3v2Names{"", "Title"}},
      {"2.3 group byte", TagOfVersion(3, Frame23("TIT2", "\x05" + Latin1("Title"), 0x20)),
       Id3v2Names{"", "Title"}},
      {"zero-size frame ends the frames", TagOfVersion(3, Frame23("TPE1", "") + title),
       std::nullopt},
      {"a frame no longer than what its flags add ends the frames",
       TagOfVersion(4, Frame24("TIT2", Latin1("T")) + Frame24("TPE1", "\x07X", 0x01) +
                           Frame24("TPE1", Latin1("A"))),
       Id3v2Names{"", "T"}},
      {"an encoding byte alone is an empty text",
       TagOfVersion(4, Frame24("TPE1", "\x9F") + Frame24("TIT2", Latin1("T"))),
       Id3v2Names{"", "T"}},
      {"a frame after padding is not read", TagOfVersion(3, kPadding + title), std::nullopt},
      {"an invalid id ends the frames",
       TagOfVersion(3, Frame23("TIT2", Latin1("One")) + Frame23("tpe1", Latin1("x")) +
                           Frame23("TPE1", Latin1("Two"))),
       Id3v2Names{"", "One"}},
      {"2.4 footer ignored",
       TagOfVersion(4, Frame24("TIT2", Latin1("Title")), 0x10) + "3DI\4\0\x10" + SyncSafe(16),
       Id3v2Names{"", "Title"}},
  };
  for (const auto& c : cases) Check(c);
}

TEST(Id3v2Tag, ReadsNothingPastTheDeclaredSize) {
  // A frame that runs one byte past the tag's end is not read; frames
  // before it are.
  const std::string artist = Frame23("TPE1", Latin1("Artist"));
  const std::string title = Frame23("TIT2", Latin1("Title"));
  std::string cut = TagOfVersion(3, artist + title);
  // The 33-byte body is under 128, so only the last sync-safe byte changes. Lowering it makes the
  // body 32 bytes, and the title's last byte falls outside the tag.
  cut[9] = static_cast<char>(cut[9] - 1);
  Check({"title one byte past the end", cut, Id3v2Names{"Artist", ""}});
  // Bytes after the declared size are the audio, whatever they look like.
  Check({"frame after the tag", TagOfVersion(3, artist) + title, Id3v2Names{"Artist", ""}});
  // The body given may be shorter than declared (a short file).
  Check({"short file", TagOfVersion(3, artist + title).substr(0, 10 + artist.size() + 5),
         Id3v2Names{"Artist", ""}});
}

TEST(Id3v2Tag, Unsynchronisation) {
  // 0xFF before a byte of 0xE0 and above, or a zero, got a zero inserted.
  const std::string y_umlaut_then_e("\xFF\0\xE9", 3);  // "ÿé" unsynchronised
  // The 2.3 frame declares 3 bytes though 4 are stored, the size after the zero is removed. In 2.4
  // with no flag, the zero stays and ends the first value, leaving only 0xFF.
  const Case cases[] = {
      // 2.2 and 2.3: the whole tag; sizes count the bytes without the zeros.
      {"2.3 whole tag",
       TagOfVersion(3, "TIT2" + BigEndian(3, 4) + std::string(2, '\0') + '\0' + y_umlaut_then_e,
                    '\x80'),
       Id3v2Names{"", "\xFF\xE9"}},
      {"2.2 whole tag", TagOfVersion(2, "TT2" + BigEndian(3, 3) + '\0' + y_umlaut_then_e, '\x80'),
       Id3v2Names{"", "\xFF\xE9"}},
      // 2.4: per frame, sizes count the bytes as stored.
      {"2.4 frame flag", TagOfVersion(4, Frame24("TIT2", '\0' + y_umlaut_then_e, 0x02)),
       Id3v2Names{"", "\xFF\xE9"}},
      {"2.4 tag flag means every frame",
       TagOfVersion(4, Frame24("TIT2", '\0' + y_umlaut_then_e), '\x80'),
       Id3v2Names{"", "\xFF\xE9"}},
      {"2.4 without a flag keeps the zero",
       TagOfVersion(4, Frame24("TIT2", '\0' + y_umlaut_then_e)), Id3v2Names{"", "\xFF"}},
  };
  for (const auto& c : cases) Check(c);
}

TEST(Id3v2Tag, BodySizeIsDeclaredSizeCapped) {
  EXPECT_EQ(Id3v2Header(TagOfVersion(3, std::string(300, '\0'))).BodySize(), 300u);
  // Four 0x7F size bytes are the largest sync-safe value, 2^28-1.
  const Id3v2Header huge(std::string("ID3\4\0\0\x7F\x7F\x7F\x7F", 10));
  EXPECT_EQ(huge.DeclaredSize(), (256u << 20) - 1);
  // BodySize caps the declared size at 16 MiB; a 300-byte body below the cap is returned as
  // declared.
  EXPECT_EQ(huge.BodySize(), 16u << 20);
  // Nine bytes are one short of a header, so they are not a tag.
  EXPECT_FALSE(Id3v2Header(std::string("ID3\4\0\0\0\0\0", 9)).IsTag());
}

}  // namespace
}  // namespace tb
