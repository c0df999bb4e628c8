#include "app/plan_report.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/path_escape.h"
#include "core/paths.h"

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
  std::string operator()(const char* code, const std::string& text) const {
    return colour_ ? code + text + kReset : text;
  }

 private:
  bool colour_;
};

std::string Utf8(const std::string& coreText) {
  return Utf8OfCoreText(coreText);
}

// The new path as seen from the old folder when it lies below it.
std::string ShownTarget(const std::string& folder, const std::string& to) {
  return to.starts_with(folder) ? to.substr(folder.size()) : to;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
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

}  // namespace

void WritePlanText(std::ostream& out, const std::vector<PlannedChange>& plan,
                   const PlanNotes& notes, char separator, bool colour) {
  const Painter paint(colour);
  out << "Preview of the batch in " << Utf8(notes.folder) << " (nothing is changed)\n";
  if (!notes.settingsStored) {
    out << paint(kYellow, "No settings are stored: the plan follows the bare rules.") << "\n";
  }
  for (const std::string& message : notes.messages) {
    out << paint(kYellow, "Message: " + Utf8(message)) << "\n";
  }

  std::map<std::string, std::vector<const PlannedChange*>> byFolder;
  std::vector<const PlannedChange*> folders;
  for (const PlannedChange& change : plan) {
    if (change.kind == PlannedChange::Kind::NewFolder) {
      folders.push_back(&change);
    } else {
      byFolder[DirectoryPart(change.from, separator)].push_back(&change);
    }
  }
  std::size_t files = 0;
  for (const auto& [folder, changes] : byFolder) {
    out << "\n" << paint(kBold, Utf8(folder)) << "\n";
    std::size_t width = 0;
    for (const PlannedChange* change : changes) {
      width = std::max(width, Utf8(FileNamePart(change->from, separator)).size());
    }
    for (const PlannedChange* change : changes) {
      const std::string name = Utf8(FileNamePart(change->from, separator));
      out << "  " << name << std::string(width - name.size(), ' ') << "  -> ";
      out << (change->to == change->from ? name
                                         : paint(kGreen, Utf8(ShownTarget(folder, change->to))));
      if (!change->contents.empty()) out << "  " << paint(kYellow, "(" + change->contents + ")");
      out << "\n";
      ++files;
    }
  }
  if (!folders.empty()) {
    out << "\n" << paint(kBold, "New folders") << "\n";
    for (const PlannedChange* folder : folders) out << "  " << Utf8(folder->from) << "\n";
  }
  if (!notes.error.empty()) {
    out << "\n" << paint(kRed, "The batch would stop: " + Utf8(notes.error)) << "\n";
  }
  out << "\n"
      << (files == 0 ? std::string("No file would change.")
                     : std::to_string(files) + (files == 1 ? " file" : " files") + " would change.")
      << "\n";
}

void WritePlanJson(std::ostream& out, const std::vector<PlannedChange>& plan,
                   const PlanNotes& notes) {
  out << "{\"folder\":" << JsonString(Utf8(notes.folder))
      << ",\"settings\":" << (notes.settingsStored ? "\"stored\"" : "\"none\"") << ",\"changes\":[";
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const PlannedChange& change = plan[i];
    out << (i ? "," : "");
    if (change.kind == PlannedChange::Kind::NewFolder) {
      out << "{\"kind\":\"folder\",\"path\":" << JsonString(Utf8(change.from)) << "}";
    } else {
      out << "{\"kind\":\"file\",\"from\":" << JsonString(Utf8(change.from))
          << ",\"to\":" << JsonString(Utf8(change.to))
          << ",\"contents\":" << JsonString(change.contents) << "}";
    }
  }
  out << "],\"messages\":[";
  for (std::size_t i = 0; i < notes.messages.size(); ++i) {
    out << (i ? "," : "") << JsonString(Utf8(notes.messages[i]));
  }
  out << "],\"error\":" << (notes.error.empty() ? "null" : JsonString(Utf8(notes.error))) << "}\n";
}

}  // namespace tb
