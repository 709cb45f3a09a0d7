// The search over the bytes: at every byte, each width's word in each of its
// byte orders against the query's ranges.
//
// Most bytes start no hit, so sixteen bytes at a time are first screened:
// each range asks two bytes of its word (the word's leading bytes, which a
// range bounds) to lie in a small range, one vector compare per byte for
// sixteen positions. Only positions that pass are read in full.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "analysis/byte_order.h"
#include "analysis/value_search/value_search.h"

namespace analysis {
namespace {

using Lanes = std::uint8_t __attribute__((vector_size(16)));
using LaneMask = std::int8_t __attribute__((vector_size(16)));
constexpr std::size_t kLaneCount = 16;

// Progress and the cancel flag are looked at after each block of bytes.
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

// Two bytes of a word that a range confines: at byte `at` of the data from
// the word's start, from `low` to low + span.
struct Screen {
  std::uint8_t at1 = 0;
  std::uint8_t low1 = 0;
  std::uint8_t span1 = 255;
  std::uint8_t at2 = 0;
  std::uint8_t low2 = 0;
  std::uint8_t span2 = 255;
};

struct Test {
  std::uint64_t low = 0;
  std::uint64_t span = 0;  // the word w matches when w - low <= span
  std::size_t rearrangement = 0;
  bool bcd = false;  // the word must also be packed BCD (every nibble 0 to 9)
  std::size_t group = 0;
  Interpretation interpretation;
  OrderMask orders = 0;
};

// For each byte of the rearranged word, most significant first, the byte of
// the data word it comes from.
using Rearrangement = std::array<std::uint8_t, 8>;

struct WidthPlan {
  int width = 0;
  std::vector<Rearrangement> rearrangements;  // one per order class
  std::vector<OrderMask> classes;
  std::vector<Test> tests;
  std::vector<Screen> screens;
};

Rearrangement RearrangementOf(int width, OrderMask orders) {
  Rearrangement rearrangement{};
  const std::span<const int> rule = ByteGroupOrder(width, std::countr_zero(orders));
  for (int rank = 0; rank < width; ++rank) {
    rearrangement[static_cast<std::size_t>(rank)] =
        static_cast<std::uint8_t>(rule.empty() ? rank : rule[static_cast<std::size_t>(rank)]);
  }
  return rearrangement;
}

int ByteOf(std::uint64_t word, int width, int rank) {
  return static_cast<int>(word >> (8 * (width - 1 - rank)) & 0xFF);
}

// The two most confining of the bytes that the range bounds: the leading
// bytes where low and high agree, and the first where they differ. A narrow
// range comes first, and one that is not 00 or FF, which fill dumps.
Screen ScreenOf(const WordRange& range, int width, const Rearrangement& rearrangement) {
  struct Candidate {
    int score;
    int rank;
  };
  std::vector<Candidate> candidates;
  for (int rank = 0; rank < width; ++rank) {
    const int low = ByteOf(range.low, width, rank);
    const int high = ByteOf(range.high, width, rank);
    const bool common = low == 0x00 || low == 0xFF;
    candidates.push_back({(high - low) * 4 + (common ? 2 : 0), rank});
    if (low != high) {
      break;
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  const auto bytesOf = [&](int rank, std::uint8_t& at, std::uint8_t& low, std::uint8_t& span) {
    at = rearrangement[static_cast<std::size_t>(rank)];
    low = static_cast<std::uint8_t>(ByteOf(range.low, width, rank));
    span = static_cast<std::uint8_t>(ByteOf(range.high, width, rank) - low);
  };
  Screen screen;
  bytesOf(candidates[0].rank, screen.at1, screen.low1, screen.span1);
  bytesOf(candidates[candidates.size() > 1 ? 1 : 0].rank, screen.at2, screen.low2, screen.span2);
  return screen;
}

bool IsPackedBcd(std::uint64_t word) {
  // A nibble above 9 carries into the next one when 6 is added to it.
  const std::uint64_t sum = word + 0x6666666666666666u;
  const std::uint64_t carries = sum ^ word ^ 0x6666666666666666u;
  return (carries & 0x1111111111111110u) == 0 && (word & 0xF) <= 9;
}

std::vector<WidthPlan> PlansOf(const ValueQuery& query, std::vector<HitGroup>& groups) {
  std::vector<WidthPlan> plans;
  for (const int width : {1, 2, 3, 4, 8}) {
    WidthPlan plan;
    plan.width = width;
    plan.classes = OrderClasses(width);
    for (const OrderMask orders : plan.classes) {
      plan.rearrangements.push_back(RearrangementOf(width, orders));
    }
    for (const WordRange& range : query.ranges) {
      if (range.interpretation.width != width) {
        continue;
      }
      // One group per interpretation and order class; a float's positive
      // and negative ranges share theirs.
      const auto same = [&](const HitGroup& group) {
        return group.interpretation == range.interpretation && group.orders == range.orders;
      };
      auto group = std::find_if(groups.begin(), groups.end(), same);
      if (group == groups.end()) {
        groups.push_back({range.interpretation, range.orders, 0, {}});
        group = groups.end() - 1;
      }
      const auto rearrangement = static_cast<std::size_t>(
          std::find(plan.classes.begin(), plan.classes.end(), range.orders) - plan.classes.begin());
      plan.tests.push_back({range.low, range.high - range.low, rearrangement,
                            range.interpretation.family == ValueFamily::kBcd,
                            static_cast<std::size_t>(group - groups.begin()), range.interpretation,
                            range.orders});
      plan.screens.push_back(ScreenOf(range, width, plan.rearrangements[rearrangement]));
    }
    if (!plan.tests.empty()) {
      plans.push_back(std::move(plan));
    }
  }
  return plans;
}

class Scanner {
 public:
  Scanner(std::span<const std::uint8_t> bytes, std::vector<HitGroup>& groups)
      : bytes_(bytes), groups_(groups) {}

  std::uint64_t Total() const { return total_; }

  // The words of one width that start in [begin, end).
  void Scan(const WidthPlan& plan, std::size_t begin, std::size_t end) {
    const std::size_t width = static_cast<std::size_t>(plan.width);
    if (bytes_.size() < width) {
      return;
    }
    end = std::min(end, bytes_.size() - width + 1);
    std::size_t at = begin;
    // A screen reads sixteen bytes from up to width - 1 bytes on.
    for (; at < end && at + kLaneCount + width - 1 <= bytes_.size(); at += kLaneCount) {
      LaneMask any{};
      for (const Screen& screen : plan.screens) {
        const Lanes first = Load(at + screen.at1);
        const Lanes second = Load(at + screen.at2);
        any |= static_cast<LaneMask>(first - screen.low1 <= screen.span1) &
               static_cast<LaneMask>(second - screen.low2 <= screen.span2);
      }
      std::array<std::uint8_t, kLaneCount> lanes{};
      std::memcpy(lanes.data(), &any, kLaneCount);
      std::uint64_t halves[2];
      std::memcpy(halves, lanes.data(), sizeof halves);
      if ((halves[0] | halves[1]) == 0) {
        continue;
      }
      for (std::size_t lane = 0; lane < kLaneCount && at + lane < end; ++lane) {
        if (lanes[lane] != 0) {
          Verify(plan, at + lane);
        }
      }
    }
    for (; at < end; ++at) {
      Verify(plan, at);
    }
  }

 private:
  // One hit being gathered: the tests of one interpretation (at most one per
  // order class) that read the same word.
  struct Match {
    std::uint64_t word = 0;
    Interpretation interpretation;
    OrderMask orders = 0;
    std::array<std::size_t, 4> groups{};
    std::size_t groupCount = 0;
  };

  Lanes Load(std::size_t at) const {
    Lanes lanes;
    std::memcpy(&lanes, bytes_.data() + at, kLaneCount);
    return lanes;
  }

  // Every test of the width at one byte; orders that give the same word of
  // an interpretation make one hit.
  void Verify(const WidthPlan& plan, std::size_t at) {
    const std::uint8_t* data = bytes_.data() + at;
    std::array<std::uint64_t, 4> words{};
    for (std::size_t c = 0; c < plan.rearrangements.size(); ++c) {
      std::uint64_t word = 0;
      for (int rank = 0; rank < plan.width; ++rank) {
        word = word << 8 | data[plan.rearrangements[c][static_cast<std::size_t>(rank)]];
      }
      words[c] = word;
    }
    // Each test matches at most once: room for all of them.
    std::vector<Match>& matches = matches_;
    matches.resize(std::max(matches.size(), plan.tests.size()));
    std::size_t count = 0;
    for (const Test& test : plan.tests) {
      const std::uint64_t word = words[test.rearrangement];
      if (word - test.low > test.span || (test.bcd && !IsPackedBcd(word))) {
        continue;
      }
      Match* const end = matches.data() + count;
      Match* match = std::find_if(matches.data(), end, [&](const Match& m) {
        return m.word == word && m.interpretation == test.interpretation;
      });
      if (match == end) {
        *match = {word, test.interpretation, 0, {}, 0};
        ++count;
      }
      match->orders |= test.orders;
      match->groups[match->groupCount++] = test.group;
    }
    // The first class keeps the bytes as they stand.
    for (std::size_t m = 0; m < count; ++m) {
      Record(at, words[0], matches[m]);
    }
  }

  void Record(std::size_t at, std::uint64_t bytes, const Match& match) {
    ++total_;
    for (std::size_t g = 0; g < match.groupCount; ++g) {
      HitGroup& group = groups_[match.groups[g]];
      ++group.count;
      if (group.first.size() < kListedHits) {
        group.first.push_back({at, match.interpretation, match.orders, bytes});
      }
    }
  }

  std::span<const std::uint8_t> bytes_;
  std::vector<HitGroup>& groups_;
  std::uint64_t total_ = 0;
  std::vector<Match> matches_;
};

}  // namespace

std::vector<ValueHit> KeptHits(const ValueSearchResult& result) {
  std::vector<ValueHit> hits;
  for (const HitGroup& group : result.groups) {
    hits.insert(hits.end(), group.first.begin(), group.first.end());
  }
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  return hits;
}

PlacedHits PlaceHits(std::u16string_view text, const DumpBytes& dump,
                     const ValueSearchResult& result) {
  const std::vector<ValueHit> kept = KeptHits(result);
  std::vector<ByteRun> runs;
  runs.reserve(kept.size());
  for (const ValueHit& hit : kept) {
    runs.push_back({hit.first, hit.interpretation.width});
  }
  const std::vector<ByteSpan> spans = LocateByteRuns(text, dump, runs);
  const auto placed = [&](const ValueHit& hit) {
    const auto at = std::lower_bound(kept.begin(), kept.end(), hit) - kept.begin();
    return PlacedHit{hit, spans[static_cast<std::size_t>(at)]};
  };
  PlacedHits hits;
  hits.listed.reserve(result.listed.size());
  for (const ValueHit& hit : result.listed) {
    hits.listed.push_back(placed(hit));
  }
  for (const HitGroup& group : result.groups) {
    if (group.count == 0) {
      continue;
    }
    PlacedGroup shown{group.interpretation, group.orders, group.count, {}};
    shown.first.reserve(group.first.size());
    for (const ValueHit& hit : group.first) {
      shown.first.push_back(placed(hit));
    }
    hits.groups.push_back(std::move(shown));
  }
  return hits;
}

ValueSearchResult SearchValues(std::span<const std::uint8_t> bytes, const ValueQuery& query,
                               const std::atomic<bool>& cancel, const SearchProgress& progress) {
  ValueSearchResult result;
  const std::vector<WidthPlan> plans = PlansOf(query, result.groups);
  Scanner scanner(bytes, result.groups);
  for (std::size_t begin = 0; begin < bytes.size(); begin += kBlockBytes) {
    if (cancel.load(std::memory_order_relaxed)) {
      result.cancelled = true;
      break;
    }
    const std::size_t end = std::min(bytes.size(), begin + kBlockBytes);
    for (const WidthPlan& plan : plans) {
      scanner.Scan(plan, begin, end);
    }
    if (progress) {
      progress(end, bytes.size());
    }
  }
  result.total = scanner.Total();
  // The first hits of all are among the first of their groups.
  result.listed = KeptHits(result);
  if (result.listed.size() > kListedHits) {
    result.listed.resize(kListedHits);
  }
  return result;
}

}  // namespace analysis
