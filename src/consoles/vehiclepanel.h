#pragma once
// The vehicle boxes of the three vehicle forms (the console, the insurance console, the vehicle
// form): each box is a row of a table (its name on the forms, caption, field of g_Syaryo, kind,
// panel group), and the one table drives creating, clearing, showing and collecting them. A form
// passes its own table where its boxes differ.
#include "common/entrywidgets.h"
#include "consoles/syaryorecord.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QScrollArea;
class QWidget;

namespace tavro::consoles {

// How a vehicle box holds its field.
enum class VehicleBoxKind {
    Text,       // text box, the field's text (blanks trimmed when collected)
    Number,     // text box, a whole number (0 shows empty; thousands commas are read through)
    Displacement,  // text box, cubic centimetres; a text with "." is read as litres
    Amount,     // amount box
    Date,       // date box, yyyymmdd
    YearMonth,  // date box, yyyymm00 (shown as the first of the month); a box still showing the
                // stored date keeps it as stored, a day included
    Combo,      // editable list, the field's text
    ListKey,    // code list whose entry's key is the field
    Check,      // check box: set for any value but 0; one still showing the stored value keeps
                // it (Jet's True, -1, included), a changed one stores 1 or 0
    Plate,      // text box of the whole plate: office, class number, kana and serial number (the
                // field) in one text, split into the four fields when collected
};

struct VehicleBox {
    const char* name;     // the control's name on the forms: "txt登録番号", "Cmb(0)", "Text5(2)"
    const char* caption;
    std::optional<SyaryoField> field;  // none: a box the record does not hold
    VehicleBoxKind kind;
    int group;  // 0 vehicle information, 1 plate, 2 certificate, 3 inspection
};

// The boxes of the customer and vehicle console.
std::span<const VehicleBox> consoleVehicleBoxes();

// A scrolled column of the given panel frames, so that the form keeps a minimum height a small
// screen can show with every box at its full height; a box that gets the focus (Enter, Tab) is
// scrolled into view.
QScrollArea* scrolledFrames(QWidget* parent, std::initializer_list<QWidget*> frames);

class VehiclePanel : public QObject {
public:
    // Creates the boxes of the table as children of the form, laid out in four group frames.
    VehiclePanel(QWidget* form, std::span<const VehicleBox> boxes);

    QWidget* box(const QString& name) const { return m_boxes.value(name); }
    QLineEdit* line(const QString& name) const;
    // A box by the name the three forms share, with or without the index its form gives it
    // ("txt_型式" finds "txt_型式(8)").
    QWidget* boxOf(const QString& baseName) const;
    // The frames of the groups (vehicle information, plate, certificate, inspection).
    std::array<QGroupBox*, 4> frames{};
    QLabel* lbl前回入庫日 = nullptr;
    // The boxes in table order (the order Enter walks them unless the form says otherwise).
    std::vector<QWidget*> order() const;

    // Lays the boxes of a group out again, `pairs` caption-and-box pairs to a row, in table
    // order, each with the buttons placed beside it; a name and its address given a row of their
    // own share one, the name taking the smaller half of it.
    void arrange(int group, int pairs);
    // The certificate panel's helper buttons, each beside the box it serves: the plate builder
    // beside the serial number, the postal lookup and "同じ" beside the owner's and the user's
    // address, "同じ" beside their names (same: owner's name, owner's address, user's name,
    // user's address); each name and its address on a row of their own (with wholeRows, the name
    // on one whole row and the address on the next). Call before arrange.
    void placeHelpers(QPushButton* plate, QPushButton* ownerAddress, QPushButton* userAddress,
                      const std::array<QPushButton*, 4>& same, bool wholeRows = false);

    // Empties every box and shows the default office; empties
    // g_Syaryo except its ID. With keepShownRecord the vehicle as the boxes showed it stays the
    // one a store weighs against: the stored vehicle is then written whole with what the boxes
    // hold next (another car in its place), an emptied box stored empty.
    void clear(const QString& defaultOffice, bool keepShownRecord = false);
    // The box takes two places of its row when it is arranged (a long code beside narrow boxes,
    // rather than one column as wide as it).
    void takeTwoPlaces(const QString& name) {
        if (QWidget* w = box(name)) m_twoPlaces.insert(w);
    }
    // g_Syaryo into the boxes (the keys of the door, transmission and colour lists also into
    // g_ZaikoSyaryo, so that a vehicle shown and saved again keeps them), and the boxes into
    // g_Syaryo and the model record g_ZaikoSyaryo.
    void show();
    void collect();
    // Shows a plate in the whole-plate box from its parts, joined (or as `text`, the plate
    // builder's form of them). While the box holds that text, the collection keeps these very
    // parts (a plate without an office or a kana letter included); a text typed over it is split
    // again.
    void showPlate(const QString& office, const QString& classNo, const QString& kana, qint64 serial,
                   const QString& text = {});
    // True when the whole-plate box holds the plate it was shown with or a text that splits into
    // its four parts; otherwise says so, naming the box, and returns false (nothing may be stored
    // from such a screen: the collection keeps the parts shown).
    bool plateSplits(QWidget* parent) const;
    // The captions of the boxes holding a text that is not one number, or a number their field
    // cannot hold as it is stored (nothing may be stored from such a screen).
    RefusedNumbers refusedNumbers() const;
    // True when every number fits its field; otherwise says which do not and returns false.
    bool numbersFit(QWidget* parent) const;
    // The Enter steps the vehicle forms share: an owner code typed anew (or one beside an empty
    // owner's name) fills the owner from another vehicle with that code; Enter in the owner's or the user's address sets the form's clearing flag to 0, so
    // an empty address box may open the postal lookup again; the fuel list moves on only from an
    // entry of its list, whose key goes to the model record (a typed text it lacks keeps the focus).
    std::vector<ChainStep> sharedChainSteps(int& clearingFlag);
    // Fills the owner name and address boxes from the first stored vehicle with the owner code
    // (the code is a bound value). False when none has it; a database error is reported with
    // its number.
    bool pf_Get所有者(const QString& ownerCode);
    // The number a number box's text starts with (typedNumber with thousands separators read
    // through), to the nearest whole number (a half to the even neighbour), for the rules that
    // work with what is typed so far; the collection stores only a text that is one number whole.
    static qint64 numberOf(const QString& text);
    // What a box of the console's panel shows for a car as stored, as show() puts it in (a list
    // box of a code list the entry's name as stored now; "" for a box the record does not hold),
    // and a date box's value. Throws DbError.
    static QString shownText(const QString& name, const typSyaryo& car);
    static qint32 shownDate(const QString& name, const typSyaryo& car);

    // The vehicle a console shows stays its current vehicle while other windows beside it (the
    // slip editor and the vehicle form it opens) read and count vehicles of their own. The form
    // calls rememberId whenever it shows the vehicle ID; makeCurrent, before every command that
    // works on its vehicle, puts back g_SyaryoID, whether it is stored, and g_Syaryo as the panel
    // last showed, cleared or collected it. False when the ID shown for a new vehicle was taken
    // meanwhile: the form then counts the IDs again.
    void rememberId();
    bool makeCurrent();
    // Whether the vehicle shown is a stored one (as the form last showed its ID).
    bool showsStored() const { return m_idStored; }
    // The ID of the vehicle shown (as the form last showed it).
    qint32 id() const { return m_id; }
    // The stored vehicle shown as a question names it ("車両ID 11　品川500あ11　プリウス"); empty
    // for one not stored.
    QString shownName() const;
    // Whether a box of the panel holds something the clerk typed since the panel last showed a
    // vehicle or an empty card (whatever way the box was left).
    bool holdsTyping() const;
    // The same, in the boxes given only.
    bool holdsTypingIn(const QList<const QWidget*>& boxes) const;
    // The boxes whose leaving acts only on a change (the owner code, the maker), as the panel last
    // showed or cleared them; a rule that acted on a change settles its box.
    ChangeWatch* shownWatch() const { return m_shownWatch; }
    // The vehicle as the boxes last showed it (shown or emptied): a store writes only what differs.
    const typSyaryo& shownRecord() const { return m_shownRecord; }
    // The stored vehicle's fields as a store by these rules weighs them (the boxes collected into
    // g_Syaryo): nothing for a vehicle not stored.
    QList<StoredValue> valuesToWeigh(const VehicleWriteRules& rules) const;
    // The vehicle shown, when it was stored and no vehicle is stored under its ID any more (another
    // window deleted it): says so, naming it, and gives true; the form then stores nothing of it and
    // hands it on to no window (新入力 starts a new vehicle).
    bool refusesGone(QWidget* form) const;
    // How the form shows g_Syaryo (its ID in g_SyaryoID): set by the form when its own showing does
    // more than show() (a flag held while the boxes are filled, the ID label); show() by default.
    std::function<void()> reshow;

private:
    // The boxes into g_Syaryo (collect() without the model record).
    void collectBoxes();
    void collectModel();
    void remember();
    // The buttons that serve a box ("…", "同じ") stand right beside it. Call before arrange.
    void setBeside(const QString& boxName, std::initializer_list<QPushButton*> buttons);
    // Two boxes that share a row of their own (a name and its address). Call before arrange.
    void setOwnRow(const QString& first, const QString& second);

    std::span<const VehicleBox> m_table;
    QHash<QString, QWidget*> m_boxes;
    QHash<QWidget*, QLabel*> m_captions;                 // a box's caption (check boxes have none)
    QHash<QWidget*, QList<QPushButton*>> m_beside;        // buttons beside a box
    QHash<QWidget*, QWidget*> m_ownRows;                  // first box of a row of its own → second
    QSet<QWidget*> m_twoPlaces;                           // boxes that take two places of a row
    bool m_wholeRows = false;                             // each of the two on a whole row
    QLabel* m_lastEntryCaption = nullptr;
    std::array<bool, 4> m_arranged{};                     // a group laid out before
    // The key each key list was shown with and the text it showed: a list left as shown keeps
    // its stored key, also one its table no longer has.
    QHash<QString, std::pair<qint32, QString>> m_shownKeys;
    // The plate of the whole-plate box as shown: its text and its parts.
    struct Plate {
        QString text, office, classNo, kana;
        qint64 serial = 0;
    };
    Plate m_shownPlate;
    // The plate the whole-plate box's text stands for: the one shown while the box still holds
    // its text, else the text split again; none for a text that does not split.
    std::optional<Plate> plateOf(const QString& text) const;
    qint32 m_id = 0;
    bool m_idStored = false;
    typSyaryo m_record;
    // Another window stored or moved the vehicle shown: the boxes show it as stored now, unless
    // the clerk typed into them (the store then writes only what was typed). The current vehicle
    // (g_SyaryoID, g_Syaryo, g_ZaikoSyaryo) stays as it is: the other window is in its command.
    void showStoredNow();
    typSyaryo m_shownRecord;
    QSet<const QWidget*> m_keep;  // while following a stored change: the boxes left as the clerk has them
    ChangeWatch* m_typed = nullptr;  // every box, settled when the panel shows a vehicle or an empty card
    ChangeWatch* m_shownWatch = nullptr;
};

// The default land-transport office of a new vehicle (the installation's setting).
QString defaultOffice();

}  // namespace tavro::consoles
