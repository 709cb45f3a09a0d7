#pragma once

// 校验 over several frames: each line of the data text that holds bytes is a
// frame (the lines the selection touches, when it spans more than one; else
// every line). 多帧识别 lists the algorithms, start bytes and byte orders
// that fit every frame, or how many frames each fits when none fits all;
// 求参数 finds every set of CRC parameters that makes every frame.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/bytes_out.h"
#include "analysis/text_control.h"
#include "frames/checksum/crc_search.h"
#include "frames/checksum/trailing_checks.h"

namespace analysis {

// More frames, or lines of more characters, than this are refused: the
// lines to read should be chosen. They are read at once, on the window's
// thread.
inline constexpr std::size_t kMostFrames = 1000;
inline constexpr std::size_t kMostFrameCharacters = std::size_t{1} << 24;
// The parameter search takes frames of up to this many bytes.
inline constexpr std::size_t kLongestSearchedFrame = 1024;

struct FrameLine {
  std::size_t line = 0;  // 1-based, in the data text
  std::vector<std::uint8_t> bytes;

  bool operator==(const FrameLine&) const = default;
};

struct FrameSet {
  std::vector<FrameLine> frames;
  std::optional<std::u16string> problem;  // why there are no frames to look at
};

// The lines that hold the frames: those the selection touches when it spans
// more than one line (SelectedLines, as 字段表 takes them), else the whole text.
DataPart FramePart(const TextControl& data);

// The frames of the lines of the part (line breaks are CR, LF or CR LF;
// lines without bytes are skipped); a character that is not hex, a digit
// left alone, fewer than two frames, more than kMostFrames or lines longer
// than kMostFrameCharacters in all are a problem that names where.
FrameSet ReadFrames(std::u16string_view text, DataPart part);

using frames::checksum::CheckForm;

// 多帧识别.
struct FitRow {
  std::size_t algorithm = 0;
  int skipped = 0;
  CheckForm form = CheckForm::kHighFirst;
  std::size_t frames = 0;

  bool operator==(const FitRow&) const = default;
};

struct FitReport {
  std::size_t frameCount = 0;
  std::vector<FitRow> rows;  // those that fit every frame, or, if none does, every fit
  std::u16string verdict;
  bool cancelled = false;
};

FitReport IdentifyFrames(const FrameSet& set, const std::atomic<bool>& cancel,
                         const frames::checksum::CheckProgress& progress = {});

// "跳过前 1 字节，低字节在前"
std::u16string FitWay(const FitRow& row);
// "3 / 5"
std::u16string FitCount(const FitRow& row, std::size_t frameCount);

// 求参数.
struct ParameterRow {
  int width = 16;
  frames::checksum::CrcSolution solution;
};

struct ParameterReport {
  std::vector<ParameterRow> rows;
  std::u16string verdict;
  bool cancelled = false;
};

// `width` 0 tries every width of frames::checksum::kSearchWidths.
ParameterReport FindParameters(const FrameSet& set, int width, const std::atomic<bool>& cancel,
                               const frames::checksum::SearchProgress& progress = {});

// A row's texts: "0x8005"; "是"/"否"; the catalogue's names; what the frames
// leave open of init and xorout.
std::u16string ParameterHex(std::uint64_t value, int width);
std::u16string ReflectedText(bool reflected);
std::u16string CatalogueText(const frames::checksum::CrcSolution& solution);
std::u16string FamilyText(const ParameterRow& row, const FrameSet& set);
// Every member of a family of at most 16, one "init=…, xorout=…" a line.
std::u16string FamilyMembers(const ParameterRow& row);

}  // namespace analysis
