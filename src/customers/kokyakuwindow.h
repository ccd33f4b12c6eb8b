#pragma once
// The customer picker "顧客検索": the user narrows the customers by the kana row of the reading
// or by part of the name, orders them by reading, name or code, and clicks one. The chosen code
// is handed back in g_PickCode; "中止" hands back 0; the close box writes nothing.
#include <QDialog>
#include <QString>
#include <QVector>

#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class KokyakuWindow : public QDialog {
    Q_OBJECT

public:
    explicit KokyakuWindow(QWidget* parent = nullptr);
    // Any way of leaving without a pick (中止, the close box, Esc) hands back 0.
    void reject() override;

    // Controls.
    std::array<QPushButton*, 3> Option1{};  // 0 漢字順, 1 ｶﾅ順, 2 コード順
    std::array<QPushButton*, 11> optKN{};   // 0 全て, 1 ｱ行 … 10 ﾜ行
    QLineEdit* txt検索文字 = nullptr;
    QPushButton* Command4 = nullptr;  // 検索
    QPushButton* Command1 = nullptr;  // 顧客ｺｰﾄﾞ
    QPushButton* Command3 = nullptr;  // 顧客名
    std::array<QLabel*, 7> KokyakuCode{};
    std::array<QLabel*, 7> KokyakuName{};
    QScrollBar* Vs = nullptr;
    QPushButton* Command2 = nullptr;  // 中止

    // Runs the query for an order mode (0 name, 1 reading, 2 code) and a kana row (0 none, 1 to
    // 10), rebuilds the list and shows its first page.
    void ps_GetKokyakuList(int mode, int row);
    // Shows the page that starts at the scroll bar's value.
    void ps_DispPage();
    // Picks the entry shown on row i (0 to 6): an empty row beeps.
    void pickRow(int i);

    int orderMode() const { return m_mode; }
    int count() const { return static_cast<int>(m_list.size()); }

private:
    void Option1_Click(int i);

    struct Entry {
        qint32 code = 0;
        QString name;
    };
    QVector<Entry> m_list;
    int m_mode = 1;
    QButtonGroup* m_group = nullptr;
};
