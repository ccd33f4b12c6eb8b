#pragma once
// The registered-vehicle picker "登録車検索" (SyaryoWindows): a modal window listing the stored
// vehicles of one customer (g_PickCode set by the caller) or of all (g_PickCode 0), seven rows at
// a time with a scroll bar, narrowed by the plate's serial number, the model or the car name. A
// click on a row hands the vehicle back in g_PickSyaryoID and its customer in g_PickCode; "中止",
// Esc and the close box hand back 0 in both, so the caller takes nothing over.
//
// Every typed value reaches the database as a bound value; the car-name search finds the text
// anywhere in 車名 with the LIKE wildcards of the text taken literally.
#include <QDialog>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class SyaryoWindows : public QDialog {
public:
    struct Row {
        qint32 id = 0;
        QString plate;    // 陸運支局, 数字, かな and 車両番号 run together
        QString carName;
        qint32 customerCode = 0;
    };
    static constexpr int kPageRows = 7;

    explicit SyaryoWindows(QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;
    std::array<QPushButton*, 3> optSW{};  // 車両番号下桁検索, 型式検索, 車名検索
    std::array<QLabel*, kPageRows> KokyakuCode{};  // the vehicle's ID
    std::array<QLabel*, kPageRows> SyaryoBango{};  // the plate text
    std::array<QLabel*, kPageRows> Syamei{};       // the car-name text
    QScrollBar* Vs = nullptr;
    QPushButton* Command1 = nullptr;  // 中止

    const QVector<Row>& rows() const { return m_rows; }

    void optSW_Click(int index);
    void pick(int row);  // a click on row 0..6 of the page
    void Command1_Click();
    void reject() override;  // Esc and the close box: as 中止

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    // Reads the rows of the statement; false on a failure (reported, the list emptied).
    bool readRows(const QString& where, const QVariantList& values, bool withGrade);
    void ps_ListShow();
    void ps_ListClear();
    void searchTextChanged();
    void unloadSelf();
    QVector<Row> m_rows;
};

namespace tavro::consoles {
// "登録車検索" of the vehicle forms: filters the picker by the current customer when that
// customer is stored (code up to g_MaxKokyakuCode, the highest one included), shows the picker
// registered as "SyaryoWindows" over owner, takes the picked ID into g_SyaryoID and reads the
// vehicle into g_Syaryo. Returns the customer code the picker handed back (0: all customers) when
// a vehicle was read; nothing when none was picked or it could not be read. mayShow, when given,
// is asked with the vehicle picked and its customer before anything is taken (the form asks
// before the pick replaces typing): false leaves everything as it was, and nothing is returned.
std::optional<qint32> pickRegisteredVehicle(QWidget* owner,
                                            const std::function<bool(qint32 vehicle, qint32 customer)>& mayShow = {});
}  // namespace tavro::consoles
