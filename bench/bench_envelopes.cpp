// Times the free recipient list's filters ("Filtrar" and "Confirma") and
// "Incluir Todos" (every client into the list, timed to the window's first
// paint after the click; and, in a fresh process, the memory the list
// takes and the peak of the process), each beside SQLite reading the same rows of the same query, the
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
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// "Filtrar" then "Confirma" over the active policies ending in a month:
// the clients found go into the free list (timed to its first paint after). SQLite reads the clients that
// "Filtrar" selects, every column the list keeps.
void filtros(const QString &path)
{
    using namespace lado_a_lado;
    QString fonte;
    QVariantList valores;
    int linhas = 0;
    const Medida m = mede([&] {
        frmImprimeEnvelopeFiltros lista;
        mostra(&lista);
        frmFiltros w(&lista);
        mostra(&w);
        w.findChild<QCheckBox *>(QStringLiteral("chkPeriodo"))->setChecked(true);
        w.findChild<widgets::MaskedBox *>(QStringLiteral("mskInicio"))->setText(QStringLiteral("01/03/2027"));
        w.findChild<widgets::MaskedBox *>(QStringLiteral("mskFinal"))->setText(QStringLiteral("31/03/2027"));
        const double tempo = atePintar(&lista, [&] {
            w.findChild<QPushButton *>(QStringLiteral("cmdFiltro"))->click();
            w.findChild<QPushButton *>(QStringLiteral("cmdConfirma"))->click();
        });
        fonte = frmFiltros::fonte_clientes(w.wc_where);
        valores = w.wv_valores;
        linhas = lista.lista.total();
        return tempo;
    }, [&] { return fonte.isEmpty() ? 0.0 : sqlite_le(path, fonte, valores); });
    linha("envelope filters: \"Filtrar\" + \"Confirma\" (a month's ends)", m, linhas);
}

// Every column the list keeps, of every client, in the list's order.
QString colunas(const QString &fonte)
{
    return QStringLiteral("select [Nome do Cliente], codigo, endereco, bairro, cidade, estado, cep, oendereco, "
                          "obairro, ocidade, oestado, ocep, mala from (%1)")
        .arg(fonte);
}

void incluir_todos(const QString &path)
{
    using namespace lado_a_lado;
    int linhas = 0;
    const Medida m = mede([&] {
        frmImprimeEnvelopeFiltros w;
        mostra(&w);
        auto *todos = w.findChild<QPushButton *>(QStringLiteral("cmd2Direita"));
        const double tempo = atePintar(&w, [&] { todos->click(); });
        linhas = w.lista.total();
        return tempo;
    }, [&] { return sqlite_le(path, colunas(frmImprimeEnvelopeFiltros::fonte_todos()), {}); }, 5);
    linha("\"Incluir Todos\": every client into the free list", m, linhas);
    // Memory, in a process of its own: no other measure's heap counts.
    QProcess filho;
    filho.start(QCoreApplication::applicationFilePath(), {path, QStringLiteral("--memoria")});
    if (!filho.waitForFinished(-1) || filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0) {
        std::fprintf(stderr, "program: the memory figure could not be measured\n");
        medicaoFalhou() = true;
    }
    std::printf("%s", filho.readAllStandardOutput().constData());
    // For comparison: SQLite reading them by the list's own query, which
    // walks the name index row by row.
    QList<double> s;
    for (int i = 0; i < 5; ++i)
        s.append(sqlite_le(path, colunas(clientes::selecao_lista() + clientes::ordem_nome()), {}));
    std::printf("%-58s %.1f ms\n", "  SQLite, the same rows by the list's own query", mediana(s));
}

// In a fresh process: the window opened and shown, then "Incluir Todos";
// what the process held before the click, what the click added and the
// peak of the process.
void memoria_incluir_todos()
{
    frmImprimeEnvelopeFiltros w;
    lado_a_lado::mostra(&w);
    const double antes = processMb("VmRSS:");
    auto *todos = w.findChild<QPushButton *>(QStringLiteral("cmd2Direita"));
    lado_a_lado::atePintar(&w, [&] { todos->click(); });
    const double depois = processMb("VmRSS:");
    std::printf("%-58s %.1f MB (the process: %.1f MB before the click, %.1f MB after, peak %.1f MB; %d clients)\n",
                "  memory the free list took, in a fresh process", depois - antes, antes, depois, processMb("VmHWM:"),
                w.lista.total());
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
    if (argc > 2 && qstrcmp(argv[2], "--memoria") == 0) {
        memoria_incluir_todos();
        return resultado();
    }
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
    long long lidas = 0;
    const double sqlite = lado_a_lado::sqlite_le(Rotinas::wc_caminho_dados, c.sql, c.valores, &lidas, n);
    std::printf("%d envelopes to PDF (%s, %.1f MB): %.0f ms (%.2f ms each); SQLite reading the same %d rows: %.1f ms\n",
                feitos, ok ? "ok" : "FAILED", QFileInfo(pdf).size() / 1e6, programa, programa / qMax(1, feitos),
                int(lidas), sqlite);
    if (!ok)
        medicaoFalhou() = true;
    return resultado();
}
