/*
 * Drives the rich-text control in a shown window. It covers the toolbar built from a
 * pipe-separated button list, loading and saving RTF or plain text with zero as the success
 * answer, and formatting by toolbar clicks. It also checks that the content-changed event comes
 * only from user edits, that the bold button follows a selection, and that settings such as
 * margins and the default font are kept. Helpers read the toolbar back as a list and find buttons
 * by action name. The fixture makes sure the application exists, shows the control and records
 * each event number it raises.
 */
#include <QtTestApplication.h>

#include "activex/RTFText2.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QTextCursor>
#include <QWindow>

#include <functional>

#include <gmock/gmock.h>

using namespace kesto::activex;

namespace {

// The toolbar as a button list again: names in order, a blank for each gap.
std::string shownButtons(QToolBar* toolbar) {
  std::string out;
  for (QAction* a : toolbar->actions()) {
    if (!out.empty()) out += '|';
    // A separator becomes a blank; a widget with its own object name that is not a tool button,
    // such as the size combo box, is named by that widget; anything else is named by its action.
    // The result can then be compared directly with a button list.
    if (a->isSeparator())
      out += ' ';
    else if (QWidget* w = toolbar->widgetForAction(a);
             w && !w->objectName().isEmpty() && !qobject_cast<QToolButton*>(w))
      out += w->objectName().toStdString();
    else
      out += a->objectName().toStdString();
  }
  return out;
}

// Returns the tool button behind the named action, or null when no action has that name or its
// widget is not a tool button.
QToolButton* button(QToolBar* toolbar, const char* name) {
  for (QAction* a : toolbar->actions())
    if (a->objectName() == QLatin1String(name))
      return qobject_cast<QToolButton*>(toolbar->widgetForAction(a));
  return nullptr;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // An ASSERT in a void helper returns only from the helper, so the calling test keeps running
  // after a failed open.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  // A file that can't be opened reads as empty, so the comparison that follows fails instead of
  // the test stopping.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The two lists differ in the save button and in the order of right and centre, so the toolbar
// must follow the order it is given.
const char* const slipButtons =
    "cfont|csize| |new|open|save| |cut|copy|paste| |undo|redo| |bold|italic|uline|colour| "
    "|left|right|centre|bullet";
const char* const mainWindowButtons =
    "cfont|csize| |new|open| |cut|copy|paste| |undo|redo| |bold|italic|uline|colour| "
    "|left|centre|right|bullet";

}  // namespace

// The application must exist before the control does.
struct GuiAppFirst {
  GuiAppFirst() { kesto::testing::ensureQtTestApplication(); }
};

// Bases are constructed before members, so listing GuiAppFirst as a base makes the application
// exist before control is built.
class RichTextControl : public ::testing::Test, GuiAppFirst {
 protected:
  void SetUp() override {
    control.resize(700, 300);
    control.setEventHandler([this](int event) { events.push_back(event); });
    control.show();
    // Later tests click at widget positions, so the window must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  }
  RTFText2 control;
  std::vector<int> events;
  QTemporaryDir dir;
};

TEST_F(RichTextControl, ToolbarFollowsTheButtonList) {
  // The third list holds an unknown name and an empty entry. The getter returns the list
  // unchanged, while the toolbar drops the unknown name and shows the empty entry as a gap.
  for (const char* list : {slipButtons, mainWindowButtons, "bold|unbekannt||italic"}) {
    control.setButtonList(list);
    EXPECT_EQ(control.ButtonList(), list);
    const std::string expected = std::string(list) == "bold|unbekannt||italic" ? "bold| |italic" : list;
    EXPECT_EQ(shownButtons(control.toolbar()), expected);
  }
  control.setButtonList(slipButtons);
  EXPECT_EQ(button(control.toolbar(), "bold")->toolTip(), "Fett");
  EXPECT_EQ(button(control.toolbar(), "centre")->toolTip(), "Zentriert");
  EXPECT_EQ(button(control.toolbar(), "open")->text(), "Öffnen");
}

TEST_F(RichTextControl, LoadAnswersZeroOnlyWhenTheFileWasRead) {
  writeFile(dir.filePath("gut.rtf"), "{\\rtf1 Gr\\'fc\\'dfe\\par}");
  // The plain file uses a Latin-1 byte and a CRLF line end, and is expected to read as ä and a
  // single newline.
  writeFile(dir.filePath("text.txt"), "Zeile \xe4\r\nzwei");
  writeFile(dir.filePath("kaputt.rtf"), "{\\rtf1 {\\b offen");
  control.setRtf("{\\rtf1 vorher}");
  struct Case {
    QString file;
    int answer;
    QString text;
  };
  // The cases share one control and run in order, so each failed load must leave the text of the
  // last successful one, the plain file's.
  const Case cases[] = {
      {"gut.rtf", 0, "Grüße"},
      {"text.txt", 0, "Zeile ä\nzwei"},
      {"kaputt.rtf", 1, "Zeile ä\nzwei"},  // content unchanged
      {"fehlt.rtf", 1, "Zeile ä\nzwei"},
      {"", 1, "Zeile ä\nzwei"},
  };
  for (const auto& c : cases) {
    // A case with no name passes an empty path, not the temporary folder.
    const std::string path = c.file.isEmpty() ? std::string() : dir.filePath(c.file).toStdString();
    control.setFileName(path);
    EXPECT_EQ(control.Load(control.FileName()), c.answer) << c.file.toStdString();
    EXPECT_EQ(control.document()->toPlainText(), c.text) << c.file.toStdString();
  }
  EXPECT_TRUE(events.empty());  // loading is no edit
}

TEST_F(RichTextControl, SavesRichOrPlainText) {
  control.setRtf("{\\rtf1 Gr\\'f6\\'dfe\\par\\b zwei\\par}");
  const QString rich = dir.filePath("a.rtf"), plain = dir.filePath("a.txt");
  EXPECT_EQ(control.Save(RTFText2::richTextFormat, rich.toStdString()), 0);
  EXPECT_EQ(control.Save(RTFText2::plainTextFormat, plain.toStdString()), 0);
  // The plain save writes Latin-1 bytes, separates paragraphs with CRLF and adds no line end after
  // the last one.
  EXPECT_EQ(readFile(plain), QByteArray("Gr\xf6\xdf"
                                        "e\r\nzwei"));
  EXPECT_TRUE(readFile(rich).contains("Gr\\'f6\\'dfe"));
  // Format 3 is refused, and a path inside a folder that doesn't exist can't be written; both give
  // a non-zero answer.
  EXPECT_NE(control.Save(3, dir.filePath("b.rtf").toStdString()), 0);
  EXPECT_NE(control.Save(1, dir.filePath("fehlt/b.rtf").toStdString()), 0);

  // A second control loading the saved file must produce the same RTF, so saving and loading
  // round-trip.
  RTFText2 other;
  ASSERT_EQ(other.Load(rich.toStdString()), 0);
  EXPECT_EQ(other.Rtf(), control.Rtf());
}

TEST_F(RichTextControl, TypingWithTheToolbarFormatsTheText) {
  control.setButtonList(slipButtons);
  control.setRtf("");
  // The first click puts focus in the editor so the key clicks reach it.
  QTest::mouseClick(control.editor()->viewport(), Qt::LeftButton);
  QTest::mouseClick(button(control.toolbar(), "bold"), Qt::LeftButton);
  QTest::keyClicks(control.editor(), "fett");
  QTest::mouseClick(button(control.toolbar(), "bold"), Qt::LeftButton);
  QTest::keyClicks(control.editor(), " normal");
  QTest::mouseClick(button(control.toolbar(), "centre"), Qt::LeftButton);
  QTest::mouseClick(button(control.toolbar(), "bullet"), Qt::LeftButton);

  QTextDocument again;
  RTFText2 reader;
  // Reading the text back through another control checks the written RTF, not the editor's live
  // state.
  reader.setRtf(control.Rtf());
  const QTextBlock block = reader.document()->begin();
  EXPECT_EQ(block.text(), "fett normal");
  // Only the horizontal bits are compared, because the alignment may also carry vertical flags.
  EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_NE(block.textList(), nullptr);
  const auto first = block.begin().fragment();
  EXPECT_EQ(first.text(), "fett");
  EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
  EXPECT_TRUE(button(control.toolbar(), "bullet")->isChecked());
}

// Every edit the user makes raises eleven once the event that made it is done: typing (not
// only the first after a load), a size or a style from the toolbar on a selection, undo.
// Content, margins and fonts set by a caller raise none.
TEST_F(RichTextControl, EveryEditRaisesElevenAndNothingElseDoes) {
  control.setButtonList(slipButtons);
  control.setRtf("{\\rtf1 Anfang\\par}");
  QWindow* window = control.windowHandle();
  // Maps a widget's centre into control coordinates, so clicks can go through the window and reach
  // whatever widget lies there, as a user's would.
  const auto at = [this](QWidget* w) { return w->mapTo(&control, w->rect().center()); };
  // Pending events are processed after the step, because the event is raised only once the event
  // that made the edit is done.
  const auto raised = [this](const std::function<void()>& step) {
    events.clear();
    step();
    QApplication::processEvents();
    return events;
  };
  // Requires at least one event, since Each alone would also pass an empty list.
  const auto eleven =
      ::testing::AllOf(::testing::Not(::testing::IsEmpty()), ::testing::Each(RTFText2::contentChanged));
  const auto type = [window](const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
  };
  QTest::mouseClick(window, Qt::LeftButton, {}, at(control.editor()->viewport()));
  QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
  for (const char* word : {" eins", " zwei", " drei"})
    EXPECT_THAT(raised([&] { type(word); }), eleven) << word;
  // Ctrl+Shift+Left from the end selects "drei"; a change of selection alone raises nothing.
  EXPECT_THAT(raised([&] { QTest::keyClick(window, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier); }),
              ::testing::IsEmpty());
  // Ctrl+A selects the size already shown, so typing replaces it, and Return applies 20 to the
  // selected word.
  EXPECT_THAT(raised([&] {
                auto* size = control.toolbar()->findChild<QComboBox*>(QStringLiteral("csize"));
                QTest::mouseClick(window, Qt::LeftButton, {}, at(size->lineEdit()));
                QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
                type("20");
                QTest::keyClick(window, Qt::Key_Return);
              }),
              eleven);
  EXPECT_THAT(
      raised([&] { QTest::mouseClick(window, Qt::LeftButton, {}, at(button(control.toolbar(), "bold"))); }),
      eleven);
  EXPECT_THAT(raised([&] { QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier); }), eleven);
  // Undo took back only the bold, so the size set before it stays on the word.
  const QTextCursor word = control.editor()->document()->find(QStringLiteral("drei"));
  EXPECT_EQ(word.charFormat().fontPointSize(), 20);

  writeFile(dir.filePath("b.rtf"), "{\\rtf1 geladen\\par}");
  // Caller-made changes, including a load from a file, must raise no event.
  EXPECT_THAT(raised([&] {
                control.setRtf("{\\rtf1 gesetzt\\par}");
                control.setLeftMargin(2);
                control.setRightMargin(3);
                control.setRefresh(true);
                control.setDefaultFontName("Helvetica");
                control.Load(dir.filePath("b.rtf").toStdString());
              }),
              ::testing::IsEmpty());
}

// Bold on a selected word, then the word selected again: the button shows it bold and a
// click takes it back, whichever way the selection was made.
TEST_F(RichTextControl, TheBoldButtonShowsAndSwitchesTheSelectedWord) {
  control.setButtonList(slipButtons);
  QWindow* window = control.windowHandle();
  const auto at = [this](QWidget* w) { return w->mapTo(&control, w->rect().center()); };
  QToolButton* bold = button(control.toolbar(), "bold");
  // Selecting in either direction leaves the cursor on a different side of the word; the button
  // state must be the same both ways.
  for (const bool leftwards : {true, false}) {
    SCOPED_TRACE(leftwards ? "leftwards" : "rightwards");
    control.setRtf("{\\rtf1 eins zwei\\par}");
    const auto selectLastWord = [&] {
      QTest::mouseClick(window, Qt::LeftButton, {}, at(control.editor()->viewport()));
      QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
      // Leftwards, Ctrl+Shift+Left from the end selects back over the word; rightwards, Ctrl+Left
      // moves to the word's start and Ctrl+Shift+Right then selects forward.
      QTest::keyClick(window, Qt::Key_Left,
                      Qt::ControlModifier | (leftwards ? Qt::ShiftModifier : Qt::NoModifier));
      if (!leftwards) QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
      EXPECT_EQ(control.editor()->textCursor().selectedText(), "zwei");
    };
    const auto zwei = [this] { return control.document()->find(QStringLiteral("zwei")).charFormat(); };
    selectLastWord();
    EXPECT_FALSE(bold->isChecked());
    QTest::mouseClick(window, Qt::LeftButton, {}, at(bold));
    EXPECT_EQ(zwei().fontWeight(), QFont::Bold);
    // Selecting again makes the button read the format now on the word.
    selectLastWord();
    EXPECT_TRUE(bold->isChecked());
    QTest::mouseClick(window, Qt::LeftButton, {}, at(bold));
    EXPECT_NE(zwei().fontWeight(), QFont::Bold);
  }
}

TEST_F(RichTextControl, KeepsItsSettings) {
  control.setLanguageFile("/logo/rt20_de.lan");
  control.setDefaultFontName("Helvetica");
  control.setLeftMargin(1);
  control.setRightMargin(9);
  control.setDisplayOption(0x68030021, 1);
  control.setEditState(false);
  control.setLoaded(true);
  EXPECT_EQ(control.LanguageFile(), "/logo/rt20_de.lan");
  EXPECT_EQ(control.DefaultFontName(), "Helvetica");
  // Options are kept per key; a key that was never set reads 0.
  EXPECT_EQ(control.DisplayOption(0x68030021), 1);
  EXPECT_EQ(control.DisplayOption(0x68030022), 0);
  EXPECT_FALSE(control.EditState());
  EXPECT_TRUE(control.Loaded());
  // 21 cm page less 1 cm left and 9 cm right: the text wraps 11 cm after the 1 cm margin.
  EXPECT_EQ(control.editor()->lineWrapMode(), QTextEdit::FixedPixelWidth);
  // The wrap width is counted from the editor's left edge, so it includes the 1 cm margin: 12 cm
  // at 96 pixels per inch is 12 × 96 / 2.54 ≈ 453.5, truncated to 453.
  EXPECT_EQ(control.editor()->lineWrapColumnOrWidth(), static_cast<int>(12 * 96 / 2.54));

  // Text without a font of its own is written in the default font.
  control.setRtf("{\\rtf1 ohne Schrift\\par}");
  // The written font table names the default font even though the input had none.
  EXPECT_NE(control.Rtf().find("\\fcharset0 Helvetica;"), std::string::npos);

  // Only when the variable names a folder is a sample slip rendered and its image saved there;
  // nothing is checked.
  if (const QByteArray folder = qgetenv("KESTO_SCREENSHOTS"); !folder.isEmpty()) {
    control.setButtonList(slipButtons);
    control.setRtf(
        "{\\rtf1{\\fonttbl{\\f0 Helvetica;}}{\\colortbl ;\\red200\\green0\\blue0;}\\qc\\b\\fs32 "
        "Ausfolgeschein\\par\\pard\\b0\\fs22 Bitte \\cf1 gegen Vorlage\\cf0  abholen.\\par"
        "{\\*\\pn\\pnlvlblt}\\li720 Gr\\'f6\\'dfe pr\\'fcfen\\par}");
    // Pending events are processed so layout and painting are done before the grab.
    QApplication::processEvents();
    control.grab().save(QString::fromUtf8(folder) + "/rtftext2.png");
  }
}
