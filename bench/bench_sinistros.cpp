// Times the claims list window on a large data file beside SQLite's own run
// of the same query (its count and first rows) on the same file: opening it
// (the open claims), and its filters as a user runs them. Adds claims to the
// file when it has none.
// usage: bench_sinistros <data file from gerabench> [claims=50000]
#include "claims/frmSinistro.h"
#include "claims/regras_sinistros.h"
#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/maskedbox.h"
#include "principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

namespace {

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Claims of the first policies, one a policy, dates over two years.
bool semeia(const QString &path, int quantos)
{
    db::Connection c(path);
    if (c.scalar("select count(*) from cabsinistro").toInt() > 0)
        return true;
    c.exec("pragma synchronous = off");
    db::Transaction tx(c);
    if (c.scalar("select count(*) from seguradoras where codigo = 1").toInt() == 0)
        c.exec("insert into seguradoras (codigo, nome) values (1, 'PORTO SEGURO')");
    if (c.scalar("select count(*) from marcas where codigo = 1").toInt() == 0)
        c.exec("insert into marcas (codigo, nome) values (1, 'VOLKSWAGEN')");
    const qint64 natureza = c.scalar("select min(codigo) from natureza where ramo = 1").toLongLong();
    QSqlQuery q = c.query("select codigo, modelo, placa from seguros order by codigo limit ?", {quantos});
    QList<QVariantList> seguros;
    while (q.next())
        seguros.append({q.value(0), q.value(1), q.value(2)});
    q.finish();
    const QDate base(2024, 1, 1);
    for (int i = 0; i < seguros.size(); ++i) {
        if (!c.exec("insert into cabsinistro (status, data, natureza, codseguro, marca, modelo, placa, seguradora)"
                    " values (?, ?, ?, ?, 1, ?, ?, 1)",
                    {i % 4 == 0 ? "E" : "A", base.addDays(i % 730).toString(Qt::ISODate), natureza, seguros[i][0],
                     seguros[i][1], seguros[i][2]})) {
            std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
            return false;
        }
    }
    if (!tx.commit())
        return false;
    std::printf("%d claims added\n", int(seguros.size()));
    return true;
}

// SQLite alone: the count and the first 40 rows of the same query.
double sqlite_proprio(const QString &path, const sinistros::Filtro &f)
{
    QVariantList valores;
    const QString sql = sinistros::consulta_lista(f, &valores);
    db::Connection c(path);
    QElapsedTimer t;
    t.start();
    c.scalar("select count(*) from (" + sql + ")", valores);
    QSqlQuery q = c.query(sql, valores);
    for (int i = 0; i < 40 && q.next(); ++i)
        q.value(1);
    return ms(t);
}

void linha(const char *rotulo, double janela, double proprio, const frmSinistro &w)
{
    std::printf("%-32s window %8.1f ms   sqlite %8.1f ms   rows %7d\n", rotulo, janela, proprio,
                w.dtaSinistro->recordCount());
}

// One "Consulta" with the filters the function sets, timed.
void consulta(frmSinistro &w, const QString &path, const char *rotulo, const std::function<void()> &filtros,
              const sinistros::Filtro &f)
{
    filtros();
    QElapsedTimer t;
    t.start();
    w.findChild<QPushButton *>("cmdOK")->click();
    QApplication::processEvents();
    const double janela = ms(t);
    linha(rotulo, janela, sqlite_proprio(path, f), w);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_sinistros <data file> [claims]"))
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!semeia(path, argc > 2 ? std::atoi(argv[2]) : 50000))
        return 1;
    Rotinas::wc_caminho_dados = path;

    QElapsedTimer t;
    t.start();
    frmSinistro w;
    w.show();
    QApplication::processEvents();
    const double abre = ms(t);
    linha("open frmSinistro (open claims)", abre, sqlite_proprio(path, {}), w);

    sinistros::Filtro todos;
    todos.status = sinistros::Filtro::Todos;
    consulta(w, path, "all claims", [&] { w.findChild<QRadioButton *>("optTodos")->setChecked(true); }, todos);

    sinistros::Filtro cliente = todos;
    cliente.cliente = true;
    cliente.textoCliente = QStringLiteral("silva");
    consulta(w, path, "client contains 'silva'", [&] {
        w.findChild<QCheckBox *>("chkCliente")->setChecked(true);
        w.findChild<QLineEdit *>("txtCliente")->setText("silva");
    }, cliente);
    w.findChild<QCheckBox *>("chkCliente")->setChecked(false);

    sinistros::Filtro placa = todos;
    placa.placa = QStringLiteral("ABC-0001");
    consulta(w, path, "plate ABC-0001", [&] {
        w.findChild<QCheckBox *>("chkPlaca")->setChecked(true);
        w.findChild<widgets::MaskedBox *>("mskPlaca")->setText("ABC0001");
    }, placa);
    w.findChild<QCheckBox *>("chkPlaca")->setChecked(false);

    sinistros::Filtro periodo = todos;
    periodo.periodo = true;
    periodo.inicio = QDate(2024, 3, 1);
    periodo.fim = QDate(2024, 3, 31);
    consulta(w, path, "period March 2024", [&] {
        w.findChild<QCheckBox *>("chkPeriodo")->setChecked(true);
        w.findChild<widgets::MaskedBox *>("mskInicio")->setText("01/03/2024");
        w.findChild<widgets::MaskedBox *>("mskFinal")->setText("31/03/2024");
    }, periodo);
    return 0;
}
