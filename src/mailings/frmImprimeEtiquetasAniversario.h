#pragma once
#include "janela_etiquetas.h"

// Address labels for a monthly run (birthdays, renewals, licensing, driving
// licence exams) of the month chosen before the window opened.
class frmImprimeEtiquetasAniversario : public JanelaEtiquetas {
    Q_OBJECT
public:
    explicit frmImprimeEtiquetasAniversario(QWidget *parent = nullptr);

protected:
    QString topico_ajuda() const override;

private:
    QString m_tipo;
};
