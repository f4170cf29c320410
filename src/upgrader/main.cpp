#include "frmAtual.h"

#include "platform/ui/ui.h"

#include <QApplication>

// Quorel: brings the data file of its own folder up to the current version.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorel"));
    ui::usePortuguese(&app);
    frmAtual janela;
    return janela.executa_atualizacao(QCoreApplication::applicationDirPath()) ? 0 : 1;
}
