#include "slips/feelists.h"

#include "platform/seqfile.h"

#include <QFileInfo>

namespace tavro::slips {

const FeeListDef kFeeLists[kFeeListCount] = {
    {"自賠責保険料", "JIBAI.TXT"}, {"重量税", "JYURYOU.TXT"},  {"代行料", "DAIKOU.TXT"},  {"印紙料", "INSI.TXT"},
    {"自動車税", "JDOUSYA.TXT"},   {"JAF", "JAF.TXT"},          {"任意保険料", "NINI.TXT"}, {"レバレート", "REVA.TXT"},
};

QList<FeeEntry> readFeeList(const QString& path) {
    QList<FeeEntry> out;
    SeqReader in;
    if (!QFileInfo(path).isFile() || !in.open(path)) return out;
    while (!in.atEnd()) {
        FeeEntry e;
        e.amount = in.readText();
        if (in.failed()) break;
        e.description = in.readText();
        if (in.failed()) break;
        out << e;
    }
    return out;
}

bool writeFeeList(const QString& path, const QList<FeeEntry>& entries, QString* error) {
    SeqWriter out(path, SeqWriter::Mode::Replace, SeqWriter::Unencodable::Refuse);
    for (const FeeEntry& e : entries) out.text(e.amount.trimmed()).text(e.description.trimmed()).endRecord();
    if (out.commit()) return true;
    if (error) *error = out.errorString();
    return false;
}

}  // namespace tavro::slips
