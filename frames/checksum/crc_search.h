#pragma once

// The parameters of an unknown CRC from frames that end in it.
//
// The register of a CRC of width w is (init * x^(8n) + M(x) * x^w) mod P after
// n bytes of message M, with P = x^w + poly; the check is that register,
// reflected or not, XOR xorout. Each frame i of n_i bytes before its check t_i
// (the check read in one byte order and reflected back when refout) thus says
//     init * x^(8 n_i) + S_i = X  (mod P),  S_i = M_i * x^w + t_i,
// for one unknown X (xorout, reflected when refout). P is found without
// trying every polynomial: polynomials built from the frames that P must
// divide are made free of init and X, and their greatest common divisor G
// holds every P that fits.
//   - Two frames of one length: S_i + S_j (init and X cancel).
//   - Three frames of lengths n_1 < n_2 < n_3 (d_k = n_k - n_1): with
//     Y = init * x^(8 n_1), frame 1 gives X = Y + S_1, so frame k says
//     Y * V_k = U_k with V_k = x^(8 d_k) + 1 and U_k = S_k + S_1; eliminating
//     Y between frames 2 and 3 leaves U_2 * V_3 + U_3 * V_2.
// Every divisor of G of degree w with a constant term (every CRC in use has
// one) is then tried: init and X follow from linear equations over GF(2)
// (one per bit of each frame's check), which either have no solution or a
// family of them. Frames of one length leave init free (each init has its
// own xorout); frames of different lengths fix init up to what the
// polynomial's factors in common with x^(8 d) + 1 leave open. Every set
// returned reproduces every frame; none that does is left out, for the byte
// orders, reflections and width tried.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "frames/checksum/crc.h"
#include "frames/checksum/trailing_checks.h"

namespace frames::checksum {

// The widths that can be searched for.
inline constexpr int kSearchWidths[] = {8, 16, 24, 32};

// Parameters that reproduce every frame, and the changes of init and xorout
// that keep them doing so: the XOR of any of them may be applied.
struct CrcSolution {
  // The family's first member in the catalogue, else its member with the
  // free bits of init at 0.
  CrcModel model;
  CheckForm order = CheckForm::kHighFirst;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> freedoms;  // (init, xorout)
  std::vector<std::string_view> catalogueNames;  // the catalogue's models in the family

  bool operator==(const CrcSolution&) const = default;
};

enum class SearchOutcome {
  kSolved,         // solutions lists every fitting set (it may be empty: none fits)
  kTooShort,       // a frame has no byte before a check of this width
  kContradiction,  // two frames have the same bytes before different checks
  kUndetermined,   // the frames tell nothing about the polynomial
  kTooMany,        // more polynomials fit than are listed: more frames are needed
};

struct WidthSearch {
  int width = 16;
  SearchOutcome outcome = SearchOutcome::kSolved;
  std::vector<CrcSolution> solutions;
  // kTooShort: the frame; kContradiction: the two frames.
  std::size_t frame = 0;
  std::size_t otherFrame = 0;
};

// More polynomials than this for one byte order and reflection are not tried.
inline constexpr std::size_t kMostPolynomials = 4096;

using SearchProgress = std::function<void(std::size_t done, std::size_t total)>;

struct CrcSearch {
  std::vector<WidthSearch> widths;
  bool cancelled = false;
};

// Searches each of the widths (of kSearchWidths) in turn; progress counts the
// byte orders and reflections tried.
CrcSearch FindCrcParameters(std::span<const ByteView> frames, std::span<const int> widths,
                            const std::atomic<bool>& cancel, const SearchProgress& progress = {});

}  // namespace frames::checksum
