/*
 * Gives run-time errors their classic numbers and Japanese descriptions, and offers a message box
 * with an optional beep, a time-stamped debug log and an error report that both shows and logs.
 * VbError and pus_ShowErr take their text from errorDescription, and pus_ShowErr hands that same
 * text to pus_WriteLog, so the box and the log line agree.
 */
#include "shell/moduledebug.h"

#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/seqfile.h"

namespace tavro {

// An empty description is replaced by errorDescription(number), both in the stored description and
// in the what() text "number: description"; VbError(53) gives "53: ファイルが見つかりません。".
VbError::VbError(int number, const QString& description)
    : std::runtime_error(QStringLiteral("%1: %2")
                             .arg(number)
                             .arg(description.isEmpty() ? errorDescription(number) : description)
                             .toStdString()),
      m_number(number),
      m_description(description.isEmpty() ? errorDescription(number) : description) {}

// Number 0 gives an empty text, and any number not listed, such as 1000, falls to the
// application-defined error text.
QString errorDescription(int number) {
    switch (number) {
    case 0: return {};
    case 5: return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case 6: return QStringLiteral("オーバーフローしました。");
    case 7: return QStringLiteral("メモリが不足しています。");
    case 9: return QStringLiteral("インデックスが有効範囲にありません。");
    case 11: return QStringLiteral("0 で除算しました。");
    case 13: return QStringLiteral("型が一致しません。");
    case 52: return QStringLiteral("ファイル名または番号が不正です。");
    case 53: return QStringLiteral("ファイルが見つかりません。");
    case 55: return QStringLiteral("ファイルは既に開かれています。");
    case 57: return QStringLiteral("デバイス I/O エラーです。");
    case 58: return QStringLiteral("既に同名のファイルが存在しています。");
    case 61: return QStringLiteral("ディスクの空き容量が不足しています。");
    case 62: return QStringLiteral("ファイルにこれ以上データがありません。");
    case 68: return QStringLiteral("デバイスが準備されていません。");
    case 70: return QStringLiteral("書き込みできません。");
    case 71: return QStringLiteral("ディスクが準備されていません。");
    case 75: return QStringLiteral("パス名が無効です。");
    case 76: return QStringLiteral("パスが見つかりません。");
    case 91: return QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。");
    case 94: return QStringLiteral("Null の使い方が不正です。");
    default: return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

}  // namespace tavro

qint16 puf_MsgBox(bool beep, const QString& prompt, qint16 buttons, const QString& title) {
    if (beep) tavro::Beep();
    return static_cast<qint16>(tavro::MsgBox(prompt, buttons, title));
}

void pus_WriteLog(const QString& text) {
    const QString path = tavro::appFile(QString::fromLatin1(tavro::files::DebugLog));
    // Without a log path nothing is written and the caller hears nothing.
    if (path.isEmpty()) return;
    // A log must be written: a character without a Shift-JIS form is logged as 〓.
    tavro::SeqWriter log(path, tavro::SeqWriter::Mode::Append, tavro::SeqWriter::Unencodable::Replace);
    log.text(u'[' + tavro::now().toString(QStringLiteral("yyyy/MM/dd H:mm:ss")) + u']').text(text);
    // The commit's result is dropped, so a log that cannot be written is not reported.
    log.commit();
}

void pus_ShowErr(qint32 number) {
    const QString text = QStringLiteral("ErrCode = %1\r\n%2").arg(number).arg(tavro::errorDescription(number));
    tavro::Beep();
    tavro::MsgBox(text, tavro::vbExclamation);
    pus_WriteLog(text);
}
