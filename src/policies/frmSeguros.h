#pragma once
#include "regras_seguros.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QVariant>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace db {
class Connection;
class DataControl;
}
namespace widgets {
class DataGrid;
}

// One client's policies: the list, the current policy in detail, its
// production postings, and the actions on it. Its Data controls are the
// cursor the policy dialogs write through and the posting windows read.
class frmSeguros : public QDialog {
    Q_OBJECT
public:
    // dtaClientes is the register's cursor, standing on the client.
    frmSeguros(QWidget *parent, db::DataControl *dtaClientes);
    ~frmSeguros() override;

    // The current client: the register's cursor, whose row stays put
    // while this window is open.
    db::DataControl *dtaClientes = nullptr;
    QVariant codigo_cliente() const;

    // The policy cursor (its current row is the current policy), the
    // coverage lines, the coverage catalogue of the dialogs' grid, and the
    // postings of the current policy.
    db::DataControl *dtaSeguros = nullptr;
    db::DataControl *dtaSegurosCob = nullptr;
    db::DataControl *dtaCoberturas = nullptr;
    db::DataControl *dtaCabproducao = nullptr;
    db::DataControl *dtaParcelas = nullptr;
    db::DataControl *dtaProducao = nullptr;

    // Read by the posting windows: the client's name, the start of cover
    // and the producer's name as shown.
    QLabel *lblCliente = nullptr;
    QLineEdit *txtinicio = nullptr;
    QLineEdit *txtProdutor = nullptr;

    bool tem_seguro() const;
    void atualiza_campos();
    void visualiza_auto();
    void visualiza_outros();
    void grid_coberturas();
    void visualiza_parcelas_cabec();
    void visualiza_parcelas_detalhe();
    void visualiza_producao_detalhe();

    // "Novo Seguro" and "Alterar Seguro" around the dialog that mostra
    // shows modally: the new policy becomes current when the list grew;
    // after an edit the detail shows the current row again.
    void inclui(const std::function<void()> &mostra);
    void altera(const std::function<void()> &mostra);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ativacao();
    void linha_mudou();
    void mostra_detalhe(bool visivel);
    void mostra_estado();
    QString nome(const QString &sql, const QVariant &codigo);
    void exclui();
    void ativa();
    void comissoes();
    void ficha();
    void novo_parcelamento();
    void altera_parcelamento();
    void exclui_lancamento();
    void cancela_parcela();
    void amplia(QPlainTextEdit *texto);
    bool le(db::DataControl *lista);

    std::unique_ptr<db::Connection> m_conexao; // every list's and the name lookups
    seguros::LancamentoExibido m_lancamentoExibido; // the current posting as its lists were read
    bool wl_primeira = true;
    QLabel *lblCliente2 = nullptr;
    QLabel *lblAtivo = nullptr;
    widgets::DataGrid *dbgSeguros = nullptr;
    widgets::DataGrid *dbgCoberturas = nullptr;
    widgets::DataGrid *dbgCabproducao = nullptr;
    widgets::DataGrid *dbgCabproducao2 = nullptr;
    widgets::DataGrid *dbgParcelas = nullptr;
    widgets::DataGrid *dbgProducao = nullptr;
    QTabWidget *sstSeguros = nullptr;
    QGroupBox *fraDadosSeguro = nullptr;
    QGroupBox *fraOutrosSeguro = nullptr;
    QGroupBox *fraAuto = nullptr;
    QGroupBox *fraAutoDetalhe = nullptr;
    QGroupBox *fraCobRE = nullptr;
    QGroupBox *fraHistoricoEndossos = nullptr;
    QLabel *lblramo = nullptr;
    QLabel *lblModelo = nullptr;
    QLabel *lblSinistro = nullptr;
    QLabel *lblCobertura = nullptr;
    QLabel *lblTipois = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblLicenciamento = nullptr;
    QLabel *pctAtivar = nullptr;
    QLabel *pctDesativar = nullptr;
    QLineEdit *txtfinal = nullptr;
    QLineEdit *txtSeguradora = nullptr;
    QLineEdit *txtModelo = nullptr;
    QLineEdit *txtplaca = nullptr;
    QLineEdit *txtChassi = nullptr;
    QLineEdit *txtanofab = nullptr;
    QLineEdit *txtportas = nullptr;
    QLineEdit *txtis = nullptr;
    QLineEdit *txtDM = nullptr;
    QLineEdit *txtDC = nullptr;
    QLineEdit *txtCarroceria = nullptr;
    QLineEdit *txtFranquia = nullptr;
    QLineEdit *txtDmorais = nullptr;
    QLineEdit *txtAppmorte = nullptr;
    QLineEdit *txtAppinv = nullptr;
    QLineEdit *txtAppdmh = nullptr;
    QLineEdit *txtProposta = nullptr;
    QLineEdit *txtApolice = nullptr;
    QLineEdit *txtItem = nullptr;
    QLineEdit *txtSucursal = nullptr;
    QLineEdit *txtCi = nullptr;
    QLineEdit *txtCr = nullptr;
    QLineEdit *txtBonus = nullptr;
    QLineEdit *txtCor = nullptr;
    QLineEdit *txtVistoria = nullptr;
    QLineEdit *txtClausulas = nullptr;
    QLineEdit *txtRenavam = nullptr;
    QLineEdit *txtVidros = nullptr;
    QLineEdit *txtKitgas = nullptr;
    QCheckBox *chkZero = nullptr;
    QLineEdit *txtNf = nullptr;
    QLineEdit *txtValornf = nullptr;
    QLineEdit *txtDtsaida = nullptr;
    QLineEdit *txtConcessionaria = nullptr;
    QPlainTextEdit *txtobs = nullptr;
    QPlainTextEdit *txtEndossos = nullptr;
    QPushButton *cmdIncluir = nullptr;
    QPushButton *cmdAltera = nullptr;
    QPushButton *cmdAtivar = nullptr;
    QLineEdit *txtHelp = nullptr;
};
