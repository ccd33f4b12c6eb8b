/*
 * Loads the five sender lines from the first record of the user data file, trimming each field;
 * the third line joins two fields with a hyphen.
 */
#include "common/userdat.h"

#include "common/textnum.h"
#include "platform/appfolder.h"
#include "platform/seqfile.h"

#include <QFileInfo>

QString g_Sender[5];

void pus_ReadUserDat() {
    const QString path = tavro::appFile(QString::fromUtf8(tavro::files::UserDat));
    // Cleared first, so a missing or unopenable file leaves five empty lines rather than those of
    // an earlier call.
    for (QString& s : g_Sender) s.clear();
    if (!QFileInfo::exists(path)) return;
    tavro::SeqReader in;
    if (!in.open(path)) return;
    const QStringList items = in.readRecord();
    QString f[6];
    for (int i = 0; i < 6 && i < items.size(); ++i) f[i] = items[i];
    auto clean = [](const QString& s) { return puf_TrimNull(s).trimmed(); };
    g_Sender[0] = clean(f[0]);
    g_Sender[1] = clean(f[1]);
    g_Sender[2] = puf_KanjiDigits(clean(f[2])) + u'-' + puf_KanjiDigits(clean(f[3]));
    g_Sender[3] = puf_KanjiDigits(clean(f[4]));
    g_Sender[4] = puf_KanjiDigits(clean(f[5]));
}
