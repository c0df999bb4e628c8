#include "rename/normalize_file_name.h"

#include "rename/ansi_text.h"
#include "rename/capitalize_words.h"
#include "rename/replace_all.h"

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

// Every "-" becomes one "~" whose neighbours are trimmed; the separator is
// spaced when the option asks for it.
std::string RebuildSeparators(std::string stem, bool spaced) {
  const std::string separator = spaced ? " ~ " : "~";
  for (std::size_t dash = stem.find('-'); dash != std::string::npos; dash = stem.find('-')) {
    stem = Trim(stem.substr(0, dash)) + separator + Trim(stem.substr(dash + 1));
  }
  return stem;
}

// Characters no file name may hold, which a tag or description can bring in;
// control characters included, since some tools end description lines with them.
std::string RemoveForbiddenCharacters(std::string stem) {
  for (const char* forbidden : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"}) {
    stem = ReplaceAll(std::move(stem), forbidden, "");
  }
  std::erase_if(stem, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  return stem;
}

}  // namespace

std::string NormalizeFileName(const std::string& name, const NameContext& context) {
  const RunOptions& options = context.options;
  auto [stem, extension] = SplitOffExtension(name);

  stem = ReplaceAll(std::move(stem), "~", "-");
  stem = ReplaceAll(std::move(stem), "_", " ");
  stem = RebuildSeparators(std::move(stem), options.addspace);
  if (options.renameFromID3 || options.renameFrom4DOS) {
    stem = RemoveForbiddenCharacters(std::move(stem));
  }
  stem = ReplaceAll(std::move(stem), "~", "-");
  stem = CapitalizeWords(std::move(stem));
  stem = ReplaceAll(std::move(stem), "~", "-");
  stem = ReplaceAll(std::move(stem), "|", "(");
  if (!options.spaceToUnderscore) stem = ReplaceAll(std::move(stem), "_", " ");
  if (!stem.empty()) stem[0] = UpperChar(stem[0]);

  std::string result = Trim(stem) + extension;
  if (options.lowercaseEverything) result = LowerCase(std::move(result));
  return result;
}

}  // namespace tb
