/*
 * Small helpers that set fonts and palette colours of widgets.
 */
#include "app/window_fonts.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace app {

QFont TahomaFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                    QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(pixelSize);
  return font;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  // This is a copy, so the change takes effect through setPalette.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

void KeepSelectionHighlight(QWidget* widget) {
  QPalette palette = widget->palette();
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    // Copies the Active colour over the Inactive one, role by role; the other roles keep theirs.
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  }
  widget->setPalette(palette);
}

}  // namespace app
