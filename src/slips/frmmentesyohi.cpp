#include "slips/frmmentesyohi.h"

#include "common/entrywidgets.h"
#include "common/vbvalue.h"
#include "platform/appfolder.h"
#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/storedvalues.h"
#include "shell/recordchanges.h"
#include "shell/windowregistry.h"

#include <QFileInfo>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace tavro::slips;

frmメンテ諸費::frmメンテ諸費(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmメンテ諸費"));
    setWindowTitle(QStringLiteral("メンテ"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    lblNM = new QLabel(QStringLiteral("諸費金額設定"), this);
    lblNM->setObjectName(QStringLiteral("lblNM"));
    QFont bold = lblNM->font();
    bold.setBold(true);
    lblNM->setFont(bold);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    for (int i = 0; i < kFeeListCount; ++i) {
        auto* page = new QWidget(SSTab1);
        auto* box = new QVBoxLayout(page);
        auto* grid = new NumberedGrid(page);
        grid->setObjectName(QStringLiteral("vsFGrid_%1").arg(i));
        prepareGrid(*grid);
        vsFGrid[size_t(i)] = grid;
        box->addWidget(grid);
        auto* save = new QPushButton(QStringLiteral("保存"), page);
        save->setObjectName(QStringLiteral("Command2_%1").arg(i));
        Command2[size_t(i)] = save;
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(save);
        box->addLayout(row);
        SSTab1->addTab(page, QString::fromUtf8(kFeeLists[i].caption));
        connect(save, &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
        // Working in a grid makes its list the current one.
        connect(grid, &tavro::Grid::rowColChanged, this, [this, i](int, int) { m_current = i; });
    }
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int i) { m_current = i; });

    auto* panel = new QVBoxLayout;
    Command7 = addRowCommandButtons(this, panel, [this] { return vsFGrid[size_t(m_current)]; });
    panel->addStretch();
    Command1 = new QPushButton(QStringLiteral("戻る"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    panel->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    auto* body = new QHBoxLayout;
    body->addWidget(SSTab1, 1);
    body->addLayout(panel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblNM);
    top->addLayout(body, 1);
    resize(780, 440);

    m_current = SSTab1->currentIndex();
    for (int i = 0; i < kFeeListCount; ++i) {
        m_paths[size_t(i)] = tavro::appFile(QString::fromLatin1(kFeeLists[i].file));
        if (QFileInfo::exists(m_paths[size_t(i)])) readList(i);
    }
    tavro::listenToChanges(this, [this](const tavro::RecordChanges& changes) {
        for (int i = 0; i < kFeeListCount; ++i)
            if (changes.namesFile(QString::fromLatin1(kFeeLists[i].file))) followList(i);
    });
}

void frmメンテ諸費::prepareGrid(NumberedGrid& g) {
    g.clear();
    g.setCols(3);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, 0, QStringLiteral("No"));
    g.setTextMatrix(0, 1, QStringLiteral("金額"));
    g.setTextMatrix(0, 2, QStringLiteral("内容"));
    g.setColWidth(0, 600);
    g.setColWidth(1, 1500);
    g.setColWidth(2, 5000);
    g.setColImeMode(0, tavro::ImeMode::Off);
    g.setColDataType(1, tavro::Grid::Number);
    g.setColImeMode(2, tavro::ImeMode::On);
}

void frmメンテ諸費::readList(int index) {
    prepareGrid(*vsFGrid[size_t(index)]);
    const QList<FeeEntry> entries = readFeeList(m_paths[size_t(index)]);
    showEntries(index, entries);
    m_read[size_t(index)] = entries;
    m_savedRows[size_t(index)] = rows(index);
}

void frmメンテ諸費::showEntries(int index, const QList<FeeEntry>& entries) {
    NumberedGrid& g = *vsFGrid[size_t(index)];
    const int row = g.row(), col = g.col();
    g.setRows(int(entries.size()) + 1);
    for (int i = 0; i < entries.size(); ++i) {
        g.setTextMatrix(i + 1, 0, QString::number(i + 1));
        g.setTextMatrix(i + 1, 1, entries[i].amount);
        g.setTextMatrix(i + 1, 2, entries[i].description);
    }
    // The clerk's place in the list stays where the list still reaches.
    if (row > 0 && row < g.rows()) {
        const QSignalBlocker quiet(&g);
        g.setRow(row);
        g.setCol(col);
    }
}

QList<FeeEntry> frmメンテ諸費::gridEntries(int index) const {
    const NumberedGrid& g = *vsFGrid[size_t(index)];
    QList<FeeEntry> entries;
    for (int r = g.fixedRows(); r < g.rows(); ++r) entries << FeeEntry{g.textMatrix(r, 1), g.textMatrix(r, 2)};
    return entries;
}

void frmメンテ諸費::followList(int index) {
    tavro::finishEditsIn(this);  // a cell being typed is kept as typed
    const bool typed = holdsTyping(index);
    // A line the clerk changed that was changed otherwise meanwhile shows the clerk's version: its
    // 保存 names the clash.
    const FeeMerge merged = mergeFeeEntries(m_read[size_t(index)], gridEntries(index), readFeeList(m_paths[size_t(index)]));
    showEntries(index, merged.entries);
    m_read[size_t(index)] = merged.read;
    if (typed) {
        // What the clerk typed stays typing not saved; the rows stored are no typing.
        QList<QStringList> storedRows;
        for (const FeeEntry& e : merged.read)
            if (!e.amount.trimmed().isEmpty() || !e.description.trimmed().isEmpty()) storedRows << QStringList{e.amount, e.description};
        m_savedRows[size_t(index)] = storedRows;
    } else {
        m_savedRows[size_t(index)] = rows(index);
    }
}

QList<QStringList> frmメンテ諸費::rows(int index) const { return tavro::filledRows(*vsFGrid[size_t(index)], {1, 2}); }

bool frmメンテ諸費::holdsTyping(int index) const {
    tavro::finishEditsIn(const_cast<frmメンテ諸費*>(this));
    return rows(index) != m_savedRows[size_t(index)];
}

void frmメンテ諸費::Command2_Click(int index) {
    const NumberedGrid& g = *vsFGrid[size_t(index)];
    // An emptied list keeps its file: the entries come back at the next opening.
    if (g.rows() <= g.fixedRows()) return;
    tavro::RefusedNumbers refused;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        // An amount is kept as typed, and must be one number (the slip reads it as one).
        if (!tavro::typedGroupedNumber(g.textMatrix(r, 1)).whole)
            refused.notNumbers << QStringLiteral("%1行目の%2").arg(r).arg(g.textMatrix(0, 1));
    }
    if (!tavro::numbersFitOrSay(refused, this)) return;
    // The clerk's changes over the file as it is now: a line another window stored since stays; a
    // line the clerk changed that another window changed otherwise is named first (No stores nothing).
    const FeeMerge merged = mergeFeeEntries(m_read[size_t(index)], gridEntries(index), readFeeList(m_paths[size_t(index)]));
    if (!merged.clashes.isEmpty() &&
        !tavro::valuesToWrite(clashValues(QString::fromUtf8(kFeeLists[index].caption), merged.clashes), this).store)
        return;
    const QList<FeeEntry>& entries = merged.entries;
    QString why;
    if (!writeFeeList(m_paths[size_t(index)], entries, &why)) {
        tavro::MsgBox(QStringLiteral("%1 を保存できませんでした。\n%2").arg(QString::fromLatin1(kFeeLists[index].file), why),
                      tavro::vbExclamation);
        return;
    }
    showEntries(index, entries);
    m_read[size_t(index)] = entries;
    m_savedRows[size_t(index)] = rows(index);
}

void frmメンテ諸費::Command7_Click(int index) { runRowCommand(*vsFGrid[size_t(m_current)], index); }

void frmメンテ諸費::Command1_Click() { close(); }

void frmメンテ諸費::closeEvent(QCloseEvent* event) {
    // 戻る, the close box and the frame's closing: lists typed and not saved are given up only on Yes.
    QStringList typed;
    for (int i = 0; i < kFeeListCount; ++i)
        if (holdsTyping(i)) typed << QStringLiteral("「%1」").arg(QString::fromUtf8(kFeeLists[i].caption));
    if (!typed.isEmpty() &&
        !tavro::giveUpTypingTo(typed.join(QString()), {}, QStringLiteral("保存していない"), QStringLiteral("閉じます"), this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    tavro::unload<frmメンテ諸費>();
}
