/*
 * Tries one text against several possible forms and settles on the bytes they agree on.
 * OnlyReading runs the readings in order, collecting those that succeed as fits and keeping the
 * strongest refusal of the rest. The fits are then compared with the first one, and a mismatch
 * goes to Refuse, which finds the first differing byte and reads again to turn that index into a
 * place in the text. Limits and the stop request pass through to the readings and the comparisons.
 */
#include "convert/dump_choice.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "convert/dump_scan.h"

namespace convert::dump {
namespace {

// `reading` points into the caller's span, so a Fit must not outlive the OnlyReading call.
struct Fit {
  const Reading* reading;
  DumpBytes dump;
};

// Positions are compared only between refusals of the same kind: an ambiguity at 3 beats a plain
// refusal at 90.
bool Better(const Refusal& error, const std::optional<Refusal>& best) {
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
std::size_t WhereByteIs(const Fit& fit, std::size_t index, const StopAsked& stop) {
  try {
    fit.reading->read(DumpLimits(index, stop));
  } catch (const Refusal& error) {
    return error.At();
  }
  return 0;
}

// Where the bytes first differ, or the shorter one's size; compared a
// stride at a time.
std::size_t Parting(const Bytes& a, const Bytes& b, StopCheck& check) {
  // Equal strides are skipped whole; FirstWhere then finds the exact index in the stride that
  // differs or in the tail.
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t from = 0;
  while (common - from > kStopStride &&
         std::equal(a.begin() + static_cast<std::ptrdiff_t>(from),
                    a.begin() + static_cast<std::ptrdiff_t>(from + kStopStride),
                    b.begin() + static_cast<std::ptrdiff_t>(from))) {
    from += kStopStride;
    check.Count(kStopStride);
  }
  return FirstWhere(from, common, check, [&](std::size_t index) { return a[index] != b[index]; });
}

bool Same(const Bytes& a, const Bytes& b, StopCheck& check) {
  return a.size() == b.size() && Parting(a, b, check) == a.size();
}

[[noreturn]] void Refuse(const Fit& first, const Fit& second, std::u16string_view remedy,
                         const StopAsked& stop) {
  const Bytes& a = first.dump.bytes;
  const Bytes& b = second.dump.bytes;
  StopCheck check(stop);
  const std::size_t index = Parting(a, b, check);
  // If `a` is the shorter, the differing byte exists only in `b`: with 4 and 6 equal-starting
  // bytes the index is 4, and only the second reading can run out of room there.
  const std::size_t at = WhereByteIs(index < a.size() ? first : second, index, stop);
  std::u16string reason = u"这段文字可以读作" + Counted(first) + u"；也可以读作" + Counted(second) +
                          u"；两者从这里起不同，无法确定是哪一种。";
  reason += remedy;
  throw Refusal(at, reason, true);
}

}  // namespace

DumpBytes OnlyReading(std::span<const Reading> readings, const DumpLimits& limits,
                      std::u16string_view remedy) {
  std::vector<Fit> fits;
  std::optional<Refusal> best;
  const Reading* ambiguous = nullptr;
  for (const Reading& reading : readings) {
    StopIfAsked(limits.stop);
    try {
      fits.push_back({&reading, reading.read(limits)});
    } catch (const Refusal& error) {
      if (error.Ambiguous() && ambiguous == nullptr) {
        ambiguous = &reading;
      }
      if (Better(error, best)) {
        best = error;
      }
    }
  }
  // A reading that did not fit left a refusal, so `best` is set here provided `readings` is not
  // empty.
  if (fits.empty()) {
    throw *best;
  }
  StopCheck check(limits.stop);
  // Comparing with the first fit is enough, since equality carries over between the others.
  for (std::size_t index = 1; index < fits.size(); ++index) {
    if (!Same(fits[index].dump.bytes, fits[0].dump.bytes, check)) {
      Refuse(fits[0], fits[index], remedy, limits.stop);
    }
  }
  // Better ranks ambiguities first, so `best` holds an ambiguous refusal here and its position
  // marks one.
  if (ambiguous != nullptr) {
    // It fits too, in more ways than one.
    std::u16string reason = u"这段文字可以读作" + Counted(fits[0]) + u"；也可以读作“" +
                            ambiguous->name + u"”；无法确定是哪一种。";
    reason += remedy;
    throw Refusal(best->At(), reason, true);
  }
  return std::move(fits[0].dump);
}

}  // namespace convert::dump
