/*
 * Tests the error log, the debug log, the message box helper and the INI helpers in a bare program
 * folder whose fixture records each box in boxes and answers it with answer. The log writers are
 * checked byte for byte against sjis-encoded lines ending in CRLF, with the same clock reading in
 * every line. Each failure path is checked for how many boxes it raises.
 */
#include "bare_folder_fixture.h"
#include "platform/sjis.h"
#include "shell/inicontrol.h"
#include "shell/moduledebug.h"
#include "shell/moduleerr.h"

using LogAndIni = BareFolderTest;

// Two calls give two appended lines. Texts are quoted, numbers are bare and a null QVariant is
// written as #NULL#. The quote inside p"q is not written as a plain quote, so it cannot end the
// field early.
TEST_F(LogAndIni, ErrorLogLinesAreAppendedByteExact) {
    pus_SaveLog("pus_GetFontMode", 5, QStringLiteral("フォント"));
    pus_SaveLog(QStringLiteral("p\"q"), QStringLiteral("E1"), QVariant());
    EXPECT_EQ(contents("TavroErr.log"),
              QByteArray("#2003-03-02#,\":\",\"pus_GetFontMode\",\":\",5,\":\",\"\x83\x74\x83\x48\x83\x93\x83\x67\"\r\n"
                         "#2003-03-02#,\":\",\"p\x81\x68q\",\":\",\"E1\",\":\",#NULL#\r\n"));
    EXPECT_TRUE(boxes.isEmpty());
}

// A folder at the log's path makes the open fail. The failure is reported in exactly one
// exclamation box with a fixed text, and nothing else is shown.
TEST_F(LogAndIni, ErrorLogFailureShowsOneBox) {
    makeDir("TavroErr.log");  // cannot be opened as a file
    pus_SaveLog("p", 1, "d");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("MODULE SAVELOG ERR！"));
    EXPECT_EQ(boxes[0].buttons, tavro::vbExclamation);
}

// pus_ShowErr both appends to TAVRO.LOG and shows a beeping box. The CRLF inside its message stays
// within the quoted field, so one entry spans two lines. The emoji, which the code page cannot
// hold, still yields bytes in the line rather than failing the write.
TEST_F(LogAndIni, DebugLogAndShowErr) {
    pus_WriteLog(QStringLiteral("start 😀"));
    pus_ShowErr(53);
    const QByteArray expected = "\"[2003/03/02 9:05:07]\",\"start \x81\xac\"\r\n"
                                "\"[2003/03/02 9:05:07]\",\"ErrCode = 53\r\n" +
                                tavro::sjis::encode(QStringLiteral("ファイルが見つかりません。")) + "\"\r\n";
    EXPECT_EQ(contents("TAVRO.LOG"), expected);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("ErrCode = 53\r\nファイルが見つかりません。"));
    EXPECT_EQ(boxes[0].buttons, tavro::vbExclamation);
    EXPECT_TRUE(boxes[0].beep);
}

// The first call passes beep, text and a buttons value and gets back the fixture's answer. The
// call with no arguments still returns that answer, without a beep and with 0 for buttons.
TEST_F(LogAndIni, MsgBoxBeepsWhenAskedAndGivesTheAnswer) {
    answer = tavro::vbNo;
    EXPECT_EQ(puf_MsgBox(true, QStringLiteral("終了します。\r\nよろしいですか？"), 36), tavro::vbNo);
    EXPECT_EQ(puf_MsgBox(), tavro::vbNo);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].beep);
    EXPECT_EQ(boxes[0].buttons, 36);
    EXPECT_EQ(boxes[0].title, tavro::appTitle());
    EXPECT_FALSE(boxes[1].beep);
    EXPECT_EQ(boxes[1].buttons, 0);
}

// Section and key are matched without regard to letter case. A missing key yields the default and
// overwrites whatever value held before. Written values land in Tavro.ini with CRLF line ends.
TEST_F(LogAndIni, IniThroughTheProgramsFile) {
    QString value = "stale";
    EXPECT_TRUE(puf_GetIni("Setting", "WinTop", "120", value));
    EXPECT_EQ(value, "120");
    EXPECT_TRUE(puf_SetIni("Setting", "WinTop", "300"));
    EXPECT_TRUE(puf_GetIni("SETTING", "wintop", "120", value));
    EXPECT_EQ(value, "300");
    EXPECT_EQ(contents("Tavro.ini"), QByteArray("[Setting]\r\nWinTop=300\r\n"));

    // The write accepts a value longer than the read buffer; the read after it returns only what
    // fits.
    EXPECT_TRUE(puf_SetIni("Setting", "Long", QString(2000, u'x')));
    EXPECT_TRUE(puf_GetIni("Setting", "Long", "", value));
    EXPECT_EQ(value.size(), 1023);  // the profile buffer holds 1024 characters with the end mark
    EXPECT_TRUE(boxes.isEmpty());
}

// Only the first failed write shows a box. Later failures in the same run just return false.
TEST_F(LogAndIni, FailedIniWriteIsReported) {
    makeDir("Tavro.ini");  // the INI path is a folder: nothing can be written
    EXPECT_FALSE(puf_SetIni("Setting", "WinTop", "300"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].prompt.startsWith(QStringLiteral("ErrCode = 75\r\n")));
    EXPECT_EQ(boxes[0].buttons, tavro::vbExclamation);
    EXPECT_TRUE(boxes[0].beep);
    // Told once: later writes (the placement at each close) fail without a box.
    EXPECT_FALSE(puf_SetIni("Setting", "WinState", "0"));
    EXPECT_FALSE(puf_SetIni("Setting", "WinTop", "300"));
    EXPECT_EQ(boxes.size(), 1);

    // With g_IniFile emptied, writes fail, while a read still succeeds and gives the default.
    g_IniFile.clear();
    EXPECT_FALSE(puf_SetIni("Setting", "WinTop", "300"));
    QString value;
    EXPECT_TRUE(puf_GetIni("Setting", "WinTop", "d", value));
    EXPECT_EQ(value, "d");
}
