/*
 * Renders a previewed batch, given as a list of PlannedChange records plus PlanNotes, either as
 * aligned text for people or as one JSON object for scripts. The text writer sorts the changes
 * into three groups: put-backs, file changes keyed by their old folder, and new folders. It prints
 * the groups in that order and counts the changed files along the way. Both writers turn core
 * texts into UTF-8 through Utf8OfCoreText. The text writer then escapes control characters with
 * TerminalText, while the JSON writer escapes invalid bytes and adds raw byte fields.
 */
#include "app/plan_report.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/path_escape.h"
#include "core/paths.h"
#include "core/shown_text.h"

namespace tb {
namespace {

constexpr char kBold[] = "\x1b[1m";
constexpr char kGreen[] = "\x1b[32m";
constexpr char kYellow[] = "\x1b[33m";
constexpr char kRed[] = "\x1b[31m";
constexpr char kReset[] = "\x1b[0m";

class Painter {
 public:
  explicit Painter(bool colour) : colour_(colour) {}
  // Wraps the text in the given code and the reset code only when colour is on, so callers can
  // paint every string without checking.
  std::string operator()(const char* code, const std::string& text) const {
    return colour_ ? code + text + kReset : text;
  }

 private:
  bool colour_;
};

// A core text as a person reads it: control characters escaped.
std::string Shown(const std::string& coreText) {
  return TerminalText(Utf8OfCoreText(coreText));
}

// The new path as seen from the old folder when it lies below it.
std::string ShownTarget(const std::string& folder, const std::string& to) {
  // A plain prefix test on the strings: folder "/m/" with target "/m/a/x.mp3" gives "a/x.mp3", and
  // a target outside the folder stays whole.
  return to.starts_with(folder) ? to.substr(folder.size()) : to;
}

// Always valid UTF-8: a byte outside UTF-8 shows as "\xHH".
std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  // Invalid bytes first become the text "\xHH", whose backslash is then escaped below, so a JSON
  // reader gets back the four characters \xHH.
  for (const char c : EscapeInvalidUtf8(utf8)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A path as a field "name"; a path that is not valid UTF-8 also as
// "raw_name", one character U+0000 to U+00FF per byte, so that a script gets
// the exact bytes back (in Python: raw.encode("latin-1")).
std::string JsonPath(const char* name, const std::string& coreText) {
  const std::string utf8 = Utf8OfCoreText(coreText);
  std::string field = "\"" + std::string(name) + "\":" + JsonString(utf8);
  // Only a path whose UTF-8 is invalid gets the raw field.
  if (IsValidUtf8(utf8)) return field;
  field += ",\"raw_" + std::string(name) + "\":\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      field += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      field += escaped;
    }
  }
  return field + "\"";
}

}  // namespace

void WritePlanText(std::ostream& out, const std::vector<PlannedChange>& plan,
                   const PlanNotes& notes, char separator, bool colour) {
  const Painter paint(colour);
  out << "Preview of the batch in " << Shown(notes.folder) << " (nothing is changed)\n";
  if (!notes.settingsStored) {
    out << paint(kYellow, "No settings are stored: the plan follows the bare rules.") << "\n";
  }
  for (const std::string& message : notes.messages) {
    out << paint(kYellow, "Message: " + Shown(message)) << "\n";
  }

  // std::map orders the groups by the folder's byte text, whatever order the plan came in.
  std::map<std::string, std::vector<const PlannedChange*>> byFolder;
  std::vector<const PlannedChange*> folders;
  std::vector<const PlannedChange*> putBack;
  for (const PlannedChange& change : plan) {
    if (change.kind == PlannedChange::Kind::NewFolder) {
      folders.push_back(&change);
    } else if (change.kind == PlannedChange::Kind::PutBack) {
      putBack.push_back(&change);
    } else {
      byFolder[DirectoryPart(change.from, separator)].push_back(&change);
    }
  }
  std::size_t files = 0;
  if (!putBack.empty()) {
    out << "\n"
        << paint(kBold, "Put back under the names they had before a batch was cut short") << "\n";
    for (const PlannedChange* change : putBack) {
      out << "  put back " << Shown(change->from) << "  -> "
          << paint(kGreen, Shown(FileNamePart(change->to, separator))) << "\n";
      // A file also renamed afterwards is counted with its rename.
      const bool renamed = std::any_of(plan.begin(), plan.end(), [&](const PlannedChange& other) {
        // A put-back counts only when no File change starts from its restored name.
        return other.kind == PlannedChange::Kind::File && other.from == change->to;
      });
      if (!renamed) ++files;
    }
  }
  for (const auto& [folder, changes] : byFolder) {
    out << "\n" << paint(kBold, Shown(folder)) << "\n";
    // Columns line up by the characters a terminal shows, not by bytes.
    std::size_t width = 0;
    for (const PlannedChange* change : changes) {
      width = std::max(width, CharacterCount(Shown(FileNamePart(change->from, separator))));
    }
    for (const PlannedChange* change : changes) {
      const std::string name = Shown(FileNamePart(change->from, separator));
      // width is the longest shown name in the group, so the padding never goes negative. With
      // names of 5 and 9 characters, the first name gets 4 spaces.
      out << "  " << name << std::string(width - CharacterCount(name), ' ') << "  -> ";
      // An unchanged name is printed again, uncoloured, as its own target.
      out << (change->to == change->from ? name
                                         : paint(kGreen, Shown(ShownTarget(folder, change->to))));
      if (!change->contents.empty()) out << "  " << paint(kYellow, "(" + change->contents + ")");
      out << "\n";
      ++files;
    }
  }
  if (!folders.empty()) {
    out << "\n" << paint(kBold, "New folders") << "\n";
    for (const PlannedChange* folder : folders) out << "  " << Shown(folder->from) << "\n";
  }
  if (!notes.error.empty()) {
    out << "\n" << paint(kRed, "The batch would stop: " + Shown(notes.error)) << "\n";
  }
  // The count is worded as "No file", "1 file" or "N files".
  out << "\n"
      << (files == 0 ? std::string("No file would change.")
                     : std::to_string(files) + (files == 1 ? " file" : " files") + " would change.")
      << "\n";
}

// The changes keep the plan's order here rather than being grouped. Messages and the error are
// plain strings without raw fields.
void WritePlanJson(std::ostream& out, const std::vector<PlannedChange>& plan,
                   const PlanNotes& notes) {
  out << "{" << JsonPath("folder", notes.folder)
      << ",\"settings\":" << (notes.settingsStored ? "\"stored\"" : "\"none\"") << ",\"changes\":[";
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const PlannedChange& change = plan[i];
    // Puts a comma before every entry except the first.
    out << (i ? "," : "");
    if (change.kind == PlannedChange::Kind::NewFolder) {
      out << "{\"kind\":\"folder\"," << JsonPath("path", change.from) << "}";
    } else if (change.kind == PlannedChange::Kind::PutBack) {
      out << "{\"kind\":\"put back\"," << JsonPath("from", change.from) << ","
          << JsonPath("to", change.to) << "}";
    } else {
      out << "{\"kind\":\"file\"," << JsonPath("from", change.from) << ","
          << JsonPath("to", change.to) << ",\"contents\":" << JsonString(change.contents) << "}";
    }
  }
  out << "],\"messages\":[";
  for (std::size_t i = 0; i < notes.messages.size(); ++i) {
    out << (i ? "," : "") << JsonString(Utf8OfCoreText(notes.messages[i]));
  }
  out << "],\"error\":" << (notes.error.empty() ? "null" : JsonString(Utf8OfCoreText(notes.error)))
      << "}\n";
}

}  // namespace tb
