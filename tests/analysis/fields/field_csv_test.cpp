// The table of 字段表 as CSV, read back by Python's csv module: one run of
// the reader over a batch of tables, each cell compared with the table's.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/fields/field_reading.h"
#include "analysis/fields/line_frames.h"
#include "tests/support/command_output.h"
#include "tests/support/utf8_text.h"

namespace analysis {
namespace {

namespace fs = std::filesystem;
using frames::fields::FieldType;
using support::Utf8Of;

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return hex;
}

Field Make(std::u16string name, FieldType type, std::uint32_t at, std::uint32_t length) {
  Field field = frames::fields::WithType(Field{}, type);
  field.name = std::move(name);
  field.at = at;
  field.length = length;
  return field;
}

FieldTable Table(const std::u16string& text, std::vector<Field> fields, char16_t separator) {
  return {std::make_shared<const FieldFrames>(DecodeLineFrames(text)), std::move(fields),
          separator};
}

// Each file's rows, each row's cells as hex of their UTF-8, "-" for an empty
// cell: plain to compare whatever the cells hold.
constexpr const char* kReader = R"(
import csv, sys
for path in sys.argv[1:]:
    with open(path, encoding='utf-8-sig', newline='') as f:
        for row in csv.reader(f):
            print(' '.join(c.encode('utf-8').hex() or '-' for c in row))
    print('=')
)";

TEST(FieldTableCsv, ReadsBackInPythonToTheSameCells) {
  const std::string python = VEXLOR_PYTHON3;
  ASSERT_FALSE(python.empty()) << "python3 (Debian's) is needed: scripts/deps.sh test";
  Field temperature = Make(u"温度 \"室内\", A", FieldType::kWord, 0, 2);
  temperature.scale = {1, 1};
  temperature.unit = u"°C";
  Field status = Make(u"状态", FieldType::kByte, 2, 1);
  status.bitNames = {u"过温", u"欠压,低"};
  const std::vector<FieldTable> tables = {
      // The comma as the decimal separator: every scaled cell is quoted.
      Table(u"[2024-05-01 12:00:00.5] 00 EB 03\r\n00 EC\r\n12:00:01 00 ED 01 zz",
            {temperature, status, Make(u"文本", FieldType::kString, 0, 6)}, u','),
      // Quotes, commas and control characters in the bytes of a STRING.
      Table(u"22 2C 0D 0A 41 F0\r\n22 22 2C 2C 20 20", {Make(u"s", FieldType::kString, 0, 6)},
            u'.'),
      Table(u"FF FF FF FF",
            {Make(u"q", FieldType::kFloat, 0, 4), Make(u"b", FieldType::kBit, 0, 2)}, u'.'),
  };
  const fs::path folder = fs::temp_directory_path() / ("vexlor-csv-" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::string command = python + " -c \"$VEXLOR_READER\"";
  std::string expected;
  for (std::size_t index = 0; index < tables.size(); ++index) {
    const fs::path path = folder / ("table" + std::to_string(index) + ".csv");
    std::ofstream(path, std::ios::binary) << tables[index].Csv({}, {});
    command += " " + path.string();
    const FieldTable& table = tables[index];
    for (std::size_t row = 0; row <= table.RowCount(); ++row) {
      std::string line;
      for (int column = 0; column < table.ColumnCount(); ++column) {
        const std::u16string cell =
            row == 0 ? table.Header(column) : table.Cell(row - 1, column).text;
        const std::string hex = Hex(Utf8Of(cell));
        line += (column == 0 ? "" : " ") + (hex.empty() ? std::string("-") : hex);
      }
      expected += line + "\n";
    }
    expected += "=\n";
  }
  setenv("VEXLOR_READER", kReader, 1);
  const support::CommandOutput run = support::RunCommand(command);
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.status, 0);
  fs::remove_all(folder);
  EXPECT_EQ(run.output, expected);
  // The file starts with the byte-order mark and the header row.
  EXPECT_EQ(tables[0].Csv({}, {}).substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(Utf8Of(tables[0].Header(2)), "温度 \"室内\", A（°C）");
}

TEST(FieldTableTsv, CopiesTheChosenCells) {
  const FieldTable table =
      Table(u"01 02\r\n03 04\r\n05 06",
            {Make(u"a", FieldType::kByte, 0, 1), Make(u"b", FieldType::kByte, 1, 1)}, u'.');
  const std::vector<std::size_t> rows = {0, 2};
  const std::vector<int> columns = {0, 2};
  EXPECT_EQ(table.CellsAsTsv(rows, columns), u"1\t2\r\n3\t6\r\n");
  EXPECT_EQ(table.Csv([] { return true; }, {}), "");
}

}  // namespace
}  // namespace analysis
