#pragma once
#include "platform/db/guard.h"

#include <QDialog>

class QLineEdit;

// Copies the data file into a folder the user picks, and remembers the folder.
class frmBackup : public QDialog {
    Q_OBJECT
public:
    explicit frmBackup(QWidget *parent = nullptr);

    // A folder is chosen.
    bool wl_existe = false;

private:
    QString seleciona_pasta();
    void seleciona();
    void faz_backup();
    void le_pasta();

    db::RowSnapshot m_lida; // parametros.backup as the window read it
    QString m_erroLeitura;  // why m_lida could not be read; empty when it was
    QLineEdit *txtPastaDestino = nullptr;
};
