/*
 * Connects a vehicle panel's model boxes to the model catalogue and keeps the chassis number's
 * prefix in step with the model code. ModelBoxes finds its boxes by name through the panel. It
 * filters focus-out on three boxes to pad and normalise them. It supplies Enter steps that run
 * puf_Get型式Data, first by designation (mode 0), then by designation and classification (mode 1). A
 * row found is copied into the panel's boxes and into the shared g_ZaikoSyaryo record. The form
 * kind decides which measures are copied, whether the chassis is touched when the model box is
 * left, and whether the maker is asked about.
 */
#include "consoles/modellookup.h"

#include "platform/typedboxes.h"
#include "shell/vehicle.h"
#include "common/vehicle_stock.h"
#include "consoles/vehiclepanel.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include <cmath>
#include <stdexcept>

namespace tavro::consoles {

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// A catalogue number that cannot be read as a number (a damaged row) ends the lookup.
qint64 numberOfColumn(const QVariant& v) {
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > 9e15) throw std::runtime_error("型が一致しません。");
    return qint64(std::nearbyint(d));
}

// Selects the entry whose list ID is the code; a code the list lacks leaves the box as it was.
void selectCode(QComboBox* box, qint32 code) {
    // A missing box or an unknown code changes nothing. The first item whose data equals the code
    // is chosen.
    if (!box) return;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toInt() == code) {
            box->setCurrentIndex(i);
            box->setEditText(trimBlanks(box->itemText(i)));
            return;
        }
}

// Zero-padded to `digits` when the box holds a whole non-negative number; else as it is.
void padNumber(QLineEdit* e, int digits) {
    if (!e) return;
    const TypedNumber n = typedNumber(e->text());
    // Only a whole number is padded: "1e3" and "1.5" stay as typed, for the save to refuse.
    if (n.blank || !n.whole || n.value < 0 || n.value > 1e15 || n.value != std::floor(n.value)) return;
    e->setText(QString::number(qint64(n.value)).rightJustified(digits, u'0'));
}

}  // namespace

QString chassisPrefix(const QString& modelCode, int cut) {
    const QString code = trimBlanks(modelCode);
    const qsizetype hyphen = code.indexOf(u'-');
    // Without a hyphen, "AE86" gives "AE86-" and "ABCDEF" gives nothing (six characters).
    if (hyphen < 0) return !code.isEmpty() && code.size() < 6 ? code + u'-' : QString();
    QString middle = code.mid(hyphen + 1);
    const qsizetype next = middle.indexOf(u'-');
    if (next >= 0) middle = middle.left(next);
    // "DBA-ZVW30X" gives "ZVW30-" with cut 5 and "ZVW30X-" with cut 0. "ABC-" leaves an empty
    // middle and gives nothing.
    if (cut > 0) middle = middle.left(cut);
    return middle.isEmpty() ? QString() : middle + u'-';
}

bool holdsOnlyPrefix(const QString& chassis) {
    const QString t = trimBlanks(chassis);
    // "ST195-" is only a prefix. "ST195-123" and "A-B-" are not: the first does not end in a
    // hyphen, and the second holds two.
    return t.isEmpty() || (t.endsWith(u'-') && t.count(u'-') == 1);
}

QString ModelBoxes::catalogueKey(const QString& text) { return QString::number(VehiclePanel::numberOf(text)); }

ModelBoxes::ModelBoxes(VehiclePanel* panel, VehicleFormKind form, QWidget* owner)
    : QObject(panel), m_panel(panel), m_form(form), m_owner(owner) {
    for (const char* name : {"txt_型式", "txt_原動機", "txt_車体番号"})
        if (auto* e = qobject_cast<QLineEdit*>(w(name))) keepUpperCase(e);
    for (const char* name : {"txt_型式指定", "txt_種別区分", "txt_型式"})
        if (QWidget* box = w(name)) box->installEventFilter(this);
}

QWidget* ModelBoxes::w(const char* name) const { return m_panel->boxOf(u8(name)); }

void ModelBoxes::designationEntered() {
    QString classNo;
    // Mode 0 writes the row's classification number back into classNo; it stays empty when no row
    // or no number is found.
    puf_Get型式Data(0, catalogueKey(static_cast<QLineEdit*>(w("txt_型式指定"))->text()), classNo);
    // The classification number of the model found fills an empty classification box.
    auto* classBox = qobject_cast<QLineEdit*>(w("txt_種別区分"));
    // A classification the clerk already typed is never replaced.
    if (classBox && !classNo.isEmpty() && classBox->text().trimmed().isEmpty()) {
        classBox->setText(classNo);
        padNumber(classBox, 3);
    }
}

void ModelBoxes::classEntered() {
    QString classNo = catalogueKey(static_cast<QLineEdit*>(w("txt_種別区分"))->text());
    // The classification text is also normalised through catalogueKey before the lookup by both
    // numbers.
    puf_Get型式Data(1, catalogueKey(static_cast<QLineEdit*>(w("txt_型式指定"))->text()), classNo);
}

std::vector<ChainStep> ModelBoxes::chainSteps() {
    QWidget* designation = w("txt_型式指定");
    QWidget* classNo = w("txt_種別区分");
    // Each step pairs a box with the action Enter runs there. The action returns the widget that
    // takes focus next: designation leads to classification, and classification leads to the car
    // class list.
    QWidget* carClass = w("Cmb(0)");
    return {
        {designation,
         [this, classNo]() -> QWidget* {
             designationEntered();
             return classNo;
         }},
        {classNo,
         [this, carClass]() -> QWidget* {
             classEntered();
             return carClass;
         }},
    };
}

void ModelBoxes::setChassisPrefix(const QString& prefix) {
    auto* chassis = qobject_cast<QLineEdit*>(w("txt_車体番号"));
    if (!chassis || !holdsOnlyPrefix(chassis->text())) return;
    // An empty prefix clears a box that held only a prefix. When both are empty, setText is
    // skipped.
    if (!prefix.isEmpty() || !chassis->text().isEmpty()) chassis->setText(prefix);
}

bool ModelBoxes::puf_Get型式Data(int mode, const QString& modelNo, QString& classNo) {
    typZaikoSyaryo& z = g_ZaikoSyaryo;
    const bool insurance = m_form == VehicleFormKind::Insurance;
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        QString sql = QStringLiteral("SELECT * FROM T_型式通称グレード WHERE 型式番号 = ?");
        QVariantList binds{modelNo.trimmed()};
        if (mode == 1) {
            sql += QStringLiteral(" AND 類別番号 = ?");
            binds << classNo.trimmed();
        }
        // When several rows match, the first by rowid is used. No row returns false quietly, and
        // the caller's boxes stay as they were.
        Recordset rs = g_DB->query(sql + QStringLiteral(" ORDER BY rowid"), binds);
        if (rs.eof()) return false;
        auto text = [&](const char* column) { return trimBlanks(rs[u8(column)].toString()); };
        auto isNull = [&](const char* column) { return rs.isNull(u8(column)); };
        if (mode == 0 && !isNull("類別番号")) classNo = text("類別番号");

        // Model code and the chassis prefix it gives.
        auto* model = qobject_cast<QLineEdit*>(w("txt_型式"));
        if (model && !isNull("型式")) model->setText(text("型式"));
        // Uses the box's text after the copy, so a row with a NULL 型式 still gives a prefix from
        // whatever the clerk typed.
        if (model) setChassisPrefix(chassisPrefix(model->text(), 5));

        auto* nickname = qobject_cast<QComboBox*>(w("cmb愛称"));
        if (m_form != VehicleFormKind::Console && nickname && !isNull("通称名")) nickname->setEditText(text("通称名"));

        // Measures: a Null column leaves its box; the console and the vehicle form copy only
        // numbers above 0.
        struct Measure {
            const char* column;
            const char* box;
            bool number;
            bool second;  // a second figure (not in the insurance console)
        };
        static const Measure kMeasures[] = {
            {"定員1", "txt_定員", true, false},      {"定員2", "Text7", true, true},
            {"最大積載量1", "txt_積載", true, false}, {"最大積載量2", "Text8", true, true},
            {"車両重量", "txt_重量", true, false},    {"原動機", "txt_原動機", false, false},
            {"長さ", "txt_長さ", true, false},        {"幅", "txt_幅", true, false},
            {"高さ", "txt_高さ", true, false},        {"排気量", "txt_排気量", true, false},
            {"総重量1", "txt_総重量", true, false},   {"総重量2", "Text9", true, true},
            {"前々軸重", "txt_前前軸重", true, false}, {"前後軸重", "txt_前後軸重", true, false},
            {"後前軸重", "txt_後前軸重", true, false}, {"後後軸重", "txt_後後軸重", true, false},
        };
        for (const Measure& m : kMeasures) {
            auto* box = qobject_cast<QLineEdit*>(w(m.box));
            // Insurance skips the second figures, and NULL columns leave their boxes.
            if (!box || isNull(m.column) || (m.second && insurance)) continue;
            if (!m.number) {
                box->setText(text(m.column));
                continue;
            }
            const qint64 n = numberOfColumn(rs[u8(m.column)]);
            // Outside insurance a 0 or negative figure leaves the box as it was; insurance copies
            // the value even when it is 0.
            if (n > 0 || insurance) box->setText(QString::number(n));
        }

        // Codes into the lists (and the model record), then the maker, then the fuel.
        struct Code {
            const char* column;
            const char* box;
            qint32 typZaikoSyaryo::*field;
        };
        static const Code kCodes[] = {
            {"種別コード", "Cmb(0)", &typZaikoSyaryo::種別},
            {"用途コード", "Cmb(1)", &typZaikoSyaryo::用途},
            {"自事コード", "Cmb(2)", &typZaikoSyaryo::自事},
            {"形状コード", "cmb_車体形状", &typZaikoSyaryo::車体の形状},
        };
        for (const Code& c : kCodes) {
            if (isNull(c.column)) continue;
            const qint32 code = qint32(numberOfColumn(rs[u8(c.column)]));
            // Each code goes both into the matching field of g_ZaikoSyaryo, through the member
            // pointer, and into its list.
            z.*(c.field) = code;
            selectCode(qobject_cast<QComboBox*>(w(c.box)), code);
        }

        // A NULL maker code is looked up as 0.
        const qint32 makerCode = isNull("車名コード") ? 0 : qint32(numberOfColumn(rs[u8("車名コード")]));
        const QString makerName = ps_Get車名NM(makerCode);
        auto* maker = qobject_cast<QComboBox*>(w("cmbメーカー名"));
        bool takeMaker = true;
        // Asks only in the console, and only when a typed maker name differs from the catalogue's.
        // An equal name is left as typed without asking.
        if (m_form == VehicleFormKind::Console && maker && !trimBlanks(maker->currentText()).isEmpty()) {
            // Yes writes over the maker name the clerk typed: Enter keeps it.
            takeMaker = trimBlanks(maker->currentText()) != makerName &&
                        mayActBeyond(QStringLiteral("マスターデータのメーカー名が違いますが、\r\nマスターデータのメーカー名と置換えますか？"),
                                     vbQuestion | vbYesNo, m_owner);
        }
        if (takeMaker) {
            z.車名CD = makerCode;
            z.車名 = makerName;
            if (maker) {
                // A code of 0 selects no item; the name is still shown as edit text.
                const int i = makerCode > 0 ? maker->findData(makerCode) : -1;
                maker->setCurrentIndex(i);
                maker->setEditText(makerName);
            }
            if (auto* name = qobject_cast<QLineEdit*>(w("txt_車名"))) name->setText(makerName);
            if (m_form == VehicleFormKind::Console && nickname && !isNull("通称名")) nickname->setEditText(text("通称名"));
        }

        if (!isNull("燃料")) {
            const qint32 fuel = qint32(numberOfColumn(rs[u8("燃料")]));
            z.燃料 = fuel;
            selectCode(qobject_cast<QComboBox*>(w("Cmb燃料")), fuel);
        }
        return true;
    } catch (const std::exception&) {  // DbError and a value that cannot be converted
        MsgBox(QStringLiteral("puf_Get型式Data_Err"), vbOKOnly, {}, m_owner);
        return false;
    }
}

void ModelBoxes::modelLeft() {
    auto* model = qobject_cast<QLineEdit*>(w("txt_型式"));
    if (!model || model->text().isEmpty()) return;
    // The model code is trimmed and upper-cased. An empty box is left untouched, and so is its
    // chassis.
    model->setText(trimBlanks(model->text()).toUpper());
    // The insurance console leaves the chassis number alone.
    if (m_form != VehicleFormKind::Insurance) setChassisPrefix(chassisPrefix(model->text(), 0));
}

bool ModelBoxes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    // Focus going to a message or a dialog is not leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // The focus-out is ignored when the window loses activation or a popup opens. In those cases
    // the clerk has not really left the box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    // The guard lives until the handler returns, so it covers the padding and the model handling
    // below.
    const FillFromTyping fill(m_owner, {static_cast<QWidget*>(watched)});
    if (watched == w("txt_型式指定")) padNumber(static_cast<QLineEdit*>(watched), 5);
    else if (watched == w("txt_種別区分")) padNumber(static_cast<QLineEdit*>(watched), 3);
    else if (watched == w("txt_型式")) modelLeft();
    // Always false, so the box still receives its focus-out.
    return false;
}

}  // namespace tavro::consoles
