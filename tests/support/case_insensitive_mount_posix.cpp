/*
 * Builds a case-insensitive mount for one test by running shell commands: an empty 16 MiB image is
 * formatted as exFAT, attached to a free loop device and mounted through FUSE at folder/card. A
 * failing step stops the constructor with its reason in missing_ and leaves mounted_ false. The
 * destructor unmounts only when mounted_ is set, and detaches the loop device whenever one was
 * attached.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "case_insensitive_mount.h"

namespace tb::testing {
namespace {

// Runs a command, giving its first output line.
std::string Shell(const std::string& command) {
  std::string line;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    if (std::fgets(buffer, sizeof buffer, pipe)) line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    ::pclose(pipe);
  }
  return line;
}

}  // namespace

CaseInsensitiveMount::CaseInsensitiveMount(const std::filesystem::path& folder) {
  if (::geteuid() != 0) {
    missing_ = "mounting needs root";
    return;
  }
  // Counts how many of the three tools the shell finds; any answer but "3" means one is absent.
  if (Shell("for c in mkfs.exfat mount.exfat-fuse losetup; do command -v $c; done | wc -l") !=
      "3") {
    missing_ = "needs the packages exfatprogs and exfat-fuse";
    return;
  }
  const std::string image = (folder / "card.img").string();
  std::ofstream(image).close();
  std::filesystem::resize_file(image, 16 << 20);
  root_ = folder / "card";
  std::filesystem::create_directories(root_);
  if (Shell("mkfs.exfat " + image + " >/dev/null 2>&1 && echo ok") != "ok") {
    missing_ = "mkfs.exfat failed";
    return;
  }
  device_ = Shell("losetup -f --show " + image + " 2>/dev/null");
  if (device_.empty()) {
    missing_ = "no loop device available";
    return;
  }
  if (Shell("mount.exfat-fuse " + device_ + " " + root_.string() + " >/dev/null 2>&1 && echo ok") !=
      "ok") {
    missing_ = "cannot mount through FUSE here";
    return;
  }
  mounted_ = true;
}

CaseInsensitiveMount::~CaseInsensitiveMount() {
  if (mounted_) Shell("umount " + root_.string());
  if (!device_.empty()) Shell("losetup -d " + device_);
}

}  // namespace tb::testing
