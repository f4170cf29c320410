#pragma once
#include "registro.h"

#include <QList>

class QFrame;

namespace widgets {
class AmountBox;
}

// The commission grades of one line of business (wc_tipo_ramo): twelve
// instalment percentages for the brokerage and twelve for the producer.
class frmGrades : public registros::ListaRegistro {
    Q_OBJECT
public:
    explicit frmGrades(QWidget *parent = nullptr);

    // Shows the current grade's percentages in the view.
    void atualiza_campos();

protected:
    QString fonte() const override;
    QVariantList parametros() const override;
    std::unique_ptr<QDialog> inclusao() override;
    std::unique_ptr<QDialog> alteracao() override;
    void ajustaGrade() override;
    QString perguntaExclusao() const override;
    void aposAlteracao() override;

private:
    void mudouLinha();

    QFrame *fraGrades = nullptr;
    QList<widgets::AmountBox *> mskValor1C;
    QList<widgets::AmountBox *> mskValor2C;
};
