#pragma once
// The balance windows over one ledger (see ledger.h), twelve lines at a time:
//  - Toiawase "請求残額の問合せ": any customer (検索, 表示), invoiced slips and payments from the
//    opening balance; prints the ledger (SeikyuZan.rpt) and the total invoice (goukeisei.rpt);
//  - frm一覧請求 "請求残額確認": the same for the current customer only;
//  - frm一覧 "見積作成一覧参照": every slip of the current customer with a running total; a view.
// Every display replaces the work table ワーク明細マスター; every print first rebuilds it for the
// customer shown, so a report never prints another customer's lines.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <array>

#include "slips/ledger.h"

namespace tavro {
class RecordChanges;
}

class LedgerTable;

// One cell of the ledger's lines: its value, how it is set, and its paper and ink. The table that
// holds the cells draws them all (a widget of each cell's own cost the window most of its opening
// time); the cell says where it is drawn.
class LedgerCell {
public:
    LedgerCell(LedgerTable* table, int column, int line) : m_table(table), m_column(column), m_line(line) {}

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    void clear() { setText(QString()); }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    QColor paper() const { return m_paper; }
    QColor ink() const { return m_ink; }
    // The cell's paper, and its ink (an invalid colour: the window's text colour).
    void paint(const QColor& paper, const QColor& ink = QColor());

    // Where the cell is drawn, in its table; where its value goes, in the cell.
    QRect rect() const;
    QRect contentsRect() const { return QRect(QPoint(0, 0), rect().size()).adjusted(1, 1, -1, -1); }
    QFont font() const;
    // The cell as it is drawn.
    QPixmap grab() const;
    QString objectName() const;

private:
    friend class LedgerTable;
    LedgerTable* m_table;
    int m_column, m_line;
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor m_paper = Qt::white, m_ink;
};

class LedgerWindow : public QDialog {
public:
    static constexpr int Lines = 12;

    QLabel* Kokyaku = nullptr;
    QLabel* Code = nullptr;        // hidden: the customer code as text, empty for none
    QPushButton* Command3 = nullptr;  // 検索
    QLabel* Kurikosi = nullptr;
    QWidget* LineTable = nullptr;  // the captions and the twelve lines, drawn as one (their tips too)
    std::array<LedgerCell*, Lines> Ddate{}, Dno{}, Toroku{}, Kotin{}, Buhin{}, Syohi{}, Zei{}, Kei{}, Zan{};
    QScrollBar* Vs = nullptr;
    QLabel* Zankin = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* PrnBtn = nullptr;    // 印刷
    QPushButton* Command4 = nullptr;  // 合計請求印刷
    QPushButton* Command2 = nullptr;  // 表示
    QPushButton* Command1 = nullptr;  // 戻る

    const tavro::slips::Ledger& ledger() const { return m_ledger; }

    void Command2_Click();  // 表示: rebuild
    void Command3_Click();  // 検索
    void PrnBtn_Click();
    void Command4_Click();
    void Command1_Click();
    // Shows the ledger lines from Vs.value().
    void redisplay();
    // What other windows stored, as the change notice tells it: the customer's name, and of the
    // ledger only the rows the changes name, read again (the scroll kept); a customer deleted
    // dropped and said in its place; a change of another customer costs nothing.
    void followStored(const tavro::RecordChanges& changes);
    // Closed by the close box or Esc the window is unloaded, as by 戻る: the next opening reads
    // the current customer afresh.
    void done(int r) override;

protected:
    LedgerWindow(const QString& name, const QString& caption, tavro::slips::LedgerKind kind, const QString& bottomCaption);
    // Opening for the current customer (g_KokyakuCode, g_Kokyaku.顧客名).
    void openForCurrentCustomer();
    void clearLines();
    void setPrintable(bool on);
    virtual void unloadSelf() = 0;
    // Whether printing clears the display (the enquiry) or leaves it.
    bool m_printClears = false;

private:
    // The ledger read again for the customer shown and shown: afresh (written to the work table
    // too, opened on its last lines), for a print (written to the work table too, the display left
    // where the clerk scrolled it), or followed for what another window stored (the work table
    // left to the prints, the scroll kept, the lines shown kept when it cannot be read).
    enum class Rebuild { Afresh, ForPrint, Followed };
    bool rebuild(Rebuild how = Rebuild::Afresh);
    // Shows a ledger read: afresh on its last lines, otherwise where the clerk scrolled it.
    void showLedger(tavro::slips::Ledger ledger, Rebuild how);
    void dropDeleted(qint32 code);
    // Shows the customer's name as stored now (the name shown stays when it cannot be read or
    // none is stored).
    void showStoredName();
    bool print(const QString& file);

    tavro::slips::LedgerKind m_kind;
    tavro::slips::Ledger m_ledger;
};

class Toiawase : public LedgerWindow {
public:
    Toiawase();

protected:
    void unloadSelf() override;
};

class frm一覧請求 : public LedgerWindow {
public:
    frm一覧請求();

protected:
    void unloadSelf() override;
};

class frm一覧 : public LedgerWindow {
public:
    frm一覧();

protected:
    void unloadSelf() override;
};
