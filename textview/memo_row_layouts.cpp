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

}  // namespace

MemoRowLayouts::MemoRowLayouts(const engine::MemoModel& model, QPaintDevice* device)
    : model_(model), device_(device) {}

void MemoRowLayouts::SetFont(const QFont& font) {
  font_ = font;
  Forget();
}

void MemoRowLayouts::Forget() const {
  layouts_.clear();
  revision_ = model_.Revision();
  width_ = model_.Rows().Width();
}

std::unique_ptr<QTextLayout> MemoRowLayouts::Make(int row, int caret,
                                                  const QString& preedit) const {
  const engine::RowIndex& rows = model_.Rows();
  const std::u16string_view text = model_.Text();
  const int start = rows.Start(row);
  const std::u16string shown = engine::DisplayText(
      text.substr(static_cast<std::size_t>(start),
                  static_cast<std::size_t>(rows.ContentEnd(text, row) - start)));
  auto layout = std::make_unique<QTextLayout>(QString::fromStdU16String(shown), font_, device_);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(kTabStopPixels);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  if (!preedit.isEmpty()) {
    layout->setPreeditArea(caret - start, preedit);
  }
  layout->beginLayout();
  QTextLine line = layout->createLine();
  if (line.isValid()) {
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

qreal MemoRowLayouts::CaretX(int row, int position) const {
  const QTextLayout& layout = Of(row);
  const int start = model_.Rows().Start(row);
  const int inRow = std::clamp(position - start, 0, static_cast<int>(layout.text().size()));
  return layout.lineAt(0).cursorToX(inRow);
}

int MemoRowLayouts::PositionAtX(int row, qreal x) const {
  const QTextLayout& layout = Of(row);
  const engine::RowIndex& rows = model_.Rows();
  const int start = rows.Start(row);
  const int inRow = layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
  const int position = start + inRow;
  const int contentEnd = rows.ContentEnd(model_.Text(), row);
  if (position >= contentEnd && !rows.EndsWithLineBreak(model_.Text(), row)) {
    return rows.End(row);
  }
  return std::min(position, contentEnd);
}

int MemoRowLayouts::XOf(int row, int position) const {
  return static_cast<int>(std::lround(CaretX(row, position) * engine::kUnitsPerPixel));
}

int MemoRowLayouts::PositionAt(int row, int x) const {
  return PositionAtX(row, static_cast<qreal>(x) / engine::kUnitsPerPixel);
}

}  // namespace textview
