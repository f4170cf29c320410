/*
 * Takes one made-up policy through the real main window, from empty brokerage parameters to a
 * backup of the data, and checks the database, messages and PDFs along the way. The helpers queue
 * handlers on the ModalDriver before a command is used; as windows open, the handlers fill them
 * in, click their buttons and often queue the next handler themselves. Database checks go through
 * ProgramFolder, apart from the windows' own lists. Every stage builds on rows and keys left by
 * earlier ones, so the order of stages is part of the test. A second client's policy sits beside
 * it as a control and is compared again at the end.
 */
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
    // A toolbar button is looked for first and clicked with the mouse; the early return keeps a
    // command from also being triggered as an action. Callers check modal.pending() straight after
    // this helper, so they count on the command's dialogs having opened and closed by the time it
    // returns.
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
    // findText gives -1 when no entry matches, and the check then reports the combo and the wanted
    // text together.
    const int i = c->findText(item);
    QVERIFY2(i >= 0, qPrintable(combo + QStringLiteral(": ") + item));
    c->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user.
    // Without this line, a slot connected to activated would not run and the form would miss the
    // choice.
    Q_EMIT c->activated(i);
}

// Answers a password prompt.
void senha(ModalDriver &modal, const QString &janela, const QString &texto)
{
    // This only queues the answer, so it must be called before the click that raises the prompt.
    // The strings are captured by value because the handler runs after this helper has returned.
    modal.onNext([janela, texto](QDialog *d) {
        QCOMPARE(d->objectName(), janela);
        QTest::keyClicks(child<QLineEdit>(d, "txtSenha"), texto);
        clica(d, "cmdOK");
    });
}

// Makes the row whose field holds that key current, as a click on the grid does.
bool vaiPara(db::DataControl *lista, const QString &campo, qint64 chave)
{
    // Works by moving the list's own cursor: on a match it stays on that row, ready for a button
    // that acts on the current one. With no match the cursor is left at eof, so callers wrap the
    // call in QVERIFY.
    for (lista->moveFirst(); !lista->eof(); lista->moveNext())
        if (lista->value(campo).toLongLong() == chave)
            return true;
    return false;
}

// Adds a row to a register from the main window: its list window, its
// insert dialog filled by a function, "Confirma", then back.
void cadastra(frmPrincipal &w, ModalDriver &modal, const QString &comando, const QString &lista,
              const QString &dialogo, std::function<void(QDialog *)> preenche)
{
    // Two handlers, one inside the other, follow the two windows. The inner one has to be queued
    // before cmdIncluir is clicked, because the insert dialog is served during that click; cmdSair
    // then closes the list. Capturing modal by reference is enough, since both handlers run inside
    // the call to usa below.
    modal.onNext([&modal, lista, dialogo, preenche](QDialog *d) {
        QCOMPARE(d->objectName(), lista);
        modal.onNext([dialogo, preenche](QDialog *d) {
            QCOMPARE(d->objectName(), dialogo);
            preenche(d);
            clica(d, "cmdConfirma");
        });
        clica(d, "cmdIncluir");
        clica(d, "cmdSair");
    });
    usa(w, comando);
    // Zero pending proves that both the list and the insert dialog really opened. Without it, a
    // command that opened nothing would pass unnoticed, along with the checks inside the handlers.
    QCOMPARE(modal.pending(), 0);
}

// Types a street address into the boxes the brokerage and client dialogs share.
void digitaEndereco(QWidget *d, const QString &endereco, const QString &bairro)
{
    digita(d, "txtEndereco", endereco);
    digita(d, "txtBairro", bairro);
    // City and state are fixed here, and later checks rely on them: the saved parameters, the
    // place printed on both receipts and the last line of the envelope's address.
    digita(d, "txtCidade", "SANTOS");
    digita(d, "txtEstado", "SP");
}

// One value read on a connection of its own.
QString valor(const ProgramFolder &pf, const QString &sql, const QVariantList &p = {})
{
    const QVariant v = pf.scalar(sql, p);
    // A null is spelled out as a word so that a comparison can tell it from an empty text. In SQL,
    // joining a null with || makes the whole result null, so one missing column shows up here as
    // NULL.
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

} // namespace

// One piece of work from the parameters to the backup, through the main
// window's commands and the windows they open.
class TstCaminho : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A single slot on purpose of the flow: split into several, the stages would lose the local
    // keys, the open main window and the rows they hand on to each other.
    void umaApoliceDoComecoAoFim();
};

void TstCaminho::umaApoliceDoComecoAoFim()
{
    ProgramFolder pf;
    // Must run before carrega, which meets these values: the first password is asked and the
    // warning about missing parameters is shown. The three passwords differ, and each belongs to
    // its own prompt: senha to frmSenha, senhalanca to frmSenhaLanca, senhacomissoes to
    // frmSenhaComissoes.
    pf.exec("update parametros set nome = '', cidade = '', senha = '1111', senhalanca = '2222', senhacomissoes = '3333'");
    // Clients already in the register, before and after the new one.
    const qint64 ana = pf.insert("insert into clientes (nome) values ('ANA LIMA')");
    pf.exec("insert into clientes (nome) values ('ZULMIRA COSTA')");
    // Another client's policy, renewing the same month, with one commission
    // still to receive and one received whose producer is unpaid: the road
    // must never touch them.
    const qint64 seguroAna = pf.insert("insert into seguros (cliente, ativo, naorenova, ramo, seguradora, produtor, "
                                       "modelo, inicio, final) values (?, '1', 0, 2, 1, 1, 'CASA', '2024-04-20', "
                                       "'2025-04-20')", {ana});
    // The three placeholders are the policy, the due date and the date received. The rest is the
    // same for both rows: 70 for the brokerage and 30 for producer 1.
    const QString comissaoAna = "insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                                "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe) values (?, 'ANA LIMA', 'CASA ', "
                                "2, 1, ?, 1, 70, 30, 1, 4, ?)";
    // The empty QVariant is stored as null, which makes this the commission still to receive; the
    // next row has a date there and counts as received.
    pf.exec(comissaoAna, {seguroAna, "2024-05-01", QVariant()});
    pf.exec(comissaoAna, {seguroAna, "2024-03-01", "2024-04-01"});
    // Turns all of the policy's commissions into one text. The inner select sorts by codcomissao
    // so that the rows are joined in a known order. The coalesce calls matter because group_concat
    // skips nulls: a row with no received or paid date would otherwise vanish from the text.
    const QString estadoAna = "select group_concat(vencimento || ' ' || vlcorretora || ' ' || vlprodutor || ' ' || "
                              "coalesce(dtrecebe, '-') || ' ' || coalesce(dtpaga, '-'), '; ') from (select * from "
                              "comissoes where codseguro = ? order by codcomissao)";
    const QString anaAntes = "2024-05-01 70.0 30.0 - -; 2024-03-01 70.0 30.0 2024-04-01 -";
    // Pins today's date, which later shows up as the received and paid dates, on the printed
    // receipts and, one month on, as the due date of the balance. It is set before the main window
    // exists so that the whole run sees the same day.
    FixedToday hoje(QDate(2024, 4, 15));
    MessageRecorder rec;
    ModalDriver modal;
    // Queued ahead of the window's construction so that the answer is waiting when the start-up
    // prompt appears.
    senha(modal, "frmSenha", "1111");
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    w.show();
    // Some start-up work is left to the event loop. QTRY_VERIFY keeps processing events until the
    // flag drops or its time runs out, so the warning is compared only once start-up has finished.
    QTRY_VERIFY(!w.wl_primeira);
    QCOMPARE(rec.texts(), QStringList{"Os Parâmetros do Corretor ainda não foram informados. Entre na opção "
                                      "Configurações/Parâmetros da Corretora e digite os dados da sua corretora."});
    rec.clear();

    // The brokerage parameters.
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmParametros"));
        digita(d, "txtNome", "CORRETORA CAMINHO");
        digitaEndereco(d, "RUA DAS FLORES, 10", "CENTRO");
        clica(d, "cmdConfirma");
    });
    usa(w, "mnuParametros");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(rec.texts(), QStringList());
    QCOMPARE(valor(pf, "select nome || '|' || cidade from parametros"), QStringLiteral("CORRETORA CAMINHO|SANTOS"));
    // Saving the parameters also reaches the producers' register: the row marked corretora = '1'
    // now carries the brokerage's name. A later stage finds that row by the same mark.
    QCOMPARE(valor(pf, "select nome from produtores where corretora = '1'"), QStringLiteral("CORRETORA CAMINHO"));

    // An insurer and a producer.
    cadastra(w, modal, "mnuSeguradoras", "frmSeguradoras", "frmIncluiSeguradora",
             [](QDialog *d) { digita(d, "txtnome", "ALLIANZ"); });
    // The key is read back, not assumed, because the expected texts further on are built from it.
    const qint64 seguradora = pf.scalar("select codigo from seguradoras where nome = 'ALLIANZ'").toLongLong();
    QVERIFY(seguradora > 0);
    cadastra(w, modal, "mnuProdutores", "frmProdutores", "frmIncluiProdutor", [](QDialog *d) {
        digita(d, "txtnome", "PEDRO");
        digita(d, "txtNomeCompleto", "PEDRO DE SOUZA");
        digita(d, "mskCPF", "52998224725");
        digita(d, "mskPercentual", "30");
    });
    // The recorder was still empty before the insurer was added, so this single message also shows
    // that adding an insurer asks nothing, while adding a producer does.
    QCOMPARE(rec.texts(), QStringList{"Pode incluir produtor ?"});
    rec.clear();
    const qint64 produtor = pf.scalar("select codigo from produtores where nome = 'PEDRO'").toLongLong();
    QVERIFY(produtor > 0);
    // This 30 is the producer's share. The posting window later derives its 70,00 and 30,00 split
    // from it.
    QCOMPARE(valor(pf, "select porcomissao from produtores where codigo = ?", {produtor}), QStringLiteral("30"));
    // The brokerage's own CNPJ, which its receipts print, on its producer row.
    const qint64 corretora = pf.scalar("select codigo from produtores where corretora = '1'").toLongLong();
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmProdutores"));
        // cmdAlterar works on the current row, so the brokerage must be found first; otherwise
        // another producer would be turned into a company.
        QVERIFY(vaiPara(d->findChild<db::DataControl *>("dtaProdutores"), "codigo", corretora));
        modal.onNext([](QDialog *d) {
            // The kind of person is chosen before the number is typed, as the same box serves
            // both: it took PEDRO's 11-digit CPF earlier and takes a 14-digit CNPJ here. The
            // digits 11222333000181 are stored as 11.222.333/0001-81.
            child<QRadioButton>(d, "optJuridica")->click();
            digita(d, "mskCPF", "11222333000181");
            digita(d, "txtNomeCompleto", "CORRETORA CAMINHO LTDA");
            clica(d, "cmdConfirma");
        });
        clica(d, "cmdAlterar");
        clica(d, "cmdSair");
    });
    usa(w, "mnuProdutores");
    QCOMPARE(modal.pending(), 0);
    rec.clear();
    QCOMPARE(valor(pf, "select pessoa || cnpj from produtores where corretora = '1'"), QStringLiteral("J11.222.333/0001-81"));
    cadastra(w, modal, "mnuMarcas", "frmMarcas", "frmIncluiMarca", [](QDialog *d) { digita(d, "txtnome", "FIAT"); });
    QCOMPARE(rec.texts(), QStringList());

    // A new client, then its policies: the new client is the current row.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmClientes"));
        modal.onNext([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmIncluiCliente"));
            digita(d, "txtNome", "MARIA SOUZA");
            digitaEndereco(d, "RUA DO PORTO, 45", "GONZAGA");
            digita(d, "mskCep", "11060000");
            clica(d, "cmdConfirma");
        });
        clica(d, "cmdIncluir");
        auto *clientes = d->findChild<db::DataControl *>("dtaClientes");
        QVERIFY(clientes);
        // MARIA SOUZA sorts between ANA LIMA and ZULMIRA COSTA, so a list in name order that fell
        // back to its first or last row would be caught here. The policy window opened next takes
        // its client from this row.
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
            // The first policy's details show in room the window already has.
            const QSize antes = d->size();
            clica(d, "cmdIncluir");
            // Layout changes are partly posted as events. Processing them first makes sure a late
            // resize is seen by the size comparison.
            QApplication::processEvents();
            QCOMPARE(d->size(), antes);
            auto *seguros = d->findChild<db::DataControl *>("dtaSeguros");
            QVERIFY(seguros);
            QCOMPARE(seguros->recordCount(), 1);
            // The plate was typed as abc1234; upper case and the hyphen are added on the way to
            // the list.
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
                // The policy's producer and his share come from the registers.
                QCOMPARE(child<QComboBox>(d, "cmbProdutor")->currentText(), QStringLiteral("PEDRO"));
                QCOMPARE(texto(d, "mskPorCorretora"), QStringLiteral("70,00"));
                QCOMPARE(texto(d, "mskPorProdutor"), QStringLiteral("30,00"));
                // The basis of the amounts checked later: 20% of 1000 is 200, with no tax taken
                // off. Over three instalments that is 66.67 each, split 70/30 into 46.67 for the
                // brokerage and 20.00 for PEDRO.
                digita(d, "mskPl", "1000");
                digita(d, "mskComissao", "20");
                child<MaskedBox>(d, "mskImpostos")->setText("0");
                // The box can be read-only at this point, in which case its value is left alone.
                // Either way the count has to be three, since three commission rows are expected.
                if (!child<QLineEdit>(d, "txtParcelas")->isReadOnly())
                    digita(d, "txtParcelas", "3");
                child<MaskedBox>(d, "mskData")->setText("10/05/2024");
                child<QCheckBox>(d, "chkProducao")->setChecked(true);
                // Combo indexes start at zero, so 2 is the third entry, matching the three pairs
                // of boxes filled below. These are the client's own payments, separate from the
                // commission instalments.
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
            // Raises the two windows queued above, in that order: the posting password, then the
            // posting window.
            clica(d, "cmdComissoes");
            clica(d, "cmdSair");
        });
        clica(d, "cmdSeguros");
        clica(d, "cmdSair");
    });
    usa(w, "cmdInicial1");
    QCOMPARE(modal.pending(), 0);
    // One question per save, in the order the windows were confirmed. An extra message, a missing
    // one or a change of order fails the comparison.
    QCOMPARE(rec.texts(), (QStringList{"Pode incluir cliente ?", "Pode incluir seguro ?", "Pode Gravar Lançamentos ?"}));
    rec.clear();
    const qint64 cliente = pf.scalar("select codigo from clientes where nome = 'MARIA SOUZA'").toLongLong();
    QVERIFY(cliente > 0);
    const qint64 seguro = pf.scalar("select codigo from seguros where cliente = ?", {cliente}).toLongLong();
    QVERIFY(seguro > 0);
    // No ramo was picked in the dialog, so the leading 1 is the value it supplied by itself. Dates
    // typed as day, month and year are stored year first, which lets SQL compare them as text.
    QCOMPARE(valor(pf, "select ramo || '|' || seguradora || '|' || produtor || '|' || placa || '|' || inicio || '|' || "
                       "final from seguros where codigo = ?", {seguro}),
             QStringLiteral("1|%1|%2|ABC-1234|2024-04-10|2025-04-10").arg(seguradora).arg(produtor));
    const QString produtorTexto = QString::number(produtor);
    QCOMPARE(valor(pf, "select group_concat(vencimento || ' ' || vlcorretora || ' ' || vlprodutor || ' ' || codprodutor "
                       "|| ' ' || codseguro, '; ') from comissoes where codseguro = ?", {seguro}),
             QStringLiteral("2024-05-10 46.67 20.0 %1 %2; 2024-06-10 46.67 20.0 %1 %2; 2024-07-10 46.67 20.0 %1 %2")
                 .arg(produtor).arg(seguro));
    // One production header is expected; min only allows its columns to be read next to count(*).
    QCOMPARE(valor(pf, "select count(*) || '|' || min(seguradora) || '|' || min(codprodutor) from cabproducao where "
                       "codseguro = ?", {seguro}),
             QStringLiteral("1|%1|%2").arg(seguradora).arg(produtorTexto));
    // There is no filter by policy here or in the count of producao below, so both checks rely on
    // those tables holding nothing else. Seeding rows for another policy would break them.
    QCOMPARE(valor(pf, "select group_concat(vencimento || ' ' || valor, '; ') from parcelas"),
             QStringLiteral("2024-05-10 400.0; 2024-06-10 400.0; 2024-07-10 400.0"));
    QCOMPARE(valor(pf, "select count(*) from producao"), QStringLiteral("1"));
    // The due date alone identifies the row, as the other client's commissions fall on other days.
    // The key is kept because the receiving and paying stages must both act on this same row.
    const qint64 primeira = pf.scalar("select codcomissao from comissoes where vencimento = '2024-05-10'").toLongLong();

    // The same postings through "Lançamento de Comissões": the picker asks
    // the posting password before the posting window shows the policy.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmSelecionaCliente"));
        QVERIFY(vaiPara(d->findChild<db::DataControl *>("dtaClientes"), "codigo", cliente));
        // The client is made current before the policy is looked for; keep this order, as the two
        // lists belong to one picker.
        QVERIFY(vaiPara(d->findChild<db::DataControl *>("dtaSeguros"), "codigo", seguro));
        senha(modal, "frmSenhaLanca", "2222");
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmLancaComissoes"));
            QCOMPARE(child<QLabel>(d, "lblCliente")->text(), QStringLiteral("MARIA SOUZA"));
            QCOMPARE(d->findChild<db::DataControl *>("dtaComissoes")->recordCount(), 3);
            clica(d, "cmdSair");
        });
        clica(d, "cmdSeleciona");
        // The picker may already have closed itself after the selection, so its exit button is
        // clicked only if it is still showing.
        if (d->isVisible())
            clica(d, "cmdSair");
    });
    usa(w, "mnuLancarComissao");
    QCOMPARE(modal.pending(), 0);
    // Only the last three names are compared, since shown() also holds the dialogs of earlier
    // stages. Their order proves that the password came before the posting window.
    QCOMPARE(modal.shown().mid(modal.shown().size() - 3),
             (QStringList{"frmSelecionaCliente", "frmSenhaLanca", "frmLancaComissoes"}));
    QCOMPARE(rec.texts(), QStringList());

    // Commissions to receive, behind their password: the first instalment
    // received short, the rest due a month later in a balance row.
    senha(modal, "frmSenhaComissoes", "3333");
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmComissoesReceber"));
        // Before the first query the filters keep their own height at the top.
        QWidget *quadro = child<QWidget>(d, "chkPeriodo")->parentWidget();
        // Allows two pixels over the preferred height; more would mean the frame had been
        // stretched over the space of the empty list.
        QVERIFY2(quadro->height() <= quadro->sizeHint().height() + 2,
                 qPrintable(QStringLiteral("%1 > %2").arg(quadro->height()).arg(quadro->sizeHint().height())));
        clica(d, "cmdOK");
        auto *lista = d->findChild<db::DataControl *>("dtaComissoes");
        QVERIFY(lista);
        // Four rows: the three instalments just posted and the other client's one still to
        // receive. Her received commission is not listed.
        QCOMPARE(lista->recordCount(), 4);
        QVERIFY(vaiPara(lista, "codcomissao", primeira));
        modal.onNext([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmReceberComissao"));
            QCOMPARE(texto(d, "mskData"), QStringLiteral("15/04/2024"));
            // The instalment is 66.67, so 60 leaves 6.67 open. The 60 is split 70/30 into 42 and
            // 18, and the balance row gets what remains of each share: 46.67 - 42 = 4.67 and 20 -
            // 18 = 2.
            digita(d, "mskTotal", "60");
            // The balance date shows in room kept for it: the dialog keeps its size.
            const QSize antes = d->size();
            clica(d, "optGeraSaldo");
            QApplication::processEvents();
            QCOMPARE(d->size(), antes);
            // One month after the pinned date, not after the instalment's own due date of
            // 10/05/2024.
            QCOMPARE(texto(d, "mskDataSaldo"), QStringLiteral("15/05/2024"));
            clica(d, "cmdConfirma");
        });
        clica(d, "cmdReceber");
        // The count stays at four because one row leaves and one arrives: the first instalment is
        // now received and its balance is waiting.
        QCOMPARE(lista->recordCount(), 4);
        clica(d, "cmdVoltar");
    });
    usa(w, "cmdComissoes");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(rec.texts(), QStringList{"Confirma Recebimento ?"});
    rec.clear();
    // Sorted by key, so the balance row comes last, although it is due before the June and July
    // instalments. Only the first row has a received date, and none has been paid to the producer
    // yet.
    QCOMPARE(valor(pf, "select group_concat(vencimento || ' ' || vlcorretora || ' ' || vlprodutor || ' ' || "
                       "coalesce(dtrecebe, '-') || ' ' || coalesce(dtpaga, '-') || ' ' || codseguro, '; ') from "
                       "(select * from comissoes where codseguro = ? order by codcomissao)", {seguro}),
             QStringLiteral("2024-05-10 42.0 18.0 2024-04-15 - %1; 2024-06-10 46.67 20.0 - - %1; "
                            "2024-07-10 46.67 20.0 - - %1; 2024-05-15 4.67 2.0 - - %1").arg(seguro));

    // The producer paid his part of what was received.
    senha(modal, "frmSenhaComissoes", "3333");
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmComissoesPagar"));
        clica(d, "cmdOK");
        auto *lista = d->findChild<db::DataControl *>("dtaComissoes");
        // Received but unpaid: PEDRO's first instalment and the other client's commission for
        // producer 1. The balance row is absent because nothing has been received on it.
        QCOMPARE(lista->recordCount(), 2);
        QVERIFY(vaiPara(lista, "codcomissao", primeira));
        modal.onNext([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmPagarProdutor"));
            QCOMPARE(texto(d, "mskVltotal"), QStringLiteral("18,00"));
            digita(d, "mskTotal", "18");
            clica(d, "cmdConfirma");
        });
        clica(d, "cmdPagar");
        // What remains is the other client's row, which the payment must leave alone.
        QCOMPARE(lista->recordCount(), 1);
        clica(d, "cmdVoltar");
    });
    usa(w, "mnuPagar");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(rec.texts(), QStringList{"Confirma Pagamento ao Produtor ?"});
    rec.clear();
    QCOMPARE(valor(pf, "select dtpaga from comissoes where codcomissao = ?", {primeira}), QStringLiteral("2024-04-15"));

    // The producer's receipt, printed.
    QTemporaryDir pasta;
    const QString reciboPdf = pasta.filePath("recibo_produtor.pdf");
    {
        // The inner block ends the redirection before the PDF is read, and keeps it from reaching
        // the next printing stage.
        PrinterToPdf impressora(reciboPdf);
        senha(modal, "frmSenhaComissoes", "3333");
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmComissoesPagas"));
            clica(d, "chkPeriodo");
            // The payment was dated 15/04/2024, inside this period. Both limits are also printed
            // in the receipt's text.
            child<MaskedBox>(d, "mskInicio")->setText("01/04/2024");
            child<MaskedBox>(d, "mskFinal")->setText("30/04/2024");
            clica(d, "chkProdutor");
            escolhe(d, "cmbProdutores", "PEDRO");
            modal.onNext([](QDialog *d) {
                QCOMPARE(d->objectName(), QStringLiteral("dtrRecibo"));
                clica(d, "print");
                clica(d, "close");
            });
            clica(d, "cmdRecibo");
            clica(d, "cmdVoltar");
        });
        usa(w, "mnuPagas");
        QCOMPARE(modal.pending(), 0);
    }
    QCOMPARE(rec.texts(), QStringList());
    // simplified() turns line breaks and runs of spaces into single spaces, so a phrase can be
    // matched however the page wrapped it.
    const QString recibo = pdfText(reciboPdf).simplified();
    for (const char *esperado : {"RECIBO", "Recebi de CORRETORA CAMINHO a importância de R$ 18,00 (Dezoito Reais)",
                                 "período de 01/04/2024 até 30/04/2024.", "SANTOS, 15 de Abril de 2024.",
                                 "PEDRO DE SOUZA", "CPF: 529.982.247-25"})
        QVERIFY2(recibo.contains(QString::fromUtf8(esperado)), esperado);
    // The full name is kept here, not the short name PEDRO that was picked in the combo.
    QCOMPARE(valor(pf, "select produtor_recibo from cartas"), QStringLiteral("PEDRO DE SOUZA"));

    // The client's instalment receipt, for the policy picked in the picker.
    const QString parcelaPdf = pasta.filePath("recibo_parcela.pdf");
    {
        PrinterToPdf impressora(parcelaPdf);
        // The two handlers are queued side by side and taken in order: the picker first, then the
        // receipt window for the policy chosen in it.
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmSelecionaCliente"));
            auto *clientes = d->findChild<db::DataControl *>("dtaClientes");
            QVERIFY(vaiPara(clientes, "codigo", cliente));
            auto *seguros = d->findChild<db::DataControl *>("dtaSeguros");
            QVERIFY(vaiPara(seguros, "codigo", seguro));
            clica(d, "cmdSeleciona");
        });
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmReciboParcela"));
            clica(d, "cmdOK");
            QCOMPARE(child<QComboBox>(d, "cmbParcela")->count(), 3);
            // The first instalment is already selected when the list loads, so the handler prints
            // without choosing one.
            QCOMPARE(child<QComboBox>(d, "cmbParcela")->currentText(), QStringLiteral("1/3 - 10/05/2024 - 400,00"));
            clica(d, "cmdImprimir");
            clica(d, "cmdCancela");
        });
        usa(w, "mnuReciboParcela");
        QCOMPARE(modal.pending(), 0);
    }
    QCOMPARE(rec.texts(), QStringList());
    const QString parcela = pdfText(parcelaPdf).simplified();
    for (const char *esperado : {"RECIBO", "Nome: MARIA SOUZA", "Vigência: 10/04/2024 a 10/04/2025",
                                 "Descrição: UNO MILLE - Placa: ABC-1234", "Seguradora: ALLIANZ",
                                 "(R$ 400,00) (Quatrocentos Reais)", "Parcela: 1/3", "SANTOS, 15/04/2024",
                                 "CORRETORA CAMINHO"})
        QVERIFY2(parcela.contains(QString::fromUtf8(esperado)), esperado);

    // The renewals of April 2025 list the policy.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmRenovacao"));
        auto *c = child<QCheckBox>(d, "chkPeriodo");
        // A checkbox reacts only on its mark and label, and mouseClick aims at the widget's centre
        // by default. If the box is wider than its label, the centre misses it, so the click is
        // placed near the left edge, on the mark.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
        digita(d, "mskInicio", "01042025");
        digita(d, "mskFinal", "30042025");
        clica(d, "cmdOK");
        auto *lista = d->findChild<db::DataControl *>("dtaSeguros");
        // Both policies end in April 2025: this one on the 10th and the other client's on the
        // 20th.
        QCOMPARE(lista->recordCount(), 2);
        QVERIFY(vaiPara(lista, "codigo", seguro));
        // Renewed for another year, with its commission posted at once as a
        // renewal, behind the posting password.
        modal.onNext([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmAlteraSeguro2"));
            child<MaskedBox>(d, "mskInicio")->setText("10/04/2025");
            child<MaskedBox>(d, "mskFinal")->setText("10/04/2026");
            clica(d, "cmdConfirma");
        });
        // Queued beside the handlers for the policy dialog and the posting window, because one
        // click on cmdAlteraSeguro leads through all three.
        senha(modal, "frmSenhaLanca", "2222");
        modal.onNext([](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmLancaComissoes"));
            clica(d, "cmdLancar");
            escolhe(d, "cmbTipo", "Lançamento Avulso");
            clica(d, "cmdAvanca");
            // The window must choose the renewal reason by itself; the handler only reads it. The
            // join with motivos checks the stored reason later.
            QCOMPARE(child<QComboBox>(d, "cmbMotivo2")->currentText(), QStringLiteral("Lançamento de renovação"));
            // Production is switched off, so this posting differs from the first one, which
            // recorded it.
            child<QCheckBox>(d, "chkProducao")->setChecked(false);
            digita(d, "mskVlCorretora", "50");
            child<MaskedBox>(d, "mskData2")->setText("10/05/2025");
            clica(d, "cmdConfirma2");
            clica(d, "cmdConfirmaC");
            clica(d, "cmdSair");
        });
        // Answers have to be in place before the click. Without a yes to posting the renewal's
        // commission, the password prompt and the posting window would not open, and their
        // handlers would remain pending.
        rec.answer(ui::Answer::Yes);
        rec.answer(ui::Answer::Yes);
        clica(d, "cmdAlteraSeguro");
        // Its cover now ends in 2026: the list, read again, no longer has it.
        QCOMPARE(lista->recordCount(), 1);
        QCOMPARE(lista->value("codigo").toLongLong(), seguroAna);
        clica(d, "cmdSair");
    });
    usa(w, "cmdInicial2");
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(rec.texts(), (QStringList{"Pode gravar alterações ?", "Deseja lançar comissão para a renovação ?",
                                      "Pode Gravar Lançamentos ?"}));
    rec.clear();
    QCOMPARE(valor(pf, "select inicio || '|' || final from seguros where codigo = ?", {seguro}),
             QStringLiteral("2025-04-10|2026-04-10"));
    // The dates are compared as text: '2025-05-10' is greater than '2025' because it is longer
    // with the same beginning, while the 2024 rows are smaller. That leaves just the renewal's
    // commission.
    QCOMPARE(valor(pf, "select vencimento || '|' || vlcorretora || '|' || m.motivo from comissoes c join motivos m on "
                       "c.motivo = m.codigo where codseguro = ? and vencimento > '2025'", {seguro}),
             QStringLiteral("2025-05-10|50.0|Lançamento de renovação"));

    // An envelope for the client.
    const QString envelopePdf = pasta.filePath("envelope.pdf");
    {
        PrinterToPdf impressora(envelopePdf);
        modal.onNext([&](QDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmImprimeEnvelope"));
            auto *clientes = d->findChild<db::DataControl *>("dtaClientes");
            QVERIFY(clientes);
            QVERIFY(vaiPara(clientes, "codigo", cliente));
            clica(d, "cmdImprime");
            clica(d, "cmdSair");
        });
        usa(w, "cmdIncial3");
        QCOMPARE(modal.pending(), 0);
    }
    QCOMPARE(rec.texts(), QStringList());
    const QString envelope = pdfText(envelopePdf).simplified();
    // The address is matched as one unbroken phrase, which checks the order of its lines as well
    // as their content. The CEP typed as 11060000 prints as 11060-000.
    for (const char *esperado : {"MARIA SOUZA RUA DO PORTO, 45 GONZAGA SANTOS - SP 11060-000", "CORRETORA CAMINHO"})
        QVERIFY2(envelope.contains(QString::fromUtf8(esperado)), esperado);

    // The data file backed up.
    QTemporaryDir destino;
    // Stands in for the folder chooser and returns the temporary folder. The lambda refers to
    // destino, so the hook is cleared after the command and cannot outlive it.
    ui::hooks().folder = [&destino](const QString &) { return destino.path(); };
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmBackup"));
        clica(d, "cmdSelecionaPasta");
        clica(d, "cmdBackup");
        if (d->isVisible())
            clica(d, "cmdCancela");
    });
    usa(w, "cmdBackup");
    ui::hooks().folder = nullptr;
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(rec.texts(), QStringList{"Backup efetuado com sucesso !"});
    QVERIFY(QFile::exists(destino.filePath("DADOS.MDB")));
    {
        db::Connection c(destino.filePath("DADOS.MDB"));
        QSqlQuery q = c.query("select count(*) from comissoes");
        QVERIFY(q.next());
        // Seven commissions in all: two of the other client, three instalments, one balance and
        // one renewal.
        QCOMPARE(q.value(0).toInt(), 7);
    }
    // The other client's policy and commissions are as they were.
    QCOMPARE(valor(pf, estadoAna, {seguroAna}), anaAntes);
    QCOMPARE(valor(pf, "select final from seguros where codigo = ?", {seguroAna}), QStringLiteral("2025-04-20"));
}

DALMOR_TEST_MAIN(TstCaminho)
#include "tst_caminho.moc"
