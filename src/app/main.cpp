/*
 * Runs the main window's event loop, or ends with status 0 when carrega fails on the executable's
 * folder.
 */
#include "platform/ui/ui.h"
#include "shell/frmPrincipal.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Portuguese throughout, whatever the session's LANG.
    ui::usePortuguese(&app);

    frmPrincipal principal;
    if (!principal.carrega(QCoreApplication::applicationDirPath()))
        return 0;
    principal.show();
    return app.exec();
}
