#pragma once
// Kana reading splitter: keeps one reading (half-width katakana) per character of a name while the
// name is typed, so that the reading box shows the name's reading also after insertions in the
// middle and deletions.
//
// The state is a 1-based list of readings with a character count, an append cursor, the caret index
// and the last captured reading. The consoles share one process-wide state (g_YomiState and the
// g_Yomi... names below); the reading-capture control keeps one per instance.
//
// Every operation keeps the joined reading equal to the readings it was given: where the fixed
// division rules would drop or repeat a letter, the reading is divided by syllables instead.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavro {

class YomiState {
public:
    // Readings per character; Yomi[0] holds entry 1. Never empty: a cleared state holds one
    // empty entry. Entries may be empty (a name loaded without a reading keeps empty entries for
    // its characters, and characters typed after them still get theirs).
    QStringList Yomi{QString()};
    qint16 YomiCount = 0;   // characters of the name when the last change was handled
    qint16 YomiPos = 0;     // append cursor: the entry the last appended reading went to
    qint16 YomiCaret = 0;   // where the caret stood after the last handled change (0: before the first)
    QString YomiCapture;    // reading captured at the last change; " " after it was handed out

    // Back to the cleared state (the callers do this when their name box becomes empty).
    void clear();

    // Entry i (1-based); empty beyond the array's upper bound.
    QString entry(int i) const;
    int upperBound() const { return static_cast<int>(Yomi.size()); }

    // The whole reading: the entries concatenated.
    QString join() const;
    // Whether any entry holds a reading.
    bool hasReading() const;

    // Removes the reading of the character at pos (1-based) before it leaves the name. Returns the
    // whole reading after the deletion; an empty text (nothing changed) when pos is beyond the
    // counted characters or no entry holds a reading. YomiCount is left to the caller; the append
    // cursor moves down with the entries.
    QString deleteReading(int pos);

    // Readings for count characters inserted at pos (1-based) before the end of the name;
    // newTotal is the new number of characters. Always returns 0.
    int insertReading(int pos, int count, int newTotal, const QString& insertedText,
                      const QString& reading);

    // Readings for the characters appended at the end (newCount - YomiCount of them), placed from
    // the append cursor on. Always returns 0.
    int distributeReading(int newCount, const QString& reading);

    // Divides a reading over n characters into parts (resized to n). Returns true when n > 1;
    // for n < 2 parts is left untouched. The parts always join back to the reading.
    static bool splitReading(const QString& reading, int n, QStringList& parts);

    // Follows any change of the name from oldText to newText (typing, deleting, replacing a
    // selection, pasting, a text set by the program): the readings of the characters that stayed
    // are kept, removed characters lose theirs, inserted characters share `reading`; a change that
    // brings no reading (`reading` blank: a paste, keys typed without the input method) in place
    // of characters gives the characters it puts in the readings of those it replaced, so the
    // reading stays whole for the clerk to correct. Characters
    // are whole characters (a surrogate pair is one). caret is the caret position (in UTF-16
    // units, as the box gives it) after the change; the inserted part is taken to end at or
    // before it. Returns true when the reading box should show join() now (the state had or has a
    // reading).
    bool followEdit(const QString& oldText, const QString& newText, int caret, const QString& reading);

    // Gives the characters of a name of `chars` characters the whole reading `reading` (a reading
    // set or corrected as a whole), divided over them.
    void assignReading(int chars, const QString& reading);

private:
    QString& at(int i);          // entry i, growing the array to it
    void removeEntries(int pos, int n);
    bool distributeByRules(int n, const QString& reading);  // false: the rules cannot place it
    void insertByRules(int pos, int count, const QString& reading);
    static bool splitByRules(const QString& reading, int n, QStringList& parts);
};

// Divides a reading into n parts by syllables (a letter with its voicing marks, small kana,
// long-vowel marks and ﾝ), as evenly as possible: earlier characters take the extra syllables;
// with fewer syllables than characters the last characters get empty parts. Joins back exactly.
QStringList splitBySyllables(const QString& reading, int n);

}  // namespace tavro

// The consoles' process-wide reading state and its five operations.
extern tavro::YomiState g_YomiState;
extern QStringList& g_Yomi;  // g_Yomi[0] is entry 1
extern qint16& g_YomiCount;
extern qint16& g_YomiPos;
extern qint16& g_YomiCaret;
extern QString& g_YomiCapture;

QString puf_JoinReadings();
QString puf_DeleteReading(qint16 pos);
qint16 puf_InsertReading(qint16 pos, qint16 count, qint16 newTotal, const QString& insertedText,
                         const QString& reading);
qint16 puf_DistributeReading(qint16 newCount, const QString& reading);
// True (-1) when n > 1, else False (0).
qint16 puf_SplitReading(const QString& reading, qint16 n, QStringList& parts);
