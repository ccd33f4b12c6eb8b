#pragma once
// Export of a grid to a text file the user names.
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;
namespace tavro {
class Grid;
}

// A window's "save as" file dialog: shown with the given filter ("name (*.ext);;..."), it gives
// the chosen path, or an empty text when the user cancels.
using SaveFileDialog = std::function<QString(const QString& filter)>;

// The standard save dialog over the owner window; it asks before replacing an existing file.
SaveFileDialog saveFileDialog(QWidget* owner);

// Asks for a file through the dialog and writes rows 0 to rows - 1 of the grid to it (the
// name's extension made ".txt" by puf_FixTxtName): one line per row, Shift-JIS, holding one
// quoted text of the row's first cols cells, each followed by ",". A progress window shows the
// advance. A line break in a cell is written as a blank; a character Shift-JIS cannot hold is
// written as 〓 and the user is told once which ones. When the fixed name is not the chosen one
// and exists already, the user is asked before it is replaced. The file is replaced only when it was written whole; a failure closes
// the progress window, is reported in a message box and leaves any earlier file as it was.
// True when written; false when cancelled, declined or failed.
bool puf_SaveGridCSV(const SaveFileDialog& dialog, tavro::Grid& grid, qint16 cols, qint32 rows);

// The path with the extension of its file name made ".txt": a name without "." gets ".xls"
// added; a name whose extension (after the last ".") is "txt" (any case) stays; otherwise only
// the extension changes ("2024.01 顧客.csv" gives "2024.01 顧客.txt"). A path without a file
// name gives an empty text. Only the last component of the path is looked at ("/" or "\"
// separates components).
QString puf_FixTxtName(const QString& path);
