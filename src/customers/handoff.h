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

struct typKokyaku;

namespace tavro {
class Grid;
}

namespace tavro::handoff {

// How an opener makes an addressee from a customer's postal code, address lines, person's name
// (氏名) and name (顧客名), whether it reads them from its boxes or list cells or from the customer
// as stored: the one definition of each kind of hand-off, so that a window that took the addressee
// can tell which values the opener's clerk typed and follow the others.
enum class AddresseeKind {
    None,                   // no definition known: nothing is followed
    Postcard,               // postcardRecord, no 様方 (the due lists)
    PostcardWithHousehold,  // postcardRecord, the person's name as 様方 (the customer list)
    Label,                  // labelRecord, the person's name as 様方
    Card,                   // the quick card of one customer: the postal code's digits, the address lines
                            // in kanji digits, the name as it is, no 様方
};

struct AddressRecord {
    QString postal;    // "123-4567" or "1234567"
    QString address1;
    QString address2;
    QString samakata;  // second name line (様方)
    QString name;
    // The customer the address is (0: not known). The file holds the five texts only: a record
    // read back carries the customer its writer gave it while the file is the one this program
    // wrote last, so that a window holding it can follow the customer as stored since.
    qint32 customer = 0;
    // The car the addressee was listed for (0: the customer alone), and how the opener made it;
    // they travel beside the file as the customer does.
    qint32 vehicle = 0;
    AddresseeKind kind = AddresseeKind::None;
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
// The addressee of that kind made from the texts an opener shows.
AddressRecord addresseeRecord(AddresseeKind kind, const QString& postal, const QString& address1, const QString& address2,
                              const QString& household, const QString& name);
// The addressee of that kind the customer gives as stored.
AddressRecord addresseeOf(AddresseeKind kind, const typKokyaku& customer);
// The five texts in their order (郵便番号, 住所１, 住所２, 様方, 名前), and back.
QStringList addresseeTexts(const AddressRecord& r);
QStringList addresseeCaptions();
constexpr int kAddresseeNameText = 4;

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
