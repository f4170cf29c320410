#include "common/rotinas.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Rotinas::inicia_valores(QCoreApplication::applicationDirPath());
    return 0;
}
