#pragma once
// Message boxes with the classic button and icon codes and results.
#include <QString>
#include <functional>

class QWidget;

namespace tavro {

// Buttons (add one icon).
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
// Icons.
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
// Default button.
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
// Results.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// The caption every box carries unless told otherwise.
QString appTitle();

// One message box as it was asked for.
struct MsgBoxCall {
    QString prompt;
    int buttons = 0;
    QString title;
    bool beep = false;
};

// Shows a message box and returns the pressed button's result code. An empty title means the
// application title. Closing the box with Escape/close gives Cancel (or No, or OK where that is
// the only answer the buttons allow). No box is shown under the hourglass: a busy cursor of the
// whole program is lifted while the box is up and comes back after it.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = {},
           QWidget* parent = nullptr);

// Called with the text of every box as it is asked for, before it is shown, the boxes tests
// answer included (replaces the call set before). The database layer hears there whether a
// command's own box gave the reason a database could not be used, so that it is said once.
void hearMsgBoxes(std::function<void(const QString& prompt)> heard);

// The result Enter gives on a box of these buttons: its default button's, the first unless
// vbDefaultButton2 or vbDefaultButton3 names another.
int enterAnswer(int buttons);
// The buttons with the last one (No, Cancel, Ignore) the default, whatever default they named.
int lastButtonDefault(int buttons);

// The hourglass over the whole program while the object lives (a message box lifts it while it
// is shown, see MsgBox). Nested ones stack.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Loads Qt's own Japanese texts (qtbase_ja.qm from Qt's translations folder) so that standard
// buttons and dialogs read はい, いいえ, キャンセル. False when the file is not there.
bool loadJapaneseTranslations();

// The caption a message box gives one of its standard buttons (はい, いいえ, キャンセル, OK, 中止,
// 再試行, 無視): set by the box itself, so it reads so with or without Qt's translation.
QString buttonCaption(int result);

// A short audible beep (nothing when no display can sound it).
void Beep();

// Tests install a handler that answers instead of the screen. The handler sees every box.
using MsgBoxHandler = std::function<int(const MsgBoxCall&)>;
void setMsgBoxHandler(MsgBoxHandler handler);  // empty handler: real boxes again
bool hasMsgBoxHandler();

}  // namespace tavro
