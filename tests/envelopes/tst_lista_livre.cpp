#include "arquivos.h"
#include "support.h"

#include "common/rotinas.h"
#include "envelopes/frmFiltros.h"
#include "envelopes/frmImprimeEnvelopeFiltros.h"
#include "envelopes/lista_livre.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace testsupport;
using envelopes::ListaLivre;

namespace {

struct Clientes {
    qint64 ana = 0, beto = 0, carla = 0, dani = 0;
};

// ANA has both addresses and mails to the first; BETO both, no choice;
// CARLA only the second; DANI none.
Clientes prepara(const ProgramFolder &pf)
{
    Clientes c;
    auto cliente = [&pf](const QString &nome, const QVariant &rua1, const QVariant &rua2, const QVariant &mala) {
        return pf.insert("insert into clientes (nome, nomeordem, endereco, cidade, oendereco, ocidade, mala) "
                         "values (?, ?, ?, 'CIDADE 1', ?, 'CIDADE 2', ?)",
                         {nome, nome.toLower(), rua1, rua2, mala});
    };
    c.ana = cliente("ANA", "RUA A1", "RUA A2", 1);
    c.beto = cliente("BETO", "RUA B1", "RUA B2", QVariant());
    c.carla = cliente("CARLA", QVariant(), "RUA C2", 1);
    c.dani = cliente("DANI", QVariant(), "", QVariant());
    return c;
}

db::DataControl *abre(const ProgramFolder &pf, db::DataControl &d)
{
    d.setDatabaseName(pf.dataFile());
    d.setRecordSource("select nome as [Nome do Cliente],* from clientes order by nome");
    d.refresh();
    return &d;
}

QStringList coluna(const ListaLivre &l, int c)
{
    QStringList r;
    for (int i = 0; i < l.linhas(); ++i)
        r << l.linha(i)[c];
    return r;
}

int paginas(const QString &pdf)
{
    QList<PdfWord> w;
    QList<PdfPage> p;
    return readPdf(pdf, &w, &p) ? int(p.size()) : -1;
}

} // namespace

class TstListaLivre : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void regrasDaLista();
    void lidosDeUmaVezComoUmAUm();
    void incluirTodosDaListaBuscada();
    void janelaIncluiTrocaImprime();
    void destinatarioSemNomeRecusado();
    void enterLevaAteConfirma();
    void filtros();
    void filtrosEIncluirTodosLidosPorChave();
    void incluirTodosMostraOQueLeECancela();
    void filtrarCanceladoNaoAchaNinguem();
    void incluirSelecionadoDepoisDeIncluirTodos_data();
    void incluirSelecionadoDepoisDeIncluirTodos();
    void incluirTodosDeListaQueNaoSeLeInteira_data();
    void incluirTodosDeListaQueNaoSeLeInteira();
    void perguntaSaiDaTelaAntesDeIncluirTodos();
    void incluirSelecionadoQueOutraEstacaoExcluiu_data();
    void incluirSelecionadoQueOutraEstacaoExcluiu();
};

void TstListaLivre::regrasDaLista()
{
    ProgramFolder pf;
    const Clientes c = prepara(pf);
    db::DataControl d;
    abre(pf, d);
    ListaLivre l;
    QVERIFY(l.vazia());
    QCOMPARE(l.total(), 0);
    QCOMPARE(l.linhas(), 1);
    for (d.moveFirst(); !d.eof(); d.moveNext())
        QVERIFY(l.inclui_cliente(d));
    d.moveFirst();
    QVERIFY(!l.inclui_cliente(d)); // listed once
    QCOMPARE(l.total(), 4);
    QCOMPARE(coluna(l, 2), (QStringList{"RUA A1", "RUA B2", "RUA C2", ""}));
    QCOMPARE(coluna(l, 8), (QStringList{"RUA A2", "RUA B1", "", ""}));
    QCOMPARE(coluna(l, 3), (QStringList{QString::number(c.ana), QString::number(c.beto), QString::number(c.carla),
                                        QString::number(c.dani)}));
    // Swapping twice restores; a client without another address can't.
    QVERIFY(l.troca_endereco(0));
    QCOMPARE(l.linha(0)[2], QStringLiteral("RUA A2"));
    QCOMPARE(l.linha(0)[5], QStringLiteral("CIDADE 2"));
    QVERIFY(l.troca_endereco(0));
    QCOMPARE(l.linha(0)[2], QStringLiteral("RUA A1"));
    QVERIFY(!l.troca_endereco(2));
    // Typed recipients may repeat and have no other address.
    l.inclui_avulso({"JOSÉ", "RUA J", "", "", "", ""});
    l.inclui_avulso({"JOSÉ", "RUA J", "", "", "", ""});
    QCOMPARE(l.total(), 6);
    QVERIFY(!l.troca_endereco(5));
    QCOMPARE(l.linha(5)[3], QStringLiteral("0"));
    // A row without a street is not printed.
    QCOMPARE(l.para_imprimir().size(), 5);
    l.exclui(1);
    QCOMPARE(l.linha(1)[1], QStringLiteral("CARLA"));
    l.limpa();
    QVERIFY(l.vazia());
    QCOMPARE(l.linhas(), 1);
    l.inclui_avulso({"JOSÉ", "", "", "", "", ""});
    l.exclui(0); // the only row is emptied, not removed
    QCOMPARE(l.linhas(), 1);
    QVERIFY(l.vazia());
}

// Clients read in one pass make the rows, duplicates and all, that
// adding them one by one from a list makes.
void TstListaLivre::lidosDeUmaVezComoUmAUm()
{
    ProgramFolder pf;
    prepara(pf);
    const struct {
        const char *nome;
        QVariant rua1, bairro1, cep1, rua2, cep2, mala;
    } casos[] = {
        {"ÁLVARO ÇÃO", "AV. SÃO JOÃO", "SÉ", "01000-000", "RUA Ü", "_____-___", 1},
        {"EVA", "RUA E1", QVariant(), "", "RUA E2", "02000-000", 2},
        {"FABIO", "", "CENTRO", QVariant(), "RUA F2", QVariant(), 1}, // only the second has a street
        {"GIL", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {"HUGO", "RUA H1", "B", "C", "RUA H2", "D", "1"}, // a choice typed as text
        {"", "RUA SEM NOME", "", "", "", "", QVariant()}, // no name: the next row takes its place
        {"  ", "RUA BRANCA", "", "", "", "", QVariant()},
    };
    for (const auto &c : casos)
        pf.exec("insert into clientes (nome, nomeordem, endereco, bairro, cep, oendereco, ocep, mala) "
                "values (?, ?, ?, ?, ?, ?, ?, ?)",
                {c.nome, db::fold(QString::fromUtf8(c.nome).trimmed()), c.rua1, c.bairro1, c.cep1, c.rua2, c.cep2, c.mala});
    const QString fonte = "select nome as [Nome do Cliente],* from clientes order by nomeordem, codigo";
    auto prontas = [] {
        ListaLivre l;
        l.inclui_avulso({"JOSÉ", "RUA J", "", "", "", ""});
        return l;
    };
    ListaLivre umAUm = prontas();
    ListaLivre deUmaVez = prontas();
    db::DataControl d;
    abre(pf, d);
    d.setRecordSource(fonte);
    QVERIFY(d.refresh());
    envelopes::ClientesLidos lidos;
    QString erro;
    QVERIFY(envelopes::le_clientes(d.connection(), fonte, {}, &lidos, &erro));
    QCOMPARE(lidos.total(), d.recordCount());
    // The second time adds only the rows whose places were taken.
    for (int vez = 0; vez < 2; ++vez) {
        for (d.moveFirst(); !d.eof(); d.moveNext())
            umAUm.inclui_cliente(d);
        deUmaVez.inclui_clientes(lidos);
        QCOMPARE(deUmaVez.total(), umAUm.total());
        QCOMPARE(deUmaVez.linhas(), umAUm.linhas());
        for (int i = 0; i < umAUm.linhas(); ++i)
            QCOMPARE(deUmaVez.linha(i), umAUm.linha(i));
        if (vez == 0) {
            // The rows without a name were taken over by the next.
            QCOMPARE(coluna(deUmaVez, 1), (QStringList{"JOSÉ", "ÁLVARO ÇÃO", "ANA", "BETO", "CARLA", "DANI", "EVA", "FABIO",
                                                        "GIL", "HUGO"}));
            QCOMPARE(coluna(deUmaVez, 2), (QStringList{"RUA J", "AV. SÃO JOÃO", "RUA A1", "RUA B2", "RUA C2", "", "RUA E2",
                                                        "RUA F2", "", "RUA H1"}));
            QCOMPARE(deUmaVez.linha(1).mid(4), (QStringList{"SÉ", "", "", "01000-000", "RUA Ü", "", "", "", "_____-___"}));
            QCOMPARE(deUmaVez.linha(6).mid(4), (QStringList{"", "", "", "02000-000", "RUA E1", "", "", "", ""}));
            QCOMPARE(deUmaVez.linha(7)[9], QStringLiteral("CENTRO"));
        }
    }
    // A source that cannot be read reads nothing and says why.
    QVERIFY(!envelopes::le_clientes(d.connection(), "select * from sem_tabela", {}, &lidos, &erro));
    QVERIFY(!erro.isEmpty());
    QCOMPARE(lidos.total(), d.recordCount());
}

// A list the name search narrowed gives "Incluir Todos" only its clients.
void TstListaLivre::incluirTodosDaListaBuscada()
{
    ProgramFolder pf;
    prepara(pf);
    frmImprimeEnvelopeFiltros w;
    w.show();
    ModalDriver modal;
    MessageRecorder msgs;
    for (const char *texto : {"b", ""}) {
        modal.onNext([texto](QDialog *d) {
            digita(d, "txtnome", QString::fromUtf8(texto));
            clica(d, "cmdConfirma");
        });
        clica(&w, "cmdBusca");
        msgs.answer(ui::Answer::Yes);
        clica(&w, "cmd2Direita");
    }
    QCOMPARE(msgs.texts(), (QStringList{"Confirma inclusão de 1 clientes ? ", "Confirma inclusão de 4 clientes ? "}));
    QCOMPARE(coluna(w.lista, 1), (QStringList{"BETO", "ANA", "CARLA", "DANI"}));
    QCOMPARE(child<QLabel>(&w, "lbltotal")->text(), QStringLiteral("Total de Clientes Selecionados: 4"));
}

void TstListaLivre::janelaIncluiTrocaImprime()
{
    ProgramFolder pf;
    prepara(pf);
    frmPrincipal principal;
    QVERIFY(principal.carrega(pf.path()));
    QTemporaryDir dir;
    ModalDriver modal;
    MessageRecorder msgs;
    modal.onNext([&](QDialog *janela) {
        auto *w = qobject_cast<frmImprimeEnvelopeFiltros *>(janela);
        QVERIFY(w);
        auto *total = child<QLabel>(w, "lbltotal");
        // An empty list prints nothing and asks nothing.
        clica(w, "cmdImprimeTodos");
        clica(w, "cmd2Esquerda");
        clica(w, "cmdTrocaEndereco");
        QVERIFY(msgs.messages().isEmpty());
        clica(w, "cmdDireita");
        clica(w, "cmdDireita");
        QCOMPARE(total->text(), QStringLiteral("Total de Clientes Selecionados: 1"));
        msgs.answer(ui::Answer::No);
        clica(w, "cmd2Direita");
        QCOMPARE(msgs.last().text, QStringLiteral("Confirma inclusão de 4 clientes ? "));
        QCOMPARE(total->text(), QStringLiteral("Total de Clientes Selecionados: 1"));
        msgs.answer(ui::Answer::Yes);
        clica(w, "cmd2Direita");
        QCOMPARE(total->text(), QStringLiteral("Total de Clientes Selecionados: 4"));
        auto celula = [w](int r, int c) { return w->mshClientes->model()->index(r, c); };
        QCOMPARE(celula(2, 2).data().toString(), QStringLiteral("RUA C2"));
        w->mshClientes->setCurrentIndex(celula(2, 1));
        clica(w, "cmdTrocaEndereco");
        QCOMPARE(msgs.last().text, QStringLiteral("Cliente CARLA não tem outro endereço cadastrado."));
        w->mshClientes->setCurrentIndex(celula(1, 1));
        clica(w, "cmdTrocaEndereco");
        QCOMPARE(celula(1, 2).data().toString(), QStringLiteral("RUA B1"));
        // Envelopes: one page per recipient with a street (DANI has none).
        const QString pdf = dir.filePath("env.pdf");
        {
            PrinterToPdf impressora(pdf);
            clica(w, "cmdImprimeTodos");
        }
        QCOMPARE(paginas(pdf), 3);
        QVERIFY(pdfText(pdf).contains("RUA B1"));
        // Labels from position 29: two on the first sheet, one on the next.
        Rotinas::wn_etiqueta_inicial = 29;
        const QString etq = dir.filePath("etq.pdf");
        {
            PrinterToPdf impressora(etq);
            clica(w, "cmdImpEtq");
        }
        QCOMPARE(paginas(etq), 2);
        // Enter on "Pode limpar" keeps the list.
        msgs.clear();
        clica(w, "cmd2Esquerda");
        QCOMPARE(msgs.last().title, QStringLiteral("Limpar Selecionados"));
        QCOMPARE(total->text(), QStringLiteral("Total de Clientes Selecionados: 4"));
        msgs.answer(ui::Answer::Yes);
        clica(w, "cmd2Esquerda");
        QCOMPARE(total->text(), QStringLiteral("Total de Clientes Selecionados: 0"));
        QCOMPARE(w->mshClientes->model()->rowCount(), 1);
        clica(w, "cmdSair");
    });
    child<QAction>(&principal, "mnuEnvelopeFiltro")->trigger();
    QCOMPARE(modal.shown(), QStringList{"frmImprimeEnvelopeFiltros"});
}

void TstListaLivre::destinatarioSemNomeRecusado()
{
    ProgramFolder pf;
    frmImprimeEnvelopeFiltros w;
    w.show();
    ModalDriver modal;
    MessageRecorder msgs;
    modal.onNext([&](QDialog *d) {
        digita(d, "txtEndereco", "RUA SEM NOME");
        clica(d, "cmdConfirma");
        QCOMPARE(msgs.texts(), QStringList{"Digite o nome do destinatário."});
        QVERIFY(d->isVisible());
        digita(d, "txtDestinatario", "JOSÉ");
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdAvulso");
    QCOMPARE(w.lista.total(), 1);
    QCOMPARE(w.lista.linha(0)[2], QStringLiteral("RUA SEM NOME"));
    QCOMPARE(child<QLabel>(&w, "lbltotal")->text(), QStringLiteral("Total de Clientes Selecionados: 1"));
}

// Enter walks the boxes to "Confirma", and Enter there confirms, as a
// command button does.
void TstListaLivre::enterLevaAteConfirma()
{
    ProgramFolder pf;
    frmImprimeEnvelopeFiltros w;
    w.show();
    ModalDriver modal;
    MessageRecorder msgs;
    QStringList caminho;
    modal.onNext([&](QDialog *d) {
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTest::keyClicks(d->focusWidget(), "JOSÉ");
        for (int i = 0; i < 6; ++i) {
            caminho << d->focusWidget()->objectName();
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        }
        caminho << d->focusWidget()->objectName();
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        if (d->isVisible())
            d->reject();
    });
    clica(&w, "cmdAvulso");
    QCOMPARE(caminho, (QStringList{"txtDestinatario", "txtEndereco", "txtBairro", "txtCidade", "txtEstado", "txtCEP",
                                   "cmdConfirma"}));
    QCOMPARE(w.lista.total(), 1);
    QCOMPARE(w.lista.linha(0)[1], QStringLiteral("JOSÉ"));
    QVERIFY(msgs.texts().isEmpty());
}

void TstListaLivre::filtros()
{
    ProgramFolder pf;
    const Clientes c = prepara(pf);
    const qint64 porto = pf.insert("insert into seguradoras (nome) values ('PORTO')");
    const qint64 azul = pf.insert("insert into seguradoras (nome) values ('AZUL')");
    auto seguro = [&pf](qint64 cli, const char *ativo, const QVariant &final, qint64 seg, const QVariant &apolice) {
        pf.exec("insert into seguros (cliente, ativo, final, seguradora, apolice, ramo) values (?, ?, ?, ?, ?, 1)",
                {cli, ativo, final, seg, apolice});
    };
    seguro(c.ana, "1", "2024-05-10", porto, "12'34");
    seguro(c.ana, "1", "2024-05-20", porto, "999"); // a second match: ANA is found once
    seguro(c.beto, "0", "2024-05-15", porto, "1234");
    seguro(c.carla, "1", QVariant(), porto, "5550");
    seguro(c.dani, "1", "2024-05-11", azul, "");
    frmImprimeEnvelopeFiltros lista;
    frmFiltros w(&lista);
    w.show();
    MessageRecorder msgs;
    clica(&w, "cmdConfirma");
    QCOMPARE(msgs.texts(), QStringList{"Não foi selecionado nenhum cliente. Escolha os filtros desejados e clique no "
                                       "botão FILTRAR."});
    auto achados = [&w] { return valores(w.dtaSeguros, "Nome do Cliente"); };
    clica(&w, "cmdFiltro");
    QCOMPARE(achados(), (QStringList{"ANA", "CARLA", "DANI"}));
    child<QRadioButton>(&w, "optTodos")->setChecked(true);
    child<QCheckBox>(&w, "chkPeriodo")->setChecked(true);
    clica(&w, "cmdFiltro");
    QCOMPARE(msgs.last().text, QStringLiteral("Data de início da consulta inválida."));
    static_cast<widgets::MaskedBox *>(child<QLineEdit>(&w, "mskInicio"))->setText("01/05/2024");
    static_cast<widgets::MaskedBox *>(child<QLineEdit>(&w, "mskFinal"))->setText("31/02/2024");
    clica(&w, "cmdFiltro");
    QCOMPARE(msgs.last().text, QStringLiteral("Data de final da consulta inválida."));
    static_cast<widgets::MaskedBox *>(child<QLineEdit>(&w, "mskFinal"))->setText("31/05/2024");
    clica(&w, "cmdFiltro");
    QCOMPARE(achados(), (QStringList{"ANA", "BETO", "DANI"})); // no end of cover never matches
    child<QCheckBox>(&w, "chkSeguradora")->setChecked(true);
    auto *seguradoras = child<QComboBox>(&w, "cmbSeguradoras");
    QCOMPARE(seguradoras->currentText(), QStringLiteral("AZUL"));
    seguradoras->setCurrentIndex(1);
    child<QCheckBox>(&w, "chkApolice")->setChecked(true);
    child<QLineEdit>(&w, "txtApolice")->setText(" 2'3 ");
    clica(&w, "cmdFiltro");
    QCOMPARE(achados(), QStringList{"ANA"}); // a quote is a character like any other
    child<QLineEdit>(&w, "txtApolice")->clear();
    clica(&w, "cmdFiltro");
    QCOMPARE(achados(), (QStringList{"ANA", "BETO"}));
    // Unticked, a choice no longer counts.
    child<QCheckBox>(&w, "chkSeguradora")->setChecked(false);
    clica(&w, "cmdFiltro");
    QCOMPARE(achados(), (QStringList{"ANA", "BETO"})); // DANI's policy has no number
    lista.lista.inclui_avulso({"JOSÉ", "RUA", "", "", "", ""});
    db::DataControl d;
    abre(pf, d);
    lista.lista.inclui_cliente(d); // ANA already listed
    msgs.clear();
    clica(&w, "cmdConfirma");
    QCOMPARE(msgs.last().text, QStringLiteral("Confirma seleção de 2 ?"));
    QCOMPARE(lista.lista.total(), 3);
    QCOMPARE(lista.lista.linha(2)[1], QStringLiteral("BETO"));
    QVERIFY(!w.isVisible());

    // A search that cannot be read leaves nothing found to confirm.
    frmFiltros outra(&lista);
    outra.show();
    clica(&outra, "cmdFiltro");
    QCOMPARE(outra.dtaSeguros->recordCount(), 3);
    pf.exec("alter table seguros rename to seguros_fora");
    msgs.clear();
    clica(&outra, "cmdFiltro");
    QVERIFY(msgs.last().text.startsWith(QStringLiteral("Não foi possível ler o arquivo de dados.")));
    QCOMPARE(outra.dtaSeguros->recordCount(), 0);
    clica(&outra, "cmdConfirma");
    QCOMPARE(msgs.last().text, QStringLiteral("Não foi selecionado nenhum cliente. Escolha os filtros desejados e clique "
                                              "no botão FILTRAR."));
    QCOMPARE(lista.lista.total(), 3);
}

// The filters' clients and "Incluir Todos" over lists of several pages:
// the grids read every page from the row before it, never by counting from
// the start, and "Confirma" and "Incluir Todos" take their rows by key in
// batches that grow past a page, without reading the grids' pages again.
void TstListaLivre::filtrosEIncluirTodosLidosPorChave()
{
    ProgramFolder pf;
    {
        db::Connection c(pf.dataFile());
        db::Transaction tx(c);
        for (int i = 0; i < 300; ++i) {
            const QString nome = QStringLiteral("%1 CLIENTE %2").arg(QChar(u'A' + i % 26)).arg(i);
            QVERIFY(c.exec("insert into clientes (nome, nomeordem, endereco) values (?, ?, 'RUA')", {nome, nome.toLower()}));
            const qint64 cliente = c.lastInsertId();
            // Two policies for some: each client is listed once.
            for (int p = 0; p < 1 + i % 2; ++p)
                QVERIFY(c.exec("insert into seguros (cliente, ativo, ramo) values (?, ?, 1)", {cliente, i % 3 ? "1" : "0"}));
        }
        QVERIFY(tx.commit());
    }
    auto nomes = [&pf](const char *condicao) {
        return pf.scalar(QStringLiteral("select group_concat(nome, '|') from (select nome from clientes where %1"
                                        " order by nomeordem, codigo)").arg(QLatin1String(condicao)))
            .toString()
            .split(u'|');
    };
    PageReads leituras;
    MessageRecorder msgs;
    frmImprimeEnvelopeFiltros lista;
    frmFiltros w(&lista);
    w.show();
    // The search reads a slice of clients at a time: another station's
    // save goes through between two, refused were the file held.
    db::Connection outra(pf.dataFile());
    int salvas = 0;
    int recusadas = 0;
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 64, 64, [&] {
        const db::LockWait semEspera(0);
        ++salvas;
        recusadas += outra.exec("update clientes set endereco = 'AV' where codigo = ?", {salvas}) ? 0 : 1;
    }});
    clica(&w, "cmdFiltro");
    db::DataControl::setSlicing(antes);
    QVERIFY(salvas >= 3);
    QCOMPARE(recusadas, 0);
    QCOMPARE(w.dtaSeguros->recordCount(), 200);
    const QStringList ativos = nomes("codigo % 3 <> 1");
    QCOMPARE(valores(w.dtaSeguros, "Nome do Cliente"), ativos);
    const int paginas = int(leituras.count());
    QVERIFY(paginas >= 200 / db::DataControl::pageRows());
    clica(&w, "cmdConfirma");
    QCOMPARE(lista.lista.total(), 200);
    QCOMPARE(coluna(lista.lista, 1), ativos);
    msgs.answer(ui::Answer::Yes);
    clica(&lista, "cmd2Direita");
    QCOMPARE(lista.lista.total(), 300);
    // The clients not listed yet follow, in name order.
    QCOMPARE(coluna(lista.lista, 1).mid(200), nomes("codigo % 3 = 1"));
    QVERIFY(leituras.count() - paginas < (200 + 300) / db::DataControl::pageRows());
    QCOMPARE(leituras.byOffset(), QStringList());
}

// "Incluir Todos" over the whole register reads with a bar that follows the
// clients counted; its "Cancelar" adds none of them.
void TstListaLivre::incluirTodosMostraOQueLeECancela()
{
    ProgramFolder pf;
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
            "insert into clientes (nome, nomeordem, endereco) select 'CLIENTE ' || i, 'cliente ' || i, 'RUA' from n");
    for (const bool cancela : {true, false}) {
        MessageRecorder msgs;
        msgs.answer(ui::Answer::Yes);
        const ProgressAnswer passos(
            [cancela](const QString &texto) { return !(cancela && texto == QStringLiteral("Lendo os clientes...")); });
        frmImprimeEnvelopeFiltros lista;
        lista.show();
        clica(&lista, "cmd2Direita");
        QCOMPARE(msgs.messages().size(), 1); // the question only
        QVERIFY(!passos.steps().isEmpty());
        QCOMPARE(passos.steps().first().total, 3000);
        QCOMPARE(lista.lista.total(), cancela ? 0 : 3000);
    }
}

// The filters' search over the whole file: its "Cancelar" stops it, shows
// no client found and says nothing.
void TstListaLivre::filtrarCanceladoNaoAchaNinguem()
{
    ProgramFolder pf;
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
            "insert into clientes (nome, nomeordem, endereco) select 'CLIENTE ' || i, 'cliente ' || i, 'RUA' from n");
    pf.exec("insert into seguros (cliente, ativo, ramo) select codigo, '1', 1 from clientes");
    // The search cancelled after one that found them all: no one is left
    // found, half or whole, for "Confirma".
    frmImprimeEnvelopeFiltros lista;
    frmFiltros w(&lista);
    w.show();
    for (const bool cancela : {false, true}) {
        MessageRecorder msgs;
        const ProgressAnswer passos([cancela](const QString &) { return !cancela; });
        clica(&w, "cmdFiltro");
        QVERIFY(!passos.steps().isEmpty());
        QVERIFY(msgs.messages().isEmpty());
        QCOMPARE(w.dtaSeguros->recordCount(), cancela ? 0 : 3000);
    }
    MessageRecorder msgs;
    clica(&w, "cmdConfirma");
    QVERIFY(msgs.last().text.startsWith(QStringLiteral("Não foi selecionado nenhum cliente.")));
    QVERIFY(lista.lista.vazia());
}

void TstListaLivre::incluirSelecionadoDepoisDeIncluirTodos_data()
{
    QTest::addColumn<bool>("buscada");
    QTest::addColumn<int>("cancelaNoPasso"); // 0: read to the end
    QTest::addColumn<int>("realcada");      // the row highlighted afterwards
    QTest::newRow("lista buscada, cancelada") << true << 3 << 5;
    QTest::newRow("lista buscada, incluída") << true << 0 << 0;
    QTest::newRow("cadastro todo, cancelado") << false << 1 << 5;
    QTest::newRow("cadastro todo, incluído") << false << 0 << 0;
}

// Whatever "Incluir Todos" ended in, "Incluir Selecionado" adds the client
// the grid highlights.
void TstListaLivre::incluirSelecionadoDepoisDeIncluirTodos()
{
    QFETCH(bool, buscada);
    QFETCH(int, cancelaNoPasso);
    QFETCH(int, realcada);
    ProgramFolder pf;
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2100) "
            "insert into clientes (nome, nomeordem, endereco) "
            "select printf('CLIENTE %04d', i), printf('cliente %04d', i), 'RUA' from n");
    frmImprimeEnvelopeFiltros w;
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    MessageRecorder msgs;
    if (buscada) {
        ModalDriver modal;
        modal.onNext([](QDialog *d) {
            digita(d, "txtnome", "CLIENTE");
            clica(d, "cmdConfirma");
        });
        clica(&w, "cmdBusca");
    }
    auto *grade = child<QTableView>(&w, "dbgClientes");
    QCOMPARE(grade->model()->rowCount(), 2100);
    const QModelIndex quinta = grade->model()->index(5, 0);
    grade->scrollTo(quinta);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(quinta).center());
    QCOMPARE(grade->currentIndex().row(), 5);

    int passos = 0;
    const ProgressAnswer progresso([&](const QString &texto) {
        return !(cancelaNoPasso > 0 && texto == QStringLiteral("Lendo os clientes...") && ++passos >= cancelaNoPasso);
    });
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmd2Direita");
    QCOMPARE(w.lista.total(), cancelaNoPasso > 0 ? 0 : 2100);
    if (cancelaNoPasso == 0) {
        msgs.answer(ui::Answer::Yes);
        clica(&w, "cmd2Esquerda");
        QCOMPARE(w.lista.total(), 0);
    }
    QCOMPARE(grade->currentIndex().row(), realcada);
    clica(&w, "cmdDireita");
    QCOMPARE(coluna(w.lista, 1), QStringList{QStringLiteral("CLIENTE %1").arg(realcada + 1, 4, 10, QLatin1Char('0'))});
}

void TstListaLivre::incluirTodosDeListaQueNaoSeLeInteira_data()
{
    QTest::addColumn<bool>("cortadaAntes"); // the list was cut, and the disk is back, before the click
    QTest::addColumn<QString>("porque");    // what the message says of why
    QTest::newRow("página que falha no meio") << false << QStringLiteral("erro de leitura");
    QTest::newRow("lista já cortada") << true << QStringLiteral("A lista está incompleta");
}

// A page of the list the search narrowed cannot be read midway through
// "Incluir Todos", or could not be read before and the list ends short of
// it: no client is added, and the user is told so and why.
void TstListaLivre::incluirTodosDeListaQueNaoSeLeInteira()
{
    QFETCH(bool, cortadaAntes);
    QFETCH(QString, porque);
    ProgramFolder pf;
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
            "insert into clientes (nome, nomeordem, endereco, obs) "
            "select printf('CLIENTE %04d', i), printf('cliente %04d', i), 'RUA', hex(zeroblob(200)) from n");
    arquivos::LeituraFalhando falha(pf.dataFile(), false);
    frmImprimeEnvelopeFiltros w;
    w.show();
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        digita(d, "txtnome", "CLIENTE");
        clica(d, "cmdConfirma");
    });
    clica(&w, "cmdBusca");
    QCOMPARE(w.dtaClientes->recordCount(), 400);
    falha.comeca();
    if (cortadaAntes) {
        QTest::keyClick(child<QTableView>(&w, "dbgClientes"), Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents(); // the grid paints the last rows: their page fails
        QCoreApplication::processEvents(); // and the list is cut before it
        QVERIFY(w.dtaClientes->recordCount() < 400);
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY2(msgs.last().text.contains(QStringLiteral("erro de leitura")), qPrintable(msgs.last().text));
        falha.para();
        msgs.clear();
    }
    const int mostrados = w.dtaClientes->recordCount();
    msgs.answer(ui::Answer::Yes);
    clica(&w, "cmd2Direita");
    QCoreApplication::processEvents();
    QCOMPARE(msgs.texts().size(), 2);
    QCOMPARE(msgs.texts().first(), QStringLiteral("Confirma inclusão de %1 clientes ? ").arg(mostrados));
    const QString aviso = msgs.last().text;
    QVERIFY2(aviso.startsWith(QStringLiteral("Não foi possível ler todos os clientes da lista: nenhum foi incluído.\n\n"))
                 && aviso.contains(porque),
             qPrintable(aviso));
    QCOMPARE(msgs.last().icon, ui::Icon::Critical);
    QVERIFY(w.lista.vazia());
    QVERIFY(w.dtaClientes->recordCount() < 400);
}

// "Sim" to "Incluir Todos" on a real box: the box is gone and the windows
// under it had their events (their repaint) before the reading begins.
void TstListaLivre::perguntaSaiDaTelaAntesDeIncluirTodos()
{
    ProgramFolder pf;
    pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
            "insert into clientes (nome, nomeordem, endereco) select 'CLIENTE ' || i, 'cliente ' || i, 'RUA' from n");
    frmImprimeEnvelopeFiltros w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool eventosDepoisDaCaixa = false;
    const RealBoxes caixas([&](QMessageBox *caixa) {
        QObject::connect(caixa, &QObject::destroyed,
                         [&] { QTimer::singleShot(0, [&] { eventosDepoisDaCaixa = true; }); });
        caixa->button(QMessageBox::Yes)->click();
    });
    bool primeiro = true;
    bool limpaNoPrimeiroPasso = false;
    const ProgressAnswer passos([&](const QString &) {
        if (std::exchange(primeiro, false)) {
            const QWidgetList janelas = QApplication::topLevelWidgets();
            limpaNoPrimeiroPasso = eventosDepoisDaCaixa && std::none_of(janelas.begin(), janelas.end(), [](QWidget *j) {
                                       return qobject_cast<QMessageBox *>(j) && j->isVisible();
                                   });
        }
        return true;
    });
    clica(&w, "cmd2Direita");
    // Counts read with the thousands point.
    QCOMPARE(caixas.texts(), QStringList{QStringLiteral("Confirma inclusão de 3.000 clientes ? ")});
    QVERIFY(!primeiro);
    QVERIFY(limpaNoPrimeiroPasso);
    QCOMPARE(w.lista.total(), 3000);
    QCOMPARE(child<QLabel>(&w, "lbltotal")->text(), QStringLiteral("Total de Clientes Selecionados: 3.000"));
}

void TstListaLivre::incluirSelecionadoQueOutraEstacaoExcluiu_data()
{
    QTest::addColumn<bool>("move"); // Down and Up in the list before the click
    QTest::newRow("desce e sobe") << true;
    QTest::newRow("sem mover") << false;
}

// The client under the cursor deleted by another station: "Incluir
// Selecionado" adds no recipient (a blank one would print a blank
// envelope) and says why; the next client is added as ever.
void TstListaLivre::incluirSelecionadoQueOutraEstacaoExcluiu()
{
    QFETCH(bool, move);
    ProgramFolder pf;
    const Clientes c = prepara(pf);
    auto w = mostrada<frmImprimeEnvelopeFiltros>();
    auto *grade = child<QTableView>(w.get(), "dbgClientes");
    QCOMPARE(grade->currentIndex().row(), 0);
    pf.exec("delete from clientes where codigo = ?", {c.ana});
    if (move) {
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Down);
        QTest::keyClick(grade, Qt::Key_Up);
        QCOMPARE(grade->currentIndex().row(), 0);
    }
    MessageRecorder msgs;
    clica(w.get(), "cmdDireita");
    QCOMPARE(msgs.texts(), QStringList{QStringLiteral("O registro foi excluído por outra estação.")});
    QCOMPARE(w->lista.total(), 0);
    QCOMPARE(child<QLabel>(w.get(), "lbltotal")->text(), QStringLiteral("Total de Clientes Selecionados: 0"));
    msgs.clear();
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Down);
    clica(w.get(), "cmdDireita");
    QVERIFY2(msgs.messages().isEmpty(), qPrintable(msgs.texts().join(u'|')));
    QCOMPARE(coluna(w->lista, 1), QStringList{"BETO"});
}

DALMOR_TEST_MAIN(TstListaLivre)
#include "tst_lista_livre.moc"
