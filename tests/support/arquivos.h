#pragma once
// What tests of a whole data file compare: every row of every table, and
// the file's bytes.
#include "platform/db/arquivo.h"
#include "platform/db/database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <atomic>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Runs the operation in a child process that may write no file beyond
// limite bytes, as on a full disk; the error text the operation gave, or
// "ok" when it said it worked.
inline QString discoCheio(qint64 limite, const QString &relato, const std::function<bool(QString *)> &operacao)
{
    const pid_t pid = fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{rlim_t(limite), rlim_t(limite)};
        ::setrlimit(RLIMIT_FSIZE, &r);
        QString erro;
        const bool ok = operacao(&erro);
        QFile f(relato);
        if (f.open(QIODevice::WriteOnly))
            f.write((ok ? QStringLiteral("ok") : erro).toUtf8());
        f.close();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    QFile f(relato);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<sem relato>");
}

// Another station (another program, a connection of its own) in the middle
// of a save of the client 'SALVO DEPOIS'; salva() ends it.
class OutraEstacaoGravando {
public:
    explicit OutraEstacaoGravando(const QString &arquivo)
    {
        sqlite3_open(QFile::encodeName(arquivo).constData(), &m_h);
        m_ok = sqlite3_exec(m_h, "begin immediate; insert into clientes (nome) values ('SALVO DEPOIS')", nullptr,
                            nullptr, nullptr)
            == SQLITE_OK;
    }
    ~OutraEstacaoGravando() { sqlite3_close(m_h); }
    bool ok() const { return m_ok; }
    bool salva() { return sqlite3_exec(m_h, "commit", nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3 *m_h = nullptr;
    bool m_ok = false;
};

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

// A disk under the engine's files while this lives. Each page read of a
// file it watches (whole pages, through a memory map too; not the header
// read as the file opens) first asks `leitura`, whose nonzero answer is
// the read's failure. Which files: those `observa` takes as they open.
class DiscoSimulado {
public:
    using Observa = std::function<bool(const QByteArray &nome, int flags)>;
    using Leitura = std::function<int(const QByteArray &nome)>;
    DiscoSimulado(Observa observa, Leitura leitura)
    {
        atual() = {std::move(observa), std::move(leitura)};
        static sqlite3_vfs vfs = [] {
            real() = sqlite3_vfs_find(nullptr);
            sqlite3_vfs v = *real();
            v.zName = "disco-simulado";
            v.szOsFile = int(sizeof(Arquivo)) + real()->szOsFile;
            v.xOpen = abre;
            return v;
        }();
        sqlite3_vfs_register(&vfs, 1);
    }
    ~DiscoSimulado()
    {
        sqlite3_vfs_register(real(), 1);
        atual() = {};
    }
    DiscoSimulado(const DiscoSimulado &) = delete;
    DiscoSimulado &operator=(const DiscoSimulado &) = delete;

private:
    struct Regras {
        Observa observa;
        Leitura leitura;
    };
    static Regras &atual()
    {
        static Regras r;
        return r;
    }
    struct Arquivo {
        sqlite3_file base;
        sqlite3_file *real;
        bool observado;
        QByteArray *nome;
    };
    static sqlite3_vfs *&real()
    {
        static sqlite3_vfs *v = nullptr;
        return v;
    }
    static Arquivo *como(sqlite3_file *f) { return reinterpret_cast<Arquivo *>(f); }
    static sqlite3_file *de(sqlite3_file *f) { return como(f)->real; }
    static int falha(sqlite3_file *f, int n)
    {
        return como(f)->observado && n > 100 && atual().leitura ? atual().leitura(*como(f)->nome) : 0;
    }
    static int abre(sqlite3_vfs *, const char *nome, sqlite3_file *f, int flags, int *saida)
    {
        auto *a = como(f);
        a->real = reinterpret_cast<sqlite3_file *>(a + 1);
        a->observado = nome && (flags & SQLITE_OPEN_MAIN_DB) && atual().observa && atual().observa(nome, flags);
        a->nome = a->observado ? new QByteArray(nome) : nullptr;
        const int rc = real()->xOpen(real(), nome, a->real, flags, saida);
        static const sqlite3_io_methods metodos = {
            3,
            [](sqlite3_file *f) {
                delete como(f)->nome;
                return de(f)->pMethods->xClose(de(f));
            },
            [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
                const int e = falha(f, n);
                return e ? e : de(f)->pMethods->xRead(de(f), b, n, o);
            },
            [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) { return de(f)->pMethods->xWrite(de(f), b, n, o); },
            [](sqlite3_file *f, sqlite3_int64 n) { return de(f)->pMethods->xTruncate(de(f), n); },
            [](sqlite3_file *f, int s) { return de(f)->pMethods->xSync(de(f), s); },
            [](sqlite3_file *f, sqlite3_int64 *n) { return de(f)->pMethods->xFileSize(de(f), n); },
            [](sqlite3_file *f, int l) { return de(f)->pMethods->xLock(de(f), l); },
            [](sqlite3_file *f, int l) { return de(f)->pMethods->xUnlock(de(f), l); },
            [](sqlite3_file *f, int *r) { return de(f)->pMethods->xCheckReservedLock(de(f), r); },
            [](sqlite3_file *f, int op, void *a) { return de(f)->pMethods->xFileControl(de(f), op, a); },
            [](sqlite3_file *f) { return de(f)->pMethods->xSectorSize(de(f)); },
            [](sqlite3_file *f) { return de(f)->pMethods->xDeviceCharacteristics(de(f)); },
            [](sqlite3_file *f, int p, int n, int e, void volatile **m) { return de(f)->pMethods->xShmMap(de(f), p, n, e, m); },
            [](sqlite3_file *f, int o, int n, int l) { return de(f)->pMethods->xShmLock(de(f), o, n, l); },
            [](sqlite3_file *f) { de(f)->pMethods->xShmBarrier(de(f)); },
            [](sqlite3_file *f, int d) { return de(f)->pMethods->xShmUnmap(de(f), d); },
            [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) {
                const int e = falha(f, n);
                return e ? e : de(f)->pMethods->xFetch(de(f), o, n, p);
            },
            [](sqlite3_file *f, sqlite3_int64 o, void *p) { return de(f)->pMethods->xUnfetch(de(f), o, p); },
        };
        a->base.pMethods = rc == SQLITE_OK && a->real->pMethods ? &metodos : nullptr;
        if (!a->base.pMethods)
            delete a->nome;
        return rc;
    }
};

// A disk that fails the page reads of one file while this lives (a
// network share dropping for a moment): the engine answers SQLITE_IOERR_READ.
// Made with desdeJa false, the file opens and reads well until comeca():
// a list already read in part then fails midway.
class LeituraFalhando {
public:
    explicit LeituraFalhando(const QString &arquivo, bool desdeJa = true)
        : m_ligada(std::make_shared<bool>(desdeJa)),
          m_disco(
              [alvo = QFile::encodeName(QFileInfo(arquivo).canonicalFilePath())](const QByteArray &nome, int) {
                  return nome == alvo;
              },
              [ligada = m_ligada](const QByteArray &) { return *ligada ? SQLITE_IOERR_READ : SQLITE_OK; })
    {
    }
    void comeca() { *m_ligada = true; }
    // The disk is back: reads pass again.
    void para() { *m_ligada = false; }

private:
    std::shared_ptr<bool> m_ligada;
    DiscoSimulado m_disco;
};

// A disk that loses the last three quarters of a file (a failing disk, a
// share dropping) as it is read: the first file opened for reading only
// whose name matches, at its fifth page read after arma() (called once the
// file is open, as its check begins).
class CortadoNaConferencia {
public:
    explicit CortadoNaConferencia(const QRegularExpression &nome)
        : m_disco(
              [this, nome](const QByteArray &caminho, int flags) {
                  const bool esse = !m_aberto && (flags & SQLITE_OPEN_READONLY)
                      && nome.match(QFileInfo(QFile::decodeName(caminho)).fileName()).hasMatch();
                  m_aberto = m_aberto || esse;
                  return esse;
              },
              [this](const QByteArray &caminho) {
                  struct stat st;
                  if (m_armado && ++m_lidas == 5 && ::stat(caminho.constData(), &st) == 0
                      && ::truncate(caminho.constData(), st.st_size / 4) == 0)
                      m_cortado = true;
                  return SQLITE_OK;
              })
    {
    }
    void arma() { m_armado = m_armado || m_aberto; }
    bool cortado() const { return m_cortado; }

private:
    // Armed on one thread, read on the check's own.
    std::atomic<bool> m_aberto{false};
    std::atomic<bool> m_armado{false};
    std::atomic<int> m_lidas{0};
    std::atomic<bool> m_cortado{false};
    DiscoSimulado m_disco;
};

// The free space every whole-file operation sees while this lives.
struct EspacoLivre {
    explicit EspacoLivre(qint64 bytes)
    {
        db::freeSpaceHook() = [bytes](const QString &) { return bytes; };
    }
    ~EspacoLivre() { db::freeSpaceHook() = nullptr; }
};

// Overwrites one page of a file (numbered from 1) with the byte given.
inline void estragaPagina(const QString &arquivo, int pagina, char byte)
{
    db::Connection c(arquivo);
    const int tamanho = c.scalar(QStringLiteral("pragma page_size")).toInt();
    c.close();
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(pagina - 1) * tamanho));
    QCOMPARE(f.write(QByteArray(tamanho, byte)), qint64(tamanho));
}

// Where the first page of a table begins in a data file, in bytes.
inline qint64 inicioDaTabela(const QString &arquivo, const QString &tabela)
{
    db::Connection c(arquivo);
    const qint64 tamanho = c.scalar(QStringLiteral("pragma page_size")).toLongLong();
    const qint64 raiz = c.scalar(QStringLiteral("select rootpage from sqlite_master where name = ?"), {tabela}).toLongLong();
    return (raiz - 1) * tamanho;
}

// Overwrites 64 bytes of a file from the given place.
inline void estraga64(const QString &arquivo, qint64 onde)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(onde));
    QCOMPARE(f.write(QByteArray(64, '\xA5')), qint64(64));
}

// Overwrites 64 bytes of the first page of a table, past its first eight:
// the pointers to its cells (or to its last child), which the check of the
// file then finds out of range. The file still opens, and what does not
// pass through that page reads as before.
inline void estragaTabela(const QString &arquivo, const QString &tabela)
{
    estraga64(arquivo, inicioDaTabela(arquivo, tabela) + 8);
}

// Loses the file's free pages: the header's first free page and their
// count (bytes 32 to 39) zeroed. No table or index holds those pages, which
// the check then finds never used; every row reads as before.
inline void perdePaginasLivres(const QString &arquivo)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(32));
    QCOMPARE(f.write(QByteArray(8, '\0')), qint64(8));
}

} // namespace arquivos
