/*
 * Lists the vehicles whose inspection expiry falls between two date boxes, and prints DM labels
 * for the same range. Leaving the end date box runs the search (queued from eventFilter), which
 * keeps the results in m_found, sets the scroll bar's range to them and disables both date boxes.
 * The scroll bar's value is the index of the record on the first of the kLines fixed lines, and
 * showLines redraws the lines from it. 再検索 and a declined DM enable the boxes again for another
 * search; DM prints through the Mail.rpt report using the boxes' current range.
 */
#include "mail/syakenitiran.h"

#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/inputmethod.h"
#include "platform/msgbox.h"
#include "reports/reportoutput.h"
#include "common/textnum.h"
#include "common/vbvalue.h"
#include "shell/globals.h"
#include "shell/vbcommonfunctions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <optional>

using tavro::MsgBox;

namespace {

QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && (s.at(n - 1) == u' ' || s.at(n - 1) == u'　')) --n;
    return s.left(n);
}

// v is yyyymmdd, so 12340506 gives 1234/05/06; a value with no year part, such as 0 or 9999, gives
// an empty text.
QString slashDate(qint32 v) {
    if (v / 10000 == 0) return {};
    return QStringLiteral("%1/%2/%3").arg(v / 10000).arg(v / 100 % 100, 2, 10, QChar(u'0')).arg(v % 100, 2, 10, QChar(u'0'));
}

}  // namespace

SyakenItiran::SyakenItiran(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SyakenItiran"));
    setWindowTitle(QStringLiteral("車検DMの出力"));
    setStyleSheet(QStringLiteral("SyakenItiran { background: rgb(192, 192, 192); }"));

    Label1 = new QLabel(QStringLiteral("車検日"), this);
    SDate = new tavro::mail::DueDateBox(this, tavro::mail::DueDateBox::Form::Gregorian);
    Label2 = new QLabel(QStringLiteral("～"), this);
    EDate = new tavro::mail::DueDateBox(this, tavro::mail::DueDateBox::Form::Gregorian);
    Label3 = new QLabel(QStringLiteral("該当件数"), this);
    Kensu = new QLabel(this);
    Label5 = new QLabel(QStringLiteral("件"), this);
    auto* head = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, SDate, Label2, EDate, Label3, Kensu, Label5}) head->addWidget(w);
    head->addStretch(1);

    auto* lines = new QGridLayout;
    const QStringList headings = {QStringLiteral("満了日"), QStringLiteral("顧客名"), QStringLiteral("住所"),
                                  QStringLiteral("登録番号"), QStringLiteral("請求残額")};
    for (int c = 0; c < headings.size(); ++c) {
        auto* h = new QLabel(headings.at(c), this);
        h->setFrameShape(QFrame::Panel);
        h->setFrameShadow(QFrame::Raised);
        h->setAlignment(Qt::AlignCenter);
        lines->addWidget(h, 0, c);
    }
    for (int i = 0; i < kLines; ++i) {
        Manryo[i] = new QLabel(this);
        Manryo[i]->setAlignment(Qt::AlignCenter);
        Kokyaku[i] = new QLabel(this);
        Add[i] = new QLabel(this);
        Toroku[i] = new QLabel(this);
        Syaken[i] = new QLineEdit(this);
        // The mask accepts only digits and shows '_' for each empty place.
        Syaken[i]->setInputMask(QStringLiteral("0000/00/00;_"));
        tavro::setBoxKind(Syaken[i], tavro::BoxKind::Date);
        // The filter lets the first and last date boxes scroll the list from the keyboard.
        Syaken[i]->installEventFilter(this);
        int c = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{Manryo[i], Kokyaku[i], Add[i], Toroku[i], Syaken[i]})
            lines->addWidget(w, i + 1, c++);
    }
    lines->setColumnStretch(2, 1);
    int c = 0;
    for (const int width : {110, 180, 300, 150, 130}) lines->setColumnMinimumWidth(c++, width);
    Vs = new QScrollBar(Qt::Vertical, this);
    // The range stays empty until a search finds records.
    Vs->setRange(0, 0);
    auto* body = new QHBoxLayout;
    body->addLayout(lines, 1);
    body->addWidget(Vs);

    Command1 = new QPushButton(QStringLiteral("戻る"), this);
    Command2 = new QPushButton(QStringLiteral("再検索"), this);
    DM = new QPushButton(QStringLiteral("ＤＭ"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {DM, Command2, Command1}) {
        // No button becomes the default, so Enter on a focused button reaches keyPressEvent and
        // moves the focus instead of pressing it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* top = new QVBoxLayout(this);
    top->addLayout(head);
    top->addLayout(body, 1);
    top->addLayout(buttons);

    // Focus leaving the end date box is what starts a search.
    EDate->installEventFilter(this);
    connect(Vs, &QScrollBar::valueChanged, this, [this] { Vs_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(DM, &QPushButton::clicked, this, [this] { DM_Click(); });

    // Load.
    clearLines();
    DM->setEnabled(false);
    m_reportFile = QStringLiteral("Mail.rpt");
    pus_CenterForm(this);
}

void SyakenItiran::closeEvent(QCloseEvent* event) {
    event->accept();
    tavro::unload<SyakenItiran>();
}

void SyakenItiran::clearLines() {
    for (int i = 0; i < kLines; ++i) {
        Manryo[i]->clear();
        Kokyaku[i]->clear();
        Add[i]->clear();
        Toroku[i]->clear();
        Syaken[i]->clear();
    }
}

void SyakenItiran::showLines() {
    // Lines past the last record are cleared first and stay empty.
    clearLines();
    for (int i = 0; i < kLines && Vs->value() + i < count(); ++i) {
        const Found& f = m_found[static_cast<size_t>(Vs->value() + i)];
        Manryo[i]->setText(slashDate(f.expiry));
        Kokyaku[i]->setText(f.name);
        Add[i]->setText(f.address);
        Toroku[i]->setText(f.plate);
        // The line's date box shows its kept value, 0 (an empty box).
        if (f.date > 0) Syaken[i]->setText(slashDate(f.date));
    }
}

void SyakenItiran::EDate_LostFocus() {
    // Held as an optional so the hourglass can be dropped before any message box and before the
    // redraw.
    std::optional<tavro::BusyCursor> wait(std::in_place);
    // DM stays off until this search succeeds; a failed or empty search leaves it off.
    DM->setEnabled(false);
    std::vector<Found> found;
    try {
        tavro::Recordset rs = g_DB->query(
            QStringLiteral("SELECT * FROM 車検満了クエリー WHERE 車検満了日 >= ? AND 車検満了日 <= ? ORDER BY 車検満了日"),
            {SDate->value(), EDate->value()});
        for (; !rs.eof(); rs.moveNext()) {
            auto text = [&](const char* name) { return rs[QString::fromUtf8(name)].toString(); };
            // Each record's date starts at 0, and its address is both parts with trailing blanks
            // trimmed, then joined.
            found.push_back({rs[QStringLiteral("車検満了日")].toInt(), text("顧客名"),
                             rtrim(text("住所1")) + rtrim(text("住所2")), text("登録番号"), 0});
        }
    } catch (const tavro::DbError& e) {
        wait.reset();
        // The earlier results, count and lines stay as they were, and the boxes stay enabled, so
        // leaving the end box again searches again.
        MsgBox(QStringLiteral("車検満了の検索ができません。\r\n") + e.description(), tavro::vbExclamation, {}, this);
        SDate->setFocus();
        return;
    }
    // Nothing found shows no message, and the earlier list stays in m_found and on the lines.
    if (found.empty()) {
        wait.reset();
        SDate->setFocus();
        return;
    }
    m_found = std::move(found);
    {
        // Signals are blocked so the range and value changes do not redraw the lines before the
        // count is set; showLines runs once, at the end.
        const QSignalBlocker quiet(Vs);
        // A top value of count - 1 lets the last record reach the first line: 20 records give 0 to
        // 19.
        Vs->setRange(0, count() - 1);
        Vs->setValue(0);
    }
    // For example, 1234 shows as 1,234.
    Kensu->setText(tavro::formatNumber(count(), QStringLiteral("###,###")));
    DM->setEnabled(true);
    wait.reset();
    showLines();
    // Disabling the end box while it has focus sends another FocusOut; the isEnabled check in
    // eventFilter keeps that from searching again.
    SDate->setEnabled(false);
    EDate->setEnabled(false);
}

void SyakenItiran::Vs_Change() { showLines(); }

void SyakenItiran::Command2_Click() {
    SDate->setEnabled(true);
    EDate->setEnabled(true);
    // m_found, the scroll range and DM are left as they were until the next search replaces them,
    // so scrolling redraws the old list.
    clearLines();
    SDate->setFocus();
}

void SyakenItiran::DM_Click() {
    if (MsgBox(QStringLiteral("ラベル用紙をセットして下さい。　印刷しますか？"), tavro::vbYesNo | tavro::vbQuestion,
               QStringLiteral("印刷確認"), this) == tavro::vbYes) {
        tavro::reports::ReportJob job;
        // The report is limited by the boxes' current values, which after 再検索 may differ from the
        // list shown.
        job.templateFile = m_reportFile;
        job.selection = tavro::reports::Selection(QStringLiteral("車検満了クエリー.車検満了日"), QStringLiteral(">="),
                                                  SDate->value())
                            .add(QStringLiteral("車検満了クエリー.車検満了日"), QStringLiteral("<="), EDate->value());
        // The hourglass covers only runReport, so the error box shows with the normal cursor.
        const tavro::reports::ReportResult r = [&] {
            tavro::BusyCursor wait;
            return tavro::reports::runReport(job, tavro::reports::Output::Printer, {}, this);
        }();
        if (!r.ok) MsgBox(QStringLiteral("ＤＭを印刷できませんでした。\r\n") + r.error, tavro::vbExclamation, {}, this);
        return;
    }
    // On No the date boxes are enabled for a new range, as 再検索 does, but the lines are kept.
    if (!SDate->isEnabled()) {
        SDate->setEnabled(true);
        EDate->setEnabled(true);
        SDate->setFocus();
    }
}

void SyakenItiran::scrollBy(int step) {
    // Down stops once the last vehicle is on a line; Up at the first.
    const int next = Vs->value() + step;
    // With kLines at 8 and 20 records, Down beeps once the value reaches 12, while the scroll bar
    // itself can still go on to 19.
    if (next < 0 || (step > 0 && Vs->value() + kLines >= count())) {
        QApplication::beep();
        return;
    }
    Vs->setValue(next);
}

bool SyakenItiran::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EDate && event->type() == QEvent::FocusOut && EDate->isEnabled()) {
        // The box shows its value first; the search reads it.
        QMetaObject::invokeMethod(this, [this] { EDate_LostFocus(); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool down = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Down;
        // Enter, Return or Down on the last line scrolls one record instead of leaving the box;
        // returning true keeps the key from both the box and the dialog.
        if (watched == Syaken[kLines - 1] && down && !(ke->modifiers() & Qt::ShiftModifier)) {
            scrollBy(1);
            return true;
        }
        // Up on the first line scrolls back one record in the same way.
        if (watched == Syaken[0] && ke->key() == Qt::Key_Up && !(ke->modifiers() & Qt::ShiftModifier)) {
            scrollBy(-1);
            return true;
        }
    }
    // Other keys go on to the box, and those it leaves unhandled reach keyPressEvent.
    return QDialog::eventFilter(watched, event);
}

void SyakenItiran::keyPressEvent(QKeyEvent* event) {
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        const int k = event->key();
        // Without Shift, Enter, Return and Down move to the next control and Up to the previous
        // one in tab order; every other key gets QDialog's handling.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
            focusNextChild();
            return;
        }
        if (k == Qt::Key_Up) {
            focusPreviousChild();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
