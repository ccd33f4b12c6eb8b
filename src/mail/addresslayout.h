#pragma once
// The layout header that the label and postcard windows keep in hag97.mdb (table DATA基本): the
// printer to print on and the two margins in millimetres, with the printer panel's shared steps.
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace tavro {
class Database;
}

namespace tavro::mail {

inline constexpr const char* kAddressLayoutFile = "hag97.mdb";

// The fields of a header the windows show; a Null field is nullopt.
struct LayoutHeader {
    std::optional<QString> printer;  // PrnNM
    std::optional<QString> top;      // mUE
    std::optional<QString> left;     // MLeft
};

// Opens hag97.mdb in the program folder as a window's own connection. Throws DbError when the
// file is missing or cannot be opened.
std::unique_ptr<Database> openAddressLayouts();
// The header of a layout, trimmed; nullopt when the layout has none. Throws DbError.
std::optional<LayoutHeader> loadHeader(Database& db, int did);
// Writes the fields that are given and not empty (the others keep what is stored), adding the
// header row when the layout has none. Throws DbError.
void saveHeader(Database& db, int did, const LayoutHeader& header);

// The print commands' printer check: with no printer name the current printer's name is put
// into the box's text, the user is told to confirm it with "基本更新", and false is returned.
// Otherwise the printer of that name becomes current (the current one stays when none is
// installed under it) and true is returned.
bool usePrinterNamed(QString& printerName, QWidget* parent);

}  // namespace tavro::mail
