/*
 * Tests LineReader over text handed out in chunks by ChunksOf. Only a carriage return ends a line:
 * a line feed right after it is dropped, and a lone line feed stays in the text. Ctrl-Z ends the
 * file, and chunk sizes of 1, 2, 3 and 64 give the same lines. A read that throws is asked again
 * on the next call, with the text already buffered kept.
 */
#include "core/line_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace tb {
namespace {

using Lines = std::vector<std::string>;

// Hands out text in chunks of size bytes, as a platform's reads would.
LineReader::ReadChunk ChunksOf(const std::string& text, std::size_t size) {
  // position lives in the mutable lambda, so each call resumes after the last chunk and returns
  // empty once the text is used up.
  return [text, size, position = std::size_t{0}]() mutable {
    const std::string chunk = text.substr(position, size);
    position += chunk.size();
    return chunk;
  };
}

Lines AllLines(LineReader& reader) {
  Lines lines;
  while (!reader.Eof()) lines.push_back(reader.ReadLine());
  return lines;
}

TEST(LineReaderTest, CarriageReturnsEndLinesAndCtrlZEndsTheFileWhereverChunksSplit) {
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"a\rb", {"a", "b"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"a\nb\n", {"a\nb\n"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a\n", "b"}},
      {"a\rb\x1A\rc", {"a", "b"}},
      {"before\x1A"
       "after\r\n",
       {"before"}},
      {"\x1A"
       "a",
       {}},
      {"", {}},
      {"a\r", {"a"}},
      {"\r\n", {""}},
  };
  for (const auto& c : cases) {
    for (const std::size_t size : {1, 2, 3, 64}) {
      SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" in chunks of " << size);
      LineReader reader(ChunksOf(c.text, size));
      EXPECT_EQ(AllLines(reader), c.lines);
      EXPECT_TRUE(reader.Eof());
      // Past the end, ReadLine keeps returning an empty line instead of failing.
      EXPECT_EQ(reader.ReadLine(), "");
    }
  }
}

TEST(LineReaderTest, AFailedReadLosesNothingAndIsAskedAgain) {
  auto chunks = ChunksOf("one\r\ntwo", 3);  // the failure comes inside "two"
  bool fail_next = false;
  LineReader reader([&] {
    if (std::exchange(fail_next, false)) throw std::runtime_error("cannot read");
    return chunks();
  });
  EXPECT_EQ(reader.ReadLine(), "one");
  fail_next = true;
  EXPECT_THROW(reader.ReadLine(), std::runtime_error);
  // With chunks of 3, the "t" arrived with the carriage return before the failure; it is kept, so
  // the line still comes out whole.
  EXPECT_EQ(AllLines(reader), Lines{"two"});
}

}  // namespace
}  // namespace tb
