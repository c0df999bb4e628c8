/*
 * Cuts the chunks read_chunk_ returns into lines: Peek refills chunk_ whenever next_ reaches its
 * end, and ReadLine gathers line_ across chunk borders until a CR or a Ctrl-Z.
 */
#include "core/line_reader.h"

#include <algorithm>
#include <utility>

namespace tb {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = '\x1A';
// The NUL only ends the array for find_first_of, so a NUL byte in the text is no stop.
constexpr char kLineStops[] = {kCarriageReturn, kEndOfFile, '\0'};

}  // namespace

bool LineReader::Peek() {
  while (!ended_ && next_ == chunk_.size()) {
    std::string chunk = read_chunk_();
    if (chunk.empty()) {
      ended_ = true;
    } else {
      chunk_ = std::move(chunk);
      next_ = 0;
    }
  }
  if (!ended_ && chunk_[next_] == kEndOfFile) ended_ = true;
  return !ended_;
}

std::string LineReader::ReadLine() {
  while (Peek()) {
    const std::size_t stop = std::min(chunk_.find_first_of(kLineStops, next_), chunk_.size());
    line_.append(chunk_, next_, stop - next_);
    next_ = stop;
    if (stop == chunk_.size() || chunk_[stop] == kEndOfFile) continue;
    ++next_;
    if (Peek() && chunk_[next_] == kLineFeed) ++next_;
    break;
  }
  return std::exchange(line_, {});
}

}  // namespace tb
