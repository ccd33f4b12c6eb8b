/*
 * Unit tests for the VB-style helpers. A message-box handler installed by `BeepProbe` records beep
 * requests instead of showing dialogs. Table-driven cases check byte-limited splitting and cutting
 * of Japanese text, key filtering, string-to-long conversion and its error numbers, splitting on a
 * separator, days in a month, the rounded wait time, and the MDI tiling and window-flag helpers on
 * real Qt widgets.
 */
#include "shell/vbcommonfunctions.h"

#include "platform/msgbox.h"
#include "shell/moduledebug.h"

#include <QElapsedTimer>
#include <QTime>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {
// Decodes the UTF-8 literals so multi-byte characters reach the helpers as whole characters rather
// than raw bytes.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Records whether a beep was asked for.
struct BeepProbe {
    BeepProbe() {
        // The handler answers `vbOK` at once, so no dialog blocks the test, and it ORs in each
        // call's beep flag so a beep is kept until `takeBeep` clears it.
        tavro::setMsgBoxHandler([this](const tavro::MsgBoxCall& c) {
            beeped = beeped || c.beep;
            return tavro::vbOK;
        });
    }
    // Clearing the handler matters because the lambda captures `this`; a later message box would
    // otherwise write into a destroyed probe.
    ~BeepProbe() { tavro::setMsgBoxHandler({}); }
    // A beep waits for the next box; ask one to see it.
    bool takeBeep() {
        // Cleared first so only a beep raised since the previous probe counts, not one from an
        // earlier step.
        beeped = false;
        tavro::MsgBox("probe");
        return beeped;
    }
    bool beeped = false;
};
}  // namespace

// The cases show the byte weights the helper uses: `あ` and the emoji count 2 bytes, ASCII and
// half-width kana count 1. A character that would cross `max` goes wholly to `rest`, e.g. `あいう`
// with 3 keeps `あ` (2 bytes).
TEST(VbCommon, SplitAtBytesNeverCutsACharacter) {
    const struct {
        const char* text;
        int max;
        const char* kept;
        const char* rest;
    } cases[] = {
        {"あいう", 3, "あ", "いう"},
        {"あいう", 4, "あい", "う"},
        {"あいう", 6, "あいう", ""},
        {"あいう", 99, "あいう", ""},
        {"あいう", 0, "", "あいう"},
        {"abc", 2, "ab", "c"},
        {"ｱｲｳｴ", 3, "ｱｲｳ", "ｴ"},      // half-width kana: one byte each
        {"aあ", 2, "a", "あ"},
        {"モモ", 3, "モ", "モ"},        // second byte of モ looks like a lead byte
        {"😀x", 2, "😀", "x"},
        {"😀x", 1, "", "😀x"},
    };
    for (const auto& c : cases) {
        QString text = u(c.text);
        // Preset to a non-empty value so the empty-rest cases prove `rest` is overwritten, not
        // left alone.
        QString rest = "stale";
        pus_SplitAtBytes(text, rest, static_cast<qint16>(c.max));
        EXPECT_EQ(text, u(c.kept)) << c.text << " " << c.max;
        EXPECT_EQ(rest, u(c.rest)) << c.text << " " << c.max;
    }
}

TEST(VbCommon, CheckMaxBytesCutsAndBeeps) {
    BeepProbe probe;
    QLineEdit box;
    box.setMaxLength(5);
    // `maxLength` 5 is read as a byte limit: `あいう` is 6 bytes, so the third character is dropped,
    // leaving 4 bytes, and a beep is raised.
    box.setText(u("あいう"));  // 6 bytes
    pus_CheckMaxBytes(&box);
    EXPECT_EQ(box.text(), u("あい"));
    EXPECT_TRUE(probe.takeBeep());

    box.setText(u("abあ"));  // 4 bytes: fits
    pus_CheckMaxBytes(&box);
    EXPECT_EQ(box.text(), u("abあ"));
    EXPECT_FALSE(probe.takeBeep());

    // A box with the default length limit gets no cut and no beep, even with long text.
    QLineEdit unlimited;
    unlimited.setText(QString(40000, u'x'));
    pus_CheckMaxBytes(&unlimited);
    EXPECT_FALSE(probe.takeBeep());
}

TEST(VbCommon, NumKeyFilter) {
    BeepProbe probe;
    // Digits, the control codes 8, 9, 10, 13 and `.` come back unchanged and silent.
    for (int key : {int('0'), int('5'), int('9'), 8, 9, 10, 13, int('.')}) {
        EXPECT_EQ(puf_NumKeyFilter(static_cast<qint16>(key)), key);
        EXPECT_FALSE(probe.takeBeep()) << key;
    }
    // Rejected keys, including minus, comma and 27, are turned into 0 and beep.
    for (int key : {int('a'), int('-'), int(','), int(' '), 27}) {
        EXPECT_EQ(puf_NumKeyFilter(static_cast<qint16>(key)), 0);
        EXPECT_TRUE(probe.takeBeep()) << key;
    }
}

TEST(VbCommon, StrToLong) {
    // Empty text yields 0 without error, while a lone space raises error 13 below; surrounding
    // spaces around digits are trimmed.
    EXPECT_EQ(puf_StrToLong(""), 0);
    EXPECT_EQ(puf_StrToLong("123"), 123);
    EXPECT_EQ(puf_StrToLong(" -45 "), -45);
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    EXPECT_EQ(puf_StrToLong("2.5"), 2);  // halves to even
    EXPECT_EQ(puf_StrToLong("3.5"), 4);
    EXPECT_EQ(puf_StrToLong("2147483647"), 2147483647);
    const struct {
        const char* text;
        int number;
    } errors[] = {{"abc", 13}, {"12abc", 13}, {" ", 13}, {"2147483648", 6}};
    for (const auto& e : errors) {
        try {
            puf_StrToLong(e.text);
            ADD_FAILURE() << "no error for " << e.text;
        } catch (const tavro::VbError& err) {
            EXPECT_EQ(err.number(), e.number) << e.text;
        }
    }
}

TEST(VbCommon, SplitText) {
    QStringList parts;
    // The return value is the last part's index: 4 parts give 3, and the empty part between the
    // two commas is kept.
    EXPECT_EQ(puf_SplitText(",", "a,b,,c", parts), 3);
    EXPECT_EQ(parts, QStringList({"a", "b", "", "c"}));
    // `parts` is replaced on each call, not appended to; with no separator the whole text is the
    // single part and 0 is returned.
    EXPECT_EQ(puf_SplitText(",", "abc", parts), 0);
    EXPECT_EQ(parts, QStringList({"abc"}));
    // Multi-character separators are matched whole.
    EXPECT_EQ(puf_SplitText("--", "x--y", parts), 1);
    EXPECT_EQ(parts, QStringList({"x", "y"}));
}

TEST(VbCommon, DaysInMonth) {
    const struct {
        int year, month, days;
    } cases[] = {{2001, 1, 31}, {2001, 2, 28}, {2000, 2, 29}, {2004, 2, 29}, {1900, 2, 29},
                 {2001, 4, 30}, {2001, 12, 31}, {2001, 0, 31}, {2001, -3, 31}, {2001, 13, 31},
                 {2001, 11, 30}};
    // Month numbers outside 1 to 12 (0, -3, 13) give 31.
    for (const auto& c : cases)
        EXPECT_EQ(puf_DaysInMonth(qint16(c.year), qint16(c.month)), c.days) << c.year << "/" << c.month;
}

TEST(VbCommon, WaitRunsToTheRoundedSecond) {
    // The start counts as the nearest whole second: a start late in a second waits into the next.
    const struct {
        int seconds, msOfSecond;
        qint64 waits;
    } cases[] = {{0, 0, 0}, {0, 499, -499}, {0, 500, 500}, {0, 999, 1}, {1, 0, 1000}, {1, 250, 750},
                 {1, 499, 501}, {1, 500, 1500}, {1, 999, 1001}, {3, 600, 3400}};
    // The wait equals the start rounded to the nearest second, plus `seconds`, minus the real
    // start. For 1 s at .500, the start rounds up to 1, the end is 2, and the wait is 2000 - 500 =
    // 1500. For 0 s at .499 it is -499.
    for (const auto& c : cases)
        EXPECT_EQ(puf_WaitMs(c.seconds, c.msOfSecond), c.waits) << c.seconds << " s at ." << c.msOfSecond;
    // It waits that long at least, however busy the machine is.
    QElapsedTimer t;
    t.start();
    // The millisecond is read after the timer starts, so the 5 ms slack covers the gap between the
    // two reads.
    const int ms = QTime::currentTime().msec();
    pus_Wait(1);
    EXPECT_GE(t.elapsed(), puf_WaitMs(1, ms) - 5);
}

TEST(VbCommon, ArrangeMdiTilesTheChildren) {
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.resize(800, 600);
    QMdiSubWindow* a = area->addSubWindow(new QWidget);
    QMdiSubWindow* b = area->addSubWindow(new QWidget);
    frame.show();
    a->show();
    b->show();
    // Read after the windows are shown so the viewport has its laid-out size; every expected
    // rectangle splits this one space in halves.
    const QRect space = area->viewport()->rect();

    // The helper accepts either the main window or the MDI area itself, as the next call shows.
    pus_ArrangeMDI(&frame, 1);  // one above the other
    EXPECT_EQ(a->geometry(), QRect(0, 0, space.width(), space.height() / 2));
    EXPECT_EQ(b->geometry(), QRect(0, space.height() / 2, space.width(), space.height() / 2));

    pus_ArrangeMDI(area, 2);  // side by side
    EXPECT_EQ(a->geometry(), QRect(0, 0, space.width() / 2, space.height()));
    EXPECT_EQ(b->geometry(), QRect(space.width() / 2, 0, space.width() / 2, space.height()));

    pus_ArrangeMDI(area, 0);  // cascade: the second one below and right of the first
    EXPECT_GT(b->geometry().top(), a->geometry().top());
}

TEST(VbCommon, WindowHelpers) {
    QWidget w;
    w.resize(200, 100);
    w.show();
    // Changing window flags on a shown Qt widget hides it, so the test also checks that the window
    // is still visible with its size unchanged.
    pus_SetTopMost(&w);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.size(), QSize(200, 100));

    QLineEdit box("abc");
    pus_SelectAll(&box);
    EXPECT_EQ(box.selectedText(), "abc");
}
