/*
 * Builds or brings up to date a program folder in a fixed sequence: it resolves the folder, clears
 * leftover temporaries when no running copy holds the lock, copies the program and its libraries,
 * makes the side folders, creates or upgrades each database file the schema names, runs the
 * shipped seeds, and then places the shipped data files. Every message goes through one say/error
 * pair. That pair collects the message into SetupResult and forwards it to the caller's log, and
 * seeds are handed the same channel. upgradeDatabase first asks addMissing what is missing without
 * applying anything, backs the file up, and then applies the changes in one transaction.
 * AppFolderScope keeps appFolder() on the new folder for the whole run.
 */
#include "setup/programfolder.h"

#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/rowcounts.h"
#include "platform/runninglock.h"
#include "platform/smallfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tavro::setup {

namespace {

// Points the program folder at the folder being made while setup runs, so that a seed that
// builds a path through appFile() writes into it; restores the previous folder afterwards.
class AppFolderScope {
public:
    // Saves the current program folder before switching, so the destructor can put it back.
    explicit AppFolderScope(const QString& folder) : m_previous(appFolder()) { setAppFolder(folder); }
    ~AppFolderScope() {
        // When the saved folder was the application directory, an empty folder is restored instead
        // of that explicit path. Without a QCoreApplication instance, the saved path is restored
        // as it was.
        const bool wasDefault = QCoreApplication::instance() &&
                                QDir::cleanPath(m_previous) == QDir::cleanPath(QCoreApplication::applicationDirPath());
        setAppFolder(wasDefault ? QString() : m_previous);
    }
    AppFolderScope(const AppFolderScope&) = delete;
    AppFolderScope& operator=(const AppFolderScope&) = delete;

private:
    QString m_previous;
};

// Compares sizes before opening either file. It returns false when either file cannot be opened.
// Two empty files count as equal, because the loop never runs.
bool sameContent(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (fa.size() != fb.size()) return false;
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    while (!fa.atEnd()) {
        // Both files have the same size, so chunks of 64 KiB read from each stay aligned and a
        // mismatch anywhere shows up in one of them.
        if (fa.read(1 << 16) != fb.read(1 << 16)) return false;
    }
    return true;
}

// Copies src over dest through the small-file writer, so that dest is either the old or the new
// file, never half written. Permissions travel with the copy.
bool replaceFile(const QString& src, const QString& dest, QString* error) {
    QString why;
    if (copyFileThroughWriter(src, dest, &why, true)) return true;
    *error = QStringLiteral("%1 を %2 へコピーできません：%3").arg(src, dest, why);
    return false;
}

// For table T and columns {a, b} this gives ix_T_a_b. The existence check and the CREATE statement
// both build the name here, so they always agree.
QString indexName(const schema::Table& t, const QStringList& cols) {
    return QStringLiteral("ix_%1_%2").arg(t.name, cols.join(u'_'));
}

QString indexSql(const schema::Table& t, const QStringList& cols) {
    QStringList q;
    for (const auto& c : cols) q << quoteName(c);
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(quoteName(indexName(t, cols)), quoteName(t.name), q.join(u", "));
}

// Compares without regard to case. It serves for column names, database file names and shipped
// file names alike.
bool containsName(const QStringList& names, const QString& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

// The name is path + ".bak-" + a 14-digit timestamp. If that file already exists, "-2", "-3" and
// so on are appended until a free name is found.
QString freeBackupName(const QString& path, const QDateTime& when) {
    const QString base = path + QStringLiteral(".bak-") + when.toString(QStringLiteral("yyyyMMddhhmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n) name = base + QStringLiteral("-%1").arg(n);
    return name;
}

// Only non-empty lists appear, joined with "; ". An empty change set gives an empty string.
QString describe(const DatabaseChanges& ch) {
    QStringList parts;
    if (!ch.addedTables.isEmpty()) parts << QStringLiteral("表を追加: %1").arg(ch.addedTables.join(u", "));
    if (!ch.addedColumns.isEmpty()) parts << QStringLiteral("列を追加: %1").arg(ch.addedColumns.join(u", "));
    if (!ch.addedIndexes.isEmpty()) parts << QStringLiteral("索引を追加: %1").arg(ch.addedIndexes.join(u", "));
    if (!ch.addedCounts.isEmpty()) parts << QStringLiteral("件数の記録を追加: %1").arg(ch.addedCounts.join(u", "));
    return parts.join(QStringLiteral("; "));
}

}  // namespace

// Tries the candidates in order: exeDir/data, then TAVRO_SOURCE_DIR/data when that variable is
// set, then exeDir/../../data. It returns the first one that is a directory as a clean absolute
// path, or empty when none is.
QString findDataDir(const QString& exeDir) {
    QStringList candidates{exeDir + QStringLiteral("/data")};
    const QString source = qEnvironmentVariable("TAVRO_SOURCE_DIR");
    if (!source.isEmpty()) candidates << source + QStringLiteral("/data");
    candidates << exeDir + QStringLiteral("/../../data");
    for (const auto& c : candidates)
        if (QFileInfo(c).isDir()) return QDir::cleanPath(QFileInfo(c).absoluteFilePath());
    return {};
}

// With apply false this is a dry run that only lists what is missing. A missing table is created
// whole; for an existing table only absent columns are added, matched without regard to case.
// Indexes and row counts are then checked for every table, including one just created.
DatabaseChanges addMissing(Database& db, const std::vector<const schema::Table*>& tables, bool apply) {
    DatabaseChanges ch;
    for (const schema::Table* t : tables) {
        if (!db.tableExists(t->name)) {
            ch.addedTables << t->name;
            if (apply) db.execute(schema::createSql(*t));
        } else {
            const QStringList have = db.columns(t->name);
            for (const auto& c : t->columns) {
                if (containsName(have, c.name)) continue;
                ch.addedColumns << t->name + u'.' + c.name;
                if (apply) {
                    // A column added to existing rows cannot be NOT NULL without a default.
                    schema::Column added = c;
                    if (added.defaultSql.isEmpty()) added.notNull = false;
                    db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteName(t->name), schema::columnSql(added)));
                }
            }
        }
        for (const auto& cols : t->indexes) {
            if (cols.isEmpty()) continue;
            const QString name = indexName(*t, cols);
            // An index counts as present by its name alone; the columns it covers are not
            // compared.
            const bool exists =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {name}).toInt() > 0;
            if (exists) continue;
            ch.addedIndexes << name;
            if (apply) db.execute(indexSql(*t, cols));
        }
        // Installs the row-count record only for tables that rowcounts treats as counted and that
        // do not have it yet.
        if (rowcounts::isCounted(t->name) && !rowcounts::installed(db, t->name)) {
            ch.addedCounts << t->name;
            if (apply) rowcounts::install(db, t->name);
        }
    }
    return ch;
}

// Gives the distinct database names in the order of their first table in schema::tables(),
// de-duplicated without regard to case.
QStringList schemaDatabases() {
    QStringList out;
    for (const auto& t : schema::tables())
        if (!containsName(out, t.database)) out << t.database;
    return out;
}

DatabaseChanges upgradeDatabase(const QString& path, const std::vector<const schema::Table*>& tables,
                                const QDateTime& when) {
    // A new file is built entirely inside one transaction, so there is no backup for it.
    if (!QFileInfo::exists(path)) {
        auto db = Database::open(path, false, true);
        DatabaseChanges ch;
        try {
            db->transaction([&] { ch = addMissing(*db, tables, true); });
        } catch (...) {
            // The connection is dropped first so that the file can be removed.
            db.reset();
            QFile::remove(path);  // a half-made new file would pass for a good one next time
            throw;
        }
        ch.created = true;
        return ch;
    }
    DatabaseChanges needed;
    {
        auto db = Database::open(path);
        needed = addMissing(*db, tables, false);
    }
    // Nothing to add means no backup is made and the file is not opened for writing.
    if (!needed.changed()) return needed;

    // Copy the file aside while no connection holds it, then change it in one transaction.
    const QString backup = freeBackupName(path, when);
    QString why;
    // A failed backup throws before any change, which leaves the database untouched.
    if (!copyFileThroughWriter(path, backup, &why, true))
        throw DbError(QStringLiteral("%1 のバックアップを作成できません：%2").arg(path, why), dberr::Generic);
    auto db = Database::open(path);
    DatabaseChanges done;
    db->transaction([&] { done = addMissing(*db, tables, true); });
    done.backup = backup;
    return done;
}

// Takes the seeds whose database matches, without regard to case. stable_sort keeps their listed
// order among equal order values. Each seed runs in its own transaction call. A thrown error is
// reported and the loop goes on to the next seed, and any failure makes the result false.
bool runSeeds(Database& db, const QString& database, const SetupContext& ctxIn, QStringList* messages) {
    SetupContext ctx = ctxIn;
    // The context is copied so that the data folder can be filled in without touching the caller's
    // context.
    if (ctx.dataDir.isEmpty()) ctx.dataDir = findDataDir(QCoreApplication::applicationDirPath());
    std::vector<const Seed*> list;
    for (const auto& s : seeds())
        if (s.database.compare(database, Qt::CaseInsensitive) == 0) list.push_back(&s);
    std::stable_sort(list.begin(), list.end(), [](const Seed* a, const Seed* b) { return a->order < b->order; });
    bool ok = true;
    for (const Seed* s : list) {
        try {
            db.transaction([&] { s->fn(db, ctx); });
        } catch (const DbError& e) {
            ok = false;
            const QString m = QStringLiteral("エラー: %1 の %2 を登録できません: %3").arg(database, s->name, e.description());
            if (messages) *messages << m;
            if (ctx.log) ctx.log(m);
        } catch (const std::exception& e) {
            ok = false;
            const QString m = QStringLiteral("エラー: %1 の %2 を登録できません: %3")
                                  .arg(database, s->name, QString::fromLocal8Bit(e.what()));
            if (messages) *messages << m;
            if (ctx.log) ctx.log(m);
        }
    }
    return ok;
}

SetupResult makeProgramFolder(const SetupContext& ctxIn, const FolderOptions& options) {
    SetupResult result;
    SetupContext ctx = ctxIn;
    // Forwards to ctxIn.log, not ctx.log. ctx.log is set to this lambda below, so calling it here
    // would recurse.
    auto say = [&](const QString& m) {
        result.messages << m;
        if (ctxIn.log) ctxIn.log(m);
    };
    auto error = [&](const QString& m) {
        result.ok = false;
        say(QStringLiteral("エラー: ") + m);
    };
    // Seeds report through the same channel.
    ctx.log = say;

    if (ctx.folder.isEmpty()) {
        error(QStringLiteral("プログラムフォルダが指定されていません"));
        return result;
    }
    // Made absolute and clean so that the comparison with the binary folder below matches equal
    // paths written differently.
    const QString folder = QDir::cleanPath(QFileInfo(ctx.folder).absoluteFilePath());
    ctx.folder = folder;
    if (ctx.dataDir.isEmpty()) ctx.dataDir = findDataDir(QCoreApplication::applicationDirPath());
    if (!QDir().mkpath(folder)) {
        error(QStringLiteral("フォルダ %1 を作成できません").arg(folder));
        return result;
    }
    // Lives until the function returns, so every seed and copy below sees the new folder.
    AppFolderScope scope(folder);
    say(QStringLiteral("プログラムフォルダ: %1").arg(folder));
    // Temporary files an interrupted write left; never while the program runs in the folder. A
    // lock no copy holds is left over and goes with them; one that can be neither taken nor
    // removed would stop every start, and is said.
    {
        // The lock is released at the end of this block. Leftover temporaries are removed only
        // when the lock was actually taken.
        RunningCopyLock running(folder + u'/' + QString::fromLatin1(files::RunningLock));
        switch (running.state()) {
        case RunningCopyLock::State::Taken:
            if (const int n = removeLeftoverTemporaries(folder); n > 0)
                say(QStringLiteral("書きかけの一時ファイル %1 個を削除しました").arg(n));
            break;
        case RunningCopyLock::State::HeldByRunning:
            break;
        case RunningCopyLock::State::FolderReadOnly:
            error(QStringLiteral("フォルダ %1 に書き込めません（%2）").arg(folder, running.reason()));
            break;
        case RunningCopyLock::State::Unusable:
            error(QStringLiteral("ファイル %1 を書き換えも削除もできません。このままではプログラムを起動できません（%2）")
                      .arg(running.path(), running.reason()));
            break;
        }
    }

    // Program and libraries.
    if (options.copyBinaries) {
        const QString bin = QDir::cleanPath(
            QFileInfo(options.binDir.isEmpty() ? QCoreApplication::applicationDirPath() : options.binDir).absoluteFilePath());
        // Copying a folder onto itself is skipped.
        if (bin == folder) {
            say(QStringLiteral("プログラムは既にこのフォルダにあります"));
        } else {
            // Tavro first, then every libtavro_*.so sorted by name, then the two fixed libraries.
            // A missing file is an error, but the remaining files are still copied.
            QStringList names{QStringLiteral("Tavro")};
            names << QDir(bin).entryList({QStringLiteral("libtavro_*.so")}, QDir::Files, QDir::Name);
            names << QStringLiteral("Lumiroc.so") << QStringLiteral("Pendrel.so");
            int copied = 0;
            for (const auto& n : names) {
                const QString src = bin + u'/' + n;
                if (!QFileInfo(src).isFile()) {
                    error(QStringLiteral("%1 がありません").arg(src));
                    continue;
                }
                QString why;
                if (replaceFile(src, folder + u'/' + n, &why)) ++copied;
                else error(why);
            }
            say(QStringLiteral("プログラムとライブラリ %1 個をコピーしました").arg(copied));
        }
    }

    // Folders the program keeps beside itself.
    for (const char* sub : {files::DataDir, files::TempDir}) {
        const QString p = folder + u'/' + QString::fromLatin1(sub);
        if (QFileInfo(p).isDir()) continue;
        if (QDir().mkpath(p)) say(QStringLiteral("フォルダ %1 を作成しました").arg(QString::fromLatin1(sub)));
        else error(QStringLiteral("フォルダ %1 を作成できません").arg(p));
    }

    // Database files: create the missing ones, bring the others up to the schema.
    const QStringList databases = schemaDatabases();
    QStringList failed;
    for (const auto& name : databases) {
        const QString path = folder + u'/' + name;
        try {
            // Failed databases are remembered so that the seed step skips them instead of
            // reporting them twice.
            const DatabaseChanges ch = upgradeDatabase(path, schema::tablesOf(name), now());
            if (ch.created) {
                say(QStringLiteral("%1 を作成しました (表 %2 個)").arg(name).arg(ch.addedTables.size()));
            } else if (ch.changed()) {
                result.backups << ch.backup;
                say(QStringLiteral("%1 を更新しました: %2 (バックアップ %3)")
                        .arg(name, describe(ch), QFileInfo(ch.backup).fileName()));
            } else {
                say(QStringLiteral("%1 は最新です").arg(name));
            }
        } catch (const DbError& e) {
            failed << name;
            error(QStringLiteral("%1: %2").arg(name, e.description()));
        }
    }

    // Shipped rows.
    if (options.runSeeds) {
        QStringList seeded;
        // Gives the distinct seed databases in first-seen order.
        for (const auto& s : seeds())
            if (!containsName(seeded, s.database)) seeded << s.database;
        for (const auto& name : seeded) {
            if (containsName(failed, name)) continue;  // already reported
            if (!QFileInfo::exists(folder + u'/' + name)) {
                error(QStringLiteral("%1 がないため初期データを登録できません").arg(name));
                continue;
            }
            try {
                auto db = Database::open(folder + u'/' + name);
                // runSeeds gets no message list. Its messages reach result.messages only through
                // ctx.log, which is say.
                if (!runSeeds(*db, name, ctx)) result.ok = false;
            } catch (const DbError& e) {
                error(QStringLiteral("%1: %2").arg(name, e.description()));
            }
        }
    }

    // Shipped files, after the seeds so that a file a seed converts is not taken from its source.
    if (options.copyData) {
        if (ctx.dataDir.isEmpty() || !QFileInfo(ctx.dataDir).isDir()) {
            say(QStringLiteral("警告: 同梱データのフォルダが見つかりません"));
        } else {
            QStringList taken;
            int installed = 0;
            // Takes top-level files first, then the files of each direct subfolder, all sorted by
            // name; deeper folders are not searched.
            QFileInfoList sources = QDir(ctx.dataDir).entryInfoList(QDir::Files, QDir::Name);
            for (const auto& sub : QDir(ctx.dataDir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                sources << QDir(sub.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name);
            for (const auto& src : sources) {
                const QString n = src.fileName();
                if (n.startsWith(u'.')) continue;
                // When names repeat, without regard to case, the first source in that order wins.
                if (containsName(taken, n)) {
                    say(QStringLiteral("警告: 同梱データ %1 が重複しています (%2 は使いません)").arg(n, src.absoluteFilePath()));
                    continue;
                }
                taken << n;
                const QString dest = folder + u'/' + n;
                // An existing file is never overwritten. It is mentioned only when its content
                // differs from the shipped file.
                if (QFileInfo::exists(dest)) {
                    if (!sameContent(src.absoluteFilePath(), dest))
                        say(QStringLiteral("%1 は既にあるため残しました").arg(n));
                    continue;
                }
                QString why;
                if (replaceFile(src.absoluteFilePath(), dest, &why)) ++installed;
                else error(why);
            }
            if (installed > 0) say(QStringLiteral("同梱ファイル %1 個を配置しました").arg(installed));
        }
    }

    // result.ok is false if any error() was called or any seed failed.
    say(result.ok ? QStringLiteral("完了しました") : QStringLiteral("エラーがありました"));
    return result;
}

}  // namespace tavro::setup
