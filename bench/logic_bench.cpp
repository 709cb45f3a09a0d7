// The window's logic alone, on the model, against the memory-bandwidth floor:
// std::count of spaces over the same text, measured in the same run.

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "analysis/all_readings.h"
#include "analysis/checksum/checksum_table.h"
#include "analysis/dump_bytes.h"
#include "analysis/fields/field_reading.h"
#include "analysis/fields/line_frames.h"
#include "analysis/fields/modbus_field_frames.h"
#include "analysis/frm_digital_tools.h"
#include "analysis/modbus/modbus_frames.h"
#include "analysis/value_search/value_search.h"
#include "bench/dump_points.h"
#include "convert/dump_text.h"
#include "convert/value_text.h"
#include "frames/checksum/algorithms.h"
#include "frames/checksum/crc_search.h"
#include "frames/checksum/frame_checks.h"
#include "frames/checksum/trailing_checks.h"
#include "frames/modbus/capture.h"
#include "frames/modbus/frame_content.h"
#include "tests/support/hex_dump.h"
#include "tests/support/modbus_frames.h"

namespace {

using analysis::TFrmDigitalTools;

std::size_t SizeArg(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0)) << 20;
}

std::size_t PairNearEnd(const bench::HexDump& dump) {
  return bench::PairNearEnd(dump.bytes);
}

void Floor_CountSpaces_Formatted(benchmark::State& state) {
  const bench::HexDump dump = bench::MakeHexDump(SizeArg(state));
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::count(dump.formatted.begin(), dump.formatted.end(), u' '));
  }
}

void Floor_CountSpaces_Pasted(benchmark::State& state) {
  const bench::HexDump dump = bench::MakeHexDump(SizeArg(state));
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::count(dump.pasted.begin(), dump.pasted.end(), u' '));
  }
}

// 粘贴为十六进制's reading of xxd text of the size, against one pass over it.
void Floor_CountLines_Xxd(benchmark::State& state) {
  const support::XxdText dump = support::MakeXxdText(SizeArg(state));
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::count(dump.text.begin(), dump.text.end(), u'\n'));
  }
}

void ReadDumpText_Xxd(benchmark::State& state) {
  const support::XxdText dump = support::MakeXxdText(SizeArg(state));
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = convert::ReadDumpText(dump.text, SizeArg(state)).bytes.size();
  }
  if (bytes != dump.bytes.size()) {
    state.SkipWithError("the xxd text did not read to its bytes");
  }
}

// The release after a click near the end: the byte position counts every
// character in front of the selection.
void AnalyseSelection_NearEnd(benchmark::State& state) {
  const bench::HexDump dump = bench::MakeHexDump(SizeArg(state));
  TFrmDigitalTools form;
  const auto start = static_cast<int>(PairNearEnd(dump) * 3);
  form.State().txtData.Load(dump.formatted, start, 5);
  for (auto _ : state) {
    form.txtDataMouseUp();
    benchmark::DoNotOptimize(form.State().txt10.Text().data());
  }
  const std::string position = std::to_string(PairNearEnd(dump));
  if (form.State().txtPos.Text() != std::u16string(position.begin(), position.end()) ||
      form.State().txtSelect.Text() != dump.formatted.substr(static_cast<std::size_t>(start), 5)) {
    state.SkipWithError("the analysis did not see the selection");
  }
}

void Snapping_NearEnd(benchmark::State& state) {
  const bench::HexDump dump = bench::MakeHexDump(SizeArg(state));
  TFrmDigitalTools form;
  const auto caret = static_cast<int>(PairNearEnd(dump) * 3 + 1);
  form.State().txtData.Load(dump.formatted, caret, 0);
  for (auto _ : state) {
    form.State().txtData.LoadSelection(caret, 0);
    form.txtDataClick();
    benchmark::DoNotOptimize(form.State().txtData.SelLength());
  }
  if (form.State().txtData.SelStart() != caret - 1 || form.State().txtData.SelLength() != 5) {
    state.SkipWithError("the click did not snap to the pair");
  }
}

// Page faults taken by this thread so far: the first touch of each new page
// of a freshly allocated text.
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

void FormatHexText_Pasted(benchmark::State& state) {
  const bench::HexDump dump = bench::MakeHexDump(SizeArg(state));
  TFrmDigitalTools form;
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.State().txtData.Load(dump.pasted);
    const long before = MinorFaults();
    state.ResumeTiming();
    form.btFormatClick();
    state.PauseTiming();
    faults += MinorFaults() - before;
    state.ResumeTiming();
  }
  state.counters["faults"] =
      benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
  if (form.State().txtData.Text() != dump.formatted) {
    state.SkipWithError("formatting gave another text");
  }
}

// The least any formatting pays: a new text of the result's size, written once
// (its pages are faulted in by the writes), and the old one released.
void Floor_NewText_Formatted(benchmark::State& state) {
  const std::size_t size = bench::MakeHexDump(SizeArg(state)).formatted.size();
  long faults = 0;
  for (auto _ : state) {
    const long before = MinorFaults();
    std::u16string text(size, u' ');
    benchmark::DoNotOptimize(text.data());
    faults += MinorFaults() - before;
  }
  state.counters["faults"] =
      benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

void Search_ToNearEnd(benchmark::State& state) {
  const bench::HexDump dump = bench::MakeHexDump(SizeArg(state));
  const bench::Occurrence target = bench::FirstOccurrenceAtPair(dump.formatted, PairNearEnd(dump));
  TFrmDigitalTools form;
  form.State().txt16Tools.Load(target.pattern);
  form.State().txtData.Load(dump.formatted);
  for (auto _ : state) {
    form.State().txtData.LoadSelection(0, 0);
    form.btSearchClick();
    benchmark::DoNotOptimize(form.State().txtData.SelStart());
  }
  if (form.State().txtData.SelStart() != static_cast<int>(target.position)) {
    state.SkipWithError("the search stopped elsewhere");
  }
}

// What the companion window computes after an analysis of the whole formatted
// dump (select-all): the readings read only the first characters they need.
void AllReadings_SelectAll(benchmark::State& state) {
  const bench::HexDump dump = bench::MakeHexDump(SizeArg(state));
  TFrmDigitalTools form;
  form.State().txtData.Load(dump.formatted, 0, static_cast<int>(dump.formatted.size()));
  const analysis::WindowState& model = form.State();
  analysis::AllReadings readings;
  for (auto _ : state) {
    const std::u16string_view selection =
        std::u16string_view(model.txtData.Text())
            .substr(static_cast<std::size_t>(model.txtData.SelStart()),
                    static_cast<std::size_t>(model.txtData.SelLength()));
    readings = analysis::ReadAll(selection, model.decimalSeparator);
    benchmark::DoNotOptimize(analysis::WindowReadingCell(readings, model));
    benchmark::DoNotOptimize(readings.cells.data());
  }
  if (readings.At(analysis::ReadingRow::kQwordUnsigned, 0).Empty() ||
      readings.At(analysis::ReadingRow::kString, 0).value.size() !=
          analysis::kReadingStringLength + 1) {
    state.SkipWithError("the readings did not see the dump");
  }
}

// --- 查找数值 ---------------------------------------------------------------------

// The random bytes of MakeHexDump, without its texts (64 MiB of them would be
// 640 MB of text).
const std::vector<std::uint8_t>& RandomBytes(std::size_t size) {
  static std::map<std::size_t, std::vector<std::uint8_t>> made;
  std::vector<std::uint8_t>& bytes = made[size];
  if (bytes.empty()) {
    std::mt19937_64 random(0x5EED);
    bytes.resize(size);
    for (std::uint8_t& byte : bytes) {
      byte = static_cast<std::uint8_t>(random());
    }
  }
  return bytes;
}

// The floor: one pass over the same bytes, a 32-bit word loaded and compared
// at every offset.
void Floor_CompareWords(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = RandomBytes(SizeArg(state));
  for (auto _ : state) {
    std::size_t equal = 0;
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
      std::uint32_t word = 0;
      std::memcpy(&word, bytes.data() + at, 4);
      equal += static_cast<std::size_t>(word == 0x0012D687u);
    }
    benchmark::DoNotOptimize(equal);
  }
}

void SearchFor(benchmark::State& state, std::u16string_view value,
               analysis::ValueFamilies families) {
  const std::vector<std::uint8_t>& bytes = RandomBytes(SizeArg(state));
  const analysis::ValueQuery query =
      analysis::BuildValueQuery(convert::ParseValueText(value, u'.'), families);
  const std::atomic<bool> cancel{false};
  std::uint64_t hits = 0;
  for (auto _ : state) {
    const analysis::ValueSearchResult result = analysis::SearchValues(bytes, query, cancel, {});
    hits = result.total;
    benchmark::DoNotOptimize(result.listed.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
}

// An integer in every width, signed and unsigned, every byte order.
void ValueSearch_Integer(benchmark::State& state) {
  SearchFor(state, u"1234567", {});
}

// A float with its decimals: FLOAT and DOUBLE ranges in every order (and the
// integers, which a fraction leaves out).
void ValueSearch_Float(benchmark::State& state) {
  SearchFor(state, u"23.5", {});
}

// Every family on: integers, floats, WORD and DWORD times 0.1 to 0.001, BCD.
void ValueSearch_EveryFamily(benchmark::State& state) {
  SearchFor(state, u"1234", {true, true});
}

// Reading the bytes of the whole formatted data text once, before a search.
void ValueSearch_DecodeText(benchmark::State& state) {
  const bench::HexDump dump = bench::MakeHexDump(SizeArg(state));
  std::size_t size = 0;
  for (auto _ : state) {
    const analysis::DumpBytes bytes = analysis::DecodeDump(dump.formatted);
    size = bytes.bytes.size();
    benchmark::DoNotOptimize(bytes.bytes.data());
  }
  if (size != dump.bytes) {
    state.SkipWithError("the dump read otherwise");
  }
}

// Where the kept hits of a search stand in the text, found on the window's
// thread when the results arrive: every family's hits, spread over the whole
// dump, so the walk crosses all of it.
void ValueSearch_LocateKeptHits(benchmark::State& state) {
  const bench::HexDump dump = bench::MakeHexDump(SizeArg(state));
  const analysis::DumpBytes bytes = analysis::DecodeDump(dump.formatted);
  const analysis::ValueQuery query =
      analysis::BuildValueQuery(convert::ParseValueText(u"1234", u'.'), {true, true});
  const std::atomic<bool> cancel{false};
  const std::vector<analysis::ValueHit> kept =
      analysis::KeptHits(analysis::SearchValues(bytes.bytes, query, cancel, {}));
  std::vector<analysis::ByteRun> runs;
  for (const analysis::ValueHit& hit : kept) {
    runs.push_back({hit.first, hit.interpretation.width});
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(analysis::LocateByteRuns(dump.formatted, bytes, runs).data());
  }
  state.counters["hits"] = static_cast<double>(kept.size());
}

// --- 校验 -------------------------------------------------------------------------

// The floor of every checksum figure: one pass over the same bytes, eight at
// a time, XORed together.
std::uint64_t OnePass(std::span<const std::uint8_t> bytes) {
  std::uint64_t folded = 0;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    folded ^= word;
  }
  for (; at < bytes.size(); ++at) {
    folded ^= bytes[at];
  }
  return folded;
}

std::size_t KibArg(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0)) << 10;
}

void Floor_OnePass(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = RandomBytes(KibArg(state));
  for (auto _ : state) {
    benchmark::DoNotOptimize(OnePass(bytes));
  }
}

std::size_t AlgorithmNamed(std::string_view name) {
  const auto algorithms = frames::checksum::Algorithms();
  for (std::size_t index = 0; index < algorithms.size(); ++index) {
    if (algorithms[index].crc != nullptr && algorithms[index].crc->name == name) {
      return index;
    }
  }
  return 0;
}

// CRC-32/ISO-HDLC of the bytes, as the table computes it.
void Checksum_Crc32(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = RandomBytes(KibArg(state));
  const frames::checksum::ChecksumEngines& engines = frames::checksum::ChecksumEngines::Get();
  const std::size_t crc32 = AlgorithmNamed("CRC-32/ISO-HDLC");
  frames::checksum::WideValue value;
  for (auto _ : state) {
    value = engines.Compute(crc32, bytes);
    benchmark::DoNotOptimize(value);
  }
  if (value == frames::checksum::WideValue(0)) {
    state.SkipWithError("no CRC");
  }
}

// What the window computes for a selection: its characters read as bytes,
// then every row of the table, the matches at every start and order, the
// verdict.
void Checksum_EveryRow(benchmark::State& state) {
  const bench::HexDump dump = bench::MakeHexDump(KibArg(state));
  const std::atomic<bool> cancel{false};
  std::size_t rows = 0;
  for (auto _ : state) {
    const analysis::DumpBytes read = analysis::DecodeDump(dump.formatted);
    const analysis::ChecksumTable table = analysis::MakeChecksumTable(read.bytes, cancel);
    rows = table.rows.size();
    benchmark::DoNotOptimize(table.verdict.data());
  }
  if (rows < frames::checksum::Algorithms().size()) {
    state.SkipWithError("rows are missing");
  }
}

// A frame against every algorithm, start byte and order.
void Checksum_Verify(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = RandomBytes(KibArg(state));
  const std::span<const std::uint8_t> frame(bytes.data(), static_cast<std::size_t>(state.range(1)));
  const std::atomic<bool> cancel{false};
  for (auto _ : state) {
    benchmark::DoNotOptimize(frames::checksum::CheckFrame(frame, cancel).matches.data());
  }
}

void Floor_OnePassFrame(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = RandomBytes(KibArg(state));
  const std::span<const std::uint8_t> frame(bytes.data(), static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(OnePass(frame));
  }
}

// Three frames of 16 to 256 bytes made by a CRC of a random polynomial (with
// its constant term), and random init, xorout and reflections; the longest
// case has lengths 16, 255 and 256, whose polynomials are the longest.
struct SearchCase {
  std::vector<std::vector<std::uint8_t>> frames;
};

std::vector<SearchCase> SearchCases(int width, bool longest) {
  std::mt19937_64 random(static_cast<std::uint64_t>(width) * 7 + (longest ? 1 : 0));
  std::vector<SearchCase> cases;
  for (int index = 0; index < 16; ++index) {
    const std::uint64_t mask = frames::checksum::WidthMask(width);
    const frames::checksum::CrcModel model{width,
                                           (random() & mask) | 1,
                                           random() & mask,
                                           (random() & 1) != 0,
                                           (random() & 1) != 0,
                                           random() & mask};
    SearchCase made;
    for (const std::size_t fixed : {16u, 255u, 256u}) {
      std::vector<std::uint8_t> frame(longest ? fixed : 16 + random() % 241);
      for (std::uint8_t& byte : frame) {
        byte = static_cast<std::uint8_t>(random());
      }
      const std::uint64_t crc = frames::checksum::BitwiseCrc(model, frame);
      for (int rank = width / 8 - 1; rank >= 0; --rank) {
        frame.push_back(static_cast<std::uint8_t>(crc >> (8 * rank)));
      }
      made.frames.push_back(std::move(frame));
    }
    cases.push_back(std::move(made));
  }
  return cases;
}

// One search per iteration, the cases in turn.
void Checksum_Parameters(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const std::vector<SearchCase> cases = SearchCases(width, state.range(1) != 0);
  const std::atomic<bool> cancel{false};
  const int widths[] = {width};
  std::size_t next = 0;
  std::size_t solutions = 0;
  for (auto _ : state) {
    const SearchCase& chosen = cases[next++ % cases.size()];
    const std::vector<frames::checksum::ByteView> views(chosen.frames.begin(), chosen.frames.end());
    const frames::checksum::CrcSearch search =
        frames::checksum::FindCrcParameters(views, widths, cancel);
    solutions += search.widths.front().solutions.size();
  }
  state.counters["solutions"] =
      benchmark::Counter(static_cast<double>(solutions), benchmark::Counter::kAvgIterations);
}

void Floor_OnePassFrames(benchmark::State& state) {
  const std::vector<SearchCase> cases =
      SearchCases(static_cast<int>(state.range(0)), state.range(1) != 0);
  std::size_t next = 0;
  for (auto _ : state) {
    const SearchCase& chosen = cases[next++ % cases.size()];
    std::uint64_t folded = 0;
    for (const auto& frame : chosen.frames) {
      folded ^= OnePass(frame);
    }
    benchmark::DoNotOptimize(folded);
  }
}

// --- Modbus 帧 -----------------------------------------------------------------

// A master polling its units and their answers, 16 MiB of them, made once.
const support::ModbusTraffic& Traffic(bool tcp, std::size_t size) {
  static std::map<std::pair<bool, std::size_t>, support::ModbusTraffic> made;
  support::ModbusTraffic& traffic = made[{tcp, size}];
  if (traffic.bytes.empty()) {
    traffic = tcp ? support::MakeTcpTraffic(size) : support::MakeRtuTraffic(size);
  }
  return traffic;
}

// The floors: one pass over the same bytes, adding them up, and computing
// one CRC-16/MODBUS over all of them (what checking every frame costs at least).
void Floor_ModbusSum(benchmark::State& state) {
  const support::Bytes& bytes = Traffic(state.range(1) != 0, SizeArg(state)).bytes;
  for (auto _ : state) {
    unsigned sum = 0;
    for (const std::uint8_t byte : bytes) {
      sum += byte;
    }
    benchmark::DoNotOptimize(sum);
  }
}

void Floor_ModbusCrc(benchmark::State& state) {
  const support::Bytes& bytes = Traffic(state.range(1) != 0, SizeArg(state)).bytes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(frames::checksum::Crc16Modbus(bytes));
  }
}

// Split (the framing recognised), checked, paired, and every frame's fields
// and values decoded, as the tables read them.
void ModbusSplit(benchmark::State& state) {
  const bool tcp = state.range(1) != 0;
  const support::ModbusTraffic& traffic = Traffic(tcp, SizeArg(state));
  const std::atomic<bool> cancel{false};
  std::size_t frames = 0;
  std::size_t paired = 0;
  for (auto _ : state) {
    const frames::modbus::Capture capture = frames::modbus::SplitCapture(traffic.bytes, {}, cancel);
    std::size_t values = 0;
    for (std::size_t entry = 0; entry < capture.entries.size(); ++entry) {
      const frames::modbus::Entry& frame = capture.entries[entry];
      const frames::modbus::Fields fields = frames::modbus::FieldsOf(
          frames::modbus::ContentOf(traffic.bytes, capture.framing, frame), frame.role);
      values += fields.address.value_or(0);
      if (const auto block = frames::modbus::ValuesOf(traffic.bytes, capture, entry)) {
        values += block->count;
      }
      paired += frame.Paired();
    }
    benchmark::DoNotOptimize(values);
    frames = capture.entries.size();
  }
  state.counters["frames"] = static_cast<double>(frames);
  if (frames != traffic.frames.size() ||
      paired != frames * static_cast<std::size_t>(state.iterations())) {
    state.SkipWithError("the capture split otherwise");
  }
}

// Reading the capture's bytes from its text (the pairs that 格式化 writes)
// before a split: on the window's thread, in slices.
void ModbusReadText(benchmark::State& state) {
  const support::Bytes& bytes = Traffic(false, SizeArg(state)).bytes;
  std::u16string text;
  text.reserve(bytes.size() * 3);
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
    text += u' ';
  }
  std::size_t read = 0;
  for (auto _ : state) {
    read = analysis::ReadCapture(text, 0, text.size()).bytes.size();
  }
  if (read != bytes.size()) {
    state.SkipWithError("the text read otherwise");
  }
}

// --- 字段表 ---------------------------------------------------------------------

constexpr std::size_t kFieldFrames = 100'000;
constexpr std::size_t kFieldFrameBytes = 32;

// A log of 100,000 frames of 32 random bytes, each line behind a time stamp,
// as a serial monitor writes it.
const std::u16string& FieldLog() {
  static const std::u16string log = [] {
    const std::vector<std::uint8_t>& bytes = RandomBytes(kFieldFrames * kFieldFrameBytes);
    constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
    std::u16string text;
    text.reserve(kFieldFrames * (15 + 3 * kFieldFrameBytes + 1));
    for (std::size_t frame = 0; frame < kFieldFrames; ++frame) {
      const std::size_t ms = frame * 10;
      const std::string stamp =
          "[" + std::to_string(10 + ms / 3'600'000) + ":" + std::to_string(10 + ms / 60'000 % 50) +
          ":" + std::to_string(10 + ms / 1000 % 50) + "." + std::to_string(100 + ms % 900) + "] ";
      text.append(stamp.begin(), stamp.end());
      for (std::size_t at = 0; at < kFieldFrameBytes; ++at) {
        const std::uint8_t byte = bytes[frame * kFieldFrameBytes + at];
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
        text += at + 1 < kFieldFrameBytes ? u' ' : u'\n';
      }
    }
    return text;
  }();
  return log;
}

const analysis::FieldFrames& LogFrames() {
  static const analysis::FieldFrames frames = analysis::DecodeLineFrames(FieldLog());
  return frames;
}

// Sixteen numeric fields over the 32 bytes: every width and byte order,
// signed and not, floats, BCD, named bits, scaled readings.
std::vector<analysis::Field> SixteenFields() {
  using frames::fields::FieldType;
  struct Shape {
    FieldType type;
    std::uint32_t at;
    std::uint32_t length;
    int order;
    bool isSigned;
    frames::fields::Decimal scale;
  };
  const Shape shapes[] = {
      {FieldType::kWord, 0, 2, 0, false, {1, 0}},   {FieldType::kWord, 2, 2, 1, true, {1, 1}},
      {FieldType::kWord, 4, 2, 0, true, {1, 0}},    {FieldType::kWord, 6, 2, 1, false, {25, 2}},
      {FieldType::kDword, 8, 4, 0, false, {1, 0}},  {FieldType::kDword, 12, 4, 3, true, {1, 3}},
      {FieldType::kDword, 16, 4, 2, false, {1, 0}}, {FieldType::kFloat, 20, 4, 0, false, {1, 0}},
      {FieldType::kFloat, 24, 4, 3, false, {1, 1}}, {FieldType::kFloat, 28, 4, 1, false, {1, 0}},
      {FieldType::kQword, 0, 8, 2, true, {1, 0}},   {FieldType::kDouble, 8, 8, 0, false, {1, 0}},
      {FieldType::kBcd, 16, 2, 0, false, {1, 0}},   {FieldType::kBcd, 18, 4, 1, false, {1, 2}},
      {FieldType::kByte, 30, 1, 0, false, {1, 0}},  {FieldType::kByte, 31, 1, 0, true, {1, 0}},
  };
  std::vector<analysis::Field> fields;
  for (const Shape& shape : shapes) {
    analysis::Field field = frames::fields::WithType({}, shape.type);
    field.name = u"f" + std::u16string(1, static_cast<char16_t>(u'a' + fields.size()));
    field.at = shape.at;
    field.length = shape.length;
    field.order = shape.order;
    field.isSigned = shape.isSigned;
    field.scale = shape.scale;
    fields.push_back(std::move(field));
  }
  fields[14].bitNames = {u"过温", u"欠压", u"", u"故障"};
  return fields;
}

// The floor: one pass over the same bytes, each frame's bytes added up.
void Floor_FrameBytes(benchmark::State& state) {
  const analysis::FieldFrames& frames = LogFrames();
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (const analysis::FrameRecord& frame : frames.frames) {
      for (const std::uint8_t byte : frames.BytesOf(frame)) {
        sum += byte;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}

// What an edit of a field costs: the numbers of 16 fields in every frame.
void Fields_ReadColumns(benchmark::State& state) {
  const analysis::FieldFrames& frames = LogFrames();
  const std::vector<analysis::Field> fields = SixteenFields();
  const std::atomic<bool> cancel{false};
  std::size_t numbers = 0;
  for (auto _ : state) {
    const analysis::FieldColumns columns = analysis::ReadFieldColumns(frames, fields, cancel, {});
    numbers = columns.numbers.size() * columns.numbers.front().size();
    benchmark::DoNotOptimize(columns.numbers.data());
  }
  if (frames.frames.size() != kFieldFrames || numbers != kFieldFrames * 16) {
    state.SkipWithError("the log did not read to its frames");
  }
}

// The lines of the log read as frames, on the window's thread in slices.
void Fields_DecodeLines(benchmark::State& state) {
  const std::u16string& log = FieldLog();
  std::size_t count = 0;
  for (auto _ : state) {
    const analysis::FieldFrames frames = analysis::DecodeLineFrames(log);
    count = frames.frames.size();
    benchmark::DoNotOptimize(frames.bytes.data());
  }
  if (count != kFieldFrames) {
    state.SkipWithError("the log did not read to its frames");
  }
}

// Its floor: one pass over the same text.
void Floor_CountLines_FieldLog(benchmark::State& state) {
  const std::u16string& log = FieldLog();
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::count(log.begin(), log.end(), u'\n'));
  }
}

// Every cell's text, as 导出 CSV writes them (1.6 million of them).
void Fields_TableCsv(benchmark::State& state) {
  const analysis::FieldTable table(std::make_shared<const analysis::FieldFrames>(LogFrames()),
                                   SixteenFields(), u'.');
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string csv = table.Csv({}, {});
    size = csv.size();
    benchmark::DoNotOptimize(csv.data());
  }
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// A serial monitor's log of 100,000 polls of 16 holding registers and their
// answers (32 bytes of values each), every line behind a stamp and a mark,
// and what Modbus 帧 reads from it.
struct ResponseLog {
  std::u16string text;
  analysis::ModbusDecoding decoding;
};

const ResponseLog& Responses() {
  static const ResponseLog log = [] {
    const std::vector<std::uint8_t>& values = RandomBytes(kFieldFrames * kFieldFrameBytes);
    const support::Bytes poll = support::RtuFrame(1, {0x03, 0x00, 0x64, 0x00, 0x10});
    const auto spaced = [](std::u16string& text, const support::Bytes& bytes) {
      constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
      for (std::size_t at = 0; at < bytes.size(); ++at) {
        text += kDigits[bytes[at] >> 4];
        text += kDigits[bytes[at] & 0x0F];
        text += at + 1 < bytes.size() ? u' ' : u'\n';
      }
    };
    ResponseLog made;
    made.text.reserve(kFieldFrames * (2 * 18 + 3 * (poll.size() + 5 + kFieldFrameBytes)));
    for (std::size_t frame = 0; frame < kFieldFrames; ++frame) {
      made.text += u"[10:00:00.000] TX ";
      spaced(made.text, poll);
      support::Bytes pdu(2 + kFieldFrameBytes);
      pdu[0] = 0x03;
      pdu[1] = static_cast<std::uint8_t>(kFieldFrameBytes);
      std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(frame * kFieldFrameBytes),
                  kFieldFrameBytes, pdu.begin() + 2);
      made.text += u"[10:00:00.050] RX ";
      spaced(made.text, support::RtuFrame(1, pdu));
    }
    made.decoding = analysis::DecodeModbus(made.text, 0, made.text.size());
    return made;
  }();
  return log;
}

// 字段表's frames from the Modbus window's responses: each value byte's
// characters found in the text, on the window's thread in slices.
void Fields_ReadResponses(benchmark::State& state) {
  const ResponseLog& log = Responses();
  std::size_t count = 0;
  for (auto _ : state) {
    const analysis::FieldFrames frames = analysis::ReadModbusFrames(log.text, log.decoding);
    count = frames.frames.size();
    benchmark::DoNotOptimize(frames.byteChars.data());
  }
  if (count != kFieldFrames) {
    state.SkipWithError("the log did not read to its responses");
  }
}

// Its floor: one pass over the same text.
void Floor_CountLines_ResponseLog(benchmark::State& state) {
  const std::u16string& text = Responses().text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::count(text.begin(), text.end(), u'\n'));
  }
}

// Collects the median CPU time of every case for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.error_occurred) {
        continue;
      }
      const std::string key = run.run_name.function_name + "/" + run.run_name.args;
      if (run.aggregate_name == "median") {
        medians_[key] = run.GetAdjustedCPUTime();
      } else if (run.aggregate_name == "min") {
        minima_[key] = run.GetAdjustedCPUTime();
      } else if (run.aggregate_name == "max") {
        maxima_[key] = run.GetAdjustedCPUTime();
      }
    }
  }

  // 字段表: 100,000 frames of 32 bytes, 16 fields; beside each figure its
  // floor, one pass over the same bytes or text.
  void PrintFields() const {
    struct Row {
      const char* operation;
      const char* floor;
      double targetMs;  // 0 for none
    };
    const Row rows[] = {
        {"Fields_ReadColumns", "Floor_FrameBytes", 200},
        {"Fields_DecodeLines", "Floor_CountLines_FieldLog", 0},
        {"Fields_ReadResponses", "Floor_CountLines_ResponseLog", 0},
        {"Fields_TableCsv", "Floor_FrameBytes", 0},
    };
    std::printf(
        "\n字段表, 100,000 frames x 32 bytes x 16 fields, median CPU time in ms (min-max)\n"
        "%-20s %-22s %-29s %-22s %s\n",
        "operation", "ours", "floor", "floor", "target");
    for (const Row& row : rows) {
      const std::string key = std::string(row.operation) + "/";
      const std::string floorKey = std::string(row.floor) + "/";
      if (medians_.count(key) == 0 || medians_.count(floorKey) == 0) {
        continue;
      }
      std::string target = "-";
      if (row.targetMs > 0) {
        target = "<= " + std::to_string(static_cast<int>(row.targetMs)) + " ms " +
                 (medians_.at(key) <= row.targetMs ? "met" : "NOT met");
      }
      std::printf("%-20s %-22s %-29s %-22s %s\n", row.operation, Spread(key).c_str(), row.floor,
                  Spread(floorKey).c_str(), target.c_str());
    }
  }

  // 查找数值's targets are times: beside each figure its floor, one pass of
  // 32-bit compares over the same bytes.
  void PrintValueSearch() const {
    struct Row {
      const char* operation;
      const char* size;
      double targetMs;
    };
    const Row rows[] = {
        {"ValueSearch_Integer", "16", 100},     {"ValueSearch_Float", "16", 100},
        {"ValueSearch_EveryFamily", "16", 300}, {"ValueSearch_Integer", "64", 1500},
        {"ValueSearch_Float", "64", 1500},      {"ValueSearch_EveryFamily", "64", 1500},
    };
    std::printf("\n查找数值, median CPU time in ms (min-max)\n%-24s %-4s %-22s %-22s %s\n",
                "operation", "MiB", "ours", "floor (32-bit compares)", "target");
    for (const Row& row : rows) {
      const std::string key = std::string(row.operation) + "/" + row.size;
      const std::string floorKey = std::string("Floor_CompareWords/") + row.size;
      if (medians_.count(key) == 0 || medians_.count(floorKey) == 0) {
        continue;
      }
      const double ours = medians_.at(key);
      std::printf("%-24s %-4s %-22s %-22s <= %.0f ms %s\n", row.operation, row.size,
                  Spread(key).c_str(), Spread(floorKey).c_str(), row.targetMs,
                  ours <= row.targetMs ? "met" : "NOT met");
    }
  }

  // 校验's targets are times, each beside one pass over the same bytes.
  void PrintChecksum() const {
    struct Row {
      const char* operation;
      const char* args;
      const char* floor;
      const char* what;
      double targetMs;
    };
    const Row rows[] = {
        {"Checksum_Crc32", "65536", "Floor_OnePass/65536", "CRC-32/ISO-HDLC of 64 MiB", 100},
        {"Checksum_EveryRow", "1024", "Floor_OnePass/1024", "every row, 1 MiB selection", 300},
        {"Checksum_Verify", "1/256", "Floor_OnePassFrame/1/256", "verify a 256-byte frame", 5},
        {"Checksum_Parameters", "16/0", "Floor_OnePassFrames/16/0", "CRC-16 from 3 frames", 100},
        {"Checksum_Parameters", "32/0", "Floor_OnePassFrames/32/0", "CRC-32 from 3 frames", 100},
        {"Checksum_Parameters", "16/1", "Floor_OnePassFrames/16/1", "CRC-16, longest frames", 100},
        {"Checksum_Parameters", "32/1", "Floor_OnePassFrames/32/1", "CRC-32, longest frames", 100},
    };
    std::printf("\n校验, median CPU time in ms (min-max)\n%-28s %-26s %-26s %s\n", "operation",
                "ours", "floor (one pass)", "target");
    for (const Row& row : rows) {
      const std::string key = std::string(row.operation) + "/" + row.args;
      if (medians_.count(key) == 0 || medians_.count(row.floor) == 0) {
        continue;
      }
      std::printf("%-28s %-26s %-26s <= %.0f ms %s\n", row.what, Spread(key, 3).c_str(),
                  Spread(row.floor, 5).c_str(), row.targetMs,
                  medians_.at(key) <= row.targetMs ? "met" : "NOT met");
    }
  }

  // Modbus 帧's targets are times at 16 MiB: beside each the floors of one
  // pass over the same bytes.
  void PrintModbus() const {
    struct Row {
      const char* label;
      const char* args;
      double targetMs;
    };
    const Row rows[] = {{"RTU", "16/0", 500}, {"TCP", "16/1", 300}};
    std::printf(
        "\nModbus 帧: split, checked, paired and decoded, median process CPU time in ms "
        "(min-max)\n%-5s %-22s %-22s %-22s %s\n",
        "", "ours", "floor (sum of bytes)", "floor (one CRC-16)", "target");
    for (const Row& row : rows) {
      const std::string key = std::string("ModbusSplit/") + row.args;
      const std::string sum = std::string("Floor_ModbusSum/") + row.args;
      const std::string crc = std::string("Floor_ModbusCrc/") + row.args;
      if (medians_.count(key) == 0 || medians_.count(sum) == 0 || medians_.count(crc) == 0) {
        continue;
      }
      std::printf("%-5s %-22s %-22s %-22s <= %.0f ms %s\n", row.label, Spread(key).c_str(),
                  Spread(sum).c_str(), Spread(crc).c_str(), row.targetMs,
                  medians_.at(key) <= row.targetMs ? "met" : "NOT met");
    }
    if (medians_.count("ModbusReadText/16") != 0) {
      std::printf("RTU text of 16 MiB (48 Mi characters) read to bytes: %s\n",
                  Spread("ModbusReadText/16").c_str());
    }
  }

  void PrintRatios() const {
    struct Row {
      const char* operation;
      const char* floor;
      double target;  // at 16 MiB; 0 for none
    };
    const Row rows[] = {
        {"AnalyseSelection_NearEnd", "Floor_CountSpaces_Formatted", 2.0},
        {"Snapping_NearEnd", "Floor_CountSpaces_Formatted", 0.0},
        {"Search_ToNearEnd", "Floor_CountSpaces_Formatted", 2.0},
        {"FormatHexText_Pasted", "Floor_CountSpaces_Pasted", 4.0},
        {"FormatHexText_Pasted", "Floor_NewText_Formatted", 0.0},
        {"AllReadings_SelectAll", "Floor_CountSpaces_Formatted", 0.0},
        {"ValueSearch_DecodeText", "Floor_CountSpaces_Formatted", 0.0},
        {"ValueSearch_LocateKeptHits", "Floor_CountSpaces_Formatted", 0.0},
        {"ReadDumpText_Xxd", "Floor_CountLines_Xxd", 0.0},
    };
    std::printf("\nMedian CPU time in ms\n%-26s %-4s %9s   %-28s %9s %7s  %s\n", "operation", "MiB",
                "ours", "floor", "floor", "ratio", "target (16 MiB)");
    for (const char* size : {"1", "16"}) {
      for (const Row& row : rows) {
        const auto ours = medians_.find(std::string(row.operation) + "/" + size);
        const auto floor = medians_.find(std::string(row.floor) + "/" + size);
        if (ours == medians_.end() || floor == medians_.end()) {
          continue;
        }
        const double ratio = ours->second / floor->second;
        std::string target = "-";
        if (row.target > 0 && std::string(size) == "16") {
          char text[32];
          std::snprintf(text, sizeof text, "<= %.0fx ", row.target);
          target = text + std::string(ratio <= row.target ? "met" : "NOT met");
        }
        std::printf("%-26s %-4s %9.3f   %-28s %9.3f %7.2f  %s\n", row.operation, size, ours->second,
                    row.floor, floor->second, ratio, target.c_str());
      }
    }
  }

 private:
  // "median (min-max)"
  std::string Spread(const std::string& key, int decimals = 1) const {
    char text[96];
    std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", decimals, medians_.at(key), decimals,
                  minima_.count(key) != 0 ? minima_.at(key) : 0.0, decimals,
                  maxima_.count(key) != 0 ? maxima_.at(key) : 0.0);
    return text;
  }

  std::map<std::string, double> medians_;
  std::map<std::string, double> minima_;
  std::map<std::string, double> maxima_;
};

void Configure(benchmark::internal::Benchmark* bench) {
  bench->Arg(1)->Arg(16);
  // CPU time: the machine is shared, and the page faults of a new text are
  // charged to the thread that touches it.
  bench->Unit(benchmark::kMillisecond);
  bench->Repetitions(5)->ReportAggregatesOnly(true);
}

// The spread of the repetitions too, for figures that are quoted with it.
void ConfigureWithSpread(benchmark::internal::Benchmark* bench) {
  Configure(bench);
  bench->ComputeStatistics("min", [](const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
  });
  bench->ComputeStatistics("max", [](const std::vector<double>& times) {
    return *std::max_element(times.begin(), times.end());
  });
}

// 16 MiB of RTU (0) and TCP (1), process CPU time.
void ConfigureModbus(benchmark::internal::Benchmark* bench) {
  bench->Args({16, 0})->Args({16, 1});
  bench->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
  bench->Repetitions(5)->ReportAggregatesOnly(true);
  bench->ComputeStatistics("min", [](const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
  });
  bench->ComputeStatistics("max", [](const std::vector<double>& times) {
    return *std::max_element(times.begin(), times.end());
  });
}

// One size: the log of 字段表.
void ConfigureFields(benchmark::internal::Benchmark* bench) {
  bench->Unit(benchmark::kMillisecond);
  bench->Repetitions(5)->ReportAggregatesOnly(true);
  bench->ComputeStatistics("min", [](const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
  });
  bench->ComputeStatistics("max", [](const std::vector<double>& times) {
    return *std::max_element(times.begin(), times.end());
  });
}

// 16 and 64 MiB of bytes.
void ConfigureValueSearch(benchmark::internal::Benchmark* bench) {
  ConfigureWithSpread(bench);
  bench->Arg(64);
}

// The checksum cases: sizes in KiB (a frame's length as a second argument),
// widths with whether the frames are the longest.
void ConfigureChecksum(benchmark::internal::Benchmark* bench,
                       std::initializer_list<std::vector<std::int64_t>> args) {
  for (const std::vector<std::int64_t>& arg : args) {
    bench->Args(arg);
  }
  bench->Unit(benchmark::kMillisecond);
  bench->Repetitions(5)->ReportAggregatesOnly(true);
  bench->ComputeStatistics("min", [](const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
  });
  bench->ComputeStatistics("max", [](const std::vector<double>& times) {
    return *std::max_element(times.begin(), times.end());
  });
}

}  // namespace

BENCHMARK(Floor_CountSpaces_Formatted)->Apply(Configure);
BENCHMARK(AnalyseSelection_NearEnd)->Apply(Configure);
BENCHMARK(Snapping_NearEnd)->Apply(Configure);
BENCHMARK(Search_ToNearEnd)->Apply(Configure);
BENCHMARK(Floor_CountSpaces_Pasted)->Apply(Configure);
BENCHMARK(FormatHexText_Pasted)->Apply(Configure);
BENCHMARK(Floor_NewText_Formatted)->Apply(Configure);
BENCHMARK(AllReadings_SelectAll)->Apply(ConfigureWithSpread);
BENCHMARK(Floor_CompareWords)->Apply(ConfigureValueSearch);
BENCHMARK(ValueSearch_Integer)->Apply(ConfigureValueSearch);
BENCHMARK(ValueSearch_Float)->Apply(ConfigureValueSearch);
BENCHMARK(ValueSearch_EveryFamily)->Apply(ConfigureValueSearch);
BENCHMARK(ValueSearch_DecodeText)->Apply(ConfigureWithSpread);
BENCHMARK(ValueSearch_LocateKeptHits)->Apply(ConfigureWithSpread);
BENCHMARK(Floor_CountLines_Xxd)->Apply(Configure);
BENCHMARK(ReadDumpText_Xxd)->Apply(ConfigureWithSpread);
BENCHMARK(Floor_OnePass)->Apply([](auto* bench) { ConfigureChecksum(bench, {{1024}, {65536}}); });
BENCHMARK(Checksum_Crc32)->Apply([](auto* bench) { ConfigureChecksum(bench, {{65536}}); });
BENCHMARK(Checksum_EveryRow)->Apply([](auto* bench) { ConfigureChecksum(bench, {{1024}}); });
BENCHMARK(Floor_OnePassFrame)->Apply([](auto* bench) { ConfigureChecksum(bench, {{1, 256}}); });
BENCHMARK(Checksum_Verify)->Apply([](auto* bench) { ConfigureChecksum(bench, {{1, 256}}); });
BENCHMARK(Floor_OnePassFrames)->Apply([](auto* bench) {
  ConfigureChecksum(bench, {{16, 0}, {32, 0}, {16, 1}, {32, 1}});
});
BENCHMARK(Checksum_Parameters)->Apply([](auto* bench) {
  ConfigureChecksum(bench, {{16, 0}, {32, 0}, {16, 1}, {32, 1}});
});
BENCHMARK(Floor_ModbusSum)->Apply(ConfigureModbus);
BENCHMARK(Floor_ModbusCrc)->Apply(ConfigureModbus);
BENCHMARK(ModbusSplit)->Apply(ConfigureModbus);
BENCHMARK(ModbusReadText)->Apply(ConfigureWithSpread);
BENCHMARK(Floor_FrameBytes)->Apply(ConfigureFields);
BENCHMARK(Fields_ReadColumns)->Apply(ConfigureFields);
BENCHMARK(Floor_CountLines_FieldLog)->Apply(ConfigureFields);
BENCHMARK(Fields_DecodeLines)->Apply(ConfigureFields);
BENCHMARK(Fields_TableCsv)->Apply(ConfigureFields);
BENCHMARK(Floor_CountLines_ResponseLog)->Apply(ConfigureFields);
BENCHMARK(Fields_ReadResponses)->Apply(ConfigureFields);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  reporter.PrintValueSearch();
  reporter.PrintFields();
  reporter.PrintChecksum();
  reporter.PrintModbus();
  benchmark::Shutdown();
  return 0;
}
