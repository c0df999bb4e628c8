/*
 * Tests the 128-byte ID3v1 record. A new record holds the marker and spaces, and the marker must
 * be exactly the upper-case letters. A field read stops at its first zero byte and has surrounding
 * blanks and controls trimmed. Setting a field pads or cuts it to its width and leaves every other
 * byte as it was.
 */
#include "mp3/id3v1_record.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tb {
namespace {

TEST(Id3v1Record, NewTagIsMarkerAndSpaces) {
  const Id3v1Record tag;
  EXPECT_EQ(tag.Bytes(), "TAG" + std::string(125, ' '));
  EXPECT_TRUE(tag.HasMarker());
  EXPECT_EQ(tag.Field(Id3v1Record::kTitle), "");
}

// A field ends at its first zero byte: what follows is padding, whatever it
// holds.
TEST(Id3v1Record, FieldsEndAtTheirFirstZeroByteAndAreTrimmed) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string(30, ' '), ""},
      {std::string(30, '\0'), ""},
      {"  Cure, the \x01", "Cure, the"},
      {std::string("  Cure,\0the\0\x01", 14), "Cure,"},
      {std::string("V1 Title\0garbage/../x", 22), "V1 Title"},
      {std::string("\0hidden", 7), ""},
      {std::string(30, 'x'), std::string(30, 'x')},
  };
  for (const auto& [field, expected] : cases) {
    std::string bytes = "TAG" + std::string(125, '\0');
    // Offset 33 is where the artist starts: 3 marker bytes plus the 30-byte title, as the
    // substr(33, 30) check in the SetField test also shows.
    bytes.replace(33, field.size(), field);
    EXPECT_EQ(Id3v1Record(bytes).Field(Id3v1Record::kArtist), expected) << field;
  }
}

TEST(Id3v1Record, MarkerIsExactlyUpperCaseTag) {
  // Inputs shorter than three bytes, the empty one included, must report no marker rather than
  // fail.
  for (const char* start : {"tag", "TAg", "TA", ""}) EXPECT_FALSE(Id3v1Record(start).HasMarker());
  EXPECT_TRUE(Id3v1Record("TAGx").HasMarker());
}

TEST(Id3v1Record, SetFieldPadsCutsAndLeavesTheRestAsItWas) {
  // Filling with 0x07 makes any byte that SetField rewrites stand apart from the bytes it leaves
  // alone.
  std::string bytes(128, '\x07');
  bytes.replace(0, 3, "TAG");
  Id3v1Record tag(bytes);
  // A 40-byte title is cut to the field's 30 bytes and must not spill into the artist at offset
  // 33.
  tag.SetField(Id3v1Record::kTitle, std::string(40, 't'));
  tag.SetField(Id3v1Record::kArtist, "ab");
  tag.SetField(Id3v1Record::kComment, "[renamed]");
  const std::string& out = tag.Bytes();
  ASSERT_EQ(out.size(), 128u);
  EXPECT_EQ(out.substr(3, 30), std::string(30, 't'));
  EXPECT_EQ(out.substr(33, 30), "ab" + std::string(28, ' '));
  EXPECT_EQ(out.substr(63, 34), std::string(34, '\x07'));  // album and year untouched
  EXPECT_EQ(out.substr(97, 30), "[renamed]" + std::string(21, ' '));
  EXPECT_EQ(out[Id3v1Record::kGenreOffset], '\x07');
}

}  // namespace
}  // namespace tb
