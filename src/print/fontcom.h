#pragma once
// Fonts of print targets: reading, applying and choosing a target's font.
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace tavro {
class CommonDialog;
class PrintTarget;
}  // namespace tavro

// A font: name and size in points; the other fields are kept for the layouts that carry them.
struct typFont {
    QVariant Name;
    QVariant Size;
    QVariant Spare3;
    QVariant Spare4;
    QVariant Spare5;
    QVariant Spare6;
    QVariant Spare7;
};

extern typFont g_Font;
extern typFont g_FontSave;

// The target's font name and size into the record. A failure is written to the error log.
void pus_GetFontMode(tavro::PrintTarget& target, typFont& font);
// The target's font name and size from the record. Failures go to the caller (PrintError).
void pus_SetFontMode(tavro::PrintTarget& target, const typFont& font);
// The font dialog preset with the target's font; the chosen name and size go to the target.
// Mode 0 screen and printer fonts, 1 screen fonts, 2 printer fonts (all with effects); other
// modes keep the dialog's flags. False when cancelled or failed.
bool puf_FontDialog(tavro::CommonDialog& dialog, tavro::PrintTarget& target, qint16 mode = 0);
