#pragma once
#include "gravacao_lancamento.h"

#include <QDate>
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
namespace db {
class DataControl;
}
namespace widgets {
class AmountBox;
class DateBox;
class MaskedBox;
}

// The premium instalments a client pays (up to 12) and the production a
// posting credits: the frames fraParcelas and fraProducao, with the same
// control names wherever they are used. The host places the two frames,
// says where the start of cover comes from, whether the total net premium
// box belongs to the entry, and which button Enter reaches last.
class PainelParcelas : public QWidget {
    Q_OBJECT
public:
    explicit PainelParcelas(QWidget *parent = nullptr);

    QGroupBox *fraParcelas = nullptr;
    QGroupBox *fraProducao = nullptr;
    QComboBox *cmbQtdParcelas = nullptr;
    QLabel *lblCabParcelas1 = nullptr;
    QLabel *lblCabParcelas2 = nullptr;
    QLabel *lblCabParcelas3 = nullptr;
    QLabel *lblDatas = nullptr;
    QRadioButton *opt30dias = nullptr;
    QRadioButton *optMesmoDia = nullptr;
    std::array<QLabel *, 12> lblParc{};
    std::array<widgets::DateBox *, 12> mskVencParcela{};
    std::array<widgets::AmountBox *, 12> mskValParcela{};
    std::array<QComboBox *, 12> cmbFormaParcela{};
    std::array<QComboBox *, 12> cmbCFormaParcela{};
    QRadioButton *optProdVista = nullptr;
    QRadioButton *optProducaoParcelada = nullptr;
    QGroupBox *fraDataProducao = nullptr;
    QRadioButton *optVigencia = nullptr;
    QRadioButton *optHoje = nullptr;
    widgets::DateBox *mskDataProducao = nullptr;
    QToolButton *cmdDataProducao = nullptr;
    QLabel *lblExplicaProducao = nullptr;
    QLabel *Label13 = nullptr;
    widgets::AmountBox *mskPlAvulso = nullptr;

    // The start of cover, offered as the production date.
    std::function<QDate()> inicio;
    // True while the total net premium box is part of the entry (validated
    // and shown).
    std::function<bool()> usaPremioTotal;
    // The total net premium stands before the production date (the
    // instalment dialog): Enter goes from the premium to the date.
    bool premioTotalAntesDaData = false;
    // The button Enter reaches from the last payment form.
    std::function<QWidget *()> confirma;

    // Resets the panel for a new posting from the payment forms' rows, read
    // anew. False when they could not be read (the lists stay empty; the
    // window reports formas->lastError()).
    bool carrega_producao(db::DataControl *formas);
    // True when the panel may be posted; otherwise the first fault was
    // shown and has the focus.
    bool consiste_producao();
    void oculta_parcelas();
    // The column heads, also over the second half of the rows.
    void cabecalhos(const QString &vencimento, const QString &valor, const QString &forma);
    // Shows or hides the total net premium box with its label.
    void mostra_premio_total(bool mostra);
    // Rows 0..k shown for list index k of the count.
    void mostra_quantidade();

    // Number of instalments: the text of the count ("1" .. "12").
    int quantidade() const;
    bool parcelada() const;
    // The shown instalment rows, amounts signed as stored.
    QList<lancamento::Parcela> parcelas(bool restituir) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void propoe_datas(int linha);
    void propoe_valores(int linha);
    void propoe_forma(int linha);
    void mostra_opcao_producao();
    void escolhe_data();
    QWidget *proximo(QWidget *de) const;

    std::array<QLabel *, 3> m_cabecalhos{};
};
