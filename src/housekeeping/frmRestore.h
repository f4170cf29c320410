#pragma once
#include <QDialog>

class QLineEdit;

// Puts a backup copy the user picks in the place of the data file.
class frmRestore : public QDialog {
    Q_OBJECT
public:
    explicit frmRestore(QWidget *parent = nullptr);

    // A backup file is chosen.
    bool wl_existe = false;

private:
    void seleciona();
    void restaura();
    void avisa_parametros();

    QLineEdit *txtPastaDestino = nullptr;
};
