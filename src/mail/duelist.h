#pragma once
// What the two due lists (inspection and insurance) share: the date boxes in the full era form,
// the result grid with its check column, sorting, the postcard and label hand-offs (TEMP.DAT),
// the postcard back-side hand-off (Temp.vsg) and the windows they open by name.
#include "common/entrywidgets.h"
#include "common/listedrows.h"
#include "customers/handoff.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QFrame;
class QHBoxLayout;

namespace tavro {
class Grid;
}

namespace tavro::mail {

// yyyymmdd as the era date "H15/03/01" (era letter, two-digit era year, month, day) or "H10/04"
// without the day; "" for 0 and for a number that is no calendar date (20030231).
QString eraListDate(qint32 yyyymmdd, bool withDay = true);

// The era dates of one list while it is filled: each day's text is made once (the era table does
// not change while a list is filled; many rows share a day).
class EraListDates {
public:
    QString operator()(qint32 yyyymmdd, bool withDay = true);

private:
    QHash<qint64, QString> m_texts;
};

// A date box that shows its value in the full era form "平成15年03月01日", or in the form
// "2026 年 04 月 01 日".
class DueDateBox : public EraDateBox {
public:
    enum class Form { Era, Gregorian };
    explicit DueDateBox(QWidget* parent = nullptr, Form form = Form::Era);
    void setValue(qint32 yyyymmdd);
    QString shownText(qint32 yyyymmdd) const;
    static QString fullText(qint32 yyyymmdd);
    static QString gregorianText(qint32 yyyymmdd);

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    QString leftText(qint32 yyyymmdd) const override { return shownText(yyyymmdd); }

private:
    Form m_form;
};

// The columns of a list row that make an address record.
struct AddressColumns {
    int postal, address1, address2, samakata, name;
};

// The window frame of a due list. The list windows build their own grid columns and search.
//
// The rows follow the records they show as other windows store them (ListedRows): a row whose
// record is gone or no longer due leaves, a row whose record changed shows it as stored now, and
// the clerk's ticks, typing, sort and chosen row stay. A record newly due waits for 検索実行. A row
// whose car went to another customer drops what the clerk typed into its owner's columns and is
// ticked again if the clerk took it out, and the line under the list says so.
//
// The ticks taken out and the names typed are the clerk's work, kept by the list alone (what is
// handed on takes a copy): closing the list, by any way, or searching again over such work asks
// first, No the default.
class DueList : public QDialog {
public:
    // rowKind: the kind of record each row is; ownerColumns: the columns that show its owner.
    DueList(QWidget* parent, const QString& objectName, const QString& caption, RecordKind rowKind, QList<int> ownerColumns);

    QFrame* SSPanel1 = nullptr;
    QLabel* Label1[2] = {};
    DueDateBox* ImFDay = nullptr;
    DueDateBox* ImTDay = nullptr;
    QPushButton* Command5 = nullptr;  // 検索実行
    tavro::Grid* FGrid = nullptr;
    QLabel* lblNotice = nullptr;  // what became of the clerk's typing in rows another window changed
    QPushButton* cmdSort2 = nullptr;  // 降順ｿｰﾄ
    QPushButton* cmdSort1 = nullptr;  // 昇順ｿｰﾄ
    QPushButton* Command3 = nullptr;  // ハガキ印刷
    QPushButton* Command6 = nullptr;  // ﾊｶﾞｷ裏面
    QPushButton* Command4 = nullptr;  // ﾀｯｸｼｰﾙ印刷
    QPushButton* Command8 = nullptr;  // 台帳印刷 / 表印刷
    QPushButton* Command2 = nullptr;  // 終了

    void cmdSort1_Click() { sortRows(true); }
    void cmdSort2_Click() { sortRows(false); }
    void Command2_Click() { close(); }
    void Command3_Click() { ps_HagakiOut(); }
    void Command4_Click() { ps_TackOut(); }
    void Command6_Click() { handGridToBackSide(); }
    // 検索実行 and the sixth button are the list's own.
    virtual void Command5_Click() = 0;
    virtual void Command8_Click() = 0;

    // TEMP.DAT from the checked rows, then the postcard or the label window.
    void ps_HagakiOut();
    void ps_TackOut();

protected:
    // Connects the buttons to their commands; called once the list has made all of them.
    void connectButtons();
    // Sets the grid up with one caption row and these columns (captions, widths in twips);
    // column 0 is the check column; the columns from firstHidden on are hidden. The columns of
    // dates, numbers and codes (offColumns) take the input method off, the others take it.
    void initGrid(const QStringList& captions, const std::vector<int>& widths, int firstHidden,
                  const std::vector<int>& offColumns);
    // Runs a search under the hourglass; a database failure is reported with the message given
    // and counts as nothing found.
    int runSearch(const QString& failure, const std::function<int()>& search);
    // Fills the grid with these rows (each checked); returns how many were added.
    int fillGrid(const QList<ListedRows::Row>& rows);
    // The rows of the keys named as stored now, under the search that filled the list (a key no
    // longer due is left out). Throws DbError.
    virtual QList<ListedRows::Row> rowsStoredNow(const NamedKeys& named) = 0;
    bool rowChecked(int r) const;
    // Whether the clerk lets the ticks taken out and the names typed go to do this ("閉じます");
    // true without such work. An edit still open in a cell is finished first.
    bool mayGiveUpWork(const QString& doing);
    // Before the list is handed on: an edit still open finished, and the rows typed into read
    // again (a car another program moved drops the name typed for its former owner).
    void followTypedRows();
    // The address records of the checked rows, for postcards or labels.
    std::vector<handoff::AddressRecord> checkedAddresses(bool postcard, const AddressColumns& cols) const;
    // Writes TEMP.DAT from the checked rows and opens the printer window named.
    void handAddressesTo(const QString& window, bool postcard, const AddressColumns& cols);
    // Saves the grid as Temp.vsg and opens the postcard back-side printer.
    void handGridToBackSide();
    // Opens a window registered by name over this one (modally when the list is modal).
    void openWindow(const QString& name);
    void sortRows(bool ascending);
    // A bottom-row button.
    QPushButton* addButton(const QString& caption, bool bold);

    // How windows opened from this list are shown.
    bool m_modalChildren = false;
    // Where the address of a row stands, and its plate (how the line under the list names a row).
    AddressColumns m_addressColumns{};
    int m_plateColumn = 0;
    QHBoxLayout* m_buttons = nullptr;
    ListedRows* m_listed = nullptr;

private:
    void setUpGridLook();
    // Whether a row holds the clerk's work: a tick taken out or a cell typed over.
    bool holdsWork() const;
    // Says under the list what was dropped from rows whose record changed owner.
    void sayDropped(const QList<ListedRows::Dropped>& dropped);
};

// The window closes (unloads) through its own form slot.
void registerDueListWindows();

}  // namespace tavro::mail
