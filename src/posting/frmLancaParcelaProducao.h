#pragma once
#include "gravacao_lancamento.h"
#include "platform/ui/ui.h"
#include "seguro_atual.h"

#include <QDialog>

class QComboBox;
class QLabel;
class PainelParcelas;
namespace db {
class DataControl;
}

// Posts the premium instalments and production of the policy window's
// current policy without commissions (wc_operacao "I"), or alters its
// current posting ("A").
class frmLancaParcelaProducao : public QDialog {
    Q_OBJECT
public:
    // Reads the policy window (the parent) by its controls' names.
    explicit frmLancaParcelaProducao(QWidget *parent = nullptr);
    frmLancaParcelaProducao(const SeguroAtual &seguro, QWidget *parent = nullptr);

    void carrega_combos();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void monta();
    void dc_mudou();
    void carrega_lancamento();
    void grava();

    SeguroAtual m_seguro;
    bool m_altera = false;
    bool m_semLancamento = false;
    // An edit saves the instalments over the stored ones: only when they were
    // read, all of them, and only over the rows read.
    ui::ReadGuard m_leitura;
    lancamento::LancamentoLido m_lido;
    bool wl_primeira = true;
    db::DataControl *dtaMotivos = nullptr;
    db::DataControl *dtaFormaPagto = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblSeguro = nullptr;
    QLabel *lblProdutor = nullptr;
    QComboBox *cmbDC = nullptr;
    QComboBox *cmbMotivo = nullptr;
    QComboBox *cmbSubMotivo = nullptr;
    QWidget *cmdConfirmaC = nullptr;
    PainelParcelas *painel = nullptr;
};
