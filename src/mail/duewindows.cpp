// The due lists and the inspection direct-mail form, opened by name from the toolbar.
#include "mail/duelist.h"
#include "mail/frmhokengaitou.h"
#include "mail/frmsyakengaitou.h"
#include "mail/syakenitiran.h"
#include "shell/windowregistry.h"

namespace tavro::mail {

void registerDueListWindows() {
    registerWindow(QStringLiteral("frm車検該当一覧"), formEntry<frm車検該当一覧>());
    registerWindow(QStringLiteral("frm任意保険該当一覧"), formEntry<frm任意保険該当一覧>());
    // Opened by no command of the program.
    registerWindow(QStringLiteral("SyakenItiran"), formEntry<SyakenItiran>());
}

}  // namespace tavro::mail
