#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "frames/checksum/crc_catalogue.h"
#include "frames/checksum/sliced_crc.h"
#include "frames/checksum/sums.h"
#include "frames/checksum/wide_value.h"

namespace frames::checksum {

// One algorithm of the table of every checksum: a simple sum or a CRC of the
// catalogue.
struct Algorithm {
  std::optional<SumKind> sum;
  const CatalogueModel* crc = nullptr;  // when not a sum
  int width = 8;
};

// The simple sums in SumKind's order, then the catalogue's CRCs in its order.
std::span<const Algorithm> Algorithms();

// The engines of every algorithm, built once on first use (a few
// milliseconds: the tables of every CRC) and never changed after, so that
// any thread may read them.
class ChecksumEngines {
 public:
  static const ChecksumEngines& Get();

  // The value of the algorithm (an index into Algorithms()) over the bytes.
  WideValue Compute(std::size_t algorithm, ByteView bytes) const;
  // The engine of a CRC of up to 64 bits; null for sums and wider CRCs.
  const SlicedCrc* Narrow(std::size_t algorithm) const;
  // The engine of a CRC wider than 64 bits; null for the others.
  const WideCrcTable* Wide(std::size_t algorithm) const;

 private:
  ChecksumEngines();

  std::vector<std::unique_ptr<const SlicedCrc>> narrow_;
  std::vector<std::unique_ptr<const WideCrcTable>> wide_;
};

}  // namespace frames::checksum
