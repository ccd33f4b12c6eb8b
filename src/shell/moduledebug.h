#pragma once
// Message box, debug log and error report helpers, and the classic run-time error numbers.
#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace tavro {

// A run-time error raised to the caller, with its classic number (13 type mismatch, 53 file not
// found, ...) and description.
class VbError : public std::runtime_error {
public:
    explicit VbError(int number, const QString& description = {});
    int number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// The description of a classic run-time error number.
QString errorDescription(int number);

}  // namespace tavro

// Beeps first when asked, shows the box (buttons and icon as classic codes; an empty title is
// the application title) and returns the pressed button (1 OK, 2 Cancel, 6 Yes, 7 No, ...).
qint16 puf_MsgBox(bool beep = false, const QString& prompt = {}, qint16 buttons = 0, const QString& title = {});

// Appends "[date time]","text" to TAVRO.LOG in the program folder.
void pus_WriteLog(const QString& text);

// Beeps and shows "ErrCode = n" and the error's description with the warning icon, then logs
// the same text with pus_WriteLog.
void pus_ShowErr(qint32 number);
