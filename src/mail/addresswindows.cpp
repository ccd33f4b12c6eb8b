#include "mail/addresswindows.h"

#include "mail/fhagaki.h"
#include "mail/frmprnhagaki.h"
#include "mail/frmprnset.h"
#include "mail/ftack.h"
#include "shell/windowregistry.h"

namespace tavro {

void registerAddressPrintWindows() {
    registerWindow(QStringLiteral("FHAGAKI"), formEntry<FHAGAKI>());
    registerWindow(QStringLiteral("FTACK"), formEntry<FTACK>());
    registerWindow(QStringLiteral("frmPrnHAGAKI"), formEntry<frmPrnHAGAKI>());
    registerWindow(QStringLiteral("frmPrnSet"), formEntry<frmPrnSet>());
}

}  // namespace tavro
