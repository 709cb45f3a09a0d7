/*
 * Treats each line of text as one frame and looks for the checksum, or the CRC parameters, that
 * the frames share. FramePart picks the lines and ReadFrames turns them into a FrameSet, which
 * holds either a problem or at least two frames. IdentifyFrames and FindParameters pass views of
 * those frames to the checksum library and turn its results into rows and a verdict. The text
 * functions at the end format single rows, and some need the same FrameSet the rows came from.
 */
#include "analysis/checksum/checksum_frames.h"

#include <algorithm>

#include "analysis/checksum/checksum_table.h"
#include "analysis/dump_bytes.h"
#include "analysis/selected_lines.h"
#include "convert/dump_text.h"

namespace analysis {
namespace {

namespace checksum = frames::checksum;

constexpr bool IsLineBreak(char16_t c) {
  return c == u'\r' || c == u'\n';
}

std::u16string Count(std::size_t count) {
  return convert::GroupedCount(count);
}

std::u16string Width(int width) {
  return u"CRC-" + Count(static_cast<std::size_t>(width));
}

// The 1-based number of the line that starts at `at`.
std::size_t LineNumber(std::u16string_view text, std::size_t at) {
  std::size_t line = 1;
  for (std::size_t index = 0; index < at; ++index) {
    // CR LF counts once, at its LF: the CR is passed over when an LF follows it. A CR just before
    // `at` counts by itself, without looking at the character at `at`.
    if (text[index] == u'\n' ||
        (text[index] == u'\r' && (index + 1 >= at || text[index + 1] != u'\n'))) {
      ++line;
    }
  }
  return line;
}

// Keeps the order of set.frames, since WidthVerdict uses the frame indexes a search returns as
// indexes into that vector.
std::vector<checksum::ByteView> Views(const FrameSet& set) {
  std::vector<checksum::ByteView> views;
  for (const FrameLine& frame : set.frames) {
    views.emplace_back(frame.bytes);
  }
  return views;
}

// True for an empty set as well: front() is read only inside the predicate, which then never runs.
bool OneLength(const FrameSet& set) {
  return std::all_of(set.frames.begin(), set.frames.end(), [&](const FrameLine& frame) {
    return frame.bytes.size() == set.frames.front().bytes.size();
  });
}

// Words the outcome for one width. Only kSolved looks at the solutions, and there an empty list is
// a result of its own: no parameters make every frame. The failing outcomes name frames by their
// line in the data text, not by their index in the set.
std::u16string WidthVerdict(const checksum::WidthSearch& search, const FrameSet& set) {
  const std::u16string name = Width(search.width);
  switch (search.outcome) {
    case checksum::SearchOutcome::kSolved: {
      if (search.solutions.empty()) {
        return name + u"：没有参数能生成全部帧";
      }
      std::u16string text = name + u"：" + Count(search.solutions.size()) + u" 组参数";
      std::vector<std::u16string> named;
      // Solutions without a catalogue name are in the count above but are not listed here.
      for (const checksum::CrcSolution& solution : search.solutions) {
        if (!solution.catalogueNames.empty()) {
          named.push_back(CatalogueText(solution));
        }
      }
      if (!named.empty()) {
        text += u"，其中 ";
        for (std::size_t index = 0; index < named.size(); ++index) {
          text += (index > 0 ? u"、" : u"") + named[index];
        }
        text += u" 是目录中的模型";
      }
      return text;
    }
    case checksum::SearchOutcome::kTooShort: {
      // The size named is that of the check alone, width / 8: 2 bytes for a width of 16.
      const FrameLine& frame = set.frames[search.frame];
      return name + u"：第 " + Count(frame.line) + u" 行只有 " + Count(frame.bytes.size()) +
             u" 字节，放不下 " + Count(static_cast<std::size_t>(search.width / 8)) +
             u" 字节的校验和它前面的数据";
    }
    case checksum::SearchOutcome::kContradiction:
      return name + u"：第 " + Count(set.frames[search.frame].line) + u" 行与第 " +
             Count(set.frames[search.otherFrame].line) +
             u" 行校验前的字节相同而校验不同，没有 CRC 能同时生成";
    case checksum::SearchOutcome::kUndetermined:
      return name + u"：这些帧定不出多项式（要有两帧长度相同，或三帧长度各不相同）";
    case checksum::SearchOutcome::kTooMany:
      return name + u"：可能的多项式超过 " + Count(checksum::kMostPolynomials) +
             u" 个，这些帧定不下来：请再加几帧";
  }
  return name;
}

}  // namespace

DataPart FramePart(const TextControl& data) {
  const std::u16string_view text = data.Text();
  const std::optional<LineRange> lines = SelectedLines(
      text, static_cast<std::size_t>(data.SelStart()), static_cast<std::size_t>(data.SelLength()));
  // The range's end is held to the text's size, so the part does not reach past the text.
  return lines ? DataPart{lines->begin, std::min(lines->end, text.size()) - lines->begin}
               : DataPart{0, text.size()};
}

// On return either `problem` is set and `frames` is empty, or there are two frames or more. Each
// error path clears the frames read so far, so a caller cannot work on half a set.
FrameSet ReadFrames(std::u16string_view text, DataPart part) {
  FrameSet set;
  // Checked before any line is decoded, so an oversized part costs no reading.
  if (part.length > kMostFrameCharacters) {
    set.problem = u"要看的行共有 " + Count(part.length) + u" 个字符，多帧识别和求参数最多看 " +
                  Count(kMostFrameCharacters) + u" 个：请选中要看的那些行";
    return set;
  }
  // Counted from the start of the whole text, so that messages give the line's number there and
  // not its place within the part.
  std::size_t line = LineNumber(text, part.position);
  const std::size_t end = part.position + part.length;
  // `at` may equal `end`: after a final line break one more, empty line is read, which adds no
  // frame, and the loop leaves at the break below.
  for (std::size_t at = part.position; at <= end;) {
    std::size_t lineEnd = at;
    while (lineEnd < end && !IsLineBreak(text[lineEnd])) {
      ++lineEnd;
    }
    const std::u16string_view lineText = text.substr(at, lineEnd - at);
    DumpBytes read = DecodeDump(lineText);
    // `at` goes along because the positions in `read` count from the start of the line, not of the
    // text.
    if (const std::optional<std::u16string> problem = DataTextProblem(lineText, at, read)) {
      set.problem = u"第 " + Count(line) + u" 行：" + *problem;
      set.frames.clear();
      return set;
    }
    if (!read.bytes.empty()) {
      // Tested only for a line that holds bytes, so blank lines do not use up the limit: frame
      // 1000 is still taken and the next one is refused.
      if (set.frames.size() == kMostFrames) {
        set.problem = u"超过 " + Count(kMostFrames) + u" 帧（每行一帧）：请选中要看的那些行";
        set.frames.clear();
        return set;
      }
      set.frames.push_back({line, std::move(read.bytes)});
    }
    if (lineEnd >= end) {
      break;
    }
    // Steps over CR LF as one break. In "01 02\r\n03 04" the first line ends at 5 and the next
    // starts at 7; a step of 1 would read an empty line between them and put later line numbers
    // off by one.
    at = lineEnd +
         (text[lineEnd] == u'\r' && lineEnd + 1 < end && text[lineEnd + 1] == u'\n' ? 2 : 1);
    ++line;
  }
  if (set.frames.size() < 2) {
    set.problem = set.frames.empty() ? u"数据文本里没有帧：每行的字节是一帧"
                                     : u"只有 1 帧：至少要两帧，数据文本的每一行是一帧";
    set.frames.clear();
  }
  return set;
}

// Reports the fits that cover every frame. Where there are none it falls back to all the partial
// fits, so that the table still shows how close each came.
FitReport IdentifyFrames(const FrameSet& set, const std::atomic<bool>& cancel,
                         const checksum::CheckProgress& progress) {
  FitReport report;
  report.frameCount = set.frames.size();
  const std::vector<checksum::ByteView> views = Views(set);
  const checksum::FrameFits fits = checksum::FitFrames(views, cancel, progress);
  if (fits.cancelled) {
    report.cancelled = true;
    return report;
  }
  for (const checksum::FrameFit& fit : fits.fits) {
    if (fit.frames == report.frameCount) {
      report.rows.push_back({fit.algorithm, fit.skipped, fit.form, fit.frames});
    }
  }
  const bool everyFrame = !report.rows.empty();
  if (!everyFrame) {
    for (const checksum::FrameFit& fit : fits.fits) {
      report.rows.push_back({fit.algorithm, fit.skipped, fit.form, fit.frames});
    }
  }
  if (report.rows.empty()) {
    report.verdict = u"没有算法符合其中任何一帧";
    return report;
  }
  // The first row is named as the best, so the verdict depends on the order in which FitFrames
  // lists its fits; the rows are not sorted here.
  const FitRow& best = report.rows.front();
  const std::u16string way = AlgorithmName(best.algorithm) + u"，" + FitWay(best);
  if (everyFrame) {
    report.verdict = Count(report.frameCount) + u" 帧都符合：" + way;
    if (report.rows.size() > 1) {
      report.verdict += u"；另有 " + Count(report.rows.size() - 1) + u" 种也都符合，见表";
    }
  } else {
    report.verdict = u"没有算法符合全部 " + Count(report.frameCount) + u" 帧；符合最多的是 " + way +
                     u"，符合 " + Count(best.frames) + u" 帧";
  }
  return report;
}

std::u16string FitWay(const FitRow& row) {
  std::u16string way;
  // The skipped count is left out for the ASCII form, as RowMark does in the table of a single
  // frame.
  if (row.skipped > 0 && row.form != CheckForm::kAsciiHex) {
    way = u"跳过前 " + Count(static_cast<std::size_t>(row.skipped)) + u" 字节，";
  }
  return way + FormName(row.form, AlgorithmWidth(row.algorithm));
}

std::u16string FitCount(const FitRow& row, std::size_t frameCount) {
  return Count(row.frames) + u" / " + Count(frameCount);
}

ParameterReport FindParameters(const FrameSet& set, int width, const std::atomic<bool>& cancel,
                               const checksum::SearchProgress& progress) {
  ParameterReport report;
  // One frame over the limit refuses the whole search, before any work is done; the verdict names
  // the first such line.
  for (const FrameLine& frame : set.frames) {
    if (frame.bytes.size() > kLongestSearchedFrame) {
      report.verdict = u"第 " + Count(frame.line) + u" 行的帧有 " + Count(frame.bytes.size()) +
                       u" 字节：求参数只看不超过 " + Count(kLongestSearchedFrame) + u" 字节的帧";
      return report;
    }
  }
  std::vector<int> widths;
  if (width == 0) {
    widths.assign(std::begin(checksum::kSearchWidths), std::end(checksum::kSearchWidths));
  } else {
    widths.push_back(width);
  }
  const std::vector<checksum::ByteView> views = Views(set);
  const checksum::CrcSearch search = checksum::FindCrcParameters(views, widths, cancel, progress);
  if (search.cancelled) {
    report.cancelled = true;
    return report;
  }
  bool found = false;
  // The rows of all widths go into one list, each with its own width, while the verdict gets one
  // clause per width, solved or not.
  for (const checksum::WidthSearch& result : search.widths) {
    for (const checksum::CrcSolution& solution : result.solutions) {
      report.rows.push_back({result.width, solution});
    }
    found = found || !result.solutions.empty();
    report.verdict += (report.verdict.empty() ? u"" : u"；") + WidthVerdict(result, set);
  }
  // Over messages of one length a change of init alters the CRC by a fixed amount, which xorout
  // can cancel, so such frames cannot tell the two apart. The advice is added only when a solution
  // was found.
  if (found && OneLength(set)) {
    report.verdict +=
        u"。帧的长度都一样：init 与 xorout 分不出，每行是一族参数；加一帧长度不同的帧可以定下 init";
  }
  return report;
}

std::u16string ParameterHex(std::uint64_t value, int width) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  std::u16string text = u"0x";
  // Rounds up to whole hex digits, highest first: width 16 gives 4 digits, as in 0x8005, and width
  // 5 gives 2.
  for (int digit = (width + 3) / 4 - 1; digit >= 0; --digit) {
    text += kDigits[(value >> (4 * digit)) & 0xF];
  }
  return text;
}

std::u16string ReflectedText(bool reflected) {
  return reflected ? u"是" : u"否";
}

std::u16string CatalogueText(const checksum::CrcSolution& solution) {
  std::u16string text;
  for (const std::string_view name : solution.catalogueNames) {
    if (!text.empty()) {
      text += u"、";
    }
    // Widens char by char, which is right for ASCII names.
    text.append(name.begin(), name.end());
  }
  return text;
}

// `set` must be the one the row was found from, since the wording depends on whether its frames
// have one length.
std::u16string FamilyText(const ParameterRow& row, const FrameSet& set) {
  const std::size_t open = row.solution.freedoms.size();
  if (open == 0) {
    return u"唯一";
  }
  const std::u16string count = Count(std::size_t{1} << open);
  if (OneLength(set)) {
    return u"帧的长度都一样：init 可取任意值，xorout 随之而定，共 " + count + u" 组";
  }
  return u"init 与 xorout 共有 " + count + u" 组同样符合";
}

// Lists the members for one to four freedoms, thus 2 to 16 lines. With none the model is the only
// member, and with more the list would be too long; both give an empty text.
std::u16string FamilyMembers(const ParameterRow& row) {
  const auto& freedoms = row.solution.freedoms;
  if (freedoms.empty() || freedoms.size() > 4) {
    return {};
  }
  std::u16string members;
  // Each bit of `choice` says whether the freedom of that index is applied. Choice 0 is the model
  // itself, and choice 5 (binary 101) applies freedoms 0 and 2.
  for (std::size_t choice = 0; choice < (std::size_t{1} << freedoms.size()); ++choice) {
    std::uint64_t init = row.solution.model.init;
    std::uint64_t xorout = row.solution.model.xorout;
    for (std::size_t index = 0; index < freedoms.size(); ++index) {
      if (((choice >> index) & 1) != 0) {
        // The two halves of a freedom belong together: changing init without its xorout would give
        // parameters that no longer make the frames.
        init ^= freedoms[index].first;
        xorout ^= freedoms[index].second;
      }
    }
    if (!members.empty()) {
      members += u'\n';
    }
    members +=
        u"init=" + ParameterHex(init, row.width) + u"，xorout=" + ParameterHex(xorout, row.width);
  }
  return members;
}

}  // namespace analysis
