#pragma once
#include <QDialog>

class QGroupBox;
class QRadioButton;

namespace db {
class DataControl;
}
namespace envelopes {
class ListaEnvio;
}

// The form letters of a monthly run: the letter of the recipient under the
// cursor, or every letter of the run, shown in the report window.
class frmImprimeCarta : public QDialog {
    Q_OBJECT
public:
    explicit frmImprimeCarta(QWidget *parent = nullptr);

    envelopes::ListaEnvio *lista = nullptr;
    db::DataControl *dtaCartas = nullptr;

    void imprime(bool todos);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_tipo;
    QRadioButton *optSim = nullptr;
    QRadioButton *optNao = nullptr;
    QGroupBox *fraEmissao = nullptr;
    QRadioButton *optDataDia = nullptr;
    QRadioButton *optDataAniver = nullptr;
    bool m_primeira = true;
};
