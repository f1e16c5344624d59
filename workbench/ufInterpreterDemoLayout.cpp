// The controls of the main window and their layout, from the left edge:
// the left pane (grammar dictionary, variables), the splitter, the right
// pane (the script page, the language tables page); then the wiring of the
// controls' events to the handlers.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "workbench/DBGrid.h"
#include "workbench/DBNavigator.h"
#include "workbench/FindBar.h"
#include "workbench/KindDelegate.h"
#include "workbench/MarkMargin.h"
#include "workbench/SourceEditor.h"
#include "workbench/TableModel.h"
#include "workbench/WorkbenchFonts.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

// Initial sizes, in pixels.
constexpr int kLeftPaneWidth = 289;
// Serves both as the handle's real width and as the amount taken off the window's width for the
// right pane, so the two cannot drift apart.
constexpr int kSplitter1Width = 6;
constexpr int kDictionaryHeight = 312;  // Panel7, the top of the left pane
// This and kGrammarHeight are applied by ApplyInitialSizes, not while the pane is built; the
// description below them gets what is left.
constexpr int kTreeHeight = 176;
constexpr int kGrammarHeight = 61;       // Panel9
constexpr int kSideLabelWidth = 20;      // StaticText2, StaticText3
constexpr int kToolbarHeight = 41;       // Panel2
constexpr int kToolbarSpacing = 1;       // between Panel2's controls
constexpr int kEditorGroupHeight = 472;  // GroupBox2
constexpr int kMarginWidth = 21;         // reBlackPoint
constexpr int kSymbolGroupHeight = 80;   // GroupBox1
constexpr int kSymbolMemoWidth = 391;    // mSymbolCharSet
// Shared by the global and the local table. The value width below is set for the globals only; in
// both tables the last column stretches to the table's edge.
constexpr int kVariableNameWidth = 100;
constexpr int kVariableValueWidth = 173;
// Smallest height of the grammar list and the description, below the
// 61-pixel grammar pane (a list's own minimum is higher).
constexpr int kPaneMinimumHeight = 20;

// Colours of the layout table.
const QColor kAqua(0, 255, 255);           // lbGrammar
// The value holds blue in the high byte: 8454143 = 128 * 65536 + 255 * 256 + 255, so red 255,
// green 255, blue 128. QColor takes red first, which turns the order round.
const QColor kLightYellow(255, 255, 128);  // mDesc, colour value 8454143
const QColor kPurple(128, 0, 128);         // the marks of reBlackPoint

// The grids' columns.
const std::vector<TGridColumn> kTokenColumns = {
    {"TokenAlias", "元素符號別名", 200},
    {"TokenKind", "元素類型", 95},
    {"TokenKey", "元素Key", 160},
};
// As in the token table, the kind is column 1. The table pages install their kind delegate by that
// index, so a column moved here has to be moved there too.
const std::vector<TGridColumn> kIdentColumns = {
    {"IdentAlias", "別名", 159},
    {"IdentType", "識別字類型", 95},
    {"IdentKey", "識別字Key", 128},
    {"comment", "註解", 162},
};

// The captions are plain char literals holding UTF-8, so this file must stay saved and compiled as
// UTF-8 for them to decode.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Hands back the same pointer with its own type, so that creating, naming and storing a control
// fit in one expression. It takes anything with setObjectName, the menu's QAction objects
// included, and does not change who owns the object.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// The bar always gets a QHBoxLayout. AddButton relies on there being a layout, and the callers
// that cast layout() to QHBoxLayout rely on its type, so another layout here would break those
// casts. A height of 0 leaves the height to the contents.
QWidget* Toolbar(const char* name, int height = 0) {
  auto* bar = Named(new QWidget, name);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(4, 2, 4, 2);
  if (height > 0) bar->setFixedHeight(height);
  return bar;
}

// The page comes back without a layout; a caller that wants to fill it passes it to Column. addTab
// makes the tab widget the page's owner.
QWidget* Tab(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = Named(new QWidget, name);
  tabs->addTab(page, U(caption));
  return page;
}

// Constructing the layout on the widget also installs it. A widget holds one layout only, so call
// this once for each widget and keep the result if more is to be added.
QVBoxLayout* Column(QWidget* w, int margin = 0) {
  auto* col = new QVBoxLayout(w);
  col->setContentsMargins(margin, margin, margin, margin);
  col->setSpacing(0);
  return col;
}

// A memo without word wrap and with both scroll bars.
QPlainTextEdit* Memo(const char* name) {
  auto* memo = Named(new QPlainTextEdit, name);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return memo;
}

// A narrow bordered label on the left of a pane: an ideographic space and
// two characters, one under the other (one character per line).
QLabel* SideLabel(const char* name, const char* caption) {
  // For 語法 the text is three characters, joined as the space, 語 and 法 on three lines. The loop
  // goes by UTF-16 unit, so a caption character outside the basic plane would be torn into two
  // halves.
  const QString text = QString(QChar(0x3000)) + U(caption);
  QStringList lines;
  for (QChar c : text) lines << QString(c);
  auto* label = Named(new QLabel(lines.join('\n')), name);
  label->setFrameShape(QFrame::Box);
  label->setFixedWidth(kSideLabelWidth);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

// The names of kinds 0 .. count - 1.
QStringList KindNames(const char* (*name)(int), int count) {
  // A name's position in the list is its kind's number: with a count of 3 the calls are name(0),
  // name(1) and name(2). Sorting or filtering the list would break that match. The names are read
  // as Latin-1, so U is not used here.
  QStringList names;
  for (int i = 0; i < count; ++i) names << QString::fromLatin1(name(i));
  return names;
}

// Works on a copy of the widget's palette and puts it back, so the other colours stay. Base is the
// role that lists and text edits paint behind their contents.
void SetBackground(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, colour);
  w->setPalette(p);
}

}  // namespace

// The parent must already have a layout, since the button is added to it without a check. Buttons
// appear in the order of the calls.
QPushButton* TfInterpreterDemo::AddButton(QWidget* parent, const char* name, const char* caption,
                                          void (TfInterpreterDemo::*handler)()) {
  auto* button = Named(new QPushButton(U(caption), parent), name);
  parent->layout()->addWidget(button);
  // The handler pointer is captured by value because it is a parameter that is gone by the time of
  // the click. Naming this as the context ends the connection together with the window.
  connect(button, &QPushButton::clicked, this,
          [this, handler] { Guarded([&] { (this->*handler)(); }); });
  return button;
}

// Same preconditions and wiring as AddButton, but makes a QToolButton, whose constructor takes no
// text, so the caption is set separately.
QToolButton* TfInterpreterDemo::AddToolButton(QWidget* parent, const char* name,
                                              const char* caption,
                                              void (TfInterpreterDemo::*handler)()) {
  auto* button = Named(new QToolButton(parent), name);
  button->setText(U(caption));
  parent->layout()->addWidget(button);
  connect(button, &QToolButton::clicked, this,
          [this, handler] { Guarded([&] { (this->*handler)(); }); });
  return button;
}

// The order matters: the table models come before the pages whose grids use them, and the script
// page comes before the context menu policy, which needs reSource. ConnectHandlers uses the
// controls made here, so it can run only afterwards.
void TfInterpreterDemo::BuildControls() {
  dsTokenTable = Named(new TTableModel(kTokenColumns, this), "dsTokenTable");
  dsIDentTable = Named(new TTableModel(kIdentColumns, this), "dsIDentTable");

  auto* outer = Column(this);
  Splitter1 = Named(new QSplitter(Qt::Horizontal), "Splitter1Panes");
  Splitter1->setHandleWidth(kSplitter1Width);
  Splitter1->setChildrenCollapsible(false);
  outer->addWidget(Splitter1);
  Splitter1->addWidget(BuildLeftPane());

  PageControl1 = Named(new QTabWidget, "PageControl1");
  PageControl1->setDocumentMode(true);  // tabs drawn flat
  TabSheet3 = Tab(PageControl1, "TabSheet3", "輸入程式");
  Column(TabSheet3)->addWidget(BuildScriptPage());
  TabSheet4 = Tab(PageControl1, "TabSheet4", "變更程式語法");
  Column(TabSheet4)->addWidget(BuildTablesPage());
  Splitter1->addWidget(PageControl1);
  // A splitter has one handle per pane, and handle 0 is always hidden; handle 1 is the bar between
  // the two panes. It exists only once the second pane has been added. The bar bears the plain
  // name, the container the one ending in Panes.
  Splitter1->handle(1)->setObjectName("Splitter1");
  // With a window 1000 pixels wide this gives 289 and 1000 - 289 - 6 = 705. It reads the window's
  // width at this moment, so the window should have its size before the controls are built.
  Splitter1->setSizes({kLeftPaneWidth, width() - kLeftPaneWidth - kSplitter1Width});
  // Only the right pane has a stretch factor, so it takes the extra width when the window grows
  // and the left pane keeps its own.
  Splitter1->setStretchFactor(1, 1);
  BuildMenus(outer);
  BuildStatusBar(outer);

  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  N1 = Named(PopupMenu1->addAction(U("辨識語法元素")), "N1");
  N2 = Named(PopupMenu1->addAction(U("清除原始碼")), "N2");
  // Makes the editor emit customContextMenuRequested, which ConnectHandlers answers with
  // PopupMenu1. Under the default policy the signal would not come and Qt's own edit menu would
  // open.
  reSource->setContextMenuPolicy(Qt::CustomContextMenu);
}

QWidget* TfInterpreterDemo::BuildLeftPane() {
  Panel1 = Named(new QWidget, "Panel1");
  Splitter3 = Named(new QSplitter(Qt::Vertical), "Splitter3Panes");
  Splitter3->setChildrenCollapsible(false);
  Column(Panel1)->addWidget(Splitter3);
  Splitter3->addWidget(BuildDictionaryPane());
  Splitter3->addWidget(BuildVariablesPane());
  Splitter3->handle(1)->setObjectName("Splitter3");
  // A window 700 pixels high gives 312 and 388. The sum need not be exact, since QSplitter fits
  // the sizes to the room it has.
  Splitter3->setSizes({kDictionaryHeight, height() - kDictionaryHeight});
  Splitter3->setStretchFactor(1, 1);
  return Panel1;
}

// Three panes under a heading: the tree, the grammar list and the description. Their heights are
// not set here, because the splitter has no real height yet; ApplyInitialSizes does that.
QWidget* TfInterpreterDemo::BuildDictionaryPane() {
  Panel7 = Named(new QWidget, "Panel7");
  auto* col = Column(Panel7);
  StaticText1 = Named(new QLabel(U("語法字典")), "StaticText1");
  StaticText1->setAlignment(Qt::AlignCenter);
  col->addWidget(StaticText1);

  Splitter4 = Named(new QSplitter(Qt::Vertical), "Splitter4Panes");
  Splitter4->setChildrenCollapsible(false);
  col->addWidget(Splitter4, 1);

  TreeView1 = Named(new QTreeWidget, "TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setIndentation(27);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Splitter4->addWidget(TreeView1);

  Panel9 = Named(new QWidget, "Panel9");
  auto* grammarRow = new QHBoxLayout(Panel9);
  grammarRow->setContentsMargins(0, 0, 0, 0);
  grammarRow->setSpacing(0);
  StaticText2 = SideLabel("StaticText2", "語法");
  grammarRow->addWidget(StaticText2);
  lbGrammar = Named(new QListWidget, "lbGrammar");
  lbGrammar->setFrameShape(QFrame::NoFrame);
  SetBackground(lbGrammar, kAqua);
  lbGrammar->setMinimumHeight(kPaneMinimumHeight);
  grammarRow->addWidget(lbGrammar);
  Splitter4->addWidget(Panel9);

  Panel8 = Named(new QWidget, "Panel8");
  auto* descRow = new QHBoxLayout(Panel8);
  descRow->setContentsMargins(0, 0, 0, 0);
  descRow->setSpacing(0);
  StaticText3 = SideLabel("StaticText3", "說明");
  descRow->addWidget(StaticText3);
  mDesc = Named(new QPlainTextEdit, "mDesc");
  mDesc->setFrameShape(QFrame::NoFrame);
  SetBackground(mDesc, kLightYellow);
  mDesc->setMinimumHeight(kPaneMinimumHeight);
  descRow->addWidget(mDesc);
  Splitter4->addWidget(Panel8);

  // Three panes have two visible bars, handles 1 and 2, each with a name of its own although both
  // belong to Splitter4. Both lookups need all three panes added first.
  Splitter4->handle(1)->setObjectName("Splitter4");
  Splitter4->handle(2)->setObjectName("Splitter5");
  Splitter4->setStretchFactor(2, 1);
  return Panel7;
}

QWidget* TfInterpreterDemo::BuildVariablesPane() {
  PageControl2 = Named(new QTabWidget, "PageControl2");
  TabSheet5 = Tab(PageControl2, "TabSheet5", "全域變數");
  auto* col = Column(TabSheet5);
  Panel4 = Toolbar("Panel4");
  bRefreshVariables =
      AddButton(Panel4, "bRefreshVariables", "更新", &TfInterpreterDemo::bRefreshVariablesClick);
  // A handler's name does not always follow its button's: this one runs BitBtn2Click, the next
  // bClearVariablesClick. Look at the call, not at the object name, to find what a button does.
  BitBtn4 = AddButton(Panel4, "BitBtn4", "設定", &TfInterpreterDemo::BitBtn2Click);
  BitBtn5 = AddButton(Panel4, "BitBtn5", "清除", &TfInterpreterDemo::bClearVariablesClick);
  // addStretch belongs to the box layout and not to QLayout, hence the cast. The stretch takes the
  // spare width, so the buttons stay together on the left.
  static_cast<QHBoxLayout*>(Panel4->layout())->addStretch();
  col->addWidget(Panel4);

  vleVariables = Named(new QTableWidget(0, 2), "vleVariables");
  vleVariables->setHorizontalHeaderLabels({U("變數名稱"), U("變數內容")});
  vleVariables->verticalHeader()->hide();
  vleVariables->setColumnWidth(0, kVariableNameWidth);
  vleVariables->setColumnWidth(1, kVariableValueWidth);
  vleVariables->horizontalHeader()->setStretchLastSection(true);
  vleVariables->setSelectionMode(QAbstractItemView::SingleSelection);
  col->addWidget(vleVariables);

  TabSheet6 = Tab(PageControl2, "TabSheet6", "區域變數");
  Panel3 = Toolbar("Panel3", kToolbarHeight);
  auto* localCol = Column(TabSheet6);
  lbRoutine = Named(new QLabel, "lbRoutine");
  Panel3->layout()->addWidget(lbRoutine);
  localCol->addWidget(Panel3);
  vleLocals = Named(new QTableWidget(0, 2), "vleLocals");
  vleLocals->setHorizontalHeaderLabels({U("變數名稱"), U("變數內容")});
  vleLocals->verticalHeader()->hide();
  vleLocals->setColumnWidth(0, kVariableNameWidth);
  vleLocals->horizontalHeader()->setStretchLastSection(true);
  // Locals are for display only. The globals table above keeps its default edit triggers, so its
  // cells can be typed into.
  vleLocals->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The factors 2 here and 1 for the call stack share the height: about 200 and 100 pixels out of
  // 300.
  localCol->addWidget(vleLocals, 2);
  localCol->addWidget(Named(new QLabel(U("呼叫堆疊")), "StaticText4"));
  lbCallStack = Named(new QListWidget, "lbCallStack");
  localCol->addWidget(lbCallStack, 1);
  TabSheet7 = Tab(PageControl2, "TabSheet7", "物件變數");
  return PageControl2;
}

QWidget* TfInterpreterDemo::BuildScriptPage() {
  auto* page = new QWidget;
  auto* col = Column(page);

  Panel2 = Toolbar("Panel2", kToolbarHeight);
  BitBtn3 = AddButton(Panel2, "BitBtn3", "檢查語法", &TfInterpreterDemo::BitBtn3Click);
  Button5 = AddButton(Panel2, "Button5", "執行程式", &TfInterpreterDemo::Button5Click);
  bStop = AddToolButton(Panel2, "bStop", "停止", &TfInterpreterDemo::mnStopClick);
  BitBtn1 = AddButton(Panel2, "BitBtn1", "儲存", &TfInterpreterDemo::BitBtn1Click);
  BitBtn10 = AddButton(Panel2, "BitBtn10", "載入", &TfInterpreterDemo::BitBtn10Click);
  auto* bar = static_cast<QHBoxLayout*>(Panel2->layout());
  bar->setSpacing(kToolbarSpacing);  // room for 停止 within the pane's width
  bar->addStretch();
  CheckBox1 = Named(new QCheckBox(U("完整布林式比對")), "CheckBox1");
  CheckBox2 = Named(new QCheckBox(U("自動建立變數")), "CheckBox2");
  CheckBox2->setChecked(true);
  bar->addWidget(CheckBox1);
  bar->addWidget(CheckBox2);
  col->addWidget(Panel2);

  Splitter2 = Named(new QSplitter(Qt::Vertical), "Splitter2Panes");
  Splitter2->setChildrenCollapsible(false);
  col->addWidget(Splitter2, 1);

  GroupBox2 = Named(new QGroupBox(U("稿本語言內容")), "GroupBox2");
  auto* groupCol = new QVBoxLayout(GroupBox2);
  groupCol->setContentsMargins(4, 0, 4, 4);
  groupCol->setSpacing(2);
  auto* markRow = new QHBoxLayout;
  Panel10 = Toolbar("Panel10");
  // Replaces the margins set by Toolbar, since the group box around this row already has its own.
  Panel10->layout()->setContentsMargins(0, 0, 0, 0);
  bPause = AddToolButton(Panel10, "bPause", "暫停", &TfInterpreterDemo::mnPauseClick);
  // The pointers of this and the next four buttons are not kept, so later code can reach them only
  // by object name; the pause button is kept in bPause.
  AddToolButton(Panel10, "bContinue", "繼續", &TfInterpreterDemo::mnContinueClick);
  AddToolButton(Panel10, "bStepInto", "逐步執行", &TfInterpreterDemo::mnStepIntoClick);
  AddToolButton(Panel10, "bStepOver", "跳過", &TfInterpreterDemo::mnStepOverClick);
  AddToolButton(Panel10, "bStepOut", "跳出", &TfInterpreterDemo::mnStepOutClick);
  AddToolButton(Panel10, "bRunToCursor", "執行到游標處", &TfInterpreterDemo::mnRunToCursorClick);
  markRow->addWidget(Panel10);
  markRow->addStretch();
  cbMarkTokens = Named(new QCheckBox(U("標示語言元素")), "cbMarkTokens");
  cbMarkTokens->setChecked(true);
  markRow->addWidget(cbMarkTokens);
  groupCol->addLayout(markRow);
  auto* editRow = new QHBoxLayout;
  editRow->setSpacing(0);
  // The editor has to be made before the line numbers, the mark margin and the find bar, each of
  // which is constructed with a reference to it.
  reSource = Named(new TSourceEditor, "reSource");
  reSource->setLineWrapMode(QPlainTextEdit::NoWrap);
  reSource->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reLineNumbers = Named(new TLineNumbers(*reSource), "reLineNumbers");
  editRow->addWidget(reLineNumbers);
  reBlackPoint = Named(new TMarkMargin(*reSource), "reBlackPoint");
  reBlackPoint->setFixedWidth(kMarginWidth);
  QPalette marks = reBlackPoint->palette();
  marks.setColor(QPalette::Text, kPurple);
  reBlackPoint->setPalette(marks);
  editRow->addWidget(reBlackPoint);
  // Only the editor stretches; the numbers and the margin keep their widths at its left, with no
  // gap because the row's spacing is 0.
  editRow->addWidget(reSource, 1);
  groupCol->addLayout(editRow, 1);
  FindBar1 = Named(new TFindBar(*reSource), "FindBar1");
  groupCol->addWidget(FindBar1);
  Splitter2->addWidget(GroupBox2);

  pcResult = Named(new QTabWidget, "pcResult");
  pcResult->setTabPosition(QTabWidget::South);
  tsResult = Tab(pcResult, "tsResult", "執行結果");
  mResult = Memo("mResult");
  mResult->setFont(FixedFont());
  Column(tsResult)->addWidget(mResult);
  tsMessage = Tab(pcResult, "tsMessage", "錯誤訊息");
  mMessage = Memo("mMessage");
  mMessage->setPlainText("Messages");
  Column(tsMessage)->addWidget(mMessage);
  Splitter2->addWidget(pcResult);
  Splitter2->handle(1)->setObjectName("Splitter2");
  // Here the first pane, the editor, takes the extra height when the window grows, whereas the
  // window's other splitters give it to their last pane.
  Splitter2->setStretchFactor(0, 1);
  return page;
}

QWidget* TfInterpreterDemo::BuildTablesPage() {
  PageControl3 = Named(new QTabWidget, "PageControl3");
  PageControl3->setTabPosition(QTabWidget::South);
  TabSheet1 = Tab(PageControl3, "TabSheet1", "符號、語法元素表");
  Column(TabSheet1)->addWidget(BuildTokenTablePage());
  TabSheet2 = Tab(PageControl3, "TabSheet2", "識別字總表");
  Column(TabSheet2)->addWidget(BuildIdentTablePage());
  return PageControl3;
}

QWidget* TfInterpreterDemo::BuildTokenTablePage() {
  auto* page = new QWidget;
  auto* col = Column(page);
  Panel6 = Toolbar("Panel6");
  DBNavigator1 = Named(new TDBNavigator, "DBNavigator1");
  Panel6->layout()->addWidget(DBNavigator1);
  bSaveToken = AddButton(Panel6, "bSaveToken", "儲存", &TfInterpreterDemo::bSaveTokenClick);
  bLoadToken = AddButton(Panel6, "bLoadToken", "載入", &TfInterpreterDemo::bLoadTokenClick);
  static_cast<QHBoxLayout*>(Panel6->layout())->addStretch();
  col->addWidget(Panel6);

  GroupBox1 = Named(new QGroupBox(U("使用的符號字元")), "GroupBox1");
  // With the height fixed, the grid below, added with a stretch factor, gets the rest of the page.
  GroupBox1->setFixedHeight(kSymbolGroupHeight);
  auto* symbolRow = new QHBoxLayout(GroupBox1);
  symbolRow->setContentsMargins(4, 2, 4, 4);
  mSymbolCharSet = Named(new QPlainTextEdit, "mSymbolCharSet");
  mSymbolCharSet->setFixedWidth(kSymbolMemoWidth);
  symbolRow->addWidget(mSymbolCharSet);
  // AddButton works on the group box because symbolRow was installed as its layout above. The memo
  // was added first, so both buttons stand to its right, and the stretch has to follow them.
  Button1 = AddButton(GroupBox1, "Button1", "檢視", &TfInterpreterDemo::Button1Click);
  Button2 = AddButton(GroupBox1, "Button2", "變更", &TfInterpreterDemo::Button2Click);
  symbolRow->addStretch();
  col->addWidget(GroupBox1);

  DBGrid1 = Named(new TDBGrid, "DBGrid1");
  DBGrid1->SetSource(dsTokenTable);
  // Column 1 is TokenKind in kTokenColumns. A view does not take ownership of a delegate, so the
  // grid is passed as its parent too and deletes it.
  DBGrid1->setItemDelegateForColumn(
      1, new TKindDelegate(KindNames(&TokenKindName, kTokenKinds), DBGrid1));
  // The navigator stands above the grid and is made first, so the two can be joined only here.
  DBNavigator1->SetGrid(DBGrid1);
  col->addWidget(DBGrid1, 1);
  return page;
}

QWidget* TfInterpreterDemo::BuildIdentTablePage() {
  auto* page = new QWidget;
  auto* col = Column(page);
  Panel5 = Toolbar("Panel5");
  DBNavigator2 = Named(new TDBNavigator, "DBNavigator2");
  Panel5->layout()->addWidget(DBNavigator2);
  bSaveIdent = AddButton(Panel5, "bSaveIdent", "儲存", &TfInterpreterDemo::bSaveIdentClick);
  bLoadIdent = AddButton(Panel5, "bLoadIdent", "載入", &TfInterpreterDemo::bLoadIdentClick);
  static_cast<QHBoxLayout*>(Panel5->layout())->addStretch();
  col->addWidget(Panel5);

  DBGrid2 = Named(new TDBGrid, "DBGrid2");
  DBGrid2->SetSource(dsIDentTable);
  // Column 1 is IdentType in kIdentColumns; the delegate belongs to the grid through its parent,
  // as on the token page.
  DBGrid2->setItemDelegateForColumn(
      1, new TKindDelegate(KindNames(&IdentKindName, kIdentKinds), DBGrid2));
  DBNavigator2->SetGrid(DBGrid2);
  col->addWidget(DBGrid2, 1);
  return page;
}

void TfInterpreterDemo::ApplyInitialSizes() {
  // The heights of the layout table, the rest going to the last pane; done
  // once the panes have their real heights.
  auto place = [](QSplitter* s, QList<int> fixed) {
    // Handles lie between panes, so there is one fewer than panes. With three panes, handles 5
    // wide and a height of 290, the rest is 290 - 10 - 176 - 61 = 43, and the sizes become 176, 61
    // and 43.
    int rest = s->height() - s->handleWidth() * (s->count() - 1);
    for (int h : fixed) rest -= h;
    // In a window too low for the fixed heights the rest would be negative; 0 is passed instead,
    // and the splitter still keeps the pane at its minimum, as its panes are not collapsible.
    fixed << std::max(rest, 0);
    s->setSizes(fixed);
  };
  // Each list names every pane but the last: two heights for three panes here, one for two panes
  // below. A pane left out would make the computed rest land on the wrong one.
  place(Splitter4, {kTreeHeight, kGrammarHeight});
  place(Splitter2, {kEditorGroupHeight});
}

void TfInterpreterDemo::ConnectHandlers() {
  QTextDocument* doc = reSource->document();
  // The document emits contentsChange before the editor emits textChanged, so these fields already
  // describe the edit when reSourceChange runs. Typing two characters at position 10 stores 10 and
  // 2; deleting three there stores 10 and 0, as the count of removed characters is dropped.
  connect(doc, &QTextDocument::contentsChange, this, [this](int from, int, int added) {
    changeFrom_ = from;
    changeLength_ = added;
  });
  connect(reSource, &QPlainTextEdit::textChanged, this,
          [this] { Guarded([this] { reSourceChange(); }); });
  reSource->installEventFilter(this);
  // For a scroll area the point is in the viewport's coordinates, so the viewport does the
  // mapping; the editor's own would be off by its frame. popup returns at once, and the choice
  // arrives through the actions' triggered signals.
  connect(reSource, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(reSource->viewport()->mapToGlobal(at)); });
  connect(N1, &QAction::triggered, this, [this] { Guarded([this] { N1Click(); }); });
  connect(N2, &QAction::triggered, this, [this] { Guarded([this] { N2Click(); }); });
  // clicked comes from the user only, not from setChecked, so code may set the box without
  // starting the handler.
  connect(cbMarkTokens, &QCheckBox::clicked, this,
          [this] { Guarded([this] { cbMarkTokensClick(); }); });
  connect(reBlackPoint, &TMarkMargin::mousePressed, this,
          [this] { Guarded([this] { reBlackPointMouseDown(); }); });
  connect(TreeView1, &QTreeWidget::itemClicked, this,
          [this] { Guarded([this] { TreeView1Click(); }); });
  // Mouse events of a list arrive at its viewport, so a filter on the list itself would miss them.
  // The filter on reSource sits on the editor, which is where key events arrive.
  lbGrammar->viewport()->installEventFilter(this);
  for (TTableModel* source : {dsTokenTable, dsIDentTable})
    connect(source, &TTableModel::editRefused, this,
            [this](const QString& why) { Prompter().ShowError(why); });
  // Both tables ask the same question. Prompter() is called each time the question is put, not
  // once when it is wired.
  for (TDBNavigator* navigator : {DBNavigator1, DBNavigator2})
    navigator->SetConfirmDelete(
        [this] { return Prompter().Confirm(U("確定要刪除這一筆資料嗎?")); });
}

}  // namespace wb
