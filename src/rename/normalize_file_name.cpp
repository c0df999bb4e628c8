#include "rename/normalize_file_name.h"

#include <algorithm>
#include <string_view>

#include "core/name_extension.h"
#include "core/windows1252.h"
#include "mp3/tag_source.h"
#include "rename/artist_rules.h"
#include "rename/capitalize_words.h"
#include "rename/description_source.h"
#include "rename/word_list_rules.h"

namespace tb {
namespace {

constexpr std::size_t kExtensionLength = 4;

struct SplitName {
  std::string stem;
  std::string extension;
};

// A name of fewer than four characters is all extension, so that stem and
// extension still make up the name.
SplitName SplitOffExtension(const std::string& name) {
  const std::size_t stemLength =
      name.size() > kExtensionLength ? name.size() - kExtensionLength : 0;
  return {LowerCase(name.substr(0, stemLength)), LowerCase(name.substr(stemLength))};
}

void TrimInPlace(std::string& text) {
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  text.erase(0, first);
}

// Every "-" becomes one "~" whose neighbours are trimmed; the separator is
// spaced when the option asks for it. Trimming what stands before a "-"
// trims everything built so far, as rebuilding the stem at each "-" would:
// a spaced separator loses its blank to an empty part after it.
std::string RebuildSeparators(const std::string& stem, bool spaced) {
  std::size_t dash = stem.find('-');
  if (dash == std::string::npos) return stem;
  const std::string_view separator = spaced ? " ~ " : "~";
  std::size_t end = stem.size();
  while (IsBlank(stem[end - 1])) --end;
  std::string rebuilt;
  rebuilt.reserve(end + 2 * std::ranges::count(stem, '-'));
  std::size_t from = 0;
  for (; dash != std::string::npos; dash = stem.find('-', from)) {
    rebuilt.append(stem, from, dash - from);
    TrimInPlace(rebuilt);
    rebuilt += separator;
    from = dash + 1;
    while (from < end && IsBlank(stem[from])) ++from;
  }
  rebuilt.append(stem, from, end - from);
  return rebuilt;
}

// A control character, or a byte Windows-1252 leaves unassigned, which
// shows as a C1 control once the name is Unicode: either could steer a
// terminal that shows the name.
bool IsControlOrUnassigned(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Characters no file name may hold, which a tag or description can bring in;
// control characters included, since some tools end description lines with them.
std::string RemoveForbiddenCharacters(std::string stem) {
  std::erase_if(stem, [](char c) {
    return IsControlOrUnassigned(static_cast<unsigned char>(c)) ||
           std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
  });
  return stem;
}

// The tag's and then the description's name replace the file's name only
// when they are longer; the description is looked up under the tag's name.
// A file without a tag, or with a blank one, gives no name.
std::string TakeNameFromSources(std::string name, const NameContext& context) {
  if (context.options.renameFromID3) {
    const TagChoice choice =
        context.options.renameFromID3v2 ? TagChoice::Id3v2First : TagChoice::Id3v1;
    auto candidate = NameFromTag(context.fileSystem, context.CurrentFileDir, name, choice);
    if (candidate && candidate->size() > name.size()) name = std::move(*candidate);
  }
  if (context.options.renameFrom4DOS) {
    std::string candidate = NameFromDescription(name, context) + ExtensionWithDot(name);
    if (candidate.size() > name.size()) name = std::move(candidate);
  }
  return name;
}

}  // namespace

std::string NormalizeFileName(const std::string& name, const NameContext& context) {
  const RunOptions& options = context.options;
  auto [stem, extension] = SplitOffExtension(TakeNameFromSources(name, context));

  // One character for another cannot make a new occurrence, so a single
  // pass does what ReplaceAll would, without its searches.
  for (char& c : stem) {
    if (c == '~') c = '-';
    if (c == '_') c = ' ';
  }
  if (options.removeFirstBracket) stem = UnbracketArtist(std::move(stem));
  if (options.moveThe) stem = MoveArticle(std::move(stem));
  stem = RebuildSeparators(stem, options.addspace);
  if (options.removeWords) stem = ApplyRemoveList(std::move(stem), context.wordLists);
  if (options.changeWords) stem = ApplyChangeList(std::move(stem), context.wordLists);
  if (options.renameFromID3 || options.renameFrom4DOS) {
    stem = RemoveForbiddenCharacters(std::move(stem));
  }
  std::ranges::replace(stem, '~', '-');
  stem = CapitalizeWords(std::move(stem));
  for (char& c : stem) {
    if (c == '~') c = '-';
    if (c == '|') c = '(';
    if (c == '_' && !options.spaceToUnderscore) c = ' ';
  }
  if (options.lowercaseUnimportantWords) {
    stem = ApplyLowercaseList(std::move(stem), context.wordLists, options.UpAfterSeparator);
  }
  if (options.uppercaseWords) stem = ApplyUppercaseList(std::move(stem), context.wordLists);
  if (options.UppercaseArtist) stem = UppercaseArtistPart(std::move(stem));
  if (!stem.empty()) stem[0] = UpperChar(stem[0]);

  TrimInPlace(stem);
  stem += extension;
  if (options.lowercaseEverything) stem = LowerCase(std::move(stem));
  return stem;
}

}  // namespace tb
