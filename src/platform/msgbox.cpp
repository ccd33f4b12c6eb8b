/*
 * Shows message boxes with the classic button, icon and default codes and returns the classic
 * result codes. MsgBox lifts the program's override cursors for the whole call and passes the
 * prompt to the listener. It then either hands a MsgBoxCall to the test handler or builds a
 * QMessageBox: buttons come from the low three bits, the icon from the 0x70 bits, and the default
 * from the 256 and 512 bits. The handler, the listener and the pending beep are function-local
 * statics shared by every call.
 */
#include "platform/msgbox.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <vector>

namespace tavro {

namespace {
MsgBoxHandler& handler() {
    static MsgBoxHandler h;
    return h;
}
std::function<void(const QString&)>& boxesHeard() {
    static std::function<void(const QString&)> heard;
    return heard;
}
// Set by Beep while a handler is installed, read and cleared by the next MsgBox, so a test learns
// whether a beep came before the box.
bool& pendingBeep() {
    static bool b = false;
    return b;
}

// Cursor calls need a QGuiApplication; under a plain QCoreApplication, or none, the cursor code
// does nothing.
bool hasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The program-wide cursors (the hourglass) taken away while the object lives and put back, in
// their order, after it.
class CursorsLifted {
public:
    CursorsLifted() {
        if (!hasGuiApplication()) return;
        // Pops the override stack from the top; prepend keeps the bottom cursor first. With Wait
        // under Busy, m_lifted becomes [Wait, Busy], and the destructor pushes Wait then Busy,
        // leaving Busy on top again.
        while (const QCursor* c = QGuiApplication::overrideCursor()) {
            m_lifted.prepend(*c);
            QGuiApplication::restoreOverrideCursor();
        }
    }
    ~CursorsLifted() {
        for (const QCursor& c : m_lifted) QGuiApplication::setOverrideCursor(c);
    }
    CursorsLifted(const CursorsLifted&) = delete;
    CursorsLifted& operator=(const CursorsLifted&) = delete;

private:
    QList<QCursor> m_lifted;
};

// The buttons of a box in their order, each with the result it gives.
struct Choice {
    QMessageBox::StandardButton button;
    int result;
};
// The mask keeps only the button bits: vbYesNo + vbQuestion + vbDefaultButton2 = 292, and 292 & 7
// = 4 gives Yes and No. Codes 6 and 7 fall to OK alone.
std::vector<Choice> choicesOf(int buttons) {
    switch (buttons & 0x7) {
        case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        case vbAbortRetryIgnore:
            return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        case vbYesNoCancel: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        default: return {{QMessageBox::Ok, vbOK}};
    }
}
}  // namespace

int lastButtonDefault(int buttons) {
    const size_t count = choicesOf(buttons).size();
    const int last = count == 3 ? vbDefaultButton3 : count == 2 ? vbDefaultButton2 : 0;
    // Both default bits are cleared before the last one's is set: vbYesNo | vbDefaultButton3 = 516
    // becomes 4 | 256 = 260. A single button gets no bit.
    return (buttons & ~(vbDefaultButton2 | vbDefaultButton3)) | last;
}

int enterAnswer(int buttons) {
    const std::vector<Choice> choices = choicesOf(buttons);
    // vbDefaultButton3 is tested first, so with both bits set the third wins; an index past the
    // buttons falls back to the first, so vbYesNo | vbDefaultButton3 gives vbYes.
    const size_t def = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
    return choices[def < choices.size() ? def : 0].result;
}

BusyCursor::BusyCursor() {
    if (hasGuiApplication()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    if (hasGuiApplication()) QGuiApplication::restoreOverrideCursor();
}

QString appTitle() { return QStringLiteral("ミルダPRO　整備顧客管理"); }

bool loadJapaneseTranslations() {
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    // Parented to the application, the translator lives as long as it does; a failed load deletes
    // it at once.
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString buttonCaption(int result) {
    switch (result) {
        case vbOK: return QStringLiteral("OK");
        case vbCancel: return QStringLiteral("キャンセル");
        case vbAbort: return QStringLiteral("中止");
        case vbRetry: return QStringLiteral("再試行");
        case vbIgnore: return QStringLiteral("無視");
        case vbYes: return QStringLiteral("はい");
        case vbNo: return QStringLiteral("いいえ");
        default: return {};
    }
}

void hearMsgBoxes(std::function<void(const QString& prompt)> heard) { boxesHeard() = std::move(heard); }

void setMsgBoxHandler(MsgBoxHandler h) { handler() = std::move(h); }
bool hasMsgBoxHandler() { return static_cast<bool>(handler()); }

void Beep() {
    if (handler()) {
        pendingBeep() = true;
        return;
    }
    QApplication::beep();
}

int MsgBox(const QString& prompt, int buttons, const QString& title, QWidget* parent) {
    const QString caption = title.isEmpty() ? appTitle() : title;
    const CursorsLifted noHourglass;
    if (const auto& heard = boxesHeard()) heard(prompt);
    if (handler()) {
        // The handler gets the beep pending since the last box, and the flag clears so that beep
        // is reported once.
        MsgBoxCall call{prompt, buttons, caption, pendingBeep()};
        pendingBeep() = false;
        return handler()(call);
    }

    // Without a parent the box sits over the active window, or stands alone when there is none.
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(prompt);
    switch (buttons & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }

    const std::vector<Choice> choices = choicesOf(buttons);
    QMessageBox::StandardButtons set;
    for (const auto& c : choices) set |= c.button;
    box.setStandardButtons(set);
    // Captions are set on the box itself, so they read in Japanese whether or not Qt's translation
    // was loaded.
    for (const auto& c : choices)
        if (QAbstractButton* b = box.button(c.button)) b->setText(buttonCaption(c.result));
    for (const auto& c : choices)
        if (c.result == enterAnswer(buttons)) box.setDefaultButton(c.button);

    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& c : choices)
        if (c.button == pressed) return c.result;
    // Closed without a button.
    for (const auto& c : choices)
        if (c.result == vbCancel) return vbCancel;
    return choices.size() == 1 ? vbOK : vbNo;
}

}  // namespace tavro
