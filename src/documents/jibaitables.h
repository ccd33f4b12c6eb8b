#pragma once
// The insurer list and the certificate log of the compulsory-insurance application: each an
// editable grid bound to its table in JIBAIPRN97.mdb, the field names as column captions.
//   frmメンテ保険会社   M_保険会社 (ID given by the database, shown but not typed)
//   frm自賠責一覧       D_契約 (its own key not shown)
// Down on the last row appends an empty row; a row appended is stored only once something is
// typed into it, and every edit goes straight to the table.
#include "common/fieldrange.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace tavro {
class Database;
}

namespace tavro::jibai {

// The rows of one table, in stored order, editable cell by cell.
class TableModel : public QAbstractTableModel {
public:
    // readOnly: columns shown but not typed into (keys given by the database).
    TableModel(Database& db, const QString& table, QSet<QString> readOnly, QObject* parent = nullptr);

    // Reads the table afresh. Throws DbError.
    void load();
    // Shows the table as stored now, row by row: the rows and the cell the clerk is on stay, a
    // row appended here and not yet stored too. Throws DbError.
    void follow();
    // Adds an empty row at the end; it reaches the table with its first typed value.
    void appendRow();
    bool isStored(int row) const { return row >= 0 && row < m_rows.size() && m_rows[row].rowid != 0; }
    int columnOf(const QString& field) const { return static_cast<int>(m_columns.indexOf(field)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes the typed value to the table (an empty text is Null; a number column takes only a
    // number). False, after saying why, when the value is refused or the write fails.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Whether a column holds numbers (whole or not; a flag too).
    bool numeric(int column) const;

private:
    struct Row {
        qint64 rowid = 0;  // 0: appended, not stored yet
        QVariantList values;
    };
    // The rows as stored, in stored order, each with its first `columns` values.
    QList<Row> readRows(int columns);
    bool whole(int column) const;
    // The whole numbers a whole-number column holds, by its declared type.
    FieldRange wholeRange(int column) const;
    QVariantList readRow(qint64 rowid);

    Database& m_db;
    QString m_table;
    QSet<QString> m_readOnly;
    QStringList m_columns;
    QStringList m_types;
    QList<Row> m_rows;
};

// The window around one bound grid.
class TableWindow : public QDialog {
public:
    TableWindow(const QString& name, const QString& caption, const QString& heading, const QString& table,
                QSet<QString> readOnly, QStringList hidden);
    ~TableWindow() override;
    // Opens JIBAIPRN97.mdb and shows the table; false, after a message naming the file, when it
    // cannot.
    bool Form_Load();
    std::function<void()> onClosed;

    QLabel* lblTitle = nullptr;
    QTableView* vsf = nullptr;
    QPushButton* Command1 = nullptr;  // 戻る
    TableModel* model() { return m_model.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    QString m_table;
    QSet<QString> m_readOnly;
    QStringList m_hidden;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TableModel> m_model;
};

}  // namespace tavro::jibai

class frmメンテ保険会社 : public tavro::jibai::TableWindow {
public:
    frmメンテ保険会社();
};

class frm自賠責一覧 : public tavro::jibai::TableWindow {
public:
    frm自賠責一覧();
};
