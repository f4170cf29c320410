#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Portuguese throughout, whatever the session's LANG: formats and
    // Qt's own dialogs and buttons.
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);
    QTranslator qtTexts;
    if (qtTexts.load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

    frmPrincipal principal;
    if (!principal.carrega(QCoreApplication::applicationDirPath()))
        return 0;
    principal.show();
    return app.exec();
}
