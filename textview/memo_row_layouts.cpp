/*
 * Turns positions in a memo's rows into x coordinates and back, using one QTextLayout per row that
 * is made on demand and cached. The cache is tied to the model's revision and wrap width, which Of
 * compares on each call, and to the font, which SetFont replaces. Very long rows are laid out only
 * up to LaidOutEnd; past it, HangingX and PositionAtX go on with widths from the advance table.
 * The engine asks in 1/64 pixel through XOf and PositionAt, painting in pixels through CaretX and
 * PositionAtX.
 */
#include "textview/memo_row_layouts.h"

#include <cmath>
#include <limits>

#include <QTextOption>

#include "textview/engine/text_units.h"
#include "textview/font_advances.h"

namespace textview {
namespace {

// Rows kept laid out before the cache starts afresh: a few screens' worth.
constexpr std::size_t kKeptRows = 512;
// Rows longer than this may reach far past the width.
constexpr int kLongRow = 256;
// What is laid out past the wrap width, in 1/64 pixel: more than the margin
// beside the rows.
constexpr int kSeenPastWidth = 64 * engine::kUnitsPerPixel;

}  // namespace

// The model and the advance table are held by reference, so both must outlive this object.
MemoRowLayouts::MemoRowLayouts(const engine::MemoModel& model, engine::AdvanceTable& advances,
                               QPaintDevice* device)
    : model_(model), advances_(advances), device_(device) {}

// Of notices a new revision or width but not a new font, so the old layouts have to be dropped
// here.
void MemoRowLayouts::SetFont(const QFont& font) {
  font_ = font;
  Forget();
}

void MemoRowLayouts::Forget() const {
  layouts_.clear();
  revision_ = model_.Revision();
  width_ = model_.Rows().Width();
}

// Adds up advances until the x passes the wrap width plus 64 pixels. At a width of 300 pixels the
// limit is 364 * 64 = 23296 units, and the first position beyond it ends the layout. Rows of up to
// 256 units skip the walk.
int MemoRowLayouts::VisibleEnd(int start, int contentEnd) const {
  if (contentEnd - start <= kLongRow) {
    return contentEnd;
  }
  const std::u16string_view text = model_.Text();
  const int seen = model_.Rows().Width() + kSeenPastWidth;
  int x = 0;
  for (int at = start; at < contentEnd; at = engine::NextPosition(text, at)) {
    if (x > seen) {
      return at;
    }
    x += advances_.At(text, at, x);
  }
  return contentEnd;
}

std::unique_ptr<QTextLayout> MemoRowLayouts::Make(int row, int caret,
                                                  const QString& preedit) const {
  const engine::RowIndex& rows = model_.Rows();
  const std::u16string_view text = model_.Text();
  const int start = rows.Start(row);
  const int end = VisibleEnd(start, rows.ContentEnd(text, row));
  // The layout's offsets are used as offsets into the row, so the displayed text must have as many
  // units as the text it stands for.
  const std::u16string shown = engine::DisplayText(
      text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  auto layout = std::make_unique<QTextLayout>(QString::fromStdU16String(shown), font_, device_);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(kTabStopPixels);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  // A caret past the laid-out part has no place in this layout, so the uncommitted text is then
  // left out.
  if (!preedit.isEmpty() && caret <= end) {
    layout->setPreeditArea(caret - start, preedit);
  }
  layout->beginLayout();
  QTextLine line = layout->createLine();
  if (line.isValid()) {
    // A width no row reaches keeps everything on the single line that the other methods read with
    // lineAt(0).
    line.setLineWidth(std::numeric_limits<int>::max() / 4.0);
    line.setPosition(QPointF(0, 0));
  }
  layout->endLayout();
  return layout;
}

const QTextLayout& MemoRowLayouts::Of(int row) const {
  if (revision_ != model_.Revision() || width_ != model_.Rows().Width() ||
      layouts_.size() > kKeptRows) {
    Forget();
  }
  std::unique_ptr<QTextLayout>& layout = layouts_[row];
  if (!layout) {
    layout = Make(row, 0, {});
  }
  return *layout;
}

std::unique_ptr<QTextLayout> MemoRowLayouts::WithPreedit(int row, int caret,
                                                         const QString& preedit) const {
  return Make(row, caret, preedit);
}

int MemoRowLayouts::LaidOutEnd(int row) const {
  return model_.Rows().Start(row) + static_cast<int>(Of(row).text().size());
}

// Starts from the x where the layout ends, so the measured part joins the laid-out part without a
// jump, then adds one advance per character. The running x is passed along because a tab's width
// depends on where it begins.
int MemoRowLayouts::HangingX(int row, int position) const {
  const std::u16string_view text = model_.Text();
  const int laidOut = LaidOutEnd(row);
  const QTextLayout& layout = Of(row);
  const qreal laidOutX = layout.lineAt(0).cursorToX(static_cast<int>(layout.text().size()));
  int x = static_cast<int>(std::lround(laidOutX * engine::kUnitsPerPixel));
  for (int at = laidOut; at < position; at = engine::NextPosition(text, at)) {
    x += advances_.At(text, at, x);
  }
  return x;
}

qreal MemoRowLayouts::CaretX(int row, int position) const {
  const QTextLayout& layout = Of(row);
  const engine::RowIndex& rows = model_.Rows();
  const int start = rows.Start(row);
  // A position inside the row's line break gets the x of the content end.
  const int target = std::clamp(position, start, rows.ContentEnd(model_.Text(), row));
  if (target > LaidOutEnd(row)) {
    return static_cast<qreal>(HangingX(row, target)) / engine::kUnitsPerPixel;
  }
  return layout.lineAt(0).cursorToX(target - start);
}

int MemoRowLayouts::PositionAtX(int row, qreal x) const {
  const QTextLayout& layout = Of(row);
  const engine::RowIndex& rows = model_.Rows();
  const int start = rows.Start(row);
  const int contentEnd = rows.ContentEnd(model_.Text(), row);
  int position = start + layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
  const int laidOut = LaidOutEnd(row);
  if (position == laidOut && laidOut < contentEnd) {
    // Among the hanging spaces and tabs left out of the layout.
    const std::u16string_view text = model_.Text();
    const int target = static_cast<int>(std::lround(x * engine::kUnitsPerPixel));
    int left = HangingX(row, laidOut);
    while (position < contentEnd) {
      const int advance = advances_.At(text, position, left);
      // The nearer edge wins: with left 6400 and an advance of 256, a target of 6520 stays before
      // the character and 6530 goes past it.
      if (target < left + advance / 2) {
        break;
      }
      left += advance;
      position = engine::NextPosition(text, position);
    }
  }
  // A wrapped row has no break to stay in front of, so its end is a valid answer, though it is
  // also the next row's start.
  if (position >= contentEnd && !rows.EndsWithLineBreak(model_.Text(), row)) {
    return rows.End(row);
  }
  return std::min(position, contentEnd);
}

// Rounds to the nearest 1/64 pixel: 10.5 pixels become 672.
int MemoRowLayouts::XOf(int row, int position) const {
  return static_cast<int>(std::lround(CaretX(row, position) * engine::kUnitsPerPixel));
}

int MemoRowLayouts::PositionAt(int row, int x) const {
  return PositionAtX(row, static_cast<qreal>(x) / engine::kUnitsPerPixel);
}

}  // namespace textview
