#include "slips/slipwindows.h"

#include "shell/windowregistry.h"
#include "slips/arari.h"
#include "slips/frmbunrui.h"
#include "slips/frmmentesyohi.h"
#include "slips/frmseibidenpyou.h"
#include "slips/ledgerwindows.h"
#include "slips/linecopy.h"
#include "slips/nyukin.h"
#include "slips/oilkeep.h"
#include "slips/shopmastereditor.h"
#include "slips/sliplists.h"

namespace tavro {

void registerSlipWindows() {
    registerWindow(QStringLiteral("frmメンテ諸費"), formEntry<frmメンテ諸費>(false));
    registerShopMasterWindows();
    registerSlipEditor();
    // The payment and balance windows open on the current customer: asked for again while one
    // is open (F6, F7 on another customer), it is made afresh on the customer now current; the
    // payments ask first for what was typed and not stored.
    registerWindow(QStringLiteral("Nyukin"), recordEntry<Nyukin>());
    registerWindow(QStringLiteral("Toiawase"), handOffEntry<Toiawase>());
    registerWindow(QStringLiteral("frm一覧請求"), handOffEntry<frm一覧請求>());
    registerWindow(QStringLiteral("frm一覧"), handOffEntry<frm一覧>());
    registerWindow(QStringLiteral("frm粗利計算"), formEntry<frm粗利計算>(false));
    // Two windows no command opens, registered as every window is.
    registerWindow(QStringLiteral("frmBunrui"), formEntry<frmBunrui>());
    registerWindow(QStringLiteral("OilKeep"), formEntry<OilKeep>());
    slips::registerSlipLists();
    slips::registerLineCopy();
}

}  // namespace tavro
