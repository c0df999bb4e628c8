#include "mp3/id3v1_record.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(Id3v1Record, NewTagIsMarkerAndSpaces) {
  const Id3v1Record tag;
  EXPECT_EQ(tag.Bytes(), "TAG" + std::string(125, ' '));
  EXPECT_TRUE(tag.HasMarker());
  EXPECT_EQ(tag.Field(Id3v1Record::kTitle), "");
}

TEST(Id3v1Record, FieldsAreTrimmedOfZeroAndSpacePadding) {
  std::string bytes = "TAG" + std::string(125, '\0');
  bytes.replace(33, 13, std::string("  Cure,\0the\0", 12) + "\x01");
  bytes.replace(3, 30, std::string(30, ' '));
  const Id3v1Record tag(bytes);
  EXPECT_EQ(tag.Field(Id3v1Record::kArtist), std::string("Cure,\0the", 9));
  EXPECT_EQ(tag.Field(Id3v1Record::kTitle), "");
}

TEST(Id3v1Record, MarkerIsExactlyUpperCaseTag) {
  for (const char* start : {"tag", "TAg", "TA", ""}) EXPECT_FALSE(Id3v1Record(start).HasMarker());
  EXPECT_TRUE(Id3v1Record("TAGx").HasMarker());
}

TEST(Id3v1Record, SetFieldPadsCutsAndLeavesTheRestAsItWas) {
  std::string bytes(128, '\x07');
  bytes.replace(0, 3, "TAG");
  Id3v1Record tag(bytes);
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
