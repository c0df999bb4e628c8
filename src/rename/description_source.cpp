#include "rename/description_source.h"

#include <optional>

#include "core/io_error.h"
#include "core/windows1252.h"

namespace tb {
namespace {

constexpr const char* kDescriptionFileName = "descript.ion";

// The file in any letter case: the exact name first (all a case-insensitive
// file system needs), else a case-blind look through the directory.
std::optional<std::string> FindDescriptionFile(FileSystem& files, const std::string& dir) {
  const std::string exact = dir + kDescriptionFileName;
  if (files.FileExists(exact)) return exact;
  const std::vector<std::string> found = files.ListFiles(dir, kDescriptionFileName).files;
  if (found.empty()) return std::nullopt;
  return dir + found.front();
}

bool StartsWithIgnoringCase(const std::string& text, std::size_t at, const std::string& part) {
  return text.size() >= at + part.size() && EqualsIgnoreCase(text.substr(at, part.size()), part);
}

// A line describes `name` when it begins with the name, bare and followed by
// a blank or the end, or in double quotes; the description follows it.
std::optional<std::string> DescriptionIn(const std::string& line, const std::string& name) {
  std::size_t end = 0;
  if (StartsWithIgnoringCase(line, 0, name) &&
      (line.size() == name.size() || IsBlank(line[name.size()]))) {
    end = name.size();
  } else if (!line.empty() && line[0] == '"' && StartsWithIgnoringCase(line, 1, name) &&
             line.size() > name.size() + 1 && line[name.size() + 1] == '"') {
    end = name.size() + 2;
  } else {
    return std::nullopt;
  }
  return TrimLeft(line.substr(end));
}

std::string WithoutExtensionPart(const std::string& name) {
  return name.size() < 4 ? name : name.substr(0, name.size() - 4);
}

}  // namespace

std::string NameFromDescription(const std::string& name, const NameContext& context) {
  FileSystem& files = context.fileSystem;
  std::optional<std::string> path;
  std::optional<std::string> description;
  try {
    path = FindDescriptionFile(files, context.CurrentFileDir);
    if (!path) return WithoutExtensionPart(name);
    auto text = files.OpenText(*path);
    while (!text->Eof()) {
      // The last line about the file wins.
      if (auto found = DescriptionIn(text->ReadLine(), name)) description = std::move(found);
    }
    text->Close();
  } catch (const IoError& error) {
    const std::string file = path ? *path : context.CurrentFileDir + kDescriptionFileName;
    throw IoError(error.Code(), "Cannot read the description file '" + file + "': " + error.what());
  }
  return description ? *description : WithoutExtensionPart(name);
}

}  // namespace tb
