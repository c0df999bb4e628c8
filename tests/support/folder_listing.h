#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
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

// Every entry below root by its '/'-separated relative path: a file with its
// bytes, a folder with "/" at its end and no bytes. Read without the
// program's file layer, so that it shows what the disk holds.
inline std::map<std::string, std::string> FolderTree(const std::filesystem::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    if (entry.is_directory()) {
      tree[relative + "/"] = "";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      tree[relative] = bytes.str();
    }
  }
  return tree;
}

}  // namespace tb::testing
