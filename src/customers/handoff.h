#pragma once
// The hand-off files between the lists and the printing windows, in the program folder:
//
//   TEMP.DAT  address records for postcards and label sheets: one line per addressee with five
//             quoted texts (postal code, address 1, address 2, second name line, name), CP932,
//             CR LF;
//   TITL.DAT  the title of a list to print: one quoted text;
//   hyou.vsg  the list to print: a grid saved whole (captions, hidden columns and widths kept).
//
// Every window that writes or reads them does it here. Writers replace the file only once it is
// written whole; a field cannot carry a line break (dropped) or a double quote (written as ”);
// a character Shift-JIS cannot hold is written as 〓 and named in a warning.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavro {
class Grid;
}

namespace tavro::handoff {

struct AddressRecord {
    QString postal;    // "123-4567" or "1234567"
    QString address1;
    QString address2;
    QString samakata;  // second name line (様方)
    QString name;
    // The customer the address is (0: not known). The file holds the five texts only: a record
    // read back carries the customer its writer gave it while the file is the one this program
    // wrote last, so that a window holding it can leave out a customer deleted since.
    qint32 customer = 0;
    // The same addressee: the five texts.
    bool operator==(const AddressRecord& o) const {
        return postal == o.postal && address1 == o.address1 && address2 == o.address2 && samakata == o.samakata &&
               name == o.name;
    }
};

// The title the list print editor uses when TITL.DAT does not exist.
QString defaultListTitle();  // 一覧表印刷

// A name with its company form abbreviated for a postcard: the first （有） or (有) becomes ㈲
// where it stands; without one, the first （株） or (株) becomes ㈱.
QString companyAbbreviation(const QString& name);

// A postcard record: every field trimmed, the name's company form abbreviated, the address lines
// in kanji digits. A label record: every field trimmed, as listed.
AddressRecord postcardRecord(const QString& postal, const QString& address1, const QString& address2,
                             const QString& samakata, const QString& name);
AddressRecord labelRecord(const QString& postal, const QString& address1, const QString& address2,
                          const QString& samakata, const QString& name);
// A record is written only when its name and its first address line are not empty.
bool isAddressable(const AddressRecord& r);

// Writes TEMP.DAT with the addressable records and returns how many were written (-1 on a
// failure). Replaced characters are named in a warning box; a failure is reported in a box and
// leaves any earlier file as it was.
int writeTempDat(const std::vector<AddressRecord>& records);
// Writes TEMP.DAT like writeTempDat; when no record was written it says "データがありません！".
// True when the printer window may be opened (at least one record, file written whole).
bool writeTempDatForPrinter(const std::vector<AddressRecord>& records);
// The addressees a window took from TEMP.DAT; nullopt when there was no file to take.
using Addressees = std::optional<std::vector<AddressRecord>>;

// The records of TEMP.DAT in file order; nullopt when the file does not exist or cannot be read.
// Each carries the customer its writer gave it when the file is the one writeTempDat wrote last.
// A last record cut short is said in a box (unless sayCut is false) and left out. A window reads
// the file once, when it opens, and keeps what it took: another window writing the file
// afterwards changes nothing it shows, prints or hands on.
Addressees readTempDat(bool sayCut = true);

// TITL.DAT: written with one title (reported on failure); read back (nullopt when missing).
bool writeTitlDat(const QString& title);
std::optional<QString> readTitlDat();

// hyou.vsg: the grid saved whole (reported on failure) and loaded back.
bool saveHyouVsg(Grid& grid);
bool loadHyouVsg(Grid& grid);

// Writes TITL.DAT and hyou.vsg for the list print editor; true when both were written whole.
bool writeListForPrint(const QString& title, Grid& grid);

}  // namespace tavro::handoff
