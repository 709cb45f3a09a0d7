#pragma once

#include <QFont>

#include "textview/engine/advance_table.h"

namespace textview {

// The tab stops of the text views, in pixels, as Qt's text edits place them,
// and in the advance table's units.
inline constexpr int kTabStopPixels = 80;
inline constexpr int kTabStopUnits = kTabStopPixels * engine::kUnitsPerPixel;

// The font as the text views draw it: without kerning, so that a row's width
// is the sum of its characters' advances and the rows wrapped from the
// advance table fit when drawn.
QFont ViewFont(QFont font);

// Measures one character of the view font, as an advance table asks.
engine::AdvanceTable::Measure FontMeasure(const QFont& viewFont);

}  // namespace textview
