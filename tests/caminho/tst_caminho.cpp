#include "support.h"

#include "common/rotinas.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;
using widgets::MaskedBox;

namespace {

// Runs a main-window command as the user does: its toolbar button or menu
// item, which must be enabled.
void usa(frmPrincipal &w, const QString &comando)
{
    if (auto *b = w.findChild<QToolButton *>(comando)) {
        QVERIFY2(b->isEnabled(), qPrintable(comando));
        QTest::mouseClick(b, Qt::LeftButton);
        return;
    }
    auto *a = child<QAction>(&w, comando);
    QVERIFY2(a && a->isEnabled(), qPrintable(comando));
    a->trigger();
}

// Picks an entry of a combo by its text, as a click on the list does.
void escolhe(QWidget *janela, const QString &combo, const QString &item)
{
    auto *c = child<QComboBox>(janela, combo);
    const int i = c->findText(item);
    QVERIFY2(i >= 0, qPrintable(combo + QStringLiteral(": ") + item));
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
}

// Answers a password prompt.
void senha(ModalDriver &modal, const QString &janela, const QString &texto)
{
    modal.onNext([janela, texto](QDialog *d) {
        QCOMPARE(d->objectName(), janela);
        QTest::keyClicks(child<QLineEdit>(d, "txtSenha"), texto);
        clica(d, "cmdOK");
    });
}

// One value read on a connection of its own.
QString valor(const ProgramFolder &pf, const QString &sql, const QVariantList &p = {})
{
    const QVariant v = pf.scalar(sql, p);
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

} // namespace

// One piece of work from the parameters to the backup, through the main
// window's commands and the windows they open.
class TstCaminho : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void umaApoliceDoComecoAoFim();
};

void TstCaminho::umaApoliceDoComecoAoFim()
{
    ProgramFolder pf;
    pf.exec("update parametros set nome = '', cidade = '', senha = '1111', senhalanca = '2222', senhacomissoes = '3333'");
    // Clients already in the register, before and after the new one.
    pf.exec("insert into clientes (nome) values ('ANA LIMA')");
    pf.exec("insert into clientes (nome) values ('ZULMIRA COSTA')");
    FixedToday hoje(QDate(2024, 4, 15));
    MessageRecorder rec;
    ModalDriver modal;
    senha(modal, "frmSenha", "1111");
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    w.show();
    QTRY_VERIFY(!w.wl_primeira);
    QCOMPARE(rec.texts(), QStringList{"Os Parâmetros do Corretor ainda não foram informados. Entre na opção "
                                      "Configurações/Parâmetros da Corretora e digite os dados da sua corretora."});
    rec.clear();

    // The brokerage parameters.
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmParametros"));
        digita(d, "txtNome", "CORRETORA CAMINHO");
        digita(d, "txtEndereco", "RUA DAS FLORES, 10");
        digita(d, "txtBairro", "CENTRO");
        digita(d, "txtCidade", "SANTOS");
        digita(d, "txtEstado", "SP");
        clica(d, "cmdConfirma");
    });
    usa(w, "mnuParametros");
    QCOMPARE(modal.pending(), 0);
    qDebug() << rec.texts();
    rec.clear();
    QCOMPARE(valor(pf, "select nome || '|' || cidade from parametros"), QStringLiteral("CORRETORA CAMINHO|SANTOS"));
    QCOMPARE(valor(pf, "select nome from produtores where corretora = '1'"), QStringLiteral("CORRETORA CAMINHO"));

    // An insurer and a producer.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmSeguradoras"));
        modal.onNext([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmIncluiSeguradora"));
            digita(d, "txtnome", "ALLIANZ");
            clica(d, "cmdConfirma");
        });
        clica(d, "cmdIncluir");
        clica(d, "cmdSair");
    });
    usa(w, "mnuSeguradoras");
    QCOMPARE(modal.pending(), 0);
    const qint64 seguradora = pf.scalar("select codigo from seguradoras where nome = 'ALLIANZ'").toLongLong();
    QVERIFY(seguradora > 0);
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmProdutores"));
        modal.onNext([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmIncluiProdutor"));
            digita(d, "txtnome", "PEDRO");
            digita(d, "txtNomeCompleto", "PEDRO DE SOUZA");
            digita(d, "mskCPF", "52998224725");
            digita(d, "mskPercentual", "30");
            clica(d, "cmdConfirma");
        });
        clica(d, "cmdIncluir");
        clica(d, "cmdSair");
    });
    usa(w, "mnuProdutores");
    QCOMPARE(modal.pending(), 0);
    qDebug() << rec.texts();
    rec.clear();
    const qint64 produtor = pf.scalar("select codigo from produtores where nome = 'PEDRO'").toLongLong();
    QVERIFY(produtor > 0);
    QCOMPARE(valor(pf, "select porcomissao from produtores where codigo = ?", {produtor}), QStringLiteral("30"));
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmMarcas"));
        modal.onNext([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmIncluiMarca"));
            digita(d, "txtnome", "FIAT");
            clica(d, "cmdConfirma");
        });
        clica(d, "cmdIncluir");
        clica(d, "cmdSair");
    });
    usa(w, "mnuMarcas");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(rec.texts(), QStringList());

    // A new client, then its policies: the new client is the current row.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmClientes"));
        modal.onNext([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmIncluiCliente"));
            digita(d, "txtNome", "MARIA SOUZA");
            clica(d, "cmdConfirma");
        });
        clica(d, "cmdIncluir");
        auto *clientes = d->findChild<db::DataControl *>("dtaClientes");
        QVERIFY(clientes);
        QCOMPARE(clientes->text("Nome do Cliente"), QStringLiteral("MARIA SOUZA"));
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmSeguros"));
            QCOMPARE(child<QLabel>(d, "lblCliente")->text(), QStringLiteral("MARIA SOUZA"));
            modal.onNext([](QDialog *d) {
                QCOMPARE(d->objectName(), QStringLiteral("frmIncluiSeguro"));
                digita(d, "mskInicio", "10042024");
                child<MaskedBox>(d, "mskFinal")->setText("10/04/2025");
                escolhe(d, "cmbSeguradoras", "ALLIANZ");
                escolhe(d, "cmbProdutores", "PEDRO");
                escolhe(d, "cmbMarcas", "FIAT");
                digita(d, "txtmodelo", "UNO MILLE");
                digita(d, "mskPlaca", "abc1234");
                clica(d, "cmdConfirma");
            });
            clica(d, "cmdIncluir");
            auto *seguros = d->findChild<db::DataControl *>("dtaSeguros");
            QVERIFY(seguros);
            QCOMPARE(seguros->recordCount(), 1);
            QCOMPARE(seguros->text("Placas"), QStringLiteral("ABC-1234"));
            // Commission posting, behind its password: by net premium,
            // three instalments, with production.
            senha(modal, "frmSenhaLanca", "2222");
            modal.onNext([](QDialog *d) {
                QCOMPARE(d->objectName(), QStringLiteral("frmLancaComissoes"));
                clica(d, "cmdLancar");
                escolhe(d, "cmbTipo", "Pelo Prêmio Líquido");
                escolhe(d, "cmbParcelas", "Comissão Parcelada");
                escolhe(d, "cmbRateio", "Corretora e Produtor");
                clica(d, "cmdAvanca");
                qDebug() << child<QComboBox>(d, "cmbProdutor")->currentText() << texto(d, "mskPorCorretora")
                         << texto(d, "mskPorProdutor");
                digita(d, "mskPl", "1000");
                digita(d, "mskComissao", "20");
                child<MaskedBox>(d, "mskImpostos")->setText("0");
                if (!child<QLineEdit>(d, "txtParcelas")->isReadOnly())
                    digita(d, "txtParcelas", "3");
                child<MaskedBox>(d, "mskData")->setText("10/05/2024");
                child<QCheckBox>(d, "chkProducao")->setChecked(true);
                child<QComboBox>(d, "cmbQtdParcelas")->setCurrentIndex(2);
                for (int i = 0; i < 3; ++i) {
                    child<MaskedBox>(d, QStringLiteral("mskVencParcela%1").arg(i))
                        ->setText(QStringLiteral("10/0%1/2024").arg(5 + i));
                    child<MaskedBox>(d, QStringLiteral("mskValParcela%1").arg(i))->setText("400");
                }
                clica(d, "cmdConfirma");
                clica(d, "cmdConfirmaC");
                clica(d, "cmdSair");
            });
            clica(d, "cmdComissoes");
            clica(d, "cmdSair");
        });
        clica(d, "cmdSeguros");
        clica(d, "cmdSair");
    });
    usa(w, "cmdInicial1");
    QCOMPARE(modal.pending(), 0);
    qDebug() << rec.texts();
    rec.clear();
    const qint64 cliente = pf.scalar("select codigo from clientes where nome = 'MARIA SOUZA'").toLongLong();
    QVERIFY(cliente > 0);
    const qint64 seguro = pf.scalar("select codigo from seguros where cliente = ?", {cliente}).toLongLong();
    QVERIFY(seguro > 0);
    QCOMPARE(valor(pf, "select ramo || '|' || seguradora || '|' || produtor || '|' || placa || '|' || inicio || '|' || "
                       "final from seguros where codigo = ?", {seguro}),
             QStringLiteral("1|%1|%2|ABC-1234|2024-04-10|2025-04-10").arg(seguradora).arg(produtor));
    qDebug() << valor(pf, "select group_concat(vencimento || ' ' || vlcorretora || ' ' || vlprodutor || ' ' || codprodutor, '; ') from comissoes");
    qDebug() << valor(pf, "select count(*) from cabproducao") << valor(pf, "select count(*) from parcelas") << valor(pf, "select count(*) from producao");
}

DALMOR_TEST_MAIN(TstCaminho)
#include "tst_caminho.moc"
