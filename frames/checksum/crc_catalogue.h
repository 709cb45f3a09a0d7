#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "frames/checksum/wide_crc.h"

namespace frames::checksum {

// One model of the published catalogue of parametrised CRCs, as the
// project's copy (crc_catalogue.tsv, compiled in at build time) lists it.
struct CatalogueModel {
  std::string_view name;  // "CRC-16/MODBUS"
  WideCrcModel model;
  WideValue check;    // the CRC of the nine bytes "123456789"
  WideValue residue;  // the register after a frame with its own CRC, before xorout
};

// Every model, in the catalogue's order (by width, then name).
std::span<const CatalogueModel> Catalogue();

// The catalogue's models with exactly these parameters.
std::vector<std::string_view> CatalogueNames(const WideCrcModel& model);

}  // namespace frames::checksum
