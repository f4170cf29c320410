/*
 * Prints the four follow-up lists, renewals, policies without an end date, inactive policies and
 * policies to be issued, and compares the reports with the portfolio's data. Each test creates a
 * CarteiraSeguimento, adds rows if it needs them, shows the form and calls imprime, which gathers
 * the report document and window title in an Impresso while the report is open. The tests then
 * read printed fields by their source name, or measure positions and fonts. One test goes further
 * and prints to a PDF, whose text it reads back.
 */
#include "carteira_seguimento.h"

#include "followup/frmApolicesPendentes.h"
#include "followup/frmInativos.h"
#include "followup/frmRenovacao.h"
#include "followup/frmSegurosSemVencimento.h"
#include "platform/report/reportwindow.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// What a report window showed: its document, read when it opened.
struct Impresso {
    // Stays empty when no report opens, so the comparisons in the tests fail on missing texts.
    report::Document doc;
    QString titulo;
    // A column's texts over every page, in the order printed.
    QStringList coluna(const QString &nome) const
    {
        // A field printed blank adds an empty string for its row, while a field that was not
        // placed at all gives an empty list. The tests rely on the difference: renovacoes expects
        // four blank codes, inativos expects no code field.
        QStringList v;
        for (const report::Page &p : doc.pages)
            for (const report::Placed *m : p.fromSource(nome))
                v << m->text;
        return v;
    }
    // Gives null when no page has the field. The result refers to an item of doc, so keep the
    // Impresso alive while using it.
    const report::Placed *primeiro(const QString &nome) const
    {
        for (const report::Page &p : doc.pages) {
            const auto l = p.fromSource(nome);
            if (!l.isEmpty())
                return l.first();
        }
        return nullptr;
    }
};

// alem runs while the report window is still open, after the document and title have been taken.
// The callback is queued before the click because the click returns only once the window is
// closed.
Impresso imprime(QWidget *janela, const std::function<void(report::ReportWindow *)> &alem = {})
{
    Impresso i;
    ModalDriver modal;
    modal.onNext([&i, alem](QDialog *d) {
        auto *r = qobject_cast<report::ReportWindow *>(d);
        QVERIFY(r);
        i.doc = r->document();
        i.titulo = r->windowTitle();
        if (alem)
            alem(r);
        d->reject();
    });
    clica(janela, "cmdImprime");
    return i;
}

void mostra(QWidget *w)
{
    w->show();
    QApplication::processEvents();
}

} // namespace

class TstRelatoriosSeguimento : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void renovacoes();
    void renovacoesComCodigo();
    void desenhoDaRenovacao();
    void semVencimento();
    void inativos();
    void apolicesAEmitir();
    void renovacoesEmPdf();
};

// The policies print by end of cover, from 28/02 to 02/04/2027. PALIO ends on 10/03/2027, inside
// that span, but is inactive and stays out, as do SAUDE and VIDA, which have no end date.
void TstRelatoriosSeguimento::renovacoes()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    const Impresso i = imprime(&w);
    QCOMPARE(i.titulo, QStringLiteral("Relatório de Renovações"));
    QCOMPARE(i.doc.name, QStringLiteral("dtrTodos"));
    QVERIFY(i.doc.pages.value(0).find(QStringLiteral("Relatório de Seguros a Vencer")));
    // CIVIC's insurer and producer are gone: it prints all the same.
    QCOMPARE(i.coluna("modelo"), (QStringList{"CIVIC", "GOL 1.0", "CASA PRAIA", "UNO"}));
    QCOMPARE(i.coluna("final"), (QStringList{"28/02/2027", "05/03/2027", "20/03/2027", "02/04/2027"}));
    QCOMPARE(i.coluna("nome"), (QStringList{"Ana Lima", "Ana Lima", "João D'Ávila", "Carlos Souza"}));
    QCOMPARE(i.coluna("nome_seguradora"), (QStringList{"", "PORTO SEGURO", "ALLIANZ", "PORTO SEGURO"}));
    QCOMPARE(i.coluna("nome_produtor"), (QStringList{"", "CORRETORA", "JOÃO VENDAS", "JOÃO VENDAS"}));
    // Number and item; number alone; none (an item without number prints nothing).
    QCOMPARE(i.coluna("apolice_item"), (QStringList{"Apólice: AP-8", "Apólice: AP-1 / 12", "", ""}));
    // An unknown claim mark prints nothing.
    QCOMPARE(i.coluna("descr"), (QStringList{"", "Houve sinistro nesta vigência", "Sem sinistro nesta vigência",
                                             "Sem sinistro nesta vigência"}));
    // The code field is part of this layout and prints blank until chkExibeCodigo is ticked, as
    // renovacoesComCodigo does.
    QCOMPARE(i.coluna("clientes_codigo"), (QStringList{"", "", "", ""}));
    QCOMPARE(i.coluna("placa"), (QStringList{"", "ABC-1234", "", "XYZ-9876"}));
    QCOMPARE(i.coluna("fones").value(1), QStringLiteral("(11) 5555-A"));
}

// Sorts the list by code and ticks the code box before printing. cmdOrdenar has to be pressed
// after the option is chosen, so that the list is in the new order when the report is made.
void TstRelatoriosSeguimento::renovacoesComCodigo()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    QTest::mouseClick(child<QRadioButton>(&w, "optCodigo"), Qt::LeftButton);
    clica(&w, "cmdOrdenar");
    auto *chk = child<QCheckBox>(&w, "chkExibeCodigo");
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
    const Impresso i = imprime(&w);
    // The order of the list on screen.
    QCOMPARE(i.coluna("modelo"), (QStringList{"CIVIC", "GOL 1.0", "CASA PRAIA", "UNO"}));
    const QString ana = QString::number(c.ana);
    // Ana holds two of the policies, so her code is printed twice, once in each block.
    QCOMPARE(i.coluna("clientes_codigo"), (QStringList{ana, ana, QString::number(c.joao), QString::number(c.carlos)}));
    const report::Placed *codigo = i.primeiro(QStringLiteral("clientes_codigo"));
    QVERIFY(codigo->font.bold);
    QCOMPARE(codigo->font.size, 9.0);
}

// Measures the first block of the renewal report. Distances are centimetres times 100, rounded to
// avoid floating point noise.
void TstRelatoriosSeguimento::desenhoDaRenovacao()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    const Impresso i = imprime(&w);
    const report::Page &p = i.doc.pages.value(0);
    const report::Placed *titulo = p.find(QStringLiteral("Relatório de Seguros a Vencer"));
    QVERIFY(titulo);
    QVERIFY(titulo->font.bold);
    QCOMPARE(titulo->font.size, 12.0);
    QVERIFY(p.find(QStringLiteral("Data:")) && p.find(QStringLiteral("Pág:")));
    const report::Placed *data = i.primeiro(QStringLiteral("final"));
    const report::Placed *nome = i.primeiro(QStringLiteral("nome"));
    const report::Placed *fones = i.primeiro(QStringLiteral("fones"));
    const report::Placed *modelo = i.primeiro(QStringLiteral("modelo"));
    const report::Placed *descr = i.primeiro(QStringLiteral("descr"));
    // These pointers are null for a field that was not printed, so they are checked together
    // before the measurements use them.
    QVERIFY(data && nome && fones && modelo && descr);
    // A twip is 1/1440 inch, so 500 twips are about 0.88 cm. The columns are measured from this
    // left margin: the date at 0.10 cm, the name at 2.20 and the phones at 10.50.
    const double margem = report::fromTwips(500);
    QCOMPARE(qRound(data->rect.left() * 100), qRound((margem + 0.10) * 100));
    QCOMPARE(qRound((nome->rect.left() - margem) * 100), 220);
    QCOMPARE(qRound((fones->rect.left() - margem) * 100), 1050);
    QCOMPARE(qRound((modelo->rect.top() - nome->rect.top()) * 100), 40);
    QCOMPARE(qRound((descr->rect.top() - nome->rect.top()) * 100), 130);
    QVERIFY(data->font.bold);
    QCOMPARE(data->font.size, 6.75);
    QCOMPARE(descr->font.family, QStringLiteral("Arial"));
    // One block of 1.90 cm per policy.
    const auto nomes = p.fromSource(QStringLiteral("nome"));
    QCOMPARE(qRound((nomes.at(1)->rect.top() - nomes.at(0)->rect.top()) * 100), 190);
}

// optAmbos brings active and inactive policies together: VIDA is active, SAUDE is not. The choice
// takes effect when cmdOK is pressed.
void TstRelatoriosSeguimento::semVencimento()
{
    CarteiraSeguimento c;
    frmSegurosSemVencimento w;
    mostra(&w);
    QTest::mouseClick(child<QRadioButton>(&w, "optAmbos"), Qt::LeftButton);
    clica(&w, "cmdOK");
    const Impresso i = imprime(&w);
    QCOMPARE(i.titulo, QStringLiteral("Relatório de Seguros Sem Vencimento"));
    QVERIFY(i.doc.pages.value(0).find(QStringLiteral("Relatório de Seguros Sem Vencimento")));
    QCOMPARE(i.coluna("modelo"), (QStringList{"SAUDE", "VIDA"}));
    QCOMPARE(i.coluna("inicio"), (QStringList{"01/02/2026", "01/05/2026"}));
    // This layout prints the start of cover and has no field for the end, hence an empty list and
    // not two blanks.
    QCOMPARE(i.coluna("final"), QStringList{});
    QCOMPARE(i.coluna("apolice_item"), (QStringList{"Apólice: S-6 / 2", "Apólice: V-5"}));
}

void TstRelatoriosSeguimento::inativos()
{
    CarteiraSeguimento c;
    frmInativos w;
    mostra(&w);
    const Impresso i = imprime(&w);
    QCOMPARE(i.titulo, QStringLiteral("Relatório de Seguros Inativos"));
    QVERIFY(i.doc.pages.value(0).find(QStringLiteral("Relatório de Seguros Inativos")));
    // SAUDE has no end date and comes before PALIO, with its date printed blank.
    QCOMPARE(i.coluna("modelo"), (QStringList{"SAUDE", "PALIO"}));
    QCOMPARE(i.coluna("final"), (QStringList{"", "10/03/2027"}));
    QCOMPARE(i.coluna("nome_produtor"), (QStringList{"JOÃO VENDAS", "CORRETORA"}));
    // Fields of the renewal report that this layout leaves out.
    for (const char *ausente : {"apolice_item", "descr", "clientes_codigo"})
        QCOMPARE(i.coluna(QString::fromLatin1(ausente)), QStringList{});
}

// The list holds policies that have no policy number yet. CASA PRAIA and UNO come with the
// portfolio, and ARGO is inserted without a number before the form opens. ARGO starts on
// 10/01/2026, so it prints first.
void TstRelatoriosSeguimento::apolicesAEmitir()
{
    CarteiraSeguimento c;
    // Two with the same start print by start alone.
    c.pf.exec("insert into seguros (cliente, ativo, naorenova, inicio, final, modelo, seguradora, produtor) "
              "values (?, '1', 0, '2026-01-10', '2027-01-10', 'ARGO', ?, 1)", {c.marcia, c.porto});
    frmApolicesPendentes w;
    mostra(&w);
    const Impresso i = imprime(&w);
    QCOMPARE(i.titulo, QStringLiteral("Relatório de Apólices a Emitir"));
    QVERIFY(i.doc.pages.value(0).find(QStringLiteral("Relatório de Apólices a Emitir")));
    QCOMPARE(i.coluna("inicio"), (QStringList{"10/01/2026", "20/03/2026", "02/04/2026"}));
    // No plate: the description and one blank.
    QCOMPARE(i.coluna("descricao_seguro"), (QStringList{"ARGO ", "CASA PRAIA ", "UNO XYZ-9876"}));
    QCOMPARE(i.coluna("nome_seguradora"), (QStringList{"PORTO SEGURO", "ALLIANZ", "PORTO SEGURO"}));
    const auto inicios = i.doc.pages.value(0).fromSource(QStringLiteral("inicio"));
    // Each policy takes 1.11 cm here, less than the 1.90 cm block of the renewal report.
    QCOMPARE(qRound((inicios.at(1)->rect.top() - inicios.at(0)->rect.top()) * 100), 111);
}

void TstRelatoriosSeguimento::renovacoesEmPdf()
{
    CarteiraSeguimento c;
    frmRenovacao w;
    mostra(&w);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("renovacoes.pdf"));
    PrinterToPdf impressora(pdf);
    imprime(&w, [](report::ReportWindow *r) { QVERIFY(r->printReport()); });
    const QString texto = pdfText(pdf);
    // The expected texts are UTF-8 literals and are converted before the search; otherwise the
    // accented ones could not match.
    for (const char *esperado : {"Relatório de Seguros a Vencer", "Apólice: AP-1 / 12", "GOL 1.0", "CASA PRAIA", "João D'Ávila",
                                 "Seguradora:", "Produtor:", "JOÃO VENDAS", "Houve sinistro nesta vigência"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    // CIVIC ends first and UNO last, so the PDF has to keep the order of the list.
    QVERIFY(texto.indexOf(QStringLiteral("CIVIC")) < texto.indexOf(QStringLiteral("UNO")));
}

DALMOR_TEST_MAIN(TstRelatoriosSeguimento)
#include "tst_relatorios_seguimento.moc"
