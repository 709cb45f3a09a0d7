// The window's fixed layout: sizes and places at 96 dpi, docking and anchors.

#include <algorithm>
#include <array>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "analysis/window_state.h"
#include "app/check_box.h"
#include "app/digital_tools_window.h"
#include "app/radio_group.h"
#include "app/splitter_bar.h"
#include "app/status_bar.h"
#include "app/window_fonts.h"
#include "textview/line_box.h"
#include "textview/memo_view.h"

namespace app {
namespace {

// The rectangles below are given for a window of this size. The right anchors derive their
// parents' design widths from it, so at a width of 851 their growth is 0 and each anchored control
// sits exactly on its rectangle.
constexpr QSize kClientSize(851, 633);
constexpr int kTopStripHeight = 105;
constexpr int kConverterStripHeight = 73;
constexpr int kStatusBarHeight = 19;
constexpr int kOptionColumnWidth = 162;
constexpr int kSplitterHeight = 3;
constexpr int kDataTextHeight = 272;
constexpr int kMinimumPaneHeight = 30;  // what the splitter leaves on either side
// Serves both as the line width of the panels' raised frames and as the margin LayOutControls
// leaves inside them, so that children do not cover the frame.
constexpr int kBevel = 1;
constexpr int kLabelSpacing = 3;
// The window shrinks no further than keeps every control usable: the
// converter boxes, the narrowest that stretch, keep room for an integer's
// eleven characters, and the option column shows its lowest control whole.
constexpr int kMinimumBoxWidth = 120;
// Repeats the width that BuildConverterStrip gives txt10Tools and txt16Tools; the two must change
// together, or the minimum window width no longer fits.
constexpr int kConverterBoxWidth = 233;
// The sum repeats the top and height given to txtTrueSelect in BuildOptionColumn.
constexpr int kOptionColumnBottom = 363 + 26;  // txtTrueSelect's bottom edge

QSize MinimumClientSize() {
  // The boxes lose a pixel for each one the window loses, so the width may fall by 233 - 120 =
  // 113, to 738.
  const int width = kClientSize.width() - (kConverterBoxWidth - kMinimumBoxWidth);
  // The strips take 105 + 19 + 73 = 197, Panel3's frame 2, and the option column 389 plus 1 for
  // Panel4's lower frame: 589 in all. At that height LayOutControls gives Panel4 390 pixels, which
  // just holds txtTrueSelect.
  const int height = kTopStripHeight + kStatusBarHeight + kConverterStripHeight + 2 * kBevel +
                     kOptionColumnBottom + kBevel;
  return {width, height};
}

// Tooltips of the byte-order items: the names engineers know the orders by,
// since the items show only the rearranged letters.
constexpr std::array<const char16_t*, 4> kByteOrderTips = {
    u"ABCD – 大端",
    u"BADC – 字内字节交换",
    u"DCBA – 小端",
    u"CDAB – 字交换",
};

// Every control has an accessible name, so that a screen reader can tell them
// apart: the labelled boxes take their label's text, the rest a short name of
// their role.
QFrame* MakePanel(const QString& name, const QString& accessibleName, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setAccessibleName(accessibleName);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(kBevel);
  return panel;
}

QPushButton* MakeButton(const QString& name, const QString& text, const QRect& geometry,
                        QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAccessibleName(text);
  button->setGeometry(geometry);
  return button;
}

// A text view whose document is the logic's text control.
template <typename View>
View* MakeView(const QString& name, analysis::TextControl& text, const QRect& geometry,
               int pixelSize, QWidget* parent) {
  // View is LineBox or MemoView here; both are constructed from a text control and a parent. The
  // object name has to be set by this function, since AddLabel later derives the label's name from
  // it.
  auto* view = new View(text, parent);
  view->setObjectName(name);
  view->setGeometry(geometry);
  view->setFont(TahomaFont(pixelSize));
  return view;
}

// A memo wraps at its width and scrolls vertically only.
textview::MemoView* MakeMemo(const QString& name, analysis::TextControl& text,
                             const QRect& geometry, int pixelSize, QWidget* parent) {
  auto* memo = MakeView<textview::MemoView>(name, text, geometry, pixelSize, parent);
  // With the bar always shown, the wrapping width stays the same when the text outgrows the
  // visible height; a bar that came and went would rewrap the text.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return memo;
}

// The label stands left of its box, its right edge 3 pixels from it, centred
// on the box's height.
void AddLabel(QWidget* edit, const QString& text, const QSize& size) {
  // The label is a sibling of the box, so both rectangles use the same parent's coordinates.
  auto* label = new QLabel(text, edit->parentWidget());
  label->setObjectName(edit->objectName() + QStringLiteral("Label"));
  const QRect box = edit->geometry();
  // For txtPos, at 168, 21 and 57 by 26, a label of 36 by 13 gets left 168 - 3 - 36 = 129 and top
  // 21 + 13 / 2 = 27, the half pixel dropped. This is done once: stretching boxes keep their left
  // edge, so their labels need no anchor.
  label->setGeometry(box.left() - kLabelSpacing - size.width(),
                     box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setBuddy(edit);
  edit->setAccessibleName(text);
}

QIcon WindowIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64}) {
    // Each size has its own image file, named by its number, so that Qt can choose a fitting one
    // instead of scaling a single picture.
    icon.addFile(QStringLiteral(":/icons/vexlorhex-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace

QString WindowCaption() {
  return QStringLiteral("VexlorHex数据分析工具");
}

// Creates the controls first and places them last. SetTabOrder and LayOutControls use the pointers
// and anchors that the Build methods fill in, so they must come after all of these, and each panel
// must exist before its children are built.
void DigitalToolsWindow::BuildLayout() {
  setObjectName(QStringLiteral("FrmDigitalTools"));
  setWindowTitle(WindowCaption());
  setWindowIcon(WindowIcon());
  setFont(TahomaFont(11));
  // LayOutControls reads this height, so it is set before the first layout; left at 0, it would be
  // clamped to 30 and the data text would open at its least height.
  dataHeight_ = kDataTextHeight;

  // Children in the order of creation: later siblings lie on top.
  Panel3 = MakePanel(QStringLiteral("Panel3"), QStringLiteral("工作区"), this);
  Panel4 = MakePanel(QStringLiteral("Panel4"), QStringLiteral("数据选项"), Panel3);
  BuildOptionColumn();
  Panel5 = MakePanel(QStringLiteral("Panel5"), QStringLiteral("数据和备注"), Panel3);
  BuildTextArea();
  Panel2 = MakePanel(QStringLiteral("Panel2"), QStringLiteral("数值转换"), Panel3);
  BuildConverterStrip();
  Panel1 = MakePanel(QStringLiteral("Panel1"), QStringLiteral("分析结果"), this);
  BuildTopStrip();

  // The bar is given the state's own message text, so ApplyState only has to tell it that the
  // message changed.
  StatusBar1 = new StatusBar(logic_.State().statusPanel2, this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setAccessibleName(QStringLiteral("状态栏"));
  StatusBar1->setFont(QApplication::font("QStatusBar"));
  StatusBar1->SetPanelText(1, QStringLiteral("报警信息"));
  // The error panel is named after its caption; the message is its description.
  StatusBar1->Panel(2)->setAccessibleName(QStringLiteral("报警信息"));

  SetTabOrder();
  setMinimumSize(MinimumClientSize());
  resize(kClientSize);
  // Qt holds back the resize event of a hidden window until it is shown, so this call places the
  // controls already during construction.
  LayOutControls();
}

void DigitalToolsWindow::BuildOptionColumn() {
  const analysis::WindowState& state = logic_.State();
  radioType = new RadioGroup(QStringLiteral("radioType"), QStringLiteral("数据类型"),
                             analysis::kDataTypeItems, state.radioType, Panel4);
  radioType->setGeometry(17, 16, 104, 161);
  txtTrueSelect = MakeView<textview::LineBox>(
      QStringLiteral("txtTrueSelect"), logic_.State().txtTrueSelect, {6, 363, 147, 26}, 15, Panel4);
  txtTrueSelect->setAccessibleName(QStringLiteral("反转后数据"));
  // Panel4 keeps its width of 162 at every window size, so the growth for this anchor stays 0 and
  // the box keeps its 147 pixels.
  rightAnchors_.push_back({txtTrueSelect, txtTrueSelect->geometry(), kOptionColumnWidth, true});
  radioRev = new RadioGroup(QStringLiteral("radioRev"), QStringLiteral("高低位反转"),
                            analysis::kByteOrderItems, state.radioRev, Panel4);
  radioRev->setGeometry(17, 234, 128, 115);
  // Tips are looked up by item position: kByteOrderTips must follow the order of
  // analysis::kByteOrderItems and hold an entry for each item, or the index would run past the
  // array.
  for (int index = 0; index < radioRev->Count(); ++index) {
    radioRev->Item(index)->setToolTip(
        QString::fromUtf16(kByteOrderTips[static_cast<std::size_t>(index)]));
  }
  chkIsSign = new CheckBox(QStringLiteral("有符号数字"), Panel4);
  chkIsSign->setObjectName(QStringLiteral("chkIsSign"));
  chkIsSign->setAccessibleName(chkIsSign->text());
  chkIsSign->setGeometry(24, 192, 97, 17);
  chkIsSign->setChecked(state.chkIsSign);
}

void DigitalToolsWindow::BuildTextArea() {
  Splitter1 = new SplitterBar(Panel5);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setAccessibleName(QStringLiteral("分隔条"));
  analysis::WindowState& state = logic_.State();
  // These rectangles are only starting values, which LayOutControls replaces. At the design size
  // it arrives at the same numbers: 272 for the data text, 3 for the splitter and 157 for the
  // notes fill the 432 pixels inside Panel5.
  txtData =
      MakeMemo(QStringLiteral("txtData"), state.txtData, {1, 1, 685, kDataTextHeight}, 16, Panel5);
  txtNote = MakeMemo(QStringLiteral("txtNote"), state.txtNote, {1, 276, 685, 157}, 11, Panel5);
  txtData->setAccessibleName(QStringLiteral("数据"));
  txtNote->setAccessibleName(QStringLiteral("备注"));
  KeepSelectionHighlight(txtData);
}

void DigitalToolsWindow::BuildConverterStrip() {
  // Panel2 lies inside Panel3's frame, so its design width is 851 - 2 = 849. This must agree with
  // what LayOutControls gives it, or the anchors would see growth at the design size.
  const int width = kClientSize.width() - 2 * kBevel;
  analysis::WindowState& state = logic_.State();
  txt10Tools = MakeView<textview::LineBox>(QStringLiteral("txt10Tools"), state.txt10Tools,
                                           {72, 6, 233, 27}, 16, Panel2);
  SetTextColour(txt10Tools, Qt::red);
  AddLabel(txt10Tools, QStringLiteral("十进制："), {48, 13});
  txt16Tools = MakeView<textview::LineBox>(QStringLiteral("txt16Tools"), state.txt16Tools,
                                           {72, 39, 233, 27}, 16, Panel2);
  SetTextColour(txt16Tools, Qt::red);
  AddLabel(txt16Tools, QStringLiteral("十六进制："), {60, 13});
  // In the narrowest window Panel2 is 736 wide, so the growth is 736 - 849 = -113 and both boxes
  // shrink from 233 to 120.
  rightAnchors_.push_back({txt10Tools, txt10Tools->geometry(), width, true});
  rightAnchors_.push_back({txt16Tools, txt16Tools->geometry(), width, true});
  btSearch =
      MakeButton(QStringLiteral("btSearch"), QStringLiteral("查找"), {424, 6, 75, 62}, Panel2);
  btConv10to16 = MakeButton(QStringLiteral("btConv10to16"), QStringLiteral("转换16"),
                            {328, 6, 75, 25}, Panel2);
  btConv16to10 = MakeButton(QStringLiteral("btConv16to10"), QStringLiteral("转换10"),
                            {328, 43, 75, 25}, Panel2);
}

void DigitalToolsWindow::BuildTopStrip() {
  // Panel1 spans the whole window, so no frame is subtracted here.
  const int width = kClientSize.width();
  btFormat =
      MakeButton(QStringLiteral("btFormat"), QStringLiteral("格式化"), {16, 19, 75, 62}, Panel1);
  analysis::WindowState& state = logic_.State();
  txtPos = MakeView<textview::LineBox>(QStringLiteral("txtPos"), state.txtPos, {168, 21, 57, 26},
                                       15, Panel1);
  AddLabel(txtPos, QStringLiteral("位置："), {36, 13});
  txtSelect = MakeView<textview::LineBox>(QStringLiteral("txtSelect"), state.txtSelect,
                                          {296, 23, 407, 26}, 15, Panel1);
  AddLabel(txtSelect, QStringLiteral("选择文本："), {60, 13});
  txt10 = MakeView<textview::LineBox>(QStringLiteral("txt10"), state.txt10, {168, 55, 535, 27}, 16,
                                      Panel1);
  SetTextColour(txt10, Qt::red);
  AddLabel(txt10, QStringLiteral("十进制："), {48, 13});
  btAdd = MakeButton(QStringLiteral("btAdd"), QStringLiteral("保存"), {721, 19, 75, 70}, Panel1);
  // Both boxes end at 703 and the button starts at 721. The boxes stretch and the button moves by
  // the same growth, which keeps the gap of 18.
  rightAnchors_.push_back({txtSelect, txtSelect->geometry(), width, true});
  rightAnchors_.push_back({txt10, txt10->geometry(), width, true});
  rightAnchors_.push_back({btAdd, btAdd->geometry(), width, false});
}

void DigitalToolsWindow::SetTabOrder() {
  std::vector<QWidget*> chain;
  for (int index = 0; index < radioType->Count(); ++index) {
    chain.push_back(radioType->Item(index));
  }
  chain.push_back(txtTrueSelect);
  for (int index = 0; index < radioRev->Count(); ++index) {
    chain.push_back(radioRev->Item(index));
  }
  chain.insert(chain.end(),
               {chkIsSign, txtData, txtNote, txt10Tools, txt16Tools, btSearch, btConv10to16,
                btConv16to10, btFormat, txtPos, txtSelect, txt10, btAdd});
  // Each call puts the second widget right behind the first, so the links are made from front to
  // back. A new control that takes the focus belongs in the chain at its place.
  for (std::size_t index = 1; index < chain.size(); ++index) {
    setTabOrder(chain[index - 1], chain[index]);
  }
}

// Places the panels from the outside inward, then the contents of Panel5, then the anchored
// controls, because each step reads sizes set by an earlier one. It works from the window size,
// the design values and dataHeight_, not from where the controls stood before, so repeated
// resizing does not build up errors.
void DigitalToolsWindow::LayOutControls() {
  const int width = this->width();
  const int height = this->height();
  Panel1->setGeometry(0, 0, width, kTopStripHeight);
  StatusBar1->setGeometry(0, height - kStatusBarHeight, width, kStatusBarHeight);
  Panel3->setGeometry(0, kTopStripHeight, width,
                      std::max(0, height - kTopStripHeight - kStatusBarHeight));

  const QRect inner3 = Panel3->rect().adjusted(kBevel, kBevel, -kBevel, -kBevel);
  // The converter strip has first claim on the height. At the design size Panel3 is 509 high, 507
  // inside its frame, which leaves 507 - 73 = 434 for the option column and the text area.
  const int upperHeight = std::max(0, inner3.height() - kConverterStripHeight);
  Panel2->setGeometry(inner3.left(), inner3.top() + upperHeight, inner3.width(),
                      kConverterStripHeight);
  Panel4->setGeometry(inner3.left() + inner3.width() - kOptionColumnWidth, inner3.top(),
                      kOptionColumnWidth, upperHeight);
  Panel5->setGeometry(inner3.left(), inner3.top(), std::max(0, inner3.width() - kOptionColumnWidth),
                      upperHeight);

  // The clamp below needs a lower bound no greater than its upper one, hence the inner std::max:
  // with fewer than 63 pixels inside the frame both bounds become 30. At the design size the upper
  // bound is 432 - 3 - 30 = 399.
  const QRect inner5 = Panel5->rect().adjusted(kBevel, kBevel, -kBevel, -kBevel);
  // A smaller window than the splitter was set for leaves the notes their
  // least height; the data text gets its own height back as the window grows.
  const int dataHeight = std::clamp(
      dataHeight_, kMinimumPaneHeight,
      std::max(kMinimumPaneHeight, inner5.height() - kSplitterHeight - kMinimumPaneHeight));
  txtData->setGeometry(inner5.left(), inner5.top(), inner5.width(), dataHeight);
  Splitter1->setGeometry(inner5.left(), inner5.top() + dataHeight, inner5.width(), kSplitterHeight);
  txtNote->setGeometry(inner5.left(), inner5.top() + dataHeight + kSplitterHeight, inner5.width(),
                       std::max(0, inner5.height() - dataHeight - kSplitterHeight));

  for (const RightAnchor& anchor : rightAnchors_) {
    // In a window 951 wide the growth in Panel1 is 100: btAdd moves from 721 to 821 and keeps its
    // width, while txtSelect keeps its left edge at 296 and widens from 407 to 507.
    const int growth = anchor.control->parentWidget()->width() - anchor.designParentWidth;
    const QRect design = anchor.designGeometry;
    anchor.control->setGeometry(
        anchor.stretches
            ? QRect(design.topLeft(), QSize(std::max(0, design.width() + growth), design.height()))
            : design.translated(growth, 0));
  }
}

// The distance counts from where the drag began, so it is added to dragStartHeight_ and not to the
// current height, which has already followed the earlier part of the drag.
void DigitalToolsWindow::MoveSplitter(int distance) {
  const int available = Panel5->height() - 2 * kBevel - kSplitterHeight;
  const int highest = std::max(kMinimumPaneHeight, available - kMinimumPaneHeight);
  // From 272, a drag of 200 asks for 472 and gets 399 at the design size, the same limit
  // LayOutControls applies. Storing the limited value means a later, larger window does not make
  // the splitter jump on.
  dataHeight_ = std::clamp(dragStartHeight_ + distance, kMinimumPaneHeight, highest);
  LayOutControls();
}

}  // namespace app
