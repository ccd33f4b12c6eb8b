#pragma once
// The customer list "　登録一覧": the home screen inside the main window. It lists the customers
// filtered by the first kana letter of the reading, by seven search fields or by birth month,
// shows the vehicles of the selected customer, and makes the selected customer and vehicle the
// current selection (g_KokyakuCode, g_SyaryoID, 顧客名 and 住所1 of g_Kokyaku) that the windows
// it opens work on. Its outputs write the hand-off files for the printing windows.
//
// The window's own choice is the one the user sees highlighted, and every command acts on it:
// each command hands it on as the current selection, a command with none chosen says so, and
// after a window it opened (which may have changed or emptied the current selection) the choice
// is the current selection again while its customer is stored. A list filled again highlights
// the chosen customer, or, not showing it any more, leaves none chosen.
//
// What other windows store, move or delete is listed as it is stored now: the list is filled
// again with the search it last made, and the chosen customer's vehicles read again, as soon as
// they announce it. A customer gone is chosen no more; a row whose customer another program
// deleted is said to be gone when clicked, and the list is read again.
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "common/listedrows.h"
#include "customers/handoff.h"
#include "shell/modulecsv.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QShowEvent;

namespace tavro {
class Grid;
}

class frmJin001 : public QWidget {
    Q_OBJECT

public:
    explicit frmJin001(QWidget* parent = nullptr);
    ~frmJin001() override;

    // ---- controls ----
    QTabWidget* SSTab1 = nullptr;
    std::array<QPushButton*, 45> Opt{};  // kana letters; Opt[44] 全て対象
    QLineEdit* txt氏名1 = nullptr;
    QLineEdit* txt氏名2 = nullptr;
    std::array<QLineEdit*, 4> Text1{};  // ヨミ仮名, 郵便番号, 電話番号, 携帯番号
    QLineEdit* txt住所 = nullptr;
    QPushButton* Command2 = nullptr;  // 再検索
    QPushButton* Command7 = nullptr;  // 検索項目ｸﾘｱ
    std::array<QPushButton*, 13> Command8{};  // 0 来月誕生日, 1..12 months
    QLabel* Label3 = nullptr;  // month searched
    QLabel* Label9 = nullptr;  // number found
    QPushButton* Command10 = nullptr;  // ハガキ印刷
    QPushButton* Command11 = nullptr;  // ﾀｯｸｼｰﾙ印刷
    QPushButton* Command12 = nullptr;  // 表印刷
    QPushButton* Command13 = nullptr;  // ﾌｧｲﾙ書出
    QPushButton* Command16 = nullptr;  // ｲﾝﾀｰﾈｯﾄ地図表示
    QPushButton* Command6 = nullptr;   // 削除
    QLineEdit* Text4 = nullptr;        // postal code to map
    QPushButton* Command14 = nullptr;  // 降順並替
    QPushButton* Command15 = nullptr;  // 昇順並替
    QLabel* Label4 = nullptr;          // caption of the column last clicked
    tavro::Grid* FGrid = nullptr;      // customers
    QPushButton* Command5 = nullptr;   // 顧客新規登録
    QPushButton* Command4 = nullptr;   // 顧客編集
    QPushButton* Command20 = nullptr;  // 見積一覧確認
    QPushButton* Command17 = nullptr;  // 請求残確認
    QPushButton* Command9 = nullptr;   // 入金処理
    QPushButton* Command21 = nullptr;  // 伝票作成
    QPushButton* Command3 = nullptr;   // 終了
    tavro::Grid* vsF = nullptr;        // vehicles of the selected customer
    QPushButton* Command18 = nullptr;  // 車両新規登録
    QPushButton* Command19 = nullptr;  // 車両編集
    // The file dialog of the export (tests replace it).
    SaveFileDialog cmDialog3;

    // ---- list procedures ----
    void ps_SetItiran();                        // by the search boxes
    void ps_SetItiran2(const QString& letter);  // by the first kana letter ("" every customer)
    void ps_SetItiran3(int month);              // by birth month (0: next month)
    void ps_InitItiran();
    void ps_InitSyaryoItiran();
    void ps_SetSyaryoItiran(qint32 code);

    // ---- events ----
    void Opt_Click(int index);
    void Command8_Click(int index);
    void FGrid_SelectRow();
    void FGrid_DblClick();
    void vsF_SelectRow();
    void Command5_Click();   // 顧客新規登録
    void Command4_Click();   // 顧客編集
    void Command6_Click();   // 削除
    void Command18_Click();  // 車両新規登録
    void Command19_Click();  // 車両編集
    void Command20_Click();  // 見積一覧確認
    void Command17_Click();  // 請求残確認
    void Command21_Click();  // 伝票作成
    void Command9_Click();   // 入金処理
    void Command16_Click();  // 地図
    bool highlightChosen(int col);
    void sortList(bool ascending);
    void Command10_Click();  // ハガキ印刷
    void Command11_Click();  // ﾀｯｸｼｰﾙ印刷
    void Command12_Click();  // 表印刷
    void Command13_Click();  // ﾌｧｲﾙ書出

    // The window's own selection.
    qint32 selectedKokyaku() const { return m_selKokyaku; }
    qint32 selectedSyaryo() const { return m_selSyaryo; }

    // The half-width letter of a kana button ("" for 全て対象), and the kana buttons' captions.
    static QString kanaLetter(int index);
    static QString kanaCaption(int index);

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void buildUi();
    void fillList(const QString& where, const QVariantList& binds, const QString& errorText, bool sayWhenEmpty);
    // The customers named as stored now, under the last search, each as its list row.
    QList<tavro::ListedRows::Row> storedNow(const tavro::NamedKeys& named);
    void followChoice();
    // A step that changes the choice here while another window may be in its command: the current
    // customer and vehicle stay as that window left them.
    void keepingCurrent(const std::function<void()>& step);
    // The customer chosen or clicked is stored; otherwise says it is gone, reads the list again and
    // leaves none chosen.
    bool stillStored(qint32 code);
    void setColumnCaption(int col);
    void openCustomerEditor();
    bool customerStored(qint32 code) const;
    // Nothing selected: no row highlighted, vehicle list, selected customer and vehicle, their
    // globals and Text4.
    void clearSelection();
    void publishChoice();
    void bringBackChoice();
    bool customerChosen(const QString& noneChosen, const QString& title = {});
    void openVehicleForm(qint32 carNo);
    // The chosen customer's vehicles read again (another window may have stored one): the vehicle
    // chosen stays chosen while it is listed; otherwise none is.
    void rereadVehicles();
    std::vector<tavro::handoff::AddressRecord> listedAddresses(bool postcard) const;
    void printAddresses(bool postcard);

    // The last search made: its condition, values and error text.
    QString m_lastWhere;
    QVariantList m_lastBinds;
    QString m_lastError;
    int m_selRow = 0;
    qint32 m_selKokyaku = 0;
    qint32 m_selSyaryo = 0;
    bool m_filling = false;
    bool m_fillingVehicles = false;
    bool m_placed = false;
    tavro::ListedRows* m_listed = nullptr;
};
