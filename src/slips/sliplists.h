#pragma once
// Two read-only lists over the stored slips:
//  - frm請求合計一覧 "見積一覧表": every slip of every customer, newest first, with its customer's
//    name and its vehicle's plate; the slip editor's "伝票一覧" shows it modally and loads the
//    slip whose number it hands back in 伝票NO (0: none);
//  - frm明細一覧 "車両作業一覧表": every slip line of the current vehicle (g_SyaryoID), newest
//    date first, under the vehicle's plate from g_Syaryo; opened modally by F8 of the customer
//    editor, the console and the vehicle form.
// Both say so in a message when the slips cannot be read; a customer or vehicle that is gone
// only leaves its cell empty.
#include <QDialog>

class QLabel;
class QPushButton;

namespace tavro {
class Grid;

namespace slips {
// yyyymmdd as "yyyy/mm/dd" (the "0000/00/00" picture: a longer number widens the year); 0, the
// date of none, as an empty text.
QString slashDate(qint64 yyyymmdd);
}  // namespace slips
}  // namespace tavro

class frm請求合計一覧 : public QDialog {
public:
    explicit frm請求合計一覧(QWidget* parent = nullptr);

    // The slip chosen: set by "OK" or a double-click on a listed slip; 0 for every other way
    // out (戻る, the close box, Esc, OK on an empty row). Also kept in the property "伝票NO".
    qint64 伝票NO = 0;
    int chosenRow = 0;

    tavro::Grid* FGrid = nullptr;
    QPushButton* Command2 = nullptr;  // OK
    QPushButton* Command1 = nullptr;  // 戻る

    // Fills the grid afresh from the slip table.
    void ps_一覧Set();
    void Command2_Click();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setChosen(qint64 number);
};

class frm明細一覧 : public QDialog {
public:
    explicit frm明細一覧(QWidget* parent = nullptr);

    QLabel* lblSno = nullptr;
    tavro::Grid* FGrid = nullptr;
    QPushButton* Command1 = nullptr;  // 戻る

    // The plate label and the lines of g_SyaryoID, read afresh.
    void ps_明細Set();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;
};

namespace tavro::slips {
// Registers frm請求合計一覧 and frm明細一覧 with the main window's window registry.
void registerSlipLists();
}  // namespace tavro::slips
