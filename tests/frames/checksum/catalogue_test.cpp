// Every model of the project's copy of the catalogue, read here from the TSV
// itself (not from the table compiled from it), gives its check value over
// "123456789" in every implementation, and its residue.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frames/checksum/algorithms.h"
#include "frames/checksum/crc_catalogue.h"
#include "frames/checksum/sliced_crc.h"
#include "frames/checksum/wide_crc.h"
#include "tests/frames/checksum/checksum_printers.h"

namespace frames::checksum {
namespace {

// One line of the TSV, with its columns parsed but nothing computed, so the expected values stay
// independent of the code under test.
struct Row {
  std::string name;
  WideCrcModel model;
  WideValue check;
  WideValue residue;
};

// Drops the two-character 0x prefix, then shifts in four bits per digit: "0x1F" goes 0, 1, 0x1F.
// Text shorter than the prefix or a digit that is not hex throws, so a malformed column cannot
// pass as zero.
WideValue ParseWide(const std::string& text) {
  WideValue value;
  for (const char c : text.substr(2)) {
    const int digit = std::stoi(std::string(1, c), nullptr, 16);
    value = value << 4 | WideValue(static_cast<std::uint64_t>(digit));
  }
  return value;
}

std::vector<Row> ReadCatalogue() {
  // If the file does not open, the loop never runs and the result is empty, which the row count
  // assertion reports.
  std::ifstream file(VEXLOR_CRC_CATALOGUE);
  std::vector<Row> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("name\t")) {
      continue;
    }
    std::istringstream fields(line);
    std::string name, width, poly, init, refin, refout, xorout, check, residue;
    // The name is read up to its tab, so it may contain spaces; the columns after it have none and
    // can be split on whitespace.
    std::getline(fields, name, '\t');
    fields >> width >> poly >> init >> refin >> refout >> xorout >> check >> residue;
    rows.push_back({name,
                    {std::stoi(width), ParseWide(poly), ParseWide(init), refin == "true",
                     refout == "true", ParseWide(xorout)},
                    ParseWide(check),
                    ParseWide(residue)});
  }
  return rows;
}

// Read once, on first use, because the parameter list and the test names need the rows before any
// test runs. Tests refer to a row by its index here.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = ReadCatalogue();
  return rows;
}

ByteView Ascii(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Catalogue, CompiledTableIsTheFileRowForRow) {
  // Both sizes are asserted before the loop, so the index is valid in the file's rows and in the
  // compiled table.
  ASSERT_EQ(Rows().size(), 112u);
  ASSERT_EQ(Catalogue().size(), Rows().size());
  for (std::size_t index = 0; index < Rows().size(); ++index) {
    const Row& row = Rows()[index];
    const CatalogueModel& compiled = Catalogue()[index];
    EXPECT_EQ(compiled.name, row.name);
    EXPECT_EQ(compiled.model, row.model) << row.name;
    EXPECT_EQ(compiled.check, row.check) << row.name;
    EXPECT_EQ(compiled.residue, row.residue) << row.name;
  }
}

// The parameter is an index into Rows(), not the row itself.
class CatalogueModelTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  const Row& Model() const { return Rows()[GetParam()]; }
};

TEST_P(CatalogueModelTest, EveryImplementationGivesTheCheckValue) {
  const Row& row = Model();
  const ByteView nine = Ascii("123456789");
  EXPECT_EQ(WideBitwiseCrc(row.model, nine), row.check);
  EXPECT_EQ(WideCrcTable(row.model).Compute(nine), row.check);
  // The narrow implementations return a 64-bit value, so wider models skip them and the others
  // compare with the low word alone.
  if (row.model.width <= 64) {
    const CrcModel narrow = NarrowModel(row.model);
    EXPECT_EQ(BitwiseCrc(narrow, nine), row.check.low);
    EXPECT_EQ(CrcTable(narrow).Compute(nine), row.check.low);
    EXPECT_EQ(SlicedCrc(narrow).Compute(nine), row.check.low);
  }
  // The table of every algorithm holds it after the sums.
  EXPECT_EQ(ChecksumEngines::Get().Compute(kSumKindCount + GetParam(), nine), row.check);
}

// A frame followed by its own CRC, sent as the register shifts it (low byte
// first when reflected), leaves the residue in the register: for the models
// whose CRC fills whole bytes in the register's order.
class ResidueTest : public CatalogueModelTest {};

TEST_P(ResidueTest, FrameWithItsCrcLeavesTheResidue) {
  const Row& row = Model();
  std::vector<std::uint8_t> frame(Ascii("123456789").begin(), Ascii("123456789").end());
  const int bytes = row.model.width / 8;
  for (int index = 0; index < bytes; ++index) {
    // For a 16-bit model that is not reflected, index 0 takes byte 1 and index 1 takes byte 0; a
    // reflected one takes them as 0, 1.
    frame.push_back(ByteOf(row.check, row.model.refin ? index : bytes - 1 - index));
  }
  // Compute ends by applying xorout, and applying it again cancels it, which leaves the bare
  // register that the residue describes.
  EXPECT_EQ(WideCrcTable(row.model).Compute(frame) ^ row.model.xorout, row.residue);
}

// GoogleTest accepts only letters, digits and underscores here, so CRC-16/MODBUS becomes
// CRC_16_MODBUS. Names must also stay distinct after the replacement.
std::string ModelName(const ::testing::TestParamInfo<std::size_t>& info) {
  std::string name = Rows()[info.param].name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      c = '_';
    }
  }
  return name;
}

std::vector<std::size_t> WholeByteModels() {
  std::vector<std::size_t> models;
  for (std::size_t index = 0; index < Rows().size(); ++index) {
    const WideCrcModel& model = Rows()[index].model;
    // A width of 12 would lose four bits to the division by 8 in the residue test, and with refin
    // unlike refout the CRC's bits are not in the register's order.
    if (model.width % 8 == 0 && model.refin == model.refout) {
      models.push_back(index);
    }
  }
  return models;
}

// The range excludes its end, giving indexes 0 to 111. The literal has to change together with the
// row count asserted above when the catalogue grows or shrinks.
INSTANTIATE_TEST_SUITE_P(Models, CatalogueModelTest, ::testing::Range<std::size_t>(0, 112),
                         ModelName);
INSTANTIATE_TEST_SUITE_P(Models, ResidueTest, ::testing::ValuesIn(WholeByteModels()), ModelName);

}  // namespace
}  // namespace frames::checksum
