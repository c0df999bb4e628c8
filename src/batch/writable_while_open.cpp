#include "batch/writable_while_open.h"

namespace tb {

WritableWhileOpen::WritableWhileOpen(FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {
  const std::int64_t attributes = files_.GetAttributes(path_);
  // A file that is writable already is left alone: no attribute call at all.
  if (attributes < 0 || !(attributes & attr::kReadOnly)) return;
  const auto former = static_cast<std::uint32_t>(attributes);
  if (files_.SetAttributes(path_, former & ~attr::kReadOnly)) saved_ = former;
}

WritableWhileOpen::~WritableWhileOpen() {
  if (saved_) files_.SetAttributes(path_, *saved_);
}

}  // namespace tb
