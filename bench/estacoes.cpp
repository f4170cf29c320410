// Two workstations on one data file, for a number of seconds per pairing,
// on the money road: each workstation is a process of its own driving the
// program's own windows (or, where a window only calls one writer, that
// writer), answering questions as a user would. Afterwards the file and the
// two logs are compared: writes reported as saved and then lost, rows
// pointing at nothing, rows settled twice, and messages that told the user
// something untrue ("danificado", a saved change reported as failed).
// Not a test: it runs for minutes and its figures go in a report.
// usage: estacoes [seconds per pairing=30] [pairing ...]
#include <QByteArray>

#include "principal.h"

#include "accounts/frmComissoesPagar.h"
#include "accounts/frmComissoesPagas.h"
#include "accounts/frmComissoesReceber.h"
#include "accounts/frmComissoesRecebidas.h"
#include "claims/frmManutencaoSinistro.h"
#include "common/rotinas.h"
#include "common/rotinas_datas.h"
#include "housekeeping/limpeza.h"
#include "platform/db/arquivo.h"
#include "platform/db/database.h"
#include "platform/db/datacontrol.h"
#include "platform/db/schema.h"
#include "platform/ui/ui.h"
#include "platform/widgets/maskedbox.h"
#include "policies/formulario_seguro.h"
#include "policies/frmIncluiSeguro.h"
#include "posting/frmLancaComissoes.h"
#include "posting/gravacao_lancamento.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Nanoseconds on the system clock, which both workstation processes share: confere merges the two
// logs by this value. A timer started inside each process would give figures that can't be set
// side by side.
qint64 agora()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---------------------------------------------------------------- one workstation

struct Estacao {
    QString pasta;
    QFile log;
    // Declared after log, so it is destroyed first and can still flush into the open file.
    QTextStream out;
    QString ultimaPergunta;
    // Must be set before the click that opens the window, because the modal hook runs inside that
    // click. It serves one window and is then cleared.
    std::function<void(QDialog *)> janela; // answers the next modal window
    QStringList mensagens;                 // since the last step

    // Starts an empty log named after the role and points the process-wide ui hooks at this
    // object. The hooks keep `this`, so the object has to outlive every window the role opens.
    explicit Estacao(const QString &p, const QString &papel)
        : pasta(p)
        , log(p + QStringLiteral("/") + papel + QStringLiteral(".log"))
    {
        log.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.setDevice(&log);
        Rotinas::inicia_valores(pasta);
        ui::hooks().message = [this](const ui::Message &m) {
            // Kept in memory for the step and also logged. A step with no dialog of its own, such
            // as a reversal, tells success from refusal by these messages.
            mensagens << m.text;
            // Line breaks become spaces because eventos reads the log line by line; the rest of a
            // longer message would otherwise be dropped.
            out << "msg " << QString(m.text).replace(u'\n', u' ') << '\n';
            if (m.buttons == ui::Buttons::Ok)
                return ui::Answer::Ok;
            // "Read it again?" after a refusal: no, the step is over.
            if (m.text.contains(QLatin1String("Deseja ler de novo")))
                return ui::Answer::No;
            // Other questions, such as the confirmation of a reversal, are answered yes so that
            // the step goes on to its write.
            return ui::Answer::Yes;
        };
        // Stands in for a blocking dialog: shows it, lets the prepared answer act on it, and
        // returns its result. The result starts as Rejected, so only a dialog that accepts itself
        // counts as saved.
        ui::hooks().modal = [this](QDialog *d) {
            d->setResult(QDialog::Rejected);
            d->show();
            QCoreApplication::processEvents();
            if (janela)
                janela(d);
            janela = nullptr;
            // A dialog still open here was refused or got no answer. It is closed as rejected so
            // the click that opened it can return and the loop can go on.
            if (d->isVisible())
                d->reject();
            d->hide();
            return d->result();
        };
    }
    // Called after the write has returned. The time goes last on the line because eventos takes it
    // off the end, whatever the number of fields before it.
    void ok(const QString &linha) { out << "ok " << linha << ' ' << agora() << '\n'; }
    // Opens a new step: the message list starts empty, and the lines of the step before reach the
    // file.
    void passo() { mensagens.clear(); out.flush(); }
};

// Finds the button by object name, anywhere below the window. If there is none nothing happens,
// and a disabled button ignores the click, so callers judge success by the result or the messages.
void clica(QWidget *w, const char *nome)
{
    if (auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(nome)))
        b->click();
}

// Tries the name as a masked box, then as a line edit, then as a multi-line box, and fills the
// first that matches. An unknown name is passed over silently.
void poe(QWidget *w, const char *nome, const QString &texto)
{
    if (auto *m = w->findChild<widgets::MaskedBox *>(QString::fromLatin1(nome)))
        m->setText(texto);
    else if (auto *l = w->findChild<QLineEdit *>(QString::fromLatin1(nome)))
        l->setText(texto);
    else if (auto *p = w->findChild<QPlainTextEdit *>(QString::fromLatin1(nome)))
        p->setPlainText(texto);
}

// Gives 0 to n-1, and 0 for an empty or negative range: sorteio(5) is one of 0, 1, 2, 3, 4.
int sorteio(int n)
{
    return n <= 0 ? 0 : int(QRandomGenerator::global()->bounded(n));
}

// A person reads the screen before pressing "Confirma": the other
// workstation may write meanwhile.
void pensa()
{
    // Between 50 and 149 ms, drawn anew each time so that the two workstations don't fall into
    // step.
    QThread::msleep(unsigned(50 + sorteio(100)));
}

// Two decimals and a decimal comma, as typed in the boxes: 1234.5 gives "1234,50". The logs and
// confere use the same form, so amounts are compared as text with no rounding noise.
QString dinheiro(double v)
{
    return QString::number(v, 'f', 2).replace(u'.', u',');
}

// A list of commissions, queried again, on a random row; its key or 0.
qint64 linhaSorteada(QWidget *w)
{
    // Presses the window's own query button first, so the row is picked from the file as it now
    // stands.
    clica(w, "cmdOK");
    auto *d = w->findChild<db::DataControl *>(QStringLiteral("dtaComissoes"));
    if (!d || d->recordCount() == 0)
        return 0;
    // Both workstations work at the top of their lists, as the day's rows are.
    d->setAbsolutePosition(sorteio(std::min(d->recordCount(), 5)));
    // The control stays on this row, and the caller's next button acts on it. Moving it in between
    // would make the logged key differ from the row written.
    return d->value(QStringLiteral("codcomissao")).toLongLong();
}

// The whole life of one workstation process: repeats its role's step until the time is up, logging
// an "ok" line for each write reported as stored. A pass with nothing to work on goes straight to
// the next.
void papel(const QString &nome, const QString &pasta, int segundos)
{
    Estacao e(pasta, nome);
    const QString dados = pasta + QStringLiteral("/DADOS.MDB");
    // Used by the roles that write directly and for looking up keys; the windows are driven
    // through their own controls.
    db::Connection c(dados);
    const qint64 seguro = c.scalar(QStringLiteral("select min(codigo) from seguros")).toLongLong();
    Rotinas::wn_codseguro = double(seguro);
    QElapsedTimer t;
    t.start();
    int passo = 0;
    // The copy a restore writes back, taken before the other workstation saves.
    const QString copia = pasta + QStringLiteral("/copia/DADOS.MDB");
    if (nome == QLatin1String("restaura")) {
        QDir().mkpath(pasta + QStringLiteral("/copia"));
        QString erro;
        if (!db::backupFile(dados, copia, &erro))
            e.out << "msg " << erro << '\n';
    }
    // The clock is read between steps only, so a step already begun runs to its end. The LL makes
    // the product 64-bit, whatever number of seconds is asked for.
    while (t.elapsed() < segundos * 1000LL) {
        ++passo;
        e.passo();
        if (nome == QLatin1String("lanca")) {
            // frmLancaComissoes' writer: two open instalments marked by their number.
            lancamento::Lancamento l;
            l.codseguro = seguro;
            l.produtor = 1;
            l.motivo = 1;
            // The pass number serves as the mark: pass 7 stores two rows with instalment 7, due in
            // 2030, and confere later looks for exactly two. The date keeps them apart from the
            // prepared rows, which are due in 2024.
            l.comissoes = {{QDate(2030, 1, 1), passo, 10, 0}, {QDate(2030, 2, 1), passo, 10, 0}};
            QString erro;
            if (lancamento::grava(c, l, &erro))
                e.ok(QStringLiteral("lanca %1").arg(passo));
            else
                e.out << "msg " << erro << '\n';
        } else if (nome == QLatin1String("limpa")) {
            // Another settled row, then the deletion of settled rows as the window runs it.
            c.exec(QStringLiteral("insert into comissoes (codseguro, vencimento, parcela, vlcorretora, vlprodutor, "
                                  "codprodutor, motivo, dtrecebe, dtpaga) values (?, '2020-01-01', 0, 5, 0, 1, 1, "
                                  "'2020-01-02', null)"),
                   {seguro});
            QString erro;
            // The count is handed on to the deletion, as the number the user would have agreed to.
            // With the row just inserted there is normally something to delete on each pass.
            const int n = limpeza::conta_quitadas(c, QDate(2021, 1, 1), &erro);
            int mudou = 0;
            if (n > 0 && limpeza::apaga_quitadas(c, QDate(2021, 1, 1), n, &mudou, &erro))
                e.ok(QStringLiteral("limpa %1").arg(n));
        } else if (nome == QLatin1String("recebe")) {
            frmComissoesReceber w;
            w.show();
            const qint64 k = linhaSorteada(&w);
            if (k == 0)
                continue;
            QString corr, pro;
            // The locals are captured by reference, which holds because the dialog opens and
            // closes inside the cmdReceber click below, while they still exist.
            e.janela = [&](QDialog *d) {
                auto *dc = w.findChild<db::DataControl *>(QStringLiteral("dtaComissoes"));
                // The full amount of the row: an untouched prepared row has 70 and 30, so "100,00"
                // is typed.
                const double total = dc->value(QStringLiteral("vlcorr")).toDouble() + dc->value(QStringLiteral("vlpro")).toDouble();
                poe(d, "mskData", QStringLiteral("02/04/2024"));
                poe(d, "mskTotal", dinheiro(total));
                pensa();
                // The parts the dialog splits the total into are what it stores.
                auto parte = [d](const char *caixa) {
                    // Read as a number and written again by dinheiro, so that the box's own
                    // formatting doesn't show up as a difference in confere.
                    auto *m = d->findChild<widgets::MaskedBox *>(QString::fromLatin1(caixa));
                    return m ? dinheiro(Rotinas::converte_valor(m->text())) : QString();
                };
                // Both parts are taken before the confirmation, while the dialog still shows the
                // split that is about to be stored.
                corr = parte("mskTotCorretora");
                pro = parte("mskTotProdutor");
                clica(d, "cmdConfirma");
                if (!d->isVisible() && d->result() == QDialog::Accepted)
                    e.ok(QStringLiteral("recebe %1 %2 %3").arg(k).arg(corr, pro));
            };
            clica(&w, "cmdReceber");
        } else if (nome == QLatin1String("altera")) {
            frmLancaComissoes w;
            w.show();
            auto *dc = w.findChild<db::DataControl *>(QStringLiteral("dtaComissoes"));
            if (!dc || dc->recordCount() == 0)
                continue;
            // The rows not yet received, as the other workstation receives them.
            QList<int> abertas;
            // Collects at most five positions from the top of the list. The search moves the
            // control itself, so the chosen row has to be selected again afterwards.
            for (int i = 0; i < dc->recordCount() && abertas.size() < 5; ++i) {
                dc->setAbsolutePosition(i);
                if (dc->value(QStringLiteral("dtrec")).isNull())
                    abertas << i;
            }
            if (abertas.isEmpty())
                continue;
            dc->setAbsolutePosition(abertas.at(sorteio(int(abertas.size()))));
            const qint64 k = dc->value(QStringLiteral("codcomissao")).toLongLong();
            // The first amount is 1 to 900 and the second 0 to 99, drawn anew, so a later check
            // can tell this change from the values the row had before.
            const QString corr = dinheiro(1 + sorteio(900));
            const QString pro = dinheiro(sorteio(100));
            e.janela = [&](QDialog *d) {
                poe(d, "mskCorretora", corr);
                poe(d, "mskProdutor", pro);
                pensa();
                clica(d, "cmdConfirma");
                // Closed and accepted together mean stored. The line has the same fields as the
                // one for "recebe", so confere can take whichever of the two came last for a row.
                if (!d->isVisible() && d->result() == QDialog::Accepted)
                    e.ok(QStringLiteral("altera %1 %2 %3").arg(k).arg(corr, pro));
            };
            clica(&w, "cmdAlterar");
        } else if (nome == QLatin1String("paga")) {
            frmComissoesPagar w;
            w.show();
            const qint64 k = linhaSorteada(&w);
            if (k == 0)
                continue;
            auto *dc = w.findChild<db::DataControl *>(QStringLiteral("dtaComissoes"));
            // The producer's part is read from the row linhaSorteada left current; for a prepared
            // row it is "30,00".
            const QString valor = dinheiro(dc->value(QStringLiteral("vlpro")).toDouble());
            e.janela = [&](QDialog *d) {
                poe(d, "mskData", QStringLiteral("05/04/2024"));
                poe(d, "mskTotal", valor);
                pensa();
                clica(d, "cmdConfirma");
                if (!d->isVisible() && d->result() == QDialog::Accepted)
                    e.ok(QStringLiteral("paga %1").arg(k));
            };
            clica(&w, "cmdPagar");
        } else if (nome == QLatin1String("estorna") && passo % 2) {
            // Odd passes reverse a payment and even ones a receipt, so one role meets the paying
            // workstation in both ways.
            frmComissoesPagas w;
            w.show();
            const qint64 k = linhaSorteada(&w);
            if (k == 0)
                continue;
            // The row is already chosen here, so the other workstation may change it before the
            // button is pressed.
            pensa();
            clica(&w, "cmdEstorna");
            // Only the question was said: the reversal was stored.
            if (e.mensagens.size() == 1 && e.mensagens.first().startsWith(QLatin1String("Deseja estornar")))
                e.ok(QStringLiteral("estorna %1").arg(k));
        } else if (nome == QLatin1String("estorna")) {
            // The receipt of a row to pay reversed, as the other workstation pays it.
            frmComissoesRecebidas w;
            w.show();
            clica(&w, "cmdOK");
            auto *dc = w.findChild<db::DataControl *>(QStringLiteral("dtaComissoes"));
            QList<int> aPagar;
            for (int i = 0; dc && i < dc->recordCount() && aPagar.size() < 5; ++i) {
                dc->setAbsolutePosition(i);
                // Only rows with a producer's part and no payment yet are taken, since those are
                // the ones the paying workstation is after.
                if (dc->value(QStringLiteral("dtpag")).isNull() && dc->value(QStringLiteral("vlpro")).toDouble() != 0)
                    aPagar << i;
            }
            // Also covers a window without the control: the loop above then collects nothing, and
            // dc is not used below.
            if (aPagar.isEmpty())
                continue;
            dc->setAbsolutePosition(aPagar.at(sorteio(int(aPagar.size()))));
            const qint64 k = dc->value(QStringLiteral("codcomissao")).toLongLong();
            pensa();
            clica(&w, "cmdEstornaRecebimento");
            if (e.mensagens.size() == 1 && e.mensagens.first().startsWith(QLatin1String("Deseja estornar")))
                e.ok(QStringLiteral("estorna_rec %1").arg(k));
        } else if (nome == QLatin1String("inclui_seguro")) {
            // The client is fixed before the window opens, leaving the whole time of filling it in
            // for the other workstation to delete that client.
            const qint64 cliente = c.scalar(QStringLiteral("select codigo from clientes order by random() limit 1")).toLongLong();
            // Declared ahead of the window, which is given their addresses, so they are destroyed
            // after it.
            db::DataControl seg, cob, cobs;
            for (db::DataControl *d : {&seg, &cob, &cobs})
                d->setDatabaseName(dados);
            seg.setRecordSource(QStringLiteral("select modelo as Descrição,placa as Placas,* from seguros where cliente = ?"),
                                {cliente});
            seg.refresh();
            cob.setRecordSource(QStringLiteral("select * from seguroscob limit 1"));
            cob.refresh();
            frmIncluiSeguro d(nullptr, HospedeiroSeguro{&seg, &cob, &cobs}, cliente);
            d.show();
            poe(&d, "mskInicio", QStringLiteral("10/03/2023"));
            poe(&d, "mskFinal", QStringLiteral("10/03/2024"));
            for (const char *combo : {"cmbSeguradoras", "cmbProdutores", "cmbMarcas"}) {
                auto *cb = d.findChild<QComboBox *>(QString::fromLatin1(combo));
                if (cb && cb->count() > 0) {
                    cb->setCurrentIndex(0);
                    // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by
                    // the user. It is sent by hand so that slots waiting for that choice run.
                    Q_EMIT cb->activated(0);
                }
            }
            poe(&d, "txtmodelo", QStringLiteral("UNO %1").arg(passo));
            pensa();
            clica(&d, "cmdConfirma");
            // This window is shown directly and not through the modal hook, so its own result is
            // read. The key of the new policy is logged for confere to look up.
            if (d.result() == QDialog::Accepted)
                e.ok(QStringLiteral("inclui_seguro %1 %2").arg(seg.lastKey()).arg(cliente));
        } else if (nome == QLatin1String("exclui_cliente")) {
            // A new client, and a client with no policy deleted as frmClientes deletes it.
            c.exec(QStringLiteral("insert into clientes (nome) values (?)"), {QStringLiteral("NOVO %1").arg(passo)});
            const qint64 k = c.scalar(QStringLiteral("select codigo from clientes order by random() limit 1")).toLongLong();
            // The policy check and the deletion belong to one transaction, and the step is logged
            // only once the commit has succeeded.
            db::Transaction tx(c);
            if (!tx.ok())
                continue;
            // A client with a policy is left alone. Without this check the role itself would
            // produce the orphans that confere counts against the program.
            if (c.query(QStringLiteral("select 1 from seguros where cliente = ? limit 1"), {k}).next())
                continue;
            if (c.exec(QStringLiteral("delete from clientes where codigo = ?"), {k}) && tx.commit())
                e.ok(QStringLiteral("exclui_cliente %1").arg(k));
        } else if (nome == QLatin1String("compacta")) {
            // frmCompacta's writer, while the other workstation keeps saving.
            QString erro;
            if (db::compactFile(dados, pasta + QStringLiteral("/compacta.tmp"), &erro))
                e.ok(QStringLiteral("compacta %1").arg(passo));
            else
                e.out << "msg " << QString(erro).replace(u'\n', u' ') << '\n';
            // Leaves the other workstation time to save between two compactions, so that both
            // kinds of write take place.
            QThread::msleep(200);
        } else if (nome == QLatin1String("restaura")) {
            // frmRestore's writer: the copy written back into the live file.
            // A save stored before a restore began may be undone by it; one
            // stored after it ended must stay.
            QString erro, guardado;
            // Logged under a word of its own, so it isn't taken for a finished restore; confere
            // subtracts these lines from the saved figure.
            e.ok(QStringLiteral("restaura_inicio %1").arg(passo));
            if (db::restoreFile(copia, dados, &erro, &guardado))
                e.ok(QStringLiteral("restaura %1").arg(passo));
            else
                e.out << "msg " << QString(erro).replace(u'\n', u' ') << '\n';
            // When a restore hands back the name of a file it put aside, that file is deleted, so
            // a long run doesn't pile one up on each pass.
            if (!guardado.isEmpty())
                QFile::remove(guardado);
            QThread::msleep(500);
        } else if (nome == QLatin1String("sinistro_a") || nome == QLatin1String("sinistro_b")) {
            db::DataControl lista;
            lista.setDatabaseName(dados);
            lista.setRecordSource(QStringLiteral("select chave as chave_sinistro from cabsinistro"));
            lista.refresh();
            // The operation and the policy are process-wide values, set again on each pass before
            // the claim window is built.
            Rotinas::wc_operacao = QStringLiteral("A");
            Rotinas::wn_codseguro = double(seguro);
            frmManutencaoSinistro s(nullptr, &lista);
            s.show();
            const bool a = nome.endsWith(u'a');
            // Each role writes one field of the same claim, with its own letter: pass 12 gives
            // "A12" in the notes or "B12" in the place. If one save carries the other's field back
            // to an old value, confere sees it.
            const QString valor = QStringLiteral("%1%2").arg(a ? u'A' : u'B').arg(passo);
            poe(&s, a ? "txtObs" : "txtLocal", valor);
            pensa();
            clica(&s, "cmdConfirma");
            if (s.result() == QDialog::Accepted)
                e.ok(QStringLiteral("%1 %2").arg(nome, valor));
        }
        // Lets queued events run between steps, as no ordinary event loop is running in this
        // process.
        QCoreApplication::processEvents();
        // The roles that call a writer directly would otherwise hold the
        // file's lock almost all the time, as no person at a desk does.
        if (nome == QLatin1String("lanca") || nome == QLatin1String("limpa") || nome == QLatin1String("exclui_cliente"))
            QThread::msleep(10);
    }
    // The last step has no following passo() to flush it.
    e.out.flush();
}

// ---------------------------------------------------------------- the pairings

struct Pareamento {
    // Picks the pairing on the command line, names its folder, and by its beginning or ending
    // selects the check in confere. A new pairing whose name matches no branch there gets only the
    // general counts.
    const char *nome;
    // The two roles must differ, because each log file is named after its role within the shared
    // folder.
    const char *a;
    const char *b;
};

const QList<Pareamento> pareamentos{
    {"lancamento-x-exclusao-quitadas", "lanca", "limpa"},
    {"recebimento-x-alteracao", "recebe", "altera"},
    {"pagamento-x-estorno", "paga", "estorna"},
    {"inclusao-seguro-x-exclusao-cliente", "inclui_seguro", "exclui_cliente"},
    {"sinistro-x-sinistro", "sinistro_a", "sinistro_b"},
    {"compactacao-x-lancamento", "compacta", "lanca"},
    {"compactacao-x-recebimento", "compacta", "recebe"},
    {"restauracao-x-lancamento", "restaura", "lanca"},
    {"restauracao-x-sinistro", "restaura", "sinistro_a"},
};

struct Evento {
    qint64 ns = 0;
    // The role's word first, then its values: "ok paga 17 1700000000" becomes the time 1700000000
    // and the fields "paga", "17".
    QStringList campos;
};

// Reads one log back: returns the stored writes in file order and appends the messages to the
// caller's list, so one list can serve both logs. A log that can't be opened gives no events and
// no error.
QList<Evento> eventos(const QString &arquivo, QStringList *mensagens)
{
    QList<Evento> out;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linha = in.readLine();
        if (linha.startsWith(QLatin1String("msg "))) {
            mensagens->append(linha.mid(4));
        } else if (linha.startsWith(QLatin1String("ok "))) {
            // Splitting on single spaces relies on the roles never logging a value that contains
            // one.
            QStringList c = linha.mid(3).split(u' ');
            Evento e;
            e.ns = c.takeLast().toLongLong();
            e.campos = c;
            out << e;
        }
    }
    return out;
}

// A message that tells the user something untrue about the data.
bool falsa(const QString &m)
{
    // A failed save that names another workstation, or says the file is in use, is a truthful
    // refusal and doesn't count. The same opening words without such a reason do.
    return m.contains(QLatin1String("danificado")) || m.contains(QLatin1String("somente leitura"))
        || m.contains(u"erro de leitura ou gravação")
        || (m.startsWith(u"Não foi possível gravar") && !m.contains(u"por outra estação")
            && !m.contains(QLatin1String("em uso")));
}

// Builds the starting file anew, so logs and rows of an earlier run can't enter the figures. It
// returns false when the file can't be created or the rows can't be committed.
bool prepara(const QString &pasta)
{
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    const QString dados = pasta + QStringLiteral("/DADOS.MDB");
    QString erro;
    if (!db::Schema::shipped().createDataFile(dados, QStringLiteral("2.16"), &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return false;
    }
    db::Connection c(dados);
    // One commit for all the rows: the workstations start from the complete set or not at all.
    db::Transaction t(c);
    c.exec(QStringLiteral("insert into seguradoras (nome) values ('PORTO SEGURO')"));
    c.exec(QStringLiteral("insert into marcas (nome) values ('FIAT')"));
    for (int i = 0; i < 40; ++i)
        c.exec(QStringLiteral("insert into clientes (nome) values (?)"), {QStringLiteral("CLIENTE %1").arg(i)});
    // The single policy, held by client 1. The commissions and the claim below refer to it by key
    // 1, the first key in a new file.
    c.exec(QStringLiteral("insert into seguros (cliente, ativo, ramo, seguradora, produtor, modelo, inicio) "
                          "values (1, '1', 1, 1, 1, 'CASA', '2024-01-01')"));
    // The remainder of i by 3 decides the state: 0 is open, 1 received, 2 received and paid,
    // giving 100 rows of each. Thus instalment 4 is received and instalment 5 is paid as well.
    for (int i = 0; i < 300; ++i) {
        // Open rows, received rows with a producer part to pay, paid rows.
        c.exec(QStringLiteral("insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, parcela, "
                              "vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) "
                              "values (1, 'CLIENTE 0', 'CASA', 1, 1, '2024-03-10', ?, 70, 30, 1, 1, ?, ?)"),
               {i, i % 3 ? QVariant(QStringLiteral("2024-03-20")) : QVariant(),
                i % 3 == 2 ? QVariant(QStringLiteral("2024-03-25")) : QVariant()});
    }
    // The only claim. "L0" and "O0" are the values confere expects when neither workstation
    // managed to save.
    c.exec(QStringLiteral("insert into cabsinistro (status, codseguro, data, natureza, marca, seguradora, local, obs, modelo, "
                          "placa, guincho, culpado) values ('A', 1, '2024-04-02', "
                          "(select min(codigo) from natureza where ramo = 1), 1, 1, 'L0', 'O0', 'GOL', 'ABC-1234', 'N', 'I')"));
    return t.commit();
}

struct Figuras {
    // In order: writes reported as stored, writes not found afterwards, rows pointing at nothing,
    // rows settled twice, untrue messages, and refusals.
    int salvas = 0, perdidas = 0, orfas = 0, duplas = 0, falsas = 0, recusas = 0;
};

// Compares what the logs say was stored with what the file holds. The general counts are taken for
// every pairing; the loss check depends on the pairing's name.
Figuras confere(const Pareamento &p, const QString &pasta)
{
    Figuras f;
    QStringList msgs;
    QList<Evento> ev = eventos(pasta + QStringLiteral("/") + QLatin1String(p.a) + QStringLiteral(".log"), &msgs);
    ev += eventos(pasta + QStringLiteral("/") + QLatin1String(p.b) + QStringLiteral(".log"), &msgs);
    // Merged into one sequence by time, because the checks below let a later event replace an
    // earlier one.
    std::sort(ev.begin(), ev.end(), [](const Evento &x, const Evento &y) { return x.ns < y.ns; });
    f.salvas = int(ev.size());
    for (const QString &m : std::as_const(msgs)) {
        if (falsa(m))
            ++f.falsas;
        // Separate from the test above, so one message can count both as untrue and as a refusal.
        if (m.contains(u"por outra estação") || m.contains(u"já foi"))
            ++f.recusas;
    }
    db::Connection c(pasta + QStringLiteral("/DADOS.MDB"));
    auto n = [&c](const QString &sql, const QVariantList &params = {}) { return c.scalar(sql, params).toInt(); };
    // Counted over the whole file and not only over logged rows, so a dangling row shows whichever
    // write left it.
    f.orfas = n(QStringLiteral("select count(*) from comissoes where codseguro not in (select codigo from seguros)"))
        + n(QStringLiteral("select count(*) from seguros where cliente not in (select codigo from clientes)"))
        + n(QStringLiteral("select count(*) from cabsinistro where codseguro not in (select codigo from seguros)"))
        + n(QStringLiteral("select count(*) from terceiros where chavesinistro not in (select chave from cabsinistro)"));
    const QString nome = QString::fromLatin1(p.nome);
    // The times each successful restore ended: a save stored before one of
    // them ended may have been written over by it.
    QList<qint64> restauracoes;
    for (const Evento &e : std::as_const(ev))
        if (e.campos[0] == QLatin1String("restaura"))
            restauracoes << e.ns;
    // With restores ended at 100 and 200, a save at 150 is left out and one at 250 is checked.
    // With no restore in the logs the condition holds for every event, so the other pairings are
    // checked in full.
    auto depoisDasRestauracoes = [&](const Evento &e) {
        return std::all_of(restauracoes.cbegin(), restauracoes.cend(), [&](qint64 fim) { return fim < e.ns; });
    };
    f.salvas -= int(std::count_if(ev.cbegin(), ev.cend(), [](const Evento &e) {
        return e.campos[0] == QLatin1String("restaura_inicio");
    }));
    if (nome.startsWith(QLatin1String("lancamento")) || nome.endsWith(QLatin1String("-lancamento"))) {
        // Both instalments must be there: any count other than 2, whether one is missing or one is
        // stored twice, adds a single loss.
        for (const Evento &e : std::as_const(ev))
            if (e.campos[0] == QLatin1String("lanca") && depoisDasRestauracoes(e)
                && n(QStringLiteral("select count(*) from comissoes where vencimento >= '2030-01-01' and parcela = ?"),
                     {e.campos[1].toInt()})
                    != 2)
                ++f.perdidas;
    } else if (nome.startsWith(QLatin1String("recebimento")) || nome.endsWith(QLatin1String("-recebimento"))) {
        // The last write of each row, by when it was stored, is what the row holds.
        QMap<qint64, Evento> ultimo;
        QMap<qint64, int> recebidas;
        for (const Evento &e : std::as_const(ev)) {
            if (e.campos[0] != QLatin1String("recebe") && e.campos[0] != QLatin1String("altera"))
                continue;
            // Events come in order of time, so what remains for each row is its last write, of
            // either kind.
            ultimo[e.campos[1].toLongLong()] = e;
            if (e.campos[0] == QLatin1String("recebe"))
                ++recebidas[e.campos[1].toLongLong()];
        }
        for (auto it = ultimo.cbegin(); it != ultimo.cend(); ++it) {
            QSqlQuery q = c.query(QStringLiteral("select vlcorretora, vlprodutor from comissoes where codcomissao = ?"),
                                  {it.key()});
            // A row that has vanished counts as lost, just like one with other amounts.
            if (!q.next() || dinheiro(q.value(0).toDouble()) != it->campos[2] || dinheiro(q.value(1).toDouble()) != it->campos[3])
                ++f.perdidas;
        }
        for (auto it = recebidas.cbegin(); it != recebidas.cend(); ++it) {
            // No role in these pairings reverses a receipt, so each one after the first is a
            // double: three receipts of a row add 2.
            f.duplas += it.value() - 1;
            // A later change of amounts must leave the receipt date in place, so this is checked
            // even when the last write was "altera".
            if (n(QStringLiteral("select count(*) from comissoes where codcomissao = ? and dtrecebe is not null"), {it.key()}) != 1)
                ++f.perdidas;
        }
    } else if (nome.startsWith(QLatin1String("pagamento"))) {
        // Last event of each row. Two payments running give one double, while paid, reversed, paid
        // gives none. A row not seen before has an empty state, so its first payment passes.
        QMap<qint64, QString> estado;
        for (const Evento &e : std::as_const(ev)) {
            const qint64 k = e.campos[1].toLongLong();
            // Paid again with no reversal between, or paid while not received.
            if (e.campos[0] == QLatin1String("paga")
                && (estado.value(k) == QLatin1String("paga") || estado.value(k) == QLatin1String("estorna_rec")))
                ++f.duplas;
            estado[k] = e.campos[0];
        }
        for (auto it = estado.cbegin(); it != estado.cend(); ++it) {
            const bool paga = n(QStringLiteral("select count(*) from comissoes where codcomissao = ? and dtpaga is not null"),
                                {it.key()});
            const bool recebida = n(QStringLiteral("select count(*) from comissoes where codcomissao = ? and dtrecebe is not null"),
                                    {it.key()});
            const bool esperaPaga = it.value() == QLatin1String("paga");
            // The expected end states: "paga" is paid and received, "estorna" is received only,
            // "estorna_rec" is neither. A row wrong on both dates still counts as one loss.
            const bool esperaRecebida = it.value() != QLatin1String("estorna_rec");
            if (paga != esperaPaga || recebida != esperaRecebida)
                ++f.perdidas;
        }
    } else if (nome.startsWith(QLatin1String("inclusao"))) {
        // Only the new policies are looked up. A client deleted from under one of them shows in
        // the orphan count above.
        for (const Evento &e : std::as_const(ev))
            if (e.campos[0] == QLatin1String("inclui_seguro")
                && n(QStringLiteral("select count(*) from seguros where codigo = ?"), {e.campos[1].toLongLong()}) != 1)
                ++f.perdidas;
    } else if (nome.startsWith(QLatin1String("sinistro"))) {
        QString obs = QStringLiteral("O0"), local = QStringLiteral("L0");
        // Each role updates its own expected value, so the last save of each is kept on its own,
        // whichever came later overall.
        for (const Evento &e : std::as_const(ev))
            (e.campos[0] == QLatin1String("sinistro_a") ? obs : local) = e.campos[1];
        QSqlQuery q = c.query(QStringLiteral("select obs, local from cabsinistro"));
        if (!q.next() || q.value(0).toString() != obs)
            ++f.perdidas;
        // Checked apart from the notes, so losing both fields counts as two.
        if (q.value(1).toString() != local)
            ++f.perdidas;
    } else if (nome.endsWith(QLatin1String("-sinistro"))) {
        // The last edit stored after the last restore is what the claim holds.
        QString obs;
        // The sinistro-x-sinistro pairing also ends this way, but the branch above has already
        // taken it.
        for (const Evento &e : std::as_const(ev))
            if (e.campos[0] == QLatin1String("sinistro_a") && depoisDasRestauracoes(e))
                obs = e.campos[1];
        QSqlQuery q = c.query(QStringLiteral("select obs from cabsinistro"));
        // An empty value means no edit was stored after the last restore; the claim may then
        // rightly hold older text, and nothing is checked.
        if (!obs.isEmpty() && (!q.next() || q.value(0).toString() != obs))
            ++f.perdidas;
    }
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the QApplication, since that is where Qt chooses and loads its platform
    // plugin.
    semTela();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program starts itself again for each workstation: with this first argument it plays one
    // role on the given folder and leaves without printing a table.
    if (args.value(1) == QLatin1String("--papel")) {
        papel(args.value(2), args.value(3), args.value(4).toInt());
        return 0;
    }
    // The seconds come first, so naming a pairing means giving them too. Text that isn't a number
    // becomes 0, and the roles then make no pass.
    const int segundos = args.size() > 1 ? args.value(1).toInt() : 30;
    // With no names given the list is empty and every pairing runs.
    const QStringList escolhidos = args.mid(2);
    std::printf("%-36s %7s %7s %8s %6s %7s %7s\n", "pairing", "saved", "refused", "lost", "orphan", "double", "false");
    for (const Pareamento &p : pareamentos) {
        if (!escolhidos.isEmpty() && !escolhidos.contains(QLatin1String(p.nome)))
            continue;
        // One folder per pairing. It is not removed afterwards, so the data file and both logs can
        // be looked at until the same pairing runs again.
        const QString pasta = QDir::tempPath() + QStringLiteral("/dalmor-estacoes/") + QLatin1String(p.nome);
        if (!prepara(pasta))
            return 1;
        QProcess a, b;
        for (auto [proc, papelNome] : {std::pair{&a, p.a}, std::pair{&b, p.b}}) {
            proc->setStandardErrorFile(QProcess::nullDevice());
            // Both processes are started before either is waited for; waiting inside this loop
            // would run them one after the other.
            proc->start(app.applicationFilePath(),
                        {QStringLiteral("--papel"), QLatin1String(papelNome), pasta, QString::number(segundos)});
        }
        // Waits without a limit. Both must have ended before confere opens the logs, whose last
        // lines are flushed as each role finishes.
        a.waitForFinished(-1);
        b.waitForFinished(-1);
        const Figuras f = confere(p, pasta);
        std::printf("%-36s %7d %7d %8d %6d %7d %7d\n", p.nome, f.salvas, f.recusas, f.perdidas, f.orfas, f.duplas,
                    f.falsas);
        // Shows each row as soon as its pairing is done, even when the output goes to a file or a
        // pipe.
        std::fflush(stdout);
    }
    return 0;
}
