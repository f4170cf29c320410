// Times the four commission account windows over a large data file, as a
// user opens them: the window built and shown, its filters set, "Consulta"
// clicked, timed from its construction to the first paint after the click
// (the filling-in left out), beside SQLite counting and totalling the same
// rows and reading the list's first page, in the same run (each side on a
// fresh connection, taking turns, the median of 5); then the lists to pay
// and received walked row by row, every field read, beside SQLite stepping
// the same query to its end. Every order option of each window is timed
// as a user reaches it: "Consulta", the option chosen, "Ordenar" clicked,
// to the first paint after it, beside SQLite's count with the totals and
// the first page of the same rows by its best statement (see sqlite()).
// usage: bench_contas <data file> [commission rows=1000000] [runs of each window=5]
// Then each window's list moved through as a user does once its first rows
// show (after "Consulta" and after each "Ordenar", and Recebidas after a
// "Consulta" of one insurer and of one year): PgDn five times, Ctrl+End,
// the scroll bar's thumb to the middle, Down, the thumb to a quarter, each
// timed to the grid's paint beside SQLite's best way to the rows shown, a
// row in view that is not SQLite's row there failing the bench (see
// lado_a_lado::TabelaMovimentos).
// BENCH_CASOS=<text>: only the windows and orders whose name holds it,
// without the walks and the report. BENCH_MOVES=1: only the moves; 0: no
// moves. BENCH_RUNS: runs of the moves (3).
// BENCH_SALVA=1: only the received commissions' list in every order, moved
// through twice, as it is and with another station (a connection of its
// own) saving a client before each key: each key's time after a save beside
// the same key without one, and the statements that counted the list
// during the keys, any of which fails the bench.
// BENCH_TRAVA=1: only each unfiltered window's "Consulta" and every
// "Ordenar", with another station saving all through them
// (lado_a_lado::TabelaTrava). BENCH_MEMORIA=1: only the memory of the
// received commissions' list read whole, by date and by client.
// A file that does not hold that many commission rows is made anew.
#include "accounts/consultas_contas.h"
#include "accounts/frmComissoesPagar.h"
#include "accounts/frmComissoesPagas.h"
#include "accounts/frmComissoesReceber.h"
#include "accounts/frmComissoesRecebidas.h"
#include "common/rotinas.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"
#include "platform/db/datacontrol.h"
#include "platform/db/schema.h"
#include "accounts/relatorio_comissoes.h"
#include "lado_a_lado.h"
#include "memoria.h"
#include "principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <memory>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>

using contas::Conta;

namespace {

// Policies of many clients and their commissions in every state: a third
// to receive, the rest received; of those, most paid, some to pay, some
// with no producer part.
bool gera(const QString &path, int linhas)
{
    QFile::remove(path);
    QString erro;
    if (!db::Schema::shipped().createDataFile(path, db::Schema::currentVersion(), &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return false;
    }
    db::Connection c(path);
    c.exec("pragma synchronous = off");
    db::Transaction tx(c);
    QRandomGenerator rng(2026);
    for (int i = 1; i <= 30; ++i)
        c.exec("insert into seguradoras (nome) values (?)", {QStringLiteral("SEGURADORA %1").arg(i)});
    for (int i = 1; i <= 40; ++i)
        c.exec("insert into produtores (nome, corretora) values (?, '0')", {QStringLiteral("PRODUTOR %1").arg(i)});
    const QStringList nomes{"José", "Maria", "Antônio", "Ângela", "Érica", "Luís", "Conceição", "Fábio"};
    const QStringList sobrenomes{"da Silva", "Gonçalves", "Magalhães", "D'Ávila", "Araújo", "Simões", "Brandão"};
    const int seguros = linhas / 4;
    const QDate base(2020, 1, 1);
    int feitas = 0;
    for (int s = 0; s < seguros && feitas < linhas; ++s) {
        const QString nome = nomes[rng.bounded(int(nomes.size()))] + ' ' + sobrenomes[rng.bounded(int(sobrenomes.size()))]
                             + ' ' + sobrenomes[rng.bounded(int(sobrenomes.size()))];
        c.exec("insert into clientes (nome, pessoa) values (?, 'F')", {nome});
        const qint64 cliente = c.lastInsertId();
        const int ramo = 1 + rng.bounded(8);
        const int seguradora = 1 + rng.bounded(30);
        const int produtor = 1 + rng.bounded(41);
        c.exec("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, placa, apolice, item) "
               "values (?, '1', ?, ?, ?, 'GOL 1.0', 'ABC-1234', ?, '1')",
               {cliente, ramo, seguradora, produtor, QString::number(100000 + s)});
        const qint64 seguro = c.lastInsertId();
        const QDate inicio = base.addDays(rng.bounded(6 * 365));
        for (int k = 0; k < 4 && feitas < linhas; ++k, ++feitas) {
            const QDate venc = inicio.addMonths(k);
            const int sorte = rng.bounded(100);
            QVariant rec, pag;
            double pro = produtor == 1 ? 0 : 12.34;
            if (sorte >= 33) {
                rec = venc.addDays(rng.bounded(20)).toString(Qt::ISODate);
                if (sorte >= 45 && pro != 0)
                    pag = venc.addDays(20 + rng.bounded(20)).toString(Qt::ISODate);
            }
            c.exec("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                   "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                   "values (?, ?, 'GOL 1.0 ABC-1234', ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)",
                   {seguro, nome, ramo, seguradora, venc.toString(Qt::ISODate), k + 1, 123.45 + k, pro, produtor, rec, pag});
        }
    }
    if (!tx.commit()) {
        std::fprintf(stderr, "%s\n", qPrintable(tx.lastError()));
        return false;
    }
    return true;
}

struct Caso {
    const char *nome;
    Conta conta;
    contas::Filtro filtro;
    contas::Ordem ordem = contas::Ordem::Data;
};

// The account window of that state, as the menu builds it.
std::unique_ptr<contas::ListaComissoes> constroi(Conta conta)
{
    switch (conta) {
    case Conta::Receber: return std::make_unique<frmComissoesReceber>();
    case Conta::Recebidas: return std::make_unique<frmComissoesRecebidas>();
    case Conta::Pagar: return std::make_unique<frmComissoesPagar>();
    case Conta::Pagas: break;
    }
    return std::make_unique<frmComissoesPagas>();
}

// The case's filters typed into the window's panel.
void preenche(QWidget &w, const contas::Filtro &f)
{
    if (f.periodo) {
        w.findChild<QCheckBox *>(QStringLiteral("chkPeriodo"))->setChecked(true);
        w.findChild<widgets::MaskedBox *>(QStringLiteral("mskInicio"))->setText(f.inicio.toString(u"dd/MM/yyyy"));
        w.findChild<widgets::MaskedBox *>(QStringLiteral("mskFinal"))->setText(f.fim.toString(u"dd/MM/yyyy"));
    }
    if (f.seguradora.isValid())
        lado_a_lado::escolhe(w, "chkSeguradora", "cmbSeguradoras", "cmbSEG", f.seguradora);
    if (f.produtor.isValid())
        lado_a_lado::escolhe(w, "chkProdutor", "cmbProdutores", "cmbPRO", f.produtor);
    if (f.ramo.isValid())
        lado_a_lado::escolhe(w, "chkRamo", "cmbRamos", "cmbRAM", f.ramo);
    if (f.cliente) {
        w.findChild<QCheckBox *>(QStringLiteral("chkCliente"))->setChecked(true);
        w.findChild<QLineEdit *>(QStringLiteral("txtCliente"))->setText(f.textoCliente);
    }
    if (f.apolice) {
        w.findChild<QCheckBox *>(QStringLiteral("chkApolice"))->setChecked(true);
        w.findChild<QLineEdit *>(QStringLiteral("txtApolice"))->setText(f.textoApolice);
    }
}

// The window's way, as a user goes: built and shown (timed to its first
// paint), its filters filled in (untimed), "Consulta" clicked (timed to the
// first paint after it). An order other than the first is chosen after
// that first "Consulta", as its options show only then, and the time is
// that of "Ordenar".
// Timed to the first paint after the click (with the window's opening,
// for a "Consulta").
double janela(const Caso &k, int *linhas)
{
    QElapsedTimer t;
    t.start();
    const std::unique_ptr<contas::ListaComissoes> w = constroi(k.conta);
    lado_a_lado::mostra(w.get());
    double tempo = lado_a_lado::ms(t);
    preenche(*w, k.filtro);
    auto *consulta = w->findChild<QPushButton *>(QStringLiteral("cmdOK"));
    if (k.ordem == contas::Ordem::Data) {
        tempo += lado_a_lado::atePintar(w.get(), [&] { consulta->click(); });
    } else {
        consulta->click();
        QApplication::processEvents();
        const char *opcoes[] = {"optVencimento", "optCliente", "optDescricao", "optApolice", "optSeguradora", "optRamo"};
        w->findChild<QRadioButton *>(QString::fromLatin1(opcoes[int(k.ordem)]))->setChecked(true);
        auto *ordenar = w->findChild<QPushButton *>(QStringLiteral("cmdOrdenar"));
        tempo = lado_a_lado::atePintar(w.get(), [&] { ordenar->click(); });
    }
    if (!w->wl_ok)
        medicaoFalhou() = true;
    *linhas = w->findChild<db::DataControl *>(QStringLiteral("dtaComissoes"))->recordCount();
    return tempo;
}

// The count with the totals as SQLite reads them best: the policy joined
// only when the condition reads it, a join by key adding no rows.
QString totais(const contas::Condicao &c)
{
    const bool apolice = c.texto.contains(QStringLiteral("seguros."));
    return QStringLiteral("select count(*), ") + contas::totais().join(u',') + QStringLiteral(" from comissoes ")
           + (apolice ? QStringLiteral("left join seguros on comissoes.codseguro=seguros.codigo ") : QString())
           + QStringLiteral("where ") + c.texto;
}

// SQLite doing what the window reads: the count with the totals, then the
// list's first page by its best statement: with a limit (the engine keeps
// only the first rows as it sorts), as written or with the commissions
// read in one pass without an index, whichever is faster.
double sqlite(const QString &path, const Caso &k)
{
    const contas::Condicao c = contas::condicao(k.conta, k.filtro);
    const QString pagina = contas::consulta_lista(k.conta, c, contas::ordem(k.conta, k.ordem));
    QString semIndice = pagina;
    semIndice.replace(QStringLiteral("(comissoes left join"), QStringLiteral("(comissoes not indexed left join"));
    return lado_a_lado::sqlite_melhor(path, {pagina, semIndice}, c.valores, totais(c), c.valores);
}

bool filtrado(const contas::Filtro &f)
{
    return f.periodo || f.seguradora.isValid() || f.produtor.isValid() || f.ramo.isValid() || f.cliente || f.apolice;
}

// An unfiltered window's "Consulta" (by date) or "Ordenar", timed to its
// grid's rows painted and to every key in; an order other than the first
// is chosen once the Consulta's keys are in.
lado_a_lado::Leitura le(const Caso &k)
{
    const std::unique_ptr<contas::ListaComissoes> w = constroi(k.conta);
    lado_a_lado::mostra(w.get());
    preenche(*w, k.filtro);
    auto *lista = w->findChild<db::DataControl *>(QStringLiteral("dtaComissoes"));
    QTableView *grade = lado_a_lado::grade(w.get(), lista);
    auto *consulta = w->findChild<QPushButton *>(QStringLiteral("cmdOK"));
    lado_a_lado::Leitura l = lado_a_lado::leLista(grade, lista, [&] { consulta->click(); });
    if (k.ordem != contas::Ordem::Data) {
        const char *opcoes[] = {"optVencimento", "optCliente", "optDescricao", "optApolice", "optSeguradora", "optRamo"};
        w->findChild<QRadioButton *>(QString::fromLatin1(opcoes[int(k.ordem)]))->setChecked(true);
        auto *ordenar = w->findChild<QPushButton *>(QStringLiteral("cmdOrdenar"));
        l = lado_a_lado::leLista(grade, lista, [&] { ordenar->click(); });
    }
    if (!w->wl_ok)
        medicaoFalhou() = true;
    return l;
}

// The memory the process grows by for the received commissions' list
// read whole, by date ("Consulta") and then by client ("Ordenar"): VmRSS
// from the window shown, before the click, to the list held, as it is and
// once the allocator gave back what it keeps free (malloc_trim), and the
// peak (VmHWM, reset before each click: by client it holds the list by
// date too, kept until the new one is in).
void memoria()
{
    frmComissoesRecebidas w;
    lado_a_lado::mostra(&w);
    auto *lista = w.findChild<db::DataControl *>(QStringLiteral("dtaComissoes"));
    QTableView *grade = lado_a_lado::grade(&w, lista);
    const auto assenta = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 500)
            QApplication::processEvents();
    };
    const auto zeraPico = [] {
        QFile limpa(QStringLiteral("/proc/self/clear_refs"));
        if (limpa.open(QIODevice::WriteOnly))
            limpa.write("5");
    };
    assenta();
    malloc_trim(0);
    const double antes = processMb("VmRSS:");
    const auto mede = [&](const char *nome, QPushButton *botao) {
        zeraPico();
        const lado_a_lado::Leitura l = lado_a_lado::leLista(grade, lista, [&] { botao->click(); });
        assenta();
        const double lido = processMb("VmRSS:") - antes;
        const double pico = processMb("VmHWM:") - antes;
        malloc_trim(0);
        const double aparado = processMb("VmRSS:") - antes;
        const double escala = 1e6 / std::max(l.linhas, 1);
        std::printf("received commissions %-10s %7d rows: VmRSS +%.1f MB (+%.1f MB trimmed), peak +%.1f MB; per 1 000 000 "
                    "rows +%.1f MB (+%.1f MB trimmed), peak +%.1f MB\n",
                    nome, l.linhas, lido, aparado, pico, lido * escala, aparado * escala, pico * escala);
        std::fflush(stdout);
        if (!w.wl_ok)
            medicaoFalhou() = true;
    };
    mede("by date", w.findChild<QPushButton *>(QStringLiteral("cmdOK")));
    w.findChild<QRadioButton *>(QStringLiteral("optCliente"))->setChecked(true);
    mede("by client", w.findChild<QPushButton *>(QStringLiteral("cmdOrdenar")));
}

constexpr auto AposSalvar = QLatin1String(", after a save");

// Each account window's list moved through as a user does once its first
// rows show: after "Consulta", and after "Ordenar" with each order option
// (the cases given), each beside SQLite reading the rows shown, a row in
// view that is not SQLite's row there failing the bench; a new window each
// run. A case with filters gets a window of its own, its filters typed
// into the panel before "Consulta". Given `salva` (another station's
// save), each case is moved through twice, taking turns at going first,
// its list shown anew each time: as it is, and with that save before each
// key; each key then beside the same key without a save.
void movimentos(const QString &path, const QList<Caso> &casos, int vezes, const std::function<void()> &salva = {})
{
    lado_a_lado::TabelaMovimentos tabela(path);
    const char *opcoes[] = {"optVencimento", "optCliente", "optDescricao", "optApolice", "optSeguradora", "optRamo"};
    for (const Conta conta : {Conta::Receber, Conta::Recebidas, Conta::Pagar, Conta::Pagas}) {
        QList<const Caso *> deste;
        for (const Caso &k : casos) {
            if (k.conta == conta)
                deste.append(&k);
        }
        QStringList nomes;
        for (const Caso *k : std::as_const(deste))
            nomes.append(QString::fromUtf8(k->nome));
        // The unfiltered cases share one window; each filtered one has its own.
        QList<QList<const Caso *>> janelas{{}};
        for (const Caso *k : std::as_const(deste)) {
            if (filtrado(k->filtro))
                janelas.append({k});
            else
                janelas.first().append(k);
        }
        for (int vez = 0; vez < vezes && tabela.outraVez(nomes, vez); ++vez) {
            for (const QList<const Caso *> &estes : std::as_const(janelas)) {
                if (estes.isEmpty() || !std::any_of(estes.begin(), estes.end(), [&](const Caso *k) {
                        return tabela.outraVez(QString::fromUtf8(k->nome), vez);
                    }))
                    continue;
                const std::unique_ptr<contas::ListaComissoes> w = constroi(conta);
                lado_a_lado::mostra(w.get());
                auto *lista = w->findChild<db::DataControl *>(QStringLiteral("dtaComissoes"));
                QTableView *grade = lado_a_lado::grade(w.get(), lista);
                preenche(*w, estes.first()->filtro);
                auto *consulta = w->findChild<QPushButton *>(QStringLiteral("cmdOK"));
                lado_a_lado::atePintar(w.get(), [&] { consulta->click(); });
                for (const Caso *k : estes) {
                    const QString nome = QString::fromUtf8(k->nome);
                    if (!tabela.outraVez(nome, vez) || (salva && !tabela.outraVez(nome + AposSalvar, vez)))
                        continue;
                    for (int serie = 0; serie < (salva ? 2 : 1); ++serie) {
                        // The second series starts from a list read anew, as the first did.
                        if (serie > 0)
                            lado_a_lado::atePintar(w.get(), [&] { consulta->click(); });
                        if (k->ordem != contas::Ordem::Data) {
                            w->findChild<QRadioButton *>(QString::fromLatin1(opcoes[int(k->ordem)]))->setChecked(true);
                            auto *ordenar = w->findChild<QPushButton *>(QStringLiteral("cmdOrdenar"));
                            lado_a_lado::atePintar(w.get(), [&] { ordenar->click(); });
                        }
                        if (!w->wl_ok)
                            medicaoFalhou() = true;
                        const bool salvando = salva && (serie + vez) % 2 == 1;
                        tabela.mede(salvando ? nome + AposSalvar : nome, grade,
                                    {lista->recordSource(), w->mostrada().condicao.valores,
                                     QStringLiteral("comissoes.codcomissao")},
                                    vez, salvando ? salva : std::function<void()>());
                    }
                }
            }
        }
        for (const QString &nome : std::as_const(nomes)) {
            tabela.imprime(nome);
            if (salva)
                tabela.imprime(nome + AposSalvar);
        }
    }
    if (salva) {
        for (const Caso &k : casos)
            tabela.imprimeAoLado(QString::fromUtf8(k.nome), QString::fromUtf8(k.nome) + AposSalvar);
    }
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    if (!argumentos(argc, 2, "bench_contas <data file> [commission rows] [runs]"))
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    Rotinas::wc_caminho_dados = path;
    // A message would wait for a click no one gives: it is said and the figure fails.
    ui::hooks().message = [](const ui::Message &m) {
        std::fprintf(stderr, "program: %s\n", qPrintable(m.text));
        medicaoFalhou() = true;
        return m.answer;
    };
    const int linhas = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int vezes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    {
        db::Connection c;
        const bool existe = QFile::exists(path) && c.open(path);
        if (!existe || c.scalar("select count(*) from comissoes").toInt() < linhas) {
            c.close();
            QElapsedTimer t;
            t.start();
            if (!gera(path, linhas))
                return 1;
            std::printf("made %s with %d commission rows in %.1f s\n", qPrintable(path), linhas, t.nsecsElapsed() / 1e9);
        }
    }
    db::Connection con(path);
    const qint64 corretora = db::brokerageProducer(con);

    QList<Caso> casos;
    const std::pair<const char *, Conta> janelas[] = {{"frmComissoesReceber", Conta::Receber},
                                                      {"frmComissoesRecebidas", Conta::Recebidas},
                                                      {"frmComissoesPagar", Conta::Pagar},
                                                      {"frmComissoesPagas", Conta::Pagas}};
    for (const auto &[nome, conta] : janelas)
        casos.append({nome, conta, {}});
    contas::Filtro periodo;
    periodo.periodo = true;
    periodo.inicio = QDate(2025, 3, 1);
    periodo.fim = QDate(2025, 3, 31);
    // Commissions still to receive are those of the last months.
    contas::Filtro mesRecente;
    mesRecente.periodo = true;
    mesRecente.inicio = QDate(2026, 9, 1);
    mesRecente.fim = QDate(2026, 9, 30);
    casos.append({"Receber, one month", Conta::Receber, mesRecente});
    casos.append({"Pagas, one month", Conta::Pagas, periodo});
    contas::Filtro seguradora;
    // Codes the file has, whichever file it is.
    seguradora.seguradora = con.scalar(
        "select coalesce((select codigo from seguradoras order by codigo limit 1 offset 6), min(codigo)) from seguradoras");
    casos.append({"Recebidas, insurer", Conta::Recebidas, seguradora});
    contas::Filtro ano;
    ano.periodo = true;
    ano.inicio = QDate(2025, 1, 1);
    ano.fim = QDate(2025, 12, 31);
    casos.append({"Recebidas, one year", Conta::Recebidas, ano});
    contas::Filtro produtor;
    produtor.produtor = con.scalar(
        "select coalesce((select codigo from produtores order by codigo limit 1 offset 8), min(codigo)) from produtores");
    casos.append({"Pagar, producer", Conta::Pagar, produtor});
    contas::Filtro daCorretora;
    daCorretora.produtor = corretora;
    daCorretora.produtorCorretora = true;
    casos.append({"Receber, brokerage", Conta::Receber, daCorretora});
    contas::Filtro ramo;
    ramo.ramo = 1;
    casos.append({"Pagas, line", Conta::Pagas, ramo});
    contas::Filtro cliente;
    cliente.cliente = true;
    cliente.textoCliente = "ávila";
    casos.append({"Receber, client text", Conta::Receber, cliente});
    contas::Filtro apolice;
    apolice.apolice = true;
    apolice.textoApolice = "12345";
    casos.append({"Recebidas, policy text", Conta::Recebidas, apolice});
    // Every order option of every window, each after its first "Consulta".
    const std::pair<const char *, contas::Ordem> ordens[] = {{"client", contas::Ordem::Cliente},
                                                             {"description", contas::Ordem::Descricao},
                                                             {"policy", contas::Ordem::Apolice},
                                                             {"insurer", contas::Ordem::Seguradora},
                                                             {"line", contas::Ordem::Ramo}};
    QList<QByteArray> nomes;
    for (const auto &[janela, conta] : janelas) {
        for (const auto &[ordem, o] : ordens) {
            nomes.append(QByteArray(janela + 3) + " by " + ordem);
            casos.append({nomes.last().constData(), conta, {}, o});
        }
    }
    // Only the cases whose name holds this text (all when empty).
    const QString so = qEnvironmentVariable("BENCH_CASOS");
    const auto escolhido = [&](const Caso &k) { return so.isEmpty() || QString::fromUtf8(k.nome).contains(so); };
    // The moves: each window unfiltered, in every order, and Recebidas
    // with filters that bind values to its statement.
    QList<Caso> movidas;
    for (const Caso &k : std::as_const(casos)) {
        const QByteArray nome(k.nome);
        if ((k.ordem != contas::Ordem::Data || nome.startsWith("frm") || nome == "Recebidas, insurer"
             || nome == "Recebidas, one year")
            && escolhido(k))
            movidas.append(k);
    }
    if (qEnvironmentVariable("BENCH_SALVA") == QLatin1String("1")) {
        QList<Caso> recebidas;
        for (const Caso &k : std::as_const(movidas)) {
            if (k.conta == Conta::Recebidas && !filtrado(k.filtro))
                recebidas.append(k);
        }
        db::Connection estacao(path);
        const qint64 clientes = estacao.scalar("select max(codigo) from clientes").toLongLong();
        QRandomGenerator rng(7);
        // Another value than the row holds: a row saved as it was is not
        // written, and no other station would see a change.
        movimentos(path, recebidas, lado_a_lado::vezesMovimentos(), [&] {
            if (!estacao.exec("update clientes set obs = iif(obs is 'salvo', 'salvo de novo', 'salvo') where codigo = ?",
                              {1 + rng.bounded(clientes)})) {
                std::fprintf(stderr, "program: the other station's save: %s\n", qPrintable(estacao.lastError()));
                medicaoFalhou() = true;
            }
        });
        return resultado();
    }
    if (lado_a_lado::comTrava()) {
        // Another station saving one row at a time all through each
        // "Consulta" and "Ordenar" of the unfiltered windows.
        lado_a_lado::TabelaTrava tabela(path);
        for (const Caso &k : std::as_const(casos)) {
            if (filtrado(k.filtro) || !escolhido(k))
                continue;
            const contas::Condicao c = contas::condicao(k.conta, k.filtro);
            const QString sql = contas::consulta_lista(k.conta, c, contas::ordem(k.conta, k.ordem));
            QString semIndice = sql;
            semIndice.replace(QStringLiteral("(comissoes left join"), QStringLiteral("(comissoes not indexed left join"));
            tabela.mede(QString::fromUtf8(k.nome) + (k.ordem == contas::Ordem::Data ? QStringLiteral(", Consulta") : QString()),
                        [&] { return le(k); }, {sql, semIndice},
                        lado_a_lado::passes(sql, QStringLiteral("comissoes"), QStringLiteral("comissoes.codcomissao"), contas::totais()),
                        c.valores);
        }
        return resultado();
    }
    if (qEnvironmentVariable("BENCH_MEMORIA") == QLatin1String("1")) {
        memoria();
        return resultado();
    }
    if (lado_a_lado::soMovimentos()) {
        movimentos(path, movidas, lado_a_lado::vezesMovimentos());
        return resultado();
    }

    for (const Caso &k : casos) {
        if (!escolhido(k))
            continue;
        int n = 0;
        // A click that sorts a whole list is timed three times, as is SQLite's.
        const int runs = k.ordem == contas::Ordem::Data ? vezes : std::min(vezes, 3);
        const lado_a_lado::Medida m = lado_a_lado::mede([&] { return janela(k, &n); }, [&] { return sqlite(path, k); }, runs);
        const QString acao = k.ordem == contas::Ordem::Data ? QStringLiteral("open + \"Consulta\"") : QStringLiteral("\"Ordenar\"");
        lado_a_lado::linha(qPrintable(QStringLiteral("%1: %2").arg(k.nome, acao)), m, n);
    }
    if (!lado_a_lado::semMovimentos())
        movimentos(path, movidas, lado_a_lado::vezesMovimentos());
    if (!so.isEmpty())
        return resultado();
    for (const Caso &k : {Caso{"commissions to pay", Conta::Pagar, {}}, Caso{"commissions received", Conta::Recebidas, {}}}) {
        const contas::Condicao c = contas::condicao(k.conta, k.filtro);
        const QString sql = contas::consulta_lista(k.conta, c, contas::ordem(k.conta, k.ordem));
        int n = 0;
        const lado_a_lado::Medida m = lado_a_lado::mede(
            [&] {
                db::DataControl lista;
                lista.setDatabaseName(path);
                lista.setRecordSource(sql, c.valores);
                lista.refresh();
                QElapsedTimer t;
                t.start();
                for (lista.moveFirst(); !lista.eof(); lista.moveNext()) {
                    for (int col = 0; col < lista.fieldCount(); ++col)
                        lista.valueAt(lista.absolutePosition(), col);
                }
                n = lista.recordCount();
                return t.nsecsElapsed() / 1e6;
            },
            [&] { return lado_a_lado::sqlite_le(path, sql, c.valores); }, 3);
        lado_a_lado::linha(qPrintable(QStringLiteral("%1: walk every row").arg(k.nome)), m, n);
    }
    {
        // The paid commissions report of nine months: its rows read and
        // its first page laid out, as the report window first shows it.
        contas::Filtro meses;
        meses.periodo = true;
        meses.inicio = QDate(2025, 1, 1);
        meses.fim = QDate(2025, 9, 30);
        const contas::Condicao c = contas::condicao(Conta::Pagas, meses);
        const QString sql = relatorio_comissoes::consulta(true, c.texto, contas::ordem(Conta::Pagas, contas::Ordem::Data));
        report::Report desenho;
        relatorio_comissoes::monta(desenho, Conta::Pagas);
        int n = 0;
        double memoria = 0;
        const lado_a_lado::Medida m = lado_a_lado::mede(
            [&] {
                const double antes = processMb("VmRSS:");
                QElapsedTimer t;
                t.start();
                db::Connection con(path);
                const report::Data dados = report::Data::fromQuery(con, sql, c.valores);
                report::LayoutOptions primeira;
                primeira.lastKept = 0;
                report::pageCount(desenho, dados, primeira);
                report::layout(desenho, dados, primeira);
                n = dados.rowCount();
                memoria = std::max(memoria, processMb("VmRSS:") - antes);
                return t.nsecsElapsed() / 1e6;
            },
            [&] { return lado_a_lado::sqlite_le(path, sql, c.valores); }, 3);
        lado_a_lado::linha("commissions paid report: rows read + first page laid out", m, n);
        std::printf("%-58s %.1f MB held with its rows; peak of the process %.1f MB\n", "  memory", memoria,
                    processMb("VmHWM:"));
    }
    return resultado();
}
