#pragma once
// The inspection hand-off file Syaken.vsg: the customer and vehicle on screen as a grid of two
// rows and 112 columns (row 0 a fixed name per column, row 1 the values) that the certificate and
// insurance printers load when they open and read by column number. Written through the one
// grid-file format of every .vsg file.
#include <QString>
#include <QStringList>

struct typKokyaku;
struct typSyaryo;

namespace tavro {
class Grid;
}

namespace tavro::consoles {

class VehiclePanel;

inline constexpr int kSyakenCols = 112;

// Which form hands over: the console and the vehicle form write the plate number and the
// displacement a little differently.
enum class SyakenForm { Console, VehicleForm };

// Fills the grid from g_Kokyaku, g_Syaryo, g_ZaikoSyaryo and the panel's boxes; the caller
// collects the screen first.
void ps_SetSyakenGrid(Grid& grid, const VehiclePanel& panel, SyakenForm form);
// The values of row 1 as the same definition makes them from a customer and a car as stored (the
// boxes as the console shows that car): what a window that took the hand-off follows. Throws
// DbError.
QStringList storedSyakenValues(const typKokyaku& customer, const typSyaryo& car, SyakenForm form);
// The names of row 0 ("" for column 1).
QStringList syakenCaptions();

// An era date as the date boxes show it for the printers: "R08-04-01" (gee-mm-dd), the
// first registration "R08-04" (gee-mm), the expiry "令和 08年04月01日" (ggg ee年mm月dd日); "" for 0
// or a date no era holds.
QString eraShortDate(qint32 yyyymmdd);
QString eraYearMonth(qint32 yyyymmdd);
QString eraLongDate(qint32 yyyymmdd);

// Saves the grid as Syaken.vsg in the program folder, replacing the file. False on a failure,
// reported with the file's name and the reason.
bool saveSyakenGrid(Grid& grid);

}  // namespace tavro::consoles
