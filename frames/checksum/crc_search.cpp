#include "frames/checksum/crc_search.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "frames/checksum/crc_catalogue.h"
#include "frames/checksum/gf2_factor.h"
#include "frames/checksum/sliced_crc.h"
#include "frames/checksum/wide_crc.h"

namespace frames::checksum {
namespace {

// One frame cut into the bytes the CRC covers and its check.
struct Frame {
  ByteView data;
  ByteView check;
};

// A way the check may have been made: its byte order and the reflections.
struct System {
  CheckForm order;
  bool refin;
  bool refout;
};

std::vector<System> SystemsFor(int width) {
  std::vector<System> systems;
  for (const CheckForm order : {CheckForm::kHighFirst, CheckForm::kLowFirst}) {
    if (width == 8 && order == CheckForm::kLowFirst) {
      continue;  // one byte has one order
    }
    for (const bool refin : {false, true}) {
      for (const bool refout : {false, true}) {
        systems.push_back({order, refin, refout});
      }
    }
  }
  return systems;
}

std::uint64_t CheckValue(ByteView check, CheckForm order) {
  std::uint64_t value = 0;
  for (std::size_t index = 0; index < check.size(); ++index) {
    const std::size_t at = order == CheckForm::kLowFirst ? check.size() - 1 - index : index;
    value = value << 8 | check[at];
  }
  return value;
}

// The check as the register holds it: reflected back when refout.
std::uint64_t Target(const Frame& frame, const System& system, int width) {
  const std::uint64_t value = CheckValue(frame.check, system.order);
  return system.refout ? Reflect(value, width) : value;
}

// Polynomials that every fitting P divides, free of init and X (see the header).
std::vector<Gf2Poly> Relations(std::span<const Frame> frames, const System& system, int width) {
  std::vector<Gf2Poly> s;
  for (const Frame& frame : frames) {
    s.push_back(Gf2Poly::FromBytes(frame.data, system.refin).Shifted(width) ^
                Gf2Poly::FromWord(Target(frame, system, width)));
  }
  // The first frame of each length, the shortest first.
  std::map<std::size_t, std::size_t> firstOfLength;
  std::vector<Gf2Poly> relations;
  for (std::size_t index = 0; index < frames.size(); ++index) {
    const auto [first, added] = firstOfLength.emplace(frames[index].data.size(), index);
    if (!added) {
      relations.push_back(s[first->second] ^ s[index]);
    }
  }
  if (firstOfLength.size() >= 3) {
    auto it = firstOfLength.begin();
    const std::size_t shortest = it->first;
    const Gf2Poly& s1 = s[it->second];
    ++it;
    const int d2 = static_cast<int>(8 * (it->first - shortest));
    const Gf2Poly u2 = s[it->second] ^ s1;
    for (++it; it != firstOfLength.end(); ++it) {
      const int d3 = static_cast<int>(8 * (it->first - shortest));
      const Gf2Poly u3 = s[it->second] ^ s1;
      // U_2 (x^d3 + 1) + U_3 (x^d2 + 1)
      Gf2Poly relation = u2 ^ u3;
      relation.AddShifted(u2, d3);
      relation.AddShifted(u3, d2);
      relations.push_back(std::move(relation));
    }
  }
  relations.erase(std::remove_if(relations.begin(), relations.end(),
                                 [](const Gf2Poly& relation) { return relation.IsZero(); }),
                  relations.end());
  std::sort(relations.begin(), relations.end(),
            [](const Gf2Poly& a, const Gf2Poly& b) { return a.Degree() < b.Degree(); });
  return relations;
}

// The products of the factors (each at most its multiplicity) of degree
// `width`; false when there are more than kMostPolynomials.
bool Products(std::span<const Gf2Factor> factors, std::size_t next, int width, const Gf2Poly& made,
              std::vector<Gf2Poly>& out) {
  const int degree = made.Degree();
  if (degree == width) {
    out.push_back(made);
    return out.size() <= kMostPolynomials;
  }
  if (next == factors.size()) {
    return true;
  }
  const Gf2Factor& factor = factors[next];
  Gf2Poly product = made;
  for (int count = 0; count <= factor.multiplicity; ++count) {
    if (product.Degree() > width) {
      break;
    }
    if (!Products(factors, next + 1, width, product, out)) {
      return false;
    }
    product = Multiply(product, factor.factor);
  }
  return true;
}

enum class Candidates { kListed, kNone, kUndetermined, kTooMany, kCancelled };

// The polynomials of degree `width` with a constant term that may fit.
Candidates CandidatePolynomials(std::span<const Frame> frames, const System& system, int width,
                                const std::atomic<bool>& cancel, std::vector<Gf2Poly>& out) {
  std::vector<Gf2Poly> relations = Relations(frames, system, width);
  if (relations.empty()) {
    return Candidates::kUndetermined;
  }
  Gf2Poly common = std::move(relations.front());
  for (std::size_t index = 1; index < relations.size() && common.Degree() > width; ++index) {
    if (cancel.load(std::memory_order_relaxed)) {
      return Candidates::kCancelled;
    }
    common = Gcd(std::move(common), relations[index]);
  }
  // A polynomial without a constant term is no CRC's: x is no factor.
  int lowest = 0;
  while (!common.Coefficient(lowest)) {
    ++lowest;
  }
  common.DropLow(lowest);
  if (common.Degree() < width) {
    return Candidates::kNone;
  }
  if (common.Degree() == width) {
    out.push_back(std::move(common));
    return Candidates::kListed;
  }
  const std::optional<std::vector<Gf2Factor>> factors = SmallFactors(common, width, cancel);
  if (!factors) {
    return Candidates::kCancelled;
  }
  if (!Products(*factors, 0, width, Gf2Poly::FromWord(1), out)) {
    return Candidates::kTooMany;
  }
  return out.empty() ? Candidates::kNone : Candidates::kListed;
}

// Linear equations over GF(2) in up to 64 unknowns, reduced as they come.
class Gf2Equations {
 public:
  explicit Gf2Equations(int unknowns) : unknowns_(unknowns) {}

  // Adds sum of the unknowns in `mask` = rhs; false when it contradicts.
  bool Add(std::uint64_t mask, bool rhs) {
    for (const Row& row : rows_) {
      if (((mask >> row.pivot) & 1) != 0) {
        mask ^= row.mask;
        rhs ^= row.rhs;
      }
    }
    if (mask == 0) {
      return !rhs;
    }
    const int pivot = std::countr_zero(mask);
    // Keep the rows reduced: no other row has this pivot.
    for (Row& row : rows_) {
      if (((row.mask >> pivot) & 1) != 0) {
        row.mask ^= mask;
        row.rhs ^= rhs;
      }
    }
    rows_.push_back({mask, rhs, pivot});
    return true;
  }

  // The solution with every free unknown 0.
  std::uint64_t Particular() const {
    std::uint64_t solution = 0;
    for (const Row& row : rows_) {
      if (row.rhs) {
        solution |= std::uint64_t{1} << row.pivot;
      }
    }
    return solution;
  }

  // One change per free unknown that keeps every equation.
  std::vector<std::uint64_t> Freedoms() const {
    std::uint64_t pivots = 0;
    for (const Row& row : rows_) {
      pivots |= std::uint64_t{1} << row.pivot;
    }
    std::vector<std::uint64_t> freedoms;
    for (int free = 0; free < unknowns_; ++free) {
      if (((pivots >> free) & 1) != 0) {
        continue;
      }
      std::uint64_t change = std::uint64_t{1} << free;
      for (const Row& row : rows_) {
        if (((row.mask >> free) & 1) != 0) {
          change |= std::uint64_t{1} << row.pivot;
        }
      }
      freedoms.push_back(change);
    }
    return freedoms;
  }

 private:
  struct Row {
    std::uint64_t mask;
    bool rhs;
    int pivot;
  };
  int unknowns_;
  std::vector<Row> rows_;
};

bool Reproduces(const CrcModel& model, CheckForm order, std::span<const Frame> frames) {
  return std::all_of(frames.begin(), frames.end(), [&](const Frame& frame) {
    return HoldsValue(frame.check, BitwiseCrc(model, frame.data), order);
  });
}

// init and xorout for the polynomial, if any fit: the unknowns are X (xorout,
// reflected when refout) in bits 0 to w - 1, then init; X's bits come first
// so that a free init is taken as 0.
std::optional<CrcSolution> Solve(const Gf2Poly& polynomial, std::span<const Frame> frames,
                                 const System& system, int width) {
  const std::uint64_t mask = WidthMask(width);
  const std::uint64_t poly = polynomial.LowWord() & mask;
  Gf2Equations equations(2 * width);
  for (const Frame& frame : frames) {
    const CrcModel fromZero{width, poly, 0, system.refin, false, 0};
    const std::uint64_t rhs = BitwiseCrc(fromZero, frame.data) ^ Target(frame, system, width);
    const std::uint64_t shift = XPowModPoly(8 * frame.data.size(), width, poly);
    std::vector<std::uint64_t> columns;  // what init's bit j adds to the register
    for (int j = 0; j < width; ++j) {
      columns.push_back(MulModPoly(std::uint64_t{1} << j, shift, width, poly));
    }
    for (int bit = 0; bit < width; ++bit) {
      std::uint64_t row = std::uint64_t{1} << bit;
      for (int j = 0; j < width; ++j) {
        if (((columns[static_cast<std::size_t>(j)] >> bit) & 1) != 0) {
          row |= std::uint64_t{1} << (width + j);
        }
      }
      if (!equations.Add(row, ((rhs >> bit) & 1) != 0)) {
        return std::nullopt;
      }
    }
  }
  auto toXorout = [&](std::uint64_t x) { return system.refout ? Reflect(x, width) : x; };
  const std::uint64_t particular = equations.Particular();
  CrcSolution solution;
  solution.model = {width,        poly,          particular >> width,
                    system.refin, system.refout, toXorout(particular & mask)};
  solution.order = system.order;
  for (const std::uint64_t change : equations.Freedoms()) {
    solution.freedoms.emplace_back(change >> width, toXorout(change & mask));
  }
  if (!Reproduces(solution.model, solution.order, frames)) {
    return std::nullopt;  // cannot happen: the equations are the frames
  }
  for (const CatalogueModel& known : Catalogue()) {
    const WideCrcModel& model = known.model;
    if (model.width == width && model.poly.low == poly && model.refin == system.refin &&
        model.refout == system.refout && Reproduces(NarrowModel(model), system.order, frames)) {
      // The family is shown by its member that has a name.
      if (solution.catalogueNames.empty()) {
        solution.model = NarrowModel(model);
      }
      solution.catalogueNames.push_back(known.name);
    }
  }
  return solution;
}

// Frames of one width: too short for it, or two that contradict each other.
std::optional<WidthSearch> Refusal(std::span<const ByteView> bytes, int width) {
  const auto checkBytes = static_cast<std::size_t>(width / 8);
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (bytes[index].size() <= checkBytes) {
      return WidthSearch{width, SearchOutcome::kTooShort, {}, index, 0};
    }
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    for (std::size_t j = i + 1; j < bytes.size(); ++j) {
      const ByteView a = bytes[i];
      const ByteView b = bytes[j];
      if (a.size() == b.size() &&
          std::equal(a.begin(), a.end() - static_cast<std::ptrdiff_t>(checkBytes), b.begin()) &&
          !std::equal(a.end() - static_cast<std::ptrdiff_t>(checkBytes), a.end(),
                      b.end() - static_cast<std::ptrdiff_t>(checkBytes))) {
        return WidthSearch{width, SearchOutcome::kContradiction, {}, i, j};
      }
    }
  }
  return std::nullopt;
}

bool CatalogueFirst(const CrcSolution& a, const CrcSolution& b) {
  return std::tuple(a.catalogueNames.empty(), a.order, a.model.refin, a.model.refout,
                    a.model.poly) <
         std::tuple(b.catalogueNames.empty(), b.order, b.model.refin, b.model.refout, b.model.poly);
}

}  // namespace

CrcSearch FindCrcParameters(std::span<const ByteView> bytes, std::span<const int> widths,
                            const std::atomic<bool>& cancel, const SearchProgress& progress) {
  CrcSearch search;
  std::size_t total = 0;
  for (const int width : widths) {
    total += SystemsFor(width).size();
  }
  std::size_t done = 0;
  for (const int width : widths) {
    const std::vector<System> systems = SystemsFor(width);
    if (std::optional<WidthSearch> refused = Refusal(bytes, width)) {
      search.widths.push_back(std::move(*refused));
      done += systems.size();
      continue;
    }
    std::vector<Frame> frames;
    const auto checkBytes = static_cast<std::size_t>(width / 8);
    for (const ByteView frame : bytes) {
      frames.push_back({frame.first(frame.size() - checkBytes), frame.last(checkBytes)});
    }
    WidthSearch result{width, SearchOutcome::kSolved, {}, 0, 0};
    bool determined = false;
    for (const System& system : systems) {
      std::vector<Gf2Poly> candidates;
      const Candidates found = CandidatePolynomials(frames, system, width, cancel, candidates);
      if (found == Candidates::kCancelled || cancel.load(std::memory_order_relaxed)) {
        search.cancelled = true;
        return search;
      }
      determined = determined || found != Candidates::kUndetermined;
      if (found == Candidates::kTooMany) {
        result.outcome = SearchOutcome::kTooMany;
      }
      for (const Gf2Poly& candidate : candidates) {
        if (std::optional<CrcSolution> solution = Solve(candidate, frames, system, width)) {
          result.solutions.push_back(std::move(*solution));
        }
      }
      if (progress) {
        progress(++done, total);
      }
    }
    if (!determined) {
      result.outcome = SearchOutcome::kUndetermined;
    }
    if (result.outcome == SearchOutcome::kTooMany) {
      result.solutions.clear();
    }
    std::sort(result.solutions.begin(), result.solutions.end(), CatalogueFirst);
    search.widths.push_back(std::move(result));
  }
  return search;
}

}  // namespace frames::checksum
