#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace app {

// "Tahoma" at a character height in pixels. Where Tahoma is missing the next
// families stand in, and a CJK one draws the Chinese labels.
QFont TahomaFont(int pixelSize);

// The colour of the text that the user types into a text box.
void SetTextColour(QWidget* widget, const QColor& colour);

// The selection keeps its normal highlight while another control has the focus.
void KeepSelectionHighlight(QWidget* widget);

}  // namespace app
