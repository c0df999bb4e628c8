#include <filesystem>
#include <system_error>
#include <vector>

#include "scratch_folder.h"

namespace tb::testing {

void RemoveTree(const std::filesystem::path& path) {
  std::error_code ignored;
  // A test may have taken the rights to list or change a folder away.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored))) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator entry(path, ignored), end; !ignored && entry != end;
         entry.increment(ignored)) {
      entries.push_back(entry->path());
    }
    for (const auto& entry : entries) RemoveTree(entry);
  }
  std::filesystem::remove(path, ignored);
}

}  // namespace tb::testing
