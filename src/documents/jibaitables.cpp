#include "documents/jibaitables.h"

#include "common/entrywidgets.h"
#include "common/fieldrange.h"
#include "common/vbvalue.h"
#include "platform/appfolder.h"
#include "platform/clerkplace.h"
#include "platform/inputmethod.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/recordchanges.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavro::jibai {

// ---- the model ----------------------------------------------------------------------------

TableModel::TableModel(Database& db, const QString& table, QSet<QString> readOnly, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_table(table), m_readOnly(std::move(readOnly)) {}

// Column names and upper-cased types are read first: numeric(), whole() and wholeRange() match on
// these types, so "Integer" becomes "INTEGER".
void TableModel::load() {
    QStringList columns, types;
    Recordset info = m_db.query(QStringLiteral("PRAGMA table_info(") + quoteName(m_table) + u')');
    for (; !info.eof(); info.moveNext()) {
        columns << varText(info[QStringLiteral("name")]);
        types << varText(info[QStringLiteral("type")]).toUpper();
    }
    // The rows are read before the reset begins, so a DbError thrown here leaves the model and its
    // views as they were.
    const QList<Row> rows = readRows(static_cast<int>(columns.size()));
    beginResetModel();
    m_columns = columns;
    m_types = types;
    m_rows = rows;
    endResetModel();
}

// rowid is selected first, so stored column c sits at value(c + 1). Only `columns` values are
// taken, which keeps each row as wide as the columns already shown.
QList<TableModel::Row> TableModel::readRows(int columns) {
    QList<Row> rows;
    Recordset rs = m_db.query(QStringLiteral("SELECT rowid, * FROM ") + quoteName(m_table) + QStringLiteral(" ORDER BY rowid"));
    for (; !rs.eof(); rs.moveNext()) {
        Row r;
        r.rowid = rs.value(0).toLongLong();
        for (int c = 0; c < columns; ++c) r.values << rs.value(c + 1);
        rows << r;
    }
    return rows;
}

void TableModel::follow() {
    // The rows as stored now, by rowid; the columns stay as read.
    const QList<Row> stored = readRows(static_cast<int>(m_columns.size()));
    // Rows gone go; rows changed show what is stored; rows stored since come in before the rows
    // appended here and not yet stored.
    for (int r = static_cast<int>(m_rows.size()) - 1; r >= 0; --r) {
        // Unstored rows have nothing stored to compare with and always stay.
        if (m_rows[r].rowid == 0) continue;
        const auto now = std::find_if(stored.cbegin(), stored.cend(), [&](const Row& s) { return s.rowid == m_rows[r].rowid; });
        if (now == stored.cend()) {
            beginRemoveRows({}, r, r);
            m_rows.removeAt(r);
            endRemoveRows();
        } else if (now->values != m_rows[r].values) {
            m_rows[r].values = now->values;
            emit dataChanged(index(r, 0), index(r, static_cast<int>(m_columns.size()) - 1));
        }
    }
    // Rows stored since the last read are placed by rowid. With rows 3, 7, 0 on screen, stored row
    // 5 goes to index 1 and stored row 9 to index 2, ahead of the unstored row.
    for (const Row& s : stored) {
        if (std::any_of(m_rows.cbegin(), m_rows.cend(), [&](const Row& m) { return m.rowid == s.rowid; })) continue;
        int at = 0;
        while (at < m_rows.size() && m_rows[at].rowid != 0 && m_rows[at].rowid < s.rowid) ++at;
        beginInsertRows({}, at, at);
        m_rows.insert(at, s);
        endInsertRows();
    }
}

// The new row holds one null per column and rowid 0. It stays on screen only until something is
// typed into it.
void TableModel::appendRow() {
    const int n = static_cast<int>(m_rows.size());
    beginInsertRows({}, n, n);
    Row r;
    for (int c = 0; c < m_columns.size(); ++c) r.values << QVariant();
    m_rows << r;
    endInsertRows();
}

// The table is flat, so a valid parent index has no children.
int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(m_rows.size()); }
int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(m_columns.size()); }

QVariant TableModel::data(const QModelIndex& index, int role) const {
    // A null cell is shown as an empty text, so an editor opens empty rather than with a
    // placeholder.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const QVariant v = m_rows.value(index.row()).values.value(index.column());
    return v.isNull() ? QVariant(QString()) : QVariant(varText(v));
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return m_columns.value(section);
    // Vertical headers number the rows from 1.
    return section + 1;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A column named in readOnly is selectable but never editable; a column index out of range
    // gives an empty name.
    if (!m_readOnly.contains(m_columns.value(index.column()))) f |= Qt::ItemIsEditable;
    return f;
}

// The match is on substrings, so INTEGER, TINYINT and SMALLINT all count through "INT", and
// BOOLEAN is numeric too.
bool TableModel::numeric(int column) const {
    const QString t = m_types.value(column);
    return t.contains(QLatin1String("INT")) || t.contains(QLatin1String("DOUBLE")) ||
           t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("BOOLEAN"));
}

FieldRange TableModel::wholeRange(int column) const {
    const QString t = m_types.value(column);
    // TINYINT is tested before the default so that it takes 0 to 255; SMALLINT takes the 16-bit
    // range, and every other whole type the 32-bit range.
    if (t.contains(QLatin1String("TINYINT"))) return FieldRange::of<quint8>();
    if (t.contains(QLatin1String("SMALLINT"))) return FieldRange::of<qint16>();
    return FieldRange::of<qint32>();
}

bool TableModel::whole(int column) const {
    const QString t = m_types.value(column);
    return t.contains(QLatin1String("INT")) || t.contains(QLatin1String("BOOLEAN"));
}

// Returns an empty list when the row no longer exists.
QVariantList TableModel::readRow(qint64 rowid) {
    QVariantList values;
    Recordset rs = m_db.query(QStringLiteral("SELECT * FROM ") + quoteName(m_table) + QStringLiteral(" WHERE rowid = ?"), {rowid});
    if (rs.eof()) return values;
    for (int c = 0; c < m_columns.size(); ++c) values << rs.value(c);
    return values;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int r = index.row(), c = index.column();
    Row& row = m_rows[r];
    const QString typed = value.toString();
    QVariant stored;
    // A text that is empty or only blanks leaves `stored` null, which clears the cell.
    if (!typed.trimmed().isEmpty()) {
        if (numeric(c)) {
            // One number its column holds, read as every entry box reads one; else refused by name.
            const TypedNumber n = typedGroupedNumber(typed);
            FieldNumbers numbers;
            // Whole columns are limited to their type's range, and the other numeric columns to
            // kAnyDecimal. A refused number is collected in `numbers` rather than thrown.
            if (whole(c)) {
                qint64 v = 0;
                numbers.take(v, n, wholeRange(c), m_columns[c]);
                stored = static_cast<qlonglong>(v);
            } else {
                double v = 0;
                numbers.take(v, n, kAnyDecimal, m_columns[c]);
                stored = v;
            }
            // On a refusal the reason is shown, nothing is written and the edit is rejected.
            if (!numbersFitOrSay(numbers.refused(), nullptr)) return false;
        } else {
            stored = typed;
        }
    }
    // An unchanged value, including its nullness, writes nothing and counts as accepted.
    if (stored == row.values.value(c) && stored.isNull() == row.values.value(c).isNull()) return true;
    // An appended row reaches the table with its first value.
    if (row.rowid == 0 && stored.isNull()) return true;
    try {
        if (row.rowid == 0) {
            // The filter 0 = 1 opens the table with no rows, only to add one. The new row gets
            // just this column, and its rowid comes from lastRowId.
            Recordset rs = m_db.table(m_table, QStringLiteral("0 = 1"));
            rs.addNew();
            rs.setValue(m_columns[c], stored);
            rs.update();
            row.rowid = rs.lastRowId();
        } else {
            m_db.execute(QStringLiteral("UPDATE ") + quoteName(m_table) + QStringLiteral(" SET ") + quoteName(m_columns[c]) +
                             QStringLiteral(" = ? WHERE rowid = ?"),
                         {stored, row.rowid});
        }
        // The row is read back so values the database gives, such as a key, show at once. If the
        // row cannot be read whole, only the typed value is kept.
        const QVariantList fresh = readRow(row.rowid);
        if (fresh.size() == m_columns.size()) row.values = fresh;
        else row.values[c] = stored;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("setData_Err:データ登録ができません\r\n") + e.description(), vbCritical);
        return false;
    }
    // The whole row is signalled, because the read-back may have changed cells other than the one
    // edited.
    emit dataChanged(this->index(r, 0), this->index(r, static_cast<int>(m_columns.size()) - 1));
    return true;
}

// ---- the window ---------------------------------------------------------------------------

TableWindow::TableWindow(const QString& name, const QString& caption, const QString& heading, const QString& table,
                         QSet<QString> readOnly, QStringList hidden)
    : m_table(table), m_readOnly(std::move(readOnly)), m_hidden(std::move(hidden)) {
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* l = new QVBoxLayout(this);
    lblTitle = new QLabel(heading, this);
    QFont f = lblTitle->font();
    f.setBold(true);
    lblTitle->setFont(f);
    l->addWidget(lblTitle);
    vsf = new QTableView(this);
    vsf->setObjectName(QStringLiteral("vsf"));
    vsf->setSelectionBehavior(QAbstractItemView::SelectItems);
    vsf->setSelectionMode(QAbstractItemView::SingleSelection);
    // With every edit trigger on, typing on a cell starts editing it.
    vsf->setEditTriggers(QAbstractItemView::AllEditTriggers);
    keepClerksPlace(vsf);
    // The filter catches Down on the last row; see eventFilter.
    vsf->installEventFilter(this);
    l->addWidget(vsf, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command1 = new QPushButton(QStringLiteral("戻る"), this);
    // Without auto-default, Enter in the grid does not press 戻る.
    Command1->setAutoDefault(false);
    buttons->addWidget(Command1);
    l->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    resize(900, 500);
}

// The members are destroyed after this body runs, while the view, a child widget, is deleted
// later. Unbinding here keeps the view from holding a deleted model.
TableWindow::~TableWindow() {
    vsf->setModel(nullptr);
}

bool TableWindow::Form_Load() {
    const QString file = QString::fromLatin1(files::LayoutJibai);
    try {
        const QString path = appFile(file);
        // A missing file is raised as a DbError, so that it reaches the same message as a database
        // that fails to open.
        if (path.isEmpty()) throw DbError(file, dberr::FileNotFound);
        m_db = Database::open(path);
        if (!m_db->tableExists(m_table))
            throw DbError(QStringLiteral("'%1' に表 %2 がありません").arg(file, m_table), dberr::BadFormat);
        m_model = std::make_unique<TableModel>(*m_db, m_table, m_readOnly);
        m_model->load();
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("%1 を開けません。").arg(file) + QStringLiteral("\r\n") + e.description(), vbCritical);
        // After a failure m_model is null, so the key handler does nothing and the window shows no
        // grid.
        m_model.reset();
        m_db.reset();
        return false;
    }
    // An empty table shows one empty row to type into.
    if (m_model->rowCount() == 0) m_model->appendRow();
    vsf->setModel(m_model.get());
    for (const QString& h : m_hidden) {
        // A hidden name that is not a column gives -1 and is skipped.
        const int c = m_model->columnOf(h);
        if (c >= 0) vsf->setColumnHidden(c, true);
    }
    // Numbers take the input method off; texts take it.
    TableModel* model = m_model.get();
    // The lambda keeps a raw pointer to the model, which m_model owns for as long as the window
    // exists.
    setCellImeModes(vsf, [model](const QModelIndex& i) { return model->numeric(i.column()) ? ImeMode::Off : ImeMode::On; });
    vsf->resizeColumnsToContents();
    vsf->setCurrentIndex(m_model->index(0, 0));
    // The rows as other windows store them (the entry's 印刷 logs a certificate), the clerk's cell kept.
    listenToChanges(this, [this](const RecordChanges& changes) {
        // Notices about other tables are ignored, and so is any notice arriving before the model
        // exists.
        if (!m_model || !changes.namesTable(m_table)) return;
        try {
            m_model->follow();
        } catch (const DbError&) {
            // read again at the next change
        }
    });
    return true;
}

bool TableWindow::eventFilter(QObject* watched, QEvent* event) {
    // Down with no modifiers on the last row appends a row and moves to it, keeping the column.
    // The column is clamped to 0 when no cell is current. The key is consumed.
    if (watched == vsf && event->type() == QEvent::KeyPress && m_model) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier &&
            vsf->currentIndex().row() == m_model->rowCount() - 1) {
            const int col = std::max(vsf->currentIndex().column(), 0);
            m_model->appendRow();
            vsf->setCurrentIndex(m_model->index(m_model->rowCount() - 1, col));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TableWindow::done(int result) {
    QDialog::done(result);
    // onClosed runs after the dialog has finished closing, whatever its result.
    if (onClosed) onClosed();
}

}  // namespace tavro::jibai

// Insurer upkeep over M_保険会社: ID is shown but cannot be typed into, and no column is hidden.
frmメンテ保険会社::frmメンテ保険会社()
    : TableWindow(QStringLiteral("frmメンテ保険会社"), QStringLiteral("自賠責保険会社メンテナンス"),
                  QStringLiteral("自賠責保険会社情報登録"), QStringLiteral("M_保険会社"), {QStringLiteral("ID")}, {}) {}

// The certificate log over D_契約: its key 契約ID is neither typed nor shown.
frm自賠責一覧::frm自賠責一覧()
    : TableWindow(QStringLiteral("frm自賠責一覧"), QStringLiteral("自賠責一覧"), QStringLiteral("自賠責一覧"),
                  QStringLiteral("D_契約"), {QStringLiteral("契約ID")}, {QStringLiteral("契約ID")}) {}
