#include "slips/feelists.h"

#include "platform/appfolder.h"
#include "platform/msgbox.h"
#include "platform/seqfile.h"

#include <QFileInfo>

namespace tavro::slips {

const FeeListDef kFeeLists[kFeeListCount] = {
    {"自賠責保険料", files::FeeLists[0]}, {"重量税", files::FeeLists[1]},     {"代行料", files::FeeLists[2]},
    {"印紙料", files::FeeLists[3]},       {"自動車税", files::FeeLists[4]},   {"JAF", files::FeeLists[5]},
    {"任意保険料", files::FeeLists[6]},   {"レバレート", files::FeeLists[7]},
};

QList<FeeEntry> readFeeList(const QString& path) {
    QList<FeeEntry> out;
    SeqReader in;
    if (!QFileInfo(path).isFile() || !in.open(path)) return out;
    const bool cut = in.dropCutLastRecord(2);
    while (!in.atEnd()) {
        FeeEntry e;
        e.amount = in.readText();
        if (in.failed()) break;
        e.description = in.readText();
        if (in.failed()) break;
        out << e;
    }
    if (cut) MsgBox(cutFileText(path, int(out.size())), vbExclamation);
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
