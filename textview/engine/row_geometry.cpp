/*
 * Walks a row from its start, adding up advances, to turn a position into an x and an x back into
 * a position.
 */
#include "textview/engine/row_geometry.h"

#include <algorithm>

namespace textview::engine {

int AdvanceGeometry::XOf(int row, int position) const {
  const int end = std::min(position, rows_.ContentEnd(text_, row));
  int x = 0;
  for (int at = rows_.Start(row); at < end; at = NextPosition(text_, at)) {
    x += advances_.At(text_, at, x);
  }
  return x;
}

int AdvanceGeometry::PositionAt(int row, int x) const {
  const int contentEnd = rows_.ContentEnd(text_, row);
  int left = 0;
  for (int at = rows_.Start(row); at < contentEnd; at = NextPosition(text_, at)) {
    const int advance = advances_.At(text_, at, left);
    // The middle of a character decides: with left 0 and advance 640, x 319 gives this character,
    // 320 a later one.
    if (x < left + advance / 2) {
      return at;
    }
    left += advance;
  }
  return rows_.EndsWithLineBreak(text_, row) ? contentEnd : rows_.End(row);
}

}  // namespace textview::engine
