#pragma once
#include <QList>
#include <QMainWindow>
#include <QString>

class QLabel;

// The main window: start-up, the entry gate at the first activation, and
// the toolbar and menu commands that open every other window.
class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    enum class Portao { Nenhum, Comissoes, Producao, Carta };
    // FimSubmenu closes the open submenu: the items after it belong to the
    // menu again.
    enum class Tipo { Botao, Menu, Submenu, FimSubmenu, Item };

    // One row of the command table: what a toolbar button or menu item
    // sets and asks before it opens its window.
    struct Comando {
        Tipo tipo = Tipo::Item;
        QString nome;
        QString legenda;
        Portao portao = Portao::Nenhum;
        int mes = -1;           // month step: -1 none, 0 month only, 1 month and year
        int selecao = 0;        // client and policy picker purpose, 0 = none
        QString envio;          // wc_tipo_envio
        QString ramo;           // wc_tipo_ramo
        int grupo = 0;          // wn_grupo_natureza
        QString abre;           // the window (or report) it opens
        QString depois;         // opened after the picker when a choice was made
        QString precisa;        // the window the picker goes on to, without which the command is idle
    };
    static const QList<Comando> &comandos();

    explicit frmPrincipal(QWidget *parent = nullptr);

    // The load handler, with the data file in the program's folder; false
    // when the program cannot go on (the reason was shown) and must end.
    bool carrega(const QString &pastaPrograma);
    void verificar_string();
    // The first activation: the entry gate. False when entry was refused
    // and the window closed.
    bool ativacao();
    // Runs the click handler of a command by its name.
    void executa(const QString &nome);

    bool wl_primeira = true;
    QString wp_senha;
    QString wp_nome;
    QString wp_senhacomissoes;
    QString wp_senhaproducao;
    QString wp_cidade;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void monta_janela();
    void monta_botoes(QWidget *centro);
    void monta_menus();
    void posiciona_versao();
    void posiciona_figura();
    void ativacao_quando_visivel(int tentativas);
    bool portao(Portao p);
    bool passo_mes(int modo);
    void executa(const Comando &c);
    bool disponivel(const Comando &c) const;
    // Copies the start-up values of the parametros row; the reason, in the
    // user's words, when the file cannot give them.
    QString le_parametros();
    // Why nothing can be saved in the data file (read-only file or folder);
    // empty when saving is possible.
    QString somente_leitura();
    QLabel *m_lblVersao = nullptr;
    QLabel *m_Image1 = nullptr;
};
