#pragma once

#include <memory>

#include <QFont>

#include "app/text/advance_table.h"

namespace app {

// The tab stops of the text views, in pixels, as Qt's text edits place them.
inline constexpr int kTabStopPixels = 80;

// The font as the text views draw it: without kerning, so that a row's width
// is the sum of its characters' advances and the rows wrapped from the
// advance table fit when drawn.
QFont ViewFont(QFont font);

// Measures one character of the view font, as an advance table asks.
text::AdvanceTable::Measure FontMeasure(const QFont& viewFont);

// The advances of the view font's characters, each measured once, on first use.
std::unique_ptr<text::AdvanceTable> FontAdvances(const QFont& viewFont);

}  // namespace app
