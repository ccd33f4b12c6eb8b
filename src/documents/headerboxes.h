#pragma once
// The boxes a window shows a layout's header in (name, data file and folder, paper, direction,
// printer, margins). Several windows show the same header (the postcard and the label windows
// both show layout 1 of hag97.mdb): each follows the header as another window stores it, keeping
// every box its clerk changed, and its "基本更新" writes only the boxes its clerk changed, so a
// value another window stored since stays.
#include "documents/layoutstore.h"

#include <QObject>

#include <array>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavro {
class ChangeWatch;
}

namespace tavro::layout {

enum class HeaderField { Name, DbName, DbDir, Paper, Orientation, Printer, Top, Left };

std::optional<QString>& fieldOf(Header& header, HeaderField field);
const std::optional<QString>& fieldOf(const Header& header, HeaderField field);

class HeaderBoxes {
public:
    // show puts a header into the window's boxes, as the window shows one (its defaults for the
    // values the header lacks).
    HeaderBoxes(QObject* owner, std::function<void(const Header&)> show);

    // A box (a line edit or an editable combo box) that shows a field.
    void bind(HeaderField field, QWidget* box);
    // A box for every field, in the order of HeaderField.
    void bindEvery(const std::array<QWidget*, 8>& boxes);

    // The header as stored (nullopt: none is stored under did): every box shows it, no change.
    void showStored(const std::optional<Header>& stored, qint32 did);
    // The header as stored now, after another window stored it: the boxes the clerk changed
    // keep what they hold, the others show what is stored.
    void follow(const std::optional<Header>& stored);
    // The same, read from the store (a header that cannot be read is followed when it is stored
    // next).
    void followStored(LayoutStore& store, qint32 did);

    // Whether the box shows a field of the header; whether the clerk changed any such box since the
    // header was last shown as stored (typing "基本更新" has not written).
    bool shows(const QWidget* box) const;
    bool changed() const;

    // What "基本更新" writes under did: the boxes the clerk changed, trimmed (every box for a header
    // not shown as stored under did: a new one); the others nullopt, keeping what is stored. A box
    // changed here whose value another window stored otherwise since is named first (the stored
    // values' question): nullopt when the clerk keeps what is stored (No), nothing written. Reads
    // the header as stored now (throws DbError).
    std::optional<HeaderInput> toWrite(LayoutStore& store, qint32 did, QWidget* parent) const;

private:
    QString textOf(const QWidget* box) const;

    std::function<void(const Header&)> m_show;
    ChangeWatch* m_watch = nullptr;
    std::vector<std::pair<HeaderField, QWidget*>> m_boxes;
    // Per box, the stored value it showed when it was last brought in: a box the clerk changed
    // keeps the one it showed before, whatever another window stored since.
    std::vector<QString> m_base;
    std::optional<Header> m_shown;
    qint32 m_did = 0;
};

}  // namespace tavro::layout
