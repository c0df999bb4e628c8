// The ID3v2 reader against TagLib on the same file start: both give the
// same artist and title (TagLib's first value of the first TPE1 and TIT2
// frames, put into Windows-1252 the way the reader does), or both give
// nothing usable.
//
// TagLib is tolerant in ways this reader is not on purpose; tags where
// those ways part are not compared, and each is named where it is left out.
#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tdebuglistener.h>
#include <taglib/textidentificationframe.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/windows1252.h"
#include "mp3/id3v2_tag.h"

namespace {

class Quiet : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

// TagLib keeps a frame's header protected; a derived class may name it.
class FrameHeaderOf : public TagLib::ID3v2::Frame {
 public:
  static const TagLib::ID3v2::Frame::Header* Of(const TagLib::ID3v2::Frame& frame) {
    return (frame.*&FrameHeaderOf::header)();
  }
};

struct Field {
  bool skip = false;                                // a frame this comparison leaves out
  std::optional<std::string> text = std::string();  // empty: no such frame
};

std::optional<std::string> Windows1252(const TagLib::String& text) {
  std::string out;
  for (const wchar_t c : text.toWString()) {
    const auto byte = tb::Windows1252OfCodePoint(static_cast<char32_t>(c));
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

Field FirstValue(const TagLib::ID3v2::Tag& tag, const char* id) {
  Field field;
  const auto& frames = tag.frameListMap();
  const auto found = frames.find(id);
  if (found == frames.end() || found->second.isEmpty()) return field;
  const TagLib::ID3v2::Frame* frame = found->second.front();
  const auto* header = FrameHeaderOf::Of(*frame);
  // TagLib inflates compressed frames, which this reader passes over;
  // it does not take the group byte off; it reads the data length as the
  // text's length.
  if (header->compression() || header->encryption() || header->groupingIdentity() ||
      header->dataLengthIndicator()) {
    field.skip = true;
    return field;
  }
  const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame);
  if (text == nullptr) {
    field.skip = true;
    return field;
  }
  const TagLib::StringList values = text->fieldList();
  // TagLib empties a value it cannot decode (one of an unknown encoding, a
  // UTF-16 one without a byte order mark, malformed UTF-8), which this
  // reader refuses; in these
  // encodings an empty first value can only be such a one, or a byte order
  // mark alone, so it is not compared.
  // TagLib keeps the encoding byte as a signed value: 0x80 and above come
  // out negative.
  const bool unknown_encoding =
      static_cast<unsigned char>(text->textEncoding()) > TagLib::String::UTF8;
  if (unknown_encoding || (text->textEncoding() != TagLib::String::Latin1 && !values.isEmpty() &&
                           values.front().isEmpty())) {
    field.skip = true;
    return field;
  }
  // Both readers read past terminators that open the list; TagLib keeps
  // them as empty values.
  const auto first = std::find_if(values.begin(), values.end(),
                                  [](const TagLib::String& value) { return !value.isEmpty(); });
  field.text = first == values.end() ? std::string() : Windows1252(*first);
  return field;
}

// TagLib takes a frame that runs past the end of the tag's bytes (by up to a
// frame header) and reads what there is of it; this reader stops before it.
bool RunsPastTheEnd(const TagLib::ID3v2::Tag& tag, const std::string& body, int version) {
  std::size_t available = body.size();
  if (version < 4 && tag.header()->unsynchronisation()) {
    available = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
      ++available;
      if (body[i] == '\xFF' && i + 1 < body.size() && body[i + 1] == '\0') ++i;
    }
  }
  std::size_t end = 0;
  for (const TagLib::ID3v2::Frame* frame : tag.frameList()) {
    end += (version == 2 ? 6 : 10) + frame->size();
    if (end > available) return true;
  }
  return false;
}

// A frame no longer than what its flags put ahead of its data (an inflated
// size, a group byte, a data length) is one this reader takes for the end of
// the frames, where TagLib passes over it and reads on.
bool EndsTheFramesEarly(const TagLib::ID3v2::Tag& tag, int version) {
  if (version == 2) return false;
  for (const TagLib::ID3v2::Frame* frame : tag.frameList()) {
    const auto* header = FrameHeaderOf::Of(*frame);
    const unsigned added = (header->compression() && version == 3 ? 4 : 0) +
                           (header->encryption() ? 1 : 0) + (header->groupingIdentity() ? 1 : 0) +
                           (header->dataLengthIndicator() ? 4 : 0);
    if (frame->size() <= added) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Quiet quiet;
  TagLib::setDebugListener(&quiet);

  const std::string file(reinterpret_cast<const char*>(bytes), size);
  const tb::Id3v2Header header(file);
  const auto ours =
      tb::ReadId3v2Names(header, file.size() > tb::Id3v2Header::kSize ? file.substr(10) : "");
  if (!header.IsTag()) {
    if (ours) std::abort();
    return 0;
  }
  const int flags = static_cast<unsigned char>(file[5]);
  // 2.2's compression bit, which TagLib takes for an extended header; an
  // extended header, whose size TagLib takes off twice (and reads as
  // sync-safe in 2.3 too); the footer bit, which TagLib takes off the frames'
  // room in every version, though 2.2 and 2.3 give it no meaning.
  if (flags & 0x50) return 0;
  // A whole-tag unsynchronisation (2.2, 2.3): TagLib undoes it frame by frame
  // and this reader over the whole tag, so they part where a taken-out byte
  // falls in a frame header; the reader's tables and the mutagen judges
  // cover it instead.
  if (header.Version() < 4 && (flags & 0x80)) return 0;

  TagLib::ByteVector data(reinterpret_cast<const char*>(bytes), static_cast<unsigned>(size));
  TagLib::ByteVectorStream stream(data);
  TagLib::MPEG::File mpeg(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
  TagLib::ID3v2::Tag* tag = mpeg.ID3v2Tag(false);
  Field artist;
  Field title;
  if (tag != nullptr) {
    const std::string body = file.substr(
        tb::Id3v2Header::kSize, std::min<std::size_t>(header.DeclaredSize(), file.size() - 10));
    if (RunsPastTheEnd(*tag, body, header.Version()) ||
        EndsTheFramesEarly(*tag, header.Version())) {
      return 0;
    }
    artist = FirstValue(*tag, "TPE1");
    title = FirstValue(*tag, "TIT2");
  }
  if (artist.skip || title.skip) return 0;

  std::optional<tb::Id3v2Names> theirs;
  if (artist.text && title.text) {
    tb::Id3v2Names names{*artist.text, *title.text};
    if (!tb::Trim(names.artist).empty() || !tb::Trim(names.title).empty()) theirs = names;
  }
  if (ours.has_value() != theirs.has_value()) std::abort();
  if (ours && (ours->artist != theirs->artist || ours->title != theirs->title)) std::abort();
  return 0;
}
