/*
 * Shows the parts classifications in a modal grid and stores them back. The constructor builds the
 * grid, row-command buttons, 登録 and 終了, then ps_BunruiGet fills the grid from the database and
 * records rows() as m_storedRows. Command2_Click rewrites the whole list, keeping each row's read
 * code and numbering new named rows above the highest code in the grid. holdsTyping compares
 * rows() with m_storedRows, so 終了, Esc and the close box ask before unstored changes are dropped.
 */
#include "slips/frmbunrui.h"

#include "platform/formregistry.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"
#include "shell/vbcommonfunctions.h"
#include "shell/windowregistry.h"
#include "slips/shopmaster.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace tavro::slips;
namespace sm = tavro::shopmaster;

namespace {
// Column indices: kNo is the fixed numbering column, kName the typed name, kCode the stored code.
enum { kNo, kName, kCode };
}  // namespace

frmBunrui::frmBunrui(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBunrui"));
    setWindowTitle(QStringLiteral("Form1"));
    setModal(true);

    vsFGrid = new NumberedGrid(this);
    vsFGrid->setObjectName(QStringLiteral("vsFGrid"));
    auto* panel = new QVBoxLayout;
    Command7 = addRowCommandButtons(this, panel, [this] { return vsFGrid; });
    panel->addStretch();
    Command2 = new QPushButton(QStringLiteral("登録"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("終了"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (auto* b : {Command2, Command1}) {
        b->setAutoDefault(false);
        panel->addWidget(b);
    }
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    auto* body = new QHBoxLayout(this);
    body->addWidget(vsFGrid, 1);
    body->addLayout(panel);
    resize(620, 420);

    pus_CenterForm(this);
    ps_BunruiGet();
}

void frmBunrui::ps_BunruiGet() {
    NumberedGrid& g = *vsFGrid;
    g.clear();
    // A header plus one empty row, so an empty or unreadable table still offers a row to type
    // into.
    g.setRows(2);
    g.setCols(3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, kNo, QStringLiteral("No"));
    g.setTextMatrix(0, kName, QStringLiteral("分類名称"));
    g.setColWidth(kNo, 800);
    g.setColWidth(kName, 3800);
    g.setColImeMode(kNo, tavro::ImeMode::Off);
    g.setColImeMode(kName, tavro::ImeMode::On);
    g.setColImeMode(kCode, tavro::ImeMode::Off);
    // The code a row was read with files its items: shown, never typed over.
    g.setColLocked(kCode, true);
    try {
        if (!g_DB) throw tavro::DbError(QStringLiteral("データベースが開かれていません"));
        const QList<sm::Classification> list = sm::readClassifications(*g_DB, sm::Kind::Parts);
        // Three classifications give 4 rows (header + 3); none gives 2, keeping the blank row.
        g.setRows(std::max(2, int(list.size()) + 1));
        for (int i = 0; i < list.size(); ++i) {
            g.setTextMatrix(i + 1, kNo, QString::number(i + 1));
            g.setTextMatrix(i + 1, kName, list[i].name);
            g.setTextMatrix(i + 1, kCode, QString::number(list[i].code));
        }
    } catch (const tavro::DbError& e) {
        tavro::MsgBox(QStringLiteral("ps_BunruiGet_Err:データ読み込みができません\r\n") + e.description(),
                      tavro::vbExclamation, {}, this);
    }
    // Taken even after a failed read, so the grid as shown counts as holding no typing.
    m_storedRows = rows();
}

QList<QStringList> frmBunrui::rows() const { return tavro::filledRows(*vsFGrid, {kName, kCode}); }

bool frmBunrui::holdsTyping() const {
    // Commits a cell still being edited, so its text takes part in the comparison.
    tavro::finishEditsIn(const_cast<frmBunrui*>(this));
    return rows() != m_storedRows;
}

void frmBunrui::Command7_Click(int index) { runRowCommand(*vsFGrid, index); }

bool frmBunrui::Command2_Click() {
    NumberedGrid& g = *vsFGrid;
    // Rows keep the code they were read with; a row without one takes the next unused code.
    auto codeOf = [&g](int r) { return g.textMatrix(r, kCode).trimmed().toInt(); };
    int next = 0;
    // The highest code anywhere in the grid: with codes 1, 2 and 5, two new named rows get 6 and
    // 7. A code cell that is not a number counts as 0.
    for (int r = g.fixedRows(); r < g.rows(); ++r) next = std::max(next, codeOf(r));
    QList<sm::Classification> entries;
    QList<std::pair<int, int>> assigned;  // (grid row, new code)
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        // Rows without a positive number in the No column are not stored.
        if (g.textMatrix(r, kNo).trimmed().toInt() <= 0) continue;
        int code = codeOf(r);
        const QString name = g.textMatrix(r, kName);
        // Only a named row without a code gets a new one; an unnamed row is sent with the code it
        // has.
        if (code <= 0 && !name.isEmpty()) {
            code = ++next;
            assigned.push_back({r, code});
        }
        entries.push_back({code, name});
    }
    QString error;
    if (!g_DB) {
        error = QStringLiteral("データベースが開かれていません");
    } else if (sm::rewriteClassifications(*g_DB, sm::Kind::Parts, entries, &error)) {
        // New codes appear in the grid only after a successful store; after a failure the next
        // attempt works them out again.
        for (const auto& [r, code] : assigned) g.setTextMatrix(r, kCode, QString::number(code));
        m_storedRows = rows();
        return true;
    }
    tavro::MsgBox(error, tavro::vbExclamation, {}, this);
    return false;
}

void frmBunrui::Command1_Click() {
    if (holdsTyping() &&
        !tavro::giveUpTypingTo(QStringLiteral("部品分類"), {}, QStringLiteral("登録していない"), QStringLiteral("閉じます"), this))
        return;
    done(0);
    tavro::unload<frmBunrui>();
}

// If the clerk declines to give up the typing, Command1_Click returns early and the dialog stays
// open.
void frmBunrui::reject() { Command1_Click(); }
