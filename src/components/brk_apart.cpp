/*
 * Converts between BaseString and StringList by the separator BreakString; Split and Join each
 * clear their output before rebuilding it.
 */
#include "components/brk_apart.h"

namespace tb {

void TBrkApart::Split() {
  string_list_.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t found =
        break_string_.empty() ? std::string::npos : base_string_.find(break_string_, start);
    std::string piece =
        base_string_.substr(start, found == std::string::npos ? found : found - start);
    if (!piece.empty() || allow_empty_string_) string_list_.push_back(std::move(piece));
    if (found == std::string::npos) return;
    // Resumes after the whole separator: "a;;b" at ";" gives "a", "" and "b", the empty piece kept
    // only when allowed.
    start = found + break_string_.size();
  }
}

void TBrkApart::Join() {
  base_string_.clear();
  if (string_list_.empty()) return;
  base_string_ = string_list_.front();
  for (std::size_t i = 1; i < string_list_.size(); ++i) {
    if (string_list_[i].empty() && !allow_empty_string_) continue;
    base_string_ += break_string_;
    base_string_ += string_list_[i];
  }
}

}  // namespace tb
