/*
 * Builds the main window from one table of commands and runs whichever command the user picks.
 * comandos() holds a row for each toolbar button, menu and menu item; monta_botoes and monta_menus
 * turn the rows into widgets, and a click comes back by name to executa, which applies the gate,
 * the month step and the shared Rotinas values before it opens the window. carrega must succeed
 * before the window is shown: it checks the data file and fills the wp_ copies that the entry
 * prompt and the gates read. The first show then starts the entry prompt through ativacao.
 */
#include "frmPrincipal.h"

#include "common/rotinas.h"
#include "common/rotinas_interface.h"
#include "figuras_principal.h"
#include "frmAbout.h"
#include "frmMes.h"
#include "frmSenha.h"
#include "frmSenhaComissoes.h"
#include "frmSenhaProducao.h"
#include "janelas.h"
#include "parametros.h"
#include "platform/db/arquivo.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/picturebutton.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sqlite3.h>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

namespace {

// The toolbar buttons as designed, 975 x 1155 twips, side by side.
constexpr int LarguraBotao = widgets::twipsToPixels(975);
constexpr int AlturaBotao = widgets::twipsToPixels(1155);
// The title line lies below the buttons: they are designed 1155 twips high and start at 0, which
// leaves 165 twips between them and the title.
constexpr int TopoTitulo = widgets::twipsToPixels(1320);
const QString LegendaProjetada = QStringLiteral("Dalmor - Software para Administração de Corretoras de Seguros");
const QString EmailSuporte = QStringLiteral("suporte@dalmor.com.br");

using T = frmPrincipal::Tipo;
using P = frmPrincipal::Portao;

// The base of every row: the other builders start from it or from a row made with it, and fields
// they do not set keep the defaults of Comando.
frmPrincipal::Comando menu(T tipo, const char *nome, const char *legenda)
{
    frmPrincipal::Comando c;
    c.tipo = tipo;
    c.nome = QString::fromUtf8(nome);
    c.legenda = QString::fromUtf8(legenda);
    return c;
}

frmPrincipal::Comando botao(const char *nome, const char *legenda, const char *abre, P portao = P::Nenhum,
                            const char *envio = "")
{
    frmPrincipal::Comando c = menu(T::Botao, nome, legenda);
    c.abre = QString::fromUtf8(abre);
    c.portao = portao;
    c.envio = QString::fromUtf8(envio);
    return c;
}

frmPrincipal::Comando item(const char *nome, const char *legenda, const char *abre)
{
    frmPrincipal::Comando c = menu(T::Item, nome, legenda);
    c.abre = QString::fromUtf8(abre);
    return c;
}

// The wrappers take the row by value and return the changed copy, so they can be nested around
// item() inside the table.
frmPrincipal::Comando comPortao(frmPrincipal::Comando c, P p)
{
    c.portao = p;
    return c;
}

frmPrincipal::Comando comMes(frmPrincipal::Comando c, int modo, const char *envio = "")
{
    // Mode 0 is a real mode of the month picker, so "no picker" has to be a negative number;
    // executa tests for mes >= 0.
    c.mes = modo;
    c.envio = QString::fromUtf8(envio);
    return c;
}

// A letter command always passes the Carta gate. With the default mode of -1 it asks for no month,
// which is how the rows that edit a model letter use it.
frmPrincipal::Comando comCarta(frmPrincipal::Comando c, int modo = -1, const char *envio = "")
{
    c.portao = P::Carta;
    c.mes = modo;
    c.envio = QString::fromUtf8(envio);
    return c;
}

// The picker step; `depois` is opened by the main window when a policy was
// picked, `precisa` is the window the picker itself goes on to.
frmPrincipal::Comando comSelecao(frmPrincipal::Comando c, int selecao, const char *depois, const char *precisa = "")
{
    // executa opens only `abre` and `depois`. `precisa` is there for disponivel, which disables
    // the item when that further window does not exist.
    c.selecao = selecao;
    c.depois = QString::fromUtf8(depois);
    c.precisa = QString::fromUtf8(precisa);
    return c;
}

frmPrincipal::Comando comRamo(frmPrincipal::Comando c, const char *ramo)
{
    c.ramo = QString::fromUtf8(ramo);
    return c;
}

// Groups start at 1, because executa takes 0 as "no group" and then leaves wn_grupo_natureza
// alone.
frmPrincipal::Comando comGrupo(frmPrincipal::Comando c, int grupo)
{
    c.grupo = grupo;
    return c;
}

// A data file begins with the engine's own header; anything else was never
// one, so there is no point in waiting for a lock on it.
bool arquivo_sqlite(const QString &caminho)
{
    QFile f(caminho);
    // The text has 15 characters; the length of 16 takes in its terminating zero byte, which is
    // part of the header. A file shorter than that gives fewer bytes and fails the comparison.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// A NULL column becomes an empty text, which portao treats as "no password set" and, for the city
// and the name, as "not filled in".
QString leitura(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

const QList<frmPrincipal::Comando> &frmPrincipal::comandos()
{
    // The table is built once, at the first call, and shared by reference after that. Row order is
    // part of its meaning: buttons and menus appear in this order, and an item belongs to the last
    // menu or submenu opened above it. Names must be unique among buttons and items, since executa
    // runs the first match.
    static const QList<Comando> tabela{
        botao("cmdInicial1", "Seguros", "frmClientes"),
        botao("cmdInicial2", "Renovações", "frmRenovacao"),
        botao("cmdIncial3", "Envelopes", "frmImprimeEnvelope", P::Nenhum, "Normal"),
        botao("cmdEnvelopesNovos", "Envelopes e Etiquetas", "frmImprimeEnvelopeFiltros"),
        botao("cmdComissoes", "Comissões", "frmComissoesReceber", P::Comissoes),
        botao("cmdParcelas", "Parcelas", "frmParcelasVencer"),
        botao("cmdProducao", "Produção", "frmDesempenho", P::Producao),
        botao("cmdSinistro", "Sinistro", "frmSinistro"),
        botao("cmdIncial4", "Parâmetros", "frmParametros"),
        botao("cmdBackup", "Backup", "frmBackup"),
        botao("cmdManual", "Manual", ""),
        botao("cmdIncial5", "Sair", ""),

        menu(T::Menu, "mnuSeguro", "  Clientes/Seguros  "),
        item("mnuSeguros", "Seguros por Cliente", "frmClientes"),
        comSelecao(item("mnuEndosso", "Endosso de Substituição de Veículo", "frmSelecionaCliente"), 2, "", "frmAlteraSeguro"),
        item("mnuInativos", "Consulta e Relatório de Seguros Inativos", "frmInativos"),
        item("mnuRelClientes", "Relatório de Clientes", "frmRelatoriosClientes"),
        item("mnuApolices", "Apólices a Emitir", "frmApolicesPendentes"),
        item("mnuSemVencimento", "Consulta e Relatório de Seguros sem Vencimento", "frmSegurosSemVencimento"),
        menu(T::Submenu, "mnuRecibos", "Recibos"),
        comSelecao(item("mnuReciboFechamento", "Recibo de Fechamento de Proposta", "frmSelecionaCliente"), 4, "frmReciboFechamento"),
        comSelecao(item("mnuReciboParcela", "Recibo de Pagamento de Parcela", "frmSelecionaCliente"), 4, "frmReciboParcela"),
        comSelecao(item("mnuReciboApolice", "Recibo de Entrega de Apólice", "frmSelecionaCliente"), 4, "frmReciboApolice"),

        menu(T::Menu, "mnuSegVencer", "  Seguros a Vencer  "),
        item("mnuRenova", "Consulta e Relatório de Renovações", "frmRenovacao"),
        comMes(item("mnuEtqRenovacao", "Etiquetas para Mala Direta de Vencimentos", "frmImprimeEtiquetasAniversario"), 1, "Renovacao"),
        comMes(item("mnuEnvelopeRenovacao", "Envelopes para Seguros a Vencer", "frmImprimeEnvelope"), 1, "Renovacao"),
        comCarta(item("mnuCartaRenovacao", "Imprimir Carta de Aviso de Renovação ", "frmImprimeCarta"), 1, "Renovacao"),
        comCarta(item("mnuModeloRenovacao", "Editar Carta Modelo para Renovação", "frmPadraoCartaRenovacao")),

        menu(T::Menu, "mnuComissoes", "  Comissões  "),
        comSelecao(item("mnuLancarComissao", "Lançamento de Comissões", "frmSelecionaCliente"), 1, "", "frmLancaComissoes"),
        comPortao(item("mnuComissoesReceber", "Comissões a Receber", "frmComissoesReceber"), P::Comissoes),
        comPortao(item("mnuComissoesRecebidas", "Comissões Recebidas", "frmComissoesRecebidas"), P::Comissoes),
        comPortao(item("mnuPagar", "Comissões Recebidas a Pagar para Produtores", "frmComissoesPagar"), P::Comissoes),
        comPortao(item("mnuPagas", "Comissões Pagas para Produtores", "frmComissoesPagas"), P::Comissoes),
        comPortao(item("mnuLimpeza", "Apagar Comissões Baixadas", "frmLimpeza"), P::Comissoes),

        menu(T::Menu, "mnuMalaDiretaGeral", "  Mala Direta  "),
        [] { auto c = item("mnuMalaDireta", "Mala Direta Clientes", "frmTipoMala"); c.depois = "frmImprimeMalaDireta"; return c; }(),
        menu(T::Submenu, "mnuAniversariantes", "Aniversariantes"),
        comMes(item("mnuRelAniversariantes", "Relatório de Aniversariantes", "dtrAniversario"), 0),
        comMes(item("mnuEtqAniversariantes", "Etiquetas para Mala Direta dos Aniversariantes", "frmImprimeEtiquetasAniversario"), 0, "Aniversario"),
        comMes(item("mnuEnvelopeAniversariantes", "Envelopes para Aniversariantes", "frmImprimeEnvelope"), 0, "Aniversario"),
        comCarta(item("mnuImprimeCartas", "Imprimir Carta para Aniversariantes", "frmImprimeCarta"), 1, "Aniversario"),
        comCarta(item("mnuModeloAniversariantes", "Editar Carta Modelo para Aniversariantes", "frmPadraoCartaAniversario")),
        menu(T::Submenu, "mnuMalaLicencia", "Licenciamento"),
        comMes(item("mnuMalaLicenciaRelatorio", "Relatório de Veículos para Licenciamento", "dtrLicenciamento"), 0),
        comMes(item("mnuEtqMalaLicencia", "Etiquetas para Mala Direta Licenciamento", "frmImprimeEtiquetasAniversario"), 0, "Licenciamento"),
        comMes(item("mnuEnvelopeLicencia", "Envelopes para Aviso de Licenciamento", "frmImprimeEnvelope"), 0, "Licenciamento"),
        comCarta(item("mnuImpCartaLicencia", "Imprimir Carta para Licenciamento", "frmImprimeCarta"), 0, "Licenciamento"),
        comCarta(item("mnuEditarCartaLicencia", "Editar Carta Modelo para Licenciamento", "frmPadraoCartaLicencia")),
        menu(T::Submenu, "mnuVencCNH", "Vencimento de CNH"),
        comMes(item("mnuRelVencCNH", "Relatório de Clientes com CNH a Vencer", "dtrRelatorioCNH"), 1),
        comMes(item("mnuEtqCNH", "Etiquetas para Mala Direta CNH", "frmImprimeEtiquetasAniversario"), 1, "CNH"),
        comMes(item("mnuEnvelopeCNH", "Envelopes para Aviso Vencimento CNH", "frmImprimeEnvelope"), 1, "CNH"),
        comCarta(item("mnuCartaCNH", "Imprimir Carta de Aviso Vencimento CNH", "frmImprimeCarta"), 1, "CNH"),
        comCarta(item("mnuModeloCartaCNH", "Editar Carta Modelo para Aviso Vencimento CNH", "frmPadraoCartaCNH")),

        menu(T::Menu, "mnuCadAuxiliares", "  Cadastros Auxiliares  "),
        item("mnuProdutores", "Produtores", "frmProdutores"),
        item("mnuSeguradoras", "Seguradoras", "frmSeguradoras"),
        item("mnuMarcas", "Marcas de Veículos", "frmMarcas"),
        menu(T::Submenu, "mnuCoberturas", "Coberturas"),
        comRamo(item("mnuCobResidencia", "Residência", "frmCoberturas"), "2"),
        comRamo(item("mnuCobEmpresa", "Empresa", "frmCoberturas"), "3"),
        comRamo(item("mnuCobCondominio", "Condomínio", "frmCoberturas"), "5"),
        comRamo(item("mnuCobSaude", "Saúde", "frmCoberturas"), "6"),
        comRamo(item("mnuCobVida", "Vida", "frmCoberturas"), "7"),
        comRamo(item("mnuCobPrevidencia", "Previdência", "frmCoberturas"), "8"),
        comRamo(item("mnuCobOutros", "Outros", "frmCoberturas"), "4"),
        menu(T::Submenu, "mnuGradeS", "Grades de Comissão"),
        comRamo(item("mnuGradeSaude", "Saúde", "frmGrades"), "6"),
        comRamo(item("mnuGradeVida", "Vida", "frmGrades"), "7"),
        comRamo(item("mnuGradePrevidencia", "Previdência", "frmGrades"), "8"),
        comRamo(item("mnuGradeOutros", "Outros", "frmGrades"), "4"),
        menu(T::FimSubmenu, "", ""),
        item("mnuLicenciamento", "Licenciamento", "frmPlacasLicenciamento"),
        item("mnuFormasPagamento", "Formas de Pagamento", "frmFormaPagto"),
        menu(T::Submenu, "mnuNatureza", "Natureza do Sinistro"),
        comGrupo(item("mnuNaturezaAuto", "Ramo Automóvel", "frmNatureza"), 1),
        comGrupo(item("mnuNaturezaRE", "Ramos Elementares", "frmNatureza"), 2),
        comGrupo(item("mnuNaturezaPessoais", "Seguros Pessoais", "frmNatureza"), 3),

        menu(T::Menu, "mnuenvelopes", "  Envelopes/Etiquetas  "),
        item("mnuConfigEnvelope", "Configurações do Envelope", "frmConfigEnvelope"),
        [] { auto c = item("mnuImpEnvelopes", "Impressão de Envelopes", "frmImprimeEnvelope"); c.envio = "Normal"; return c; }(),
        item("mnuEnvelopeFiltro", "Impressão Personalizada de Envelopes e Etiquetas", "frmImprimeEnvelopeFiltros"),
        item("mnuRemetente", "Etiquetas para Remetente", "frmEtiquetaRemetente"),

        menu(T::Menu, "mnuControles", "  Controles  "),
        item("mnuParcelas", "Controle de Parcelamento", "frmParcelasVencer"),
        comPortao(item("mnuProducao", "Controle de Produção", "frmDesempenho"), P::Producao),
        item("mnuSinistros", "Controle de Sinistros", "frmSinistro"),

        menu(T::Menu, "mnuParamGeral", "  Configurações  "),
        item("mnuParametros", "Parâmetros da Corretora", "frmParametros"),
        item("mnuSenha", "Senha de Entrada", "frmAlteraSenha"),
        item("mnuSenhaComissoes", "Senha Comissões", "frmAlteraSenhaComissoes"),
        item("mnuSenhaLancaComissoes", "Senha de Lançamento de Comissões", "frmAlteraSenhaLancamento"),
        item("mnuSenhaProducao", "Senha de Produção", "frmAlteraSenhaProducao"),
        item("mnuCompactar", "Compactar Arquivos", "frmCompactarArquivo"),
        item("mnuBackup", "Backup dos Arquivos", "frmBackup"),
        item("mnuRestaurar", "Restaurar Arquivo de Backup", "frmRestore"),
        item("mnuManual", "Manual do Usuário", ""),
        item("mnuSobre", "Sobre o Dalmor", "frmAbout"),
    };
    return tabela;
}

frmPrincipal::frmPrincipal(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(LegendaProjetada);
    monta_janela();
    // The gates read these copies: a password or name saved during the run
    // counts from the next command on.
    connect(&parametros::avisos(), &parametros::Avisos::gravado, this, [this](const QString &coluna, const QString &valor) {
        // Each saved column is paired with the member that mirrors it. A notice about a column
        // that is not listed here changes nothing.
        const std::pair<const char *, QString *> copias[] = {
            {"senha", &wp_senha}, {"nome", &wp_nome}, {"senhacomissoes", &wp_senhacomissoes},
            {"senhaproducao", &wp_senhaproducao}, {"cidade", &wp_cidade}};
        for (const auto &[nome, copia] : copias)
            if (coluna == QLatin1String(nome))
                *copia = valor;
    });
}

void frmPrincipal::monta_janela()
{
    auto *centro = new QWidget(this);
    setCentralWidget(centro);
    // The buttons have to exist before the width is measured further down, because the minimum
    // width is taken from their final positions.
    monta_botoes(centro);

    auto *titulo = new QLabel(QStringLiteral("DALMOR - SOFTWARE PARA ADMINISTRAÇÃO DE CORRETORAS DE SEGUROS"), centro);
    titulo->setObjectName(QStringLiteral("Label1"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    titulo->move(8, TopoTitulo);
    titulo->adjustSize();

    m_lblVersao = new QLabel(QStringLiteral("Versão 2.XX"), centro);
    m_lblVersao->setObjectName(QStringLiteral("lblVersao"));
    // Only the height counts here; posiciona_versao sets the horizontal place at each show and
    // resize and keeps this y.
    m_lblVersao->move(0, TopoTitulo);

    m_Image1 = new QLabel(centro);
    m_Image1->setObjectName(QStringLiteral("Image1"));
    m_Image1->setPixmap(figuras::emblema(192));
    m_Image1->adjustSize();

    monta_menus();
    int largura = 0;
    // QRect::right() is the last pixel inside the rectangle, so a button at 0 with a width of 65
    // has right() 64 and needs 64 + 1 = 65 pixels.
    for (const QWidget *b : centro->findChildren<widgets::PictureButton *>())
        largura = std::max(largura, b->geometry().right() + 1);
    // Never so small that a button leaves the window or the version label
    // covers the title.
    setMinimumWidth(std::max(largura, titulo->width() + widgets::twipsToPixels(2000) + 24));
    centro->setMinimumHeight(TopoTitulo + titulo->height() + 8);
    // The starting width is the largest of the button row, the menu bar and the minimum, so that
    // neither row is cut when the window first opens.
    resize(std::max({largura + 16, menuBar()->sizeHint().width() + 16, minimumWidth()}), 520);
}

void frmPrincipal::monta_botoes(QWidget *centro)
{
    QList<widgets::PictureButton *> botoes;
    for (const Comando &c : comandos()) {
        if (c.tipo != Tipo::Botao)
            continue;
        auto *b = new widgets::PictureButton(figuras::botao(c.nome), c.legenda, centro);
        b->setObjectName(c.nome);
        b->setAutoRaise(true);
        // A button whose window does not exist stays visible but cannot be clicked.
        b->setEnabled(disponivel(c));
        // The click carries the name, not the row, and executa looks it up again.
        const QString nome = c.nome;
        connect(b, &QToolButton::clicked, this, [this, nome] { executa(nome); });
        botoes.append(b);
    }
    // Today's fonts need more room than the designed width for some
    // captions: each button is as wide as the designed one or its caption,
    // so the row stays whole within a 1024-pixel screen.
    int x = 0;
    for (QWidget *b : botoes) {
        // For instance, with a designed width of 65 and a caption that needs 80, the button gets
        // 80 and the next one starts 80 further right instead of 65.
        const int largura = std::max(LarguraBotao, b->sizeHint().width());
        b->setGeometry(x, 0, largura, std::max(AlturaBotao, b->sizeHint().height()));
        x += largura;
    }
}

void frmPrincipal::monta_menus()
{
    // These two pointers are the whole state of the walk: the menu being filled, and the submenu
    // inside it or null. A submenu or item row therefore needs a menu row before it, or atual
    // would still be null.
    QMenu *atual = nullptr;
    QMenu *sub = nullptr;
    for (const Comando &c : comandos()) {
        switch (c.tipo) {
        case Tipo::Botao:
            break;
        case Tipo::Menu:
            // A new menu also ends the submenu before it, so the last submenu of a menu needs no
            // closing row.
            sub = nullptr;
            atual = menuBar()->addMenu(c.legenda);
            atual->setObjectName(c.nome);
            break;
        case Tipo::Submenu:
            // Submenus hang from the menu itself, never from one another: a second submenu row
            // simply takes over from the first.
            sub = atual->addMenu(c.legenda);
            sub->setObjectName(c.nome);
            break;
        case Tipo::FimSubmenu:
            // Needed only where plain items follow a submenu in the same menu. Without it,
            // "Licenciamento" after the commission grids would land inside that submenu.
            sub = nullptr;
            break;
        case Tipo::Item: {
            QAction *a = (sub ? sub : atual)->addAction(c.legenda);
            a->setObjectName(c.nome);
            a->setEnabled(disponivel(c));
            const QString nome = c.nome;
            connect(a, &QAction::triggered, this, [this, nome] { executa(nome); });
            break;
        }
        }
    }
}

bool frmPrincipal::disponivel(const Comando &c) const
{
    // Rows with no window name are carried out by executa itself, and frmAbout is built there
    // directly, so neither has to be known to janelas.
    if (c.abre.isEmpty() || c.abre == QLatin1String("frmAbout"))
        return true;
    // Every window in the chain must exist, since a picker that leads nowhere would be of no use.
    // Empty names mean that the step is not used.
    for (const QString &janela : {c.abre, c.depois, c.precisa})
        if (!janela.isEmpty() && !janelas::existe(janela))
            return false;
    return true;
}

// Returns false, after telling the user why, when the program cannot go on. The steps build on one
// another: the path is set, the file is found, its parameters are read, and only then is it tested
// for writing. A file that is merely read-only gives a warning and still returns true.
bool frmPrincipal::carrega(const QString &pastaPrograma)
{
    Rotinas::inicia_valores(pastaPrograma);
    verificar_string();
    // Arms the entry prompt: the next showEvent sees this and starts ativacao.
    wl_primeira = true;
    const QString arquivo = Rotinas::wc_arquivo_dados;
    if (!Rotinas::arquivo_existe(Rotinas::wc_caminho_dados)) {
        Rotinas::mensagem_aviso(
            QStringLiteral("O arquivo ") + arquivo
            + QStringLiteral(" que armazena todos os dados referentes a clientes, seguros, seguradoras, etc..., não foi "
                             "encontrado. Não será possível continuar. Caso você tenha feito a instalação como Rede - "
                             "Estação, provavelmente esqueceu de alterar o caminho do atalho ")
            + Rotinas::wc_nome_sistema
            + QStringLiteral(" que está na sua área de trabalho para a unidade de rede que representa o Servidor de sua "
                             "corretora. Para obter maiores informações de como alterar o caminho deste atalho consulte o "
                             "manual do ")
            + Rotinas::wc_nome_sistema
            + QStringLiteral(". Se precisar de ajuda, entre em contato com nosso suporte através do e-mail: ")
            + EmailSuporte + QStringLiteral(", assunto : ARQUIVO ") + arquivo
            + QStringLiteral(" NÃO ENCONTRADO. Na mensagem, informe o Nome, o CNPJ e o Telefone de sua corretora."));
        return false;
    }

    // A file that is there but cannot be read ends the program in order,
    // with the reason, instead of failing later in every window.
    const QString motivo = le_parametros();
    if (!motivo.isEmpty()) {
        Rotinas::mensagem_aviso(motivo);
        return false;
    }
    // The program runs for reading, but the user learns now, not at the
    // first save, that nothing can be saved.
    const QString leitura = somente_leitura();
    if (!leitura.isEmpty()) {
        Rotinas::mensagem_aviso(leitura);
    } else {
        // A file an earlier Dalmor made gets this one's indexes; when another
        // workstation is writing, the next start does it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // This branch writes to the data file, so it runs only after somente_leitura found nothing
        // against it.
        db::Connection c(Rotinas::wc_caminho_dados);
        db::updateOwnIndexes(c);
        // No separator is put between the folder and wc_arquivo_temp, so that value has to bring
        // its own.
        db::clearLeftovers(Rotinas::wc_caminho_dados, QFileInfo(Rotinas::wc_caminho_dados).absolutePath() + Rotinas::wc_arquivo_temp);
        QApplication::restoreOverrideCursor();
    }
    setWindowTitle(LegendaProjetada + QStringLiteral(" - ") + Rotinas::wc_versao);
    m_lblVersao->setText(Rotinas::wc_versao);
    m_lblVersao->adjustSize();
    Rotinas::wn_motivo_inicial = 0;
    return true;
}

// Returns an empty text when the file can be used and the wp_ copies are filled, otherwise the
// message to show. The checks go from the file header to opening, version, table, columns and row,
// so the user gets the most exact reason that can be found.
QString frmPrincipal::le_parametros()
{
    const QString arquivo = QDir::toNativeSeparators(Rotinas::wc_caminho_dados);
    const QString fim = QStringLiteral(" Não será possível continuar.");
    if (!arquivo_sqlite(Rotinas::wc_caminho_dados))
        return QStringLiteral("O arquivo %1 não é um arquivo de dados do Dalmor ou está danificado.").arg(arquivo) + fim;
    const QString emUso = QStringLiteral("O arquivo de dados %1 não pode ser aberto: ele pode estar em uso exclusivo por "
                                         "outro programa ou estação, ou estar danificado. Feche os outros programas "
                                         "que usam o arquivo e abra o Dalmor novamente.")
                              .arg(arquivo)
        + fim;
    db::Connection c;
    if (!c.open(Rotinas::wc_caminho_dados))
        return emUso + QStringLiteral("\n\n") + c.lastError();
    // A file Quorel has not brought up to this version lacks what the
    // windows read and write: the user is sent to Quorel before any opens.
    // Before 2.11 the file had no version column.
    if (c.hasColumn(QStringLiteral("parametros"), QStringLiteral("versao"))) {
        // The age of the file is settled before the main select, because an old file could lack
        // the columns it names and would then give a vaguer error.
        const QString anterior = db::olderVersion(c.scalar(QStringLiteral("select versao from parametros")).toString());
        if (!anterior.isEmpty())
            return db::olderVersionText(Rotinas::wc_caminho_dados, anterior) + fim;
    } else if (c.hasColumn(QStringLiteral("parametros"), QStringLiteral("nome"))) {
        // A table with nome but without versao is taken as 2.10. If nome is missing too, nothing
        // is decided here and the select below fails and sorts out the cause.
        return db::olderVersionText(Rotinas::wc_caminho_dados, QStringLiteral("2.10")) + fim;
    }
    QSqlQuery q = c.query(QStringLiteral("select senha, nome, senhacomissoes, senhaproducao, cidade from parametros"));
    if (c.failed()) {
        // The first error is kept now because the queries that follow use the same connection and
        // may replace its lastError.
        const QString erro = c.lastError();
        // Asks the schema what went wrong. If even this fails, the file as a whole cannot be read;
        // a count of 0 means that the table is absent; a count of 1 leaves a missing column or
        // some other error.
        const QVariant tabela = c.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'parametros'"));
        if (c.failed())
            return emUso + QStringLiteral("\n\n") + erro;
        if (tabela.toInt() == 0)
            return QStringLiteral("O arquivo %1 não tem a tabela de parâmetros da corretora: não é um arquivo de dados "
                                  "do Dalmor.").arg(arquivo)
                + fim;
        // Names the first missing column, in the order of the select. When all five are there, the
        // error was something else and the general message below carries its text.
        for (const char *coluna : {"senha", "nome", "senhacomissoes", "senhaproducao", "cidade"})
            if (!c.hasColumn(QStringLiteral("parametros"), QLatin1String(coluna)))
                return QStringLiteral("O arquivo de dados %1 é de uma versão anterior do Dalmor (a tabela de parâmetros "
                                      "não tem a coluna %2). Atualize o arquivo com o Quorel.")
                           .arg(arquivo, QLatin1String(coluna))
                    + fim;
        return emUso + QStringLiteral("\n\n") + erro;
    }
    if (!q.next())
        return QStringLiteral("O arquivo de dados %1 não tem a linha dos parâmetros da corretora.").arg(arquivo) + fim;
    // The positions follow the column order of the select above, so the two have to be changed
    // together.
    wp_senha = leitura(q.value(0));
    wp_nome = leitura(q.value(1));
    wp_senhacomissoes = leitura(q.value(2));
    wp_senhaproducao = leitura(q.value(3));
    wp_cidade = leitura(q.value(4));
    // Releases the finished select before the same connection is queried again.
    q.finish();
    // A file a later Dalmor has upgraded holds what this one does not know:
    // its saves could undo that program's rules.
    if (c.hasColumn(QStringLiteral("parametros"), QStringLiteral("versao"))) {
        const QString nova = db::newerVersion(c.scalar(QStringLiteral("select versao from parametros")).toString());
        if (!nova.isEmpty())
            return db::newerVersionText(Rotinas::wc_caminho_dados, nova) + fim;
    }
    return {};
}

// Returns an empty text when the data file can be written, otherwise the warning to show. It looks
// at the file first and then at its folder, since a save needs both, and each has its own wording.
QString frmPrincipal::somente_leitura()
{
    const QString arquivo = QDir::toNativeSeparators(Rotinas::wc_caminho_dados);
    const QString pasta = QDir::toNativeSeparators(QFileInfo(Rotinas::wc_caminho_dados).absolutePath());
    const QString consequencia = QStringLiteral(" O Dalmor pode consultar os dados, mas nada do que for incluído, alterado "
                                                "ou excluído poderá ser gravado. Peça ao responsável pelo computador ou pela "
                                                "rede para liberar a gravação ");
    // The connection serves only for this test and is closed before the folder is tried. The
    // permission flag is looked at first, so a file already marked read-only is not opened at all.
    // sqlite3_db_readonly gives 1 only for a database opened for reading.
    db::Connection c;
    // The engine opens a file it cannot write for reading only.
    const bool arquivoProtegido = !QFileInfo(Rotinas::wc_caminho_dados).isWritable()
        || (c.open(Rotinas::wc_caminho_dados) && c.handle() && sqlite3_db_readonly(c.handle(), "main") == 1);
    c.close();
    if (arquivoProtegido)
        return QStringLiteral("O arquivo de dados %1 está protegido contra gravação (somente leitura).").arg(arquivo)
            + consequencia + QStringLiteral("no arquivo e abra o Dalmor novamente.");
    // Each save writes a journal file beside the data file.
    QTemporaryFile teste(QFileInfo(Rotinas::wc_caminho_dados).absolutePath() + QStringLiteral("/.dalmor-XXXXXX"));
    // Really creating a file tests the folder better than its permission flags, which may not tell
    // the truth on a network share. QTemporaryFile fills in the XXXXXX with a unique name and
    // removes the file when it goes out of scope.
    if (!teste.open())
        return QStringLiteral("A pasta %1, onde está o arquivo de dados, não permite gravação: ao gravar, o Dalmor cria "
                              "nela um arquivo temporário.")
                   .arg(pasta)
            + consequencia + QStringLiteral("na pasta e abra o Dalmor novamente.");
    return {};
}

void frmPrincipal::verificar_string()
{
    // One engine and no driver choice here: every window opens the file itself.
    Rotinas::wc_string_conexao = Rotinas::wc_caminho_dados;
}

void frmPrincipal::posiciona_versao()
{
    // The label starts 2000 twips from the right edge, the same amount monta_janela adds to the
    // title width for the minimum size; changing one alone could let the two labels overlap.
    if (m_lblVersao)
        m_lblVersao->move(width() - widgets::twipsToPixels(2000), m_lblVersao->y());
}

// The emblem sits in the middle of the free space below the title, and
// only when it fits there whole.
void frmPrincipal::posiciona_figura()
{
    // A resize may arrive before monta_janela has created the label.
    if (!m_Image1 || !centralWidget())
        return;
    const int topo = TopoTitulo + m_lblVersao->height() + 8;
    const QWidget *centro = centralWidget();
    const int livre = centro->height() - topo;
    m_Image1->setVisible(livre >= m_Image1->height());
    // With 300 pixels free and an emblem 192 high, it starts (300 - 192) / 2 = 54 below topo. When
    // it does not fit it is hidden, and the max keeps the offset from going negative.
    m_Image1->move((centro->width() - m_Image1->width()) / 2, topo + std::max(0, (livre - m_Image1->height()) / 2));
}

void frmPrincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    posiciona_versao();
    posiciona_figura();
    // The delay of 0 lets this event finish before the prompt opens its own window. Showing the
    // window again later does nothing here, as ativacao has cleared the flag by then.
    if (wl_primeira)
        QTimer::singleShot(0, this, [this] { ativacao_quando_visivel(50); });
}

// The entry prompt opens centred on the main window, so it waits until the
// window manager has placed and shown it (a second at most).
void frmPrincipal::ativacao_quando_visivel(int tentativas)
{
    // With 50 tries 20 ms apart the wait lasts about a second; then the prompt opens even if the
    // window was never reported as exposed. Without a window handle there is nothing to wait for
    // and it goes on at once.
    if (tentativas > 0 && windowHandle() && !windowHandle()->isExposed()) {
        QTimer::singleShot(20, this, [this, tentativas] { ativacao_quando_visivel(tentativas - 1); });
        return;
    }
    ativacao();
}

void frmPrincipal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    posiciona_versao();
    posiciona_figura();
}

bool frmPrincipal::ativacao()
{
    posiciona_versao();
    if (!wl_primeira)
        return true;
    // Cleared before the prompt, not after it, so that another call arriving while the user is
    // still typing returns at once instead of asking a second time.
    wl_primeira = false;
    if (!verifica_entrada(this, wp_senha, wp_nome)) {
        // A refused entry closes the main window, and the false result tells the caller that the
        // program is not to be used.
        close();
        return false;
    }
    return true;
}

// Decides whether a command may go on, from the wp_ copies in memory and not from the file. The
// two password gates stand open when no password is set, and otherwise ask each time, since a
// granted access is not remembered. The Carta gate asks nothing: it requires the city and the name
// to be filled in.
bool frmPrincipal::portao(Portao p)
{
    switch (p) {
    case Portao::Nenhum:
        return true;
    case Portao::Comissoes: {
        if (wp_senhacomissoes.isEmpty())
            return true;
        frmSenhaComissoes senha(this);
        ui::execModal(&senha);
        // The dialog lives on the stack, so its answer can still be read after it has closed.
        return senha.wl_acesso;
    }
    case Portao::Producao: {
        if (wp_senhaproducao.isEmpty())
            return true;
        frmSenhaProducao senha(this);
        ui::execModal(&senha);
        return senha.wl_acesso;
    }
    case Portao::Carta:
        if (wp_cidade.isEmpty() || wp_nome.isEmpty()) {
            Rotinas::mensagem_aviso(QStringLiteral("Antes de utilizar esta rotina você deve digitar os parâmetros da corretora !"));
            return false;
        }
        return true;
    }
    return false;
}

// The mode has to be set before frmMes is built, because its constructor decides from it whether
// to show the years. The result is read from wn_mes, where 0 means cancelled.
bool frmPrincipal::passo_mes(int modo)
{
    Rotinas::wn_modo_mes = modo;
    frmMes mes(this);
    ui::execModal(&mes);
    return Rotinas::wn_mes != 0;
}

void frmPrincipal::executa(const QString &nome)
{
    for (const Comando &c : comandos()) {
        // Menu and submenu rows also have names but are not commands, so they are skipped. An
        // unknown name does nothing.
        if (c.nome == nome && (c.tipo == Tipo::Botao || c.tipo == Tipo::Item)) {
            executa(c);
            return;
        }
    }
}

// Runs one row of the table. Commands without a registered window come first; then the gate and
// the month picker, either of which can stop the command; only after both are the Rotinas values
// set that the opened window may read. That order keeps a refused command from changing the send
// type, branch, group or selection mode.
void frmPrincipal::executa(const Comando &c)
{
    if (c.nome == QLatin1String("cmdIncial5")) {
        close();
        return;
    }
    if (c.nome == QLatin1String("cmdManual") || c.nome == QLatin1String("mnuManual")) {
        Rotinas::mostra_ajuda(QStringLiteral("1"));
        return;
    }
    if (c.nome == QLatin1String("mnuSobre")) {
        frmAbout sobre(this);
        ui::execModal(&sobre);
        return;
    }
    if (!portao(c.portao))
        return;
    if (c.mes >= 0 && !passo_mes(c.mes))
        return;
    // Rows without a send type, branch or group leave the earlier value in place, so a window that
    // depends on one of them needs it in each row that opens it.
    if (!c.envio.isEmpty())
        Rotinas::wc_tipo_envio = c.envio;
    if (!c.ramo.isEmpty())
        Rotinas::wc_tipo_ramo = c.ramo;
    if (c.grupo != 0)
        Rotinas::wn_grupo_natureza = c.grupo;
    if (c.selecao != 0) {
        Rotinas::wn_modo_selecao = c.selecao;
        // Clears the pick of an earlier run; otherwise cancelling now would still look like a
        // choice below and open the receipt for the old policy.
        if (c.selecao == 4)
            Rotinas::wn_codseguro_recibo = 0;
    }
    // Reset for the same reason: after the window closes, 0 has to mean that no type was chosen.
    if (c.abre == QLatin1String("frmTipoMala"))
        Rotinas::wn_tipo_mala = 0;
    // The test below reads what this window left behind, so for rows with `depois` the call must
    // return only after the user has finished with it.
    janelas::abre(c.abre, this);
    if (c.depois.isEmpty())
        return;
    // Only the receipt rows, with selection 4, and the customer mailing have a second window. For
    // "mnuReciboParcela", a picked policy makes wn_codseguro_recibo nonzero and frmReciboParcela
    // opens; for the mailing, wn_tipo_mala decides.
    const bool escolheu = c.selecao == 4 ? Rotinas::wn_codseguro_recibo != 0 : Rotinas::wn_tipo_mala != 0;
    if (escolheu)
        janelas::abre(c.depois, this);
}
