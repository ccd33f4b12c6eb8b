/*
 * Holds the tables that drive the vehicle half's Enter order and the input settings of the boxes,
 * for the console, the vehicle form and the insurance console. It turns them into chain steps and
 * box settings for the form kind given, with the steps coming out in table order. AddressLookups
 * opens the postal dialog when the focus enters an empty address box, waiting until the box holds
 * the focus. It then fills the address, and for one kind of entry the postal-code boxes too, with
 * the clerk's choice. installConsoleEntryHelpers wires these lookups and a few focus helpers to
 * the console's customer and vehicle panels.
 */
#include "consoles/fieldentry.h"

#include "common/frmyubin.h"
#include "platform/typedboxes.h"
#include "consoles/customerpanel.h"
#include "consoles/vehiclepanel.h"
#include "platform/formregistry.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace tavro::consoles {

namespace {

// The vehicle half of the three forms. In the console the chain runs from the car name through
// every vehicle field (the vehicle information, the certificate, its owner and user, the
// inspection items) to the inspection expiry and back to the customer's name; the vehicle form
// stays at the expiry. In the insurance console the insured vehicle's frame runs through the two
// model fields of its certificate panel to the expiry and on to the contract's amounts.
const VehicleEnterRow kVehicleEnter[] = {
    // field               console          vehicle form     insurance console
    {"cmbメーカー名",      "cmb愛称",       "cmb愛称",       "cmb愛称"},
    {"cmb愛称",            "Text10",        "Text1",         "txt登録番号"},
    {"Text10",             "Cmb(6)",        nullptr,         nullptr},  // the console's grade
    {"Text1",              nullptr,         "Cmb(6)",        nullptr},  // the vehicle form's grade
    {"Cmb(6)",             "Cmb(5)",        "Cmb(5)",        "Cmb(5)"},
    {"Cmb(5)",             "Cmb(4)",        "Cmb(4)",        "Cmb(4)"},
    {"Cmb(4)",             "txt走行距離",   "txt走行距離",   "txt走行距離"},
    {"txt走行距離",        "txt価格",       "txt価格",       "txt登録番号"},
    {"txt価格",            "Im販売日",      "Im販売日",      ""},
    {"Im販売日",           "Cmb_Rikuji",    "Cmb_Rikuji",    nullptr},
    {"Cmb_Rikuji",         "txtSuu",        "txtSuu",        nullptr},
    {"txtSuu",             "txtMoji",       "txtMoji",       nullptr},
    {"txtMoji",            "txt登録番号",   "txt登録番号",   nullptr},
    {"txt登録番号",        "Im登録日",      "Im登録日",      "txt_車体番号"},
    {"Im登録日",           "Im初年度",      "Im初年度",      "Im初年度"},
    {"Im初年度",           "txt_型式指定",  "txt_型式指定",  "txt_型式指定"},
    {"txt_型式指定",       "txt_種別区分",  "txt_種別区分",  "txt_種別区分"},
    {"txt_種別区分",       "Cmb(0)",        "Cmb(0)",        "Im車検満了日"},
    {"Cmb(0)",             "Cmb(1)",        "Cmb(1)",        "Cmb(1)"},
    {"Cmb(1)",             "Cmb(2)",        "Cmb(2)",        "cmbメーカー名"},
    {"Cmb(2)",             "cmb_車体形状",  "cmb_車体形状",  "Cmb(0)"},
    {"cmb_車体形状",       "txt_車名",      "txt_車名",      "txt_車名"},
    {"txt_車名",           "txt_型式",      "txt_型式",      "txt_型式"},
    {"txt_型式",           "txt_定員",      "txt_定員",      "txt_排気量"},
    {"txt_定員",           "Text7",         "Text7",         "Text7"},
    {"Text7",              "txt_積載",      "txt_積載",      "txt_積載"},
    {"txt_積載",           "Text8",         "Text8",         "Text8"},
    {"Text8",              "txt_重量",      "txt_重量",      "txt_重量"},
    {"txt_重量",           "txt_総重量",    "txt_総重量",    "txt_総重量"},
    {"txt_総重量",         "Text9",         "Text9",         "Text9"},
    {"Text9",              "txt_車体番号",  "txt_車体番号",  "txt_車体番号"},
    {"txt_車体番号",       "txt_原動機",    "txt_原動機",    "txt_型式"},
    {"txt_原動機",         "txt_長さ",      "txt_長さ",      "Text14(0)"},
    {"txt_長さ",           "txt_幅",        "txt_幅",        "txt_幅"},
    {"txt_幅",             "txt_高さ",      "txt_高さ",      "txt_高さ"},
    {"txt_高さ",           "txt_排気量",    "txt_排気量",    "txt_排気量"},
    {"txt_排気量",         "Cmb燃料(3)",    "Cmb燃料(3)",    "Im初年度"},
    {"Cmb燃料(3)",         "txt_前前軸重",  "txt_前前軸重",  "txt_前前軸重"},
    {"txt_前前軸重",       "txt_前後軸重",  "txt_前後軸重",  "txt_前後軸重"},
    {"txt_前後軸重",       "txt_後前軸重",  "txt_後前軸重",  "txt_後前軸重"},
    {"txt_後前軸重",       "txt_後後軸重",  "txt_後後軸重",  "txt_後後軸重"},
    {"txt_後後軸重",       "txt_所有氏名",  "txt_所有氏名",  "txt_所有氏名"},
    {"txt_所有氏名",       "txt所有者CD",   "txt所有者CD",   "Combo3(0)"},
    {"txt所有者CD",        "txt_所有住所",  "txt_所有住所",  "txt_所有住所"},
    {"txt_所有住所",       "txt_使用氏名",  "txt_使用氏名",  "txt_使用氏名"},
    {"txt_使用氏名",       "txt_使用住所",  "txt_使用住所",  "txt_使用住所"},
    {"txt_使用住所",       "Text6(0)",      "Text6(0)",      "Im車検満了日"},
    {"Im車検満了日",       "Text1",         "",              "txt_原動機"},
};

// The inspection items, entered from the user's address, end at the inspection expiry beside them.
const ItemEnterRow kItemEnter[] = {
    {"Text6(0)", "Text6(1)", "Check1(3)"}, {"Text6(1)", "Text6(2)", "Text6(0)"}, {"Text6(2)", "Text5(0)", "Text6(1)"},
    {"Text5(0)", "Text5(1)", "Text6(2)"},  {"Text5(1)", "Text5(2)", "Text5(0)"}, {"Text5(2)", "Text5(3)", "Text5(1)"},
    {"Text5(3)", "Text5(4)", "Text5(2)"},  {"Text5(4)", "Text5(5)", "Text5(3)"}, {"Text5(5)", "Im車検満了日", "Text5(4)"},
};

using I = ImeMode;
namespace K {
// Short names for the box kinds the settings table gives.
constexpr BoxKind Number = BoxKind::Number;
constexpr BoxKind DatePart = BoxKind::Date;  // a part of a date typed in parts (the birthday's)
constexpr BoxKind Code = BoxKind::Code;
constexpr BoxKind Postal = BoxKind::PostalCode;
constexpr BoxKind Tel = BoxKind::Telephone;
}  // namespace K
// An empty alignment: applyInputSettings skips it, so such a box keeps the alignment it already
// has.
constexpr Qt::Alignment kLeft{};
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Each row gives the name the form's lookup knows, the IME mode, a byte limit (0 for none), the
// alignment and the forms it applies to, with the box kind last where there is one. A name may
// have rows for different forms, as txt登録番号 and Text10 do; the form's mask picks the row that
// applies.
const InputSetting kInputSettings[] = {
    // The customer half of the two consoles.
    {"txt氏名2", I::Hiragana, 0, kLeft, OnConsoles},
    {"Text2", I::HalfKatakana, 0, kLeft, OnConsoles},
    {"TEL1", I::Off, 0, kLeft, OnConsoles, K::Tel},
    {"FAX", I::Off, 0, kLeft, OnConsoles, K::Tel},
    {"KEITAI", I::Off, 0, kLeft, OnConsoles, K::Tel},
    {"YUBIN1", I::Off, 3, kRight, OnConsoles, K::Postal},  // the code's three digits
    {"YUBIN2", I::Off, 4, kLeft, OnConsoles, K::Postal},   // and its four
    {"Text4", I::Hiragana, 20, kLeft, OnConsoles},
    {"Text3", I::Hiragana, 20, kLeft, OnConsoles},
    {"txt_SEIREKI", I::Off, 0, kLeft, OnConsoles, K::DatePart},
    {"txt_NEN", I::Off, 4, kCentre, OnConsoles, K::DatePart},
    {"txt_TUKI", I::Off, 2, kLeft, OnConsoles, K::DatePart},
    {"txt_HI", I::Off, 2, kLeft, OnConsoles, K::DatePart},
    {"txt_KINMU_MEI", I::Hiragana, 0, kLeft, OnConsoles},
    {"txt_BUKA", I::On, 0, kLeft, OnConsoles},
    {"txtKIN_JYU", I::None, 0, kLeft, OnConsoles},
    {"txtKIN_TEL", I::Off, 12, kLeft, OnConsoles, K::Tel},
    {"txtNAI_TEL", I::Off, 0, kLeft, OnConsoles, K::Tel},
    {"txt_MEMO", I::Hiragana, 0, kLeft, OnConsoles},
    {"txt請求先(0)", I::Hiragana, 0, kLeft, OnConsoles},
    {"txt請求先(1)", I::Off, 0, kLeft, OnConsoles, K::Postal},
    {"txt請求先(2)", I::Disabled, 0, kLeft, OnConsoles, K::Tel},
    {"txt請求先(3)", I::Hiragana, 0, kLeft, OnConsoles},
    {"txt締日", I::Off, 0, kCentre, OnConsoles, K::Number},
    {"txt請求残高", I::Off, 0, kRight, OnConsoles},
    {"txtKouTin", I::Off, 0, kRight, OnConsoles},
    {"txt割引率", I::Off, 0, kCentre, OnConsoles, K::Number},
    // The plate: a number part on the console and the vehicle form, the whole plate on the
    // insurance console.
    {"txt登録番号", I::Off, 0, kLeft, OnConsole | OnVehicleForm},
    {"txt登録番号", I::Hiragana, 0, kLeft, OnInsurance},
    {"txtSuu", I::Disabled, 0, kLeft, OnConsole | OnVehicleForm},
    {"txtMoji", I::Hiragana, 0, kLeft, OnConsole | OnVehicleForm},
    // The vehicle half.
    {"txt_車名", I::Hiragana, 0, kLeft, OnAll},
    {"txt_所有氏名", I::Hiragana, 0, kLeft, OnAll},
    {"txt_所有住所", I::Hiragana, 0, kLeft, OnAll},
    {"txt_使用氏名", I::Hiragana, 0, kLeft, OnAll},
    {"txt_使用住所", I::Hiragana, 0, kLeft, OnAll},
    {"txt_型式", I::Off, 0, kLeft, OnAll, K::Code},
    {"txt_車体番号", I::Off, 0, kLeft, OnAll, K::Code},
    {"txt_型式指定", I::Off, 0, kLeft, OnAll},
    {"txt_種別区分", I::Off, 0, kLeft, OnAll},
    {"txt_前前軸重", I::Off, 0, kLeft, OnAll, K::Code},
    {"txt_前後軸重", I::Off, 0, kLeft, OnAll, K::Code},
    {"txt_後前軸重", I::Off, 0, kLeft, OnAll, K::Code},
    {"txt_後後軸重", I::Off, 0, kLeft, OnAll, K::Code},
    {"txt所有者CD", I::Off, 0, kLeft, OnAll, K::Code},
    {"txt_定員", I::Off, 0, kCentre, OnAll},
    {"Text7", I::Off, 0, kCentre, OnAll},
    {"txt_積載", I::Off, 0, kCentre, OnAll},
    {"Text8", I::Off, 0, kCentre, OnAll},
    {"txt_重量", I::Off, 0, kCentre, OnAll},
    {"txt_総重量", I::Off, 0, kCentre, OnAll},
    {"Text9", I::Off, 0, kCentre, OnAll},
    {"txt_原動機", I::Off, 0, kCentre, OnAll, K::Code},
    {"txt_排気量", I::Off, 0, kCentre, OnAll},
    {"txt_長さ", I::Off, 0, kCentre, OnAll},
    {"txt_幅", I::Off, 0, kCentre, OnAll},
    {"txt_高さ", I::Off, 0, kCentre, OnAll},
    {"txt走行距離", I::Off, 0, kRight, OnAll},
    {"txt価格", I::Off, 0, kRight, OnAll},
    {"Text10", I::Off, 0, kLeft, OnConsole},  // the console's grade
    // The certificate items.
    {"Text5(0)", I::Off, 0, kLeft, OnAll, K::Code},
    {"Text5(1)", I::Off, 0, kLeft, OnAll, K::Code},
    {"Text5(2)", I::Off, 0, kLeft, OnAll, K::Code},
    {"Text5(3)", I::Off, 0, kLeft, OnAll, K::Code},
    {"Text5(4)", I::Off, 0, kLeft, OnAll, K::Code},
    {"Text5(5)", I::Off, 0, kLeft, OnAll, K::Code},
    {"Text6(0)", I::Off, 0, kCentre, OnAll},
    {"Text6(1)", I::Off, 0, kRight, OnAll},
    {"Text6(2)", I::Off, 0, kRight, OnAll},
    // The contract of the insurance console.
    {"Text10", I::Off, 0, kLeft, OnInsurance, K::Code},  // 証券番号
    {"Text14(0)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(1)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(2)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(3)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(4)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(5)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(6)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(7)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(8)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(9)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(10)", I::Off, 0, kLeft, OnInsurance},
    {"Text14(11)", I::Off, 0, kLeft, OnInsurance},
    {"Text13(0)", I::Hiragana, 0, kLeft, OnInsurance},
    {"Text13(1)", I::Hiragana, 0, kLeft, OnInsurance},
    {"Text11(0)", I::Off, 0, kCentre, OnInsurance, K::Number},
    {"Text11(1)", I::Off, 0, kCentre, OnInsurance, K::Number},
    {"Text11(2)", I::Off, 0, kCentre, OnInsurance, K::Number},
    {"Text11(3)", I::Off, 0, kCentre, OnInsurance, K::Number},
};

// A form kind outside the switch gives 0, which matches no settings row.
unsigned maskOf(VehicleFormKind form) {
    switch (form) {
    case VehicleFormKind::Console: return OnConsole;
    case VehicleFormKind::VehicleForm: return OnVehicleForm;
    case VehicleFormKind::Insurance: return OnInsurance;
    }
    return 0;
}

// nullptr means the field has no step on that form. An empty string means it has a step whose
// target is none, as at the expiry on the vehicle form.
const char* targetOf(const VehicleEnterRow& row, VehicleFormKind form) {
    switch (form) {
    case VehicleFormKind::Console: return row.console;
    case VehicleFormKind::VehicleForm: return row.vehicleForm;
    case VehicleFormKind::Insurance: return row.insurance;
    }
    return nullptr;
}

// The table names are UTF-8 literals, kanji included.
QString u8(const char* s) { return QString::fromUtf8(s); }

}  // namespace

std::span<const VehicleEnterRow> vehicleEnterTable() { return kVehicleEnter; }
std::span<const ItemEnterRow> itemEnterTable() { return kItemEnter; }
std::span<const InputSetting> inputSettings() { return kInputSettings; }

// Walks both tables in order and skips any field the lookup cannot find. When the form's own work
// has a step for a field, Enter runs that work first and moves to the table's target only if the
// work returns a widget; otherwise it gives nullptr. Only the first matching work step counts, and
// what it returns is used only as yes or no.
std::vector<ChainStep> vehicleChainSteps(VehicleFormKind form, const FieldLookup& find, const std::vector<ChainStep>& work) {
    std::vector<ChainStep> steps;
    // Gives an empty function when no work step names the field, which makes the plain step below.
    auto workOf = [&work](QWidget* field) -> std::function<QWidget*()> {
        for (const ChainStep& s : work)
            if (s.field == field) return s.enter;
        return {};
    };
    for (const VehicleEnterRow& row : kVehicleEnter) {
        const char* to = targetOf(row, form);
        QWidget* field = to ? find(u8(row.field)) : nullptr;
        if (!field) continue;
        // An empty string skips the lookup, so that step's target is nullptr; a name the lookup
        // does not know gives nullptr too.
        QWidget* target = *to ? find(u8(to)) : nullptr;
        std::function<QWidget*()> first = workOf(field);
        if (!first) {
            steps.push_back({field, tavro::to(target)});
            continue;
        }
        // The lambda copies first and target, so a step whose target is none still leads nowhere
        // after its work succeeds.
        steps.push_back({field, [first, target]() -> QWidget* { return first() ? target : nullptr; }});
    }
    for (const ItemEnterRow& row : kItemEnter) {
        QWidget* field = find(u8(row.field));
        // Item rows also carry their Up target. A missing enter or up name just gives a null
        // widget.
        if (field) steps.push_back({field, tavro::to(find(u8(row.enter))), true, find(u8(row.up))});
    }
    return steps;
}

// Only rows whose mask includes this form are applied, and only to boxes the lookup finds. The IME
// mode is always set; the box kind only when it is not plain text.
void applyInputSettings(VehicleFormKind form, const FieldLookup& find) {
    const unsigned mask = maskOf(form);
    for (const InputSetting& s : kInputSettings) {
        if (!(s.forms & mask)) continue;
        QWidget* w = find(u8(s.name));
        if (!w) continue;
        setImeMode(w, s.ime);
        if (s.kind != BoxKind::Text) setBoxKind(w, s.kind);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // A postal part with a byte count gets postalCodePart instead of the plain byte limit:
            // YUBIN1 with 3 and YUBIN2 with 4.
            if (s.kind == BoxKind::PostalCode && s.maxBytes > 0) postalCodePart(e, s.maxBytes);
            else if (s.maxBytes > 0) limitBytes(e, s.maxBytes);
            if (s.align) e->setAlignment(s.align);
        }
    }
}

// ---- automatic postal lookup ----

AddressLookups::AddressLookups(QWidget* form, int& clearingFlag, std::function<bool()> customerStored,
                               std::function<bool()> vehicleStored)
    : QObject(form), m_form(form), m_clearingFlag(clearingFlag), m_customerStored(std::move(customerStored)),
      m_vehicleStored(std::move(vehicleStored)) {}

// The box is its own target, and each entry opens its own dialog instance (see entered).
void AddressLookups::addOwnDialog(QLineEdit* box) {
    if (!box) return;
    m_entries.push_back({box, box, true});
    box->installEventFilter(this);
}

// A focus into box checks and fills target, so several boxes can share one address target.
void AddressLookups::addSharedDialog(QLineEdit* box, QLineEdit* target) {
    if (!box || !target) return;
    m_entries.push_back({box, target, false});
    box->installEventFilter(this);
}

// The lambda keeps the index rather than a reference into m_entries, because later push_backs can
// move the entries. Entries are only ever appended, so the index stays right. Erasing the address
// by typing until it is empty opens the look-up at once.
void AddressLookups::addSharedWithCode(QLineEdit* address, QLineEdit* code3, QLineEdit* code4) {
    if (!address) return;
    m_entries.push_back({address, address, false, code3, code4});
    address->installEventFilter(this);
    const size_t i = m_entries.size() - 1;
    connect(address, &QLineEdit::textEdited, this, [this, i](const QString& text) {
        if (text.isEmpty()) entered(m_entries[i]);
    });
}

bool AddressLookups::eventFilter(QObject* watched, QEvent* event) {
    // Only FocusIn is looked at, and the event always goes on to the box.
    if (event->type() != QEvent::FocusIn) return QObject::eventFilter(watched, event);
    // The focus coming back from the dialog (or from another window, or a popup list) is no entry.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return QObject::eventFilter(watched, event);
    for (const Entry& e : m_entries) {
        if (e.box != watched) continue;
        // Passing through a stored record (Tab, Enter) opens nothing; a click into its empty
        // address box is the clerk asking for it.
        const std::function<bool()>& stored = e.own ? m_vehicleStored : m_customerStored;
        if (stored && stored() && reason != Qt::MouseFocusReason) break;
        // Opened once the box has the focus, so that the dialog's end gives the focus back to it.
        QPointer<QLineEdit> box = e.box;
        // The entry is copied and the box held by a QPointer because the timer fires later, when
        // the box may be gone or the entries moved. A box that lost the focus in the meantime
        // opens nothing.
        const Entry copy = e;
        QTimer::singleShot(0, this, [this, box, copy] {
            if (box && box->hasFocus()) entered(copy);
        });
        break;
    }
    return QObject::eventFilter(watched, event);
}

void AddressLookups::entered(const Entry& e) {
    // An address already present, or the form's flag at 1, opens nothing.
    if (!e.target->text().isEmpty() || m_clearingFlag == 1) return;
    // A dialog closed with ｷｬﾝｾﾙ or its close box chose nothing: the box keeps what it held.
    if (e.own) {
        // The flag is set to 1 before the own dialog opens, and nothing in this file sets it back;
        // while it stays 1, every later entered() returns at once.
        m_clearingFlag = 1;
        // A dialog of its own on the stack, gone when the call returns; only a choice that was not
        // cancelled fills the box.
        frmYUBIN dlg(m_form->window());
        dlg.exec();
        if (!dlg.yCansel) fillByClerk(e.target, dlg.yJyu);
        return;
    }
    // The registry's shared instance. If its yCansel is already set, nothing opens; after the
    // modal run, a cancel leaves the box as it was.
    frmYUBIN& dlg = form<frmYUBIN>();
    if (dlg.yCansel) return;
    showModal(&dlg, m_form->window());
    if (dlg.yCansel) return;
    fillByClerk(e.target, dlg.yJyu);
    // With code boxes, the first three characters of the chosen code go to code3, and the last
    // four go to code4 when there are more than three: '1234567' gives '123' and '4567'. The caret
    // then goes to the end of the address.
    if (e.code3 && e.code4) {
        fillByClerk(e.code3, dlg.yYuBin.left(3));
        fillByClerk(e.code4, dlg.yYuBin.size() > 3 ? dlg.yYuBin.right(4) : QString());
        e.target->setCursorPosition(int(e.target->text().size()));
    }
}

AddressLookups* installConsoleEntryHelpers(QWidget* form, int& clearingFlag, CustomerPanel* c, VehiclePanel* v) {
    // The panels' showsStored() decide whether passing through an address box opens anything. The
    // lookups are parented to the form, which owns them.
    auto* lookups = new AddressLookups(form, clearingFlag, [c] { return c->showsStored(); }, [v] { return v->showsStored(); });
    lookups->addOwnDialog(v->line(QStringLiteral("txt_所有住所(2)")));
    lookups->addOwnDialog(v->line(QStringLiteral("txt_使用住所(11)")));
    // The work address fills itself. Every billing box, the address box included, fills the
    // billing address.
    lookups->addSharedDialog(c->txtKIN_JYU, c->txtKIN_JYU);
    for (QLineEdit* billing : c->txt請求先) lookups->addSharedDialog(billing, c->txt請求先[3]);
    caretToEndOnFocus(v->line(QStringLiteral("txt_車体番号(5)")));
    // A click on either age label puts the focus into the birthday's day box.
    focusOnClick(c->MAN, c->txt_HI);
    focusOnClick(c->KAZOE, c->txt_HI);
    return lookups;
}

// ---- small focus helpers ----

namespace {

// An event filter that hands every event of the watched object to a function. The function's bool
// result is ignored, so the event always goes on.
class FocusHelper : public QObject {
public:
    FocusHelper(QObject* parent, std::function<bool(QEvent*)> handle) : QObject(parent), m_handle(std::move(handle)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        m_handle(event);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QEvent*)> m_handle;
};

}  // namespace

// The helper is parented to the label and goes with it. The focus moves on the button's release,
// with the mouse as the reason.
void focusOnClick(QLabel* label, QWidget* target) {
    if (!label || !target) return;
    label->installEventFilter(new FocusHelper(label, [target](QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease) target->setFocus(Qt::MouseFocusReason);
        return false;
    }));
}

}  // namespace tavro::consoles
