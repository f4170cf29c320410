#pragma once
#include "platform/db/guard.h"
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace db {
class DataControl;
}
namespace widgets {
class AmountBox;
class DateBox;
class MaskedBox;
}

// What the receipt and the payment dialogs share: they settle the current
// row of the caller's commission list (the caller's dtaComissoes, given to
// them), take a date and an amount, and may carry the balance left into a
// new row due a month later. The row and the balance row are written in
// one unit, or neither.
class DialogoAcerto : public QDialog {
    Q_OBJECT
protected:
    DialogoAcerto(QWidget *parent, db::DataControl *dtaComissoes, const QString &nome, const QString &titulo,
                  const QString &ajuda);

    // An amount box, yellow and taking signed amounts when editable.
    widgets::AmountBox *caixaValor(const QString &nome, bool editavel);
    // A caption above its box, in a grid of the frame; the caption names the
    // box in its messages.
    void poe(QGridLayout *grade, int linha, int coluna, const QString &legenda, QWidget *caixa);
    // The date box with its calendar button.
    QWidget *linhaData(widgets::MaskedBox *caixa, QAbstractButton *botao);
    // The frame "Destino do Saldo", the yellow note and the buttons, at the
    // foot of corpo.
    void montaRodape(QBoxLayout *corpo);

    // The balance a new row would carry (the value of mskSaldoTotal), in
    // cents, as the window worked it out (never read back from the box).
    qint64 saldoTotal() const { return m_saldoTotal; }
    void mostraSaldoTotal(qint64 centavos);
    // The amount typed in mskTotal, in cents; 0 when blank or not valid.
    qint64 total() const;
    // Checks of "Confirma", in their order; true when all pass. previsto is
    // the amount the row expects, nomeValor names the amount box.
    bool confere(double previsto, const QString &nomeValor);
    // The current row takes linha; with the balance option, a new row takes
    // saldo and the comissoes columns named in copia, copied from the row
    // just saved as the file holds it.
    // One unit; on failure the message and false, nothing written. The row
    // must still be unsettled in the file (data column feita Null):
    // another workstation may have settled it since the list was read;
    // then jaFeita, given the stored date as shown, is the warning.
    bool grava(const QVariantMap &linha, QVariantMap saldo, const QStringList &copia, const QString &feita,
               const std::function<QString(const QString &)> &jaFeita);

    void showEvent(QShowEvent *event) override;

    db::DataControl *m_dados;
    db::RowSnapshot m_lido;
    widgets::DateBox *mskData = nullptr;
    widgets::AmountBox *mskTotal = nullptr;
    widgets::AmountBox *mskSaldoTotal = nullptr;
    widgets::DateBox *mskDataSaldo = nullptr;
    QAbstractButton *cmdData = nullptr;
    QAbstractButton *cmdDataSaldo = nullptr;
    QRadioButton *optGeraSaldo = nullptr;
    QRadioButton *optDescarta = nullptr;
    QAbstractButton *cmdConfirma = nullptr;
    QLineEdit *txtHelp = nullptr;

private:
    qint64 m_saldoTotal = 0;
    void escolheData(widgets::MaskedBox *caixa, bool desdeACaixa);
    void geraSaldo();
};
