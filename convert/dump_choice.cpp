#include "convert/dump_choice.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

struct Fit {
  const Reading* reading;
  DumpBytes dump;
};

bool Better(const DumpTextError& error, const std::optional<DumpTextError>& best) {
  if (!best) {
    return true;
  }
  if (error.Ambiguous() != best->Ambiguous()) {
    return error.Ambiguous();
  }
  return error.ReachedFurther(*best);
}

std::u16string Counted(const Fit& fit) {
  return u"“" + fit.reading->name + u"”，得 " + GroupedCount(fit.dump.bytes.size()) + u" 字节";
}

// Where the byte at `index` is read: reading again with room for no more
// fails there.
std::pair<std::size_t, std::size_t> WhereByteIs(const Fit& fit, std::size_t index) {
  try {
    fit.reading->read(index);
  } catch (const DumpTextError& error) {
    return {error.Line(), error.Column()};
  }
  return {1, 1};
}

[[noreturn]] void Refuse(const Fit& first, const Fit& second, std::u16string_view remedy) {
  const Bytes& a = first.dump.bytes;
  const Bytes& b = second.dump.bytes;
  const auto parted = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  const auto index = static_cast<std::size_t>(parted.first - a.begin());
  const auto [line, column] = WhereByteIs(index < a.size() ? first : second, index);
  std::u16string reason = u"这段文字可以读作" + Counted(first) + u"；也可以读作" + Counted(second) +
                          u"；两者从这里起不同，无法确定是哪一种。";
  reason += remedy;
  throw DumpTextError(line, column, reason, true);
}

}  // namespace

DumpBytes OnlyReading(std::span<const Reading> readings, std::size_t maxBytes,
                      std::u16string_view remedy) {
  std::vector<Fit> fits;
  std::optional<DumpTextError> best;
  const Reading* ambiguous = nullptr;
  for (const Reading& reading : readings) {
    try {
      fits.push_back({&reading, reading.read(maxBytes)});
    } catch (const DumpTextError& error) {
      if (error.Ambiguous() && ambiguous == nullptr) {
        ambiguous = &reading;
      }
      if (Better(error, best)) {
        best = error;
      }
    }
  }
  if (fits.empty()) {
    throw *best;
  }
  for (std::size_t index = 1; index < fits.size(); ++index) {
    if (fits[index].dump.bytes != fits[0].dump.bytes) {
      Refuse(fits[0], fits[index], remedy);
    }
  }
  if (ambiguous != nullptr) {
    // It fits too, in more ways than one.
    std::u16string reason = u"这段文字可以读作" + Counted(fits[0]) + u"；也可以读作“" +
                            ambiguous->name + u"”；无法确定是哪一种。";
    reason += remedy;
    throw DumpTextError(best->Line(), best->Column(), reason, true);
  }
  return std::move(fits[0].dump);
}

}  // namespace convert::dump
