/*
 * Turns a font into per-character widths in the engine's units, so that layout code can add up
 * advances without asking Qt again.
 */
#include "textview/font_advances.h"

#include <cmath>

#include <QFontMetricsF>
#include <QString>

namespace textview {

QFont ViewFont(QFont font) {
  font.setKerning(false);
  return font;
}

engine::AdvanceTable::Measure FontMeasure(const QFont& viewFont) {
  const QFontMetricsF metrics(viewFont);
  // The metrics are captured by value, so the measure outlives this call.
  return [metrics](char32_t code) {
    const char32_t codes[] = {code};
    const QString drawn = QString::fromUcs4(codes, 1);
    return static_cast<int>(std::lround(metrics.horizontalAdvance(drawn) * engine::kUnitsPerPixel));
  };
}

}  // namespace textview
