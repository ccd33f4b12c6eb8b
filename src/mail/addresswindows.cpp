#include "mail/addresswindows.h"

#include "mail/addresslist.h"
#include "mail/fhagaki.h"
#include "mail/frmprnhagaki.h"
#include "mail/frmprnset.h"
#include "mail/ftack.h"
#include "shell/windowregistry.h"

namespace tavro {

namespace {
template <class T>
WindowEntry addressEntry() {
    HandOffWays<T> ways;
    ways.handed = &mail::handedAddressees;
    return handOffEntry<T>(std::move(ways));
}
}  // namespace

// Each takes TEMP.DAT once, when it loads, and keeps it: a file written while it stays open
// changes nothing in it. An opening while one is open makes it afresh on the file written now;
// a window that holds the clerk's typing comes back as it stands for the same addressees, and
// asks before it is made afresh for others.
void registerAddressPrintWindows() {
    registerWindow(QStringLiteral("FHAGAKI"), addressEntry<FHAGAKI>());
    registerWindow(QStringLiteral("FTACK"), addressEntry<FTACK>());
    registerWindow(QStringLiteral("frmPrnHAGAKI"), addressEntry<frmPrnHAGAKI>());
    registerWindow(QStringLiteral("frmPrnSet"), addressEntry<frmPrnSet>());
}

}  // namespace tavro
