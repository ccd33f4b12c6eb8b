#pragma once
// What a window took from another window's hand-off follows the records it came from: the cards
// and labels of the addressees a list or a console handed on, the A4 certificate copy and the
// 自賠責 entry of the console's customer and car.
//
// Each row of a hand-off was written for a customer (and a car), and the hand-off's own definition
// makes the row's values from those records as stored (the same definition its opener writes
// with). A value the opener showed as stored follows its record: another window's store (or a
// write of another program, found when the window looks again before it prints) shows and prints
// the value stored now, and the window says so. A value the opener's clerk had typed (it differed
// from what the records gave when it was handed) is the clerk's: it stays as handed, and a stored
// change beside it is said in the window and asked about before the print (No the default). A row
// whose customer was deleted, or whose car was deleted or went to another customer, is left out
// and said.
#include "shell/recordchanges.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QWidget;
struct typKokyaku;
struct typSyaryo;

namespace tavro::customers {

class HandedValues {
public:
    // One row of a hand-off: the records it was written for, and its values as handed.
    struct Row {
        qint32 customer = 0;  // 0: written for no stored customer (nothing to follow)
        qint32 vehicle = 0;   // 0: for the customer alone
        QStringList values;
    };
    // The hand-off's definition: a row's values from its records as stored (car: null for a row
    // written for the customer alone).
    using Definition = std::function<QStringList(int row, const typKokyaku& customer, const typSyaryo* car)>;

    // How the window names what it took.
    struct Wording {
        QString what;        // what a row is to the window: "宛先"
        int nameColumn = 0;  // the column that names a row's addressee
        bool saysGone = true;  // false: the window says a delete or a move itself (the pair it shows)
    };
    // notice: where the window says what became of what it took (it keeps the text it shows
    // before the first line of its own); captions: each column as the window names it.
    HandedValues(QWidget* window, QLabel* notice, QStringList captions, Definition definition, Wording wording);
    ~HandedValues();
    HandedValues(const HandedValues&) = delete;
    HandedValues& operator=(const HandedValues&) = delete;

    // The rows a window takes when it opens (or takes anew); what the records give now is what
    // they gave when handed.
    void take(std::vector<Row> rows);

    int rows() const { return int(m_rows.size()); }
    const Row& row(int i) const { return m_rows[size_t(i)].now; }
    // The value to show and print now: as handed, or as its record stores it since.
    QString value(int row, int column) const;
    // The customer deleted, or the car deleted or gone to another customer.
    bool leftOut(int row) const { return !m_rows[size_t(row)].gone.isEmpty(); }
    // Whether the clerk of the opener typed the value (it stays as handed).
    bool typed(int row, int column) const;

    // Told, after the records were read again, of each row whose shown values followed them (a
    // row left out is told too, with no columns).
    std::function<void(int row, const QList<int>& columns)> followed;

    // Reads the rows' records again from what is stored now (another program may have written
    // them without a notice this program hears) and shows what followed; then, over a value typed
    // whose record stores something else since it was handed, asks before the window does it
    // (doing: "印刷します"; No the default). True when the window may go on.
    bool mayActOn(const QString& doing);

    // The lines the window says, in order (empty: nothing became of what it took).
    QStringList said() const;

    // Each column as the window names it, and the values the hand-off's definition gives a row
    // from its records as stored now (empty when its customer is not stored or cannot be read).
    const QStringList& captions() const { return m_captions; }
    QStringList storedNow(int row) const;

private:
    enum class Gone { None, Customer, Car, Moved };
    struct Held {
        Row now;                          // the values shown now (those followed included)
        std::optional<QStringList> given; // what the records gave when the row was handed, or when it last followed
        QList<bool> typed;                // by column: typed by the opener's clerk
        QStringList typedBeside;          // by column: a stored value beside a typed one (empty: none)
        QString gone;                     // why the row is left out, as said
        Gone goneWhy = Gone::None;
        QStringList followedNow;          // captions of the columns that followed a store
    };
    void heard(const RecordChanges& changes);
    // Reads again the rows `which` takes, tells what followed and shows what the window says.
    void followRows(const std::function<bool(const Row&)>& which);
    // What the row's records give as stored now (none: the customer is not stored, or cannot be
    // read now); says why the row is left out, if it is.
    std::optional<QStringList> storedValues(Held& h);
    // Reads a row's records again: the columns whose shown values followed them; true when what it
    // shows or says changed.
    bool readAgain(Held& h, QList<int>& columns);
    void show();
    QString nameOf(const Held& h) const;
    QString typedBesideText(const Held& h, int column) const;

    QPointer<QWidget> m_window;
    QPointer<QLabel> m_notice;
    QString m_base;  // what the notice said before this piece said anything
    QStringList m_captions;
    Definition m_definition;
    Wording m_wording;
    std::vector<Held> m_rows;
    QObject* m_listener = nullptr;
};

// The hand-offs a window follows.
QList<HandedValues*> handedValuesIn(const QWidget* window);

}  // namespace tavro::customers
