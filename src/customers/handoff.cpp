/*
 * Builds addressee records and reads and writes the three hand-off files through SeqWriter,
 * SeqReader and the grid. TEMP.DAT holds only five texts per record. So writeTempDat reads the
 * file straight back and keeps that copy in a process-wide static, with the customer, car and kind
 * of each written record. readTempDat gives records their keys only when the whole file still
 * equals that copy. Writers report failures and replaced characters in message boxes, so callers
 * treat -1 or false as already reported.
 */
#include "customers/handoff.h"

#include "common/textnum.h"
#include "customers/kokyaku.h"
#include "platform/appfolder.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/seqfile.h"

#include <QFileInfo>

#include <algorithm>

namespace tavro::handoff {

namespace {

QString trimmed(const QString& s) { return puf_TrimSpace(s, 2); }

// A field as the files can carry it: no line breaks (a double quote the writer turns into ”).
QString fieldText(QString s) {
    // Line breaks are dropped, not replaced, so a field of A, CR LF, B is written as AB.
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}

QString path(const char* name) { return appFile(QString::fromUtf8(name)); }

void reportWriteFailure(const char* name, const QString& why) {
    MsgBox(QString::fromUtf8(name) + QStringLiteral(" を書き込めませんでした。\r\n") + why, vbCritical);
}

void warnReplaced(const char* name, const QString& chars) {
    if (chars.isEmpty()) return;
    MsgBox(QString::fromUtf8(name) + QStringLiteral(" に書けない文字を〓に置き換えました：") + chars, vbExclamation);
}

// Position of the first of the two markers, -1 when neither occurs.
qsizetype firstMarker(const QString& name, const QString& fullWidth, const QString& halfWidth) {
    // Example: in (有)山田（有）, the half-width form at 0 wins over the full-width one at 5.
    const qsizetype a = name.indexOf(fullWidth);
    const qsizetype b = name.indexOf(halfWidth);
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}

// The records of TEMP.DAT as read; cut tells whether a last record cut short was left out.
std::optional<std::vector<AddressRecord>> readAddressFile(const QString& file, bool& cut) {
    cut = false;
    // A missing file and one that cannot be opened both give nullopt.
    if (!QFileInfo(file).isFile()) return std::nullopt;
    SeqReader r;
    if (!r.open(file)) return std::nullopt;
    // The 5 matches the five fields each record reads below.
    cut = r.dropCutLastRecord(5);
    std::vector<AddressRecord> records;
    while (!r.atEnd()) {
        AddressRecord rec;
        rec.postal = r.readText();
        rec.address1 = r.readText();
        rec.address2 = r.readText();
        rec.samakata = r.readText();
        rec.name = r.readText();
        // A read failing part-way stops the list at the records complete so far, without setting
        // cut.
        if (r.failed()) break;
        records.push_back(rec);
    }
    return records;
}

// TEMP.DAT as this program wrote it last, read back, with the customers its writer gave: the file
// cannot carry them.
std::vector<AddressRecord>& lastWritten() {
    // Held for the life of the process only. A write by another process makes readTempDat's
    // comparison fail, and the records come back with no keys.
    static std::vector<AddressRecord> written;
    return written;
}

// Copies only the keys; the five texts stay as read from the file.
void takeKeys(AddressRecord& to, const AddressRecord& from) {
    to.customer = from.customer;
    to.vehicle = from.vehicle;
    to.kind = from.kind;
}

}  // namespace

QString defaultListTitle() { return QStringLiteral("一覧表印刷"); }

QString companyAbbreviation(const QString& name) {
    QString result = name;
    qsizetype at = firstMarker(result, QStringLiteral("（有）"), QStringLiteral("(有)"));
    // Both markers are three characters, so replace(at, 3) swaps exactly the marker: (株)山田商店
    // becomes ㈱山田商店. It returns after the 有 form, so a name holding both keeps its 株 form.
    if (at >= 0) return result.replace(at, 3, QStringLiteral("㈲"));
    at = firstMarker(result, QStringLiteral("（株）"), QStringLiteral("(株)"));
    if (at >= 0) return result.replace(at, 3, QStringLiteral("㈱"));
    return result;
}

AddressRecord labelRecord(const QString& postal, const QString& address1, const QString& address2,
                          const QString& samakata, const QString& name) {
    return {trimmed(postal), trimmed(address1), trimmed(address2), trimmed(samakata), trimmed(name)};
}

AddressRecord postcardRecord(const QString& postal, const QString& address1, const QString& address2,
                             const QString& samakata, const QString& name) {
    AddressRecord r = labelRecord(postal, address1, address2, samakata, name);
    r.name = companyAbbreviation(r.name);
    r.address1 = puf_KanjiDigits(r.address1);
    r.address2 = puf_KanjiDigits(r.address2);
    return r;
}

AddressRecord addresseeRecord(AddresseeKind kind, const QString& postal, const QString& address1, const QString& address2,
                              const QString& household, const QString& name) {
    AddressRecord r;
    switch (kind) {
    case AddresseeKind::None:
    // None is built as a plain postcard.
    case AddresseeKind::Postcard: r = postcardRecord(postal, address1, address2, {}, name); break;
    case AddresseeKind::PostcardWithHousehold: r = postcardRecord(postal, address1, address2, household, name); break;
    case AddresseeKind::Label: r = labelRecord(postal, address1, address2, household, name); break;
    case AddresseeKind::Card:
        // Card uses QString::trimmed, not trimmed(), and keeps the company form. Example: 123-4567
        // becomes 1234567. samakata stays empty.
        r.postal = trimmed(postal).remove(u'-');
        r.address1 = puf_KanjiDigits(address1.trimmed());
        r.address2 = puf_KanjiDigits(address2.trimmed());
        r.name = name.trimmed();
        break;
    }
    r.kind = kind;
    return r;
}

AddressRecord addresseeOf(AddresseeKind kind, const typKokyaku& k) {
    return addresseeRecord(kind, k.郵便番号, k.住所1, k.住所2, k.氏名, k.顧客名);
}

QStringList addresseeTexts(const AddressRecord& r) { return {r.postal, r.address1, r.address2, r.samakata, r.name}; }

QStringList addresseeCaptions() {
    return {QStringLiteral("郵便番号"), QStringLiteral("住所１"), QStringLiteral("住所２"), QStringLiteral("様方"), QStringLiteral("名前")};
}

bool isAddressable(const AddressRecord& r) { return !trimmed(r.name).isEmpty() && !trimmed(r.address1).isEmpty(); }

int writeTempDat(const std::vector<AddressRecord>& records) {
    SeqWriter w(path(files::TempDat), SeqWriter::Mode::Replace, SeqWriter::Unencodable::Replace);
    int count = 0;
    std::vector<const AddressRecord*> keys;
    // Cleared before writing, so after a failed commit or an unmatched read-back, no later read
    // attaches keys left from an older file.
    lastWritten().clear();
    for (const AddressRecord& r : records) {
        if (!isAddressable(r)) continue;
        // These are pointers into the caller's records, used only before this function returns.
        // keys lines up with the records written, not with every record given.
        keys.push_back(&r);
        w.text(fieldText(r.postal))
            .text(fieldText(r.address1))
            .text(fieldText(r.address2))
            .text(fieldText(r.samakata))
            .text(fieldText(r.name))
            .endRecord();
        ++count;
    }
    if (!w.commit()) {
        reportWriteFailure(files::TempDat, w.errorString());
        return -1;
    }
    // The records as a reader will find them (a character replaced, a quote turned), each with
    // the customer and car it was written for, and how.
    bool cut = false;
    // The copy is kept only when the read-back has exactly one record per written one and none was
    // cut, so index i pairs with keys[i].
    if (Addressees back = readAddressFile(path(files::TempDat), cut); back && !cut && back->size() == keys.size()) {
        for (size_t i = 0; i < keys.size(); ++i) takeKeys((*back)[i], *keys[i]);
        lastWritten() = std::move(*back);
    }
    // Reached only after a successful commit; a failed write returns before warning of replaced
    // characters.
    warnReplaced(files::TempDat, w.unencodable());
    return count;
}

bool writeTempDatForPrinter(const std::vector<AddressRecord>& records) {
    const int written = writeTempDat(records);
    if (written < 0) return false;
    // Zero means every record lacked a name or a first address line.
    if (written == 0) {
        MsgBox(QStringLiteral("データがありません！"), vbCritical);
        return false;
    }
    return true;
}

Addressees readTempDat(bool sayCut) {
    const QString file = path(files::TempDat);
    bool cut = false;
    Addressees records = readAddressFile(file, cut);
    if (!records) return std::nullopt;
    // records->size() counts the records kept, leaving out the cut one.
    if (cut && sayCut) MsgBox(cutFileText(file, int(records->size())), vbExclamation);
    // The file this program wrote last: each record is the customer it was written for.
    const std::vector<AddressRecord>& written = lastWritten();
    // Records match by operator==, on the five texts only. Any difference in count or text leaves
    // every record with customer 0, vehicle 0 and kind None.
    if (!cut && written.size() == records->size() && std::equal(written.begin(), written.end(), records->begin()))
        for (size_t i = 0; i < written.size(); ++i) takeKeys((*records)[i], written[i]);
    return records;
}

bool writeTitlDat(const QString& title) {
    SeqWriter w(path(files::TitlDat), SeqWriter::Mode::Replace, SeqWriter::Unencodable::Replace);
    w.text(fieldText(title)).endRecord();
    if (!w.commit()) {
        reportWriteFailure(files::TitlDat, w.errorString());
        return false;
    }
    warnReplaced(files::TitlDat, w.unencodable());
    return true;
}

std::optional<QString> readTitlDat() {
    const QString file = path(files::TitlDat);
    if (!QFileInfo(file).isFile()) return std::nullopt;
    SeqReader r;
    if (!r.open(file)) return std::nullopt;
    return r.readText();
}

bool saveHyouVsg(Grid& grid) {
    if (!grid.saveGrid(path(files::HyouVsg))) {
        reportWriteFailure(files::HyouVsg, grid.errorString());
        return false;
    }
    return true;
}

bool loadHyouVsg(Grid& grid) { return grid.loadGrid(path(files::HyouVsg)); }

// Short-circuits: when TITL.DAT fails, hyou.vsg is not saved, and any earlier grid file stays.
bool writeListForPrint(const QString& title, Grid& grid) { return writeTitlDat(title) && saveHyouVsg(grid); }

}  // namespace tavro::handoff
