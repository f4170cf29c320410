#pragma once
#include "registro.h"

#include <QList>
#include <QVariant>
#include <QStringList>

class QFrame;
class frmGrades;

namespace widgets {
class AmountBox;
}

namespace registros {

// The view of a grade's twelve instalments: "Parcela", "% Corretora"
// (mskValor1C0..11) and "% Produtor" (mskValor2C0..11).
QFrame *quadro_grade(QWidget *pai, QList<widgets::AmountBox *> *corretora, QList<widgets::AmountBox *> *produtor);

// A grade's column for the instalment: porc01..porc12, porp01..porp12.
QString coluna_grade(bool corretora, int parcela);

// The grade insert and edit dialogs.
class DialogoGrade : public JanelaRegistro {
    Q_OBJECT
protected:
    DialogoGrade(frmGrades *lista, bool alteracao);
    void showEvent(QShowEvent *event) override;

private:
    void confirma();
    widgets::AmountBox *caixa(bool corretora, int parcela) const;

    db::DataControl &m_dados;
    bool m_alteracao;
    QLineEdit *txtnome = nullptr;
    QList<widgets::AmountBox *> mskValor1C;
    QList<widgets::AmountBox *> mskValor2C;
};

} // namespace registros
