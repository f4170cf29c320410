/*
 * Drives the main window frmPrincipal from start-up to exit: the checks on the data file, the
 * entry password, the layout of menus and toolbar, and what each command opens. Commands pass
 * their settings to the windows through shared Rotinas values, so Gravador hooks janelas::gancho()
 * and copies those values at the moment a window is requested; while the hook is set the real
 * window stays closed. Modal dialogs block the command that opened them, so their handlers are
 * queued in ModalDriver beforehand. Tests that run commands call carrega first, since the gates
 * work on values read at start-up.
 */
#include "support.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "shell/frmPrincipal.h"
#include "shell/janelas.h"
#include "platform/db/database.h"
#include "platform/help/helpwindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <QProcess>
#include <QTemporaryFile>
#include <unistd.h>

using namespace testsupport;

namespace {

// What the main window had set when it opened a window.
struct Aberta {
    // Name under which the window was requested, as given to the hook.
    QString janela;
    // Kind of mailing, such as "Normal", "Renovacao" or "CNH"; empty for commands that do not
    // print for a mailing.
    QString envio;
    // Line code as text, set for the coverage and commission grade windows; empty elsewhere.
    QString ramo;
    // Nature-of-claim group, 1 to 3 in the order of the menu items; 0 for commands that do not use
    // it.
    int grupo;
    // Tells the shared client picker what it was opened for: 1 posting commissions, 2 endorsement,
    // 4 receipts.
    int selecao;
    // Policy chosen for a receipt; 0 means none has been picked.
    qint64 recibo;
    // Client set chosen for the general mailing; 0 means none.
    int mala;
};

// Records window requests for as long as it lives. The hook is global and captures this object's
// address, so keep one recorder at a time and do not copy it.
struct Gravador {
    QList<Aberta> abertas;
    std::function<void(const QString &)> aoAbrir;
    Gravador()
    {
        janelas::gancho() = [this](const QString &nome) {
            // The values are matched to Aberta by position, so this list and the fields of the
            // struct must change together.
            abertas.append({nome, Rotinas::wc_tipo_envio, Rotinas::wc_tipo_ramo, Rotinas::wn_grupo_natureza,
                            Rotinas::wn_modo_selecao, qint64(Rotinas::wn_codseguro_recibo),
                            int(Rotinas::wn_tipo_mala)});
            if (aoAbrir)
                aoAbrir(nome);
        };
    }
    // Clears the hook instead of restoring an earlier one; without this, a later request would
    // call into a destroyed object.
    ~Gravador() { janelas::gancho() = nullptr; }
    QStringList nomes() const
    {
        QStringList n;
        for (const Aberta &a : abertas)
            n.append(a.janela);
        return n;
    }
};

// Puts the shared values in a known state before a command runs, since they outlive the windows
// and the tests.
void limpaValores()
{
    Rotinas::wc_tipo_envio.clear();
    Rotinas::wc_tipo_ramo.clear();
    Rotinas::wn_grupo_natureza = 0;
    Rotinas::wn_modo_selecao = 0;
    Rotinas::wn_mes = 0;
    Rotinas::wn_modo_mes = -1;
    // 55 here and 9 below are deliberately not zero, so that a command that resets the value to 0
    // can be told from one that leaves it alone.
    Rotinas::wn_codseguro_recibo = 55;
    Rotinas::wn_tipo_mala = 9;
}

// Runs a command as the user would: through its toolbar button or menu
// item when that is enabled, else (a window not built yet) through its
// click handler directly, so its steps are checked all the same.
void usa(frmPrincipal &w, const QString &comando)
{
    // findChild gives null when the name is not a toolbar button, and the search then goes on to
    // the menu items.
    if (auto *b = w.findChild<QToolButton *>(comando)) {
        if (b->isEnabled())
            QTest::mouseClick(b, Qt::LeftButton);
        else
            w.executa(comando);
        return;
    }
    auto *a = child<QAction>(&w, comando);
    if (a && a->isEnabled())
        a->trigger();
    else
        w.executa(comando);
}

// Answers the month picker as a user would, choosing a month or cancelling.
void respondeMes(ModalDriver &modal, int *modoVisto, bool confirma)
{
    // The handler runs only when the picker opens, after this function has returned, so modoVisto
    // must point to a variable that lives until then. A failed QCOMPARE inside leaves the lambda,
    // not the test.
    modal.onNext([modoVisto, confirma](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmMes"));
        *modoVisto = Rotinas::wn_modo_mes;
        QTest::mouseClick(child<QAbstractButton>(d, confirma ? "cmdConfirma" : "cmdCancela"), Qt::LeftButton);
    });
}

// Protects a file or folder against writing, for root as well (the
// immutable flag), or lifts the protection. False when it cannot be done here.
bool protege(const QString &caminho, bool sim)
{
    // Files and folders need different permission bits and a different probe at the end.
    const bool pasta = QFileInfo(caminho).isDir();
    QFile::Permissions p = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    // A folder without execute permission could not even be entered, which would be another fault
    // than the one wanted: reading must still work.
    if (pasta)
        p |= QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    if (!sim)
        p |= QFile::WriteOwner | QFile::WriteUser;
    QFile::setPermissions(caminho, p);
    // Root writes regardless of permission bits, hence the immutable flag. Its exit code is not
    // looked at; the probe below decides whether the protection took hold.
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {sim ? QStringLiteral("+i") : QStringLiteral("-i"), caminho});
    if (!sim)
        return true;
    if (pasta) {
        // Tries a real write instead of trusting the calls above. If the file can be created the
        // folder is not protected, and QTemporaryFile removes it again on leaving.
        QTemporaryFile t(caminho + QStringLiteral("/teste-XXXXXX"));
        return !t.open();
    }
    // Append mode opens for writing without emptying the file, so the probe does not harm the data
    // when the protection did not work.
    QFile f(caminho);
    return !f.open(QIODevice::ReadWrite | QIODevice::Append);
}

} // namespace

// Qt Test calls these slots, each _data slot supplying the rows of the test of the same name.
// Because the Rotinas values are shared by the whole process, a test sets those it depends on
// instead of relying on what an earlier one left.
class TstPrincipal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsWithCaptionAndVersion();
    void missingOrUnreadableFileEnds_data();
    void missingOrUnreadableFileEnds();
    void entryGate_data();
    void entryGate();
    void toolbarAndMenusAsDesigned();
    void wholeMenuBar();
    void toolbarRowLooksRight();
    void everyCommand_data();
    void everyCommand();
    void gatedCommandsAskPassword_data();
    void gatedCommandsAskPassword();
    void letterGateRefusesWithoutNameOrCity_data();
    void letterGateRefusesWithoutNameOrCity();
    void cancelledMonthOpensNothing_data();
    void cancelledMonthOpensNothing();
    void realWindowEntryAndExit_data();
    void realWindowEntryAndExit();
    void receiptNeedsAPickedPolicy_data();
    void receiptNeedsAPickedPolicy();
    void mailingNeedsAChosenSet();
    void aboutBox();
    void commandsOpenBuiltWindows();
    void fitsA1024Screen();
    void savedDuringTheRunReachTheGates();
    void readOnlyFileOrFolderWarnedAtStart_data();
    void readOnlyFileOrFolderWarnedAtStart();
    void earlierProgramsIndexesBroughtUpToDate();
};

// A good file must load without any message, and the caption and the label must both show the
// version.
void TstPrincipal::startsWithCaptionAndVersion()
{
    ProgramFolder pf;
    frmPrincipal w;
    MessageRecorder msgs;
    QVERIFY(w.carrega(pf.path()));
    QCOMPARE(w.windowTitle(), QStringLiteral("Dalmor - Software para Administração de Corretoras de Seguros - Versão 2.16"));
    QCOMPARE(child<QLabel>(&w, "lblVersao")->text(), QStringLiteral("Versão 2.16"));
    QVERIFY(msgs.messages().isEmpty());
}

// Ways in which the data file can be unusable at start-up. The test table carries them as int and
// the test converts them back.
enum class Estrago { Ausente, Vazio, Lixo, SemTabela, SemColuna, SemLinha, Bloqueado, VersaoNova };

// textStart may hold %1, replaced by the file's path once the test has its folder; motivo is a
// part of the message that names the cause.
void TstPrincipal::missingOrUnreadableFileEnds_data()
{
    QTest::addColumn<int>("estrago");
    QTest::addColumn<QString>("textStart");
    QTest::addColumn<QString>("motivo");
    // Shared by the two rows below: a file of zero bytes is reported as not found, just like one
    // that does not exist.
    const QString ausente = "O arquivo /DADOS.MDB que armazena";
    QTest::newRow("missing") << int(Estrago::Ausente) << ausente << "NÃO ENCONTRADO";
    QTest::newRow("empty") << int(Estrago::Vazio) << ausente << "NÃO ENCONTRADO";
    QTest::newRow("not a data file") << int(Estrago::Lixo) << "O arquivo %1 "
                                     << "não é um arquivo de dados do Dalmor ou está danificado.";
    QTest::newRow("no parametros table") << int(Estrago::SemTabela) << "O arquivo %1 "
                                         << "não tem a tabela de parâmetros da corretora";
    QTest::newRow("older file") << int(Estrago::SemColuna) << "O arquivo de dados %1 "
                                << "não tem a coluna senhaproducao). Atualize o arquivo com o Quorel.";
    QTest::newRow("no parametros row") << int(Estrago::SemLinha) << "O arquivo de dados %1 "
                                       << "não tem a linha dos parâmetros da corretora.";
    QTest::newRow("locked by another station") << int(Estrago::Bloqueado) << "O arquivo de dados %1 "
                                               << "ele pode estar em uso exclusivo por outro programa ou estação";
    QTest::newRow("newer file") << int(Estrago::VersaoNova) << "O arquivo de dados %1 "
                                << "é da versão 2.17, mais nova que a deste Dalmor (2.16): é preciso um Dalmor mais novo "
                                   "para usá-lo.";
}

// Damages the file in one way, then expects carrega to refuse with a single message that names the
// cause, and to leave the file exactly as it was.
void TstPrincipal::missingOrUnreadableFileEnds()
{
    QFETCH(int, estrago);
    QFETCH(QString, textStart);
    QFETCH(QString, motivo);
    ProgramFolder pf;
    const auto e = Estrago(estrago);
    if (e == Estrago::SemColuna)
        pf.exec("alter table parametros drop column senhaproducao");
    if (e == Estrago::SemLinha)
        pf.exec("delete from parametros");
    if (e == Estrago::VersaoNova)
        pf.exec("update parametros set versao = '2.17'");
    if (e == Estrago::SemTabela)
        pf.exec("drop table parametros");
    // These three cases do without the good file altogether: it is removed, then left absent,
    // created with no bytes, or filled with 8192 letters "z". The QFile closes at the end of the
    // block, so the content is on disk before it is read back.
    if (e == Estrago::Ausente || e == Estrago::Vazio || e == Estrago::Lixo) {
        QFile::remove(pf.dataFile());
        QFile f(pf.dataFile());
        if (e != Estrago::Ausente) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(e == Estrago::Lixo ? QByteArray(8192, 'z') : QByteArray());
        }
    }
    // Another station holds the file for itself.
    db::Connection outra;
    if (e == Estrago::Bloqueado) {
        QVERIFY(outra.open(pf.dataFile()));
        QVERIFY(outra.exec("pragma locking_mode = exclusive"));
        // The open exclusive transaction is what keeps carrega's connection out. The outra
        // connection must therefore stay open until carrega has returned.
        QVERIFY(outra.exec("begin exclusive"));
    }
    // Takes the bytes after the damage and before the start. A file that cannot be opened counts
    // as empty, here and in the last comparison, which lets the absent case go through the same
    // check.
    const QByteArray antes = [&] {
        QFile f(pf.dataFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    MessageRecorder msgs;
    frmPrincipal w;
    QVERIFY(!w.carrega(pf.path()));
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("Aviso"));
    QCOMPARE(msgs.last().icon, ui::Icon::Exclamation);
    const QString texto = msgs.last().text;
    // The path goes into textStart here because each run has its own folder; for the rows without
    // %1 the replacement changes nothing.
    QVERIFY2(texto.startsWith(textStart.replace("%1", QDir::toNativeSeparators(pf.dataFile()))), qPrintable(texto));
    QVERIFY2(texto.contains(motivo), qPrintable(texto));
    QVERIFY2(texto.contains("Não será possível continuar."), qPrintable(texto));
    // Nothing is made or touched.
    QCOMPARE(QFile::exists(pf.dataFile()), e != Estrago::Ausente);
    // The other station wrote nothing in its transaction, so closing it leaves the content alone
    // and the comparison still shows what carrega did.
    outra.close();
    QFile f(pf.dataFile());
    QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), antes);
}

// senha is a QVariant so that a null password can be told from a blank one; both must let the user
// in without a prompt. The notice about the parameters is expected only where a password was
// accepted and the name is blank: with no password, a blank name brings no notice.
void TstPrincipal::entryGate_data()
{
    QTest::addColumn<QVariant>("senha");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("digita");  // empty: Cancela
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<bool>("entra");
    QTest::addColumn<bool>("aviso");
    QTest::newRow("no password, blank name") << QVariant("") << "" << "" << false << true << false;
    QTest::newRow("null password") << QVariant() << "" << "" << false << true << false;
    QTest::newRow("right password, blank name") << QVariant("1234") << "" << "1234" << true << true << true;
    QTest::newRow("right password, name") << QVariant("1234") << "CORRETORA" << "1234" << true << true << false;
    QTest::newRow("refused") << QVariant("1234") << "CORRETORA" << "" << true << false << false;
}

void TstPrincipal::entryGate()
{
    QFETCH(QVariant, senha);
    QFETCH(QString, nome);
    QFETCH(QString, digita);
    QFETCH(bool, prompt);
    QFETCH(bool, entra);
    QFETCH(bool, aviso);
    ProgramFolder pf;
    pf.exec("update parametros set senha = ?, nome = ?", {senha, nome});
    MessageRecorder msgs;
    ModalDriver modal;
    // The answer is queued for every row, even those that expect no prompt; there it simply stays
    // unused.
    modal.onNext([digita](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmSenha"));
        if (digita.isEmpty()) {
            QTest::mouseClick(child<QAbstractButton>(d, "cmdCancela"), Qt::LeftButton);
            return;
        }
        QTest::keyClicks(child<QLineEdit>(d, "txtSenha"), digita);
        QTest::mouseClick(child<QAbstractButton>(d, "cmdOK"), Qt::LeftButton);
    });
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    // The first call alone carries the decision. The repeated call at the end returns true even in
    // the refused row, so a caller has to act on the first result.
    QCOMPARE(w.ativacao(), entra);
    // A handler that was used leaves 0 pending; one still waiting means the prompt never opened.
    QCOMPARE(modal.pending(), prompt ? 0 : 1);
    QCOMPARE(msgs.texts().contains("Os Parâmetros do Corretor ainda não foram informados. Entre na opção "
                                   "Configurações/Parâmetros da Corretora e digite os dados da sua corretora."),
             aviso);
    // Later activations ask nothing.
    QVERIFY(w.ativacao());
}

// Works on a window that was only constructed, without carrega: captions, menus and enabled states
// are there before any data is read.
void TstPrincipal::toolbarAndMenusAsDesigned()
{
    ProgramFolder pf;
    frmPrincipal w;
    QStringList botoes;
    // Buttons are looked up by object name, so spellings such as cmdIncial3 have to match the
    // window's own.
    for (const char *n : {"cmdInicial1", "cmdInicial2", "cmdIncial3", "cmdEnvelopesNovos", "cmdComissoes", "cmdParcelas",
                          "cmdProducao", "cmdSinistro", "cmdIncial4", "cmdBackup", "cmdManual", "cmdIncial5"})
        botoes.append(child<QToolButton>(&w, n)->text());
    QCOMPARE(botoes.join('|'), QStringLiteral("Seguros|Renovações|Envelopes|Envelopes e Etiquetas|Comissões|Parcelas|"
                                              "Produção|Sinistro|Parâmetros|Backup|Manual|Sair"));
    QStringList menus;
    for (QAction *a : w.menuBar()->actions())
        menus.append(a->text());
    QCOMPARE(menus.join('|'), QStringLiteral("  Clientes/Seguros  |  Seguros a Vencer  |  Comissões  |  Mala Direta  |"
                                             "  Cadastros Auxiliares  |  Envelopes/Etiquetas  |  Controles  |  Configurações  "));
    // Submenus hold their items; the register menu goes on after them.
    QStringList cadastros;
    // An item that opens a submenu is marked with ">", so the comparison also notices a submenu
    // that turned into a plain item.
    for (QAction *a : child<QMenu>(&w, "mnuCadAuxiliares")->actions())
        cadastros.append(a->menu() ? a->text() + ">" : a->text());
    QCOMPARE(cadastros.join('|'), QStringLiteral("Produtores|Seguradoras|Marcas de Veículos|Coberturas>|Grades de Comissão>|"
                                                 "Licenciamento|Formas de Pagamento|Natureza do Sinistro>"));
    QCOMPARE(child<QMenu>(&w, "mnuGradeS")->actions().size(), 4);
    QCOMPARE(child<QAction>(&w, "mnuCartaRenovacao")->text(), QStringLiteral("Imprimir Carta de Aviso de Renovação "));
    // Commands whose window does not exist yet are there but disabled.
    QVERIFY(child<QAction>(&w, "mnuSobre")->isEnabled());
    QVERIFY(child<QToolButton>(&w, "cmdManual")->isEnabled());
    // The expected state is asked of janelas::existe rather than fixed, so the check still holds
    // when the window is added or taken away.
    QCOMPARE(child<QAction>(&w, "mnuRenova")->isEnabled(), janelas::existe("frmRenovacao"));
}

// Every menu, submenu and item in order, with its name and caption; no
// separators and no shortcut keys anywhere.
void TstPrincipal::wholeMenuBar()
{
    ProgramFolder pf;
    frmPrincipal w;
    QStringList linhas;
    // A std::function, because the lambda calls itself for submenus. A failed check inside returns
    // only from the current level, and the walk goes on with the remaining items.
    std::function<void(QMenu *, int)> percorre = [&](QMenu *menu, int nivel) {
        for (QAction *a : menu->actions()) {
            QVERIFY2(!a->isSeparator(), qPrintable(menu->objectName()));
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
            QVERIFY2(!a->text().contains('&'), qPrintable(a->text()));
            if (a->menu()) {
                // Two blanks of indent per level, then name and caption. For a submenu the name is
                // that of its QMenu and not of the action that shows it, and " >" closes the line.
                linhas.append(QString(nivel * 2, ' ') + a->menu()->objectName() + "=" + a->text() + " >");
                percorre(a->menu(), nivel + 1);
            } else {
                linhas.append(QString(nivel * 2, ' ') + a->objectName() + "=" + a->text());
            }
        }
    };
    for (QAction *a : w.menuBar()->actions()) {
        QVERIFY(a->menu());
        // Brackets make the blanks around a top-level caption visible in the expected list; they
        // are part of the caption.
        linhas.append(a->menu()->objectName() + "=[" + a->text() + "]");
        percorre(a->menu(), 1);
    }
    const QStringList esperado{
        "mnuSeguro=[  Clientes/Seguros  ]",
        "  mnuSeguros=Seguros por Cliente",
        "  mnuEndosso=Endosso de Substituição de Veículo",
        "  mnuInativos=Consulta e Relatório de Seguros Inativos",
        "  mnuRelClientes=Relatório de Clientes",
        "  mnuApolices=Apólices a Emitir",
        "  mnuSemVencimento=Consulta e Relatório de Seguros sem Vencimento",
        "  mnuRecibos=Recibos >",
        "    mnuReciboFechamento=Recibo de Fechamento de Proposta",
        "    mnuReciboParcela=Recibo de Pagamento de Parcela",
        "    mnuReciboApolice=Recibo de Entrega de Apólice",
        "mnuSegVencer=[  Seguros a Vencer  ]",
        "  mnuRenova=Consulta e Relatório de Renovações",
        "  mnuEtqRenovacao=Etiquetas para Mala Direta de Vencimentos",
        "  mnuEnvelopeRenovacao=Envelopes para Seguros a Vencer",
        "  mnuCartaRenovacao=Imprimir Carta de Aviso de Renovação ",
        "  mnuModeloRenovacao=Editar Carta Modelo para Renovação",
        "mnuComissoes=[  Comissões  ]",
        "  mnuLancarComissao=Lançamento de Comissões",
        "  mnuComissoesReceber=Comissões a Receber",
        "  mnuComissoesRecebidas=Comissões Recebidas",
        "  mnuPagar=Comissões Recebidas a Pagar para Produtores",
        "  mnuPagas=Comissões Pagas para Produtores",
        "  mnuLimpeza=Apagar Comissões Baixadas",
        "mnuMalaDiretaGeral=[  Mala Direta  ]",
        "  mnuMalaDireta=Mala Direta Clientes",
        "  mnuAniversariantes=Aniversariantes >",
        "    mnuRelAniversariantes=Relatório de Aniversariantes",
        "    mnuEtqAniversariantes=Etiquetas para Mala Direta dos Aniversariantes",
        "    mnuEnvelopeAniversariantes=Envelopes para Aniversariantes",
        "    mnuImprimeCartas=Imprimir Carta para Aniversariantes",
        "    mnuModeloAniversariantes=Editar Carta Modelo para Aniversariantes",
        "  mnuMalaLicencia=Licenciamento >",
        "    mnuMalaLicenciaRelatorio=Relatório de Veículos para Licenciamento",
        "    mnuEtqMalaLicencia=Etiquetas para Mala Direta Licenciamento",
        "    mnuEnvelopeLicencia=Envelopes para Aviso de Licenciamento",
        "    mnuImpCartaLicencia=Imprimir Carta para Licenciamento",
        "    mnuEditarCartaLicencia=Editar Carta Modelo para Licenciamento",
        "  mnuVencCNH=Vencimento de CNH >",
        "    mnuRelVencCNH=Relatório de Clientes com CNH a Vencer",
        "    mnuEtqCNH=Etiquetas para Mala Direta CNH",
        "    mnuEnvelopeCNH=Envelopes para Aviso Vencimento CNH",
        "    mnuCartaCNH=Imprimir Carta de Aviso Vencimento CNH",
        "    mnuModeloCartaCNH=Editar Carta Modelo para Aviso Vencimento CNH",
        "mnuCadAuxiliares=[  Cadastros Auxiliares  ]",
        "  mnuProdutores=Produtores",
        "  mnuSeguradoras=Seguradoras",
        "  mnuMarcas=Marcas de Veículos",
        "  mnuCoberturas=Coberturas >",
        "    mnuCobResidencia=Residência",
        "    mnuCobEmpresa=Empresa",
        "    mnuCobCondominio=Condomínio",
        "    mnuCobSaude=Saúde",
        "    mnuCobVida=Vida",
        "    mnuCobPrevidencia=Previdência",
        "    mnuCobOutros=Outros",
        "  mnuGradeS=Grades de Comissão >",
        "    mnuGradeSaude=Saúde",
        "    mnuGradeVida=Vida",
        "    mnuGradePrevidencia=Previdência",
        "    mnuGradeOutros=Outros",
        "  mnuLicenciamento=Licenciamento",
        "  mnuFormasPagamento=Formas de Pagamento",
        "  mnuNatureza=Natureza do Sinistro >",
        "    mnuNaturezaAuto=Ramo Automóvel",
        "    mnuNaturezaRE=Ramos Elementares",
        "    mnuNaturezaPessoais=Seguros Pessoais",
        "mnuenvelopes=[  Envelopes/Etiquetas  ]",
        "  mnuConfigEnvelope=Configurações do Envelope",
        "  mnuImpEnvelopes=Impressão de Envelopes",
        "  mnuEnvelopeFiltro=Impressão Personalizada de Envelopes e Etiquetas",
        "  mnuRemetente=Etiquetas para Remetente",
        "mnuControles=[  Controles  ]",
        "  mnuParcelas=Controle de Parcelamento",
        "  mnuProducao=Controle de Produção",
        "  mnuSinistros=Controle de Sinistros",
        "mnuParamGeral=[  Configurações  ]",
        "  mnuParametros=Parâmetros da Corretora",
        "  mnuSenha=Senha de Entrada",
        "  mnuSenhaComissoes=Senha Comissões",
        "  mnuSenhaLancaComissoes=Senha de Lançamento de Comissões",
        "  mnuSenhaProducao=Senha de Produção",
        "  mnuCompactar=Compactar Arquivos",
        "  mnuBackup=Backup dos Arquivos",
        "  mnuRestaurar=Restaurar Arquivo de Backup",
        "  mnuManual=Manual do Usuário",
        "  mnuSobre=Sobre o Dalmor",
    };
    // Runs to the longer of the two lists. value(i) gives an empty string past the end, so a
    // lacking or extra item fails with its own line instead of as a mere difference in counts.
    for (int i = 0; i < std::max(linhas.size(), esperado.size()); ++i)
        QCOMPARE(linhas.value(i), esperado.value(i));
}

// The twelve buttons stand in one row, left to right in their order, each
// with its own picture and its whole caption; the title and the version
// below them do not meet.
void TstPrincipal::toolbarRowLooksRight()
{
    ProgramFolder pf;
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    w.show();
    // Positions and sizes are read below, so the window has to be laid out on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QStringList nomes{"cmdInicial1", "cmdInicial2", "cmdIncial3", "cmdEnvelopesNovos", "cmdComissoes", "cmdParcelas",
                            "cmdProducao", "cmdSinistro", "cmdIncial4", "cmdBackup", "cmdManual", "cmdIncial5"};
    QList<QImage> figuras;
    // First free pixel to the right of the previous button. QRect::right() is the last pixel
    // inside, hence the +1 below: a button at x 0 with width 80 has right() 79, and the next may
    // start at 80.
    int direita = 0;
    for (const QString &nome : nomes) {
        auto *b = child<QToolButton>(&w, nome);
        QVERIFY2(b->isVisible(), qPrintable(nome));
        QCOMPARE(b->y(), 0);
        QVERIFY2(b->x() >= direita, qPrintable(nome));
        direita = b->geometry().right() + 1;
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(nome + " cuts its caption"));
        QVERIFY2(b->height() >= b->sizeHint().height(), qPrintable(nome));
        QVERIFY2(!b->icon().isNull(), qPrintable(nome));
        // Pictures are compared pixel by pixel at 32 by 32, since two QIcon objects cannot be
        // compared for equal content.
        const QImage figura = b->icon().pixmap(32, 32).toImage();
        QVERIFY2(!figuras.contains(figura), qPrintable(nome + " repeats a picture"));
        figuras.append(figura);
    }
    QVERIFY(direita <= w.centralWidget()->width());
    auto *titulo = child<QLabel>(&w, "Label1");
    auto *versao = child<QLabel>(&w, "lblVersao");
    QVERIFY(titulo->y() > child<QToolButton>(&w, "cmdInicial1")->geometry().bottom());
    QCOMPARE(versao->y(), titulo->y());
    QVERIFY(versao->x() > titulo->geometry().right());
    // The version label keeps a fixed distance from the right edge, so its position must follow
    // the window's width; the resizes below check the same rule.
    QCOMPARE(versao->x(), w.width() - 133);
    QVERIFY(versao->geometry().right() < w.width());
    QVERIFY(!child<QLabel>(&w, "Image1")->pixmap().isNull());
    // Every menu fits on the menu bar at the opening size.
    for (QAction *a : w.menuBar()->actions())
        QVERIFY2(w.menuBar()->actionGeometry(a).right() < w.menuBar()->width(), qPrintable(a->text()));
    // Even at the smallest the window allows, the version keeps clear of the
    // title, every button stays whole inside the window, and the emblem shows
    // whole or not at all.
    auto *emblema = child<QLabel>(&w, "Image1");
    // The first two sizes ask for less than the minimum width and test the tightest row, once at
    // the lowest height and once at 400; the last one tests room to spare.
    for (const QSize tamanho : {QSize(1, 1), QSize(1, 400), QSize(1600, 900)}) {
        w.resize(tamanho);
        // Qt raises a width below the minimum, so asking for 1 gives minimumWidth(). The new size
        // may arrive only after some events, hence the retrying comparison.
        QTRY_COMPARE(w.width(), std::max(tamanho.width(), w.minimumWidth()));
        const QRect centro = w.centralWidget()->rect();
        QVERIFY(versao->x() > titulo->geometry().right());
        QCOMPARE(versao->x(), w.width() - 133);
        QVERIFY(centro.contains(titulo->geometry()));
        QVERIFY(centro.contains(versao->geometry()));
        for (const QString &nome : nomes)
            QVERIFY2(centro.contains(child<QToolButton>(&w, nome)->geometry()), qPrintable(nome));
        if (emblema->isVisible())
            QVERIFY(centro.contains(emblema->geometry()));
        // The rule is checked against the height that was asked for: hidden for 1, shown for 400
        // and 900. It relies on the window's minimum height being too small for the emblem.
        QCOMPARE(emblema->isVisible(), tamanho.height() >= 400);
    }
}

void TstPrincipal::everyCommand_data()
{
    // command, window opened, month mode (-1 none), kind, line code, nature group, picker purpose
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("envio");
    QTest::addColumn<QString>("ramo");
    QTest::addColumn<int>("grupo");
    QTest::addColumn<int>("selecao");
    // The defaults describe a command that sets nothing and asks no month, so a row lists only
    // what differs. The command doubles as row name, which lets a single one be run from the
    // command line.
    auto row = [](const char *cmd, const char *win, int mes = -1, const char *envio = "", const char *ramo = "",
                  int grupo = 0, int selecao = 0) {
        QTest::newRow(cmd) << QString(cmd) << QString(win) << mes << QString(envio) << QString(ramo) << grupo << selecao;
    };
    row("cmdInicial1", "frmClientes");
    row("cmdInicial2", "frmRenovacao");
    row("cmdIncial3", "frmImprimeEnvelope", -1, "Normal");
    row("cmdEnvelopesNovos", "frmImprimeEnvelopeFiltros");
    row("cmdComissoes", "frmComissoesReceber");
    row("cmdParcelas", "frmParcelasVencer");
    row("cmdProducao", "frmDesempenho");
    row("cmdSinistro", "frmSinistro");
    row("cmdIncial4", "frmParametros");
    row("cmdBackup", "frmBackup");
    row("mnuSeguros", "frmClientes");
    // The picker frmSelecionaCliente serves several commands, and only the last number tells them
    // apart.
    row("mnuEndosso", "frmSelecionaCliente", -1, "", "", 0, 2);
    row("mnuInativos", "frmInativos");
    row("mnuRelClientes", "frmRelatoriosClientes");
    row("mnuApolices", "frmApolicesPendentes");
    row("mnuSemVencimento", "frmSegurosSemVencimento");
    // The three receipts look alike here because they stop at the picker; which receipt window
    // follows is checked in receiptNeedsAPickedPolicy.
    row("mnuReciboFechamento", "frmSelecionaCliente", -1, "", "", 0, 4);
    row("mnuReciboParcela", "frmSelecionaCliente", -1, "", "", 0, 4);
    row("mnuReciboApolice", "frmSelecionaCliente", -1, "", "", 0, 4);
    row("mnuRenova", "frmRenovacao");
    // The label, envelope and letter windows are shared by several mailings, so the window name
    // alone proves little: the kind in the fourth column is what separates this row from the
    // birthday one.
    row("mnuEtqRenovacao", "frmImprimeEtiquetasAniversario", 1, "Renovacao");
    row("mnuEnvelopeRenovacao", "frmImprimeEnvelope", 1, "Renovacao");
    row("mnuCartaRenovacao", "frmImprimeCarta", 1, "Renovacao");
    row("mnuModeloRenovacao", "frmPadraoCartaRenovacao");
    row("mnuLancarComissao", "frmSelecionaCliente", -1, "", "", 0, 1);
    row("mnuComissoesReceber", "frmComissoesReceber");
    row("mnuComissoesRecebidas", "frmComissoesRecebidas");
    row("mnuPagar", "frmComissoesPagar");
    row("mnuPagas", "frmComissoesPagas");
    row("mnuLimpeza", "frmLimpeza");
    row("mnuMalaDireta", "frmTipoMala");
    row("mnuRelAniversariantes", "dtrAniversario", 0);
    row("mnuEtqAniversariantes", "frmImprimeEtiquetasAniversario", 0, "Aniversario");
    row("mnuEnvelopeAniversariantes", "frmImprimeEnvelope", 0, "Aniversario");
    // The birthday letter asks for the month in mode 1, while the birthday report, labels and
    // envelopes use mode 0.
    row("mnuImprimeCartas", "frmImprimeCarta", 1, "Aniversario");
    row("mnuModeloAniversariantes", "frmPadraoCartaAniversario");
    row("mnuMalaLicenciaRelatorio", "dtrLicenciamento", 0);
    row("mnuEtqMalaLicencia", "frmImprimeEtiquetasAniversario", 0, "Licenciamento");
    row("mnuEnvelopeLicencia", "frmImprimeEnvelope", 0, "Licenciamento");
    // Here all four licensing commands, the letter included, use mode 0, unlike the renewal and
    // CNH groups, which use 1 throughout.
    row("mnuImpCartaLicencia", "frmImprimeCarta", 0, "Licenciamento");
    row("mnuEditarCartaLicencia", "frmPadraoCartaLicencia");
    row("mnuRelVencCNH", "dtrRelatorioCNH", 1);
    row("mnuEtqCNH", "frmImprimeEtiquetasAniversario", 1, "CNH");
    row("mnuEnvelopeCNH", "frmImprimeEnvelope", 1, "CNH");
    row("mnuCartaCNH", "frmImprimeCarta", 1, "CNH");
    row("mnuModeloCartaCNH", "frmPadraoCartaCNH");
    row("mnuProdutores", "frmProdutores");
    row("mnuSeguradoras", "frmSeguradoras");
    row("mnuMarcas", "frmMarcas");
    // The codes do not follow the menu order: Condomínio is 5, and Outros, the last item, is 4.
    // The grades further down use the same codes for the same captions.
    row("mnuCobResidencia", "frmCoberturas", -1, "", "2");
    row("mnuCobEmpresa", "frmCoberturas", -1, "", "3");
    row("mnuCobCondominio", "frmCoberturas", -1, "", "5");
    row("mnuCobSaude", "frmCoberturas", -1, "", "6");
    row("mnuCobVida", "frmCoberturas", -1, "", "7");
    row("mnuCobPrevidencia", "frmCoberturas", -1, "", "8");
    row("mnuCobOutros", "frmCoberturas", -1, "", "4");
    row("mnuGradeSaude", "frmGrades", -1, "", "6");
    row("mnuGradeVida", "frmGrades", -1, "", "7");
    row("mnuGradePrevidencia", "frmGrades", -1, "", "8");
    row("mnuGradeOutros", "frmGrades", -1, "", "4");
    row("mnuLicenciamento", "frmPlacasLicenciamento");
    row("mnuFormasPagamento", "frmFormaPagto");
    row("mnuNaturezaAuto", "frmNatureza", -1, "", "", 1);
    row("mnuNaturezaRE", "frmNatureza", -1, "", "", 2);
    row("mnuNaturezaPessoais", "frmNatureza", -1, "", "", 3);
    row("mnuConfigEnvelope", "frmConfigEnvelope");
    row("mnuImpEnvelopes", "frmImprimeEnvelope", -1, "Normal");
    row("mnuEnvelopeFiltro", "frmImprimeEnvelopeFiltros");
    row("mnuRemetente", "frmEtiquetaRemetente");
    row("mnuParcelas", "frmParcelasVencer");
    row("mnuProducao", "frmDesempenho");
    row("mnuSinistros", "frmSinistro");
    row("mnuParametros", "frmParametros");
    row("mnuSenha", "frmAlteraSenha");
    row("mnuSenhaComissoes", "frmAlteraSenhaComissoes");
    row("mnuSenhaLancaComissoes", "frmAlteraSenhaLancamento");
    row("mnuSenhaProducao", "frmAlteraSenhaProducao");
    row("mnuCompactar", "frmCompactarArquivo");
    row("mnuBackup", "frmBackup");
    row("mnuRestaurar", "frmRestore");
}

// Runs one command and checks the window it requests together with the shared values as they stood
// at that moment.
void TstPrincipal::everyCommand()
{
    QFETCH(QString, comando);
    QFETCH(QString, janela);
    QFETCH(int, mes);
    QFETCH(QString, envio);
    QFETCH(QString, ramo);
    QFETCH(int, grupo);
    QFETCH(int, selecao);
    ProgramFolder pf;
    // The letter commands refuse to run without a name and a city, so both are filled in before
    // the start.
    pf.exec("update parametros set nome = 'CORRETORA', cidade = 'SANTOS'");
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    // Passwords set during the run are asked only from the next start.
    pf.exec("update parametros set senhacomissoes = '11', senhaproducao = '22'");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Called after carrega and right before the command, so that whatever the recorder sees was
    // set by the command itself.
    limpaValores();
    MessageRecorder msgs;
    ModalDriver modal;
    // Stays at -1 when no month picker opens, which is also what the table gives for such
    // commands, so a single comparison covers both cases.
    int modoVisto = -1;
    if (mes >= 0)
        respondeMes(modal, &modoVisto, true);
    Gravador g;
    usa(w, comando);
    // Exactly one window is expected, even for receipts and the mailing: nobody picks a policy or
    // a set here, so their second window must not follow.
    QCOMPARE(g.nomes(), QStringList{janela});
    QCOMPARE(modal.pending(), 0);
    // With passwords blank at start-up no gate asks anything: only the month
    // picker runs.
    QCOMPARE(modal.shown(), mes >= 0 ? QStringList{"frmMes"} : QStringList());
    QCOMPARE(modoVisto, mes);
    QCOMPARE(g.abertas[0].envio, envio);
    QCOMPARE(g.abertas[0].ramo, ramo);
    QCOMPARE(g.abertas[0].grupo, grupo);
    QCOMPARE(g.abertas[0].selecao, selecao);
    // The receipts start from no policy and the mailing from no set; the
    // other commands leave both alone.
    QCOMPARE(g.abertas[0].recibo, selecao == 4 ? 0 : 55);
    QCOMPARE(g.abertas[0].mala, janela == "frmTipoMala" ? 0 : 9);
    QVERIFY(msgs.messages().isEmpty());
}

// coluna names the password column that guards the command, and prompt the dialog that must ask
// for it. The commission commands share one password and the production ones another.
void TstPrincipal::gatedCommandsAskPassword_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("prompt");
    for (const char *c : {"cmdComissoes", "mnuComissoesReceber", "mnuComissoesRecebidas", "mnuPagar", "mnuPagas", "mnuLimpeza"})
        QTest::newRow(c) << QString(c) << "senhacomissoes" << "frmSenhaComissoes";
    for (const char *c : {"cmdProducao", "mnuProducao"})
        QTest::newRow(c) << QString(c) << "senhaproducao" << "frmSenhaProducao";
}

// Runs the same command three times: cancelled, with the right password, and after the password
// was cleared behind the program's back.
void TstPrincipal::gatedCommandsAskPassword()
{
    QFETCH(QString, comando);
    QFETCH(QString, coluna);
    QFETCH(QString, prompt);
    ProgramFolder pf;
    // Set before carrega, because the gate relies on the copy made at start-up to decide whether
    // to ask.
    pf.exec(QStringLiteral("update parametros set %1 = '4321'").arg(coluna));
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    MessageRecorder msgs;
    ModalDriver modal;
    Gravador g;
    // Cancelled: nothing opens and nothing is said.
    modal.onNext([&](QDialog *d) {
        QCOMPARE(d->objectName(), prompt);
        QTest::mouseClick(child<QAbstractButton>(d, "cmdCancela"), Qt::LeftButton);
    });
    w.executa(comando);
    QVERIFY(g.nomes().isEmpty());
    QVERIFY(msgs.messages().isEmpty());
    // The right password opens the window.
    modal.onNext([&](QDialog *d) {
        QTest::keyClicks(child<QLineEdit>(d, "txtSenha"), "4321");
        QTest::mouseClick(child<QAbstractButton>(d, "cmdOK"), Qt::LeftButton);
    });
    w.executa(comando);
    QCOMPARE(g.nomes().size(), 1);
    // The gate keeps the start-up copy: with the password since cleared the
    // prompt still opens, and lets the user in at once.
    pf.exec(QStringLiteral("update parametros set %1 = ''").arg(coluna));
    // This handler does nothing on purpose: the prompt is expected to accept by itself now that
    // the stored password is blank. If it waited for input, nobody would close it.
    modal.onNext([](QDialog *) {});
    w.executa(comando);
    // shown() keeps the whole history, so three prompts stand against two opened windows: the
    // cancelled run is the difference.
    QCOMPARE(modal.shown(), (QStringList{prompt, prompt, prompt}));
    QCOMPARE(g.nomes().size(), 2);
}

void TstPrincipal::letterGateRefusesWithoutNameOrCity_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cidade");
    QTest::newRow("no name") << "" << "SANTOS";
    QTest::newRow("no city") << "CORRETORA" << "";
    QTest::newRow("neither") << "" << "";
}

void TstPrincipal::letterGateRefusesWithoutNameOrCity()
{
    QFETCH(QString, nome);
    QFETCH(QString, cidade);
    ProgramFolder pf;
    pf.exec("update parametros set nome = ?, cidade = ?", {nome, cidade});
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    MessageRecorder msgs;
    ModalDriver modal;
    Gravador g;
    // Covers both printing a letter and editing its model for each of the four mailings, since
    // every one of them passes the same gate.
    for (const char *c : {"mnuCartaRenovacao", "mnuModeloRenovacao", "mnuImprimeCartas", "mnuModeloAniversariantes",
                          "mnuImpCartaLicencia", "mnuEditarCartaLicencia", "mnuCartaCNH", "mnuModeloCartaCNH"}) {
        // Cleared on each pass, so that the comparison proves exactly one message per command.
        msgs.clear();
        w.executa(c);
        QCOMPARE(msgs.texts(), QStringList{"Antes de utilizar esta rotina você deve digitar os parâmetros da corretora !"});
    }
    QVERIFY(g.nomes().isEmpty());
    QVERIFY(modal.shown().isEmpty()); // no month picker either
    // Filled in during the run, the name and city reach the gate only at
    // the next start.
    pf.exec("update parametros set nome = 'CORRETORA', cidade = 'SANTOS'");
    msgs.clear();
    // A change made directly in the file goes unnoticed by the gate. Saving through the program's
    // own windows is different, as savedDuringTheRunReachTheGates shows.
    w.executa("mnuModeloCartaCNH");
    QCOMPARE(msgs.messages().size(), 1);
    QVERIFY(g.nomes().isEmpty());
}

// modo is the month mode the picker must find when it opens. The commands are split by mode, in
// agreement with the month column of everyCommand_data.
void TstPrincipal::cancelledMonthOpensNothing_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<int>("modo");
    for (const char *c : {"mnuRelAniversariantes", "mnuEtqAniversariantes", "mnuEnvelopeAniversariantes",
                          "mnuMalaLicenciaRelatorio", "mnuEtqMalaLicencia", "mnuEnvelopeLicencia", "mnuImpCartaLicencia"})
        QTest::newRow(c) << QString(c) << 0;
    for (const char *c : {"mnuEtqRenovacao", "mnuEnvelopeRenovacao", "mnuCartaRenovacao", "mnuImprimeCartas",
                          "mnuRelVencCNH", "mnuEtqCNH", "mnuEnvelopeCNH", "mnuCartaCNH"})
        QTest::newRow(c) << QString(c) << 1;
}

void TstPrincipal::cancelledMonthOpensNothing()
{
    QFETCH(QString, comando);
    QFETCH(int, modo);
    ProgramFolder pf;
    pf.exec("update parametros set nome = 'CORRETORA', cidade = 'SANTOS'");
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    limpaValores();
    // A mark to detect a command that sets the mailing kind too early: it may change only once a
    // month was confirmed, so after a cancel "Normal" must still be there.
    Rotinas::wc_tipo_envio = "Normal";
    // The picker finds the month of the last run: nothing clears it before.
    Rotinas::wn_mes = 7;
    int mesVisto = -1;
    ModalDriver modal;
    int modoVisto = -1;
    // Reads the shared values while the picker is open, because cancelling changes the month.
    modal.onNext([&](QDialog *d) {
        mesVisto = Rotinas::wn_mes;
        modoVisto = Rotinas::wn_modo_mes;
        QTest::mouseClick(child<QAbstractButton>(d, "cmdCancela"), Qt::LeftButton);
    });
    MessageRecorder msgs;
    Gravador g;
    w.executa(comando);
    QCOMPARE(modal.shown(), QStringList{"frmMes"});
    QCOMPARE(modoVisto, modo);
    QCOMPARE(mesVisto, 7);
    // The 7 that the picker found has become 0: a cancelled pick leaves no month behind.
    QCOMPARE(Rotinas::wn_mes, 0);
    QVERIFY(g.nomes().isEmpty());
    QCOMPARE(Rotinas::wc_tipo_envio, QStringLiteral("Normal"));
    QVERIFY(msgs.messages().isEmpty());
}

// The start-up steps through the window a user sees: the entry password at
// its first showing, the parameters notice, and "Sair".
void TstPrincipal::realWindowEntryAndExit_data()
{
    QTest::addColumn<bool>("aceita");
    QTest::newRow("accepted, then Sair") << true;
    QTest::newRow("refused") << false;
}

void TstPrincipal::realWindowEntryAndExit()
{
    QFETCH(bool, aceita);
    ProgramFolder pf;
    // The blank name is there to bring up the parameters notice after the password is accepted; in
    // the refused row it must not appear.
    pf.exec("update parametros set senha = '1234', nome = ''");
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([aceita](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmSenha"));
        if (!aceita) {
            QTest::mouseClick(child<QAbstractButton>(d, "cmdCancela"), Qt::LeftButton);
            return;
        }
        QTest::keyClicks(child<QLineEdit>(d, "txtSenha"), "1234");
        QTest::mouseClick(child<QAbstractButton>(d, "cmdOK"), Qt::LeftButton);
    });
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    w.show();
    // Here the prompt comes from showing the window and not from a direct call to ativacao, so the
    // test has to let events run until the handler was used.
    QTRY_COMPARE(modal.pending(), 0);
    QVERIFY(!w.wl_primeira);
    // A refused password must close the window by itself and say nothing about the parameters.
    if (!aceita) {
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(msgs.messages().isEmpty());
        return;
    }
    QCOMPARE(msgs.texts(), QStringList{"Os Parâmetros do Corretor ainda não foram informados. Entre na opção "
                                       "Configurações/Parâmetros da Corretora e digite os dados da sua corretora."});
    QVERIFY(w.isVisible());
    // A later activation asks nothing again.
    w.hide();
    w.show();
    // Gives a wrongly repeated prompt time to appear before the history of dialogs is compared.
    QTest::qWait(20);
    QCOMPARE(modal.shown(), QStringList{"frmSenha"});
    QTest::mouseClick(child<QToolButton>(&w, "cmdIncial5"), Qt::LeftButton);
    QTRY_VERIFY(!w.isVisible());
}

// seguinte is a different receipt command in each row, so the second run also proves that a policy
// picked for one receipt does not carry over to another.
void TstPrincipal::receiptNeedsAPickedPolicy_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("recibo");
    QTest::addColumn<QString>("seguinte");
    QTest::newRow("closing") << "mnuReciboFechamento" << "frmReciboFechamento" << "mnuReciboParcela";
    QTest::newRow("instalment") << "mnuReciboParcela" << "frmReciboParcela" << "mnuReciboApolice";
    QTest::newRow("delivery") << "mnuReciboApolice" << "frmReciboApolice" << "mnuReciboFechamento";
}

void TstPrincipal::receiptNeedsAPickedPolicy()
{
    QFETCH(QString, comando);
    QFETCH(QString, recibo);
    QFETCH(QString, seguinte);
    ProgramFolder pf;
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    Gravador g;
    // Plays the user picking policy 77 in the client picker; the receipt window may open only
    // because this value is no longer 0.
    g.aoAbrir = [](const QString &nome) {
        if (nome == QLatin1String("frmSelecionaCliente"))
            Rotinas::wn_codseguro_recibo = 77;
    };
    w.executa(comando);
    QCOMPARE(g.nomes(), (QStringList{"frmSelecionaCliente", recibo}));
    // The second recorded window is the receipt, and it must see the policy that was just picked.
    QCOMPARE(g.abertas[1].recibo, 77);
    // The next receipt starts from no policy: closing the picker opens nothing.
    g.abertas.clear();
    // Without a handler the picker closes with nothing chosen. The 77 from the first run is still
    // in the shared value at this point, and the command has to clear it before opening the
    // picker.
    g.aoAbrir = nullptr;
    w.executa(seguinte);
    QCOMPARE(Rotinas::wn_codseguro_recibo, 0);
    QCOMPARE(g.nomes(), QStringList{"frmSelecionaCliente"});
}

void TstPrincipal::mailingNeedsAChosenSet()
{
    ProgramFolder pf;
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    // A set left over from an earlier mailing. The command has to reset it before frmTipoMala
    // opens, or closing that window without a choice would still lead to printing.
    Rotinas::wn_tipo_mala = 2;
    Gravador g;
    w.executa("mnuMalaDireta");
    QCOMPARE(g.nomes(), QStringList{"frmTipoMala"});
    g.abertas.clear();
    // Now a set is chosen while frmTipoMala is open, and the printing window must follow.
    g.aoAbrir = [](const QString &nome) {
        if (nome == QLatin1String("frmTipoMala"))
            Rotinas::wn_tipo_mala = 3;
    };
    w.executa("mnuMalaDireta");
    QCOMPARE(g.nomes(), (QStringList{"frmTipoMala", "frmImprimeMalaDireta"}));
}

void TstPrincipal::aboutBox()
{
    ProgramFolder pf;
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    ModalDriver modal;
    // Checks the texts from inside the dialog, since executa returns only after it has closed; the
    // click on cmdOK at the end is what lets it return.
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Sobre o Dalmor"));
        QCOMPARE(child<QLabel>(d, "lblTitle")->text(), QStringLiteral("Dalmor"));
        QCOMPARE(child<QLabel>(d, "lblVersion")->text(), QStringLiteral("Versão 2.16"));
        QCOMPARE(child<QLabel>(d, "lblDescription")->text(),
                 QStringLiteral("Software para administração e controle de Corretoras de Seguros."));
        QCOMPARE(child<QLabel>(d, "lblDisclaimer")->text(), QStringLiteral("Desenvolvido por Brontel"));
        // No web addresses.
        QVERIFY(!d->findChild<QLabel *>("Label1"));
        QVERIFY(!d->findChild<QLabel *>("Label2"));
        QTest::mouseClick(child<QAbstractButton>(d, "cmdOK"), Qt::LeftButton);
    });
    w.executa("mnuSobre");
    QCOMPARE(modal.shown(), QStringList{"frmAbout"});
    // "Manual" and its menu twin open the help at its first topic.
    for (const char *manual : {"cmdManual", "mnuManual"}) {
        help::setFolder(pf.path());
        // Asks for another topic first, so that the 1 left by the previous pass cannot satisfy the
        // check below.
        Rotinas::mostra_ajuda("151");
        w.executa(manual);
        QCOMPARE(help::lastRequestedTopic(), 1);
    }
}

void TstPrincipal::commandsOpenBuiltWindows()
{
    ProgramFolder pf;
    // One client born in March gives the birthday report at the end of the test something to list.
    pf.exec("insert into clientes (nome, nascimento) values ('ANA', '1980-03-12')");
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    // Every command with a built window is enabled, the others are not.
    for (const frmPrincipal::Comando &c : frmPrincipal::comandos()) {
        // Toolbar buttons, entries that open no window and the about box are left out of the
        // comparison.
        if (c.tipo != frmPrincipal::Tipo::Item || c.abre.isEmpty() || c.abre == "frmAbout")
            continue;
        // An item is enabled only if every window it leads to exists. depois and precisa are
        // optional, and an empty name does not count against the item.
        const bool built = janelas::existe(c.abre) && (c.depois.isEmpty() || janelas::existe(c.depois))
            && (c.precisa.isEmpty() || janelas::existe(c.precisa));
        QCOMPARE(child<QAction>(&w, c.nome)->isEnabled(), built);
    }
    // The picker's own next window counts: posting and the endorsement stay
    // off until their windows exist.
    QCOMPARE(child<QAction>(&w, "mnuLancarComissao")->isEnabled(), janelas::existe("frmLancaComissoes"));
    QCOMPARE(child<QAction>(&w, "mnuEndosso")->isEnabled(), janelas::existe("frmAlteraSeguro"));
    QCOMPARE(child<QAction>(&w, "mnuReciboParcela")->isEnabled(), janelas::existe("frmReciboParcela"));
    for (const char *built : {"frmClientes", "frmSelecionaCliente", "frmParametros", "frmSeguradoras", "frmProdutores",
                              "frmGrades", "frmPlacasLicenciamento", "dtrAniversario", "frmAlteraSenha"})
        QVERIFY2(janelas::existe(built), built);
    // The real windows open from their commands.
    ModalDriver modal;
    // One handler for each of the three commands below, queued in advance because every dialog
    // blocks its command until it is closed. No Gravador exists in this test, so the real windows
    // open.
    for (int i = 0; i < 3; ++i)
        modal.onNext([](QDialog *d) { d->reject(); });
    w.executa("cmdIncial4");
    w.executa("mnuLicenciamento");
    w.executa("mnuSeguradoras");
    QCOMPARE(modal.shown(), (QStringList{"frmParametros", "frmPlacasLicenciamento", "frmSeguradoras"}));
    // A report runs after the month picker and shows in the report window.
    modal.onNext([](QDialog *d) {
        // March is chosen to match the client's birth date, and must arrive in wn_mes as 3.
        child<QAbstractButton>(d, "optMarco")->click();
        QTest::mouseClick(child<QAbstractButton>(d, "cmdConfirma"), Qt::LeftButton);
    });
    modal.onNext([](QDialog *d) { d->reject(); });
    w.executa("mnuRelAniversariantes");
    // The three windows opened earlier are still in the history, so the picker is at index 3 and
    // the report at index 4.
    QCOMPARE(modal.shown().size(), 5);
    QCOMPARE(modal.shown()[3], QStringLiteral("frmMes"));
    QCOMPARE(modal.shown()[4], QStringLiteral("dtrAniversario"));
    QCOMPARE(Rotinas::wn_mes, 3);
}

// At the smallest size it allows, the window fits a 1024-pixel screen with
// every toolbar caption whole.
void TstPrincipal::fitsA1024Screen()
{
    ProgramFolder pf;
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Leaves 16 pixels of the screen's width free, so the window may need at most 1008. Both the
    // layout's hint and the minimum set on the window have to stay within that.
    QVERIFY2(w.minimumSizeHint().width() <= 1024 - 16 && w.minimumWidth() <= 1024 - 16,
             qPrintable(QString::number(w.minimumWidth())));
    w.resize(1024 - 16, 600);
    QTRY_COMPARE(w.width(), 1024 - 16);
    const QRect centro = w.centralWidget()->rect();
    for (const frmPrincipal::Comando &c : frmPrincipal::comandos()) {
        // The table lists buttons and menu entries together; only the buttons take up room in the
        // row.
        if (c.tipo != frmPrincipal::Tipo::Botao)
            continue;
        auto *b = child<QToolButton>(&w, c.nome);
        QVERIFY2(centro.contains(b->geometry()), qPrintable(c.nome));
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(c.nome + " cuts its caption"));
    }
    QVERIFY(centro.contains(child<QLabel>(&w, "lblVersao")->geometry()));
}

// A password or the brokerage's name and city saved in their windows count
// from the next command on.
void TstPrincipal::savedDuringTheRunReachTheGates()
{
    ProgramFolder pf;
    // Everything is blank at the start, so the gates could only learn the values from the saves
    // made below.
    pf.exec("update parametros set nome = '', cidade = '', senhacomissoes = '', senhaproducao = ''");
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    MessageRecorder msgs;
    ModalDriver modal;
    modal.onNext([](QDialog *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmParametros"));
        digita(d, "txtNome", "CORRETORA");
        digita(d, "txtCidade", "SANTOS");
        clica(d, "cmdConfirma");
    });
    // Goes through the real dialog, because it is the save made there, not a bare change in the
    // file, that must refresh the values kept by the main window.
    usa(w, "mnuParametros");
    for (const char *menu : {"mnuSenhaComissoes", "mnuSenhaProducao"}) {
        modal.onNext([](QDialog *d) {
            digita(d, "txtNovaSenha", "4321");
            digita(d, "txtConfirmaSenha", "4321");
            clica(d, "cmdOK");
        });
        usa(w, menu);
    }
    // All three dialogs must have opened. A handler left over would answer one of the password
    // prompts further down instead.
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(pf.scalar("select senhaproducao from parametros").toString(), QStringLiteral("4321"));
    // Created only now: with the hook set, the windows above would not have opened and nothing
    // would have been saved.
    Gravador g;
    w.executa("mnuModeloCartaCNH");
    QCOMPARE(g.nomes(), QStringList{"frmPadraoCartaCNH"});
    for (const char *comando : {"cmdComissoes", "cmdProducao"}) {
        modal.onNext([](QDialog *d) { clica(d, "cmdCancela"); });
        w.executa(comando);
    }
    // Skips the first three dialogs, the parameters window and the two password windows, leaving
    // the prompts of the gates.
    QCOMPARE(modal.shown().mid(3), (QStringList{"frmSenhaComissoes", "frmSenhaProducao"}));
    // Still just the letter model: both prompts were cancelled, so neither command opened its
    // window.
    QCOMPARE(g.nomes(), QStringList{"frmPadraoCartaCNH"});
    QVERIFY(msgs.messages().isEmpty());
}

// pasta chooses between protecting the folder and protecting the data file itself; each has its
// own wording in the notice.
void TstPrincipal::readOnlyFileOrFolderWarnedAtStart_data()
{
    QTest::addColumn<bool>("pasta");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("file") << false << "está protegido contra gravação (somente leitura)";
    QTest::newRow("folder") << true << "onde está o arquivo de dados, não permite gravação";
}

void TstPrincipal::readOnlyFileOrFolderWarnedAtStart()
{
    QFETCH(bool, pasta);
    QFETCH(QString, motivo);
    ProgramFolder pf;
    const QString alvo = pasta ? pf.path() : pf.dataFile();
    const bool protegido = protege(alvo, true);
    // Set up before the skip and the checks, so it runs on every way out of the test. Being
    // declared after pf it also runs before pf is destroyed, and the folder is writable again by
    // then.
    auto libera = qScopeGuard([&] { protege(alvo, false); });
    if (!protegido)
        QSKIP("this machine cannot protect a file against writing");
    MessageRecorder msgs;
    frmPrincipal w;
    // Protection against writing is not a reason to refuse the start: carrega succeeds and gives
    // one notice.
    QVERIFY(w.carrega(pf.path())); // reading goes on
    QCOMPARE(msgs.messages().size(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("Aviso"));
    QVERIFY2(msgs.last().text.contains(motivo), qPrintable(msgs.last().text));
    QVERIFY(msgs.last().text.contains("nada do que for incluído, alterado ou excluído poderá ser gravado"));
}

// A file of this version made by an earlier Dalmor: one index it lacks,
// one no query uses now, the plate's without its collation. The start
// brings them to this program's, and keeps an index that is not the
// program's own.
void TstPrincipal::earlierProgramsIndexesBroughtUpToDate()
{
    ProgramFolder pf;
    // The index list as the program makes it, taken before the file is altered; it is what the
    // start has to restore.
    const QStringList proprios = indicesDoArquivo(pf.dataFile());
    {
        // The connection closes at the end of this block, so the window finds a file that nobody
        // else has open.
        db::Connection c(pf.dataFile());
        QVERIFY(c.exec(QStringLiteral("drop index ix_produtores_nome")));
        QVERIFY(c.exec(QStringLiteral("create index ix_comissoes_dtpaga_dtrecebe on comissoes (dtpaga, dtrecebe)")));
        QVERIFY(c.exec(QStringLiteral("create index do_usuario on clientes (cidade)")));
        // The plate's index was once binary, which no search by plate uses.
        QVERIFY(c.exec(QStringLiteral("drop index ix_seguros_placa_nocase")));
        QVERIFY(c.exec(QStringLiteral("create index ix_seguros_placa on seguros (placa)")));
    }
    MessageRecorder msgs;
    frmPrincipal w;
    QVERIFY(w.carrega(pf.path()));
    QVERIFY(msgs.messages().isEmpty());
    // The program's own list plus the user's index. Equality therefore covers every change at
    // once: the dropped indexes are back, the unused one and the binary one are gone, and
    // do_usuario was kept. The list is sorted again because the new name was added at its end.
    QStringList esperados = proprios;
    esperados << QStringLiteral("do_usuario");
    esperados.sort();
    QCOMPARE(indicesDoArquivo(pf.dataFile()), esperados);
    db::Connection c(pf.dataFile());
    // The list above holds only names, so the collation is read from the SQL that created the
    // index. SQLite uses an index for a comparison only when their collations match.
    QVERIFY(c.scalar("select sql from sqlite_master where name = 'ix_seguros_placa_nocase'")
                .toString()
                .contains(QLatin1String("\"placa\" COLLATE nocase")));
}

DALMOR_TEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
