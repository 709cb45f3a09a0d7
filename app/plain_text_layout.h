#pragma once

#include <optional>

#include <QPlainTextDocumentLayout>
#include <QRectF>

namespace app {

// The plain-text layout of a memo, remembering the bounding rectangle of its
// longest paragraph. Qt computes that rectangle by walking every line of the
// paragraph and asks for it dozens of times per click; a formatted dump is
// one paragraph of over a hundred thousand lines.
class PlainTextLayout : public QPlainTextDocumentLayout {
  Q_OBJECT

 public:
  explicit PlainTextLayout(QTextDocument* document);

  QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int removed, int added) override;

 private:
  // What the rectangle depends on besides the text, which documentChanged
  // covers: the laid-out lines, the width they were broken at (a resize lays
  // the lines out again at the new width), the margin.
  struct Key {
    const QTextLayout* layout = nullptr;
    int lineCount = 0;
    qreal lastLineBottom = 0;
    qreal lineWidth = 0;
    qreal margin = 0;
    bool lastBlock = false;
    bool visible = false;

    bool operator==(const Key&) const = default;
  };
  struct Remembered {
    Key key;
    QRectF rect;
  };

  Key KeyOf(const QTextBlock& block) const;

  mutable std::optional<Remembered> remembered_;
};

}  // namespace app
