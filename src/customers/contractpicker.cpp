#include "customers/contractpicker.h"

#include "common/bytetext.h"
#include "common/vbvalue.h"
#include "customers/zaikofile.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/keychain.h"
#include "platform/msgbox.h"
#include "print/drawmm.h"
#include "print/moduleprnter.h"
#include "print/printer.h"
#include "print/textfit.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

using tavro::Grid;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr int kCols = 23;
constexpr int kColDate = 2;
constexpr int kColInspection = 19;
constexpr int kColDenID = 20;
const QString kMarker = QStringLiteral("★");

struct Column {
    const char* caption;
    int width;  // twips; 0 keeps the grid's default
};
// The slip list: column 0 is the marker column.
const Column kSlipColumns[kCols] = {
    {"", 480},        {"NO", 500},        {"作成日", 1540},   {"伝票", 10},       {"ふりがな", 1300},
    {"購入者氏名", 1500}, {"購入者〒", 10},  {"購入者住所", 10}, {"TEL", 10},        {"携帯", 10},
    {"区分", 900},     {"車名", 1000},     {"グレード", 1600}, {"担当者", 800},     {"車両価格", 1200},
    {"販売合計", 1200}, {"割賦金計", 1200}, {"回数", 700},      {"", 500},          {"", 500},
    {"伝票ID", 600},   {"", 0},            {"", 0},
};

// The columns read, in the order of the list's query.
const char* const kRead[] = {
    "画面1作成日年号", "画面1作成日年", "画面1作成日月", "画面1作成日日", "画面1車検日年号", "画面1車検日年",
    "画面1車検日月",   "画面1車検日日", "伝票種類",      "購入者ふりがな", "購入者氏名",       "購入者〒",
    "購入者住所",      "購入者TEL自",   "購入者携帯",    "フレーム新車中古車", "車管理番号",   "販売車車名",
    "販売車グレード",  "販売車登録番号", "画面1担当者",  "車両本体価格",  "販売金額合計",     "割賦払金計",
    "割賦支払回数",    "伝票ID",
};

// List cells that show one column: trimmed, a blank for Null (伝票ID too) ...
const std::pair<int, const char*> kPlainCells[] = {
    {4, "購入者ふりがな"}, {5, "購入者氏名"},   {6, "購入者〒"},     {7, "購入者住所"},
    {8, "購入者TEL自"},    {9, "購入者携帯"},   {11, "販売車車名"},  {12, "販売車グレード"},
    {13, "画面1担当者"},   {17, "割賦支払回数"}, {18, "車管理番号"}, {kColDenID, "伝票ID"},
};
// ... and the amounts, formatted "###,###,##0".
const std::pair<int, const char*> kAmountCells[] = {{14, "車両本体価格"}, {15, "販売金額合計"}, {16, "割賦払金計"}};

// The other layouts (ps_SetFGridKind): captions and widths of columns 1 onward.
struct KindLayout {
    std::vector<Column> columns;
};
const KindLayout& kindLayout(int mode) {
    static const KindLayout customers{{{"名前１", 1200}, {"電話番号", 1200}, {"郵便番号", 1200}, {"住所１", 4000},
                                       {"住所２", 4000}, {"名前２", 1200}, {"携帯番号", 1200}, {"ファックス番号", 1200},
                                       {"", 20}, {"勤務先", 1200}, {"勤務先電話", 1000}, {"性別", 500},
                                       {"誕生日", 1200}, {"ﾌﾘｶﾞﾅ", 1200}, {"ID", 1400}}};
    static const KindLayout vehicles{{{"登録番号", 1500}, {"登録年月日", 1200}, {"初年度", 1200}, {"車名", 1000},
                                      {"愛称", 2000}, {"型式１", 1200}, {"型式２", 1200}, {"車台番号", 1800},
                                      {"原動機", 1200}, {"種別", 800}, {"用途", 800}, {"自事", 800},
                                      {"排気量", 1000}, {"使用者名１", 1500}, {"ID車検満了", 1400}, {"顧客ID", 1000},
                                      {"使用者ﾌﾘｶﾞﾅ", 1400}, {"電話番号", 1200}, {"勤務先", 1400},
                                      {"勤務先電話", 1200}, {"誕生日", 1200}, {"車両ID", 800}}};
    static const KindLayout sales{{{"登録日", 1200}, {"顧客名", 1200}, {"ﾒｰｶｰ名", 1200}, {"愛称", 2000},
                                   {"登録番号", 1400}, {"価格", 1200}, {"車検満了日", 1400}, {"現金区分", 1200},
                                   {"", 10}, {"顧客ID", 1000}, {"車両ID", 1000}, {"", 10}, {"", 10},
                                   {"顧客名ｶﾅ", 1200}, {"ID", 800}}};
    static const KindLayout none{};
    switch (mode) {
    case 0: return customers;
    case 1: return vehicles;
    case 2: return sales;
    default: return none;
    }
}

// A cell that shows one column: the value trimmed, or a single blank for Null.
QString cellText(const QVariant& v) {
    if (v.isNull()) return QStringLiteral(" ");
    return tavro::varText(v).trimmed();
}

// An amount formatted "###,###,##0", or a single blank for Null.
QString amountText(const QVariant& v) {
    if (v.isNull()) return QStringLiteral(" ");
    return tavro::formatStoredNumber(v, QStringLiteral("###,###,##0"));
}

// A date kept as four texts (era name, era year, month, day), joined as "令和5/4/1". A part the
// other program left Null leaves the date cell empty (the list goes on).
QString eraDateText(const QVariant& era, const QVariant& year, const QVariant& month, const QVariant& day) {
    if (era.isNull() || year.isNull() || month.isNull() || day.isNull()) return {};
    using tavro::varText;
    return (varText(era) + varText(year) + u'/' + varText(month) + u'/' + varText(day)).trimmed();
}

}  // namespace

frm見積参照::frm見積参照(QWidget* parent) : QDialog(parent) {
    setObjectName(u("frm見積参照"));
    setWindowTitle(u("登録ﾃﾞｰﾀ一覧"));
    setModal(true);
    resize(14175 / Grid::kTwipsPerPixel, 7515 / Grid::kTwipsPerPixel);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 4, 2, 2);
    FGrid = new Grid(this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    outer->addWidget(FGrid, 1);

    auto* rowButtons = new QHBoxLayout;
    rowButtons->addStretch(1);
    auto button = [this](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    cmdUP = button(u("1行上"), QStringLiteral("cmdUP"));
    cmdDown = button(u("1行下"), QStringLiteral("cmdDown"));
    cmdNewLine = button(u("行追加"), QStringLiteral("cmdNewLine"));
    rowButtons->addWidget(cmdUP);
    rowButtons->addWidget(cmdDown);
    rowButtons->addWidget(cmdNewLine);
    outer->addLayout(rowButtons);

    SSPFkey = new QWidget(this);
    SSPFkey->setObjectName(QStringLiteral("SSPFkey"));
    SSPFkey->setFixedHeight(525 / Grid::kTwipsPerPixel);
    auto* bar = new QHBoxLayout(SSPFkey);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    const QString captions[10] = {u("F1：降順ｿｰﾄ"), u("F2：昇順ｿｰﾄ"), {}, {}, {}, {}, u("ｷｬﾝｾﾙ"), {}, {}, u("OK")};
    for (int i = 0; i < 10; ++i) {
        cmdFkey[i] = button(captions[i], QStringLiteral("cmdFkey_%1").arg(i));
        cmdFkey[i]->setEnabled(!captions[i].isEmpty());
        bar->addWidget(cmdFkey[i]);
        connect(cmdFkey[i], &QPushButton::clicked, this, [this, i] { cmdFkey_Click(i); });
    }
    outer->addWidget(SSPFkey);

    connect(cmdUP, &QPushButton::clicked, this, [this] { cmdUP_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdNewLine, &QPushButton::clicked, this, [this] { cmdNewLine_Click(); });
    connect(FGrid, &Grid::cellClicked, this, [this](int, int) { FGrid_Click(); });
    // The highlighted row is the chosen one: wherever the user moves the current row (a click,
    // the arrow keys, paging), the marker and DenID go with it.
    connect(FGrid, &Grid::rowColChanged, this, [this](int row, int) {
        if (row != m_marked) mark(row);
    });

    // F1 to F10 act as the bar's buttons wherever the focus is.
    new tavro::FunctionKeyBar(this, QList<QAbstractButton*>(cmdFkey.begin(), cmdFkey.end()));

    // Loading: the layout, the slips of kind 2, no choice.
    ps_SetFGrid(FGrid);
    qint32 kind = 2;
    pf_伝票Set(kind);
    DenID = 0;
    setProperty("DenID", 0);
}

qint32 frm見積参照::pick(QWidget* owner) {
    frm見積参照 picker(owner);
    if (picker.listFailed()) return 0;  // said: an empty list is no choice to offer
    picker.exec();
    return picker.DenID;
}

void frm見積参照::done(int result) {
    setProperty("DenID", DenID);
    QDialog::done(result);
}

void frm見積参照::ps_SetFGrid(Grid* grid) {
    grid->setRedraw(false);
    grid->clear();
    grid->setRows(2);
    grid->setCols(kCols);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    QPalette p = grid->palette();
    p.setColor(QPalette::Base, QColor(0xC0, 0xFF, 0xFF));  // &HFFFFC0
    grid->setPalette(p);
    for (int c = 0; c < kCols; ++c) {
        grid->setTextMatrix(0, c, u(kSlipColumns[c].caption));
        grid->setColWidth(c, kSlipColumns[c].width > 0 ? kSlipColumns[c].width : Grid::kDefaultColWidth);
    }
    grid->setRedraw(true);
}

void frm見積参照::ps_SetFGridKind(int mode) {
    FGrid->clear();
    FGrid->setRows(2);
    const KindLayout& layout = kindLayout(mode);
    if (layout.columns.empty()) return;
    FGrid->setCols(static_cast<int>(layout.columns.size()) + 1);
    FGrid->setColWidth(0, 500);
    FGrid->setTextMatrix(0, 0, QStringLiteral("NO"));
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const int c = static_cast<int>(i) + 1;
        FGrid->setTextMatrix(0, c, u(layout.columns[i].caption));
        FGrid->setColWidth(c, layout.columns[i].width);
    }
}

bool frm見積参照::pf_伝票Set(qint32& kind) {
    QStringList tables{u("T_見積契約伝票")};
    QString error;
    auto snap = tavro::readZaiko(tables, &error);
    const tavro::SnapshotTable* t = snap ? snap->table(tables[0]) : nullptr;
    if (t) {
        for (const char* name : kRead) {
            if (t->column(u(name)) < 0) {
                error = u("テーブル 'T_見積契約伝票' に列 '%1' がありません。").arg(u(name));
                t = nullptr;
                break;
            }
        }
    }
    m_listFailed = !t;
    if (!t) {
        tavro::MsgBox(u("pf_伝票Set_Err") + QStringLiteral("\r\n") + error, tavro::vbOKOnly, {}, parentWidget());
        return false;
    }
    auto col = [t](const char* name) { return t->column(u(name)); };
    const int cKind = col("伝票種類");
    QList<int> rows;
    for (int r = 0; r < t->rows.size(); ++r) {
        bool ok = false;
        const QVariant& v = t->rows[r][cKind];
        if (!v.isNull() && tavro::varToInt32(v, &ok) == kind && ok) rows << r;
    }
    if (rows.isEmpty()) return false;

    const int cEra = col("画面1作成日年号"), cYear = col("画面1作成日年"), cMonth = col("画面1作成日月"),
              cDay = col("画面1作成日日");
    const int cIEra = col("画面1車検日年号"), cIYear = col("画面1車検日年"), cIMonth = col("画面1車検日月"),
              cIDay = col("画面1車検日日");
    const int cNew = col("フレーム新車中古車");
    // Cells that show one column as it is, and the amounts.
    std::vector<std::pair<int, int>> plain, amounts;
    for (const auto& [cell, name] : kPlainCells) plain.emplace_back(cell, col(name));
    for (const auto& [cell, name] : kAmountCells) amounts.emplace_back(cell, col(name));

    tavro::BusyCursor wait;  // the hourglass while the list fills
    FGrid->setRedraw(false);
    int i = 0;
    FGrid->fillRows([&](QStringList& cells) {
        if (i >= rows.size()) return false;
        const QVariantList& v = t->rows[rows[i]];
        ++i;
        cells[1] = QString::number(i);
        cells[kColDate] = eraDateText(v[cEra], v[cYear], v[cMonth], v[cDay]);
        for (const auto& [cell, c] : plain) cells[cell] = cellText(v[c]);
        for (const auto& [cell, c] : amounts) cells[cell] = amountText(v[c]);
        bool ok = false;
        const qint32 kindOfCar = v[cNew].isNull() ? 0 : tavro::varToInt32(v[cNew], &ok);
        cells[10] = !ok ? QString() : kindOfCar == 1 ? u("中古車") : kindOfCar == 2 ? u("新車") : QString();
        // The inspection date only when its era part is filled.
        if (!v[cIEra].isNull() && !tavro::varText(v[cIEra]).trimmed().isEmpty())
            cells[kColInspection] = eraDateText(v[cIEra], v[cIYear], v[cIMonth], v[cIDay]);
        return true;
    });
    FGrid->setRedraw(true);
    return true;
}

// Marks the slip of a row; a row that is no list row (none current) leaves none marked.
void frm見積参照::mark(int row) {
    const bool listed = row >= FGrid->fixedRows() && row < FGrid->rows();
    if (m_marked != row && m_marked >= FGrid->fixedRows() && m_marked < FGrid->rows()) FGrid->setTextMatrix(m_marked, 0, QString());
    m_marked = listed ? row : 0;
    DenID = 0;
    if (!listed) return;
    FGrid->setTextMatrix(row, 0, kMarker);
    bool ok = false;
    const qint32 id = tavro::varToInt32(FGrid->textMatrix(row, kColDenID).trimmed(), &ok);
    DenID = ok ? id : 0;
}

void frm見積参照::findMarker() {
    m_marked = 0;
    for (int r = FGrid->fixedRows(); r < FGrid->rows(); ++r)
        if (FGrid->textMatrix(r, 0) == kMarker) m_marked = r;
}

void frm見積参照::FGrid_Click() {
    const int row = FGrid->row();
    if (row == m_marked) return;
    mark(row);
}

void frm見積参照::cmdFkey_Click(int index) {
    switch (index) {
    case 0: sortList(false); break;
    case 1: sortList(true); break;
    case 6:
        DenID = 0;
        done(QDialog::Rejected);
        break;
    case 9: done(QDialog::Accepted); break;
    default: break;
    }
}

void frm見積参照::sortList(bool ascending) {
    const int last = FGrid->rows() - 1;
    if (last < 1) return;
    const int c = std::max(FGrid->col(), 0);  // read before the list is hidden (hiding moves the focus)
    FGrid->setVisible(false);
    // Rows 1 to the last, by the current column; the current cell stays on its slip, so the
    // arrow keys go on from the row the user was on.
    FGrid->sortRows(1, last, c, c, ascending);

    // Whole rows moved, the marker with them: remember where it is now.
    findMarker();
    FGrid->setVisible(true);
    FGrid->setFocus();
}

void frm見積参照::ps_SwapRow(int a, int b) {
    for (int c = 1; c < FGrid->cols(); ++c) {
        const QString t = FGrid->textMatrix(a, c);
        FGrid->setTextMatrix(a, c, FGrid->textMatrix(b, c));
        FGrid->setTextMatrix(b, c, t);
    }
}

// Moves the current row's texts to the row next to it, which becomes current. The marker belongs
// to the slip: when the chosen slip moves, the marker goes with it.
void frm見積参照::moveRow(int from, int to) {
    ps_SwapRow(std::min(from, to), std::max(from, to));
    if (m_marked == from || m_marked == to) {
        const int now = m_marked == from ? to : from;
        FGrid->setTextMatrix(m_marked, 0, QString());
        FGrid->setTextMatrix(now, 0, kMarker);
        m_marked = now;
    }
    FGrid->setRow(to);
    FGrid->scrollTo(FGrid->cellIndex(to, FGrid->col()));
}

void frm見積参照::cmdUP_Click() {
    FGrid->setFocus();
    const int row = FGrid->row();
    if (row < 2 || row == FGrid->rows() - 1) {
        tavro::Beep();
        return;
    }
    moveRow(row, row - 1);
}

void frm見積参照::cmdDown_Click() {
    FGrid->setFocus();
    const int row = FGrid->row();
    // With no row chosen there is nothing to move (the caption row would take the blank).
    if (row < FGrid->fixedRows() || row >= FGrid->rows() - 2) {
        tavro::Beep();
        return;
    }
    moveRow(row, row + 1);
}

void frm見積参照::cmdNewLine_Click() {
    FGrid->setFocus();
    const int row = std::max(FGrid->row(), FGrid->fixedRows());
    FGrid->addItem(QString(), row);
    findMarker();
}

void frm見積参照::ps_FGridClip(int col1, int col2, int row1, int row2, QString& text, int& count, int mode) {
    FGrid->select(row1, col1, row2, col2);
    if (mode == 1) {
        text = FGrid->clip();
        count = row2 - row1 + 1;
    } else {
        FGrid->setClip(text);
    }
}

void frm見積参照::ps_Print台帳() {
    if (tavro::MsgBox(u("Ａ４用紙を準備して下さい。") + QStringLiteral("\r\n") + u("ＯＫで印刷を開始します。"),
                      tavro::vbOKCancel | tavro::vbInformation) == tavro::vbCancel)
        return;
    tavro::BusyCursor wait;  // the hourglass while the list fills
    pus_SetPaperA4(QStringLiteral("YOKO"));
    tavro::PrinterObject& prn = tavro::printer();
    // Every text's place is its cell: up to the rule or the next text on its right. The page's
    // rules and cells are gathered first, then printed.
    tavro::TextPlaces places(297, 210);
    bool gathering = true;
    auto text = [&](double l, double t, double w, double h, const QString& s, qint16 align = 0) {
        if (gathering) {
            places.addText(QRectF(l, t, 0, h));
            return;
        }
        const QSizeF room = places.placeOf(QRectF(l, t, 0, h));
        pus_PrnTextIn(prn, typMmRect{l, t, w, h}, s, 1, {room.width(), room.height()}, align);
    };
    auto line = [&](double x1, double y1, double x2, double y2, qint16 kind = 0) {
        if (!gathering) pus_PrnLineBox(prn, typMmRect{x1, y1, x2, y2}, 1, 0, 0, kind);
        else if (kind == 1) places.addBox(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
        else places.addLine(x1, y1, x2, y2);
    };
    int page = 1;
    auto frame = [&] {
        text(223, 16, 9, 3, u("作成日：") + tavro::today().toString(QStringLiteral("yyyy/MM/dd")));
        text(260, 16, 9, 3, u("Page：") + QString::number(page));
        line(20, 20, 272, 181, 1);
        for (double x : {40.0, 74.0, 103.0, 182.0, 240.0}) line(x, 20, x, 181);
        line(20, 32.65, 272, 32.65);
        for (int j = 0; j <= 22; ++j) {
            const double y = 26.65 + 6.65 * j;
            line(j % 2 ? 20 : 182, y, 272, y);
            if (j % 2 == 0) line(211, y, 211, j == 22 ? 181 : y + 6.65);
        }
        text(22, 25.3, 16, 4, u("  NO"));
        text(42, 24, 30, 3, u("ﾌ        ﾘ        ｶﾞ        ﾅ"));
        text(42, 27, 30, 4, u("氏　              名"));
        text(76, 25.3, 25, 4, u("  電　　　話"));
        text(105, 21, 30, 4, u("郵便番号"));
        text(105, 28, 30, 4, u("   住　　                                  所"));
        text(147, 21, 30, 4, u("(在庫管理番号)"));
        text(184, 21, 60, 4, u("車名・愛称グレード"));
        text(213, 28, 30, 4, u("車輌本体価格"));
        text(242, 28, 30, 4, u("車検満了日"));
    };
    // Amounts stand whole at the right of their cells: fifteen bytes from the cell's left
    // crossed the rule.
    auto amount = [this](int r, int c) {
        const QString s = FGrid->textMatrix(r, c).trimmed();
        return s.isEmpty() ? QStringLiteral(" ") : s;
    };
    auto record = [&](int r, int k) {
        // Every row stands in its band as the first one does, a band (13.3 mm) below the one before.
        const double d = 13.4 + 2 * 6.65 * (k - 1);
        text(22, 25.3 + d, 16, 4, QString::number(r));
        text(42, 21 + d, 60, 4, FGrid->textMatrix(r, 4));
        text(42, 28 + d, 30, 4, FGrid->textMatrix(r, 5));
        text(76, 28 + d, 30, 4, FGrid->textMatrix(r, 8));
        text(105, 21 + d, 30, 4, FGrid->textMatrix(r, 6));
        text(105, 28 + d, 30, 4, FGrid->textMatrix(r, 7));
        text(147, 21 + d, 30, 4, FGrid->textMatrix(r, 18));
        text(184, 21 + d, 30, 4, FGrid->textMatrix(r, 11) + u("  ") + FGrid->textMatrix(r, 12));
        text(182.5, 28 + d, 30, 4, amount(r, 15), 1);
        text(211.5, 28 + d, 30, 4, amount(r, 14), 1);
        text(242, 21 + d, 30, 4, FGrid->textMatrix(r, kColDate));
        text(242, 28 + d, 30, 4, FGrid->textMatrix(r, kColInspection));
    };
    frame();
    for (int k = 1; k <= 11; ++k) record(0, k);
    gathering = false;

    try {
        frame();
        int k = 0;
        for (int r = 1; r < FGrid->rows(); ++r) {
            if (k == 11) {
                prn.NewPage();
                ++page;
                frame();
                k = 0;
            }
            record(r, ++k);
        }
        prn.EndDoc();
    } catch (const tavro::PrintError& e) {
        // A page the printer refused, or a PDF the disk could not hold: said, nothing half printed.
        prn.KillDoc();
        tavro::MsgBox(u("印刷できませんでした。") + QStringLiteral("\r\n") + e.description(), tavro::vbExclamation);
    }
}
