#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace tb::testing {

// A value of the program's settings key.
struct StoredSetting {
  std::string name;
  std::variant<std::uint32_t, std::string> value;
};

// The first-run name rules, names from tags, tag writing with a comment,
// low-bitrate files marked and set apart, artist folders.
const std::vector<StoredSetting>& EveryFileOption();
// The same as a store file of the program's key.
std::string EveryFileOptionRegText();

// A generated MP3 file of a run that gets killed.
struct KillRunOriginal {
  std::string name;
  std::string audio;  // the file without its tag; unique per file
  std::string tag;    // empty: none
};

// Files of awkward names and a few frame kinds; a third carry a tag whose
// artist and title name the file, a third are low-bitrate frames.
std::vector<KillRunOriginal> MakeKillRunOriginals(int count);

// The names in the folder itself: moves into new folders show here last.
std::set<std::string> EntriesOf(const std::filesystem::path& folder);

// How far a killed run got, in files.
struct KilledRunProgress {
  int atLastPlace = 0;
  int withNewTag = 0;
};

// The originals, written into fresh folders, and what becomes of each: its
// last place and tag, learnt from a run that ends by itself, against which
// the folders of killed runs are checked.
class KillRunFiles {
 public:
  explicit KillRunFiles(int count);

  void WriteInto(const std::filesystem::path& music) const;
  // The file a run is started on.
  const std::string& FirstName() const { return originals_.front().name; }

  // A run that ended by itself left every file once, each told by its audio.
  void LearnWholeRun(const std::filesystem::path& music);

  // Every original exists exactly once, under its old or last name, in its
  // folder or its last one; its audio is unchanged and it ends in its old
  // tag, its last tag or none, never a torn mix.
  KilledRunProgress CheckKilledRun(const std::filesystem::path& music) const;

 private:
  struct Found {
    std::string path;  // relative to the music folder
    std::string bytes;
  };
  static std::vector<Found> FilesUnder(const std::filesystem::path& music);

  std::vector<KillRunOriginal> originals_;
  std::map<int, Found> last_;
};

}  // namespace tb::testing
