/*
 * Plays a batch over the layer below without changing its files: renames, moves, made folders, set
 * attributes and written bytes are kept in memory, and Plan turns them into the list of changes a
 * run would make. Every path is made absolute and reduced to a Key, so two spellings of one entry
 * meet in the maps. moved_ holds files now at a new place with their origin, vacated_ the places
 * they left, created_keys_ and created_folders_ the folders made here, and contents_ each written
 * file as the first keep bytes below plus a tail in memory. Queries consult these before asking
 * below.
 */
#include "core/overlay_file_system.h"

#include <algorithm>
#include <utility>

#include "core/io_error.h"
#include "core/listing_order.h"
#include "core/paths.h"
#include "core/temporary_name.h"
#include "core/wildcard.h"
#include "core/windows1252.h"

namespace tb {
namespace {

// Error codes as the C library numbers them; the message says the rest.
constexpr int kNoSuchFile = 2;
constexpr int kBadHandle = 9;
constexpr int kAccessDenied = 13;
constexpr int kInvalidArgument = 22;

// Size of the last block of a file that CurrentContentsEnd checks for a leading "TAG".
constexpr std::size_t kTagSize = 128;

// Letter test for file masks: equal when both upper-case alike, so a mask matches a moved file's
// name in any letter case.
bool SameLetter(char pattern, char text) {
  return UpperChar(pattern) == UpperChar(text);
}

// Characters a Windows name cannot hold, so a rename to one fails there.
bool ForbiddenOnWindows(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
  });
}

}  // namespace

// A file opened through the overlay: bytes below the kept length come from
// the layer below, opened read-only; the rest from the overlay's memory.
class OverlayBinaryFile : public BinaryFile {
 public:
  // key_ is fixed from origin_ at opening, so writes land under the file's origin whatever name it
  // has since.
  OverlayBinaryFile(OverlayFileSystem& overlay, std::string origin, OpenMode mode)
      : overlay_(overlay), origin_(std::move(origin)), key_(overlay.Key(origin_)), mode_(mode) {}

  // With contents kept, the size is the kept bytes plus the tail: keep 1000 and a 128-byte tail
  // give 1128; otherwise the file below answers.
  std::int64_t Size() override {
    const auto* contents = Contents();
    return contents ? contents->keep + static_cast<std::int64_t>(contents->tail.size())
                    : Below().Size();
  }

  // Only moves position_; the file below is positioned afresh on each read, so a position past the
  // end is allowed, and a write there fills the gap with zero bytes.
  void Seek(std::int64_t offset) override {
    if (offset < 0) throw IoError(kInvalidArgument, "cannot seek before the start of " + origin_);
    position_ = offset;
  }

  std::string ReadBytes(std::size_t count) override {
    const std::int64_t size = Size();
    // All or nothing: a read reaching past the size throws before any byte is taken.
    if (position_ + static_cast<std::int64_t>(count) > size) {
      throw IoError(0, "cannot read past the end of " + origin_);
    }
    const auto* contents = Contents();
    // Without contents the whole file counts as kept, so the tail is never touched.
    const std::int64_t keep = contents ? contents->keep : size;
    std::string bytes;
    // Bytes before keep come from below: keep 100, position 90 and count 20 read 10 bytes below,
    // then tail bytes 0 to 10, since the offset works out to 90 + 10 - 100 = 0.
    if (position_ < keep) {
      const auto fromBelow =
          static_cast<std::size_t>(std::min<std::int64_t>(keep - position_, count));
      Below().Seek(position_);
      bytes = Below().ReadBytes(fromBelow);
    }
    if (bytes.size() < count) {
      const auto offset = static_cast<std::size_t>(position_ + bytes.size() - keep);
      bytes += contents->tail.substr(offset, count - bytes.size());
    }
    position_ += static_cast<std::int64_t>(count);
    return bytes;
  }

  // A write starting inside the kept range first moves the bytes from the position to keep into
  // the tail, so every write replaces bytes of tail: keep 100, position 90, 5 bytes make keep 90,
  // put old bytes 90 to 100 before the tail and overwrite its first 5.
  void WriteBytes(const std::string& bytes) override {
    auto& contents = WritableContents();
    if (position_ < contents.keep) KeepBelow(contents, position_);
    const auto offset = static_cast<std::size_t>(position_ - contents.keep);
    // Writing past the tail's end grows it, with zero bytes in any gap.
    if (contents.tail.size() < offset + bytes.size()) contents.tail.resize(offset + bytes.size());
    contents.tail.replace(offset, bytes.size(), bytes);
    position_ += static_cast<std::int64_t>(bytes.size());
  }

  // Cuts at the position: inside the kept range only keep shrinks and the tail goes; beyond it the
  // tail is cut to reach the position, or padded with zero bytes.
  void Truncate() override {
    auto& contents = WritableContents();
    if (position_ <= contents.keep) {
      contents.keep = position_;
      contents.tail.clear();
    } else {
      contents.tail.resize(static_cast<std::size_t>(position_ - contents.keep));
    }
  }

  // Drops only the read-only handle below; the written contents stay in the overlay for later
  // opens and for Plan.
  void Close() override { below_.reset(); }
  std::int64_t LinkCount() override { return Below().LinkCount(); }

 private:
  // Looked up by key on each call, so files open on one origin see each other's writes.
  const OverlayFileSystem::Contents* Contents() const {
    const auto found = overlay_.contents_.find(key_);
    return found == overlay_.contents_.end() ? nullptr : &found->second;
  }

  // A read-only open throws; the first write records the origin's spelling and starts contents
  // with the whole file below kept and an empty tail.
  OverlayFileSystem::Contents& WritableContents() {
    if (mode_ != OpenMode::ReadWrite) {
      throw IoError(kBadHandle, "cannot write " + origin_ + ": opened for reading");
    }
    const auto found = overlay_.contents_.find(key_);
    if (found != overlay_.contents_.end()) return found->second;
    overlay_.origin_path_[key_] = origin_;
    return overlay_.contents_[key_] = {Below().Size(), ""};
  }

  // Moves the bytes from offset to the kept length from below into memory.
  void KeepBelow(OverlayFileSystem::Contents& contents, std::int64_t offset) {
    Below().Seek(offset);
    contents.tail.insert(0, Below().ReadBytes(static_cast<std::size_t>(contents.keep - offset)));
    contents.keep = offset;
  }

  // Opened on first use, and again after Close.
  BinaryFile& Below() {
    if (!below_) below_ = overlay_.below_.OpenBinary(origin_, OpenMode::ReadOnly);
    return *below_;
  }

  OverlayFileSystem& overlay_;
  const std::string origin_;
  const std::string key_;
  const OpenMode mode_;
  std::int64_t position_ = 0;
  std::unique_ptr<BinaryFile> below_;
};

OverlayFileSystem::OverlayFileSystem(FileSystem& below)
    : below_(below), separator_(below.Separator()) {}

OverlayFileSystem::~OverlayFileSystem() = default;

char OverlayFileSystem::Separator() const {
  return separator_;
}

// Two spellings of one path have one key: on Windows the folder part is
// upper-cased, and the name is where its folder ignores letter case.
std::string OverlayFileSystem::Key(const std::string& absolute) const {
  // On Windows C:\Music\a.mp3 in a folder that ignores case keys as C:\MUSIC\A.MP3; on Linux the
  // folder part stays as spelled.
  const bool windows = separator_ == '\\';
  const std::size_t nameStart = FileNameStart(absolute, separator_);
  // With no folder part or no name part, the whole path is keyed as one.
  if (nameStart == 0 || nameStart == absolute.size()) {
    return windows ? UpperCase(absolute) : absolute;
  }
  const std::string folder = absolute.substr(0, nameStart);
  const std::string name = absolute.substr(nameStart);
  return (windows ? UpperCase(folder) : folder) + (IgnoresCaseIn(folder) ? UpperCase(name) : name);
}

// Cached by the folder as spelled, so below is asked once per spelling.
bool OverlayFileSystem::IgnoresCaseIn(const std::string& folder) const {
  if (const auto known = ignores_case_.find(folder); known != ignores_case_.end()) {
    return known->second;
  }
  const bool ignores = below_.IgnoresCase(folder);
  ignores_case_.emplace(folder, ignores);
  return ignores;
}

// Makes a relative path absolute as the layer below does and resolves "."
// and "..", keeping the root: "/", "C:\" or "\\server\share\".
std::string OverlayFileSystem::Absolute(const std::string& path) const {
  const std::string sep(1, separator_);
  std::string full = path;
  const bool absolute = separator_ == '/'
                            ? path.starts_with('/')
                            : (path.size() >= 2 && path[1] == ':') || path.starts_with("\\\\");
  // A relative path takes the layer below's current folder; an absolute one never asks below.
  if (!absolute) full = below_.AbsolutePath(path);

  const std::size_t rootEnd = RootLength(full);
  std::string root = full.substr(0, rootEnd);
  if (!root.ends_with(separator_)) root += sep;
  std::vector<std::string> parts;
  // start runs one past the end so that the last part is taken; ".." at the root is dropped, so
  // "/a/../../b" gives "/b".
  for (std::size_t start = rootEnd; start <= full.size();) {
    std::size_t end = full.find(separator_, start);
    if (end == std::string::npos) end = full.size();
    const std::string part = full.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  // Parts are joined without a trailing separator: "/a/b/" gives "/a/b".
  std::string result = root;
  for (std::size_t i = 0; i < parts.size(); ++i) result += (i ? sep : "") + parts[i];
  return result;
}

// "/" on Linux; "C:\" on Windows; for "\\server\share\x" everything up to and with the separator
// after share, or the whole path when none follows.
std::size_t OverlayFileSystem::RootLength(const std::string& absolute) const {
  if (separator_ == '/' || !absolute.starts_with("\\\\")) {
    return std::min<std::size_t>(separator_ == '/' ? 1 : 3, absolute.size());
  }
  const std::size_t end = absolute.find(separator_, absolute.find(separator_, 2) + 1);
  return end == std::string::npos ? absolute.size() : end + 1;
}

// The path below whose file now sits at absolute: a moved file's origin; none where a file left or
// a folder was made; else the path itself if a file is there below. Empty means no file.
std::string OverlayFileSystem::OriginOf(const std::string& absolute) {
  const std::string key = Key(absolute);
  if (const auto found = moved_.find(key); found != moved_.end()) return found->second.origin;
  if (vacated_.contains(key) || created_keys_.contains(key)) return "";
  return below_.FileExists(absolute) ? absolute : "";
}

// A key a file holds or left is no folder, whatever lies below.
bool OverlayFileSystem::DirectoryExists(const std::string& absolute) {
  const std::string key = Key(absolute);
  if (created_keys_.contains(key)) return true;
  if (moved_.contains(key) || vacated_.contains(key)) return false;
  const std::int64_t attributes = below_.GetAttributes(absolute);
  return attributes >= 0 && (attributes & attr::kDirectory) != 0;
}

// Linux refuses a leading dot, Windows the characters ForbiddenOnWindows lists.
bool OverlayFileSystem::IsRefusedName(const std::string& name) const {
  return separator_ == '/' ? name.starts_with('.') : ForbiddenOnWindows(name);
}

// The file opens under its origin, so unwritten bytes come from where it started; a read-only
// attribute, set below or over the overlay, refuses a write open.
std::unique_ptr<BinaryFile> OverlayFileSystem::OpenBinary(const std::string& path, OpenMode mode) {
  const std::string origin = OriginOf(Absolute(path));
  if (origin.empty()) throw IoError(kNoSuchFile, "cannot open " + path + ": no such file");
  if (mode == OpenMode::ReadWrite) {
    const std::int64_t attributes = GetAttributes(path);
    if (attributes >= 0 && (attributes & attr::kReadOnly) != 0) {
      throw IoError(kAccessDenied, "cannot open " + path + " for writing: it is read-only");
    }
  }
  return std::make_unique<OverlayBinaryFile>(*this, origin, mode);
}

// Opened below under the origin; contents_ plays no part in text reads.
std::unique_ptr<TextFile> OverlayFileSystem::OpenText(const std::string& path) {
  const std::string origin = OriginOf(Absolute(path));
  if (origin.empty()) throw IoError(kNoSuchFile, "cannot open " + path + ": no such file");
  return below_.OpenText(origin);
}

// A made folder reports only the directory bit; a file reports attributes set over the overlay,
// else its origin's below; a path holding neither gives -1.
std::int64_t OverlayFileSystem::GetAttributes(const std::string& path) {
  const std::string absolute = Absolute(path);
  if (created_keys_.contains(Key(absolute))) return attr::kDirectory;
  const std::string origin = OriginOf(absolute);
  if (origin.empty()) return DirectoryExists(absolute) ? below_.GetAttributes(absolute) : -1;
  const auto set = attributes_.find(Key(origin));
  return set != attributes_.end() ? set->second : below_.GetAttributes(origin);
}

// Kept by the origin's key, so they follow the file through later renames; false when no file is
// there.
bool OverlayFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  const std::string origin = OriginOf(Absolute(path));
  if (origin.empty()) return false;
  attributes_[Key(origin)] = attributes;
  return true;
}

bool OverlayFileSystem::FileExists(const std::string& path) {
  return !OriginOf(Absolute(path)).empty();
}

// start_ keeps the absolute start folder for SpelledAsFolders; empty stays empty.
void OverlayFileSystem::ConfineTo(const std::string& folder) {
  start_ = folder.empty() ? folder : Absolute(folder);
  below_.ConfineTo(folder);
}

// A moved file is a file at its new place and missing at its old one, whatever below says.
PathKind OverlayFileSystem::KindOf(const std::string& path) {
  const std::string absolute = Absolute(path);
  const std::string key = Key(absolute);
  if (created_keys_.contains(key)) return PathKind::kFolder;
  if (moved_.contains(key)) return PathKind::kFile;
  if (vacated_.contains(key)) return PathKind::kMissing;
  return below_.KindOf(absolute);
}

bool OverlayFileSystem::IsValidFolderName(const std::string& name) const {
  return below_.IsValidFolderName(name);
}

bool OverlayFileSystem::NameFits(const std::string& name) const {
  return below_.NameFits(name);
}

RenameResult OverlayFileSystem::RenameFile(const std::string& from, const std::string& to) {
  const std::string source = Absolute(from);
  const std::string target = Absolute(to);
  const std::string origin = OriginOf(source);
  if (origin.empty()) return RenameResult::Failed("the file is missing");
  const std::string name = FileNamePart(target, separator_);
  // Name checks come first: empty, refused on this platform, then too long below.
  if (name.empty() || IsRefusedName(name)) {
    return RenameResult::Refused("the new name is not valid here");
  }
  if (!below_.NameFits(name)) {
    return RenameResult::Refused("the new name is longer than the file system allows");
  }
  // The run renames only what the layer below takes as itself, and moves
  // into another folder only a regular file.
  const bool moves = DirectoryPart(source, separator_) != DirectoryPart(target, separator_);
  // Within one folder the kind is not looked up, so only MayRename can refuse a link there.
  const PathKind kind = moves ? below_.KindOf(origin) : PathKind::kFile;
  if (!below_.MayRename(origin) || kind == PathKind::kLink) {
    return RenameResult::Refused("it is a link, which a batch leaves alone");
  }
  if (kind != PathKind::kFile) return RenameResult::Refused("it is not a regular file");
  // The system refuses before it looks for the names.
  for (const std::string& folder :
       {DirectoryPart(source, separator_), DirectoryPart(target, separator_)}) {
    // Both the source's and the target's folder must be writable below; the first reason found is
    // given.
    if (std::string why = WhyUnwritableBelow(folder); !why.empty()) {
      return RenameResult::Failed(std::move(why));
    }
  }
  // The target's folder must exist, below or made here, and not be a place a file has taken or
  // left.
  if (!DirectoryExists(TrimTrailingBackslash(DirectoryPart(target, separator_), separator_))) {
    return RenameResult::Failed("the folder is missing");
  }
  const std::string sourceKey = Key(source);
  const std::string targetKey = Key(target);
  // Only a change of letter case may land on the file's own name. Where a
  // Windows folder tells letter case apart after all, the run refuses a
  // change of case onto another file's name in any case. Where it holds
  // names differing only in case (a Linux folder under Wine), a name still
  // finds a file in any case, so no rename lands on another file's name in
  // any case either.
  if (targetKey != sourceKey) {
    const bool windows = separator_ == '\\';
    const bool holdsTwins = windows && !IgnoresCaseIn(DirectoryPart(target, separator_));
    // In a Windows folder that tells case apart, renaming a.mp3 to A.mp3 beside an A.MP3 finds
    // that twin and is Taken; any other target is taken by a file or folder there, or by a twin
    // where the folder tells case apart.
    const bool taken = (windows && EqualsIgnoreCase(source, target))
                           ? HoldsCaseTwin(source, target)
                           : !OriginOf(target).empty() || DirectoryExists(target) ||
                                 (holdsTwins && HoldsCaseTwin(source, target));
    if (taken) return RenameResult::Taken();
  }
  // Only an identical spelling is a no-op; a case-only change in a folder that ignores case goes
  // on and is recorded as a move.
  if (source == target) return RenameResult::Done();

  // The file lands in the folders as they are spelled.
  const std::string landed = SpelledAsFolders(target);
  // The old place is vacated, unless the file had been moved there over the overlay, when dropping
  // that entry suffices.
  if (!moved_.erase(sourceKey)) vacated_.insert(sourceKey);
  // Going back to the origin undoes the move: a to b then b to a leaves neither moved_ nor
  // vacated_ holding anything.
  if (landed == origin) {
    vacated_.erase(Key(landed));
  } else {
    moved_[Key(landed)] = {landed, origin};
    // origin_path_ keeps each origin's spelling for Plan.
    origin_path_[Key(origin)] = origin;
  }
  return RenameResult::Done();
}

// Made folders are climbed out of, as the nearest real ancestor decides; answers are cached by
// key, empty meaning the rename may go on.
std::string OverlayFileSystem::WhyUnwritableBelow(const std::string& folder) {
  std::string real = TrimTrailingBackslash(folder, separator_);
  while (created_keys_.contains(Key(real))) {
    real = TrimTrailingBackslash(DirectoryPart(real, separator_), separator_);
  }
  const auto [at, added] = unwritable_.try_emplace(Key(real));
  if (added) at->second = below_.WhyFolderUnwritable(real);
  return at->second;
}

// Another file than source whose name equals target's but for case: first among files moved into
// the folder, then among files below it that have not left.
bool OverlayFileSystem::HoldsCaseTwin(const std::string& source, const std::string& target) {
  const std::string folder = DirectoryPart(target, separator_);
  const std::string name = FileNamePart(target, separator_);
  const auto isTwin = [&](const std::string& path) {
    return Key(path) != Key(source) && EqualsIgnoreCase(FileNamePart(path, separator_), name);
  };
  for (const auto& [key, moved] : moved_) {
    if (Key(DirectoryPart(moved.path, separator_)) == Key(folder) && isTwin(moved.path)) {
      return true;
    }
  }
  std::vector<std::string> below;
  try {
    below = below_.ListFiles(folder, name.substr(0, name.size() - 1) + "?").files;
  } catch (const IoError&) {
    // A folder made over the overlay holds nothing below.
  }
  return std::any_of(below.begin(), below.end(), [&](const std::string& found) {
    const std::string path = folder + found;
    return !vacated_.contains(Key(path)) && isTwin(path);
  });
}

// Where a folder finds names in any letter case, a path spelled in another
// case than a folder on its way lands in that folder, which keeps its own
// spelling: the path as the folders are spelled. The part shared with the
// start folder, which the layer below spelled, is kept as it is.
std::string OverlayFileSystem::SpelledAsFolders(const std::string& path) {
  // With start_ /music, /music/ARTIST/x.mp3 in folders that ignore case, and a made /music/Artist,
  // gives /music/Artist/x.mp3; the last part keeps its own spelling.
  std::size_t start = RootLength(path);
  const std::string here =
      start_ + (start_.ends_with(separator_) ? "" : std::string(1, separator_));
  if (!start_.empty() && path.starts_with(here)) start = here.size();
  std::string spelled = path.substr(0, start);
  for (std::size_t end; start < path.size(); start = end + 1) {
    end = path.find(separator_, start);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(start, end - start);
    if (end < path.size()) name = FolderSpelling(spelled, name);
    spelled += name + (end < path.size() ? std::string(1, separator_) : "");
  }
  return spelled;
}

// The spelling of the folder that name finds in parent: its own when the
// folder ignores case and holds it, made over the overlay or below.
std::string OverlayFileSystem::FolderSpelling(const std::string& parent, const std::string& name) {
  // Made folders are searched first, then parent's subfolders below, listed once per parent key; a
  // parent that cannot be listed caches an empty list.
  if (!IgnoresCaseIn(parent)) return name;
  const std::string key = Key(parent + name);
  for (const std::string& folder : created_folders_) {
    if (Key(folder) == key) return FileNamePart(folder, separator_);
  }
  auto [listed, fresh] = below_subfolders_.try_emplace(Key(parent));
  if (fresh) {
    try {
      listed->second = below_.ListSubfolders(parent);
    } catch (const IoError&) {
      // A folder made over the overlay holds nothing below.
    }
  }
  for (const std::string& folder : listed->second) {
    if (EqualsIgnoreCase(folder, name)) return folder;
  }
  return name;
}

void OverlayFileSystem::ForceDirectoryPath(const std::string& dir) {
  const std::string absolute = Absolute(dir);
  // Walks every prefix from the root, /a/b/c checking /a, /a/b, /a/b/c, so missing parents are
  // recorded before their children.
  for (std::size_t start = RootLength(absolute); start < absolute.size();) {
    std::size_t end = absolute.find(separator_, start);
    if (end == std::string::npos) end = absolute.size();
    const std::string prefix = absolute.substr(0, end);
    if (!DirectoryExists(prefix)) {
      // A file in the way fails the rest, silently as the real layer does,
      // and so does a name the platform cannot hold as a folder.
      if (!OriginOf(prefix).empty()) return;
      if (!below_.IsValidFolderName(absolute.substr(start, end - start))) return;
      // Also stops where the parent's real ancestor is not writable below.
      if (!WhyUnwritableBelow(DirectoryPart(prefix, separator_)).empty()) return;
      // created_folders_ keeps the spelled path for Plan and listings, created_keys_ answers
      // look-ups.
      created_folders_.push_back(SpelledAsFolders(prefix));
      created_keys_.insert(Key(prefix));
    }
    start = end + 1;
  }
}

// Only a folder made over the overlay can go: one below is never removed.
bool OverlayFileSystem::RemoveEmptyDirectory(const std::string& dir) {
  const std::string key = Key(TrimTrailingBackslash(Absolute(dir), separator_));
  if (!created_keys_.contains(key)) return false;
  // The folder counts as empty when no made folder and no moved file lies directly in it.
  const auto inside = [&](const std::string& path) {
    return Key(TrimTrailingBackslash(DirectoryPart(path, separator_), separator_)) == key;
  };
  if (std::any_of(created_folders_.begin(), created_folders_.end(), inside) ||
      std::any_of(moved_.begin(), moved_.end(),
                  [&](const auto& entry) { return inside(entry.second.path); })) {
    return false;
  }
  created_keys_.erase(key);
  std::erase_if(created_folders_, [&](const std::string& folder) { return Key(folder) == key; });
  return true;
}

std::string OverlayFileSystem::FolderPath(const std::string& dir) {
  const std::string absolute = Absolute(dir);
  // A made folder is answered with its absolute path as given; others by below.
  if (created_keys_.contains(Key(absolute))) return absolute;
  return below_.FolderPath(absolute);
}

bool OverlayFileSystem::InFolder(const std::string& path, const std::string& folderKey) const {
  return Key(TrimTrailingBackslash(DirectoryPart(path, separator_), separator_)) == folderKey;
}

FolderListing OverlayFileSystem::ListFiles(const std::string& folder, const std::string& mask) {
  const std::string absolute = TrimTrailingBackslash(Absolute(folder), separator_);
  const std::string here = Key(absolute);
  const std::string prefix =
      absolute + (absolute.ends_with(separator_) ? "" : std::string(1, separator_));
  FolderListing listing;
  // Below's listing, unless the folder was made here, less the files that left it.
  if (!created_keys_.contains(here)) {
    FolderListing below = below_.ListFiles(absolute, mask);
    const auto gone = [&](const std::string& name) {
      return vacated_.contains(Key(prefix + name));
    };
    std::erase_if(below.files, gone);
    std::erase_if(below.temporaries, gone);
    listing = std::move(below);
  }
  // Files moved here are added when their name matches the mask in any letter case.
  for (const auto& [key, moved] : moved_) {
    const std::string name = FileNamePart(moved.path, separator_);
    if (InFolder(moved.path, here) && FileMaskMatches<char>(mask, name, SameLetter)) {
      listing.files.push_back(name);
    }
  }
  // Files renamed or moved here are met where the listing order puts them,
  // as in the real folder.
  SortAsListed(listing.files);
  return listing;
}

std::vector<std::string> OverlayFileSystem::ListSubfolders(const std::string& folder) {
  const std::string absolute = TrimTrailingBackslash(Absolute(folder), separator_);
  const std::string here = Key(absolute);
  std::vector<std::string> names;
  // A made folder is not listed below; only made subfolders fill it.
  if (!created_keys_.contains(here)) names = below_.ListSubfolders(absolute);
  for (const std::string& created : created_folders_) {
    if (InFolder(created, here)) names.push_back(FileNamePart(created, separator_));
  }
  SortAsListed(names);
  return names;
}

// Made over the overlay, and shown by the plan.
std::vector<std::string> OverlayFileSystem::PutBackTemporaries(const std::string& folder) {
  const std::string absolute = TrimTrailingBackslash(Absolute(folder), separator_);
  const std::string prefix =
      absolute + (absolute.ends_with(separator_) ? "" : std::string(1, separator_));
  std::vector<std::string> restored;
  for (const std::string& temporary : ListFiles(absolute, "").temporaries) {
    std::string name = NameBeforeTemporary(temporary);
    // Each temporary goes through RenameFile and its checks; one refused or taken keeps its
    // temporary name and is not reported.
    if (!RenameFile(prefix + temporary, prefix + name)) continue;
    // The temporary's key is also its origin's key, which is how Plan finds the restored name.
    put_back_[Key(prefix + temporary)] = prefix + name;
    restored.push_back(std::move(name));
  }
  return restored;
}

// Answered by below; unlike Absolute, this overlay resolves nothing here.
std::string OverlayFileSystem::AbsolutePath(const std::string& path) {
  return below_.AbsolutePath(path);
}

// "" when the end state equals below's bytes.
std::string OverlayFileSystem::CurrentContentsEnd(const std::string& origin) {
  const auto found = contents_.find(Key(origin));
  if (found == contents_.end()) return "";
  const Contents& contents = found->second;
  const auto below = below_.OpenBinary(origin, OpenMode::ReadOnly);
  const std::int64_t oldSize = below->Size();
  const std::int64_t newSize = contents.keep + static_cast<std::int64_t>(contents.tail.size());
  const auto lastBytes = [](BinaryFile& file, std::int64_t size) {
    if (size < static_cast<std::int64_t>(kTagSize)) return std::string();
    file.Seek(size - static_cast<std::int64_t>(kTagSize));
    return file.ReadBytes(kTagSize);
  };
  // Same size and a tail equal to the bytes it covers means no change, since the bytes before keep
  // are below's own.
  if (oldSize == newSize) {
    below->Seek(contents.keep);
    if (below->ReadBytes(contents.tail.size()) == contents.tail) return "";
  }
  // Otherwise the last 128 bytes before and after are checked for "TAG" to name the change: a
  // 1000-byte file grown to 1128 with "TAG" only at its new end gives "tag added"; files shorter
  // than the block never show one.
  const bool tagBefore = lastBytes(*below, oldSize).starts_with("TAG");
  // A read-only overlay open reads the file as it now stands.
  OverlayBinaryFile now(*this, origin, OpenMode::ReadOnly);
  const bool tagAfter = lastBytes(now, newSize).starts_with("TAG");
  if (tagBefore && tagAfter) return "tag rewritten";
  if (tagAfter) return "tag added";
  if (tagBefore) return "tag removed";
  return "contents changed";
}

std::vector<PlannedChange> OverlayFileSystem::Plan() {
  // Order: made folders as made, then put-backs, then file changes, the last two sorted by the
  // byte order of their from paths.
  std::vector<PlannedChange> plan;
  for (const std::string& folder : created_folders_) {
    plan.push_back({PlannedChange::Kind::NewFolder, folder, folder, ""});
  }
  std::vector<PlannedChange> putBack;
  for (const auto& [key, to] : put_back_) {
    putBack.push_back({PlannedChange::Kind::PutBack, origin_path_.at(key), to, ""});
  }
  std::map<std::string, std::string> endPath;  // by key of origin
  // Every touched origin starts at itself, then moved files overwrite with their place now; a file
  // only written keeps to equal to its origin.
  for (const auto& [key, origin] : origin_path_) endPath[key] = origin;
  for (const auto& [key, moved] : moved_) endPath[Key(moved.origin)] = moved.path;
  std::vector<PlannedChange> files;
  for (const auto& [key, to] : endPath) {
    const std::string& origin = origin_path_.at(key);
    std::string contents = CurrentContentsEnd(origin);
    // A file put back is shown from the name it has again.
    const auto restored = put_back_.find(key);
    const std::string& from = restored == put_back_.end() ? origin : restored->second;
    // A file at its starting name with unchanged bytes is left out, so a file only put back
    // appears once, as PutBack.
    if (to == from && contents.empty()) continue;
    files.push_back({PlannedChange::Kind::File, from, to, std::move(contents)});
  }
  const auto byFrom = [](const PlannedChange& a, const PlannedChange& b) {
    return a.from < b.from;
  };
  std::sort(putBack.begin(), putBack.end(), byFrom);
  std::sort(files.begin(), files.end(), byFrom);
  plan.insert(plan.end(), putBack.begin(), putBack.end());
  plan.insert(plan.end(), files.begin(), files.end());
  return plan;
}

}  // namespace tb
