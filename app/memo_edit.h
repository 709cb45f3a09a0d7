#pragma once

#include <QPlainTextEdit>
#include <QStringView>

namespace app {

// A multi-line text box that lays out large texts in linear time. Wrapping at
// word boundaries, Qt lays out a run without break opportunities in time that
// grows with the square of its length (a pasted 1 MiB dump without spaces
// takes minutes), so a text holding such a run wraps anywhere instead.
class MemoEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit MemoEdit(QWidget* parent = nullptr);

  // Chooses the wrapping for a text about to be inserted: anywhere when it
  // holds a long run; back at word boundaries when it is to be the whole text
  // and holds none.
  void PrepareWrapping(QStringView incoming, bool becomesWholeText);

 protected:
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace app
