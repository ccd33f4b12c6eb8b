#include "mail/addresswindows.h"

#include "mail/fhagaki.h"
#include "mail/frmprnhagaki.h"
#include "mail/frmprnset.h"
#include "mail/ftack.h"
#include "shell/windowregistry.h"

namespace tavro {

// Each takes TEMP.DAT once, when it loads, and keeps it: an opening while one is open makes it
// afresh on the file written now; a file written while it stays open changes nothing in it.
void registerAddressPrintWindows() {
    registerWindow(QStringLiteral("FHAGAKI"), handOffEntry<FHAGAKI>());
    registerWindow(QStringLiteral("FTACK"), handOffEntry<FTACK>());
    registerWindow(QStringLiteral("frmPrnHAGAKI"), handOffEntry<frmPrnHAGAKI>());
    registerWindow(QStringLiteral("frmPrnSet"), handOffEntry<frmPrnSet>());
}

}  // namespace tavro
