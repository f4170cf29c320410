#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
}

// Picks a client and one of its policies for the purpose the opener put in
// wn_modo_selecao: 1 commission posting, 2 vehicle-substitution endorsement
// (both run here, the picker stays open), 3 a new claim (wn_codseguro) and
// 4 the receipts (wn_codseguro_recibo), which close the picker.
class frmSelecionaCliente : public QDialog {
    Q_OBJECT
public:
    explicit frmSelecionaCliente(QWidget *parent = nullptr);

    db::DataControl *dtaClientes = nullptr;
    // The chosen client's policies; its current row is the policy picked,
    // and the endorsement dialog edits it in place.
    db::DataControl *dtaSeguros = nullptr;
    db::DataControl *dtaSegurosCob = nullptr;
    // The coverage catalogue the endorsement dialog asks its host for when
    // a line other than Auto is chosen there.
    db::DataControl *dtaCoberturas = nullptr;

    void monta_seguros();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ativacao();
    void atualiza_seguros();
    void busca();
    void seleciona();
    void abre(const QString &janela);

    widgets::DataGrid *dbgClientes = nullptr;
    widgets::DataGrid *dbgSeguros = nullptr;
    QGroupBox *fraSeguro = nullptr;
    QLabel *lblTopo = nullptr;
    bool wl_primeira = true;
    qint64 m_cliente = -1;
    bool m_temCliente = false;
};
