/*
 * Keeps the run's result across close(), so main can turn it into the process exit code.
 */
#include "frmAtual.h"

#include "quorel.h"

frmAtual::frmAtual(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAtual"));
    setWindowTitle(QStringLiteral("Atualização Versão"));
}

bool frmAtual::executa_atualizacao(const QString &pasta)
{
    const bool ok = quorel::executa_atualizacao(pasta);
    close();
    return ok;
}
