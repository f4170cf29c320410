#pragma once
// What the housekeeping tests compare: every row of every table of a data
// file, and the file's bytes.
#include "platform/db/arquivo.h"
#include "platform/db/database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QSqlRecord>
#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace arquivos {

// Table name -> its rows in rowid order, each row's values joined.
inline QMap<QString, QStringList> tabelas(const QString &arquivo)
{
    QMap<QString, QStringList> out;
    db::Connection c(arquivo);
    QSqlQuery nomes = c.query(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
    QStringList lista;
    while (nomes.next())
        lista.append(nomes.value(0).toString());
    for (const QString &t : lista) {
        QSqlQuery q = c.query(QStringLiteral("select * from \"%1\" order by rowid").arg(t));
        QStringList linhas;
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.record().count(); ++i)
                valores.append(q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            linhas.append(valores.join(u'|'));
        }
        out.insert(t, linhas);
    }
    return out;
}

inline QByteArray resumo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs the operation in a child process that is killed (SIGKILL) the n-th
// time it reaches the stage; true when it died that way.
inline bool mortoNoMeio(db::FileStage etapa, int vez, const std::function<void()> &operacao)
{
    const pid_t pid = fork();
    if (pid == 0) {
        int visto = 0;
        db::fileStageHook() = [etapa, vez, &visto](db::FileStage s) {
            if (s == etapa && ++visto >= vez)
                ::kill(::getpid(), SIGKILL);
        };
        operacao();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Many clients with long names, so the file is large enough for a copy to
// pass the stages several times.
inline void enche(const QString &arquivo, int clientes)
{
    db::Connection c(arquivo);
    db::Transaction t(c);
    for (int i = 0; i < clientes; ++i)
        c.exec(QStringLiteral("insert into clientes (nome, obs, cidade) values (?, ?, 'São Paulo')"),
               {QStringLiteral("CLIENTE %1 DA SILVA").arg(i), QString(400, QChar(u'a' + i % 26))});
    QVERIFY(t.commit());
}

} // namespace arquivos
