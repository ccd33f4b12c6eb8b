/*
 * Reads and writes a layout file's two tables: headers in DATA基本 keyed by DID, and items in 印刷設定
 * keyed by did, where the first generation reads and replaces the whole item table whatever its
 * did. open checks that the file is in the program folder and that both tables exist; the other
 * members then read or write through its Database. Items travel as rows of ten text cells, which
 * itemFromCells turns into numbers through cellNumber, and saveItems keeps only the rows whose
 * Item is valid. fillLayouts puts the named layouts into a name box and a list, and followLayouts
 * refills them through SourcedList whenever the file changes.
 */
#include "documents/layoutstore.h"

#include "common/vbvalue.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "shell/recordchanges.h"
#include "shell/sourcedlist.h"

#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <cmath>

namespace tavro::layout {

namespace {

const QString kHeader = QStringLiteral("DATA基本");
const QString kItems = QStringLiteral("印刷設定");

// A Null field gives nullopt, so a Header can tell Null apart from stored text; stored text is
// trimmed, so an all-blank field becomes "" rather than nullopt.
std::optional<QString> textOf(const Recordset& rs, const QString& field) {
    if (rs.isNull(field)) return std::nullopt;
    return varText(rs[field]).trimmed();
}

// A whole number from a cell: the nearest to its numeric value, 0 when out of range.
qint32 wholeOf(const QString& cell) {
    bool ok = false;
    const qint32 v = toInt32(cellNumber(cell), &ok);
    return ok ? v : 0;
}

// "True" and "False" match in any case; any other text counts by its number, so "-1" is true and
// "abc" (number 0) is false.
bool flagOf(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    return cellNumber(t) != 0;
}

}  // namespace

// Only columns 1 to 4 and 9 are checked, and a cell beyond a short row's end is skipped rather
// than refused. Rows are named from 1, so column 9 of the first row without a caption reads
// "1行目の10列目".
RefusedNumbers numberCellsRefused(const QList<QStringList>& rows, const QStringList& captions) {
    RefusedNumbers refused;
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (const int c : {1, 2, 3, 4, 9}) {
            if (c >= rows[r].size()) continue;
            // A column without a caption is named by its place among the columns.
            const QString named = QStringLiteral("%1行目の%2").arg(r + 1).arg(
                captions.value(c).isEmpty() ? QStringLiteral("%1列目").arg(c + 1) : captions.value(c));
            // Every checked column must hold a whole number; only column 9 is also held to the
            // qint32 range.
            const TypedNumber n = typedNumber(rows[r][c]);
            if (!n.whole) refused.notNumbers << named;
            // 印刷方向 is kept as a whole number: a fraction is no direction, never rounded to one.
            else if (c == 9 && !FieldRange::of<qint32>().holds(n.value)) refused.refuse(n.value, FieldRange::of<qint32>(), named);
        }
    return refused;
}

double cellNumber(const QString& text) {
    const TypedNumber n = typedNumber(text);
    // An infinite or NaN value is treated as no number, giving 0.
    return n.whole && std::isfinite(n.value) ? n.value : 0;
}

Item itemFromCells(const QStringList& cells) {
    auto cell = [&](int c) { return c < cells.size() ? cells[c] : QString(); };
    Item it;
    // An empty 印刷 cell means not printed. Column 8 is never read.
    it.print = !cell(0).trimmed().isEmpty() && flagOf(cell(0));
    it.top = cellNumber(cell(1));
    it.left = cellNumber(cell(2));
    it.height = cellNumber(cell(3));
    it.width = cellNumber(cell(4));
    it.text = cell(5).trimmed();
    it.com = wholeOf(cell(6));
    it.fPoj = wholeOf(cell(7));
    it.arrange = wholeOf(cell(9));
    return it;
}

LayoutStore::~LayoutStore() = default;

std::unique_ptr<LayoutStore> LayoutStore::open(const QString& fileName, Generation generation) {
    const QString path = appFile(fileName);
    // An empty path means the name is not a file of the program folder, so nothing is opened.
    if (path.isEmpty())
        throw DbError(QStringLiteral("'%1' はプログラムフォルダのファイルではありません").arg(fileName), dberr::FileNotFound);
    std::unique_ptr<LayoutStore> s(new LayoutStore());
    s->m_db = Database::open(path);
    // The header table is checked before the item table, and the first one missing is the one
    // named.
    for (const QString& t : {kHeader, kItems})
        if (!s->m_db->tableExists(t))
            throw DbError(QStringLiteral("'%1' に表 %2 がありません").arg(fileName, t), dberr::BadFormat);
    s->m_generation = generation;
    s->m_fileName = fileName;
    return s;
}

std::vector<Listed> LayoutStore::list() {
    std::vector<Listed> out;
    Recordset rs = m_db->table(kHeader);
    for (; !rs.eof(); rs.moveNext()) {
        // Rows with a Null NM or DID are left out, so a nameless layout is never offered.
        if (rs.isNull(QStringLiteral("NM")) || rs.isNull(QStringLiteral("DID"))) continue;
        out.push_back({rs[QStringLiteral("DID")].toInt(), varText(rs[QStringLiteral("NM")]).trimmed()});
    }
    return out;
}

std::optional<Header> LayoutStore::header(qint32 did) {
    Recordset rs = m_db->table(kHeader, QStringLiteral("DID = ?"), {did});
    // Only the first row with the number is read.
    if (rs.eof()) return std::nullopt;
    Header h;
    h.did = rs[QStringLiteral("DID")].toInt();
    h.nm = textOf(rs, QStringLiteral("NM"));
    h.dbnm = textOf(rs, QStringLiteral("DBNM"));
    h.dbdir = textOf(rs, QStringLiteral("DBDir"));
    h.paper = textOf(rs, QStringLiteral("用紙"));
    h.orientation = textOf(rs, QStringLiteral("用紙方向"));
    h.printer = textOf(rs, QStringLiteral("PrnNM"));
    // Margins are read only in the second generation; the first leaves top and left as nullopt.
    if (m_generation == Generation::Second) {
        h.top = textOf(rs, QStringLiteral("mUE"));
        h.left = textOf(rs, QStringLiteral("MLeft"));
    }
    return h;
}

void LayoutStore::saveHeader(const HeaderInput& in) {
    m_db->transaction([&] {
        Recordset rs = m_db->table(kHeader, QStringLiteral("DID = ?"), {in.did});
        if (rs.eof()) {
            rs.addNew();
            rs.setValue(QStringLiteral("DID"), in.did);
        } else {
            rs.edit();
        }
        // A nullopt or empty value writes nothing, so an empty box keeps the stored field, and a
        // new row gets only DID and the non-empty fields.
        auto put = [&](const char* field, const std::optional<QString>& v) {
            if (v && !v->isEmpty()) rs.setValue(QString::fromUtf8(field), *v);
        };
        put("NM", in.nm);
        put("DBNM", in.dbnm);
        put("DBDir", in.dbdir);
        put("用紙", in.paper);
        put("用紙方向", in.orientation);
        put("PrnNM", in.printer);
        if (m_generation == Generation::Second) {
            put("mUE", in.top);
            put("MLeft", in.left);
        }
        rs.update();
    });
}

void LayoutStore::deleteHeader(qint32 did) {
    m_db->execute(QStringLiteral("DELETE FROM ") + quoteName(kHeader) + QStringLiteral(" WHERE DID = ?"), {did});
}

QList<QStringList> LayoutStore::items(qint32 did) {
    Recordset rs = m_generation == Generation::First
                       ? m_db->table(kItems)
                       : m_db->table(kItems, QStringLiteral("did = ?"), {did});
    // The array's index is the grid column, so column 8 (nullptr) always stays empty text.
    static const char* const fields[kGridCols] = {"印刷", "上", "左", "高", "幅", "文字",
                                                 "Com", "fPoj", nullptr, "印刷方向"};
    // The first generation reads only columns 0 to 7, so 印刷方向 stays empty there.
    const int used = m_generation == Generation::First ? 8 : kGridCols;
    QList<QStringList> out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int c = 0; c < kGridCols; ++c) {
            QString text;
            if (c < used && fields[c]) {
                const QString f = QString::fromUtf8(fields[c]);
                if (!rs.isNull(f)) {
                    const QVariant v = rs[f];
                    // 印刷 is stored as a number; any nonzero value, such as the -1 that saveItems
                    // writes, reads as "True".
                    text = c == 0 ? (v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False"))
                                  : varText(v);
                }
            }
            row << text;
        }
        out << row;
    }
    return out;
}

bool LayoutStore::hasItems(qint32 did) {
    if (m_generation == Generation::First)
        return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoteName(kItems)).toInt() > 0;
    return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoteName(kItems) + QStringLiteral(" WHERE did = ?"),
                        {did}).toInt() > 0;
}

void LayoutStore::saveItems(qint32 did, const QList<QStringList>& rows) {
    const bool first = m_generation == Generation::First;
    m_db->transaction([&] {
        // The delete and the inserts share one transaction, so a failing insert also keeps the old
        // items; the first generation clears the whole table.
        if (first)
            m_db->execute(QStringLiteral("DELETE FROM ") + quoteName(kItems));
        else
            m_db->execute(QStringLiteral("DELETE FROM ") + quoteName(kItems) + QStringLiteral(" WHERE did = ?"), {did});
        // The condition matches no row, so the recordset is opened empty and used only to add
        // rows.
        Recordset rs = m_db->table(kItems, QStringLiteral("0 = 1"));
        for (const QStringList& cells : rows) {
            const Item it = itemFromCells(cells);
            // Invalid rows are dropped without a word: a blank row gives a top of 0 and is
            // skipped.
            if (!it.valid()) continue;
            rs.addNew();
            rs.setValue(QStringLiteral("印刷"), it.print ? -1 : 0);
            rs.setValue(QStringLiteral("上"), it.top);
            rs.setValue(QStringLiteral("左"), it.left);
            rs.setValue(QStringLiteral("高"), it.height);
            rs.setValue(QStringLiteral("幅"), it.width);
            if (!it.text.isEmpty()) rs.setValue(QStringLiteral("文字"), it.text);
            // A kind of 0 and an empty 文字 leave their fields Null.
            if (it.com > 0) rs.setValue(QStringLiteral("Com"), it.com);
            rs.setValue(QStringLiteral("fPoj"), it.fPoj);
            rs.setValue(QStringLiteral("did"), did);
            // The first generation has no 印刷方向 to write.
            if (!first) rs.setValue(QStringLiteral("印刷方向"), it.arrange);
            rs.update();
        }
    });
}

qint32 LayoutStore::nextFreeNumber() {
    const qint64 a = m_db->scalar(QStringLiteral("SELECT MAX(DID) FROM ") + quoteName(kHeader)).toLongLong();
    const qint64 b = m_db->scalar(QStringLiteral("SELECT MAX(did) FROM ") + quoteName(kItems)).toLongLong();
    // Both tables count, so the number is not already taken by items left without a header. MAX
    // over an empty table is Null, which reads as 0. With DID at most 4 and did at most 7, the
    // result is 8.
    return static_cast<qint32>(std::max<qint64>({a, b, 0}) + 1);
}

void fillLayouts(LayoutStore& store, QComboBox* names, QListWidget* list, const LayoutEntries& after) {
    const std::vector<Listed> listed = store.list();
    if (names) {
        // The widgets are cleared and refilled; each layout's number is kept as item data.
        names->clear();
        for (const Listed& l : listed) names->addItem(l.name, l.did);
    }
    if (list) {
        list->clear();
        for (const Listed& l : listed) (new QListWidgetItem(l.name, list))->setData(Qt::UserRole, l.did);
        // The list's own entries follow the layouts; the name box never gets them.
        for (const auto& [text, data] : after) (new QListWidgetItem(text, list))->setData(Qt::UserRole, data);
    }
}

void followLayouts(const QString& fileName, const std::function<LayoutStore*()>& store, QComboBox* names, QListWidget* list,
                   const LayoutEntries& after) {
    // A file that cannot be read leaves the lists as they are: the window's own commands say why.
    const auto fill = [store](QComboBox* box, QListWidget* entries, const LayoutEntries& then) {
        // A DbError while refilling is swallowed, so the widgets keep what they showed; when
        // store() gives none, nothing is refilled.
        try {
            if (LayoutStore* s = store()) fillLayouts(*s, box, entries, then);
        } catch (const DbError&) {
        }
    };
    // The name box is refilled without the extra entries, and the list with them.
    if (names) SourcedList::follow(names, ListSource::file(fileName), [fill](QComboBox* b) { fill(b, nullptr, {}); });
    if (list) SourcedList::follow(list, ListSource::file(fileName), [fill, after](QListWidget* l) { fill(nullptr, l, after); });
}

}  // namespace tavro::layout
