#include "slips/slipwindows.h"

#include "shell/windowregistry.h"
#include "slips/frmmentesyohi.h"
#include "slips/frmseibidenpyou.h"
#include "slips/shopmastereditor.h"

namespace tavro {

void registerSlipWindows() {
    registerWindow(QStringLiteral("frmメンテ諸費"), formEntry<frmメンテ諸費>(false));
    registerShopMasterWindows();
    registerSlipEditor();
}

}  // namespace tavro
