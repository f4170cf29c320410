/*
 * Checks that a long client name stays readable in the two windows that show a send list. Each
 * data row builds a fresh folder with one client and one policy that ends in the month init() puts
 * in Rotinas, so the list of the window holds that one client. The window is opened, checked
 * against the screen, shrunk to its smallest size, and the name cell is then measured against the
 * grid's viewport. A name that does not fit must come back whole from the hover text.
 */
#include "support.h"

#include "common/rotinas.h"
#include "envelopes/selecao_envio.h"
#include "mailings/frmImprimeCarta.h"
#include "mailings/frmImprimeEtiquetasAniversario.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/datagrid.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>
#include <memory>

using namespace testsupport;

class TstListasEnvio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void nomeLongoInteiroOuNaDica_data();
    void nomeLongoInteiroOuNaDica();
};

void TstListasEnvio::init()
{
    // The policy inserted by the test ends on 2024-05-20, inside this month and year. Moving one
    // without the other would break the check that the list holds one record.
    Rotinas::wn_mes = 5;
    Rotinas::wn_ano = 2024;
    Rotinas::wc_tipo_envio = "Renovacao";
}

void TstListasEnvio::nomeLongoInteiroOuNaDica_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("nome");
    const QString longo = QStringLiteral("MARIA DOS SANTOS VALENTE DA SAMPAIO DOS AGUIAR");
    const QString medio = QStringLiteral("JOSE VALENTE DA SAMPAIO DOS AGUIAR");
    for (const char *janela : {"Imprime Cartas", "Imprime Etiquetas Renovação"}) {
        for (const QString &nome : {longo, medio, QStringLiteral("ANA")})
            QTest::addRow("%s, %d letras", janela, int(nome.size())) << QString::fromUtf8(janela) << nome;
    }
}

// On the smallest screen, a client's name in the send list is whole in
// view, or cut with its "…" in view and whole on hover; never under the
// scroll bar.
void TstListasEnvio::nomeLongoInteiroOuNaDica()
{
    QFETCH(QString, janela);
    QFETCH(QString, nome);
    ProgramFolder pf;
    const qint64 cliente = pf.insertRow("clientes", {{"nome", nome}, {"nomeordem", nome.toLower()}});
    pf.insertRow("seguros", {{"cliente", cliente}, {"final", "2024-05-20"}, {"naorenova", 0}, {"ativo", "1"}});
    // Owns whichever window is built below; lista points into that window and is valid while it
    // lives.
    std::unique_ptr<QDialog> w;
    envelopes::ListaEnvio *lista = nullptr;
    if (janela == QLatin1String("Imprime Cartas")) {
        auto *c = new frmImprimeCarta;
        lista = c->lista;
        w.reset(c);
    } else {
        auto *e = new frmImprimeEtiquetasAniversario;
        lista = e->lista;
        w.reset(e);
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QCOMPARE(w->windowTitle(), janela);
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(w->frameGeometry()));
    // As narrow as the window goes.
    w->resize(w->minimumSizeHint());
    // A window takes its new size through events, hence the retry. resize() does not go below
    // minimumSize(), so the expected size is the larger of hint and minimum.
    QTRY_COMPARE(w->size(), w->minimumSizeHint().expandedTo(w->minimumSize()));
    auto *grade = lista->dbgClientes;
    QCOMPARE(lista->dtaClientes->recordCount(), 1);
    const QModelIndex celula = grade->model()->index(0, 0);
    QCOMPARE(celula.data().toString(), nome);
    const QRect cela = grade->visualRect(celula);
    // The column ends inside the view, where its "…" is seen.
    QVERIFY2(cela.right() <= grade->viewport()->rect().right(),
             qPrintable(QStringLiteral("%1 > %2").arg(cela.right()).arg(grade->viewport()->rect().right())));
    // The width the cell asks for fits in the column, so the name is drawn whole and no hover text
    // is required.
    if (grade->sizeHintForIndex(celula).width() <= cela.width())
        return;
    QCOMPARE(dicaEm(grade, cela.center()), nome);
}

DALMOR_TEST_MAIN_1024X768(TstListasEnvio)
#include "tst_listas_envio.moc"
