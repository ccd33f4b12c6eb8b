/*
 * Reads, applies and lets the user choose a print target's font name and size through the typFont
 * record. pus_GetFontMode writes its failures to the error log instead of passing them on, so
 * puf_FontDialog can still preset the dialog when the target cannot report its font.
 * pus_SetFontMode checks both fields before it touches the target.
 */
#include "print/fontcom.h"

#include "print/commondialog.h"
#include "print/printtarget.h"

#include "shell/moduleerr.h"

typFont g_Font;
typFont g_FontSave;

void pus_GetFontMode(tavro::PrintTarget& target, typFont& font) {
    // If the name cannot be read, the size is not read either and keeps its earlier value.
    try {
        font.Name = target.FontName();
        font.Size = target.FontSize();
    } catch (const tavro::PrintError& e) {
        pus_SaveLog(QStringLiteral("pus_GetFontMode"), e.number(), e.description());
    } catch (const std::exception& e) {
        pus_SaveLog(QStringLiteral("pus_GetFontMode"), 0, QString::fromLocal8Bit(e.what()));
    }
}

void pus_SetFontMode(tavro::PrintTarget& target, const typFont& font) {
    // Both checks run before either set call, so a bad record, such as a Size of "abc" (error 13),
    // leaves the target's font unchanged.
    if (font.Name.isNull() || !font.Name.canConvert<QString>())
        throw tavro::PrintError(QStringLiteral("Null の使い方が不正です"), 94);
    bool ok = false;
    const double size = font.Size.toDouble(&ok);
    if (!ok) throw tavro::PrintError(QStringLiteral("型が一致しません"), 13);
    target.setFontName(font.Name.toString());
    target.setFontSize(size);
}

bool puf_FontDialog(tavro::CommonDialog& dialog, tavro::PrintTarget& target, qint16 mode) {
    typFont current;
    pus_GetFontMode(target, current);
    try {
        dialog.FontName = current.Name.toString();
        dialog.FontSize = current.Size.toDouble();
        switch (mode) {
        case 0: dialog.Flags = tavro::cdlCFScreenFonts | tavro::cdlCFPrinterFonts | tavro::cdlCFEffects; break;
        case 1: dialog.Flags = tavro::cdlCFScreenFonts | tavro::cdlCFEffects; break;
        case 2: dialog.Flags = tavro::cdlCFPrinterFonts | tavro::cdlCFEffects; break;
        default: break;
        }
        if (!dialog.ShowFont()) return false;
        target.setFontName(dialog.FontName);
        target.setFontSize(dialog.FontSize);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
