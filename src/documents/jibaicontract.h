#pragma once
// The compulsory-insurance (自賠責) application as data: the entries of the application window,
// the hand-off grid Jibai.vsg they make, the certificate log row D_契約 they make, and the
// insurer list M_保険会社. Both tables live in the layout file JIBAIPRN97.mdb; each use opens
// and closes its own connection to it.
#include "common/fieldrange.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace tavro {
class Grid;
}

namespace tavro::jibai {

// The entries as the window holds them, texts as typed.
struct Entries {
    qint32 insurerId = 1;
    QString insurerName;                // Combo2
    std::array<QString, 3> created;     // Text10: era year, month, day of the application
    QString certificate;                // txt証明書番号
    std::array<QString, 4> plate;       // Text1: office, class number, kana, number
    QString chassis;                    // Text2
    std::array<QString, 3> from;        // Text3: period start
    QString months;                     // Text5
    std::array<QString, 3> to;          // Text4: period end
    std::array<QString, 3> next;        // Text6: next inspection expiry
    std::array<QString, 2> address;     // Text7
    QString name;                       // Text8
    QString phone;                      // Text9
    QString kind, use, base, own;       // Combo1(0) 種別, (1) 用途, (2) 本拠地, (3) 自事
    std::array<QString, 3> amounts;     // ImN as shown: 保険料, 手数料, 入金保険料 ("25,070")
    QString carName;                    // Text12
    std::array<QString, 4> agent;       // Text11
    bool voided = false;                // Check1
    bool operator==(const Entries&) const = default;
};

// Today's era for the date labels and the date numbers: its name and the Gregorian year of its
// year 0 (令和, 2018).
struct Era {
    QString name;
    int offset = 0;
};
Era currentEra();

// Jibai.vsg: 37 columns, column 0 empty, the names of row 0 and the values of row 1.
QStringList jibaiCaptions();
QStringList jibaiValues(const Entries& e);
// Makes the grid the two rows of Jibai.vsg (the caller saves it).
void fillJibaiGrid(Grid& g, const Entries& e);

// A date part as the log stores it: its whole value when the text is one number above 0 that its
// column holds.
std::optional<int> datePart(const QString& text);
// The entries' numbers the log cannot store as typed (a date part, the period, an amount), by
// their hand-off captions ("期間", "保険料"): a text that is not one number, a negative date part
// or period, a number beyond its column. Nothing may be logged or printed while one is refused.
RefusedNumbers refusedNumbers(const Entries& e);
// yyyymmdd of an era date when year, month and day are all given and name a real day; 0 else.
qint32 dateNumber(const std::array<QString, 3>& parts, int eraOffset);

// The log row: the fields written, in table order; a field left out stays Null.
using LogRow = std::vector<std::pair<QString, QVariant>>;
LogRow logRow(const Entries& e, int eraOffset);
// Appends the row to D_契約. Throws DbError.
void appendLogRow(const LogRow& row);

// The insurers with a name, in stored order; throws DbError.
struct Insurer {
    qint32 id = 0;
    QString name;
};
std::vector<Insurer> insurers();
// The agent number and commission at an insurer (each only when stored); nullopt when there is
// no such insurer. Throws DbError.
struct InsurerTerms {
    std::optional<QString> agentNumber;
    std::optional<qint64> commission;
};
std::optional<InsurerTerms> insurerTerms(qint32 id);

}  // namespace tavro::jibai
