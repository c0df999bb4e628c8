#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace tb::testing {

// "name=first line" of each entry of folder, so a lost or swapped file shows.
inline std::set<std::string> NamesWithContent(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    std::string content;
    std::getline(in, content);
    names.insert(entry.path().filename().string() + "=" + content);
  }
  return names;
}

}  // namespace tb::testing
