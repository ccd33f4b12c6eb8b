#include "slips/slipwindows.h"

#include "shell/windowregistry.h"
#include "slips/arari.h"
#include "slips/frmmentesyohi.h"
#include "slips/frmseibidenpyou.h"
#include "slips/ledgerwindows.h"
#include "slips/linecopy.h"
#include "slips/nyukin.h"
#include "slips/shopmastereditor.h"
#include "slips/sliplists.h"

namespace tavro {

void registerSlipWindows() {
    registerWindow(QStringLiteral("frmメンテ諸費"), formEntry<frmメンテ諸費>(false));
    registerShopMasterWindows();
    registerSlipEditor();
    registerWindow(QStringLiteral("Nyukin"), formEntry<Nyukin>(false));
    registerWindow(QStringLiteral("Toiawase"), formEntry<Toiawase>(false));
    registerWindow(QStringLiteral("frm一覧請求"), formEntry<frm一覧請求>(false));
    registerWindow(QStringLiteral("frm一覧"), formEntry<frm一覧>(false));
    registerWindow(QStringLiteral("frm粗利計算"), formEntry<frm粗利計算>(false));
    slips::registerSlipLists();
    slips::registerLineCopy();
}

}  // namespace tavro
