#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
namespace db {
class DataControl;
}

// Prints the register's current client: the record sheet (a banded
// report) or the summary of the client's policies (drawn on the printer).
class frmFichaCliente : public QDialog {
    Q_OBJECT
public:
    frmFichaCliente(QWidget *parent, db::DataControl *dtaClientes);

    void imprime_ficha();
    void imprime_resumo_seguros();

private:
    db::DataControl *m_cursor;
    QLabel *lblNomeCli = nullptr;
    QLineEdit *txtHelp = nullptr;
};
