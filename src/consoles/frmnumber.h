#pragma once
// The plate builder "車輌番号" (frmNumber): a small modal dialog composing a registration plate
// from its four parts (land-transport office, class number, kana letter, serial number). The
// first three are picked from lists kept in the database (T_車番号分類地区, T_車番号分類番号,
// T_車番号分類記号) or typed; the serial comes from a keypad or is typed, at most four digits.
// Every change writes the parts into g_Syaryo and g_ZaikoSyaryo and the joined plate into GetwNO.
//
// The public values outlive the dialog: callers read GetwNO (and the parts of g_Syaryo) after it
// closes. "ｷｬﾝｾﾙ", Esc and the close box all cancel: GetwNO and the record's plate parts are
// emptied, so a caller never takes a half-built plate for a chosen one.
#include <QDialog>
#include <QString>

#include <array>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavro::consoles {
// The plate text of the parts: trimmed office, trimmed class number, the kana letter, one space
// and the serial.
QString joinPlate(const QString& office, const QString& classNo, const QString& kana, const QString& serial);
// The serial after a keypad press: index 0..9 appends that digit (not past four digits), 10 ("<")
// removes the last character, 11 ("ALL CREAR") empties it.
QString keypadSerial(const QString& serial, int index);
inline constexpr int kSerialDigits = 4;
}  // namespace tavro::consoles

class frmNumber : public QDialog {
public:
    explicit frmNumber(QWidget* parent = nullptr);

    // Public values, kept after the dialog unloads.
    static inline QString GetwNO;        // the joined plate; empty after a cancel
    static inline QString GetNo;         // the serial as last set through the keypad
    static inline bool sCansel = false;  // True from loading on and after a cancel; False after 終了

    QLineEdit* Text5 = nullptr;            // the joined plate (read only)
    std::array<QLineEdit*, 4> Text1{};     // office, class number, kana, serial
    QListWidget* List1 = nullptr;          // offices
    QListWidget* List2 = nullptr;          // kana letters
    QListWidget* List3 = nullptr;          // class numbers
    std::array<QPushButton*, 12> comB{};   // keypad: 0..9 digits, 10 "<", 11 "ALL CREAR"
    QPushButton* Command1 = nullptr;       // ｷｬﾝｾﾙ
    QPushButton* Command2 = nullptr;       // 終了

    void ps_NumberSet();
    // Fill a list from its table (cleared first when the table has rows). False on a failure
    // (reported); the list keeps what it had.
    static bool ps_Set分類地区(QListWidget* list);
    static bool ps_Set分類番号(QListWidget* list);
    static bool ps_Set分類記号(QListWidget* list);
    // Add a row (the class number upper-cased). False when nothing was added (an empty name, or
    // a failure, reported).
    static bool pf_分類地区Add(const QString& name);
    static bool pf_分類番号Add(const QString& text);

    void comB_Click(int index);
    void List1_Click();
    void List2_Click();
    void List3_Click();
    void Command1_Click();  // ｷｬﾝｾﾙ
    void Command2_Click();  // 終了

    void reject() override;  // Esc and the close box: as ｷｬﾝｾﾙ

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void partChanged(int index);
    void offerToList(int index);
    void unloadSelf();
    std::array<QString, 4> m_parts;
    bool m_asking = false;
    bool m_closing = false;
};

