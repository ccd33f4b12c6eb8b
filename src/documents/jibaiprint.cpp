/*
 * Builds the settings of the first-generation layout window over the LayoutJibai file and the
 * Jibai hand-off file, and hands them, with the object name and caption, to LayoutWindowBase.
 */
#include "documents/jibaiprint.h"

#include "platform/appfolder.h"

using tavro::layout::Generation;
using tavro::layout::LayoutDocument;
using tavro::layout::Paper;

LayoutDocument frmPrnJIBAI::document() {
    LayoutDocument d;
    d.customer = LayoutDocument::Customer::Opener;  // the customer of the entry that wrote Jibai.vsg
    d.layoutFile = QString::fromLatin1(tavro::files::LayoutJibai);
    d.handOffFile = QString::fromLatin1(tavro::files::JibaiVsg);
    d.firstLayout = 1;
    d.generation = Generation::First;
    d.previewPaper = Paper::A4Portrait;
    d.printPaper = Paper::A4Portrait;
    d.tabShown = false;
    d.printerByName = true;
    d.listPrinters = true;
    d.headerSave = true;
    // With liveMargins the editor shows the two margin boxes and adds their values when printing,
    // though the first generation has no margins of its own.
    d.liveMargins = true;
    d.sortButtons = false;
    return d;
}

frmPrnJIBAI::frmPrnJIBAI() : LayoutWindowBase(document(), QStringLiteral("frmPrnJIBAI"), QStringLiteral("自賠責印刷")) {}
