/*
 * Builds the customer picker and fills it from 顧客マスター. Every toggle, the search box and the two
 * heading buttons call ps_GetKokyakuList, which builds the query, reloads m_list and resets the
 * scroll bar. ps_DispPage then shows seven entries starting at the scroll bar's value. A click on
 * a shown row goes through pickRow, which puts that entry's code in g_PickCode and accepts. 中止 and
 * reject put 0 there instead.
 */
#include "customers/kokyakuwindow.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/vbcommonfunctions.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A label that reports a click.
class ClickLabel : public QLabel {
public:
    // Holds the callback; a label given an empty function reacts to no click.
    ClickLabel(std::function<void()> onClick, QWidget* parent) : QLabel(parent), m_onClick(std::move(onClick)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Only the left button picks; the base handler still runs for every press.
        if (e->button() == Qt::LeftButton && m_onClick) m_onClick();
        QLabel::mousePressEvent(e);
    }

private:
    std::function<void()> m_onClick;
};

// The first letters of each kana row's readings (half-width katakana).
const QStringList& rowLetters(int row) {
    // Index 0 is empty, meaning no reading filter; the ﾔ row has three letters and the ﾜ row four,
    // ｳｨ and ｳｪ included.
    static const std::array<QStringList, 11> rows = {
        QStringList{},
        QStringList{QStringLiteral("ｱ"), QStringLiteral("ｲ"), QStringLiteral("ｳ"), QStringLiteral("ｴ"), QStringLiteral("ｵ")},
        QStringList{QStringLiteral("ｶ"), QStringLiteral("ｷ"), QStringLiteral("ｸ"), QStringLiteral("ｹ"), QStringLiteral("ｺ")},
        QStringList{QStringLiteral("ｻ"), QStringLiteral("ｼ"), QStringLiteral("ｽ"), QStringLiteral("ｾ"), QStringLiteral("ｿ")},
        QStringList{QStringLiteral("ﾀ"), QStringLiteral("ﾁ"), QStringLiteral("ﾂ"), QStringLiteral("ﾃ"), QStringLiteral("ﾄ")},
        QStringList{QStringLiteral("ﾅ"), QStringLiteral("ﾆ"), QStringLiteral("ﾇ"), QStringLiteral("ﾈ"), QStringLiteral("ﾉ")},
        QStringList{QStringLiteral("ﾊ"), QStringLiteral("ﾋ"), QStringLiteral("ﾌ"), QStringLiteral("ﾍ"), QStringLiteral("ﾎ")},
        QStringList{QStringLiteral("ﾏ"), QStringLiteral("ﾐ"), QStringLiteral("ﾑ"), QStringLiteral("ﾒ"), QStringLiteral("ﾓ")},
        QStringList{QStringLiteral("ﾔ"), QStringLiteral("ﾕ"), QStringLiteral("ﾖ")},
        QStringList{QStringLiteral("ﾗ"), QStringLiteral("ﾘ"), QStringLiteral("ﾙ"), QStringLiteral("ﾚ"), QStringLiteral("ﾛ")},
        QStringList{QStringLiteral("ﾜ"), QStringLiteral("ｳｨ"), QStringLiteral("ｳｪ"), QStringLiteral("ｦ")},
    };
    // Any row outside 0 to 10 is clamped, so -1 gives no filter and 12 gives the ﾜ row.
    return rows[static_cast<size_t>(std::clamp(row, 0, 10))];
}

}  // namespace

KokyakuWindow::KokyakuWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("KokyakuWindow"));
    setWindowTitle(QStringLiteral("顧客検索"));
    setModal(true);
    // Integer division gives 379 by 317.
    resize(5685 / 15, 4755 / 15);

    auto* outer = new QVBoxLayout(this);
    m_group = new QButtonGroup(this);
    // The three order toggles and the eleven kana-row toggles all join this one group, so at most
    // one of the fourteen is checked at a time.
    m_group->setExclusive(true);
    auto toggle = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setCheckable(true);
        m_group->addButton(b);
        return b;
    };

    auto* top = new QGridLayout;
    const QStringList orders = {QStringLiteral("漢字順"), QStringLiteral("ｶﾅ順"), QStringLiteral("コード順")};
    for (int i = 0; i < 3; ++i) Option1[i] = toggle(orders[i], QStringLiteral("Option1_%1").arg(i));
    // Reading order sits in the first column, before name order and code order.
    top->addWidget(Option1[1], 0, 0);
    top->addWidget(Option1[0], 0, 1);
    top->addWidget(Option1[2], 0, 2);
    const QStringList rows = {QStringLiteral("全て"), QStringLiteral("ｱ行"), QStringLiteral("ｶ行"), QStringLiteral("ｻ行"),
                              QStringLiteral("ﾀ行"), QStringLiteral("ﾅ行"), QStringLiteral("ﾊ行"), QStringLiteral("ﾏ行"),
                              QStringLiteral("ﾔ行"), QStringLiteral("ﾗ行"), QStringLiteral("ﾜ行")};
    for (int i = 0; i < 11; ++i) optKN[i] = toggle(rows[i], QStringLiteral("optKN_%1").arg(i));
    top->addWidget(optKN[0], 0, 3);
    // Rows 1 to 10 go in two lines of five; for example i = 6 lands on grid row 2, column 0.
    for (int i = 1; i <= 10; ++i) top->addWidget(optKN[i], 1 + (i - 1) / 5, (i - 1) % 5);
    txt検索文字 = new QLineEdit(this);
    txt検索文字->setObjectName(QStringLiteral("txt検索文字"));
    Command4 = new QPushButton(QStringLiteral("検索"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    top->addWidget(txt検索文字, 0, 5, 1, 2);
    top->addWidget(Command4, 1, 5);
    outer->addLayout(top);

    auto* head = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("顧客ｺｰﾄﾞ"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(QStringLiteral("顧客名"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    head->addWidget(Command1, 1);
    head->addWidget(Command3, 3);
    outer->addLayout(head);

    auto* body = new QHBoxLayout;
    auto* lines = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        // The callback gets the display row, not the list index; pickRow adds the scroll value.
        auto* code = new ClickLabel([this, i] { pickRow(i); }, this);
        code->setObjectName(QStringLiteral("KokyakuCode_%1").arg(i));
        code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        code->setFrameShape(QFrame::Box);
        auto* name = new ClickLabel([this, i] { pickRow(i); }, this);
        name->setObjectName(QStringLiteral("KokyakuName_%1").arg(i));
        name->setFrameShape(QFrame::Box);
        KokyakuCode[i] = code;
        KokyakuName[i] = name;
        lines->addWidget(code, i, 0);
        lines->addWidget(name, i, 1);
    }
    lines->setColumnStretch(1, 3);
    lines->setColumnStretch(0, 1);
    body->addLayout(lines, 1);
    Vs = new QScrollBar(Qt::Vertical, this);
    Vs->setObjectName(QStringLiteral("Vs"));
    // A page step of 7 matches the seven shown rows.
    Vs->setPageStep(7);
    body->addWidget(Vs);
    outer->addLayout(body, 1);

    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("クリックした行の顧客が転記されます"), this), 1);
    Command2 = new QPushButton(QStringLiteral("中止"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Keeps 中止 from being made the dialog's default button, which Enter would press.
    Command2->setAutoDefault(false);
    foot->addWidget(Command2);
    outer->addLayout(foot);

    for (int i = 0; i < 3; ++i) connect(Option1[i], &QPushButton::clicked, this, [this, i] { Option1_Click(i); });
    for (int i = 0; i < 11; ++i)
        connect(optKN[i], &QPushButton::clicked, this, [this, i] { ps_GetKokyakuList(m_mode, i); });
    // Searching keeps the order mode and drops any kana-row filter (row 0).
    connect(Command4, &QPushButton::clicked, this, [this] { ps_GetKokyakuList(m_mode, 0); });
    connect(txt検索文字, &QLineEdit::returnPressed, this, [this] { ps_GetKokyakuList(m_mode, 0); });
    // The name heading orders by reading (mode 1) and the code heading by code; neither changes
    // m_mode or the toggles.
    connect(Command3, &QPushButton::clicked, this, [this] { ps_GetKokyakuList(1, 0); });
    connect(Command1, &QPushButton::clicked, this, [this] { ps_GetKokyakuList(2, 0); });
    connect(Vs, &QScrollBar::valueChanged, this, [this] { ps_DispPage(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // Cleared here as well as in reject.
        g_PickCode = 0;
        reject();
    });

    // Load: reading order, every customer, the name box hidden.
    m_mode = 1;
    Option1[1]->setChecked(true);
    txt検索文字->hide();
    Command4->hide();
    pus_CenterForm(this);
    ps_GetKokyakuList(1, 0);
}

void KokyakuWindow::reject() {
    g_PickCode = 0;
    QDialog::reject();
}

// Only code order reloads at once; name and reading order wait for a search or a kana row.
void KokyakuWindow::Option1_Click(int i) {
    m_mode = i;
    const bool byName = i == 0;
    txt検索文字->setVisible(byName);
    Command4->setVisible(byName);
    if (byName) txt検索文字->setFocus();
    if (i == 2) ps_GetKokyakuList(2, 0);
}

void KokyakuWindow::ps_GetKokyakuList(int mode, int row) {
    QStringList conditions;
    QVariantList binds;
    const QStringList& letters = rowLetters(row);
    if (!letters.isEmpty()) {
        QStringList terms;
        for (const QString& letter : letters) {
            // Each letter becomes a prefix match and the letters are ORed, so the ﾔ row gives
            // three terms.
            terms << QStringLiteral("カナ呼び名 LIKE ?") + QLatin1String(tavro::LikeEscape);
            binds << tavro::likePattern(letter) + u'%';
        }
        conditions << u'(' + terms.join(QStringLiteral(" OR ")) + u')';
    }
    // Emptiness is tested before trimming, so a box of blanks still adds a name condition: "%%",
    // which matches every non-Null name.
    const QString typed = tavro::searchText(txt検索文字->text());
    const QString text = typed.trimmed();
    if (mode == 0 && !typed.isEmpty()) {
        conditions << QStringLiteral("顧客名 LIKE ?") + QLatin1String(tavro::LikeEscape);
        binds << u'%' + tavro::likePattern(text) + u'%';
    }
    QString sql = QStringLiteral("SELECT 顧客コード, 顧客名 FROM 顧客マスター");
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // rowid breaks ties between equal names or readings; any mode other than 0 or 2 orders by
    // reading.
    sql += mode == 0   ? QStringLiteral(" ORDER BY 顧客名, rowid")
           : mode == 2 ? QStringLiteral(" ORDER BY 顧客コード")
                       : QStringLiteral(" ORDER BY カナ呼び名, rowid");

    m_list.clear();
    {
        // The reset is made with signals blocked so that no page is drawn while the list is being
        // rebuilt.
        const QSignalBlocker block(Vs);
        Vs->setValue(0);
    }
    try {
        // With no database open, the same error box is shown as for a failed query.
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        tavro::Recordset rs = g_DB->query(sql, binds);
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant name = rs[QStringLiteral("顧客名")];
            // A Null name is kept as an empty string, and ps_DispPage then leaves that label
            // blank.
            m_list.push_back({static_cast<qint32>(rs[QStringLiteral("顧客コード")].toLongLong()),
                              name.isNull() ? QString() : name.toString()});
        }
    } catch (const tavro::DbError& e) {
        // Entries read before the failure are dropped.
        m_list.clear();
        tavro::MsgBox(QStringLiteral("顧客検索 ERR！\r\n") + e.description(), tavro::vbExclamation, {}, this);
    }
    {
        const QSignalBlocker block(Vs);
        // The highest value is count - 1, so the last entry can reach the top row; for example 10
        // entries give 0 to 9, and none gives 0 to 0.
        Vs->setRange(0, std::max(0, count() - 1));
        Vs->setValue(0);
    }
    ps_DispPage();
}

void KokyakuWindow::ps_DispPage() {
    // All seven rows are blanked first, so rows past the list's end stay empty.
    for (int i = 0; i < 7; ++i) {
        KokyakuCode[i]->clear();
        KokyakuName[i]->clear();
    }
    for (int i = 0; i < 7; ++i) {
        const int k = Vs->value() + i;
        if (k >= count()) break;
        KokyakuCode[i]->setText(QString::number(m_list[k].code));
        if (!m_list[k].name.isEmpty()) KokyakuName[i]->setText(m_list[k].name);
    }
}

void KokyakuWindow::pickRow(int i) {
    // For example a value of 5 and row 3 give entry 8; a row past the end only beeps.
    const int k = Vs->value() + i;
    if (k >= count()) {
        tavro::Beep();
        return;
    }
    g_PickCode = m_list[k].code;
    accept();
}
