/*
 * Reads the last backup folder from parametros and converts it between its stored, chosen and full
 * file name forms.
 */
#include "pasta_backup.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

#include <QDir>

namespace pasta_backup {

QString guardada(const QVariant &backup)
{
    const QString pasta = backup.isNull() ? QString() : backup.toString().trimmed();
    return pasta.isEmpty() ? QString() : pasta;
}

QString para_guardar(const QString &pasta)
{
    const QString t = pasta.trimmed();
    // A text of 150 characters is kept and one of 151 becomes empty; cutting it would name another
    // folder.
    return t.size() > 150 ? QStringLiteral("") : t;
}

QString limpa(const QString &pasta)
{
    QString p = QDir::fromNativeSeparators(pasta.trimmed());
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

QString arquivo(const QString &pasta)
{
    return QDir::cleanPath(limpa(pasta) + Rotinas::wc_arquivo_dados);
}

QString le(QWidget *janela)
{
    db::Connection c;
    if (c.open(Rotinas::wc_caminho_dados)) {
        QSqlQuery q = c.query(QStringLiteral("select backup from parametros"));
        // A table without rows counts as Null, so no error is shown for it.
        if (!c.failed())
            return guardada(q.next() ? q.value(0) : QVariant());
    }
    ui::message(janela, QStringLiteral("Não foi possível ler a pasta do último Backup no arquivo de dados.\n\n%1").arg(c.lastError()),
                QStringLiteral("Erro"), ui::Icon::Critical);
    return {};
}

} // namespace pasta_backup
