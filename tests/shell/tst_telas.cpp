// Every window and dialog on the smallest screen the office uses, 1024x768:
// each opens whole on the screen with its buttons in sight and its boxes as
// tall as their font, and stays so, never growing, after each of its buttons
// and boxes is used.
#include "support.h"

#include "common/rotinas.h"
#include "platform/db/datacontrol.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/maskedbox.h"
#include "shell/frmAbout.h"
#include "shell/frmAmpliaObs.h"
#include "shell/frmCalendario.h"
#include "shell/frmMes.h"
#include "shell/frmPrincipal.h"
#include "shell/frmSenha.h"
#include "shell/frmSenhaComissoes.h"
#include "shell/frmSenhaLanca.h"
#include "shell/frmSenhaProducao.h"
#include "shell/janelas.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QToolButton>

using namespace testsupport;

namespace {

const QSize Tela(1024, 768);
// Room the window manager's frame takes around a window (title bar and
// borders of the usual themes).
const QSize Moldura(8, 32);

// A button inside a list or scrolled area may be scrolled away; the ones
// the user needs to go on stand outside any.
bool rolavel(const QWidget *w, const QWidget *janela)
{
    for (const QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

// The part of a widget its parents let show, in the window's coordinates.
QRect parteVisivel(const QWidget *w, const QWidget *janela)
{
    QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p == janela ? QPoint(0, 0) : p->mapTo(janela, QPoint(0, 0)), p->size());
        if (p == janela)
            break;
    }
    return r;
}

bool fecha(const QAbstractButton *b)
{
    static const QStringList textos{"Voltar", "Cancela", "Cancelar", "Sair", "Fechar", "Retornar", "Fim", "OK"};
    QString t = b->text();
    t.remove(QLatin1Char('&'));
    return textos.contains(t.trimmed());
}

bool ajuda(const QAbstractButton *b)
{
    return b->objectName().contains(QLatin1String("Ajuda"), Qt::CaseInsensitive)
        || b->text().remove(QLatin1Char('&')).trimmed() == QLatin1String("Ajuda");
}

// A button of one of Qt's own composite widgets (the calendar's month
// menu, a list's corner): not the window's.
bool deQt(const QAbstractButton *b, const QWidget *janela)
{
    if (auto *t = qobject_cast<const QToolButton *>(b); t && t->menu())
        return true;
    for (const QWidget *p = b->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget *>(p) || qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

// Opens windows as a user would and looks at each one shown modally.
class Vistoria {
public:
    Vistoria()
    {
        ui::hooks().modal = [this](QDialog *d) { return visita(d); };
        ui::hooks().file = [](const QString &) { return QString(); };
        ui::hooks().folder = [](const QString &) { return QString(); };
        ui::hooks().saveFile = [](const QString &, const QString &) { return QString(); };
        ui::hooks().printer = [](QPrinter *) { return false; };
    }
    ~Vistoria()
    {
        ui::hooks().modal = nullptr;
        ui::hooks().file = nullptr;
        ui::hooks().folder = nullptr;
        ui::hooks().saveFile = nullptr;
        ui::hooks().printer = nullptr;
    }

    QStringList falhas;
    QSet<QString> vistas;

    void confere(QWidget *janela, const QString &quando, const QSize &tamanhoAberta)
    {
        const QString nome = janela->objectName() + QStringLiteral(" (") + janela->windowTitle() + QStringLiteral(")");
        const QRect tela = janela->screen()->availableGeometry();
        const QSize comMoldura = janela->size() + Moldura;
        if (comMoldura.width() > Tela.width() || comMoldura.height() > Tela.height())
            falhas << QStringLiteral("%1 %2: %3x%4 px (no mínimo %5x%6), maior que a tela")
                          .arg(nome, quando)
                          .arg(janela->width())
                          .arg(janela->height())
                          .arg(janela->minimumSizeHint().width())
                          .arg(janela->minimumSizeHint().height());
        else if (!tela.contains(janela->geometry()))
            falhas << QStringLiteral("%1 %2: fora da tela em (%3, %4)")
                          .arg(nome, quando)
                          .arg(janela->x())
                          .arg(janela->y());
        // The client search is designed taller for its advanced search,
        // and stays centred when it switches.
        const bool mudaDeAltura = janela->objectName() == QLatin1String("frmBuscaCliente");
        if (tamanhoAberta.isValid()
            && (janela->width() > tamanhoAberta.width() || (janela->height() > tamanhoAberta.height() && !mudaDeAltura)))
            falhas << QStringLiteral("%1 cresceu %2: de %3x%4 para %5x%6")
                          .arg(nome, quando)
                          .arg(tamanhoAberta.width())
                          .arg(tamanhoAberta.height())
                          .arg(janela->width())
                          .arg(janela->height());
        // The caption shows whole in the title bar, beside its buttons.
        QFont negrito = QApplication::font();
        negrito.setBold(true);
        if (janela->width() < QFontMetrics(negrito).horizontalAdvance(janela->windowTitle()) + 110)
            falhas << QStringLiteral("%1 %2: título cortado em %3 px").arg(nome, quando).arg(janela->width());
        // Boxes, lists, options and captions show a line of their font whole:
        // neither placed in twips for a smaller font nor squeezed by texts
        // wrapped beside them. A list's own box is the list's.
        for (QWidget *c : janela->findChildren<QWidget *>()) {
            const bool linha = qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c) || qobject_cast<QRadioButton *>(c)
                               || qobject_cast<QCheckBox *>(c) || qobject_cast<QLabel *>(c);
            if (!linha || !c->isVisible() || c->window() != janela || qobject_cast<QComboBox *>(c->parentWidget())
                || rolavel(c, janela))
                continue;
            if (c->height() < widgets::heightForFont(c))
                falhas << QStringLiteral("%1 %2: %3 %4 com %5 px de altura, a fonte pede %6")
                              .arg(nome, quando, QString::fromLatin1(c->metaObject()->className()), c->objectName())
                              .arg(c->height())
                              .arg(widgets::heightForFont(c));
        }
        // A masked box shows its whole mask filled with its widest
        // characters, the cursor after them: a date typed in never loses
        // its first digit out of sight.
        for (widgets::MaskedBox *m : janela->findChildren<widgets::MaskedBox *>()) {
            if (!m->isVisible() || m->window() != janela || m->mask().isEmpty())
                continue;
            const int texto = m->fontMetrics().horizontalAdvance(m->widestText()) + 1;
            if (texto > widgets::textRoom(m))
                falhas << QStringLiteral("%1 %2: %3 \"%4\" com %5 px para o texto, que pede %6")
                              .arg(nome, quando, m->objectName(), m->widestText())
                              .arg(widgets::textRoom(m))
                              .arg(texto);
        }
        for (QAbstractButton *b : janela->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || b->window() != janela || rolavel(b, janela))
                continue;
            if (parteVisivel(b, janela).size() != b->size())
                falhas << QStringLiteral("%1 %2: botão %3 \"%4\" cortado").arg(nome, quando, b->objectName(), b->text());
        }
    }

private:
    int m_nivel = 0;

    int visita(QDialog *d)
    {
        ++m_nivel;
        d->setResult(QDialog::Rejected);
        d->show();
        QApplication::processEvents();
        confere(d, QStringLiteral("ao abrir"), QSize());
        const QSize aberta = d->size();
        const QString nome = d->objectName();
        // Each window is worked through once, and only a few levels deep:
        // deeper ones are looked at when they open.
        if (!vistas.contains(nome) && m_nivel <= 3) {
            vistas.insert(nome);
            QList<QPointer<QAbstractButton>> botoes;
            for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
                if (b->window() == d && !fecha(b) && !ajuda(b) && !deQt(b, d))
                    botoes << b;
            for (const QPointer<QAbstractButton> &b : std::as_const(botoes)) {
                if (!d->isVisible())
                    d->show();
                if (!b || !b->isVisible() || !b->isEnabled())
                    continue;
                const QString texto = b->text().isEmpty() ? b->objectName() : b->text();
                b->click();
                QApplication::processEvents();
                if (d->isVisible())
                    confere(d, QStringLiteral("após \"%1\"").arg(texto), aberta);
            }
        } else {
            vistas.insert(nome);
        }
        d->hide();
        --m_nivel;
        return d->result();
    }
};

// A small office's data: clients, an Auto and a Vida policy, commissions
// in every state, instalments, a claim with a third party.
void carteira(const ProgramFolder &pf)
{
    pf.exec("update parametros set nome = 'CORRETORA MODELO', cidade = 'SANTOS', senha = '', senhacomissoes = '', "
            "senhaproducao = ''");
    pf.exec("update produtores set nome = 'CORRETORA MODELO', nomecompleto = 'Corretora Modelo de Seguros Ltda', "
            "pessoa = 'J', cnpj = '11.222.333/0001-81' where corretora = '1'");
    pf.exec("insert into produtores (nome, nomecompleto, pessoa, cpf, corretora) values ('JOÃO PRODUTOR', "
            "'João Produtor da Silva', 'F', '529.982.247-25', '0')");
    pf.exec("insert into seguradoras (nome) values ('HORIZONTE SEGUROS')");
    pf.exec("insert into marcas (nome) values ('FIAT')");
    pf.exec("insert into formapagto (descricao) values ('Boleto')");
    pf.exec("insert into natureza (nome, ramo) values ('Colisão', 1)");
    pf.exec("insert into coberturas (ramo, descricao) values ('7', 'Morte')");
    const qint64 ana = pf.insert("insert into clientes (nome, nomeordem, pessoa, cpf, endereco, bairro, cidade, "
                                 "estado, cep, nascimento, exame) values ('ANA LIMA', 'ana lima', 'F', "
                                 "'529.982.247-25', 'Rua A, 1', 'Centro', 'Santos', 'SP', '_____-___', "
                                 "'1980-05-10', '2027-05-10')");
    pf.exec("insert into clientes (nome, nomeordem, pessoa, cnpj) values ('ZETA LTDA', 'zeta ltda', 'J', "
            "'11.222.333/0001-81')");
    const qint64 auto_ = pf.insert(
        "insert into seguros (cliente, ativo, naorenova, ramo, seguradora, produtor, marca, modelo, placa, inicio, "
        "final, apolice, item, sinistro, licenciamento) values (?, '1', 0, 1, 1, 1, 1, 'UNO MILLE', 'ABC-1234', "
        "'2026-05-01', '2027-05-01', '0531.2027.004455', '1', 0, '1')",
        {ana});
    pf.insert("insert into seguros (cliente, ativo, naorenova, ramo, seguradora, produtor, modelo, inicio, final, "
              "sinistro) values (?, '1', 0, 7, 1, 2, 'VIDA EM GRUPO', '2026-06-01', '2027-06-01', 0)",
              {ana});
    pf.insert("insert into seguros (cliente, ativo, naorenova, ramo, seguradora, produtor, modelo, inicio, "
              "sinistro) values (?, '1', 0, 2, 1, 1, 'CASA PRAIA', '2026-06-01', 0)",
              {ana});
    const QString comissao = "insert into comissoes (codseguro, cliente, seguro, ramo, seguradora, vencimento, "
                             "parcela, vlcorretora, vlprodutor, codprodutor, motivo, dtrecebe, dtpaga) values (?, "
                             "'ANA LIMA', 'UNO MILLE ABC-1234', 1, 1, ?, ?, 70, 30, 2, 1, ?, ?)";
    pf.exec(comissao, {auto_, "2026-06-01", 1, QVariant(), QVariant()});
    pf.exec(comissao, {auto_, "2026-07-01", 2, "2026-07-05", QVariant()});
    pf.exec(comissao, {auto_, "2026-08-01", 3, "2026-08-05", "2026-08-10"});
    const qint64 sinistro = pf.insert(
        "insert into cabsinistro (status, data, codseguro, marca, modelo, placa, seguradora, natureza, apolice) "
        "values ('A', '2026-09-01', ?, 1, 'UNO MILLE', 'ABC-1234', 1, 1, '0531.2027.004455')",
        {auto_});
    pf.exec("insert into terceiros (chavesinistro, nome, placa) values (?, 'PEDRO', 'XYZ-9876')", {sinistro});
}

} // namespace

class TstTelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aTelaDosTestes();
    void todasCabemEmMilEVinteEQuatro();
};

void TstTelas::aTelaDosTestes()
{
    QCOMPARE(QApplication::primaryScreen()->geometry().size(), Tela);
}

void TstTelas::todasCabemEmMilEVinteEQuatro()
{
    ProgramFolder pf;
    carteira(pf);
    FixedToday hoje(QDate(2026, 10, 15));
    MessageRecorder rec;
    Vistoria v;
    // A list with an order is read page by page by key; one copied whole
    // before its first page freezes the window on an office's file.
    QStringList copiadas;
    db::DataControl::setCopyObserver([&](const QString &fonte, int) {
        static const QRegularExpression semChave(QStringLiteral("\\b(distinct|group\\s+by|limit)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (fonte.contains(QLatin1String("order by"), Qt::CaseInsensitive) && !semChave.match(fonte).hasMatch()
            && !copiadas.contains(fonte))
            copiadas.append(fonte);
    });
    frmPrincipal principal;
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    QApplication::processEvents();
    v.confere(&principal, QStringLiteral("ao abrir"), QSize());

    // Every window the main window and the other windows open by name,
    // with what it opens in turn.
    for (const QString &nome : janelas::nomes()) {
        Rotinas::wn_mes = 10;
        Rotinas::wn_ano = 2026;
        janelas::abre(nome, &principal);
        QApplication::processEvents();
    }
    // The dialogs opened by a class of their own.
    auto abre = [&](QDialog *d) {
        ui::execModal(d);
        delete d;
    };
    abre(new frmSenha(&principal));
    abre(new frmSenhaComissoes(&principal));
    abre(new frmSenhaLanca(&principal));
    abre(new frmSenhaProducao(&principal));
    abre(new frmCalendario(&principal));
    abre(new frmMes(&principal));
    abre(new frmAmpliaObs(&principal));
    abre(new frmAbout(&principal));

    qInfo("looked at: %s", qPrintable(QStringList(v.vistas.values()).join(QLatin1Char(' '))));
    // The windows reached only through others are among them.
    for (const char *nome : {"frmSeguros", "frmIncluiSeguro", "frmManutencaoSinistro", "frmParcelasVencer",
                             "frmComissoesReceber", "frmComissoesPagas", "frmIncluiCliente"})
        QVERIFY2(v.vistas.contains(QString::fromLatin1(nome)), nome);
    for (const QString &f : std::as_const(v.falhas))
        qWarning("%s", qPrintable(f));
    QCOMPARE(v.falhas, QStringList());
    db::DataControl::setCopyObserver({});
    QCOMPARE(copiadas, QStringList());
}

// The screen of the smallest office monitor, on the headless platform.
int main(int argc, char **argv)
{
    testsupport::prepareTestProgram();
    testsupport::useScreen(Tela.width(), Tela.height());
    QApplication app(argc, argv);
    TstTelas tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_telas.moc"
