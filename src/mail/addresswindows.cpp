#include "mail/addresswindows.h"

#include "mail/fhagaki.h"
#include "mail/frmprnhagaki.h"
#include "mail/frmprnset.h"
#include "mail/ftack.h"
#include "shell/windowregistry.h"

namespace tavro {

// Each reads TEMP.DAT when it loads: an opening while one is open shows the file written now.
void registerAddressPrintWindows() {
    registerWindow(QStringLiteral("FHAGAKI"), handOffEntry<FHAGAKI>());
    registerWindow(QStringLiteral("FTACK"), handOffEntry<FTACK>());
    registerWindow(QStringLiteral("frmPrnHAGAKI"), handOffEntry<frmPrnHAGAKI>());
    registerWindow(QStringLiteral("frmPrnSet"), handOffEntry<frmPrnSet>());
}

}  // namespace tavro
