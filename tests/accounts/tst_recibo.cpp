/*
 * Checks the commission receipt at two levels: recibo::compoe is called directly for the wording,
 * and the paid commissions window is driven by clicks for the rest. A window test fills a database
 * through Corretora, sets the filter through Janela and presses cmdRecibo, which reads the list
 * itself. It then compares the messages, the dialogs shown and the receipt columns of cartas.
 * Tests that slow, cut short or disturb the reading swap the DataControl slicing for the length of
 * the click and put the old one back before checking the outcome.
 */
#include "support.h"

#include "accounts/dtrRecibo.h"
#include "accounts/frmComissoesPagas.h"
#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/report/reportwindow.h"
#include "platform/widgets/maskedbox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <thread>

#include <sqlite3.h>

using namespace testsupport;

namespace {

// Seeds the broker, a person (PEDRO), a company (VENDAS) and their paid commissions. The amounts
// are picked so that a month alone decides the outcome for PEDRO: March adds up to 1.234,56, May
// has nothing, June is negative and July passes the largest amount accepted.
struct Corretora {
    ProgramFolder pf;
    qint64 pedro = 0;
    qint64 empresa = 0;
    Corretora()
    {
        // The spaces around name and city are deliberate: the receipt is expected to read
        // "CORRETORA MODELO" and "SANTOS, ", so they must be trimmed on the way.
        pf.exec("update parametros set nome = ' CORRETORA MODELO ', cidade = ' SANTOS '");
        pf.exec("update produtores set nome = 'A CORRETORA' where corretora = '1'");
        pedro = pf.insert("insert into produtores (nome, corretora, pessoa, nomecompleto, cpf) "
                          "values ('PEDRO', '0', 'F', 'PEDRO DE SOUZA', '529.982.247-25')");
        // The CNPJ holds nothing but the mask's punctuation and places, which has to count as no
        // document at all.
        empresa = pf.insert("insert into produtores (nome, corretora, pessoa, nomecompleto, cnpj) "
                            "values ('VENDAS', '0', 'J', 'VENDAS LTDA', '__.___.___/____-__')");
        for (const auto &[produtor, pago, valor] : {std::tuple{pedro, "2024-03-05", 1000.0},
                                                   std::tuple{pedro, "2024-03-20", 234.56},
                                                   std::tuple{pedro, "2024-04-02", 99.0},
                                                   std::tuple{empresa, "2024-03-10", 10.0},
                                                   std::tuple{pedro, "2024-06-10", -150.0},
                                                   std::tuple{pedro, "2024-07-10", 9999999999.99},
                                                   std::tuple{pedro, "2024-07-11", 0.01}})
            pf.exec("insert into comissoes (cliente, vencimento, vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                    "values ('JOSE', '2024-03-01', 50, ?, ?, 1, '2024-03-01', ?)",
                    {valor, produtor, pago});
    }
};

// Opens the window and fills its filter as a user would, without pressing cmdOK. An empty inicio
// or produtor leaves the matching box unticked, which is how the refusals for a missing period or
// producer are reached.
struct Janela {
    frmComissoesPagas w;
    Janela(const QString &produtor, const QString &inicio = "01/03/2024", const QString &fim = "31/03/2024")
    {
        w.show();
        if (!inicio.isEmpty()) {
            clica(&w, "chkPeriodo");
            child<widgets::MaskedBox>(&w, "mskInicio")->setText(inicio);
            child<widgets::MaskedBox>(&w, "mskFinal")->setText(fim);
        }
        if (!produtor.isEmpty()) {
            clica(&w, "chkProdutor");
            auto *c = child<QComboBox>(&w, "cmbProdutores");
            // The producer is picked by the name shown, so it must match the combo's text exactly;
            // findText gives -1 for an unknown name, and that leaves nothing selected.
            c->setCurrentIndex(c->findText(produtor));
        }
    }
};

} // namespace

class TstRecibo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots as tests, and calls the slot with the same name plus _data
    // first to fill the rows that QFETCH reads. Renaming one of a pair without the other breaks
    // the link.
    void textosDoRecibo_data();
    void textosDoRecibo();
    void recusas_data();
    void recusas();
    void reciboDoProdutorImpresso();
    void reciboSoDeListaLidaInteira_data();
    void reciboSoDeListaLidaInteira();
    void reciboComAOutraEstacaoSalvando();
    void reciboDeListaDanificada();
    void maiorValorPorExtenso();
    void cidadeLongaCabeNaColuna();
};

// The column pessoa decides both the verb ("Recebi" for F, "Recebemos" for J) and which document
// is printed; documento is the whole line expected, empty when there is none.
void TstRecibo::textosDoRecibo_data()
{
    QTest::addColumn<QString>("pessoa");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<QString>("comeco");
    QTest::addColumn<QString>("documento");
    QTest::newRow("pessoa com CPF") << "F" << "529.982.247-25" << "" << "Recebi de " << "CPF: 529.982.247-25";
    // The other document is filled in here, and in "empresa sem CNPJ", to prove that it never
    // stands in for the missing one.
    QTest::newRow("pessoa sem CPF") << "F" << "___.___.___-__" << "11.222.333/0001-81" << "Recebi de " << "";
    QTest::newRow("empresa") << "J" << "" << "11.222.333/0001-81" << "Recebemos de " << "CNPJ: 11.222.333/0001-81";
    QTest::newRow("empresa sem CNPJ") << "J" << "529.982.247-25" << "__.___.___/____-__" << "Recebemos de " << "";
    // Older files left the places blank.
    QTest::newRow("pessoa com CPF em branco") << "F" << "   .   .   -  " << "" << "Recebi de " << "";
    QTest::newRow("empresa com CNPJ em branco") << "J" << "" << "  .   .   /    -  " << "Recebemos de " << "";
}

void TstRecibo::textosDoRecibo()
{
    QFETCH(QString, pessoa);
    QFETCH(QString, cpf);
    QFETCH(QString, cnpj);
    QFETCH(QString, comeco);
    QFETCH(QString, documento);
    // The amount goes in as whole cents, so 123456 becomes R$ 1.234,56. Name and city are passed
    // with spaces around them to check the trimming, and the last argument dates the city line.
    const recibo::Textos t = recibo::compoe(" CORRETORA ", " SANTOS ", {pessoa, "FULANO DE TAL", cpf, cnpj},
                                            123456, "01/03/2024", "31/03/2024", QDate(2024, 3, 5));
    QCOMPARE(t.texto, comeco + "CORRETORA a importância de R$ 1.234,56 (Um Mil Duzentos e Trinta e Quatro Reais e "
                               "Cinquenta e Seis Centavos), referente a comissões de venda do período de 01/03/2024 "
                               "até 31/03/2024.");
    QCOMPARE(t.valor, QStringLiteral("R$ 1.234,56"));
    QCOMPARE(t.produtor, QStringLiteral("FULANO DE TAL"));
    QCOMPARE(t.cidade, QStringLiteral("SANTOS, 5 de Março de 2024."));
    QCOMPARE(t.cpf, documento);
    // Composing the text also has an effect outside its result: the shared Rotinas::wn_mes is
    // expected to hold 3, for March, afterwards.
    QCOMPARE(Rotinas::wn_mes, 3);
}

// One row for each reason to refuse, with the filter that leads to it and the exact message. An
// empty inicio means no period and an empty produtor means no producer.
void TstRecibo::recusas_data()
{
    QTest::addColumn<QString>("produtor");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem período") << "PEDRO" << "" << "" << "É necessário selecionar um período para emitir o recibo.";
    QTest::newRow("sem produtor") << "" << "01/03/2024" << "31/03/2024"
                                  << "É necessário selecionar um produtor para emitir o recibo.";
    // The broker has no payments in the seed either, so this row also fixes the order of the
    // checks: being the broker must be reported before having nothing to pay.
    QTest::newRow("corretora") << "A CORRETORA" << "01/03/2024" << "31/03/2024"
                               << "Produtor para emissão de recibo não pode ser a Corretora.";
    QTest::newRow("nada pago") << "PEDRO" << "01/05/2024" << "31/05/2024"
                               << "Não há comissões para emissão do recido neste período e/ou para este produtor.";
    // June holds a single payment of -150,00. The list is not empty, so the refusal has to come
    // from the total and not from the number of rows.
    QTest::newRow("restituições maiores") << "PEDRO" << "01/06/2024" << "30/06/2024"
                                          << "O valor do recibo deve ser maior que zero.";
    QTest::newRow("além do extenso") << "PEDRO" << "01/07/2024" << "31/07/2024"
                                     << "O valor do recibo não pode passar de R$ 9.999.999.999,99, o maior valor que "
                                        "se escreve por extenso.";
    // February has no day 31. The date is refused before the list is read, unlike in the other
    // rows.
    QTest::newRow("data inválida") << "PEDRO" << "01/03/2024" << "31/02/2024" << "Data de final da consulta inválida.";
}

void TstRecibo::recusas()
{
    QFETCH(QString, produtor);
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, mensagem);
    // Declared before the window so that the producers are in the file when the window opens, and
    // so that the window is destroyed first, locals going in reverse order.
    Corretora c;
    MessageRecorder rec;
    ModalDriver modal;
    Janela j(produtor, inicio, fim);
    clica(&j.w, "cmdRecibo");
    QCOMPARE(rec.texts(), QStringList{mensagem});
    QVERIFY(modal.shown().isEmpty());
    // A refusal must leave cartas untouched. A null column comes back as an empty QString, which
    // compares equal to QString().
    QCOMPARE(c.pf.scalar("select texto_recibo from cartas").toString(), QString());
    // The list was read all the same (unless its dates were refused).
    QCOMPARE(j.w.findChild<QWidget *>("fraConsulta")->isVisible(), !mensagem.startsWith("Data"));
}

void TstRecibo::reciboDoProdutorImpresso()
{
    Corretora c;
    // The city line carries the day of issue and not a date of the period, so today is pinned to
    // 15 April while the payments are from March.
    FixedToday dia(QDate(2024, 4, 15));
    MessageRecorder rec;
    ModalDriver modal;
    Janela j("PEDRO");
    report::Document doc;
    // The report is a modal dialog, so the click on cmdRecibo does not return until it closes.
    // What looks at it and closes it must be in place before the click.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("dtrRecibo"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Recibo de Pagamento de Comissão ao Produtor"));
        // Copied into a local of the test, so the pages can still be examined once the window is
        // closed.
        doc = qobject_cast<report::ReportWindow *>(d)->document();
        QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton);
    });
    clica(&j.w, "cmdRecibo");
    QVERIFY(rec.messages().isEmpty());
    // The two March payments, 1000,00 and 234,56, make up the 1.234,56 of the receipt.
    QCOMPARE(j.w.dtaComissoes->recordCount(), 2);
    const QString texto = "Recebi de CORRETORA MODELO a importância de R$ 1.234,56 (Um Mil Duzentos e Trinta e "
                          "Quatro Reais e Cinquenta e Seis Centavos), referente a comissões de venda do período de "
                          "01/03/2024 até 31/03/2024.";
    QCOMPARE(c.pf.scalar("select texto_recibo from cartas").toString(), texto);
    // Joining with || gives null as soon as one part is null, so this one comparison also proves
    // that the four columns were filled.
    QCOMPARE(c.pf.scalar("select valor_recibo || '|' || produtor_recibo || '|' || cidade_recibo || '|' || cpf_recibo "
                         "from cartas").toString(),
             QStringLiteral("R$ 1.234,56|PEDRO DE SOUZA|SANTOS, 15 de Abril de 2024.|CPF: 529.982.247-25"));
    QCOMPARE(doc.pages.size(), 1);
    const report::Page &p = doc.pages.first();
    QVERIFY(p.find("RECIBO"));
    QVERIFY(p.find("R$ 1.234,56"));
    QVERIFY(p.find("Para maior clareza, firmo o presente,"));
    QVERIFY(p.find("PEDRO DE SOUZA"));
    QVERIFY(p.find("CPF: 529.982.247-25"));
    const double margem = report::fromTwips(500);
    const report::Placed *valor = p.fromSource("valor_recibo").value(0);
    // Positions are expected in twips from the page's left edge: 500 of margin plus the field's
    // own offset.
    QCOMPARE(valor->rect.left(), margem + report::fromTwips(6917));
    QCOMPARE(valor->align, report::Align::Right);
    QCOMPARE(p.fromSource("cidade_recibo").value(0)->rect.top(), margem + report::fromTwips(5896));
    // The body wraps within its box.
    QVERIFY(p.fromSource("texto_recibo").value(0)->wrap);
    // A company whose CNPJ is only the empty mask.
    Janela empresa("VENDAS");
    // The second receipt opens a dialog of its own, which needs its own answer.
    modal.onNext([&](QDialog *d) { QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton); });
    clica(&empresa.w, "cmdRecibo");
    // The first receipt left PEDRO's CPF in this column, so an empty value also shows that a new
    // receipt clears what the last one wrote.
    QCOMPARE(c.pf.scalar("select cpf_recibo from cartas").toString(), QString());
    QVERIFY(c.pf.scalar("select texto_recibo from cartas").toString().startsWith("Recebemos de CORRETORA MODELO a importância de R$ 10,00 (Dez Reais)"));
}

// "Recibo" reads the list again first: given up (Cancelar) or failed, it
// makes no receipt, though the list shown is another producer's.
void TstRecibo::reciboSoDeListaLidaInteira_data()
{
    QTest::addColumn<bool>("falha");
    QTest::newRow("cancelada") << false;
    QTest::newRow("arquivo ocupado") << true;
}

void TstRecibo::reciboSoDeListaLidaInteira()
{
    QFETCH(bool, falha);
    Corretora c;
    // Adds 30000 payments of 0,01 to PEDRO in March, enough rows for the reading to be stopped or
    // refused partway.
    c.pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 30000) "
              "insert into comissoes (cliente, vencimento, vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
              "select 'JOSE', '2024-03-01', 5, 0.01, ?, 1, '2024-03-01', '2024-03-15' from n",
              {c.pedro});
    MessageRecorder rec;
    ModalDriver modal;
    Janela j("VENDAS");
    {
        ProgressAnswer segue;
        clica(&j.w, "cmdOK");
    }
    QCOMPARE(child<QLabel>(&j.w, "lblTotProdutores")->text(), QStringLiteral("10,00"));
    auto *produtores = child<QComboBox>(&j.w, "cmbProdutores");
    // Changes the producer without pressing cmdOK: the screen still shows the 10,00 of VENDAS
    // while the filter already says PEDRO. A receipt made from the list on screen would be for the
    // wrong producer.
    produtores->setCurrentIndex(produtores->findText("PEDRO"));
    // A short wait makes the locked file fail quickly; the former value is kept to be put back.
    const int espera = db::setLockWait(10);
    db::Connection outra(c.pf.dataFile());
    // Its keys read slowly behind the first rows: the cancel may come then.
    const db::DataControl::Slicing antes = db::DataControl::setSlicing(
        {0, 64, 64, [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, true, 60000});
    {
        // Answering false cancels. In the locked case the answer is true, so that the lock, and
        // not a cancel, is what stops the reading.
        ProgressAnswer cancela([falha](const QString &) { return falha; });
        if (falha)
            QVERIFY(outra.exec("begin exclusive"));
        clicaSemEsperar(&j.w, "cmdRecibo");
        if (falha)
            outra.exec("rollback");
    }
    // Both settings outlive the test, and a failed QCOMPARE returns at once, so they are restored
    // before the comparisons below.
    db::DataControl::setSlicing(antes);
    db::setLockWait(espera);
    QVERIFY(modal.shown().isEmpty());
    // Each column is wrapped in coalesce because a null on one side of || would make the whole
    // null and hide text in the other.
    QCOMPARE(c.pf.scalar("select coalesce(texto_recibo, '') || coalesce(valor_recibo, '') from cartas").toString(),
             QString());
    // A cancel is the user's own choice and stays silent; a failed reading gives exactly one
    // message.
    QCOMPARE(rec.texts().size(), falha ? 1 : 0);
    if (falha)
        QVERIFY2(rec.texts().first().startsWith("Não foi possível ler"), qPrintable(rec.texts().first()));
    QVERIFY(!j.w.wl_ok);
}

// The other station saves one of the producer's commissions while the
// receipt's list is read: the receipt is of the total the file then holds,
// neither refused as nothing nor made of the total read before the save.
void TstRecibo::reciboComAOutraEstacaoSalvando()
{
    Corretora c;
    // PEDRO's March total becomes 1.234,56 plus 30000 times 0,01, which is 1.534,56.
    c.pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 30000) "
              "insert into comissoes (cliente, vencimento, vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
              "select 'JOSE', '2024-03-01', 5, 0.01, ?, 1, '2024-03-01', '2024-03-15' from n",
              {c.pedro});
    const qint64 mil = c.pf.scalar("select codcomissao from comissoes where vlprodutor = 1000").toLongLong();
    FixedToday dia(QDate(2024, 4, 15));
    MessageRecorder rec;
    ModalDriver modal;
    Janela j("PEDRO");
    db::Connection outra(c.pf.dataFile());
    sqlite3 *estacao = outra.handle();
    // Atomic so that the count holds even if the hook is called from another thread.
    std::atomic<int> fatias = 0;
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 1024, 1024, [&] {
        // The count equals 3 just once, so the save happens a single time and after the reading
        // has begun.
        if (++fatias == 3)
            sqlite3_exec(estacao, ("update comissoes set vlprodutor = 2000 where codcomissao = " + QByteArray::number(mil)).constData(),
                         nullptr, nullptr, nullptr);
    }});
    modal.onNext([&](QDialog *d) { QTest::mouseClick(child<QPushButton>(d, "close"), Qt::LeftButton); });
    {
        ProgressAnswer segue;
        clica(&j.w, "cmdRecibo");
    }
    db::DataControl::setSlicing(antes);
    // Without three slices the save would not have run and the test would prove nothing.
    QVERIFY(fatias >= 3);
    QVERIFY2(rec.messages().isEmpty(), qPrintable(rec.texts().join('|')));
    // Raising one payment from 1000 to 2000 takes 1.534,56 to 2.534,56. The label on screen must
    // agree, so list and receipt come from the same reading.
    QCOMPARE(c.pf.scalar("select valor_recibo from cartas").toString(), QStringLiteral("R$ 2.534,56"));
    QCOMPARE(child<QLabel>(&j.w, "lblTotProdutores")->text(), QStringLiteral("2.534,56"));
}

// A long list whose keys cannot all be read (a damaged page) has no whole
// total: the receipt says why it was not made, not that the total is zero.
void TstRecibo::reciboDeListaDanificada()
{
    Corretora c;
    c.pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 30000) "
              "insert into comissoes (cliente, vencimento, vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
              "select 'JOSE', '2024-03-01', 5, 0.01, ?, 1, '2024-03-01', '2024-03-15' from n",
              {c.pedro});
    // The page to damage is found through dbstat, a table that SQLite has only when built with it;
    // without it the test is skipped, not failed.
    if (!hasPageTable(c.pf.dataFile()))
        QSKIP("this SQLite has no dbstat table to find a page with");
    // Done after the inserts and before the window opens, so the window meets the damage on its
    // first reading.
    QVERIFY(damageTablePage(c.pf.dataFile(), "comissoes", 0.75) > 0);
    FixedToday dia(QDate(2024, 4, 15));
    MessageRecorder rec;
    ModalDriver modal;
    Janela j("PEDRO");
    const db::DataControl::Slicing antes = db::DataControl::setSlicing({0, 1024, 1024, {}});
    {
        ProgressAnswer segue;
        clica(&j.w, "cmdRecibo");
    }
    db::DataControl::setSlicing(antes);
    QVERIFY(modal.shown().isEmpty());
    QCOMPARE(c.pf.scalar("select texto_recibo from cartas").toString(), QString());
    QVERIFY2(rec.texts().size() == 1 && rec.texts().first().contains("danificado"), qPrintable(rec.texts().join('|')));
}

void TstRecibo::maiorValorPorExtenso()
{
    // The figure and the words come from the same cents.
    const recibo::Textos t = recibo::compoe("X", "SANTOS", {"F", "", "", ""}, 999999999999LL, "01/07/2024",
                                            "31/07/2024", QDate(2024, 7, 31));
    // 999999999999 cents is the largest amount accepted; the July row of the refusals is one cent
    // above it.
    QCOMPARE(t.valor, QStringLiteral("R$ 9.999.999.999,99"));
    QVERIFY2(t.texto.contains("R$ 9.999.999.999,99 (Nove Bilhões") && t.texto.contains("Noventa e Nove Centavos)"),
             qPrintable(t.texto));
}

void TstRecibo::cidadeLongaCabeNaColuna()
{
    const recibo::Textos t = recibo::compoe("X", "SÃO JOSÉ DOS CAMPOS DO NORTE DO ESTADO", {"F", "", "", ""}, 100,
                                            "01/09/2024", "30/09/2024", QDate(2024, 9, 30));
    // The date part, ", 30 de Setembro de 2024.", takes 25 characters and the city 38, 63 in all.
    // To fit 50 the city is cut to its first 25, ending in "DO NO", and the date stays whole.
    QCOMPARE(t.cidade.size(), 50);
    QVERIFY(t.cidade.endsWith(", 30 de Setembro de 2024."));
}

// The class with Q_OBJECT is declared in a .cpp, so the code moc generates for it has to be
// included here, after the class.
DALMOR_TEST_MAIN(TstRecibo)
#include "tst_recibo.moc"
