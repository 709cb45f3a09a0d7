/*
 * Puts the simple sums and the catalogue's CRCs in one table whose index is the shared key: slot i
 * of narrow_ and of wide_ belongs to entry i of Algorithms(). Compute chooses by which slot is
 * filled and takes the sum when both are null. The table and the engines are function-local
 * statics, so the first call builds them and concurrent first callers wait.
 */
#include "frames/checksum/algorithms.h"

namespace frames::checksum {
namespace {

std::vector<Algorithm> MakeAlgorithms() {
  std::vector<Algorithm> algorithms;
  for (int kind = 0; kind < kSumKindCount; ++kind) {
    // Relies on the SumKind values running from 0 to kSumKindCount - 1 without gaps.
    const auto sum = static_cast<SumKind>(kind);
    algorithms.push_back({sum, nullptr, SumWidth(sum)});
  }
  for (const CatalogueModel& model : Catalogue()) {
    algorithms.push_back({std::nullopt, &model, model.model.width});
  }
  return algorithms;
}

}  // namespace

std::span<const Algorithm> Algorithms() {
  static const std::vector<Algorithm> algorithms = MakeAlgorithms();
  return algorithms;
}

const ChecksumEngines& ChecksumEngines::Get() {
  static const ChecksumEngines engines;
  return engines;
}

ChecksumEngines::ChecksumEngines() {
  const std::span<const Algorithm> algorithms = Algorithms();
  narrow_.resize(algorithms.size());
  wide_.resize(algorithms.size());
  for (std::size_t index = 0; index < algorithms.size(); ++index) {
    const Algorithm& algorithm = algorithms[index];
    if (algorithm.crc == nullptr) {
      continue;
    }
    if (algorithm.width <= 64) {
      narrow_[index] = std::make_unique<const SlicedCrc>(NarrowModel(algorithm.crc->model));
    } else {
      wide_[index] = std::make_unique<const WideCrcTable>(algorithm.crc->model);
    }
  }
}

WideValue ChecksumEngines::Compute(std::size_t algorithm, ByteView bytes) const {
  if (const SlicedCrc* crc = Narrow(algorithm)) {
    return crc->Compute(bytes);
  }
  if (const WideCrcTable* crc = Wide(algorithm)) {
    return crc->Compute(bytes);
  }
  // Both slots are null only for a sum, so the optional holds a value here; the index must be
  // below Algorithms().size().
  return ComputeSum(*Algorithms()[algorithm].sum, bytes);
}

const SlicedCrc* ChecksumEngines::Narrow(std::size_t algorithm) const {
  return narrow_[algorithm].get();
}

const WideCrcTable* ChecksumEngines::Wide(std::size_t algorithm) const {
  return wide_[algorithm].get();
}

}  // namespace frames::checksum
