/*
 * Holds the catalogue as a constant array and finds names by a linear scan over it, so the span
 * and the returned names stay valid for the whole run.
 */
#include "frames/checksum/crc_catalogue.h"

#include <array>

namespace frames::checksum {
namespace {

constexpr CatalogueModel kModels[] = {
#include "frames/checksum/crc_catalogue.inc"
};

}  // namespace

std::span<const CatalogueModel> Catalogue() {
  return kModels;
}

std::vector<std::string_view> CatalogueNames(const WideCrcModel& model) {
  const WideValue mask = WideMask(model.width);
  std::vector<std::string_view> names;
  for (const CatalogueModel& entry : kModels) {
    const WideCrcModel& known = entry.model;
    // Bits above the width are ignored on both sides; no match gives an empty vector.
    if (known.width == model.width && known.refin == model.refin && known.refout == model.refout &&
        (known.poly & mask) == (model.poly & mask) && (known.init & mask) == (model.init & mask) &&
        (known.xorout & mask) == (model.xorout & mask)) {
      names.push_back(entry.name);
    }
  }
  return names;
}

}  // namespace frames::checksum
