// The window as it opens: caption and size, every control of the layout by
// name, kind and caption, initial settings, the sample script, the margin,
// the grids' columns, the context menu and the fonts.
#include <QAction>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTreeWidget>

#include "workbench/MarkMargin.h"
#include "workbench/SampleScript.h"
#include "workbench/WorkbenchFonts.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

using LayoutTest = WorkbenchTest;

// Compares the window just after opening with fixed tables and numbers, and edits nothing.
// Controls are looked up by object name, so renaming one breaks its check even if the window looks
// the same. CaptionOf() brings the different kinds of caption to one form for the table of
// captions, and the font test uses it again to gather the text on show. Where a list is indexed,
// its size is asserted first.
struct TCaptioned {
  const char* name;
  const char* kind;     // Qt class name
  const char* caption;  // UTF-8
};

// Asks each kind of control for its caption in its own way and gives an empty string for a kind
// that has none, so it can be called on any widget of the window.
QString CaptionOf(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  // A label may break its caption over several lines; the breaks are taken out so that the table
  // can hold it as one piece.
  if (auto* l = qobject_cast<QLabel*>(w)) return QString(l->text()).remove('\n');
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  // A tab page doesn't know its own title. Its parent is the stack inside the tab widget, so the
  // tab widget is two levels up. A widget there that isn't a page has index -1, for which tabText
  // gives an empty string.
  if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                               : nullptr))
    return tabs->tabText(tabs->indexOf(w));
  return {};
}

TEST_F(LayoutTest, WindowCaptionSizeAndPlace) {
  EXPECT_EQ(Window().windowTitle(), "Lorvanev0.5");
  EXPECT_EQ(Window().size(), QSize(900, 700));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centres are whole pixels, so halving an odd size can shift them by one. The allowance of 2 is
  // for both directions together.
  EXPECT_LE((Window().frameGeometry().center() - screen.center()).manhattanLength(), 2);
}

TEST_F(LayoutTest, EveryCaptionedControlHasItsNameKindAndCaption) {
  const TCaptioned controls[] = {
      {"StaticText1", "QLabel", "語法字典"},        {"StaticText2", "QLabel", "\u3000語法"},
      {"StaticText3", "QLabel", "\u3000說明"},      {"TabSheet5", "QWidget", "全域變數"},
      {"TabSheet6", "QWidget", "區域變數"},         {"TabSheet7", "QWidget", "物件變數"},
      {"bRefreshVariables", "QPushButton", "更新"}, {"BitBtn4", "QPushButton", "設定"},
      {"BitBtn5", "QPushButton", "清除"},           {"TabSheet3", "QWidget", "輸入程式"},
      {"BitBtn3", "QPushButton", "檢查語法"},       {"Button5", "QPushButton", "執行程式"},
      {"BitBtn1", "QPushButton", "儲存"},           {"BitBtn10", "QPushButton", "載入"},
      {"CheckBox1", "QCheckBox", "完整布林式比對"}, {"CheckBox2", "QCheckBox", "自動建立變數"},
      {"GroupBox2", "QGroupBox", "稿本語言內容"},   {"cbMarkTokens", "QCheckBox", "標示語言元素"},
      {"tsResult", "QWidget", "執行結果"},          {"tsMessage", "QWidget", "錯誤訊息"},
      {"TabSheet4", "QWidget", "變更程式語法"},     {"TabSheet1", "QWidget", "符號、語法元素表"},
      {"bSaveToken", "QPushButton", "儲存"},        {"bLoadToken", "QPushButton", "載入"},
      {"GroupBox1", "QGroupBox", "使用的符號字元"}, {"Button1", "QPushButton", "檢視"},
      {"Button2", "QPushButton", "變更"},           {"TabSheet2", "QWidget", "識別字總表"},
      {"bSaveIdent", "QPushButton", "儲存"},        {"bLoadIdent", "QPushButton", "載入"},
  };
  for (const TCaptioned& c : controls) {
    QWidget* w = Find<QWidget>(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    // Classes derived from the listed one pass as well, so a control may become a subclass without
    // a change to the table.
    EXPECT_TRUE(w->inherits(c.kind)) << c.name;
    EXPECT_EQ(CaptionOf(w), U(c.caption)) << c.name;
  }
  // For these only their presence under the name is checked.
  for (const char* name :
       {"Panel1",       "Panel7",         "TreeView1",    "Panel9",       "lbGrammar",
        "Panel8",       "mDesc",          "PageControl2", "Panel4",       "vleVariables",
        "Panel3",       "PageControl1",   "Panel2",       "reBlackPoint", "reSource",
        "pcResult",     "mResult",        "mMessage",     "PageControl3", "Panel6",
        "DBNavigator1", "mSymbolCharSet", "DBGrid1",      "Panel5",       "DBNavigator2",
        "DBGrid2",      "Splitter1",      "Splitter2",    "Splitter3",    "Splitter4",
        "Splitter5"})
    EXPECT_NE(Find<QWidget>(name), nullptr) << name;
}

TEST_F(LayoutTest, InitialSettings) {
  EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("CheckBox2")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("cbMarkTokens")->isChecked());
  EXPECT_EQ(MemoText("mMessage"), "Messages");
  // The engine must start in step with the boxes: CheckBox1 is off and so is complete evaluation,
  // CheckBox2 is on and so is the automatic conversion.
  EXPECT_FALSE(Engine().CompleteBooleanEval());
  EXPECT_TRUE(Engine().AutoNullConvert());
  // Compares addresses: the engine has to use the very object that the window holds, not another
  // one of the same type.
  EXPECT_EQ(Engine().SupportFuncs(), &Window().StdFuns());
  EXPECT_EQ(Find<QTabWidget>("pcResult")->tabPosition(), QTabWidget::South);
  EXPECT_EQ(Find<QTabWidget>("PageControl3")->tabPosition(), QTabWidget::South);
  EXPECT_EQ(Find<QTreeWidget>("TreeView1")->indentation(), 27);
  EXPECT_EQ(Editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
  // Base is the palette's background colour for lists and text fields.
  EXPECT_EQ(Find<QListWidget>("lbGrammar")->palette().color(QPalette::Base), QColor(0, 255, 255));
  EXPECT_EQ(Find<QPlainTextEdit>("mDesc")->palette().color(QPalette::Base), QColor(255, 255, 128));
}

TEST_F(LayoutTest, InitialSizes) {
  EXPECT_EQ(Find<QWidget>("Panel1")->width(), 289);
  EXPECT_EQ(Find<QSplitter>("Splitter1Panes")->handleWidth(), 6);
  EXPECT_EQ(Find<QWidget>("reBlackPoint")->width(), 21);
  EXPECT_EQ(Find<QWidget>("Panel2")->height(), 41);
  EXPECT_EQ(Find<QWidget>("GroupBox1")->height(), 80);
  EXPECT_EQ(Find<QWidget>("mSymbolCharSet")->width(), 391);
  // value() gives 0 for a pane that isn't there, so a splitter with too few panes fails the
  // comparison instead of being read past its end.
  EXPECT_EQ(Find<QSplitter>("Splitter4Panes")->sizes().value(0), 176);
  EXPECT_EQ(Find<QSplitter>("Splitter4Panes")->sizes().value(1), 61);
  EXPECT_EQ(Find<QSplitter>("Splitter2Panes")->sizes().value(0), 472);
  EXPECT_EQ(Find<QSplitter>("Splitter3Panes")->sizes().value(0), 312);
}

TEST_F(LayoutTest, EditorHoldsTheSampleScriptVerbatim) {
  const QStringList lines = Editor()->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 32);
  EXPECT_EQ(lines[0], U("定義函數  連加到N_1(N:整數):整數;  //For 迴圈版本"));
  EXPECT_EQ(lines[3], U("   從  i := 1 遞增到 N 做 結果 := 結果 + i;"));
  EXPECT_EQ(lines[7], U("開始 "));  // trailing blank kept
  EXPECT_EQ(lines[9], U("   開始 "));
  EXPECT_EQ(lines[15], U("開始 "));
  EXPECT_EQ(lines[16], U("    重複 "));
  EXPECT_EQ(lines[22], U("開始 "));
  EXPECT_EQ(lines[26], U("開始 "));
  EXPECT_EQ(lines[27], U("  顯示訊息('for迴圈版的1+2+3...+n的結果為:'+  連加到N_1(10) );"));
  EXPECT_EQ(lines[31], U("結束"));
  EXPECT_EQ(lines.filter(QRegularExpression(" $")).size(), 6);
  // Filling in the sample must not look like the user's work: nothing counts as changed, and undo
  // can't empty the editor.
  EXPECT_FALSE(Editor()->document()->isModified());
  EXPECT_FALSE(Editor()->document()->isUndoAvailable());
}

TEST_F(LayoutTest, GutterNumbersTheLinesAndStartsWithoutBreakpoints) {
  auto* margin = Find<wb::TMarkMargin>("reBlackPoint");
  EXPECT_EQ(margin->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(margin->palette().color(QPalette::Text), QColor(128, 0, 128));
  for (int i = 0; i < Editor()->document()->blockCount(); ++i)
    EXPECT_EQ(margin->Mark(i), U("○")) << i;
  // The marks are what is drawn, and this is the set behind them; both have to agree that there
  // are no breakpoints.
  EXPECT_TRUE(margin->Breakpoints().empty());
  EXPECT_NE(Find<wb::TLineNumbers>("reLineNumbers"), nullptr);
  // Takes the row counted from 0 and gives the number shown, counted from 1.
  EXPECT_EQ(wb::TLineNumbers::NumberOf(0), "1");
}

TEST_F(LayoutTest, GridColumnsAndVariablesPanel) {
  struct TColumn {
    const char* title;
    int width;
  };
  // The assertion inside leaves only this lambda, so a wrong column count in the first grid
  // doesn't keep the second from being checked. It also keeps the loop within the columns that the
  // model has.
  auto check = [&](const char* grid, std::vector<TColumn> columns) {
    auto* view = Find<QTableView>(grid);
    ASSERT_EQ(view->model()->columnCount(), static_cast<int>(columns.size())) << grid;
    for (size_t i = 0; i < columns.size(); ++i) {
      EXPECT_EQ(view->model()->headerData(static_cast<int>(i), Qt::Horizontal).toString(),
                U(columns[i].title));
      EXPECT_EQ(view->columnWidth(static_cast<int>(i)), columns[i].width) << columns[i].title;
    }
  };
  check("DBGrid1", {{"元素符號別名", 200}, {"元素類型", 95}, {"元素Key", 160}});
  check("DBGrid2", {{"別名", 159}, {"識別字類型", 95}, {"識別字Key", 128}, {"註解", 162}});
  auto* vle = Find<QTableWidget>("vleVariables");
  EXPECT_EQ(vle->horizontalHeaderItem(0)->text(), U("變數名稱"));
  EXPECT_EQ(vle->horizontalHeaderItem(1)->text(), U("變數內容"));
  EXPECT_EQ(vle->columnWidth(0), 100);
}

TEST_F(LayoutTest, ContextMenuOfTheEditor) {
  auto* menu = Find<QMenu>("PopupMenu1");
  // Both entries are read by index below, so a shorter menu has to stop here.
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), U("辨識語法元素"));
  EXPECT_EQ(menu->actions()[0]->objectName(), "N1");
  EXPECT_EQ(menu->actions()[1]->text(), U("清除原始碼"));
  // With this policy the editor reports the request for a menu instead of opening Qt's standard
  // one, which leaves room for PopupMenu1.
  EXPECT_EQ(Editor()->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(LayoutTest, ChineseFontNamesMapToAnInstalledFontThatHoldsEveryCharacter) {
  const QFont ui = Editor()->font();
  // A QFont gives back the name that was asked for, while QFontInfo names the font really used.
  // Checking both shows that the Chinese name is kept and still leads to the installed font, which
  // the machine running the test must have.
  EXPECT_EQ(ui.family(), U("新細明體"));
  EXPECT_EQ(ui.pixelSize(), 13);
  EXPECT_EQ(QFontInfo(ui).family(), "AR PL UMing TW");
  const QFont fixed = Find<QPlainTextEdit>("mResult")->font();
  EXPECT_EQ(fixed.family(), U("細明體"));
  EXPECT_EQ(QFontInfo(fixed).family(), "AR PL UMing TW");

  // Every character the window shows as it opens: the sample script, the
  // captions and the marks.
  QString shown = Editor()->toPlainText() + U("○●");
  // Widgets without a caption add nothing, so no list of controls is needed and new captions are
  // covered by themselves.
  for (QWidget* w : Window().findChildren<QWidget*>()) shown += CaptionOf(w);
  const QFontMetrics metrics(ui);
  for (QChar c : shown) {
    // Blanks, the full-width space and control characters such as line breaks draw nothing, so a
    // missing glyph for them doesn't matter.
    if (c.isSpace() || c == QChar(0x3000) || c.unicode() < 0x20) continue;
    // Checks without stopping, so one run lists all missing characters with their codes in
    // hexadecimal.
    EXPECT_TRUE(metrics.inFont(c))
        << "missing glyph U+" << std::hex << static_cast<int>(c.unicode());
  }
}

}  // namespace
}  // namespace wbtest
