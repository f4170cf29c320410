/*
 * Puts the claims, clients and inactive policies windows through a locked data file, once waiting
 * and once cancelling per action. The window's list is loaded in full and counted first; then
 * another connection saves a claim and a client and takes the lock, either before the click or at
 * the last question. Reads are judged by the list growing by one row, printouts by a dialog
 * appearing, and writes by querying the file after the lock is gone. A cancelled run must show
 * none of these.
 */
#include "support.h"

#include "claims/frmSinistro.h"
#include "clients/frmClientes.h"
#include "followup/frmInativos.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"

#include <QLabel>
#include <QRadioButton>
#include <QtTest>
#include <optional>
#include <sqlite3.h>

using namespace testsupport;

// The lists of claims, clients and inactive policies while another station
// holds the whole file just as the user acts: the progress shows, waited
// through the action is done, and "Cancelar" leaves the window as it was
// (its rows, its count) and says nothing but that a write was given up.

namespace {

enum class Acao { SinistrosConsulta, ClientesOrdenar, InativosExcluir, InativosAtivar, InativosImprimir, SinistrosAviso };

struct Escritorio {
    ProgramFolder pf;
    qint64 seguradora = 0, produtor = 0, cliente = 0, inativo = 0, marca = 0;
    Escritorio()
    {
        marca = pf.insert("insert into marcas (nome) values ('VOLKSWAGEN')");
        seguradora = pf.insert("insert into seguradoras (nome) values ('PORTO SEGURO')");
        produtor = pf.insert("insert into produtores (nome, corretora) values ('PEDRO', '0')");
        // Gives 40 clients; the policies below use 1, 2, 3 and 5 of them.
        pf.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 40) "
                "insert into clientes (nome, nomeordem, endereco) "
                "select printf('CLIENTE %04d', i), printf('cliente %04d', i), 'RUA' from n");
        cliente = 1;
        // Three active policies for clients 1 to 3, each with a claim: i = 0 gives "GOL 0" and a
        // claim dated 2024-03-01, i = 2 gives "GOL 2" and 2024-03-03.
        for (int i = 0; i < 3; ++i) {
            const qint64 s = pf.insert("insert into seguros (cliente, ativo, naorenova, ramo, seguradora, produtor, modelo) "
                                       "values (?, '1', 0, 1, ?, ?, ?)",
                                       {cliente + i, seguradora, produtor, QStringLiteral("GOL %1").arg(i)});
            sinistro(s, QStringLiteral("2024-03-0%1").arg(i + 1));
        }
        // The one policy seeded with ativo '0'. Deleting and activating are both judged by looking
        // up this code in the file.
        inativo = pf.insert("insert into seguros (cliente, ativo, naorenova, ramo, seguradora, produtor, modelo, final) "
                            "values (5, '0', 0, 1, ?, ?, 'PALIO', '2024-05-01')",
                            {seguradora, produtor});
    }
    // The nature of the claim is the lowest code already in natureza, as nothing here fills that
    // table; it would be null if the table were empty.
    void sinistro(qint64 seguro, const QString &data) const
    {
        pf.exec("insert into cabsinistro (status, data, codseguro, seguradora, modelo, marca, natureza) "
                "values ('A', ?, ?, ?, 'GOL', ?, (select min(codigo) from natureza))",
                {data, seguro, seguradora, marca});
    }
};

} // namespace

class TstTravaNasListas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void acaoSobTrava_data();
    void acaoSobTrava();
};

void TstTravaNasListas::acaoSobTrava_data()
{
    QTest::addColumn<int>("acao");
    QTest::addColumn<bool>("cancela");
    const QList<std::pair<const char *, Acao>> acoes{{"Sinistros, Consulta", Acao::SinistrosConsulta},
                                                     {"Clientes, Ordenar Por Código", Acao::ClientesOrdenar},
                                                     {"Inativos, Excluir Seguro, Sim, Sim", Acao::InativosExcluir},
                                                     {"Inativos, Ativar, Sim", Acao::InativosAtivar},
                                                     {"Inativos, Imprimir", Acao::InativosImprimir},
                                                     {"Sinistros, Imprimir Aviso", Acao::SinistrosAviso}};
    for (const auto &[nome, acao] : acoes) {
        QTest::addRow("%s, esperada", nome) << int(acao) << false;
        QTest::addRow("%s, cancelada", nome) << int(acao) << true;
    }
}

void TstTravaNasListas::acaoSobTrava()
{
    QFETCH(int, acao);
    QFETCH(bool, cancela);
    const Acao a = Acao(acao);
    Escritorio e;
    MessageRecorder msgs;
    ModalDriver janelas;

    // In milliseconds. A cancelled run gets the longer hold, to leave time for the progress to
    // show and be clicked before the lock ends by itself.
    const int segura = cancela ? 4000 : 2500;
    std::optional<HeldElsewhere> trava;
    std::optional<ShowsProgress> progresso;
    const auto outraEstacao = [&] {
        // Keeps it to one extra claim and one extra client, however often the hook calls this.
        if (trava)
            return;
        // It saves first: a claim, a client.
        e.sinistro(1, QStringLiteral("2024-03-09"));
        // With one new row in each table, both lists can be checked the same way: 3 seeded claims
        // become 4 and 40 seeded clients become 41. The inserts come before the lock, which would
        // hold them up too.
        e.pf.exec("insert into clientes (nome, nomeordem) values ('CLIENTE 0099', 'cliente 0099')");
        trava.emplace(e.pf.dataFile(), segura);
        progresso.emplace(cancela);
    };
    const bool naPergunta = a == Acao::InativosExcluir || a == Acao::InativosAtivar;
    const auto grava = ui::hooks().message;
    // Deleting asks two questions, and the lock has to wait for the second, the one starting with
    // "Tem". Taken at the first, it could stop the action before the write this case is about.
    ui::hooks().message = [&](const ui::Message &m) {
        // The last question of the action.
        if (naPergunta && m.buttons != ui::Buttons::Ok && (a != Acao::InativosExcluir || m.text.startsWith(QStringLiteral("Tem"))))
            outraEstacao();
        return grava(m);
    };

    // w owns whichever window is opened. lista and total point into it, and they stay valid when
    // the unique_ptr is moved, since the window itself does not move.
    std::unique_ptr<QWidget> w;
    db::DataControl *lista = nullptr;
    QLabel *total = nullptr;
    switch (a) {
    case Acao::SinistrosConsulta:
    case Acao::SinistrosAviso: {
        auto s = mostrada<frmSinistro>();
        lista = s->dtaSinistro;
        w = std::move(s);
        break;
    }
    case Acao::ClientesOrdenar: {
        auto c = mostrada<frmClientes>();
        lista = c->findChild<db::DataControl *>(QStringLiteral("dtaClientes"));
        // Stays null for the other windows, and the checks on the total are skipped by that.
        total = c->findChild<QLabel *>(QStringLiteral("lblTotalClientes"));
        w = std::move(c);
        break;
    }
    case Acao::InativosExcluir:
    case Acao::InativosAtivar:
    case Acao::InativosImprimir: {
        auto i = mostrada<frmInativos>();
        lista = i->dtaSeguros;
        w = std::move(i);
        break;
    }
    }
    QVERIFY(lista);
    // The count taken below stands for the whole list. Counted while partly loaded, it could grow
    // without any new row and pass for a fresh read.
    QVERIFY(listaInteira(lista));
    QVERIFY(lista->recordCount() > 0);
    // The delete, activate and notice commands need a current row; the check above makes sure
    // there is one.
    lista->setAbsolutePosition(0);
    const int antes = lista->recordCount();
    const QString totalAntes = total ? total->text() : QString();
    bool feito = false;
    switch (a) {
    case Acao::SinistrosConsulta:
        outraEstacao();
        clica(w.get(), "cmdOK");
        feito = lista->recordCount() == antes + 1;
        break;
    case Acao::ClientesOrdenar:
        outraEstacao();
        child<QRadioButton>(w.get(), "optCodigo")->setChecked(true);
        clica(w.get(), "cmdOrdenar");
        feito = lista->recordCount() == antes + 1;
        break;
    case Acao::InativosExcluir:
        // One answer for each of the two questions, queued before the click because both are asked
        // while it is being handled.
        msgs.answer(ui::Answer::Yes);
        msgs.answer(ui::Answer::Yes);
        clica(w.get(), "cmdExcluiSeguro");
        break;
    case Acao::InativosAtivar:
        msgs.answer(ui::Answer::Yes);
        clica(w.get(), "cmdAtivar");
        break;
    case Acao::InativosImprimir:
    case Acao::SinistrosAviso:
        // Set before the click, as the print dialog opens during it. Rejecting the dialog is
        // enough: its having appeared shows that the reads behind it were done.
        janelas.onNext([](QDialog *d) { d->reject(); });
        outraEstacao();
        clica(w.get(), a == Acao::InativosImprimir ? "cmdImprime" : "cmdImprimeAviso");
        feito = janelas.shown().size() == 1;
        break;
    }
    // Released before the queries below, which would otherwise wait on the same lock after a
    // cancel.
    trava.reset();
    ui::hooks().message = grava;
    // The file decides, not the window: the deleted policy is gone, or the activated one has gone
    // from '0' to '1'.
    if (a == Acao::InativosExcluir)
        feito = e.pf.scalar("select count(*) from seguros where codigo = ?", {e.inativo}).toInt() == 0;
    else if (a == Acao::InativosAtivar)
        feito = e.pf.scalar("select ativo from seguros where codigo = ?", {e.inativo}).toString() == QLatin1String("1");
    // Fails if the lock was never taken, for instance when no question starts with "Tem"; the
    // later checks need the object to exist.
    QVERIFY(progresso);
    const QString ditas = msgs.texts().join(u'|');
    QVERIFY2(progresso->shown, qPrintable(ditas));
    // The engine's own text for a busy file must not reach the user, whether the lock was waited
    // out or given up.
    QVERIFY2(!ditas.contains(db::errorText(SQLITE_BUSY)), qPrintable(ditas));
    if (!cancela) {
        QVERIFY2(feito, qPrintable(QStringLiteral("a ação não se fez depois da espera; mensagens: %1").arg(ditas)));
        return;
    }
    QVERIFY(progresso->clicked);
    QVERIFY2(!feito, qPrintable(ditas));
    QStringList avisos;
    // Questions are left out, so what remains are the plain notices with just an Ok button.
    for (const ui::Message &m : msgs.messages()) {
        if (m.buttons == ui::Buttons::Ok)
            avisos.append(m.text);
    }
    if (naPergunta) {
        // A write given up says so, once.
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos.first().contains(QStringLiteral("nada foi gravado")), qPrintable(ditas));
    } else {
        // A read given up leaves the window as it was, saying nothing.
        QVERIFY2(avisos.isEmpty(), qPrintable(ditas));
        // The other station's claim and client are already in the file, so an unchanged count
        // shows that the old rows were kept and not replaced by a new read.
        QCOMPARE(lista->recordCount(), antes);
        if (total)
            QCOMPARE(total->text(), totalAntes);
    }
}

DALMOR_TEST_MAIN(TstTravaNasListas)
#include "tst_trava_nas_listas.moc"
