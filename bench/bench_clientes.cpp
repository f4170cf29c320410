// Times the client register window itself on a large data file: opening it
// (the list by name, its grid drawn and the first client's data shown), and
// the searches of its search dialog, as a user runs them.
// usage: bench_clientes <data file>
#include "clients/frmBuscaCliente.h"
#include "clients/frmClientes.h"
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "clients/consultas_clientes.h"
#include "lado_a_lado.h"
#include "principal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

namespace {

using lado_a_lado::ms;

// Runs one search of the dialog, as the user fills it in and confirms.
void busca(frmClientes &w, const char *rotulo, const QString &opcao, const QString &texto)
{
    QElapsedTimer t;
    t.start();
    frmBuscaCliente b(&w);
    if (opcao.isEmpty()) {
        b.findChild<QLineEdit *>(QStringLiteral("txtnome"))->setText(texto);
        b.findChild<QPushButton *>(QStringLiteral("cmdConfirma"))->click();
    } else {
        b.findChild<QPushButton *>(QStringLiteral("cmdAvancada"))->click();
        b.findChild<QRadioButton *>(opcao)->setChecked(true);
        b.findChild<QLineEdit *>(QStringLiteral("txtExpressao"))->setText(texto);
        b.findChild<QPushButton *>(QStringLiteral("cmdConfirma2"))->click();
    }
    QApplication::processEvents();
    std::printf("%-34s %8.1f ms  rows %7d  first: %s\n", rotulo, ms(t), w.dtaClientes->recordCount(),
                qPrintable(w.dtaClientes->text(QStringLiteral("Nome do Cliente"))));
}

// The any-part name search, the window's own beside SQLite counting the
// same rows and reading the first page of them.
void qualquer_parte(const QString &path, const QString &texto)
{
    using namespace lado_a_lado;
    const QVariantList valores{db::fold(texto)};
    const QString sql = clientes::selecao_cursor() + QStringLiteral(" where instr(nomeordem, ?) > 0") + clientes::ordem_nome();
    int linhas = 0;
    const Medida m = mede([&] {
        frmClientes w;
        w.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        frmBuscaCliente b(&w);
        b.findChild<QPushButton *>(QStringLiteral("cmdAvancada"))->click();
        b.findChild<QRadioButton *>(QStringLiteral("optNome"))->setChecked(true);
        b.findChild<QLineEdit *>(QStringLiteral("txtExpressao"))->setText(texto);
        b.findChild<QPushButton *>(QStringLiteral("cmdConfirma2"))->click();
        QApplication::processEvents();
        linhas = w.dtaClientes->recordCount();
        return ms(t);
    }, [&] {
        QElapsedTimer t;
        t.start();
        {
            db::Connection c(path);
            c.scalar(QStringLiteral("select count(*) from clientes where instr(nomeordem, ?) > 0"), valores);
        }
        return ms(t) + sqlite_le(path, sql, valores, nullptr, db::DataControl::pageRows(), 0);
    });
    linha(qPrintable(QStringLiteral("\"Qualquer parte do nome\" '%1': count + first page").arg(texto)), m, linhas);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_clientes <data file>"))
        return 2;
    Rotinas::wc_caminho_dados = QString::fromLocal8Bit(argv[1]);

    // The first opening also gives the folded name to rows written without it.
    for (const char *rotulo : {"open frmClientes (first time)", "open frmClientes (again)"}) {
        QElapsedTimer t;
        t.start();
        frmClientes w;
        w.show();
        QApplication::processEvents();
        std::printf("%-34s %8.1f ms  rows %7d  first: %s\n", rotulo, ms(t), w.dtaClientes->recordCount(),
                    qPrintable(w.dtaClientes->text(QStringLiteral("Nome do Cliente"))));
    }

    frmClientes w;
    w.show();
    QApplication::processEvents();
    busca(w, "name begins 'maria'", {}, QStringLiteral("maria"));
    busca(w, "name begins 'márcia d'", {}, QStringLiteral("márcia d"));
    busca(w, "name begins 'zzz' (nothing)", {}, QStringLiteral("zzz"));
    busca(w, "any part of the name 'silva'", QStringLiteral("optNome"), QStringLiteral("silva"));
    qualquer_parte(Rotinas::wc_caminho_dados, QStringLiteral("silva"));
    busca(w, "client code 150000", QStringLiteral("optCodigo"), QStringLiteral("150000"));
    {
        QElapsedTimer t;
        t.start();
        w.findChild<QRadioButton *>(QStringLiteral("optCodigo"))->setChecked(true);
        w.findChild<QPushButton *>(QStringLiteral("cmdOrdenar"))->click();
        QApplication::processEvents();
        std::printf("%-34s %8.1f ms  rows %7d  first: %s\n", "order by code", ms(t), w.dtaClientes->recordCount(),
                    qPrintable(w.dtaClientes->text(QStringLiteral("Nome do Cliente"))));
    }
    return 0;
}
