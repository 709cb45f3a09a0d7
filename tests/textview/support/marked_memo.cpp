/*
 * Turns a text and its selection into one printable string for comparing in tests, and builds the
 * font they measure with.
 */
#include "tests/textview/support/marked_memo.h"

#include <string>

#include "textview/memo_view.h"

namespace textview::testing {

QString Marked(const QString& text, int start, int end) {
  // The end mark goes in first so that start stays valid: "AA BB CC" with 3 and 5 becomes "AA BB]
  // CC", then "AA [BB] CC".
  QString marked = start == end ? QString(text).insert(start, u'|')
                                : QString(text).insert(end, u']').insert(start, u'[');
  // Pairs go first, or each CR LF would show as two signs.
  return marked.replace(QStringLiteral("\r\n"), QStringLiteral("⏎"))
      .replace(u'\r', u'␍')
      .replace(u'\n', u'␊');
}

QString Marked(const MemoView& memo) {
  const engine::Selection selection = memo.Model().Selected();
  return Marked(QString::fromStdU16String(std::u16string(memo.Model().Text())), selection.Start(),
                selection.End());
}

QFont TestFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace textview::testing
