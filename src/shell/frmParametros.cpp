/*
 * Shows one row of the parametros table in text boxes and writes it back when the user confirms. A
 * single list of boxes drives the form: the constructor creates them from it and files them by
 * column in m_caixas, and mostra and confirma both walk that hash. mostra keeps the row as read in
 * m_lida, and confirma hands it to the save together with the new texts. When the row cannot be
 * read at the start, the form opens with empty boxes and saving switched off.
 */
#include "frmParametros.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "parametros.h"
#include "platform/ui/ui.h"
#include "platform/widgets/appearance.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/keyfilters.h"
#include "platform/widgets/picturebutton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace {
// The form was laid out in twips.
constexpr int px(int twips) { return widgets::twipsToPixels(twips); }
} // namespace

frmParametros::frmParametros(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(QStringLiteral("Parâmetros da Corretora"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Verdana"), 9));
    setFixedSize(px(7485), px(6870));

    struct Caixa {
        const char *nome;
        const char *rotulo;
        const char *coluna;
        int comprimento;
        int left, top, width; // twips; the label sits just above the box
    };
    // Tab order is creation order, and Enter follows it.
    static const Caixa caixas[] = {
        {"txtNome", "Nome", "nome", 50, 180, 360, 7125},
        {"txtEndereco", "Endereço", "endereco", 50, 180, 1080, 7125},
        {"txtBairro", "Bairro", "bairro", 30, 180, 1800, 4335},
        {"txtCidade", "Cidade", "cidade", 30, 180, 2520, 4335},
        {"txtEstado", "Estado", "estado", 2, 4620, 2520, 735},
        {"txtCep", "CEP", "cep", 9, 5460, 2520, 1845},
        {"txtFone", "Fone", "fone", 25, 180, 3240, 3495},
        {"txtFax", "Fax", "fax", 25, 3810, 3240, 3495},
        {"txtWebsite", "WebSite", "website", 50, 180, 3960, 7125},
        {"txtEmail", "Email", "email", 50, 180, 4680, 7125},
    };
    for (const Caixa &c : caixas) {
        auto *label = new QLabel(QString::fromUtf8(c.rotulo), this);
        // The label starts 255 twips above its box: for "Nome" the box is at 360 and the label at
        // 105.
        label->setGeometry(px(c.left), px(c.top - 255), px(c.width), widgets::heightAtLeastFont(label, px(240)));
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(c.nome));
        box->setGeometry(px(c.left), px(c.top), px(c.width), widgets::heightAtLeastFont(box, px(330)));
        // Counts characters, and never cuts a longer stored value on load.
        widgets::maxChars(box, c.comprimento);
        widgets::enterMovesNext(box);
        // The key is the column name, not the object name, because the same key finds the value on
        // load and names the column on save.
        m_caixas.insert(QString::fromLatin1(c.coluna), box);
    }
    // value() gives a null pointer for an unknown key, and the result is used without a test, so
    // the rows for nome and cep have to stay in the list above.
    txtNome = m_caixas.value(QStringLiteral("nome"));
    // The CEP takes digits and the hyphen only.
    widgets::onlyChars(m_caixas.value(QStringLiteral("cep")), QStringLiteral("0123456789-"));

    auto botao = [this](const QString &nome, const QString &texto, int left, QStyle::StandardPixmap icone) {
        auto *b = new widgets::PictureButton(style()->standardIcon(icone), texto, this);
        b->setObjectName(nome);
        b->setGeometry(px(left), px(5940), px(855), px(855));
        return b;
    };
    cmdConfirma = botao(QStringLiteral("cmdConfirma"), QStringLiteral("Confirma"), 180, QStyle::SP_DialogOkButton);
    QAbstractButton *cmdAjuda = botao(QStringLiteral("cmdAjuda"), QStringLiteral("Ajuda"), 1140, QStyle::SP_DialogHelpButton);
    QAbstractButton *cmdCancela = botao(QStringLiteral("cmdCancela"), QStringLiteral("Cancela"), 6480, QStyle::SP_DialogCancelButton);

    txtHelp = new QLineEdit(QStringLiteral("141"), this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->hide();

    connect(cmdConfirma, &QAbstractButton::clicked, this, &frmParametros::confirma);
    connect(cmdCancela, &QAbstractButton::clicked, this, &frmParametros::cancela);
    ui::closeAsCancel(this, [this] { cancela(); });
    connect(cmdAjuda, &QAbstractButton::clicked, this, [this] { Rotinas::mostra_ajuda(txtHelp->text()); });

    dtaParametros.setDatabaseName(Rotinas::wc_caminho_dados);
    dtaParametros.setRecordSource(QStringLiteral("select * from parametros"));
    // A failed read and an empty table both end here. An empty lastError means the query itself
    // worked, so the message then says that the row is missing.
    if (!dtaParametros.refresh() || dtaParametros.eof()) {
        const QString erro = dtaParametros.lastError().isEmpty()
            ? QStringLiteral("A tabela parametros não tem a linha da corretora.")
            : dtaParametros.lastError();
        ui::message(this, QStringLiteral("Não foi possível ler os parâmetros da corretora.\n\n%1").arg(erro),
                    QStringLiteral("Erro"), ui::Icon::Critical);
        // Saving empty boxes over a row that was never read would lose it.
        cmdConfirma->setEnabled(false);
        return;
    }
    mostra();
}

void frmParametros::mostra()
{
    // The snapshot is taken again at each call, so after a refused save the next attempt is
    // compared with what the boxes now show, not with the first load.
    m_lida = parametros::le_linha(dtaParametros.connection(), QStringLiteral("parametros"), parametros::colunas_identidade());
    for (auto it = m_caixas.constBegin(); it != m_caixas.constEnd(); ++it) {
        const int i = m_lida.columns.indexOf(it.key());
        // A box takes its text from the snapshot when the row was found and holds the column;
        // otherwise it falls back on what the data control read.
        it.value()->setText(m_lida.found && i >= 0 ? m_lida.values.value(i).toString() : dtaParametros.text(it.key()));
    }
}

void frmParametros::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    txtNome->setFocus();
}

void frmParametros::confirma()
{
    // Only the empty text is refused; a name of spaces passes.
    if (txtNome->text().isEmpty()) {
        Rotinas::mensagem_aviso(QStringLiteral("Nome da Corretora deve ser preenchido !"));
        txtNome->setFocus();
        return;
    }
    QHash<QString, QString> valores;
    for (auto it = m_caixas.constBegin(); it != m_caixas.constEnd(); ++it)
        valores.insert(it.key(), it.value()->text());
    QString erro;
    bool outraEstacao = false;
    // On failure the form stays open with the typed texts. outraEstacao comes back from the save
    // and goes to the refusal message, which also receives mostra as the way to load the row
    // again.
    if (!parametros::grava_identidade(dtaParametros.connection(), valores, &erro, m_lida, &outraEstacao)) {
        ui::recusaGravacao(this, erro, outraEstacao, [this] { mostra(); });
        return;
    }
    accept();
}

void frmParametros::cancela()
{
    // The question comes even when nothing was typed, since the boxes are not compared with
    // m_lida. Any answer but Yes keeps the form open.
    if (ui::perguntaArriscada(this, QStringLiteral("Pode sair sem gravar as alterações ?"), QStringLiteral("Cancela"))
        == ui::Answer::Yes) {
        reject();
        return;
    }
    txtNome->setFocus();
}
