/*
 * Drives the client report form as a user would, with clicks and text, and checks what the report
 * window then holds. The helpers look widgets up by object name; imprime presses the print button,
 * reads the report document inside a modal callback and closes the window, so a test can compare a
 * list of names. A table of rows crosses the client populations with optional filters, and
 * separate tests cover which filters are enabled, refused input, layout, an empty insurer table
 * and the help page. Each test creates its own CarteiraSeguimento before the form, and test data
 * has to be in place before the form is built.
 */
#include "carteira_seguimento.h"

#include "followup/consultas_seguimento.h"
#include "followup/frmRelatoriosClientes.h"
#include "platform/report/reportwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;

namespace {

// The click lands 6 pixels from the left edge, on the box itself. QTest clicks the centre of a
// widget by default, and on a check box wider than its label that point can fall outside the area
// that reacts.
void clicaCaixa(QWidget *w, const QString &caixa)
{
    auto *c = child<QCheckBox>(w, caixa);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
}

// Clicks an option on its circle, as a user does.
void opta(QWidget *w, const QString &opcao)
{
    auto *o = child<QRadioButton>(w, opcao);
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
}

// The text must match an entry exactly, accents and case included, because findText is called with
// its default flags. When it is missing, the check fails and returns from this helper alone; the
// calling test runs on with the old choice.
void escolhe(QWidget *w, const QString &combo, const QString &texto)
{
    auto *c = child<QComboBox>(w, combo);
    const int i = c->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    c->setCurrentIndex(i);
}

// insert puts the text at the cursor and replaces a selection at most, so text already in the
// field stays. The tests call it on fields they have not filled before.
void escreve(QWidget *w, const QString &caixa, const QString &texto)
{
    auto *c = child<QLineEdit>(w, caixa);
    c->setFocus();
    c->insert(texto);
}

// The names the report printed, or null when no report opened.
QStringList imprime(QWidget *w, report::Document *doc = nullptr)
{
    QStringList nomes;
    ModalDriver modal;
    bool aberto = false;
    // The callback is queued before the click because the report is modal: the click does not
    // return until the callback has closed the window with reject.
    modal.onNext([&](QDialog *d) {
        auto *r = qobject_cast<report::ReportWindow *>(d);
        QVERIFY(r);
        aberto = true;
        // Taken while the window is still open; the caller looks at the document after imprime has
        // closed it.
        if (doc)
            *doc = r->document();
        for (const report::Page &p : r->document().pages)
            for (const report::Placed *m : p.fromSource(QStringLiteral("cnome")))
                nomes << m->text;
        d->reject();
    });
    clica(w, "cmdImprime");
    // An empty list is a valid result, a report that opened without a single name, so a missing
    // window gets this marker text instead. cadastroVazio expects the first case and
    // textoVazioRecusado the second.
    if (!aberto)
        return QStringList{QStringLiteral("(nenhum relatório)")};
    return nomes;
}

} // namespace

class TstRelatorioClientes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void populacoesEFiltros_data();
    void populacoesEFiltros();
    void filtrosDosSegurosSeguemAPopulacao();
    void textoVazioRecusado_data();
    void textoVazioRecusado();
    void codigoAntesDoNome();
    void desenhoDoRelatorio();
    void cadastroVazio();
    void paginaDeAjuda();
};

// Each row picks one population, the optional filters and the names expected in printed order.
// populacoesEFiltros adds Beto and his policy to the portfolio before it prints.
void TstRelatorioClientes::populacoesEFiltros_data()
{
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QString>("produtor");
    QTest::addColumn<QString>("seguradora");
    QTest::addColumn<QString>("ramo");
    QTest::addColumn<QString>("cidade");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("profissao");
    QTest::addColumn<QStringList>("nomes");
    // A null string leaves the filter's check box alone. A string of blanks is not null, so it
    // does tick the box.
    const QString off;
    const QString todos = QStringLiteral("optCidadeTodas");
    // Ana: GOL, CIVIC active, PALIO inactive; João: CASA, FIAT active;
    // Carlos: UNO active, SAUDE inactive; Márcia: VIDA active; Beto: an
    // inactive policy only; Zeca: none.
    QTest::newRow("todos") << "optTodos" << off << off << off << off << todos << off
                           << QStringList{"Ana Lima", "Beto Inativo", "Carlos Souza", "João D'Ávila", "Márcia Dias",
                                          "Zeca Sem Seguro"};
    // Clients without an active policy, which takes in Zeca, who has no policy at all. Compare
    // "com seguro inativo", where an inactive policy has to exist and Zeca drops out.
    QTest::newRow("sem seguro ativo") << "optTodosInativos" << off << off << off << off << todos << off
                                      << QStringList{"Beto Inativo", "Zeca Sem Seguro"};
    QTest::newRow("com seguros") << "optFiltroTodos" << off << off << off << off << todos << off
                                 << QStringList{"Ana Lima", "Beto Inativo", "Carlos Souza", "João D'Ávila", "Márcia Dias"};
    QTest::newRow("com seguro ativo") << "optFiltroAtivos" << off << off << off << off << todos << off
                                      << QStringList{"Ana Lima", "Carlos Souza", "João D'Ávila", "Márcia Dias"};
    // Ana and Carlos are in this list and in the one before it: the populations overlap, since one
    // client can hold active and inactive policies together.
    QTest::newRow("com seguro inativo") << "optFiltroInativos" << off << off << off << off << todos << off
                                        << QStringList{"Ana Lima", "Beto Inativo", "Carlos Souza"};
    QTest::newRow("ativos de um produtor") << "optFiltroAtivos" << "JOÃO VENDAS" << off << off << off << todos << off
                                           << QStringList{"Carlos Souza", "João D'Ávila"};
    // Activity and filters hold for one and the same policy.
    QTest::newRow("inativos de uma seguradora") << "optFiltroInativos" << off << "PORTO SEGURO" << off << off << todos << off
                                                << QStringList{"Ana Lima", "Beto Inativo", "Carlos Souza"};
    QTest::newRow("inativos de um ramo") << "optFiltroInativos" << off << off << "Saúde" << off << todos << off
                                         << QStringList{"Carlos Souza"};
    QTest::newRow("produtor, seguradora e ramo") << "optFiltroTodos" << "JOÃO VENDAS" << "ALLIANZ" << "Residência" << off
                                                 << todos << off << QStringList{"João D'Ávila"};
    // Either address may match. The next row keeps the residential one alone and loses João, so he
    // is found here through his business address.
    QTest::newRow("cidade, os dois endereços") << "optTodos" << off << off << off << "santos" << todos << off
                                               << QStringList{"Ana Lima", "João D'Ávila", "Márcia Dias"};
    QTest::newRow("cidade residencial") << "optTodos" << off << off << off << "SANTOS" << "optCidadeResidencial" << off
                                        << QStringList{"Ana Lima", "Márcia Dias"};
    // Ana matches "santos" by her residential address and this city by her business one. The text
    // is typed in lower case and without the accent, and still has to find her.
    QTest::newRow("cidade comercial, sem acento") << "optTodos" << off << off << off << "sao paulo" << "optCidadeComercial"
                                                  << off << QStringList{"Ana Lima"};
    // The typed apostrophe has to reach the query as plain data; a quote that ended an SQL string
    // early would break the search. The text is also just the tail of the stored "Santa Bárbara
    // d'Oeste".
    QTest::newRow("cidade com apóstrofo") << "optTodos" << off << off << off << "d'oeste" << todos << off
                                          << QStringList{"Beto Inativo"};
    // Three blanks count as no filter: the names are the same as in "sem seguro ativo", and no
    // message appears. An empty field is treated differently, as textoVazioRecusado shows.
    QTest::newRow("cidade só de brancos") << "optTodosInativos" << off << off << off << "   " << todos << off
                                          << QStringList{"Beto Inativo", "Zeca Sem Seguro"};
    QTest::newRow("profissão, parte da palavra") << "optTodos" << off << off << off << off << todos << "engenh"
                                                 << QStringList{"João D'Ávila", "Zeca Sem Seguro"};
    // The filters narrow each other. Ana, João and Márcia match the city and have active policies;
    // the profession then leaves Ana.
    QTest::newRow("profissão e cidade nos seguros") << "optFiltroAtivos" << off << off << off << "santos" << todos
                                                    << "médica" << QStringList{"Ana Lima"};
}

void TstRelatorioClientes::populacoesEFiltros()
{
    QFETCH(QString, opcao);
    QFETCH(QString, produtor);
    QFETCH(QString, seguradora);
    QFETCH(QString, ramo);
    QFETCH(QString, cidade);
    QFETCH(QString, endereco);
    QFETCH(QString, profissao);
    QFETCH(QStringList, nomes);
    CarteiraSeguimento c;
    // Beto's business city is null, so the apostrophe row also shows that a null in one address
    // does not hide a match in the other. insert gives back the new client's code, which his
    // policy needs.
    const qint64 beto = c.pf.insert("insert into clientes (nome, nomeordem, cidade, ocidade) values "
                                    "('Beto Inativo', 'beto inativo', 'Santa Bárbara d''Oeste', null)");
    // Flagged inactive and placed with c.porto, which is why Beto turns up under "inativos de uma
    // seguradora".
    c.pf.exec("insert into seguros (cliente, ativo, naorenova, modelo, seguradora, produtor, ramo) values (?, '0', 0, 'X', ?, 1, 3)",
              {beto, c.porto});
    frmRelatoriosClientes w;
    // The clicks below use each widget's real height, so the form has to be shown and its pending
    // events handled first.
    w.show();
    QApplication::processEvents();
    // The population comes first: the producer, insurer and branch boxes are disabled under some
    // populations, and a click on a disabled box does nothing.
    opta(&w, opcao);
    if (!produtor.isNull()) {
        clicaCaixa(&w, "chkProdutor");
        escolhe(&w, "cmbProdutores", produtor);
    }
    if (!seguradora.isNull()) {
        clicaCaixa(&w, "chkSeguradora");
        escolhe(&w, "cmbSeguradoras", seguradora);
    }
    if (!ramo.isNull()) {
        clicaCaixa(&w, "chkRamo");
        escolhe(&w, "cmbRamos", ramo);
    }
    if (!cidade.isNull()) {
        clicaCaixa(&w, "chkCidade");
        escreve(&w, "txtCidade", cidade);
    }
    // Clicked for each row; the rows without a city filter pass optCidadeTodas.
    opta(&w, endereco);
    if (!profissao.isNull()) {
        clicaCaixa(&w, "chkProfissao");
        escreve(&w, "txtProfissao", profissao);
    }
    // Created after the set-up, so it checks the print step: a valid choice prints without a
    // message and leaves the form open.
    MessageRecorder msgs;
    QCOMPARE(imprime(&w), nomes);
    QVERIFY(msgs.messages().isEmpty());
    QVERIFY(w.isVisible());
}

// Follows one producer choice through the populations. It survives a change between two
// populations that have policies, and is lost when a population without policy filters comes in
// between.
void TstRelatorioClientes::filtrosDosSegurosSeguemAPopulacao()
{
    CarteiraSeguimento c;
    frmRelatoriosClientes w;
    w.show();
    QApplication::processEvents();
    auto *chk = child<QCheckBox>(&w, "chkProdutor");
    auto *cmb = child<QComboBox>(&w, "cmbProdutores");
    // Checked before an option is clicked: the form opens on a population that does not use the
    // policy filters.
    QVERIFY(!chk->isEnabled());
    opta(&w, "optFiltroTodos");
    QVERIFY(chk->isEnabled());
    clicaCaixa(&w, "chkProdutor");
    QVERIFY(cmb->isVisible());
    escolhe(&w, "cmbProdutores", "JOÃO VENDAS");
    // Between the populations with policies the choice stays.
    opta(&w, "optFiltroAtivos");
    QVERIFY(chk->isChecked() && cmb->isVisible());
    QCOMPARE(cmb->currentText(), QStringLiteral("JOÃO VENDAS"));
    // "Todos os Clientes Inativos" clears, hides and disables it.
    opta(&w, "optTodosInativos");
    QVERIFY(!chk->isChecked() && !chk->isEnabled() && cmb->isHidden());
    // The box is enabled again but unticked, so the earlier choice was dropped, not just hidden.
    opta(&w, "optFiltroInativos");
    QVERIFY(chk->isEnabled() && !chk->isChecked());
    // City and profession are never disabled; the typed text stays hidden.
    clicaCaixa(&w, "chkCidade");
    escreve(&w, "txtCidade", "Santos");
    // The second click unticks the box. The field disappears but keeps "Santos", so ticking the
    // box again would bring the text back.
    clicaCaixa(&w, "chkCidade");
    QVERIFY(child<QLineEdit>(&w, "txtCidade")->isHidden());
    QCOMPARE(texto(&w, "txtCidade"), QStringLiteral("Santos"));
    opta(&w, "optTodos");
    QVERIFY(child<QCheckBox>(&w, "chkCidade")->isEnabled());
}

void TstRelatorioClientes::textoVazioRecusado_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("cidade") << "chkCidade" << "txtCidade" << "Informe a cidade para emitir o relatório.";
    QTest::newRow("profissão") << "chkProfissao" << "txtProfissao" << "Informe a profissão do cliente para emitir o relatório.";
}

// Ticks a filter and prints with its field still empty. The form has to show one message, open no
// report and put the focus in the field that needs the text.
void TstRelatorioClientes::textoVazioRecusado()
{
    QFETCH(QString, caixa);
    // Holds the object name of the field. Inside this test it hides the helper function of the
    // same name.
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    CarteiraSeguimento c;
    frmRelatoriosClientes w;
    w.show();
    QApplication::processEvents();
    clicaCaixa(&w, caixa);
    MessageRecorder msgs;
    QCOMPARE(imprime(&w), QStringList{"(nenhum relatório)"});
    QCOMPARE(msgs.texts(), QStringList{mensagem});
    QCOMPARE(QApplication::focusWidget()->objectName(), texto);
}

// Beto is not added here, so Ana and Carlos are the clients with an inactive policy. The code goes
// in front of the name in the same printed field, as in "code - Ana Lima".
void TstRelatorioClientes::codigoAntesDoNome()
{
    CarteiraSeguimento c;
    frmRelatoriosClientes w;
    w.show();
    QApplication::processEvents();
    opta(&w, "optFiltroInativos");
    clicaCaixa(&w, "chkExibeCodigo");
    // Still by name, whatever the codes.
    QCOMPARE(imprime(&w), (QStringList{QStringLiteral("%1 - Ana Lima").arg(c.ana), QStringLiteral("%1 - Carlos Souza").arg(c.carlos)}));
}

// Prints with the options the form opens on and checks fonts, texts and distances. Positions are
// in centimetres, multiplied by 100 and rounded, so that small floating point differences do not
// fail the test.
void TstRelatorioClientes::desenhoDoRelatorio()
{
    CarteiraSeguimento c;
    frmRelatoriosClientes w;
    w.show();
    QApplication::processEvents();
    report::Document doc;
    imprime(&w, &doc);
    QCOMPARE(doc.name, QStringLiteral("dtrClientes"));
    QCOMPARE(doc.caption, QStringLiteral("Relatório de Clientes"));
    // value(0) gives an empty page when there is none, so the checks that follow fail instead of
    // reading past the end of the list.
    const report::Page &p = doc.pages.value(0);
    QVERIFY(p.find(QStringLiteral("Relatório de Clientes")));
    const report::Placed *nome = p.fromSource(QStringLiteral("cnome")).value(0);
    QVERIFY(nome);
    QCOMPARE(nome->text, QStringLiteral("Ana Lima"));
    QVERIFY(nome->font.bold && nome->font.italic);
    QCOMPARE(nome->font.family, QStringLiteral("Arial"));
    const report::Placed *cep = p.fromSource(QStringLiteral("cep")).value(0);
    const report::Placed *ocep = p.fromSource(QStringLiteral("ocep")).value(0);
    // An empty mask prints blank.
    QCOMPARE(cep->text, QString());
    QCOMPARE(ocep->text, QStringLiteral("01310-100"));
    QCOMPARE(p.fromSource(QStringLiteral("endereco")).value(0)->text, QStringLiteral("Rua Ana Lima, 10"));
    QCOMPARE(p.fromSource(QStringLiteral("obairro")).value(0)->text, QStringLiteral("Bela Vista"));
    // The residential postcode stands 1.40 cm below the name, and the business one 16.70 cm to its
    // right.
    QCOMPARE(qRound((cep->rect.top() - nome->rect.top()) * 100), 140);
    QCOMPARE(qRound((ocep->rect.left() - nome->rect.left()) * 100), 1670);
    const auto nomes = p.fromSource(QStringLiteral("cnome"));
    // Each client takes a block 1.98 cm high, measured from the first name to the second.
    QCOMPARE(qRound((nomes.at(1)->rect.top() - nomes.at(0)->rect.top()) * 100), 198);
}

// The insurers are deleted before the form is built, so its combo box has nothing to load and no
// current entry.
void TstRelatorioClientes::cadastroVazio()
{
    CarteiraSeguimento c;
    c.pf.exec("delete from seguradoras");
    frmRelatoriosClientes w;
    w.show();
    QApplication::processEvents();
    auto *cmb = child<QComboBox>(&w, "cmbSeguradoras");
    QCOMPARE(cmb->count(), 0);
    QCOMPARE(cmb->currentIndex(), -1);
    opta(&w, "optFiltroTodos");
    clicaCaixa(&w, "chkSeguradora");
    // No insurer to choose: nobody is found, and nothing fails.
    MessageRecorder msgs;
    // The empty list means the report did open. Had no window come up, imprime would have returned
    // its marker text.
    QCOMPARE(imprime(&w), QStringList{});
    QVERIFY(msgs.messages().isEmpty());
}

// The number in txtHelp is the file name of the help page, so the two have to change together. The
// page must exist in the help folder and mention the report by its title.
void TstRelatorioClientes::paginaDeAjuda()
{
    CarteiraSeguimento c;
    frmRelatoriosClientes w;
    QCOMPARE(child<QLineEdit>(&w, "txtHelp")->text(), QStringLiteral("74"));
    QFile pagina(pastaAjuda() + QStringLiteral("/74.html"));
    QVERIFY(pagina.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(pagina.readAll()).contains(QStringLiteral("Relatório de Clientes")));
}

DALMOR_TEST_MAIN(TstRelatorioClientes)
#include "tst_relatorio_clientes.moc"
