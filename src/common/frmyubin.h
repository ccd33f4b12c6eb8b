#pragma once
// The postal dialog "郵便検索": pick a prefecture, a city and (by the first kana row of its
// reading) a town, append house numbers from the button pad, and hand the seven-digit code and
// the address back through yYuBin, yJyu and yCansel. It also finds addresses by a code, codes by
// an address and codes by an old five-digit code.
//
// The caller shows it modally (exec); showing it loads it: its own read-only connection to
// Tavro.mdb is opened then and closed when the window closes. The public values outlive the window.
#include "common/postal.h"

#include <QDialog>
#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace tavro {
class ChangeWatch;
}

class frmYUBIN : public QDialog {
public:
    explicit frmYUBIN(QWidget* parent = nullptr);
    ~frmYUBIN() override;

    // Results for the caller.
    QString yYuBin;        // code of the picked town, seven digits; empty after ｷｬﾝｾﾙ
    QString yJyu;          // the address built in the dialog; empty after ｷｬﾝｾﾙ
    bool yCansel = false;  // True once loaded and after ｷｬﾝｾﾙ, False after 終了

    // Controls.
    QLineEdit* Text1 = nullptr;  // old five-digit code
    QLineEdit* Text2 = nullptr;  // seven-digit code
    QLineEdit* Text3 = nullptr;  // address search
    QLineEdit* Text4 = nullptr;  // city
    QLineEdit* Text5 = nullptr;  // the address being built
    QComboBox* cmbKen = nullptr;
    QListWidget* List1 = nullptr;  // search results
    QListWidget* List2 = nullptr;  // cities
    QListWidget* List3 = nullptr;  // towns
    std::array<QRadioButton*, 10> Option1{};
    std::array<QPushButton*, 14> comB{};
    QPushButton* Command1 = nullptr;  // 検索 =>
    QPushButton* Command2 = nullptr;  // 終了
    QPushButton* Command3 = nullptr;  // ｷｬﾝｾﾙ

    // Role of a list entry's seven-digit code.
    static constexpr int CodeRole = Qt::UserRole + 1;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void cmbKen_Click();
    void List1_Click(QListWidgetItem* item);
    void List2_Click(QListWidgetItem* item);
    void List3_Click(QListWidgetItem* item);
    void Option1_Click(int index);
    void comB_Click(int index);
    void Text2_Enter();
    void Text3_Enter();
    void Text5_Enter();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    void fillCities();
    void fillTowns();
    void fillResults(const std::vector<tavro::postal::Entry>& rows);
    QString searchAddress(const QString& text);
    // A found code and its address shown in the code and address boxes (what 終了 hands back).
    void showFound(const QString& code, const QString& address);
    // The address with the prefecture it is searched in put before it when it names none.
    QString withPrefecture(const QString& address);
    void clickCurrent(QListWidget* list);

    std::unique_ptr<tavro::Database> m_db;
    tavro::postal::Lookup m_lookup;
    QString m_defaultKen;
    QString m_ken;   // current prefecture
    QString m_si;    // current city
    int m_row = 0;   // current kana row
    bool m_loaded = false;
};

namespace tavro::postal {

// The two ways the customer and vehicle forms use the one shared dialog.
//
// From a button: shows it modally and, when it ended with 終了, hands back the code's first three
// and last four digits and the address; closed with ｷｬﾝｾﾙ or its close box it hands back nothing
// (nothing was chosen: the boxes keep what they hold). Afterwards yCansel is True, so focusing an
// empty address box no longer opens it.
struct Picked {
    QString code3;
    QString code4;
    QString address;
};
std::optional<Picked> pickFromButton(QWidget* owner = nullptr);
// What the clerk picked put into the boxes given (a box may be left out): the clerk's typing, as
// a code and address typed would be.
void putPicked(const Picked& picked, QLineEdit* code3, QLineEdit* code4, QLineEdit* address);

// Registers the one shared dialog by name, as every window is.
void registerPostalPicker();

// When an empty address box gets the focus: only while yCansel is False, shows it modally and
// returns yJyu once it ended with 終了; otherwise returns nothing (closed with ｷｬﾝｾﾙ or its close
// box nothing was chosen, and the box keeps what it held).
std::optional<QString> pickOnEmptyFocus(QWidget* owner = nullptr);

// The town of a code (a "-" in it ignored) from D_YUBIN: 県, 市 and 町村 of its first row joined;
// empty when the code is not there or the table cannot be read.
QString townOfCode(const QString& code);

// A form's two postal-code boxes and its address box. Enter through the code boxes brings the
// code's town into the address box. The look-up is there to fill an address: it runs when the
// address box is empty, or once for each change of the code (against the code the form showed,
// then the one last looked up), and an address that already begins with the town stays as it is
// (its house number and building kept); an address typed after the look-up stays as typed.
// The code is the two boxes' trimmed texts, looked up when both hold one and together more than
// six characters. While both code boxes hold what the form showed, the stored code is kept as it
// was, whatever form it has.
class AddressByCode : public QObject {
public:
    // townOf gives what a code puts into the address box; an empty text leaves the box as it is.
    AddressByCode(QLineEdit* code3, QLineEdit* code4, QLineEdit* address, std::function<QString(const QString& code)> townOf,
                  QObject* parent);
    // The form shows a record (or an empty card): the code boxes as they stand show its code,
    // stored as `storedCode`.
    void settle(const QString& storedCode = {});
    // Both code boxes hold what the form showed.
    bool codeAsShown() const;
    // The code as the record shown stores it.
    const QString& storedCode() const { return m_stored; }
    // Enter in the code boxes. True when the address box was given the town.
    bool entered();

private:
    QLineEdit* m_code3;
    QLineEdit* m_code4;
    QLineEdit* m_address;
    std::function<QString(const QString&)> m_townOf;
    ChangeWatch* m_codeWatch;  // the two code boxes as the form showed them
    ChangeWatch* m_lookedUp;   // the two code boxes as last looked up (or shown)
    QString m_stored;
};

}  // namespace tavro::postal
