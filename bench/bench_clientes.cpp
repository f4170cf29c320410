// Times the client register window itself on a large data file: opening it
// (the list by name, its grid drawn and the first client's data shown), and
// the searches of its search dialog, as a user runs them, each timed to the
// window's first paint after the click; beside each, SQLite counting and
// reading the first page of the same statement on a connection it opened
// before its time starts, as the window's is. Last, the list moved
// through (see movimentos()); BENCH_MOVES=1 times those moves alone (0:
// none), BENCH_CASOS=<text> the lists whose name holds it, BENCH_RUNS the
// runs (3).
// usage: bench_clientes <data file>
#include "clients/frmBuscaCliente.h"
#include "clients/frmClientes.h"
#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/maskedbox.h"
#include "clients/consultas_clientes.h"
#include "lado_a_lado.h"
#include "principal.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

namespace {

// The window's work, timed to its first paint after it, beside SQLite
// counting and paging the statement the window's list was left on, with
// its values. `prepara` does what comes before, untimed (a dialog built
// and filled in).
void lado(const char *rotulo, const QString &path, frmClientes &w, const std::function<std::function<void()>()> &prepara,
          const QVariantList &valores)
{
    const lado_a_lado::Medida m = lado_a_lado::mede(
        [&] {
            const std::function<void()> trabalho = prepara();
            return lado_a_lado::atePintar(&w, trabalho);
        },
        [&] { return lado_a_lado::sqlite_abre(path, w.dtaClientes->recordSource(), valores); });
    lado_a_lado::linha(rotulo, m, w.dtaClientes->recordCount());
}

// One search of the dialog: the user fills it in, then the timed part,
// the click on its confirm button (the list read again and shown).
std::function<std::function<void()>()> busca(frmClientes &w, const QString &opcao, const QString &texto)
{
    return [&w, opcao, texto]() -> std::function<void()> {
        auto b = std::make_shared<frmBuscaCliente>(&w);
        if (opcao.isEmpty()) {
            b->findChild<QLineEdit *>(QStringLiteral("txtnome"))->setText(texto);
            return [b] { b->findChild<QPushButton *>(QStringLiteral("cmdConfirma"))->click(); };
        }
        b->findChild<QPushButton *>(QStringLiteral("cmdAvancada"))->click();
        b->findChild<QRadioButton *>(opcao)->setChecked(true);
        if (opcao == QLatin1String("optPlaca"))
            b->findChild<widgets::MaskedBox *>(QStringLiteral("mskPlaca"))->setText(QString(texto).remove(u'-'));
        else
            b->findChild<QLineEdit *>(QStringLiteral("txtExpressao"))->setText(texto);
        return [b] { b->findChild<QPushButton *>(QStringLiteral("cmdConfirma2"))->click(); };
    };
}

// The register's list moved through as a user does once its first rows
// show (PgDn five times, Ctrl+End, the scroll bar's thumb to the middle,
// Down, the thumb to a quarter): as the window opens, by name, and after
// the search of the names that begin with a text (its values bound to the
// list's statement), beside SQLite reading the rows shown
// (lado_a_lado::TabelaMovimentos), a row in view that is not SQLite's row
// there failing the bench; a new window each run. Only the lists whose
// name holds BENCH_CASOS.
void movimentos(const QString &path, int vezes)
{
    const QString so = qEnvironmentVariable("BENCH_CASOS");
    lado_a_lado::TabelaMovimentos tabela(path);
    QStringList nomes;
    // The text typed in the search; none: the list as the window opens.
    const std::pair<QString, QString> casos[] = {{QStringLiteral("client register, by name"), QString()},
                                                 {QStringLiteral("client register, name begins 'maria'"), QStringLiteral("maria")}};
    for (int vez = 0; vez < vezes; ++vez) {
        for (const auto &[nome, texto] : casos) {
            if ((!so.isEmpty() && !nome.contains(so)) || !tabela.outraVez(nome, vez))
                continue;
            frmClientes w;
            lado_a_lado::mostra(&w);
            QVariantList valores;
            if (!texto.isEmpty()) {
                lado_a_lado::atePintar(&w, busca(w, {}, texto)());
                valores = clientes::valores_inicio_nome(texto);
            }
            if (vez == 0)
                nomes.append(nome);
            tabela.mede(nome, lado_a_lado::grade(&w, w.dtaClientes),
                        {w.dtaClientes->recordSource(), valores, QStringLiteral("clientes.codigo")}, vez);
        }
    }
    for (const QString &nome : std::as_const(nomes))
        tabela.imprime(nome);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_clientes <data file>"))
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    Rotinas::wc_caminho_dados = path;
    if (lado_a_lado::soMovimentos()) {
        movimentos(path, lado_a_lado::vezesMovimentos());
        return resultado();
    }

    lado_a_lado::abreJanela<frmClientes>(
        "open frmClientes (by name)", [](const frmClientes &j) { return j.dtaClientes->recordCount(); },
        [&] { return lado_a_lado::sqlite_abre(path, clientes::selecao_cursor() + clientes::ordem_nome(), {}); });

    frmClientes w;
    w.show();
    QApplication::processEvents();
    const QString placa =
        db::Connection(path).scalar(QStringLiteral("select min(placa) from seguros where placa like '___-____'")).toString();
    lado("name begins 'maria'", path, w, busca(w, {}, QStringLiteral("maria")), clientes::valores_inicio_nome(QStringLiteral("maria")));
    lado("name begins 'márcia d'", path, w, busca(w, {}, QStringLiteral("márcia d")),
         clientes::valores_inicio_nome(QStringLiteral("márcia d")));
    lado("\"Qualquer parte do nome\" 'silva'", path, w, busca(w, QStringLiteral("optNome"), QStringLiteral("silva")),
         {db::fold(QStringLiteral("silva"))});
    lado("client code 150000", path, w, busca(w, QStringLiteral("optCodigo"), QStringLiteral("150000")), {150000});
    lado(qPrintable(QStringLiteral("plate of a policy (%1)").arg(placa)), path, w, busca(w, QStringLiteral("optPlaca"), placa),
         {placa});
    lado("order by code", path, w, [&w]() -> std::function<void()> {
        w.findChild<QRadioButton *>(QStringLiteral("optCodigo"))->setChecked(true);
        return [&w] { w.findChild<QPushButton *>(QStringLiteral("cmdOrdenar"))->click(); };
    }, {});
    if (!lado_a_lado::semMovimentos())
        movimentos(path, lado_a_lado::vezesMovimentos());
    return resultado();
}
