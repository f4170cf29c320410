// Times the free recipient list's filters ("Filtrar" and "Confirma") and
// "Incluir Todos" (every client into the list, and the memory the list
// takes), each beside SQLite reading the same rows of the same query, the
// columns the list keeps;
// then a mailing run of envelopes laid out as a PDF: the first N clients of
// the register in name order, one envelope each, as "Imprime Todos" prints
// them, beside SQLite reading the same rows (the PDF is the program's own
// work: the figure says what a run costs, not a ratio).
// usage: bench_envelopes <data file> [envelopes=5000]
#include "common/rotinas.h"
#include "envelopes/envelope.h"
#include "envelopes/selecao_envio.h"
#include "platform/db/datacontrol.h"
#include "platform/ui/ui.h"
#include "clients/consultas_clientes.h"
#include "envelopes/frmFiltros.h"
#include "envelopes/frmImprimeEnvelopeFiltros.h"
#include "lado_a_lado.h"
#include "memoria.h"
#include "platform/widgets/maskedbox.h"
#include "principal.h"

#include <QCheckBox>
#include <QPushButton>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// "Filtrar" then "Confirma" over the active policies ending in a month:
// the clients found go into the free list. SQLite reads the clients that
// "Filtrar" selects, every column the list keeps.
void filtros(const QString &path)
{
    using namespace lado_a_lado;
    QString fonte;
    QVariantList valores;
    int linhas = 0;
    const Medida m = mede([&] {
        frmImprimeEnvelopeFiltros lista;
        frmFiltros w(&lista);
        w.findChild<QCheckBox *>(QStringLiteral("chkPeriodo"))->setChecked(true);
        w.findChild<widgets::MaskedBox *>(QStringLiteral("mskInicio"))->setText(QStringLiteral("01/03/2027"));
        w.findChild<widgets::MaskedBox *>(QStringLiteral("mskFinal"))->setText(QStringLiteral("31/03/2027"));
        QElapsedTimer t;
        t.start();
        w.findChild<QPushButton *>(QStringLiteral("cmdFiltro"))->click();
        w.findChild<QPushButton *>(QStringLiteral("cmdConfirma"))->click();
        const double tempo = ms(t);
        fonte = frmFiltros::fonte_clientes(w.wc_where);
        valores = w.wv_valores;
        linhas = lista.lista.total();
        return tempo;
    }, [&] { return fonte.isEmpty() ? 0.0 : sqlite_le(path, fonte, valores); });
    linha("envelope filters: \"Filtrar\" + \"Confirma\" (a month's ends)", m, linhas);
}

void incluir_todos(const QString &path)
{
    using namespace lado_a_lado;
    int linhas = 0;
    double memoria = 0;
    // Every column the list keeps, of every client, in the list's order.
    auto colunas = [](const QString &fonte) {
        return QStringLiteral("select [Nome do Cliente], codigo, endereco, bairro, cidade, estado, cep, oendereco, "
                              "obairro, ocidade, oestado, ocep, mala from (%1)")
            .arg(fonte);
    };
    const Medida m = mede([&] {
        frmImprimeEnvelopeFiltros w;
        QApplication::processEvents();
        const double antes = processMb("VmRSS:");
        QElapsedTimer t;
        t.start();
        w.findChild<QPushButton *>(QStringLiteral("cmd2Direita"))->click();
        QApplication::processEvents();
        const double tempo = ms(t);
        memoria = std::max(memoria, processMb("VmRSS:") - antes);
        linhas = w.lista.total();
        return tempo;
    }, [&] { return sqlite_le(path, colunas(frmImprimeEnvelopeFiltros::fonte_todos()), {}); }, 5);
    linha("\"Incluir Todos\": every client into the free list", m, linhas);
    std::printf("%-58s %.1f MB\n", "  memory the free list took", memoria);
    // For comparison: SQLite reading them by the list's own query, which
    // walks the name index row by row.
    QList<double> s;
    for (int i = 0; i < 5; ++i)
        s.append(sqlite_le(path, colunas(clientes::selecao_lista() + clientes::ordem_nome()), {}));
    std::printf("%-58s %.1f ms\n", "  SQLite, the same rows by the list's own query", mediana(s));
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_envelopes <data file> [envelopes]"))
        return 2;
    Rotinas::wc_caminho_dados = QString::fromLocal8Bit(argv[1]);
    const int n = argc > 2 ? std::atoi(argv[2]) : 5000;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("envelopes.pdf");
    ui::hooks().printer = [&pdf](QPrinter *p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return true;
    };

    ui::hooks().message = [](const ui::Message &) { return ui::Answer::Yes; };
    filtros(Rotinas::wc_caminho_dados);
    incluir_todos(Rotinas::wc_caminho_dados);

    const envelopes::Consulta c = envelopes::consulta_envio(QStringLiteral("Normal"), 1, 2024, envelopes::JanelaEnvio::Envelopes);
    QElapsedTimer t;
    t.start();
    db::DataControl d;
    d.setDatabaseName(Rotinas::wc_caminho_dados);
    d.setRecordSource(c.sql, c.valores);
    QString erro;
    envelopes::MotorEnvelope motor;
    if (!d.refresh() || !motor.carrega(&erro)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    motor.mostra_logo(1);
    if (motor.inicia(nullptr, 1, true) != envelopes::MotorEnvelope::Inicio::Pronto)
        return 1;
    int feitos = 0;
    for (d.moveFirst(); !d.eof() && feitos < n; d.moveNext(), ++feitos)
        motor.imprime(envelopes::endereco_corrida(d));
    const bool ok = motor.termina();
    const double programa = t.nsecsElapsed() / 1e6;

    // SQLite alone: the same query's first N rows, every column read.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr);
    t.restart();
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = "select nome as [Nome do Cliente],* from clientes order by nomeordem, nome";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    int lidas = 0;
    while (lidas < n && sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            sqlite3_column_text(st, i);
        ++lidas;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    const double sqlite = t.nsecsElapsed() / 1e6;
    std::printf("%d envelopes to PDF (%s, %.1f MB): %.0f ms (%.2f ms each); SQLite reading the same %d rows: %.1f ms\n",
                feitos, ok ? "ok" : "FAILED", QFileInfo(pdf).size() / 1e6, programa, programa / qMax(1, feitos), lidas,
                sqlite);
    return ok ? 0 : 1;
}
