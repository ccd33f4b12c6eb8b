#pragma once
// The entry widgets and keyboard helpers shared by every entry form (the customer editor, the
// consoles, the vehicle form, the slip and payment forms):
//
//  - EraDateBox: a date box whose value is yyyymmdd, shown in the era form "R 08/04/01";
//  - AmountBox: an amount shown with thousands separators while it is typed ("###,###,###"),
//    0 shown as an empty box; full-width digits are taken as typed;
//  - limitBytes: a length limit counted in Shift-JIS bytes that stops typing and pasting only.
//    A text the program puts into the box (a stored or looked-up text) is shown and kept whole;
//  - the telephone and billing-postal layout rules applied when such a box is left;
//  - EntryChain: a form's Enter/Down/Up chain as a table, walked by the platform's KeyChain.
#include "common/fieldrange.h"
#include "platform/inputmethod.h"

#include <QLineEdit>
#include <QHash>
#include <QSet>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLayout;

namespace tavro {

class KeyChain;

// ---- text rules ----

// Full-width digits, signs, comma and decimal point (as typed in Japanese input mode) as their
// half-width forms; other characters unchanged.
QString halfWidthNumber(const QString& text);
// The whole number of a box (a code, a part of a date): its number as every entry box reads it
// (typedNumber: a sign, digits and one decimal point; full-width digits taken), to the nearest
// whole number, a half to the even neighbour; 0 when the text is not one number whole ("12abc",
// "5e2") or the number lies beyond 32 bits.
qint32 wholeNumberOf(const QString& text);

// Telephone boxes and their layout rules on leaving the box.
enum class PhoneKind { Home, Mobile };
// Five to nine characters: a "-" before the last four; ten digits as 000-000-0000 (Home) or split
// (Mobile); eleven digits as 000-0000-0000 (Mobile only). A text with "-" stays as it is.
QString formatPhone(const QString& text, PhoneKind kind);
// The billing postal box: seven digits as 000-0000, five or six characters split before the
// last four; a text with "-" stays as it is.
QString formatBillingPostal(const QString& text);

// A box for several lines shows its lines apart by LF; the tables keep them apart by CR LF, as
// every stored note and memo has always been written.
QString memoShown(const QString& stored);
QString memoStored(const QString& shown);

// ---- length limits ----

// Limits what the user types or pastes into the box to maxBytes Shift-JIS bytes (a full-width
// character counts two): a paste is cut to what fits, a key that does not fit is dropped (and,
// where cutSays is given, that is said).
// setText is never cut, and a box already holding a longer text can still be shortened. A box
// that lays its text out as it is typed (an amount box's separators) is cut in what was typed,
// as if it were typed key by key: its separators never make another number of it.
// maxBytes 0 removes the limit.
void limitBytes(QLineEdit* box, int maxBytes, const QString& cutSays = {});
// The limit set on the box (0: none).
int byteLimit(const QLineEdit* box);

// ---- a correction where the cursor is ----
// A key lands where the cursor is and the cursor stays after it; a selection typed over is
// replaced. A box that lays its text out anew as it is typed (its separators, its capitals) keeps
// the cursor on the same character, and one that refuses an edit keeps its text and the cursor
// where the edit began.

// Where the cursor goes when a box's text `before`, with the cursor at `cursor`, is laid out as
// `after`: a cursor in a part the layout left alone stays on its character; one in the part it
// changed has as many characters after it as before, counting neither the separators the box
// lays out nor a change of case or width.
int cursorAfterLayout(const QString& before, int cursor, const QString& after, const QString& separators = {});
// Shows a laid-out form of the box's text, the cursor kept on its character (cursorAfterLayout).
void layOutKeepingCursor(QLineEdit* box, const QString& laidOut, const QString& separators = {});
// Takes back an edit the box refuses: the box shows `before` again, the cursor where the edit
// began (the edit is found from where the cursor stands after it).
void takeBackEdit(QLineEdit* box, const QString& before);
// The separators a box lays out itself (an amount's thousands separators, a date's): Backspace
// or Delete next to one erases the character beyond it, as the separator alone would come back.
void eraseBeyondSeparators(QLineEdit* box, const QString& separators);
// The caret after the text (its trailing blanks left out), nothing selected, when the box gets
// the focus from the keyboard or the program (Tab, Enter); a click leaves it where it landed.
void caretToEndOnFocus(QLineEdit* box);

// Keeps the box's text in upper case, whether typed or written by the program, the cursor on the
// character it was on.
void keepUpperCase(QLineEdit* box);
// A box or label at least as wide as the longest text it shows, in its own font.
void widenToText(QWidget* w, const QString& longest);
// The captions beside a name with its reading above it (the reading component, or a reading box
// over a name box): "ふりがな" beside the upper half, the name's caption beside the lower, for
// the caption column of the row that holds the pair.
QLayout* readingAndNameCaptions(QWidget* parent, const QString& nameCaption);
// A reading box: a reading typed by hand in hiragana or full-width katakana is put into the width
// readings are stored in (half-width katakana) when the box is left; `changed` runs after such a
// change (a reading capture taking the new text over).
void keepReadingWidth(QLineEdit* box, std::function<void()> changed = {});

// ---- input method per box ----
// ImeMode, setImeMode and imeMode: platform/inputmethod.h.

// ---- what a box holds ----
// BoxKind, setBoxKind and boxKind: platform/inputmethod.h.

// A box for a part of a postal code typed in two boxes (the three digits, the four): a postal
// code box that takes digits only, at most `digits` of them. What is typed or pasted keeps its
// digits (full-width ones as half-width) up to that count; letters and signs are dropped. A
// stored code the window shows in it stays whole.
void postalCodePart(QLineEdit* box, int digits);

// ---- date box ----

// The year of a date typed in parts (an era, then its year, month and day) is a year of its era:
// one beyond the era's last year (昭和 ran 64 years; the running era up to kLastEraYear) is
// refused aloud, "昭和65年 という年は入力できません（昭和は64年までです）。", the box emptied, and
// false returned; true for a year of the era, an empty box, a text that is no number (the
// window's own rule says that) or no era chosen.
bool eraYearFitsOrSay(QLineEdit* box, const QString& era, QWidget* parent);
// The same, said as the box is left (not when another window comes to the front), for a box
// whose leaving no rule of the window handles; era gives the era shown beside it.
void refuseYearsBeyondEra(QLineEdit* box, std::function<QString()> era);

// A date entry box: the value is yyyymmdd (0 for none), shown in the era form "R 08/04/01" or in
// the display format the box is given; while the box has the focus it shows the era form, which
// is typed over (a click that gives it the focus puts the cursor on the digit clicked). It reads every form a date box shows and the usual typed forms: yyyymmdd;
// yyyy/mm/dd (also with "-" or ".", or as yyyy年mm月dd日); an era by name or letter with era
// year, month and day ("令和08年05月01日", "令和 08年05月01日", "R08/05/01", "R 08/05/01",
// "R8-5-1", "H31.5.1"). A text that is no date, no day of the era it names (平成31年5月1日:
// 令和 began on 2019/05/01), or a day beyond the last era year a date takes (令和809年, kLastEraYear)
// is refused with a message when the box is left, and the box shows the value it keeps. Enter
// takes the date as leaving does: a text that is no date is refused with the message and Enter
// goes no further. A key typed right after the whole date the box shows begins another date: the
// date shown is typed over (no date goes on after a date).
class EraDateBox : public QLineEdit {
public:
    explicit EraDateBox(QWidget* parent = nullptr);
    // The form the date is shown in while the box does not have the focus: "ggg" the era's
    // name, "g" its letter, "ee" the two-digit era year, "e" the era year, "yyyy", "mm" and "dd"
    // the calendar's year, month and day; any other character stands as it is
    // ("ggg ee年mm月dd日" shows 令和 08年04月01日, "gee年mm月" shows R08年04月).
    void setDisplayFormat(const QString& format);
    // The date the box holds: the text's date while the text reads as one (typed and not yet
    // left included), else the last value.
    qint32 value() const { return typedValue(); }
    qint32 typedValue() const;
    void setValue(qint32 yyyymmdd);
    // A box of a year and a month: a text without a day reads as the first of the month.
    void setMonthOnly(bool on) { m_monthOnly = on; }
    // The typed text as yyyymmdd; 0 for an empty text, -1 for a text that is no date, with the
    // message that says why in problem.
    static qint32 parse(const QString& text);
    static qint32 parse(const QString& text, QString* problem, bool dayOptional = false);
    // yyyymmdd in the era form, or in a display format; "" for 0.
    static QString display(qint32 yyyymmdd);
    static QString display(qint32 yyyymmdd, const QString& format);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The text the box shows for a value once it is left (its display format); a box that shows
    // its dates in a form of its own gives it here, and is left, refused and said as every date box.
    virtual QString leftText(qint32 yyyymmdd) const { return display(yyyymmdd, m_format); }
    // The form the date is typed in while the box has the focus.
    QString typingForm(qint32 yyyymmdd) const;

private:
    qint32 m_value = 0;
    QString m_clickedForm;  // the display form a click that gave the focus landed on, until it is taken
    bool m_monthOnly = false;
    QString m_format;  // empty: the era form
};

// ---- amount box ----

// An amount box: whatever reaches it (typing, pasting, setText of plain digits) is shown with
// thousands separators, the cursor kept on its digit. A separator the clerk types or pastes where
// none parts the thousands ("1,,2", "12,34", "1,5") stays as typed, also when the box is left, so
// that the store refuses the text by name; once the separators part the thousands again (or are
// gone) the box lays the text out as ever. While the clerk types, the digits stay as
// typed (a "0" left in front when the first digit is erased); leaving the box, or a text the
// program sets, shows the amount in its form (0 as an empty box).
class AmountBox : public QLineEdit {
public:
    explicit AmountBox(QWidget* parent = nullptr);
    // The amount shown (commas removed, read as typedNumber reads it, halves to even); 0 for an
    // empty text, and the number a text that is not one number starts with. A number beyond the
    // amount type is refused with a message as it is typed or set.
    qint64 value() const;
    // The text as the one reading takes it (typedGroupedNumber): what a window stores, or refuses
    // when it is not one number whole ("5e2", "1000円", a lone "-").
    TypedNumber typed() const;
    void setValue(qint64 amount);
    // The text as the box shows it: commas removed and trimmed; the whole part of a text that
    // reads as a number laid out in "###,###,###" (0 the empty text), a point and the digits
    // after it as typed (never rounded away: the store refuses them); any other text stays as it
    // is (without its commas).
    // typing: the text as it stands while it is typed (the digits kept as typed, leading zeros
    // included, only the separators laid out anew).
    static QString shown(const QString& text, bool typing = false);

protected:
    bool event(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void reformat();
    bool m_formatting = false;
    bool m_typing = false;  // the clerk's edit (a key, a paste, a drop) being handled
    bool m_strayKept = false;  // a separator the clerk typed where none parts the thousands, kept as typed
    QString m_accepted;  // the last text that held an amount the type can hold
};

// ---- passing through ----

// Passing through a box is not a change. A ChangeWatch keeps what each of its boxes showed when
// the window last settled it, and tells whether a box now holds something else (another text,
// another date of a date box, another amount of an amount box). A window settles its boxes when
// it brings a record into them or stores them (also while one of them has the focus), and settles
// a box once a rule has acted on its change. The rules that run when the user leaves a box of a
// loaded record (re-reading related data, filling other boxes from it, laying a stored text out,
// offering a typed name to a list) act only on a change; a text the program puts in on the user's
// behalf (an address looked up from a postal code) is one.
// A box with a composition open in it holds a change too, however it was settled.
// Typing is narrower: only what the clerk typed counts (platform/typedboxes.h, clerkEdits). A box
// the program filled (a copy of the name, a look-up, a default, what a picker put there) holds no
// typing, however it differs from what it was settled with.
class ChangeWatch : public QObject {
public:
    explicit ChangeWatch(QObject* parent);
    // A line edit (a date or amount box included), a combo box (its edit text), a text area, a
    // check box or option, a spin box, or an editable grid (its cells).
    void watch(QWidget* box);
    // Every such box under root, but those leftOut takes (a box that searches rather than holds
    // the record): a window's typing not stored is what any of them holds beyond what it was
    // settled with, whatever way the clerk left the box.
    void watchAll(QWidget* root, const std::function<bool(const QWidget*)>& leftOut = {});
    // Every box as it stands is no change; settle(box) the one box. A box settled shows the
    // window's own record: a value it took from another record no longer follows that record.
    void settle();
    void settle(const QWidget* box);
    // True also for a box not settled since it was watched, and for one not watched.
    bool changed(const QWidget* box) const;
    // Whether the clerk typed into the box since it was settled and it holds something else now:
    // the window's typing not stored.
    bool typed(const QWidget* box) const;
    bool anyTyped() const;
    // The boxes the clerk is working in: those the clerk typed into since they were settled (a
    // composition perhaps open in one), or that the program filled from the clerk's typing,
    // whatever they hold now; and those holding a value taken from another record than the
    // window's own (platform/typedboxes.h). A window following what another window stored of its
    // own record leaves them as they are; a box with the focus and nothing typed follows.
    QSet<const QWidget*> inUse() const;
    // Every box but those kept is no change as it stands; the kept ones keep what they were
    // settled with (typing in them stays typing).
    void settleAllBut(const QSet<const QWidget*>& kept);

private:
    bool typedSince(const QWidget* box) const;
    struct Settled {
        QString held;
        quint64 edits = 0;  // the clerk's edits of the box by then
    };
    QHash<const QWidget*, Settled> m_settled;
    QList<QWidget*> m_boxes;
};

// A flag column shown in a check box (or as the second of two options): every stored value but 0
// is set (older data holds Jet's True, -1; this program writes 1).
inline bool flagSet(qint64 stored) { return stored != 0; }
// What a flag box stores: the value it was shown with while it still shows it (set or not), so a
// stored -1 stays -1; a box the user changed stores 1 when set and 0 when not.
inline qint64 flagStored(bool set, qint64 shown) { return set == flagSet(shown) ? shown : set ? 1 : 0; }

// Says in one message which boxes hold a text that is not a number ("「…」は数値で入力して下さい。"),
// a fraction where a whole number is kept ("「…」は整数で入力して下さい。"), more decimal places than
// the field keeps ("「…」は小数点以下1桁までで入力して下さい。"), a minus number where
// none is kept ("「…」にマイナスの数値は入力できません。") and a number beyond their field's range
// ("「…」の数値が範囲外のため登録できません。"), with the boxes that hold no whole postal code
// (postal::notACodeMessage), and returns false; true, with nothing said, when none was refused.
bool numbersFitOrSay(const RefusedNumbers& refused, QWidget* parent);
bool numbersFitOrSay(const QStringList& outOfRange, QWidget* parent);

// ---- birthday group ----

// Adds to an era list the eras of M_年号 that begin in or after the year, in table order, each
// with its 計算 (era year + 計算 = Gregorian year) as item data; nothing is selected afterwards.
// A failure while reading ends the filling: the items read so far stay.
void fillEraList(QComboBox* list, int fromYear);
// Shows the full and the counting age of a birthday; an age below 0 shows nothing.
void showAges(QLabel* full, QLabel* counting, int year, int month, int day);

// ---- Enter/Down/Up chain ----

// One field of a chain: where Enter goes (computed when pressed, after the field's own step; a
// null target keeps the focus), whether Down acts like Enter, and where Up goes.
struct ChainStep {
    QWidget* field = nullptr;
    std::function<QWidget*()> enter;
    bool down = false;
    QWidget* up = nullptr;
};
// Shorthand for a fixed Enter target.
std::function<QWidget*()> to(QWidget* target);

// Walks a form's chain table. Fields with an Up or Down move use one KeyChain with the arrows,
// the others (combo boxes among them, which keep their arrows) one that reacts to Enter only.
class EntryChain : public QObject {
public:
    EntryChain(std::vector<ChainStep> steps, QObject* parent);
    // Called when Enter is pressed in a field of the chain, before the focus moves.
    std::function<void(QWidget* field)> entered;
    // Called for a target that cannot take the focus because a panel it lies on is hidden: may
    // show that panel. A target still hidden afterwards is not moved to (the focus stays).
    std::function<void(QWidget* target)> reveal;
    // Whether a line box reached by a move has its text selected (false: the caret is left
    // where it was, nothing selected).
    bool selectOnMove = true;
    // Moves as the key would from the field; false when the field is not in the table.
    bool press(QWidget* from, int key);
    const std::vector<ChainStep>& steps() const { return m_steps; }

private:
    std::vector<ChainStep> m_steps;
    KeyChain* m_arrows = nullptr;
    KeyChain* m_enterOnly = nullptr;
};

// The value of each field at its last Enter, for a form's changed flag: true when the clerk
// typed into the field since its previous Enter (or ever, at its first) and its text differs from
// the one it had then (or from empty). A text the program put in is no change.
class EnterValues {
public:
    bool entered(QWidget* field);

private:
    struct Entered {
        QString value;
        quint64 edits = 0;
    };
    QHash<QWidget*, Entered> m_values;
};

}  // namespace tavro
