/*
 * Detects a running copy by a named mutex and, when one is found, hands the focus to it and ends
 * this copy. TPreviousInstance holds the result of DetectPrevious, and TJustOne32 reads it.
 */
#include "components/just_one32.h"

#include <algorithm>

#include "core/windows1252.h"

namespace tb {

namespace {
constexpr std::size_t kMaxTitleLength = 255;
}  // namespace

std::string DefaultApplicationTitle(const std::string& executablePath) {
  const std::size_t folderEnd = executablePath.find_last_of("\\/:");
  std::string name =
      folderEnd == std::string::npos ? executablePath : executablePath.substr(folderEnd + 1);
  // find returns npos when there is no ".", so min caps the length at 255: "TagBatch.exe" gives
  // "TagBatch", then "Tagbatch".
  name = name.substr(0, std::min(name.find('.'), kMaxTitleLength));
  if (name.size() > 1) name = name.front() + LowerCase(name.substr(1));
  return name;
}

TPreviousInstance::~TPreviousInstance() {
  if (MutexHandle != 0) services_.CloseMutex(MutexHandle);
}

void TPreviousInstance::DetectPrevious(const std::string& title) {
  const InstanceServices::CreatedMutex mutex = services_.CreateNamedMutex(title);
  PreviousExists = mutex.handle != 0 && mutex.alreadyExisted;
  if (PreviousExists) {
    services_.CloseMutex(mutex.handle);
    MutexHandle = 0;
  } else {
    MutexHandle = mutex.handle;
  }
}

const TPreviousInstance& LonePreviousInstance() {
  // Built without DetectPrevious, so PreviousExists stays false and no mutex is held.
  static const TPreviousInstance lone(LoneInstanceServices());
  return lone;
}

TJustOne32::TJustOne32(const TPreviousInstance& previous, const std::string& applicationTitle,
                       const std::function<void()>& terminate) {
  // Without another copy nothing is done and terminate is not called.
  if (!previous.PreviousExists) return;
  InstanceServices& services = previous.Services();
  // Both copies carry the title: clearing the first one found lets the
  // second search meet the other.
  if (const InstanceServices::Handle first = services.FindTopLevelWindow(applicationTitle)) {
    services.SetWindowTitle(first, "");
  }
  if (const InstanceServices::Handle other = services.FindTopLevelWindow(applicationTitle)) {
    // A minimized window is restored rather than only raised.
    if (services.IsMinimized(other)) {
      services.RestoreWindow(other);
    } else {
      services.BringWindowToTop(other);
    }
  }
  terminate();
}

}  // namespace tb
